// The stop, slow-speed spot, sound point and buffer stop dialogs through the dialogs' scripted seam, the
// choice-list text, the remembered kinds; once the stop dialog on the real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_lfst.h"
#include "dialogs/dlg_prell.h"
#include "dialogs/dlg_soundp.h"
#include "dlg_fix.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "network/dispflags.h"
#include "network/netz.h"
#include "files/areatool.h"
#include "objects/tp.h"
#include "views/elemlabel.h"

namespace {

using namespace dlgfix;

const uint32_t kHstCode = 264;              // stop symbol of the full kind range, own direction bit 1
const uint32_t kHstCodeA = 1, kHstCodeB = 2;  // its direction bits A and B
const uint32_t kLfstCode = 176, kSoundPCode = 128, kPrellCode = 168;

/** The choice-list text with the shipped unit letter in place of each '#'. */
std::wstring U(const wchar_t* t) {
  std::wstring s(t);
  const wchar_t unit = GetText(17180)[0];
  for (wchar_t& c : s)
    if (c == L'#') c = unit;
  return s;
}

int BarKind(DlgDesc* d) {
  const DlgPreviewSelItem bar = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
  return (int)(bar.entries[bar.index] >> 16);
}
void SetBar(DlgDesc* d, int index) { DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewSelItem, index), (int32_t)index); }
int ValBar(DlgDesc* d) { return DlgItemAs<DlgPreviewValItem>(DlgFindItem(d, 340)).value; }
void SetValBar(DlgDesc* d, int v) { DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewValItem, value), (uint8_t)v); }

/**
 * The speeds and sound flags a new spot or sound point starts with are those of the last one opened: a
 * spot of zeros and a sound point of flag 1 opened and cancelled put the starting values back.
 */
void ResetRemembered() {
  const int32_t zero[LFST_CATS] = {};
  auto script = gDescScript;
  gDescScript = [](int, DlgDesc*) { return 1; };
  const OptDlgRunFn runner = SetOptDlgRunner(DescRunner);
  if (SetLfst(900, 900, 0, 0, nullptr, 0, 1, 0, zero, zero, zero) == 0) EditLfst(900, 900, 0, kLfstCode);
  DelLfst(900, 900, 0);
  if (SetSoundP(900, 900, 0, 0, nullptr, 0, 1, SPF_FIRST) == 0) EditSoundP(900, 900, 0, kSoundPCode);
  DelSoundP(900, 900, 0);
  gDescScript = script;
  SetOptDlgRunner(runner);
  gOpened.clear();
}

class ElemDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    ResetRemembered();
    HstClear();
    LfstClear();
    SoundPClear();
    PrellClear();
    kinds_[0] = GetHstDlgVar(), kinds_[1] = GetLfstDlgVar(), kinds_[2] = GetSoundPDlgVar(), kinds_[3] = GetPrellDlgVar();
    store_ = GetStoreHst();
    SetStoreHst(0);
    ClearModified();
  }
  void TearDown() override {
    ResetRemembered();
    HstClear();
    LfstClear();
    SoundPClear();
    PrellClear();
    SetHstDlgVar(kinds_[0]), SetLfstDlgVar(kinds_[1]), SetSoundPDlgVar(kinds_[2]), SetPrellDlgVar(kinds_[3]);
    SetStoreHst(store_);
    ClearModified();
    OptDlgTest::TearDown();
  }
  int kinds_[4] = {};
  int store_ = 0;
};

//--- Choice list text

TEST(HstList, ParseAndMessages) {
  struct Case {
    const wchar_t* text;
    int result, box;
  } cases[] = {
      {L"120#:50, 240#:50", 2, 0}, {L"120#:50,", 1, 0},   {L"", 0, 0},        {L"  ", 0, 0},
      {L"120:50", -1, 351},        {L"961#:5", -1, 352},  {L"960#:100", 1, 0}, {L"5#:0", -1, 353},
      {L"5#:101", -1, 353},        {L"5#:1, 7#:2, 5#:3", -1, 354},
      // Text behind a pair is refused, once the pair itself has passed its own checks.
      {L"30#:5 x", -1, 351},       {L"961#:5 x", -1, 352}, {L"5#:1, 5#:3 x", -1, 354},
  };
  SetMsgBoxHooks(RecordBox, nullptr);
  for (const Case& c : cases) {
    gBoxes.clear();
    uint16_t e[2 * HST_CHOICE_MAX] = {};
    const std::wstring t = U(c.text);
    EXPECT_EQ(ParseHstList(t.c_str(), 4001, e), c.result) << t;
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << t;
  }
  std::wstring fifty, more;
  for (int i = 0; i < 50; i++) fifty += std::to_wstring(i) + U(L"#:1,");
  more = fifty + U(L"60#:1");
  uint16_t e[2 * HST_CHOICE_MAX] = {};
  gBoxes.clear();
  EXPECT_EQ(ParseHstList(fifty.c_str(), 4001, e), 50);
  EXPECT_EQ(ParseHstList(more.c_str(), 4001, e), -1);
  EXPECT_EQ(gBoxes, std::vector<int>{350});
  InstallLayerHooks();
}

