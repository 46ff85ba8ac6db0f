// The signal element dialogs: the variant chooser's entries and texts as tables, the OK checks and the flag
// word through the dialogs' scripted seam, the remembered variants; once dialog 91 on the real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dlg_sigelem.h"
#include "dlg_fix.h"
#include "graphics/sympic.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "network/edflags.h"

namespace {

using namespace dlgfix;

// Each code is a multiple of 8, so its low three bits are clear. SettersKeepTheirRanges asks for
// kT1 + 3 and still gets the type-1 default, so those bits do not change the type.
const uint32_t kT1 = 55 * 8, kT2 = 53 * 8, kT3 = 50 * 8, kT4 = 57 * 8, kT10 = 49 * 8;
// 55 * 8 is 0x1B8, so the result is 0x1DB8. It still fits the low 16 bits that a chooser entry
// keeps for the code.
const uint32_t kT1Class2 = 0x1C00 | kT1;  // a type-1 code of class 2: variants 6..11

/** Variants of the chooser entries, each entry's low word checked to be the code. */
std::vector<int> Variants(uint32_t code, int v, int* index = nullptr) {
  uint32_t e[SIG_VARIANT_ENTRIES_MAX] = {};
  // Starts at -1, which is no valid position, so an index the builder left unwritten would show up
  // in the caller's comparison.
  int at = -1;
  const int n = BuildSigVariantList(code, v, e, &at);
  std::vector<int> out;
  for (int i = 0; i < n; i++) {
    EXPECT_EQ(e[i] & 0xFFFF, code) << i;
    // An entry packs the variant above the code: variant 61 of kT1 is 0x003D01B8, and the shift by
    // 16 gives back 61.
    out.push_back((int)(e[i] >> 16));
  }
  if (index) *index = at;
  return out;
}

/** The remembered aspect indexes, put back after each test. */
class SigVariant : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slots are indexed by element type. The types used here are 1 to 4 and 10, hence eleven
    // slots with some idle ones between.
    for (int t = 0; t <= 10; t++) saved_[t] = GetSigElemAspectIdx(t);
  }
  void TearDown() override {
    for (int t = 0; t <= 10; t++) SetSigElemAspectIdx(t, saved_[t]);
  }
  int saved_[11] = {};
};

// The wanted index is the group that holds v, not a search for v itself. For kT4 at aspect 0 the
// groups are pairs, so v 5 lies in 4..5 at index 2; at aspects 1 and 2 they are fours, so v 14
// lies in 12..15 at index 3. For kT10 they are threes, so 7 / 3 gives 2. For the class-2 code
// counting starts at 6, so (10 - 6) / 3 gives 1, and v 3 falls back to index 0.
TEST_F(SigVariant, SpacedTypesAndTheirIndex) {
  struct Case {
    uint32_t code;
    int aspect, v;
    std::vector<int> want;
    int index;
  } cases[] = {
      {kT4, 0, 5, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, 2},
      {kT4, 1, 14, {1, 5, 9, 13, 17, 21}, 3},
      {kT4, 1, 0, {1, 5, 9, 13, 17, 21}, 0},
      {kT4, 2, 23, {3, 7, 11, 15, 19, 23}, 5},
      {kT10, 0, 7, {0, 3, 6, 9}, 2},
      {kT10, 2, 11, {2, 5, 8, 11}, 3},
      {kT1Class2, 0, 10, {6, 9}, 1},
      {kT1Class2, 0, 3, {6, 9}, 0},  // no group holds it
  };
  for (const Case& c : cases) {
    // The aspect index is set before the list is built because the builder reads it from this
    // remembered setting and not from an argument.
    SetSigElemAspectIdx(SigElemType((CellCode)c.code), c.aspect);
    int index = -1;
    EXPECT_EQ(Variants(c.code, c.v, &index), c.want) << c.code << " aspect " << c.aspect;
    EXPECT_EQ(index, c.index) << c.code << " v " << c.v;
  }
  // With this class added to the code there are no variants to list, and both outputs may be null
  // for such a call.
  EXPECT_EQ(BuildSigVariantList(kT1 + 0x3200, 0, nullptr, nullptr), 0);
  uint32_t e[SIG_VARIANT_ENTRIES_MAX];
  // Preset to 7 so that the 0 expected below proves the builder writes the index even when it
  // lists nothing.
  int index = 7;
  EXPECT_EQ(BuildSigVariantList(136, 0, e, &index), 0);  // no signal element
  EXPECT_EQ(index, 0);
}

