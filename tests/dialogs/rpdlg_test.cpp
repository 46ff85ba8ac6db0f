// The Rp point dialog and its parameter dialog, through the dialogs' scripted seam and the real Rp store.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_weilin.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

const uint32_t kRp = 192;  // direction 0: b1 = 1, b2 = 2
const int X = 4, Y = 9, Z = 0;

/** The values of the Rp point at the cell: type, dirs, flags, kind, words 1..6. */
struct RpValues {
  int type = 0;
  uint32_t dirs = 0, flags = 0;
  int kind = 0;
  uint32_t w1 = 0;
  int32_t w2 = 0, w3 = 0, w4 = 0, w5 = 0, w6 = 0;
};
RpValues Read() {
  RpValues v;
  int x = X, y = Y, z = Z;
  v.type = IterRp(&x, &y, &z, &v.flags, &v.dirs);
  v.kind = GetRpKind(X, Y, Z, 1);
  const uint32_t* list = nullptr;
  GetRpData(X, Y, Z, &v.w3, &v.w5, &v.w4, &v.w6, &v.w2, &v.w1, &list, RP_L1);
  return v;
}
std::vector<int32_t> Words(const RpValues& v) { return {int32_t(v.w1), v.w2, v.w3, v.w4, v.w5, v.w6}; }

class RpEdit : public WeiStoresTest {
 protected:
  void SetUp() override {
    WeiStoresTest::SetUp();
    savedDef_ = GetRpDefVar();
    SetNetz(X, Y, Z, kRp);
  }
  void TearDown() override {
    SetRpDataWriter(nullptr);
    SetRpDefVar(savedDef_);
    WeiStoresTest::TearDown();
  }
  int savedDef_ = 0;
};

TEST_F(RpEdit, NewPointTakesTheDefaults) {
  SetRpDefVar(2);
  bool t400 = false, d402 = false, f471 = true;
  gDescScript = [&](int, DlgDesc* d) {
    t400 = Checked(d, 400), d402 = Checked(d, 402), f471 = Checked(d, 471);
    return 2;
  };
  EXPECT_EQ(EditRp(X, Y, Z, kRp), 0);
  EXPECT_TRUE(t400 && d402 && !f471);
  const RpValues v = Read();
  EXPECT_EQ(v.type, 31);
  EXPECT_EQ(v.dirs, 1u);
  EXPECT_EQ(v.flags, 0u);
  EXPECT_EQ(v.kind, 2);
  EXPECT_EQ(Words(v), (std::vector<int32_t>{0, 0, 30, 15, 15, 0}));
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(RpEdit, DirectionRadiosAndWhatTheyWrite) {
  struct Case {
    uint32_t stored;
    int shown;         // radio shown on opening
    int chosen;        // radio ticked before OK (0: as shown)
    uint32_t written;  // direction bits written
  } kCases[] = {
      {1, 402, 0, 1}, {2, 403, 0, 2}, {3, 404, 0, 3},
      {0x10, 402, 0, 1},  // neither b1 nor b2: the symbol was exchanged
      {1, 402, 404, 3},   {3, 404, 403, 2},
  };
  for (const Case& c : kCases) {
    RpClear();
    ASSERT_EQ(SetRp(X, Y, Z, 0, c.stored, 32), 0);
    int shown = 0;
    gDescScript = [&](int, DlgDesc* d) {
      shown = CheckedRadio(d, 402, 404);
      if (c.chosen) Choose(d, 402, 404, c.chosen);
      return 2;
    };
    EXPECT_EQ(EditRp(X, Y, Z, kRp), 0);
    EXPECT_EQ(shown, c.shown) << c.stored;
    EXPECT_EQ(Read().dirs, c.written) << c.stored;
    EXPECT_EQ(Read().type, 32);
  }
}

TEST_F(RpEdit, PastedParametersAreChecked) {
  struct Case {
    const wchar_t* opt;
    const wchar_t* param;
    std::vector<int32_t> words;  // w1..w6 after paste and OK
  } kCases[] = {
      {L"64", L"abc", {64, 1, 30, 15, 15, 0}},                // not five numbers
      {L"x", L"5,6,7,8,9", {0, 5, 9, 7, 8, 6}},               // words 2, 6, 4, 5, 3
      {L"65535", L"500,6,7,8,961", {0x3FE, 0, 30, 7, 8, 6}},  // out of range: word 2 and 3 keep theirs
      {L"128", L"-199,0,960,0,0", {128, -199, 0, 960, 0, 0}},
  };
  for (const Case& c : kCases) {
    RpClear();
    gOpened.clear();
    ASSERT_EQ(CopyCondTexts(L"", L"", c.opt, 32, c.param, L"", L""), 0);
    gDescScript = [](int n, DlgDesc*) { return n == 0 ? 105 : 2; };
    EXPECT_EQ(EditRp(X, Y, Z, kRp), 0);
    const RpValues v = Read();
    EXPECT_EQ(Words(v), c.words) << c.param;
    EXPECT_EQ(v.type, 32) << c.param;  // the pasted type
  }
}

TEST_F(RpEdit, CopyThenPasteKeepsEverything) {
  ASSERT_EQ(SetRp(X, Y, Z, 1, 3, 32), 0);
  ASSERT_EQ(SetRpData(X, Y, Z, nullptr, 1, 40, 50, 60, 70, -5, 0x100 | 8, 0, 0, 0, 0), 0);
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 104 : 1; };
  EXPECT_EQ(EditRp(X, Y, Z, kRp), 1);
  RpClear();
  gOpened.clear();
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 105 : 2; };
  EXPECT_EQ(EditRp(X, Y, Z, kRp), 0);
  const RpValues v = Read();
  EXPECT_EQ(Words(v), (std::vector<int32_t>{0x108, -5, 40, 60, 50, 70}));
  EXPECT_EQ(v.type, 32);
}