TEST(HstList, TextRoundTripAndShortCapacity) {
  const uint16_t pairs[] = {120, 50, 240, 50, 0, 1};
  wchar_t text[64];
  EXPECT_EQ(HstListToText(text, 64, pairs, 3), 0);
  EXPECT_EQ(std::wstring(text), U(L"120#:50,240#:50,0#:1"));
  uint16_t back[2 * HST_CHOICE_MAX] = {};
  ASSERT_EQ(ParseHstList(text, 64, back), 3);
  EXPECT_EQ(std::vector<uint16_t>(back, back + 6), std::vector<uint16_t>(pairs, pairs + 6));
  EXPECT_EQ(HstListToText(text, 64, pairs, 0), 0);
  EXPECT_STREQ(text, L"");
  // One character short of the whole text: it ends after the last whole pair.
  const int whole = (int)U(L"120#:50,240#:50,0#:1").size() + 1;
  EXPECT_EQ(HstListToText(text, whole - 1, pairs, 3), 1);
  EXPECT_EQ(std::wstring(text), U(L"120#:50,240#:50"));
  EXPECT_EQ(HstListToText(text, whole, pairs, 3), 0);
}

TEST(ElemDlgVar, SettersKeepTheirRanges) {
  struct Case {
    int (*get)();
    int (*set)(int);
    int hi;
  } cases[] = {{GetHstDlgVar, SetHstDlgVar, 16},
               {GetLfstDlgVar, SetLfstDlgVar, 17},
               {GetSoundPDlgVar, SetSoundPDlgVar, 13},
               {GetPrellDlgVar, SetPrellDlgVar, 11}};
  for (const Case& c : cases) {
    const int kept = c.get();
    EXPECT_EQ(c.set(c.hi), 0);
    EXPECT_EQ(c.get(), c.hi);
    EXPECT_NE(c.set(c.hi + 1), 0);
    EXPECT_NE(c.set(-1), 0);
    EXPECT_EQ(c.get(), c.hi);
    EXPECT_EQ(c.set(0), 0);
    c.set(kept);
  }
}

//--- Stop

TEST_F(ElemDlg, NewStopOpensWithItsDefaultsAndStores) {
  SetHstDlgVar(11);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_TRUE(Checked(d, 470));
    for (int c = 471; c <= 479; c++) EXPECT_FALSE(Checked(d, c));
    EXPECT_STREQ(EditBuf(d, 140), L"");
    EXPECT_STREQ(EditBuf(d, 141), L"");
    EXPECT_STREQ(EditBuf(d, 142), L"");
    EXPECT_EQ(CheckedRadio(d, 403, 405), 403);
    EXPECT_EQ(CheckedRadio(d, 400, 402), 400);
    EXPECT_EQ(BarKind(d), 11);
    Tick(d, 472, true);
    wcscpy(EditBuf(d, 141), L"30");
    wcscpy(EditBuf(d, 142), U(L"120#:50, 240#:25").c_str());
    return 2;
  };
  EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 1);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 21);
  int pairs = 0;
  uint16_t choice[2 * HST_CHOICE_MAX] = {};
  int32_t wait = 0;
  uint32_t dirs = 0, flags = 0;
  HstOut out{&pairs, choice, nullptr, nullptr, nullptr, &wait, &dirs, &flags};
  EXPECT_EQ(GetHst(3, 4, 0, &out), 1 | 4);
  EXPECT_EQ(GetHstKind(3, 4, 0, 1), 11);
  EXPECT_EQ(dirs, kHstCodeA);
  EXPECT_EQ(wait, 30000);
  EXPECT_EQ(flags, HSTF_SPEED | HSTF_CHOICE);
  ASSERT_EQ(pairs, 2);
  EXPECT_EQ(choice[2], 240);
  EXPECT_EQ(choice[3], 25);
  EXPECT_TRUE(IsModified());
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(ElemDlg, StopChecksInOrderWithTheirFocus) {
  struct Case {
    const char* what;
    void (*edit)(DlgDesc*);
    int box, focus;
  } cases[] = {
      {"no category", [](DlgDesc* d) { Tick(d, 470, false); }, 349, 470},
      {"wait 601", [](DlgDesc* d) { wcscpy(EditBuf(d, 141), L"601"); }, 355, 141},
      {"wait no number", [](DlgDesc* d) { wcscpy(EditBuf(d, 141), L"x"); }, 355, 141},
      {"unknown signal element", [](DlgDesc* d) { wcscpy(EditBuf(d, 150), L"NoSuchElem"); }, 312, 150},
      {"choice pair without unit", [](DlgDesc* d) { wcscpy(EditBuf(d, 142), L"120:50"); }, 351, 142},
      {"no category before a bad wait",
       [](DlgDesc* d) {
         Tick(d, 470, false);
         wcscpy(EditBuf(d, 141), L"601");
       },
       349, 470},
  };
  for (const Case& c : cases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) {
        c.edit(d);
        return 2;
      }
      return 1;
    };
    EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 0) << c.what;
    ASSERT_EQ(gOpened.size(), 2u) << c.what;
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.what;
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.what;
    EXPECT_LT(GetHst(3, 4, 0, nullptr), 0) << c.what;
  }
}

TEST_F(ElemDlg, StopWaitZeroGivesTheFlagAndEmptyDoesNot) {
  struct Case {
    const wchar_t* text;
    uint32_t flag;
  } cases[] = {{L"0", HSTF_SPEED}, {L"", 0}, {L"600", HSTF_SPEED}};
  for (const Case& c : cases) {
    HstClear();
    gDescScript = [&](int, DlgDesc* d) {
      wcscpy(EditBuf(d, 141), c.text);
      return 2;
    };
    ASSERT_EQ(EditHst(3, 4, 0, kHstCode), 1);
    uint32_t flags = 0;
    int32_t wait = -1;
    HstOut out{nullptr, nullptr, nullptr, nullptr, nullptr, &wait, nullptr, &flags};
    ASSERT_GE(GetHst(3, 4, 0, &out), 0);
    EXPECT_EQ(flags & HSTF_SPEED, c.flag) << c.text;
    EXPECT_EQ(wait, c.flag ? 1000 * _wtoi(c.text) : 0) << c.text;
  }
}