// Groups have three members, so a base is a multiple of 3 and the last base is 3 * (count - 1): 64
// groups end at 189, 62 at 183 and 58 at 171. The highest members, 191, 185 and 173, are the upper
// limits that SettersKeepTheirRanges expects of the default variants.
TEST_F(SigVariant, OrderTablesAndAspectMembers) {
  struct Case {
    uint32_t code;
    int type, count;
    std::vector<int> head;  // the fixed order, then the first of the plain groups
    int last;
  } cases[] = {
      {kT1, 1, 64, {0, 3, 60, 63, 6, 9, 12, 15, 18, 21, 30, 33, 24, 27, 54, 57, 36, 39, 66, 69, 42, 45, 48, 51, 72}, 189},
      {kT2, 2, 62, {0, 3, 6, 9, 12, 15, 18, 21, 30, 33, 24, 27, 54, 57, 36, 39, 60, 63, 42, 45, 48, 51, 66, 69, 72}, 183},
      {kT3, 3, 58, {0, 3, 6, 9, 12, 15, 18, 21, 30, 33, 24, 27, 42, 45, 36, 39, 48}, 171},
  };
  for (const Case& c : cases) {
    SetSigElemAspectIdx(c.type, 0);
    // Aspect index 0 lists the first member of each group, so this list serves as the reference
    // order for the two other aspect indexes.
    const std::vector<int> bases = Variants(c.code, 0);
    // An assertion that ends the test, because the next line takes head.size() elements from the
    // front of the list and needs them to exist.
    ASSERT_EQ((int)bases.size(), c.count) << c.type;
    EXPECT_EQ(std::vector<int>(bases.begin(), bases.begin() + c.head.size()), c.head) << c.type;
    EXPECT_EQ(bases.back(), c.last);
    // Every group once.
    EXPECT_EQ(std::set<int>(bases.begin(), bases.end()).size(), bases.size());
    for (int a = 1; a <= 2; a++) {
      SetSigElemAspectIdx(c.type, a);
      const std::vector<int> members = Variants(c.code, 0);
      ASSERT_EQ(members.size(), bases.size());
      for (size_t k = 0; k < bases.size(); k++) {
        // Which of the two members is listed differs between groups, so both are accepted here and
        // the aspect bit below decides. Group 60 may give 61 or 62.
        ASSERT_TRUE(members[k] == bases[k] + 1 || members[k] == bases[k] + 2) << c.type << " " << k;
        // Aspect index 1 lists the member whose aspect has bit 2 (value 4), index 2 the other one.
        EXPECT_EQ((SigAspect(c.type, members[k]) & 4) != 0, a == 1) << c.type << " group " << bases[k];
      }
    }
    // The index is that of the group holding the current variant, whatever the member listed.
    SetSigElemAspectIdx(c.type, 1);
    int index = -1;
    // Variant 62 is the last member of group 60..62. That group stands at position 2 in the type-1
    // order but at position 16 in the type-2 order, so the check goes through bases instead of a
    // fixed index.
    Variants(c.code, 62, &index);
    EXPECT_EQ(bases[index], 60) << c.type;
  }
  // Class-2 codes take the groups at first + 3k, not the table.
  SetSigElemAspectIdx(1, 1);
  const std::vector<int> m = Variants(kT1Class2, 0);
  ASSERT_EQ(m.size(), 2u);
  // Dividing by 3 drops the member and leaves the group: 7 or 8 gives 2, and 10 or 11 gives 3.
  // These are the groups starting at 6 and 9.
  EXPECT_EQ(m[0] / 3, 2);
  EXPECT_EQ(m[1] / 3, 3);
  EXPECT_NE(SigAspect(1, m[0]) & 4, 0);
}

// The cases sit on both sides of the points where a text changes, such as 11 and 12 or 71 and 72
// for type 1. From the first plain variant on, field 193 names a run of six: for type 1 that is (v
// - 72) / 6, so 77 gives 0, 78 gives 1 and 191 gives 19. Type 2 counts from 66 and type 3 from 54.
TEST_F(SigVariant, TextsAtTheirBoundaries) {
  const std::wstring kNone = L"";
  auto T = [](TextId id) { return std::wstring(GetText(id)); };
  auto group = [&](TextId id, int n) { return T(id) + L" " + std::to_wstring(n); };
  auto sym = [&](uint32_t code, int v) {
    const wchar_t* s = GetSymText(code, v, 0, 0, 1, 0);
    // A symbol may have no text of its own. The expected value then falls back to text 22064, for
    // a null pointer as well as for an empty string.
    return s && s[0] ? std::wstring(s) : T(22064);
  };
  struct Case {
    uint32_t code;
    int v;
    std::wstring t194, t193;
  } cases[] = {
      {kT1, 11, T(22053), kNone},   {kT1, 12, T(22054), kNone},   {kT1, 20, T(22054), kNone},
      {kT1, 21, T(22056), kNone},   {kT1, 23, T(22056), kNone},   {kT1, 41, T(22053), kNone},
      {kT1, 42, T(22057), kNone},   {kT1, 48, T(22058), kNone},   {kT1, 59, T(22053), kNone},
      {kT1, 60, T(22059), kNone},   {kT1, 65, T(22059), kNone},   {kT1, 71, T(22053), kNone},
      {kT1, 72, sym(kT1, 72), group(22061, 0)},                  {kT1, 77, sym(kT1, 77), group(22061, 0)},
      {kT1, 78, sym(kT1, 78), group(22061, 1)},                  {kT1, 191, sym(kT1, 191), group(22061, 19)},
      {kT2, 65, T(22053), kNone},   {kT2, 66, sym(kT2, 66), group(22062, 0)},
      {kT2, 185, sym(kT2, 185), group(22062, 19)},               {kT3, 53, T(22053), kNone},
      {kT3, 54, sym(kT3, 54), group(22063, 0)},                  {kT3, 60, sym(kT3, 60), group(22063, 1)},
      {kT4, 3, T(22051), kNone},    {kT4, 4, T(22052), kNone},    {kT4, 8, T(22051), kNone},
      {kT4, 23, T(22052), kNone},   {kT1Class2, 7, T(22050), kNone},
  };
  for (const Case& c : cases) {
    wchar_t t193[200], t194[200], t195[200];
    // The argument has the layout of a chooser entry, variant in the high word and code in the low
    // one.
    SigVariantTexts((uint32_t)c.v << 16 | c.code, t193, t194, t195, 200);
    EXPECT_EQ(std::wstring(t194), c.t194) << c.code << " v " << c.v;
    EXPECT_EQ(std::wstring(t193), c.t193) << c.code << " v " << c.v;
    const int t = SigElemType((CellCode)c.code);
    // Field 195 depends on the aspect bit of value 2 alone, so it is derived from SigAspect here
    // and needs no column in the table.
    EXPECT_EQ(std::wstring(t195), T((SigAspect(t, c.v) & 2) ? 22071 : 22070)) << c.code << " v " << c.v;
  }
  // Filled with a letter beforehand, so that the empty result below shows the call clears its
  // three outputs for a type 10 code.
  wchar_t a[200] = L"x", b[200] = L"x", c[200] = L"x";
  SigVariantTexts(3u << 16 | kT10, a, b, c, 200);
  EXPECT_EQ(std::wstring(a) + b + c, L"");
  SigVariantTexts(136, a, b, c, 200);
  EXPECT_EQ(std::wstring(a) + b + c, L"");
  // A short capacity cuts, never overruns.
  wchar_t s[4] = {}, u[4] = {}, w[4] = {};
  SigVariantTexts(78u << 16 | kT1, s, u, w, 4);
  // The capacity counts the terminator: 4 characters hold three letters and the closing zero.
  EXPECT_EQ(wcslen(s), 3u);
}