int FailingData(int, int, int, const uint32_t*, uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int,
                int, int, int) {
  return 1;
}

TEST_F(RpEdit, DataStoreFailureThenCancelChangesNothing) {
  for (bool existing : {false, true}) {
    RpClear();
    if (existing) {
      ASSERT_EQ(SetRp(X, Y, Z, 1, 2, 32), 0);
      ASSERT_EQ(SetRpData(X, Y, Z, nullptr, 1, 40, 50, 60, 70, 3, 64, 0, 0, 0, 0), 0);
    }
    gBoxes.clear(), gOpened.clear();
    SetRpDataWriter(FailingData);
    // A flag changed, so that the point is written (as it stands it would be left alone).
    gDescScript = [](int n, DlgDesc* d) { return n == 0 ? (Tick(d, 471, !Checked(d, 471)), 2) : 1; };
    EXPECT_EQ(EditRp(X, Y, Z, kRp), 1);
    EXPECT_EQ(gBoxes, std::vector<int>{758});
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, 140);
    SetRpDataWriter(nullptr);
    if (!existing) {
      EXPECT_EQ(FindRp(X, Y, Z), nullptr);
    } else {
      const RpValues v = Read();
      EXPECT_EQ(v.type, 32);
      EXPECT_EQ(v.dirs, 2u);
      EXPECT_EQ(v.flags, 1u);
      EXPECT_EQ(v.kind, 1);
      EXPECT_EQ(Words(v), (std::vector<int32_t>{64, 3, 40, 60, 50, 70}));
    }
  }
}

TEST_F(RpEdit, FlagAndParameterDialog) {
  ASSERT_EQ(SetRp(X, Y, Z, 0, 1, 31), 0);
  gDescScript = [](int n, DlgDesc* d) {
    if (gOpened[n].templ == 40) {
      Tick(d, 470, true);
      Choose(d, 400, 402, 402);
      wcscpy(EditBuf(d, 143), L"100");
      return 2;
    }
    if (n == 0) return 120;
    Tick(d, 471, true);
    return 2;
  };
  EXPECT_EQ(EditRp(X, Y, Z, kRp), 0);
  const RpValues v = Read();
  EXPECT_EQ(v.flags, 1u);
  EXPECT_EQ(Words(v), (std::vector<int32_t>{64 | 0x300, 0, 100, 15, 15, 0}));
}