TEST_F(ElemDlg, UnchangedStopStoresNothingYetTheKindIsRemembered) {
  const uint16_t pairs[] = {100, 10};
  ASSERT_EQ(SetHst(3, 4, 0, 1, pairs, 0, nullptr, 7, 0, 15000, kHstCodeB, HSTF_SPEED | HSTF_CHOICE | HSTF_CLASS1, 0x6), 0);
  ClearModified();
  SetHstDlgVar(0);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_FALSE(Checked(d, 470));
    EXPECT_TRUE(Checked(d, 471) && Checked(d, 472));
    EXPECT_EQ(CheckedRadio(d, 400, 402), 401);
    EXPECT_EQ(CheckedRadio(d, 403, 405), 404);
    EXPECT_STREQ(EditBuf(d, 141), L"15");
    EXPECT_EQ(std::wstring(EditBuf(d, 142)), U(L"100#:10"));
    EXPECT_EQ(BarKind(d), 7);
    return 2;
  };
  EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 1);
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(GetHstDlgVar(), 7);
}

TEST_F(ElemDlg, StopKindOrderFollowsTheCode) {
  struct Case {
    uint32_t code;
    std::vector<int> kinds;
  } cases[] = {
      {kHstCode, {1, 10, 2, 11, 3, 12, 4, 13, 5, 6, 7, 8, 9, 14, 15, 16, 0}},
      {0x1C00 + kHstCode, {2}},
      {0x1800 + kHstCode, {2}},  // the same narrow range offers only its own kind
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    gDescScript = [&](int, DlgDesc* d) {
      const DlgPreviewSelItem bar = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
      for (int i = 0; i < bar.count; i++) {
        got.push_back((int)(bar.entries[i] >> 16));
        EXPECT_EQ(bar.entries[i] & 0xFFFF, c.code);
      }
      return 1;
    };
    EXPECT_EQ(EditHst(3, 4, 0, c.code), 0);
    EXPECT_EQ(got, c.kinds) << c.code;
  }
}

TEST_F(ElemDlg, DirectionRadiosBothWays) {
  struct Case {
    uint32_t stored;
    int radio;
  } cases[] = {{kHstCodeA, 403}, {kHstCodeB, 404}, {kHstCodeA | kHstCodeB, 405}, {4, 403}};
  for (const Case& c : cases) {
    ASSERT_EQ(SetHst(3, 4, 0, 0, nullptr, 0, nullptr, 2, 0, 0, c.stored, 0, 1), 0);
    int shown = 0;
    gDescScript = [&](int, DlgDesc* d) {
      shown = CheckedRadio(d, 403, 405);
      return 1;
    };
    EditHst(3, 4, 0, kHstCode);
    EXPECT_EQ(shown, c.radio) << c.stored;
  }
  const uint32_t bits[3] = {kHstCodeA, kHstCodeB, kHstCodeA | kHstCodeB};
  for (int r = 0; r < 3; r++) {
    std::vector<uint32_t> masks;  // the direction pictures beside the radios: the symbol, then two masks
    gDescScript = [&](int, DlgDesc* d) {
      for (uint8_t* i = reinterpret_cast<uint8_t*>(d); i; i = DlgNextItem(i)) {
        const DlgCellItem c = DlgItemAs<DlgCellItem>(i);
        if (i[0] == DLG_CELL && (c.flags & 4)) masks.push_back(c.value);
      }
      Choose(d, 403, 405, 403 + r);
      return 2;
    };
    ASSERT_EQ(EditHst(3, 4, 0, kHstCode), 1);
    uint32_t dirs = 0;
    HstOut out{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &dirs, nullptr};
    GetHst(3, 4, 0, &out);
    EXPECT_EQ(dirs, bits[r]) << r;
    // The picture beside a radio highlights the directions the radio gives.
    ASSERT_EQ(masks.size(), 2u);
    if (r > 0) {
      EXPECT_EQ(masks[r - 1] >> 8 & 0xFF, bits[r]) << r;
    }
  }
}

TEST_F(ElemDlg, NewStopTakesTheLastConfirmedValuesOnlyWhenAsked) {
  gDescScript = [](int, DlgDesc* d) {
    Tick(d, 475, true);
    Choose(d, 400, 402, 402);
    wcscpy(EditBuf(d, 141), L"9");
    return 2;
  };
  ASSERT_EQ(EditHst(3, 4, 0, kHstCode), 1);
  for (int on : {1, 0}) {
    SetStoreHst(on);
    bool six = false, cls2 = false;
    std::wstring wait;
    gDescScript = [&](int, DlgDesc* d) {
      six = Checked(d, 475), cls2 = Checked(d, 402), wait = EditBuf(d, 141);
      return 1;
    };
    EditHst(5, 4, 0, kHstCode);
    EXPECT_EQ(six, on == 1);
    EXPECT_EQ(cls2, on == 1);
    EXPECT_EQ(wait, on ? L"9" : L"");
  }
}