// A setter returns 0 when it takes the value and 1 when it refuses, and a refusal leaves the old
// value standing. For type 4 this means 23 is stored, 24 and -1 are refused, and the getter still
// gives 23.
TEST(SigElemDefVar, SettersKeepTheirRanges) {
  struct Case {
    int (*set)(int);
    int (*get)();
    int hi;
  } cases[] = {{SetSigElemDefVar1, GetSigElemDefVar1, 191},  {SetSigElemDefVar2, GetSigElemDefVar2, 185},
               {SetSigElemDefVar3, GetSigElemDefVar3, 173},  {SetSigElemDefVar4, GetSigElemDefVar4, 23},
               {SetSigElemDefVar10, GetSigElemDefVar10, 11}};
  for (const Case& c : cases) {
    // This test runs without the fixture, so it must put the process-wide defaults back itself.
    const int old = c.get();
    EXPECT_EQ(c.set(c.hi), 0);
    EXPECT_EQ(c.get(), c.hi);
    EXPECT_EQ(c.set(c.hi + 1), 1);
    EXPECT_EQ(c.get(), c.hi);
    EXPECT_EQ(c.set(-1), 1);
    EXPECT_EQ(c.get(), c.hi);
    EXPECT_EQ(c.set(old), 0);
  }
  const int old = GetSigElemDefVar1();
  EXPECT_EQ(SetSigElemDefVar1(12), 0);
  EXPECT_EQ(GetSigElemDefVar(kT1 + 3), 12);
  EXPECT_EQ(SetSigElemDefVar1(192), 1);
  // The refused 192 must not have disturbed the 12 stored before it.
  EXPECT_EQ(GetSigElemDefVar(kT1), 12);
  EXPECT_EQ(GetSigElemDefVar(136), 0);
  SetSigElemDefVar1(old);
}

//--- The dialog through the scripted seam

/** A failing store for the refusal test. */
int RefuseStore(int, int, int, const SigElemData*) { return 2; }

// The scripts stand in for the user. A descriptor script gets the number of the showing and
// returns how it ended: 2 accepts, 1 cancels, and another number is the button pressed.
// EditSigElem itself returns 0 when the edit went through and 1 when it was cancelled. The fixture
// saves the settings the dialogs remember between calls, since a successful edit changes them and
// would otherwise influence later tests.
class SigElemDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    SigClear();
    for (int t = 0; t <= 10; t++) aspects_[t] = GetSigElemAspectIdx(t);
    vars_[0] = GetSigElemDefVar1(), vars_[1] = GetSigElemDefVar2(), vars_[2] = GetSigElemDefVar3();
    vars_[3] = GetSigElemDefVar4(), vars_[4] = GetSigElemDefVar10();
    store_ = GetStoreSigA();
    memo_ = GetSigElemFlagMemo();
    // Turned off so that new elements start from empty fields; the test that needs the remembered
    // texts turns it on itself.
    SetStoreSigA(0);
    ClearModified();
  }
  void TearDown() override {
    // The hook goes first, so that a test that installed a refusing store cannot pass it on to the
    // next one.
    SetSigElemStoreHook(nullptr);
    for (int t = 0; t <= 10; t++) SetSigElemAspectIdx(t, aspects_[t]);
    SetSigElemDefVar1(vars_[0]), SetSigElemDefVar2(vars_[1]), SetSigElemDefVar3(vars_[2]);
    SetSigElemDefVar4(vars_[3]), SetSigElemDefVar10(vars_[4]);
    SetStoreSigA(store_);
    SetSigElemFlagMemo(memo_);
    SigClear();
    NetzClear();
    ClearModified();
    OptDlgTest::TearDown();
  }
  static uint32_t Anl(const wchar_t* name) {
    SigAnlData d{};
    d.name = name;
    d.max = 5, d.threshold = 1;
    // Number 0 asks for a new installation, and the number it was given comes back through nr. The
    // tests use it later in token and condition lists.
    uint32_t nr = 0;
    EXPECT_EQ(SetSigAnl(0, &d, &nr), 0);
    return nr;
  }
  /** An element on the cell with its symbol, named. */
  static uint32_t Elem(int x, int y, uint32_t code, const wchar_t* name, int state = 0) {
    // The order matters: the symbol is put on the cell, the element is made there, and then its
    // record is looked up to copy the type into the data. All other fields stay zero, so the
    // element has no link, lists or times.
    SetNetz(x, y, 0, (CellCode)code);
    EXPECT_EQ(NewSigElem(x, y, 0, state, (CellCode)code), 0);
    SigElemRec* e = FindSigElemAt(x, y, 0);
    SigElemData d{};
    d.name = name;
    d.type = e->type;
    EXPECT_EQ(SetSigElemData(x, y, 0, &d), 0);
    return e->nr;
  }
  static void Set(DlgDesc* d, int control, const wchar_t* text) {
    wchar_t* b = EditBuf(d, control);
    // ASSERT macros need a function returning void. A failure leaves just this helper, not the
    // script that called it, but it does prevent the copy through a null pointer.
    ASSERT_NE(b, nullptr) << control;
    wcscpy(b, text);
  }
  static SigElemData At(int x, int y) {
    SigElemData d{};
    // Here nonzero means success, unlike the setters in this fixture, which return 0.
    EXPECT_NE(GetSigElemData(x, y, 0, &d), 0);
    return d;
  }
  int aspects_[11] = {}, vars_[5] = {};
  int store_ = 0;
  uint32_t memo_ = 0;
};