TEST_F(RpEdit, OptionWordRules) {
  struct Case {
    uint32_t in;
    std::vector<int> ticks;  // check boxes ticked (470, 471, 473, 474), others cleared
    int radio;               // 400..402
    uint32_t out;
    std::vector<int> boxes;
  } kCases[] = {
      {64 | 128, {}, 400, 0x100 | 8 | 16 | 32, {}},  // 470 and 471 cleared: 0x100 although 400 was chosen
      {0, {471}, 400, 128 | 8 | 16 | 32, {}},
      {0, {473}, 400, 0x100 | 2 | 8 | 16 | 32, {891}},
      {0, {470, 474}, 402, 64 | 4 | 0x300 | 8 | 16 | 32, {}},
  };
  for (const Case& c : kCases) {
    gBoxes.clear();
    gDescScript = [&](int, DlgDesc* d) {
      for (int b : {470, 471, 473, 474}) Tick(d, b, false);
      for (int b : c.ticks) Tick(d, b, true);
      Choose(d, 400, 402, c.radio);
      Choose(d, 405, 406, 405), Choose(d, 407, 408, 407), Choose(d, 409, 410, 409);
      return 2;
    };
    int32_t w2 = 0, w3 = 30, w4 = 15, w5 = 15, w6 = 0;
    EXPECT_EQ(EditRpParam(c.in, &w2, &w6, &w3, &w5, &w4), c.out) << c.in;
    EXPECT_EQ(gBoxes, c.boxes);
  }
  // Opening: the radios and boxes from the word.
  int mode = 0;
  bool r406 = false, c473 = false;
  gDescScript = [&](int, DlgDesc* d) {
    mode = CheckedRadio(d, 400, 402), r406 = Checked(d, 406), c473 = Checked(d, 473);
    return 1;
  };
  int32_t w2 = 0, w3 = 30, w4 = 15, w5 = 15, w6 = 0;
  EXPECT_EQ(EditRpParam(0x300 | 2, &w2, &w6, &w3, &w5, &w4), 0x302u);
  EXPECT_EQ(mode, 402);
  EXPECT_TRUE(r406 && c473);
}

TEST_F(RpEdit, ParameterChecksInOrder) {
  struct Case {
    std::vector<std::wstring> fields;  // 140..144
    int box, focus;
    std::vector<std::wstring> reopened;  // the edits as shown again
  } kCases[] = {
      {{L"x", L"1", L"2", L"3", L"4"}, 893, 140, {L"  1", L" 15", L" 15", L" 30", L"  0"}},
      {{L"300", L"1", L"x", L"3", L"4"}, 893, 142, {L"300", L"  1", L" 15", L" 30", L"  0"}},
      {{L"300", L"961", L"2", L"3", L"4"}, 892, 140, {L"300", L"961", L"  2", L"  3", L"  4"}},
      {{L"5", L"961", L"2", L"999", L"4"}, 898, 143, {L"  5", L"961", L"  2", L"999", L"  4"}},
  };
  for (const Case& c : kCases) {
    gBoxes.clear(), gOpened.clear();
    std::vector<std::wstring> shown;
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) {
        for (int i = 0; i < 5; i++) wcscpy(EditBuf(d, 140 + i), c.fields[i].c_str());
        return 2;
      }
      for (int i = 0; i < 5; i++) shown.push_back(EditBuf(d, 140 + i));
      return 1;
    };
    int32_t w2 = 1, w3 = 30, w4 = 15, w5 = 15, w6 = 0;
    EXPECT_EQ(EditRpParam(64, &w2, &w6, &w3, &w5, &w4), 64u);
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.fields[0];
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.fields[0];
    EXPECT_EQ(shown, c.reopened) << c.fields[0];
    EXPECT_EQ((std::vector<int32_t>{w2, w3, w4, w5, w6}), (std::vector<int32_t>{1, 30, 15, 15, 0}));
  }
}

// A stored parameter beyond its field (an older or damaged file, a block text) is shown whole, so that OK meets
// the field's check instead of storing it cut: 1200 came back as 120, -1999 as -199.
TEST_F(RpEdit, StoredParameterLongerThanItsFieldIsShownWhole) {
  SetOptDlgRunner(WndRunner);
  const struct {
    int32_t w2, w3;
    int field, box;
    std::wstring shown;
  } cases[] = {
      {0, 1200, 143, 898, L"1200"},
      {-1999, 30, 140, 892, L"-1999"},
  };
  for (const auto& c : cases) {
    gBoxes.clear(), gOpened.clear();
    std::vector<std::wstring> shown;
    gWndScript = OkAsOpenedThenCancel(c.field, &shown);
    int32_t w2 = c.w2, w3 = c.w3, w4 = 15, w5 = 15, w6 = 0;
    EXPECT_EQ(EditRpParam(64, &w2, &w6, &w3, &w5, &w4), 64u);
    EXPECT_EQ(shown, (std::vector<std::wstring>{c.shown, c.shown}));
    EXPECT_EQ(gBoxes, std::vector<int>{c.box});
    EXPECT_EQ((std::vector<int32_t>{w2, w3}), (std::vector<int32_t>{c.w2, c.w3}));
  }
}