TEST_F(ElemDlg, ConditionLongerThanItsFieldIsKeptWhole) {
  ASSERT_EQ(LinInit(), 1);
  std::wstring text;
  for (int i = 0; i < 320; i++) {
    wchar_t name[16];
    swprintf(name, 16, L"LINE%08d", i);
    ASSERT_EQ(AddLin(name, 0, 0), 0);
    text += (i ? L", " : L"") + std::wstring(name);
  }
  std::vector<uint32_t> words(LINCOND_MAX);
  const int n = ParseLinCond(text.c_str(), words.data(), 1, 0, 0, nullptr);
  ASSERT_GT(n, 0);
  ASSERT_EQ(SetHst(3, 4, 0, 0, nullptr, n, words.data(), 2, 0, 0, kHstCodeA, HSTF_SELECT, 1), 0);
  ClearModified();
  // Unchanged: nothing is stored; a changed wait stores the stop with the whole condition.
  for (const wchar_t* wait : {L"", L"5"}) {
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_LT(wcslen(EditBuf(d, 140)), text.size());
      wcscpy(EditBuf(d, 141), wait);
      return 2;
    };
    EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 1);
    EXPECT_EQ(IsModified() != 0, wait[0] != 0);
    int len = 0;
    std::vector<uint32_t> back(LINCOND_MAX);
    HstOut out{nullptr, nullptr, &len, back.data(), nullptr, nullptr, nullptr, nullptr};
    ASSERT_GE(GetHst(3, 4, 0, &out), 0);
    ASSERT_EQ(len, n);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + n, words.begin()));
  }
  LinClear();
}

//--- Slow-speed spot

/** The speed the spot at (3, 4, 0) gives a train of the kind and category running in direction 1. */
int32_t SpotSpeed(uint32_t kind, uint32_t category) {
  LfstZug t{};
  t.kind = kind;
  t.category = category;
  return CheckLfstForZug(3, 4, 0, 1, &t);
}

TEST_F(ElemDlg, NewSpotOpensSimpleAndFlagOneOpensFull) {
  std::wstring shown;
  gDescScript = [&](int, DlgDesc* d) {
    shown = EditBuf(d, 140);
    return 2;
  };
  ASSERT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 23);
  EXPECT_EQ(shown, L"  0");
  EXPECT_GE(GetLfst(3, 4, 0, nullptr, nullptr, nullptr, nullptr), 0);

  const int32_t same[LFST_CATS] = {20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000, 20000};
  ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 0, 1, LFSTF_C_DEPART, same, same, same), 0);
  gOpened.clear();
  gDescScript = [&](int, DlgDesc* d) {
    EXPECT_TRUE(Checked(d, 470));
    EXPECT_STREQ(EditBuf(d, 169), L" 20");
    return 1;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 0);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 22);
}

TEST_F(ElemDlg, SpotFullFormAskedForOneShowing) {
  std::vector<std::wstring> field;
  gDescScript = [&](int n, DlgDesc* d) {
    field.push_back(EditBuf(d, 140));
    if (n == 0) {
      wcscpy(EditBuf(d, 140), L"45");
      return 121;
    }
    if (n == 1) return 120;
    return 1;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 0);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[0].templ, 23);
  EXPECT_EQ(gOpened[1].templ, 22);
  EXPECT_EQ(gOpened[2].templ, 23);
  EXPECT_EQ(field, (std::vector<std::wstring>{L"  0", L"45", L"  0"}));
}

TEST_F(ElemDlg, SpotFullFormFallbacksAndRefusals) {
  int32_t a[LFST_CATS], b[LFST_CATS], c[LFST_CATS];
  for (int i = 0; i < LFST_CATS; i++) a[i] = 10000 * (i + 1), b[i] = 5000, c[i] = 7000;
  ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 0, 1, 0, c, b, a), 0);
  // Row 1: 50, empty, empty; row 2 empty; row 3: 70, 80, empty; the rest empty.
  gDescScript = [](int n, DlgDesc* d) {
    EXPECT_EQ(gOpened[n].templ, 22);
    for (int i = 0; i < 30; i++) EditBuf(d, 140 + i)[0] = 0;
    if (n == 0) return 2;  // an empty first field is refused
    wcscpy(EditBuf(d, 140), L"50");
    wcscpy(EditBuf(d, 146), L"70");
    wcscpy(EditBuf(d, 147), L"80");
    if (n == 1) {
      wcscpy(EditBuf(d, 160), L"601");
      return 2;
    }
    return 2;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(gOpened[2].focus, 160);
  EXPECT_EQ(gBoxes, (std::vector<int>{377, 377}));
  const int32_t want[3][LFST_CATS] = {{50, 50, 70, 70, 70, 70, 70, 70, 70, 70},
                                      {50, 50, 80, 80, 80, 80, 80, 80, 80, 80},
                                      {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}};
  for (int k = 0; k < 3; k++)
    for (int cat = 0; cat < LFST_CATS; cat++) {
      LfstZug t{};
      t.kind = (uint32_t)k + 1;
      t.category = (uint32_t)cat + 1;
      EXPECT_EQ(CheckLfstForZug(3, 4, 0, 1, &t), want[k][cat] * 1000) << k << " " << cat;
    }
}

// Only a blank field repeats the row above: a field with text that is no whole number is refused on
// itself, and the spot keeps its speeds until the field is put right.
TEST_F(ElemDlg, SpotFullFormFieldWithTextIsRefused) {
  int32_t a[LFST_CATS], b[LFST_CATS], c[LFST_CATS];
  for (int i = 0; i < LFST_CATS; i++) a[i] = 10000, b[i] = 20000, c[i] = 30000;
  for (const wchar_t* bad : {L"40k", L"4 0", L"x", L"-"}) {
    ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 0, 1, 0, c, b, a), 0);
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [bad](int n, DlgDesc* d) {
      if (n == 0) {
        wcscpy(EditBuf(d, 143), bad);  // row 2, kind 1
        return 2;
      }
      if (n == 1) return 1;
      return 0;
    };
    EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 0) << bad;
    ASSERT_EQ(gOpened.size(), 2u) << bad;
    EXPECT_EQ(gOpened[1].focus, 143) << bad;
    EXPECT_EQ(gBoxes, std::vector<int>{377}) << bad;
    EXPECT_EQ(SpotSpeed(1, 2), 10000) << bad;
  }
  // Put right, the field is stored.
  gOpened.clear();
  gDescScript = [](int n, DlgDesc* d) {
    wcscpy(EditBuf(d, 143), n == 0 ? L"40k" : L"40");
    return 2;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  EXPECT_EQ(SpotSpeed(1, 2), 40000);
  EXPECT_EQ(SpotSpeed(1, 3), 10000);
}