TEST_F(SigElemDlg, TemplateCaptionAndCancelPerType) {
  struct Case {
    uint32_t code;
    int templ;
    uint32_t caption;
    uint16_t help;
  } cases[] = {{kT10, 90, 22303, 41104}, {kT1, 91, 22301, 41109}, {kT4, 92, 22300, 41105},
               {kT2, 93, 22302, 41106},  {kT3, 94, 22304, 41110}};
  for (const Case& c : cases) {
    gOpened.clear();
    gDescScript = [&](int, DlgDesc* d) {
      // The descriptor begins with the caption item, so it can be read straight from the start of
      // the buffer.
      const DlgCaptionItem cap = DlgItemAs<DlgCaptionItem>(d);
      EXPECT_EQ(cap.textId, c.caption);
      EXPECT_EQ(cap.help, c.help);
      return 1;
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, c.code), 1);
    ASSERT_EQ(gOpened.size(), 1u);
    EXPECT_EQ(gOpened[0].templ, c.templ);
    EXPECT_EQ(FindSigElemAt(3, 4, 0), nullptr) << "Cancel made no element";
  }
  // gOpened still holds the one showing from the last loop pass, so a size of 1 afterwards means
  // this call opened nothing.
  EXPECT_EQ(EditSigElem(3, 4, 0, 136), 1);
  EXPECT_EQ(gOpened.size(), 1u) << "no dialog for a code that is no signal element";
}

TEST_F(SigElemDlg, NewElementStartsEmptyAndStores) {
  Anl(L"A");
  Anl(L"B");
  SetSigElemDefVar1(61);
  SetNetz(3, 4, 0, (CellCode)kT1);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_STREQ(EditBuf(d, 141), L"");
    EXPECT_STREQ(EditBuf(d, 142), L"");
    EXPECT_STREQ(EditBuf(d, 143), L"");
    EXPECT_STREQ(EditBuf(d, 147), L"0");
    EXPECT_NE(EditBuf(d, 140)[0], 0) << "a default name";
    EXPECT_EQ(CheckedRadio(d, 400, 402), 400);
    // The radio follows the aspect of the default variant 61: the bit of value 4 selects 411,
    // otherwise the bit of value 8 selects 412, and with neither it is 410.
    EXPECT_EQ(CheckedRadio(d, 410, 412), SigAspect(1, 61) & 4 ? 411 : SigAspect(1, 61) & 8 ? 412 : 410);
    Set(d, 140, L"Main1");
    Set(d, 141, L"A");
    // A plus after a name makes a positive list entry and a bare name a negative one, as
    // ExistingElementFillsItsFields shows in the other direction.
    Set(d, 142, L"A+,B");
    Set(d, 143, L"B");
    Set(d, 147, L"30");
    Set(d, 170, L"12");
    return 2;
  };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 0);
  EXPECT_TRUE(gBoxes.empty());
  const SigElemData e = At(3, 4);
  EXPECT_STREQ(e.name, L"Main1");
  EXPECT_EQ(e.tokenCount, 1);
  EXPECT_EQ(e.listACount, 2);
  EXPECT_EQ(e.listBCount, 1);
  // The hold time is stored multiplied by 1000, so 30 becomes 30000, while the delay 12 is stored
  // as typed.
  EXPECT_EQ(e.extraValue, 30000);
  EXPECT_EQ(e.delayA, 12);
  // No box was ticked for these two flags. They follow from the nonzero hold time and the accepted
  // delay.
  EXPECT_EQ(e.flags, (uint32_t)(SEF_EXTRA | SEF_DELAYED));
  EXPECT_EQ(GetSigElemState(3, 4, 0, nullptr, 1), 61);
}