TEST_F(RpEdit, ListErrorsFocusTheirField) {
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      wcscpy(EditBuf(d, 142), L"NoSuchDepot:1");
      return 2;
    }
    return 1;
  };
  EXPECT_EQ(EditRp(X, Y, Z, kRp), 1);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 142);
  EXPECT_EQ(FindRp(X, Y, Z), nullptr);
}

TEST_F(RpEdit, ListTooLongForItsFieldKeepsItsWords) {
  for (const wchar_t* name : {L"Abcdefghijk1", L"Abcdefghijk2"}) ASSERT_EQ(AddLin(name, 0, 0), 0);
  const uint32_t ids[2] = {uint32_t(FindLinByName(L"Abcdefghijk1")), uint32_t(FindLinByName(L"Abcdefghijk2"))};
  std::vector<uint32_t> many;
  for (int i = 0; i < 499; i++) many.insert(many.end(), {1, ids[i % 2], 0});
  ASSERT_EQ(SetRp(X, Y, Z, 0, 1, 31), 0);
  ASSERT_EQ(SetRpData(X, Y, Z, many.data(), 0, 30, 15, 15, 0, 0, 0, 0, 0, 0, int(many.size())), 0);
  gDescScript = [](int, DlgDesc*) { return 2; };
  EXPECT_EQ(EditRp(X, Y, Z, kRp), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{828});
  const uint32_t* list = nullptr;
  const int n = GetRpData(X, Y, Z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::vector<uint32_t>(list, list + n), many);
}

std::vector<uint32_t> StoredList(int which) {
  const uint32_t* list = nullptr;
  const int n = GetRpData(X, Y, Z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, which);
  return n > 0 ? std::vector<uint32_t>(list, list + n) : std::vector<uint32_t>();
}

// A splitting point of an old file: the load gave its empty list 2 the entry for any line that only hands the number
// over, which a typed list 2 must not hold. OK with the lists as shown stores them as loaded; a list 1 typed anew is
// read, and checked against the stored list 2 as the reader checks a typed list against those before it.
TEST_F(RpEdit, ListsLeftAsLoadedKeepTheirWords) {
  for (const wchar_t* name : {L"5", L"7"}) ASSERT_EQ(AddLin(name, 0, 0), 0);
  const uint32_t five = uint32_t(FindLinByName(L"5")), seven = uint32_t(FindLinByName(L"7"));
  const std::vector<uint32_t> handsOver = {1, 0, LCF_NUMBER, 0x200003E7};
  const struct {
    const wchar_t* list1;  // typed into field 140 before OK (null: left as shown)
    int result;
    std::vector<int> boxes;
    std::vector<uint32_t> l1;  // stored afterwards
  } cases[] = {
      {nullptr, 0, {}, {1, five, 0}},
      {L"7", 0, {}, {1, seven, 0}},
      {L"*(T=06:00-07:00)", 1, {869}, {1, five, 0}},  // a train of those times: excluded and selected
  };
  for (const auto& c : cases) {
    RpClear();
    gBoxes.clear(), gOpened.clear();
    std::vector<uint32_t> words = {1, five, 0};
    words.insert(words.end(), handsOver.begin(), handsOver.end());
    ASSERT_EQ(SetRp(X, Y, Z, 0, 1, 32), 0);
    ASSERT_EQ(SetRpData(X, Y, Z, words.data(), 0, 30, 15, 15, 0, 2, 0x40, 0, 0, 4, 3), 0);
    gDescScript = [&](int n, DlgDesc* d) {
      if (n > 0) return 1;
      if (c.list1) wcscpy(EditBuf(d, 140), c.list1);
      return 2;
    };
    EXPECT_EQ(EditRp(X, Y, Z, kRp), c.result) << (c.list1 ? c.list1 : L"as shown");
    EXPECT_EQ(gBoxes, c.boxes);
    EXPECT_EQ(StoredList(RP_L1), c.l1);
    EXPECT_EQ(StoredList(RP_L2), handsOver);
  }
}

}  // namespace