// A new spot of equal speeds opens the simple form; a table refused on OK comes back as the table, where the
// refused field is, not as the simple form that hides it and would store its one speed for all 30.
TEST_F(ElemDlg, SpotTableRefusedComesBackAsTheTable) {
  struct Case {
    int field;
    const wchar_t* text;
  } cases[] = {{143, L"40k"}, {170, L"\"unclosed"}};
  for (const Case& c : cases) {
    LfstClear();
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) return 121;
      if (n == 1) {
        wcscpy(EditBuf(d, 146), L"70");  // row 3, kind 1
        wcscpy(EditBuf(d, c.field), c.text);
        return 2;
      }
      if (gOpened[n].templ != 22 || n > 2) return 1;
      if (c.field == 170) EditBuf(d, 170)[0] = 0;
      else wcscpy(EditBuf(d, c.field), L"40");
      return 2;
    };
    EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1) << c.field;
    ASSERT_EQ(gOpened.size(), 3u) << c.field;
    EXPECT_EQ(gOpened[2].templ, 22) << c.field;
    EXPECT_EQ(gOpened[2].focus, c.field);
    EXPECT_EQ(SpotSpeed(1, 3), 70000) << c.field;
  }
}

TEST_F(ElemDlg, UnchangedSpotStoresNothing) {
  int32_t a[LFST_CATS], b[LFST_CATS], c[LFST_CATS];
  for (int i = 0; i < LFST_CATS; i++) a[i] = 1000 * i, b[i] = 2000, c[i] = 3000;
  ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 5, 1, LFSTF_ALT_SIGN, c, b, a), 0);
  ClearModified();
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(ValBar(d), 5);
    EXPECT_TRUE(Checked(d, 472));
    return 2;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(GetLfstDlgVar(), 5);
}

TEST_F(ElemDlg, InfoButtonComesBackWithItsText) {
  std::vector<int> texts;
  gDescScript = [&](int n, DlgDesc* d) {
    if (gOpened[n].templ == 51) {
      wcscpy(EditBuf(d, 140), L"platform 2");
      return 2;
    }
    texts.push_back(DlgItemAs<DlgTextIdItem>(DlgFindItem(d, 103)).textId);
    return texts.size() == 1 ? 103 : 1;
  };
  EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 0);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[1].templ, 51);
  EXPECT_EQ(texts, (std::vector<int>{2201, 2200}));
  EXPECT_GT(GetInfoLen(3, 4, 0), 0);
  SetInfo(3, 4, 0, 0);
}

TEST_F(ElemDlg, EqualSpeedsEditedInTheFullFormStayDifferent) {
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) return 121;
    wcscpy(EditBuf(d, 140), L"30");
    wcscpy(EditBuf(d, 141), L"40");
    return 2;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  EXPECT_EQ(SpotSpeed(2, 1), 40000);
  EXPECT_EQ(SpotSpeed(1, 1), 30000);
  EXPECT_EQ(GetLfst(3, 4, 0, nullptr, nullptr, nullptr, nullptr) & LFSTF_SINGLE, 0);
}

//--- Sound point

TEST_F(ElemDlg, SoundPointFlagsFromTheRadios) {
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      EXPECT_EQ(CheckedRadio(d, 403, 405), 403);
      EXPECT_EQ(CheckedRadio(d, 406, 409), 409);
      Choose(d, 403, 405, 405);
      return 2;
    }
    Choose(d, 403, 405, 404);
    return 2;
  };
  EXPECT_EQ(EditSoundP(3, 4, 0, kSoundPCode), 1);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 181);
  EXPECT_EQ(gOpened[1].focus, 405);
  EXPECT_EQ(gBoxes, std::vector<int>{306});
  EXPECT_EQ(GetSoundP(3, 4, 0, nullptr, nullptr, nullptr), SPF_FIRST | SPF_FIRST_REPEAT);
  // The next new point starts with these flags; the stored one opens with radio 404.
  for (int x : {3, 5}) {
    int g1 = 0;
    gDescScript = [&](int, DlgDesc* d) {
      g1 = CheckedRadio(d, 403, 405);
      return 1;
    };
    EXPECT_EQ(EditSoundP(x, 4, 0, kSoundPCode), 0);
    EXPECT_EQ(g1, 404) << x;
  }
}

//--- Buffer stop

TEST_F(ElemDlg, BufferStopWaitField) {
  struct Case {
    const wchar_t* text;
    int wait, box;
  } cases[] = {{L"", 0, 0}, {L"abc", 0, 0}, {L"960", 960, 0}, {L"961", -1, 385}, {L"-1", -1, 385}};
  for (const Case& c : cases) {
    PrellClear();
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n > 0) return 1;
      wcscpy(EditBuf(d, 140), c.text);
      return 2;
    };
    EXPECT_EQ(EditPrell(3, 4, 0, kPrellCode), c.wait >= 0 ? 1 : 0) << c.text;
    EXPECT_EQ(GetPrellWait(3, 4, 0), c.wait) << c.text;
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.text;
    if (c.box) {
      EXPECT_EQ(gOpened[1].focus, 140);
    }
  }
}