// Some cases tick boxes the type does not use, and those must leave no bit in the word. Box 478
// gives nothing for types 4 and 10, box 470 nothing for type 3, and type 2 ignores 470, 472, 473
// and the radio group. Where the group 400..402 counts, 401 sets SEF_RESTRICTED and 402 sets
// SEF_COUNTED.
TEST_F(SigElemDlg, FlagWordOfEachTypeFromItsBoxes) {
  Anl(L"A");
  struct Case {
    uint32_t code;
    std::vector<int> ticks;
    int radio;
    uint32_t flags;
  } cases[] = {
      {kT1, {478}, 401, SEF_SUBSTITUTE | SEF_RESTRICTED},
      {kT1, {472, 473}, 402, SEF_LIN_EXCLUDE | SEF_DEP_EXCLUDE | SEF_COUNTED},
      {kT3, {478, 470}, 402, SEF_SUBSTITUTE | SEF_COUNTED},
      {kT10, {478, 472}, 401, SEF_LIN_EXCLUDE | SEF_RESTRICTED},
      {kT4, {470, 478, 473}, 402, SEF_BLINK_SWAP | SEF_DEP_EXCLUDE},
      {kT2, {478, 470, 472, 473}, 402, SEF_SUBSTITUTE},
      {kT4, {}, 400, 0},
  };
  int x = 10;
  for (const Case& c : cases) {
    // A fresh cell for each case, so that each one edits a new element and no flags carry over
    // from the case before.
    x++;
    SetNetz(x, 4, 0, (CellCode)c.code);
    gDescScript = [&](int, DlgDesc* d) {
      for (int id : c.ticks) Tick(d, id, true);
      Choose(d, 400, 402, c.radio);
      // Set fails on a missing buffer, so this line relies on field 161 having one in each of
      // these types, even where the template has no such control.
      Set(d, 161, L"");
      return 2;
    };
    EXPECT_EQ(EditSigElem(x, 4, 0, c.code), 0) << c.code;
    EXPECT_EQ(At(x, 4).flags, c.flags) << "type code " << c.code;
  }
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(SigElemDlg, LinkChecks) {
  const uint32_t dist = Elem(5, 5, kT2, L"Dist");
  const uint32_t main = Elem(6, 5, kT1, L"Main");
  Anl(L"Inst");
  struct Case {
    const wchar_t* link;
    int box;
    uint32_t stored;
  } cases[] = {
      {L"Dist", 979, 0},  // a type-2 target
      {L"Inst", 978, 0},  // an installation's name
      {L"Nobody", 978, 0},
      {L"Self", 0, 0},    // the element itself: no link
      {L"Main", 0, main},
      {L"", 0, 0},
  };
  const uint32_t self = Elem(3, 4, kT2, L"Self");
  for (const Case& c : cases) {
    gBoxes.clear();
    // Emptied so that gOpened[n] inside the script is showing n of this case.
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      // A second showing happens when the link was refused. The focus must then be on the link
      // field, and cancelling ends the loop of showings.
      if (n > 0) {
        EXPECT_EQ(gOpened[n].focus, 160);
        return 1;
      }
      Set(d, 160, c.link);
      Set(d, 161, L"5");
      return 2;
    };
    const int r = EditSigElem(3, 4, 0, kT2);
    EXPECT_EQ(gBoxes, c.box ? std::vector<int>{c.box} : std::vector<int>{}) << c.link;
    EXPECT_EQ(r, c.box ? 1 : 0) << c.link;
    if (!c.box) {
      EXPECT_EQ(At(3, 4).link, c.stored) << c.link;
      // The time is kept even where no link results: "5" is stored as 5000 for the element's own
      // name and for an empty link too.
      EXPECT_EQ(At(3, 4).value, 5000);
    }
  }
  (void)dist;
  (void)self;
  // A link time out of range is refused; without a link an empty time is none.
  gBoxes.clear();
  // The first showing gives a valid link with 601, which is refused with box 949 and the focus on
  // 161. The second clears both fields and is accepted, so one box is expected in all.
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      Set(d, 160, L"Main");
      Set(d, 161, L"601");
      return 2;
    }
    EXPECT_EQ(gOpened.back().focus, 161);
    Set(d, 160, L"");
    Set(d, 161, L"");
    return 2;
  };
  gOpened.clear();
  EXPECT_EQ(EditSigElem(3, 4, 0, kT2), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{949});
  EXPECT_EQ(At(3, 4).link, 0u);
  EXPECT_EQ(At(3, 4).value, 0);
}

// A bad value here brings a message, but the element is still stored with that value and its flag
// left at zero. Box 939 answers a hold time above 600 or one that is no number. Box 973 answers a
// delay that is too large, and 974 a delay whose list is empty. The last case raises both: 36001
// for the first delay, then 7 for the second with no list.
TEST_F(SigElemDlg, HoldTimeAndDelaysNotedNotRefused) {
  Anl(L"A");
  struct Case {
    const wchar_t *hold, *list1, *delay1, *delay2;
    std::vector<int> boxes;
    int32_t extra, delayA, delayB;
    uint32_t flags;
  } cases[] = {
      {L"601", L"", L"", L"", {939}, 0, 0, 0, 0},
      {L"x", L"", L"", L"", {939}, 0, 0, 0, 0},
      {L"600", L"", L"", L"", {}, 600000, 0, 0, SEF_EXTRA},
      {L"0", L"", L"5", L"", {974}, 0, 0, 0, 0},
      {L"", L"A", L"5", L"", {}, 0, 5, 0, SEF_DELAYED},
      {L"", L"A", L"36001", L"7", {973, 974}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Clearing removes the element of the previous case as well, so each case starts with a new
    // one. The installation goes with it and has to be made again for the lists that name it.
    SigClear();
    Anl(L"A");
    gBoxes.clear();
    gOpened.clear();
    gDescScript = [&](int, DlgDesc* d) {
      Set(d, 147, c.hold);
      Set(d, 142, c.list1);
      Set(d, 143, L"");
      Set(d, 170, c.delay1);
      Set(d, 171, c.delay2);
      return 2;
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 0) << c.hold;
    EXPECT_EQ(gOpened.size(), 1u) << "the dialog closes";
    EXPECT_EQ(gBoxes, c.boxes) << c.hold << " " << c.delay1;
    const SigElemData e = At(3, 4);
    EXPECT_EQ(e.extraValue, c.extra) << c.hold;
    EXPECT_EQ(e.flags, c.flags) << c.hold << " " << c.delay1;
    EXPECT_EQ(e.delayA, c.delayA);
    EXPECT_EQ(e.delayB, c.delayB);
  }
}

TEST_F(SigElemDlg, NameChecksInOrder) {
  Anl(L"Inst");
  Elem(6, 6, kT1, L"Other");
  struct Case {
    const wchar_t* name;
    // The second name has 21 characters and gets the same box as the empty one; names of 20
    // characters are used successfully in the long list test. An installation's name and another
    // element's name each have their own box.
    int box;
  } cases[] = {{L"", 975}, {L"abcdefghijklmnopqrstu", 975}, {L"Inst", 976}, {L"Other", 977}};
  for (const Case& c : cases) {
    gBoxes.clear();
    gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n) return 1;
      Set(d, 140, c.name);
      return 2;
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, kT4), 1) << c.name;
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.name;
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, 140);
  }
  EXPECT_EQ(FindSigElemAt(3, 4, 0), nullptr);
}