TEST_F(ElemDlg, BufferStopKeepsItsTextAndItsKindRange) {
  ASSERT_EQ(SetPrell(3, 4, 0, 9, 12), 0);
  std::wstring shown;
  int kind = -1;
  gDescScript = [&](int, DlgDesc* d) {
    shown = EditBuf(d, 140), kind = ValBar(d);
    return 1;
  };
  EditPrell(3, 4, 0, kPrellCode);  // range 0..3: kind 9 opens the bar at 0
  EXPECT_EQ(shown, L" 12");
  EXPECT_EQ(kind, 0);
  EditPrell(3, 4, 0, 0x1000 + kPrellCode);
  EXPECT_EQ(kind, 9);
  SetPrellDlgVar(2);
  EditPrell(5, 4, 0, kPrellCode);  // a new one starts with the text last shown
  EXPECT_EQ(shown, L" 12");
  EXPECT_EQ(kind, 2);
  gDescScript = [&](int, DlgDesc* d) {
    SetValBar(d, 3);
    return 2;
  };
  EXPECT_EQ(EditPrell(5, 4, 0, kPrellCode), 1);
  EXPECT_EQ(GetPrellKind(5, 4, 0), 3);
  EXPECT_EQ(GetPrellDlgVar(), 3);
}

// A kind that the symbol now on the cell lacks is shown within its range, and OK stores what is shown.
TEST_F(ElemDlg, KindOutsideTheSymbolsRangeIsStoredMendedOnOk) {
  const uint32_t narrowLfst = 0x1800 + kLfstCode;  // kinds 0..3
  int lo = -1, hi = -1;
  ASSERT_TRUE(IsLfstSym(narrowLfst, &lo, &hi));
  ASSERT_EQ(hi, 3);
  const int32_t v[LFST_CATS] = {};
  ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 9, 1, 0, v, v, v), 0);
  ASSERT_EQ(SetPrell(5, 4, 0, 9, 12), 0);  // the buffer stop symbol here allows 0..3
  ClearModified();
  gDescScript = [](int, DlgDesc*) { return 2; };
  EXPECT_EQ(EditLfst(3, 4, 0, narrowLfst), 1);
  EXPECT_EQ(GetLfstKind(3, 4, 0, 1), 3);
  EXPECT_EQ(EditPrell(5, 4, 0, kPrellCode), 1);
  EXPECT_EQ(GetPrellKind(5, 4, 0), 0);
  EXPECT_EQ(GetPrellWait(5, 4, 0), 12);
  EXPECT_TRUE(IsModified());
}

//--- The real dialog

TEST_F(ElemDlg, RealStopDialogStoresANewStop) {
  SetOptDlgRunner(WndRunner);
  gWndScript = [](HWND dlg) {
    EXPECT_EQ(SendMessageW(GetDlgItem(dlg, 470), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(GetDlgItem(dlg, 473), BM_SETCHECK, BST_CHECKED, 0);
    NuSetDlgItemText(dlg, 141, L"45");
    NuSetDlgItemText(dlg, 142, U(L"300#:60,600#:40").c_str());
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 1);
  int pairs = 0;
  uint16_t choice[2 * HST_CHOICE_MAX] = {};
  int32_t wait = 0;
  HstOut out{&pairs, choice, nullptr, nullptr, nullptr, &wait, nullptr, nullptr};
  EXPECT_EQ(GetHst(3, 4, 0, &out), 1 | 8);
  EXPECT_EQ(wait, 45000);
  ASSERT_EQ(pairs, 2);
  EXPECT_EQ(choice[0], 300);
  EXPECT_EQ(choice[3], 40);
}

TEST_F(ElemDlg, StopWaitLongerThanItsFieldIsShownWhole) {
  // An older layout keeps whole seconds up to 65535: 1200 s must not come back from the field as 120 s.
  ASSERT_EQ(SetHst(3, 4, 0, 0, nullptr, 0, nullptr, 2, 0, 1200000, kHstCodeA, HSTF_SPEED, 1), 0);
  ClearModified();
  SetOptDlgRunner(WndRunner);
  std::vector<std::wstring> shown;
  gWndScript = OkAsOpenedThenCancel(141, &shown);
  EXPECT_EQ(EditHst(3, 4, 0, kHstCode), 0);
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"1200", L"1200"}));
  EXPECT_EQ(gBoxes, std::vector<int>{355});
  int32_t wait = 0;
  HstOut out{nullptr, nullptr, nullptr, nullptr, nullptr, &wait, nullptr, nullptr};
  ASSERT_GE(GetHst(3, 4, 0, &out), 0);
  EXPECT_EQ(wait, 1200000);
  EXPECT_FALSE(IsModified());
}

// A stored wait or speed beyond its field (an older or damaged file, a block text) is shown whole in the real
// dialog, never stored cut: 1000 came back as 100 and passed. Left as shown, the spot's speed stands as stored;
// the buffer stop's wait meets the check. The spot's table is shown in the full form; a copy of its first field
// into the others is the user's and meets the check.
TEST_F(ElemDlg, BufferStopAndSpotValuesLongerThanTheirFieldsAreShownWhole) {
  int32_t same[LFST_CATS], rows[LFST_CATS];
  for (int i = 0; i < LFST_CATS; i++) same[i] = 1000000, rows[i] = 20000;
  rows[0] = 1000000;
  SetOptDlgRunner(WndRunner);
  const struct {
    int (*edit)(int, int, int, uint32_t);
    uint32_t code;
    const int32_t* tab;  // a spot's tables, all three; null for the buffer stop
    int end, field, box;  // the button pressed first (OK, or 121 to copy field 140), the field read, the box (0 none)
  } kCases[] = {
      {EditPrell, kPrellCode, nullptr, 1, 140, 385},
      {EditLfst, kLfstCode, same, 1, 140, 0},
      {EditLfst, kLfstCode, rows, 121, 169, 377},
  };
  for (const auto& c : kCases) {
    PrellClear(), LfstClear();
    if (c.tab) ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 0, 1, 0, c.tab, c.tab, c.tab), 0);
    else ASSERT_EQ(SetPrell(3, 4, 0, 0, 1000), 0);
    ClearModified();
    gBoxes.clear();
    std::vector<std::wstring> shown;
    gWndScript = [&](HWND dlg) {
      wchar_t t[64] = L"";
      GetDlgItemTextW(dlg, c.field, t, 64);
      shown.push_back(t);
      const int button = shown.size() == 1 ? c.end : shown.size() == 2 && c.end != 1 ? 1 : 2;
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
    };
    EXPECT_EQ(c.edit(3, 4, 0, c.code), c.box ? 0 : 1) << c.field;
    const std::wstring kept = c.end == 1 ? L"1000" : L"20";  // shown trimmed
    std::vector<std::wstring> want = {kept, L"1000", L"1000"};
    if (c.end == 1) want.pop_back();
    if (!c.box) want.pop_back();  // taken as it stands: not shown again
    EXPECT_EQ(shown, want) << c.field;
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.field;
    if (c.tab) EXPECT_EQ(SpotSpeed(1, 1), 1000000);
    else EXPECT_EQ(GetPrellWait(3, 4, 0), 1000);
    EXPECT_FALSE(IsModified()) << c.field;
  }
}

// The copy of the first speed field (button 121) left as filled carries the stored speed, which the field shows
// in whole units: 12,500 shown as "12" is 12,500 in all 30 after the copy, not 12,500 in one and 12,000 in 29.
TEST_F(ElemDlg, CopyOfTheUntouchedFirstSpeedCarriesItsStoredValue) {
  int32_t rows[LFST_CATS];
  for (int32_t& v : rows) v = 20000;
  rows[0] = 12500;
  ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 0, 1, 0, rows, rows, rows), 0);
  SetOptDlgRunner(WndRunner);
  int showing = 0;
  gWndScript = [&](HWND dlg) {
    const int button = ++showing == 1 ? 121 : 1;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, button));
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  EXPECT_EQ(showing, 2);
  for (uint32_t k = 1; k <= 3; k++)
    for (uint32_t c = 1; c <= LFST_CATS; c++) EXPECT_EQ(SpotSpeed(k, c), 12500) << "kind " << k << ", category " << c;
}

// A spot that serves no direction answers no train; only a block paste makes one. Edited, it keeps its table
// instead of taking the first speed for all 30.
TEST_F(ElemDlg, SpotServingNoDirectionKeepsItsTable) {
  int32_t a[LFST_CATS], b[LFST_CATS], c[LFST_CATS];
  for (int i = 0; i < LFST_CATS; i++) a[i] = 10000 * (i + 1), b[i] = 5000, c[i] = 7000;
  ASSERT_EQ(SetLfst(3, 4, 0, 0, nullptr, 0, 0, 0, c, b, a), 0);
  std::vector<int> templ;
  std::wstring last, second;
  gDescScript = [&](int n, DlgDesc* d) {
    templ.push_back(gOpened[n].templ);
    if (templ.back() != 22) return 1;  // the simple form would show one speed for all 30
    last = EditBuf(d, 167), second = EditBuf(d, 141);
    Choose(d, 400, 402, 400);
    return 2;
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 1);
  EXPECT_EQ(templ, std::vector<int>{22});
  EXPECT_EQ(last, L"100");
  EXPECT_EQ(second, L"  5");
  uint32_t dirs = 0;
  ASSERT_GE(GetLfst(3, 4, 0, nullptr, nullptr, nullptr, &dirs), 0);
  ASSERT_NE(dirs, 0u);
  int32_t tab[3][LFST_CATS] = {};
  ASSERT_EQ(GetLfstTab(3, 4, 0, tab), 0);
  for (int i = 0; i < LFST_CATS; i++) {
    EXPECT_EQ(tab[0][i], a[i]) << i;
    EXPECT_EQ(tab[1][i], b[i]) << i;
    EXPECT_EQ(tab[2][i], c[i]) << i;
  }
}

TEST_F(ElemDlg, RealTemplatesOpenWithTheirControls) {
  SetOptDlgRunner(WndRunner);
  struct Case {
    int (*edit)(int, int, int, uint32_t);
    uint32_t code;
    std::vector<int> controls;
  } cases[] = {
      {EditLfst, kLfstCode, {140, 170, 489, 400, 402, 472, 121, 103, 340}},
      {EditSoundP, kSoundPCode, {403, 405, 406, 409, 140, 470, 400, 402, 103, 340}},
      {EditPrell, kPrellCode, {140, 290, 103, 340}},
  };
  for (const Case& c : cases) {
    gWndScript = [&](HWND dlg) {
      for (int id : c.controls) EXPECT_NE(GetDlgItem(dlg, id), nullptr) << gOpened.back().templ << " " << id;
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 2));
    };
    EXPECT_EQ(c.edit(3, 4, 0, c.code), 0);
  }
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[0].templ, 23);
  EXPECT_EQ(gOpened[1].templ, 181);
  EXPECT_EQ(gOpened[2].templ, 53);
  // The simple form's button 121 shows the full table.
  gWndScript = [](HWND dlg) {
    const int end = gOpened.back().templ == 23 ? 121 : 2;
    if (end == 2) {
      for (int id : {140, 169, 319, 470, 471, 120, 121, 103, 340}) EXPECT_NE(GetDlgItem(dlg, id), nullptr) << id;
    }
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), (LPARAM)GetDlgItem(dlg, end));
  };
  EXPECT_EQ(EditLfst(3, 4, 0, kLfstCode), 0);
  ASSERT_EQ(gOpened.size(), 5u);
  EXPECT_EQ(gOpened[4].templ, 22);
}