TEST_F(SigElemDlg, StoreSigAKeepsFlagsAndTextsForNewElements) {
  Anl(L"A");
  // The remembered flag word holds more than a new element may take.
  for (int on = 0; on <= 1; on++) {
    SigClear();
    Anl(L"A");
    SetStoreSigA(on);
    // With the setting on, SEF_COUNTED preselects radio 402, while SEF_LIN_EXCLUDE and
    // SEF_SUBSTITUTE are dropped before the boxes are filled. With it off, nothing of the word is
    // used.
    SetSigElemFlagMemo(SEF_COUNTED | SEF_DELAYED | SEF_EXTRA | SEF_LIN_EXCLUDE | SEF_SUBSTITUTE);
    // The texts of a showing that ended with OK are kept, though its empty name was refused and the
    // dialog then cancelled: a cancelled showing writes nothing back.
    int shown = 0;
    gDescScript = [&](int, DlgDesc* d) {
      // Counted by its own variable: the first showing ends with OK and an empty name, the second
      // is cancelled.
      if (shown++) return 1;
      Set(d, 140, L"");
      Set(d, 141, L"A");
      Set(d, 147, L"9");
      return 2;
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 1);
    gDescScript = [&](int, DlgDesc* d) {
      EXPECT_STREQ(EditBuf(d, 141), on ? L"A" : L"");
      EXPECT_STREQ(EditBuf(d, 147), on ? L"9" : L"0");
      EXPECT_EQ(CheckedRadio(d, 400, 402), on ? 402 : 400);
      EXPECT_FALSE(Checked(d, 472));
      EXPECT_FALSE(Checked(d, 478));
      return 2;
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 0);
    // SEF_EXTRA comes with the kept hold time 9. SEF_DELAYED is missing because no delay was
    // entered, although the remembered word checked below still holds it.
    EXPECT_EQ(At(3, 4).flags, on ? (uint32_t)(SEF_COUNTED | SEF_EXTRA) : 0u);
    // The remembered word becomes what the new element took.
    EXPECT_EQ(GetSigElemFlagMemo(), on ? (uint32_t)(SEF_COUNTED | SEF_DELAYED | SEF_EXTRA) : 0u);
  }
}

TEST_F(SigElemDlg, ExistingElementFillsItsFields) {
  const uint32_t a = Anl(L"A"), b = Anl(L"B");
  const uint32_t main = Elem(6, 6, kT1, L"Main");
  SetNetz(3, 4, 0, (CellCode)kT3);
  ASSERT_EQ(NewSigElem(3, 4, 0, 4, (CellCode)kT3), 0);
  // The sign carries the condition: a positive number is shown as a name with a plus, a negative
  // one as the bare name, giving "A+,B" for this list.
  const int32_t l1[] = {(int32_t)a, -(int32_t)b};
  const int32_t l2[] = {-(int32_t)b};
  SigElemData d{};
  d.name = L"Comb";
  d.type = 3;
  d.flags = SEF_EXTRA | SEF_SUBSTITUTE | SEF_COUNTED;  // delays given, but without their flag
  d.delayA = 7, d.delayB = 8;
  d.extraValue = 45000, d.value = 3000, d.link = main;
  d.tokenCount = 1, d.tokens = &a;
  d.listACount = 2, d.listA = l1, d.listBCount = 1, d.listB = l2;
  ASSERT_EQ(SetSigElemData(3, 4, 0, &d), 0);
  gDescScript = [](int, DlgDesc* dd) {
    EXPECT_STREQ(EditBuf(dd, 140), L"Comb");
    EXPECT_STREQ(EditBuf(dd, 141), L"A");
    EXPECT_STREQ(EditBuf(dd, 142), L"A+,B");
    EXPECT_STREQ(EditBuf(dd, 143), L"B");
    EXPECT_STREQ(EditBuf(dd, 147), L"45");
    EXPECT_STREQ(EditBuf(dd, 160), L"Main");
    EXPECT_STREQ(EditBuf(dd, 161), L"3");
    // The stored delays 7 and 8 are shown as 0 because SEF_DELAYED is not set. Accepting the
    // dialog unchanged must therefore not bring that flag in.
    EXPECT_STREQ(EditBuf(dd, 170), L"0");
    EXPECT_STREQ(EditBuf(dd, 171), L"0");
    EXPECT_TRUE(Checked(dd, 478));
    EXPECT_EQ(CheckedRadio(dd, 400, 402), 402);
    return 2;
  };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT3), 0);
  EXPECT_TRUE(gBoxes.empty());
  const SigElemData e = At(3, 4);
  EXPECT_EQ(e.flags, (uint32_t)(SEF_EXTRA | SEF_SUBSTITUTE | SEF_COUNTED));
  EXPECT_EQ(e.link, main);
  EXPECT_EQ(e.value, 3000);
  EXPECT_EQ(e.listACount, 2);
  EXPECT_EQ(GetSigElemFlagMemo(), (uint32_t)(SEF_EXTRA | SEF_SUBSTITUTE | SEF_COUNTED));
}

TEST_F(SigElemDlg, ChosenVariantIsStoredAndRemembered) {
  SetSigElemDefVar4(0);
  SetNetz(3, 4, 0, (CellCode)kT4);
  gDescScript = [](int, DlgDesc* d) {
    // Writes the chooser's selected position straight into the descriptor, as if the user had
    // picked the entry. At aspect index 0 the type-4 list runs in steps of two, so position 5 is
    // variant 10.
    DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewSelItem, index), (int32_t)5);
    return 2;
  };
  SetSigElemAspectIdx(4, 0);
  EXPECT_EQ(EditSigElem(3, 4, 0, kT4), 0);
  EXPECT_EQ(GetSigElemState(3, 4, 0, nullptr, 1), 10);
  EXPECT_EQ(GetSigElemDefVar4(), 10);
  // Reopened, the chooser stands on the element's group.
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340)).index, 5);
    return 1;
  };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT4), 1);
}