//--- Records whose values read negative

// A record one of whose values reads as negative where it is handed out as an int (an old file's buffer-stop
// wait of -1; a stop's category mask, a spot's or a Tp point's flags with bit 31, from a file or a block text)
// is there for every use: its dialog opens it and an untouched OK keeps it, the erase line leaves its cell, a
// variant change brings its kind into the new range, and the element label shows it.
TEST_F(ElemDlg, ARecordWithAValueReadingNegativeIsThereForEveryUse) {
  ASSERT_EQ(NetzInit(), 0);
  static int32_t tab[LFST_CATS];
  for (int32_t& v : tab) v = 12000;
  static const uint16_t pairs[] = {5, 30, 10, 70};
  const int X = 12, Y = 10;
  struct Row {
    const char* what;
    uint32_t code, from, to;
    void (*make)();
    int (*edit)(int, int, int, uint32_t);  // null: no dialog of its own here
    int (*shownKind)(DlgDesc*);            // the kind the dialog opens with: the record's
    bool (*kept)();                        // the record as made
    int made;                              // the kind or form it is made with
    int (*kind)();                         // its kind or form now
    int kindAfter;                         // after the variant change
    uint32_t label;                        // its element-label flag
  } kRows[] = {
      {"buffer stop, wait -1", 0x1000 | kPrellCode, 0x1000, 0x1800,
       [] { ASSERT_EQ(AddPrell(X, Y, 0, 9, -1), 0); }, EditPrell, ValBar,
       [] { return GetPrellWait(X, Y, 0) == -1 && GetPrellKind(X, Y, 0) == 9; }, 9,
       [] { return GetPrellKind(X, Y, 0); }, 0, 0x2000},
      {"stop, mask with bit 31", 0x1000 | kHstCode, 0x1000, 0x1800,
       [] {
         const uint32_t flags = HSTF_CHOICE | HSTF_CLASS1;
         ASSERT_EQ(SetHst(X, Y, 0, 2, pairs, 0, nullptr, 10, 0, 0, kHstCodeA, flags, 0x80000001u), 0);
       },
       EditHst, BarKind,
       [] {
         int count = 0;
         uint32_t flags = 0;
         HstOut out{};
         out.choiceCount = &count, out.flags = &flags;
         GetHst(X, Y, 0, &out);
         return HasHst(X, Y, 0) && count == 2 && (flags & HSTF_CHOICE) && GetHstKind(X, Y, 0, 1) == 10;
       },
       10,
       [] { return GetHstKind(X, Y, 0, 1); }, 2, 0x200},
      {"slow-speed spot, flags with bit 31", kLfstCode, 0x0000, 0x1800,
       [] { ASSERT_EQ(SetLfst(X, Y, 0, 0, nullptr, 10, 1, 0x80000000u, tab, tab, tab), 0); }, EditLfst, ValBar,
       [] {
         int32_t now[3][LFST_CATS] = {};
         return GetLfstTab(X, Y, 0, now) == 0 && now[0][0] == 12000 && GetLfstKind(X, Y, 0, 1) == 10;
       },
       10,
       [] { return GetLfstKind(X, Y, 0, 1); }, 0, 0x400},
      {"Tp point, flags with bit 31", 152, 0, 0,
       [] {
         TpDat d{};
         d.dirs = 1, d.flags = 0x80000000u, d.name = L"Negative";
         ASSERT_EQ(SetTpDat(X, Y, 0, &d), 0);
       },
       nullptr, nullptr, nullptr, 0, nullptr, 0, 0x4},
  };
  const auto fresh = [&](const Row& r) {
    NetzClear(), HstClear(), LfstClear(), PrellClear(), TpClear();
    for (int x = X - 2; x <= X + 2; x++) SetNetz(x, Y, 0, 0x1000);
    SetNetz(X, Y, 0, (CellCode)r.code);
    r.make();
  };
  int savedLines = 0;
  const uint32_t savedLabels = GetObjTxte(&savedLines);
  SetHstDlgVar(3), SetLfstDlgVar(3), SetPrellDlgVar(3);  // what a new record would open with
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    if (r.edit) {
      fresh(r);
      ASSERT_FALSE(HasFatalFailure());
      int shown = -1;
      gOpened.clear();
      gDescScript = [&](int n, DlgDesc* d) {
        if (n == 0) shown = r.shownKind(d);
        return n == 0 ? 2 : 1;  // OK untouched; a refusal (the buffer stop's -1) then cancelled
      };
      r.edit(X, Y, 0, r.code);
      EXPECT_EQ(shown, r.made) << "the dialog opens it as a new record";
      EXPECT_TRUE(r.kept()) << "the dialog's OK wrote a new record over it";
      gDescScript = nullptr;
    }
    fresh(r);
    EXPECT_EQ(DrawLineCells(X - 2, Y, X + 2, Y, 0, 1, LT_ERASE), 1);
    EXPECT_EQ(GetNetz(X, Y, 0), (CellCode)r.code) << "the erase line emptied its cell";
    if (r.kind) {
      fresh(r);
      EXPECT_EQ(SetCellVariant(X, Y, 0, r.from, r.to, 0), 0);
      EXPECT_EQ(r.kind(), r.kindAfter) << "its kind stays outside the new variant's range";
    }
    fresh(r);
    SetObjTxte(r.label, 0);
    LabelRec l;
    EXPECT_EQ(GetElemLabel(X, Y, 0, &l), 1) << "no label";
  }
  SetObjTxte(savedLabels, savedLines);
  NetzClear(), TpClear();
}

}  // namespace