TEST_F(SigElemDlg, RefusedStoreThenCancelLeavesNoElement) {
  SetNetz(3, 4, 0, (CellCode)kT1);
  SetSigElemStoreHook(RefuseStore);
  // The first showing is accepted and runs into the refusing store, which brings box 941 and a
  // second showing; that one is cancelled.
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 2 : 1; };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{941});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 141);
  EXPECT_EQ(FindSigElemAt(3, 4, 0), nullptr);
  int t10 = 0;
  EXPECT_EQ(GetSigElemCount(&t10), 0);
  // An existing element keeps itself and its data when the store is refused.
  const uint32_t nr = Elem(5, 5, kT1, L"Keep");
  gBoxes.clear();
  gOpened.clear();
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) Set(d, 140, L"Changed");
    return n == 0 ? 2 : 1;
  };
  EXPECT_EQ(EditSigElem(5, 5, 0, kT1), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{941});
  ASSERT_NE(FindSigElemAt(5, 5, 0), nullptr);
  EXPECT_EQ(FindSigElemAt(5, 5, 0)->nr, nr);
  EXPECT_STREQ(At(5, 5).name, L"Keep");
}

// Positive entries show with a plus, so 100 names of 20 characters take 100 * 21 characters and 99
// commas, 2199 in all. A shorter field would cut the list, and accepting it unchanged would then
// lose entries.
TEST_F(SigElemDlg, LongListKeptWholeWhileUnchanged) {
  // 100 installations of 20 characters: the longest list fits its field whole.
  std::vector<int32_t> list;
  for (int i = 0; i < SIG_LIST_MAX; i++) {
    wchar_t name[32];
    swprintf(name, 32, L"Installation%08d", i);
    list.push_back((int32_t)Anl(name));
  }
  const uint32_t nr = Elem(3, 4, kT1, L"Long");
  SigElemData d = At(3, 4);
  d.name = L"Long";
  d.listACount = SIG_LIST_MAX, d.listA = list.data();
  ASSERT_EQ(SetSigElemData(3, 4, 0, &d), 0);
  gDescScript = [](int, DlgDesc* dd) {
    const std::wstring t = EditBuf(dd, 142);
    EXPECT_EQ(std::count(t.begin(), t.end(), L','), SIG_LIST_MAX - 1);
    return 2;
  };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 0);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(At(3, 4).listACount, SIG_LIST_MAX);
  (void)nr;
}

TEST_F(SigElemDlg, LineConditionLongerThanItsFieldIsKeptWhole) {
  // LinInit reports success with 1, while NetzInit in the fixture does so with 0.
  ASSERT_EQ(LinInit(), 1);
  std::wstring text;
  for (int i = 0; i < 320; i++) {
    wchar_t name[16];
    swprintf(name, 16, L"LINE%08d", i);
    ASSERT_EQ(AddLin(name, 0, 0), 0);
    // Each name has 12 characters, so the text reaches 320 * 12 + 319 * 2 = 4478 characters,
    // longer than the dialog's field.
    text += (i ? L", " : L"") + std::wstring(name);
  }
  std::vector<uint32_t> words(LINCOND_MAX);
  const int n = ParseLinCond(text.c_str(), words.data(), 1, 0, 0, nullptr);
  ASSERT_GT(n, 0);
  Elem(3, 4, kT4, L"Cross");
  SigElemData d = At(3, 4);
  d.name = L"Cross";
  d.flags = SEF_LIN_SELECT;
  d.linCondLen = n, d.linCond = words.data();
  ASSERT_EQ(SetSigElemData(3, 4, 0, &d), 0);
  // Unchanged, the whole condition stays; a field changed by the user is read as it stands.
  for (const wchar_t* edit : {L"", L"LINE00000001"}) {
    gDescScript = [&](int, DlgDesc* dd) {
      // The field holds just part of the condition. If the dialog read an untouched field back,
      // the rest would be lost, so the full stored words must survive an unchanged OK.
      EXPECT_LT(wcslen(EditBuf(dd, 145)), text.size());
      if (edit[0]) Set(dd, 145, edit);
      return 2;
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, kT4), 0);
    const SigElemData e = At(3, 4);
    EXPECT_EQ(e.flags, (uint32_t)SEF_LIN_SELECT);
    if (edit[0]) {
      EXPECT_LT(e.linCondLen, n);
    } else {
      ASSERT_EQ(e.linCondLen, n);
      EXPECT_TRUE(std::equal(e.linCond, e.linCond + n, words.begin()));
    }
  }
  // The fixture does not clear the lines, so the test that added them does.
  LinClear();
}

TEST_F(SigElemDlg, ButtonsFollowTheElement) {
  const uint32_t a = Anl(L"A");
  SetNetz(3, 4, 0, (CellCode)kT1);
  ASSERT_EQ(NewSigElem(3, 4, 0, 0, (CellCode)kT1), 0);
  SigElemData d{};
  d.name = L"Main";
  d.type = 1;
  d.tokenCount = 1, d.tokens = &a;
  ASSERT_EQ(SetSigElemData(3, 4, 0, &d), 0);
  const uint32_t main = FindSigElemAt(3, 4, 0)->nr;
  SetNetz(5, 5, 0, (CellCode)kT2);
  ASSERT_EQ(NewSigElem(5, 5, 0, 0, (CellCode)kT2), 0);
  d = SigElemData{};
  d.name = L"Dist";
  d.type = 2;
  d.link = main, d.value = 2000;
  ASSERT_EQ(SetSigElemData(5, 5, 0, &d), 0);
  // The first element of an item is its type, and the dialog enables or disables these buttons by
  // writing one of two types there.
  auto type = [](DlgDesc* dd, int control) { return (int)DlgFindItem(dd, control)[0]; };
  struct Case {
    int x, y;
    uint32_t code;
    int b120, b122, b127;
  } cases[] = {
      {3, 4, kT1, DLG_TEXT_ON, DLG_TEXT_ON, DLG_TEXT_OFF},   // its condition; a type-2 element links to it
      {5, 5, kT2, DLG_TEXT_ON, DLG_TEXT_OFF, DLG_TEXT_ON},   // the linked element's condition
      {7, 7, kT1, DLG_TEXT_OFF, DLG_TEXT_OFF, DLG_TEXT_OFF}, // a new element
  };
  for (const Case& c : cases) {
    gOpened.clear();
    gDescScript = [&](int, DlgDesc* dd) {
      EXPECT_EQ(type(dd, 120), c.b120) << c.x;
      EXPECT_EQ(type(dd, 122), c.b122) << c.x;
      EXPECT_EQ(type(dd, 127), c.b127) << c.x;
      return 1;
    };
    EXPECT_EQ(EditSigElem(c.x, c.y, 0, c.code), 1);
  }
  // Button 127 moves the cursor of the active edit window to the linked element and ends the dialog.
  ActiveSlot slot;
  slot.Take();
  gOpened.clear();
  gDescScript = [](int, DlgDesc*) { return 127; };
  // Leaving by button 127 counts as a finished edit and returns 0, unlike a cancel.
  EXPECT_EQ(EditSigElem(5, 5, 0, kT2), 0);
  // Cell 3, 4 is where the linked element Main stands.
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorX, 3);
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorY, 4);
  slot.Restore();
  // Button 120 opens the installation list of the element, and the element dialog comes back.
  gOpened.clear();
  // The numbering runs on across nested dialogs: showing 0 presses button 120, showing 1 is the
  // list and is cancelled, and showing 2 is the element dialog again, cancelled too. That makes
  // the three entries checked below.
  gDescScript = [](int n, DlgDesc*) { return n == 0 ? 120 : 1; };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 1);
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[1].templ, 97);
  EXPECT_EQ(gOpened[2].templ, 91);
}

//--- The real dialog

TEST_F(SigElemDlg, RealDialog91AspectRadioRefillsTheChooser) {
  SetNetz(3, 4, 0, (CellCode)kT1);
  // Default variant 0 and aspect index 0 give the new element a known start: radio 410 checked and
  // the chooser at its first group.
  SetSigElemDefVar1(0);
  SetSigElemAspectIdx(1, 0);
  SetOptDlgRunner(WndRunner);
  std::wstring described;
  gWndScript = [&](HWND dlg) {
    for (int id : {140, 141, 142, 143, 147, 170, 171, 400, 402, 410, 412, 478, 145, 472, 146, 473, 120, 121, 122, 103, 340})
      EXPECT_NE(GetDlgItem(dlg, id), nullptr) << id;
    EXPECT_EQ(GetDlgItem(dlg, 160), nullptr);
    EXPECT_EQ(SendMessageW(GetDlgItem(dlg, 410), BM_GETCHECK, 0, 0), BST_CHECKED);
    // A real click, so the dialog's own handler refills the chooser. The range must still end at
    // 63, for 64 groups, and the position must stay at 0 while the listed member changes.
    SendMessageW(GetDlgItem(dlg, 411), BM_CLICK, 0, 0);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS;
    GetScrollInfo(GetDlgItem(dlg, 340), SB_CTL, &si);
    EXPECT_EQ(si.nMax, 63);
    EXPECT_EQ(si.nPos, 0);
    wchar_t t[200] = L"";
    GetDlgItemTextW(dlg, 195, t, 200);
    // Copied out because the window is gone when EditSigElem returns, and the variant that decides
    // the expected text is read after that.
    described = t;
    NuSetDlgItemText(dlg, 140, L"Real1");
    SendMessageW(GetDlgItem(dlg, 402), BM_CLICK, 0, 0);
    // In the real window the button ids apply: 1 is OK and 2 is Cancel, the reverse of the numbers
    // a descriptor script returns.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditSigElem(3, 4, 0, kT1), 0);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 91);
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(GetSigElemAspectIdx(1), 1);
  const int state = GetSigElemState(3, 4, 0, nullptr, 1);
  // Group 0 holds 0, 1 and 2. Aspect index 1 takes the one of 1 and 2 whose aspect has the bit of
  // value 4, which the next check confirms.
  EXPECT_TRUE(state == 1 || state == 2) << state;
  EXPECT_NE(SigAspect(1, state) & 4, 0);
  EXPECT_EQ(described, std::wstring(GetText((SigAspect(1, state) & 2) ? 22071 : 22070)));
  const SigElemData e = At(3, 4);
  EXPECT_STREQ(e.name, L"Real1");
  EXPECT_EQ(e.flags, (uint32_t)SEF_COUNTED);
  EXPECT_EQ(GetSigElemDefVar1(), state);
}

// Controls a type does not use must be absent from its template, not merely disabled. Type 1 is
// missing from the table because dialog 91 is opened in the test above.
TEST_F(SigElemDlg, RealTemplatesOpenWithTheirControls) {
  SetOptDlgRunner(WndRunner);
  struct Case {
    uint32_t code;
    std::vector<int> have, lack;
  } cases[] = {
      {kT10, {140, 340, 410, 193, 142, 143, 170, 171, 400, 145, 146, 120, 121, 103}, {141, 478, 147, 160, 122}},
      {kT4, {140, 340, 412, 141, 470, 145, 472, 146, 473, 120, 121, 103}, {142, 400, 478, 160}},
      {kT2, {140, 340, 411, 478, 160, 127, 161, 120, 121, 103}, {141, 142, 145, 146}},
      {kT3, {140, 340, 478, 141, 142, 147, 160, 127, 161, 145, 146, 122}, {470}},
  };
  for (const Case& c : cases) {
    gWndScript = [&](HWND dlg) {
      for (int id : c.have) EXPECT_NE(GetDlgItem(dlg, id), nullptr) << c.code << " " << id;
      for (int id : c.lack) EXPECT_EQ(GetDlgItem(dlg, id), nullptr) << c.code << " " << id;
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 2));
    };
    EXPECT_EQ(EditSigElem(3, 4, 0, c.code), 1);
  }
  // gOpened is not emptied between the cases, so the four showings stand in table order, the
  // type-10 template first and the type-3 one last.
  ASSERT_EQ(gOpened.size(), 4u);
  EXPECT_EQ(gOpened[0].templ, 90);
  EXPECT_EQ(gOpened[3].templ, 94);
}

}  // namespace
