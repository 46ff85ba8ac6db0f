// The line-condition switch dialog and the condition texts: which branch each stored list is shown under,
// copy and paste of a condition set, a store failure that leaves the switch as it was, and one real run.
#include <gtest/gtest.h>

#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_wei.h"
#include "dialogs/dlg_weilin.h"
#include "wei_fix.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "network/edflags.h"
#include "platform/clipbrd.h"

namespace {

using namespace dlgfix;

// Each direction is one bit. Entry 0 of a dirs array is the way in, entries 1 to 3 are the
// branches, and a 0 in entry 3 means there is no third branch.
const uint32_t N = 1, S = 2, W = 4, E = 8;

// The tests work on cell (4, 5, 0), and each starts from the same three lines and one depot, so
// condition texts such as "L2" or "Hof" can be resolved by name.
class WeiLinDlg : public WeiStoresTest {
 protected:
  void SetUp() override {
    // Must come first: the base empties the line and depot stores, which would wipe anything added
    // before it.
    WeiStoresTest::SetUp();
    for (const wchar_t* name : {L"L1", L"L2", L"L3"}) ASSERT_EQ(AddLin(name, 0, 0), 0);
    SetNetz(30, 5, 0, 136);
    wchar_t dep[] = L"Hof";
    ASSERT_EQ(NewDepGl(30, 5, 0, 2, dep), 0);
  }
  void TearDown() override {
    // A writer set by a test stays in force until it is replaced, so without this the failing one
    // would also serve the tests that follow.
    SetWeiLinListsWriter(nullptr);
    WeiStoresTest::TearDown();
  }
  /** A list of one entry for line Lk without options. */
  static std::vector<uint32_t> Lin(int k) { return {1, Id((L"L" + std::to_wstring(k)).c_str()), 0}; }
  static uint32_t Id(const wchar_t* name) { return uint32_t(FindLinByName(name)); }
  /** A stored line-condition switch at (4, 5, 0) with branch k's line condition naming line k. */
  static void Stored(const uint32_t* dirs) {
    // The symbol has to agree with the directions: 72 has three branches, 48 only two.
    SetNetz(4, 5, 0, dirs[3] ? 72 : 48);
    ASSERT_EQ(AddWei(4, 5, 0, 0, dirs[0], dirs[1], dirs[2], dirs[3], 7, 22, 0), 0);
    std::vector<uint32_t> l[3] = {Lin(1), Lin(2), Lin(3)};
    const uint32_t hof[2] = {uint32_t(DepNr()), 2};
    // Slots 0 to 2 hold the line conditions of branches 1 to 3, slots 3 to 5 their depot tracks.
    // Only branch 1 gets a depot track: two words, the depot's number and track 2.
    const uint32_t* lists[6] = {l[0].data(), l[1].data(), l[2].data(), hof, nullptr, nullptr};
    const int lens[6] = {3, 3, dirs[3] ? 3 : 0, 2, 0, 0};
    ASSERT_EQ(SetWeiLinLists(4, 5, 0, 0, lists, lens), 0);
  }
  static int DepNr() {
    wchar_t buf[8] = L"Hof";
    return FindDepByName(buf, 0);
  }
  // Counts the lists from 1, unlike the slots in Stored: 1 to 3 are line conditions, 4 to 6 depot
  // tracks. The words are copied, so a result can be compared after the store has changed.
  static std::vector<uint32_t> List(int which) {
    const uint32_t* list = nullptr;
    const int n = GetWeiLinList(4, 5, 0, 0, which, &list);
    return n > 0 ? std::vector<uint32_t>(list, list + n) : std::vector<uint32_t>();
  }
  /** The texts of fields 140..145 at the first opening; the dialog is cancelled. */
  static std::vector<std::wstring> Shown(const uint32_t* dirs, int* result) {
    std::vector<std::wstring> shown;
    // Each opening adds six texts, so a caller that finds exactly six also knows the dialog opened
    // once.
    gDescScript = [&shown](int, DlgDesc* d) {
      for (int c = 140; c <= 145; c++) shown.push_back(EditBuf(d, c));
      return 1;
    };
    *result = EditWeiLinCond(4, 5, 0, 0, dirs, 7, 72, 0);
    return shown;
  }
};

// Lists belong to a direction, not to a branch number. Stored are E with L1, N with L2 and S with
// L3; opened with the branches N, E, S, the fields must read L2, L1, L3.
TEST_F(WeiLinDlg, ListsStayWithTheirDirection) {
  const uint32_t stored[4] = {W, E, N, S};
  Stored(stored);
  std::wstring name[4];
  for (int k = 1; k <= 3; k++) {
    wchar_t n[32];
    GetLinName(Id((L"L" + std::to_wstring(k)).c_str()), n, 0);
    name[k] = n;
  }
  struct Case {
    uint32_t dirs[4];
    int lineOf[3];  // which stored list each branch shows (0 none)
  } kCases[] = {
      {{W, E, N, S}, {1, 2, 3}},
      {{W, N, E, S}, {2, 1, 3}},  // mirrored: branches 1 and 2 exchanged
      {{W, S, N, E}, {3, 2, 1}},
      {{W, E, S, N}, {1, 3, 2}},
  };
  for (const Case& c : kCases) {
    int rc = 0;
    std::vector<std::wstring> shown = Shown(c.dirs, &rc);
    EXPECT_EQ(rc, 1);
    ASSERT_EQ(shown.size(), 6u);
    // Field 140 + b is the branch's line condition and 143 + b its depot tracks. In the mirrored
    // case L1 moves to branch 2, so of the depot fields only 144 is filled.
    for (int b = 0; b < 3; b++) {
      EXPECT_NE(shown[b].find(name[c.lineOf[b]]), std::wstring::npos) << b << " " << shown[b];
      // The depot-track list follows its line condition.
      EXPECT_EQ(shown[3 + b].empty(), c.lineOf[b] != 1) << b;
    }
  }
  EXPECT_EQ(List(1), Lin(1));  // cancelled: nothing written
}

// Here the cell holds an Rp point and no switch, and the dialog fills its fields from the point's
// lists instead.
TEST_F(WeiLinDlg, RpPointListsOffered) {
  ASSERT_EQ(SetRp(4, 5, 0, 0, W, 31), 0);
  std::vector<uint32_t> words = Lin(1);
  for (uint32_t w : Lin(2)) words.push_back(w);
  words.insert(words.end(), {uint32_t(DepNr()), 2});
  // The words form one run of eight: three for L1, three for L2, two for the depot track.
  ASSERT_EQ(SetRpData(4, 5, 0, words.data(), 0, 30, 15, 15, 0, 0, 0, 0, 2, 3, 3), 0);
  struct Case {
    uint32_t dirs[4];
    bool second;  // the Rp's second lists shown under branch 2
  } kCases[] = {{{E, W, N, S}, true}, {{E, W, N, 0}, false}};
  // Shown passes symbol 72 both times, so only the fourth direction differs: with S the second
  // list appears under branch 2, with 0 it is left out.
  for (const Case& c : kCases) {
    int rc = 0;
    std::vector<std::wstring> shown = Shown(c.dirs, &rc);
    EXPECT_EQ(rc, 1);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_NE(shown[0].find(L"L1"), std::wstring::npos);
    EXPECT_NE(shown[3].find(L"Hof"), std::wstring::npos);
    EXPECT_EQ(shown[1].find(L"L2") != std::wstring::npos, c.second);
    EXPECT_TRUE(shown[2].empty());
    EXPECT_TRUE(shown[5].empty());
  }
  EXPECT_NE(FindRp(4, 5, 0), nullptr);  // cancelled: the point stays
}

TEST_F(WeiLinDlg, EmptyFieldsCopiedAndPastedBack) {
  ASSERT_EQ(CopyCondTexts(L"", L"", L"", 23, L"", L"", L""), 0);
  // Filled with "x" beforehand, so that a paste which leaves a buffer untouched is not taken for
  // an empty text.
  std::vector<std::vector<wchar_t>> t(6, std::vector<wchar_t>(COND_TEXT_CAP, L'x'));
  for (auto& v : t) v[1] = 0;
  int type = 0;
  // The last three buffers are handed over in reverse order, t[5] before t[3].
  ASSERT_EQ(PasteCondTexts(t[0].data(), t[1].data(), t[2].data(), 0, &type, t[5].data(), t[4].data(), t[3].data()),
            0);
  for (auto& v : t) EXPECT_EQ(v[0], 0);
  EXPECT_EQ(type, 23);
  // Another type of text is not taken.
  ASSERT_EQ(CopyCondTexts(L"a", L"b", L"c", 4, L"d", L"e", L"f"), 0);  // nothing copied for type 4
  ClearCopy(1);
  ASSERT_EQ(StartCopy(1), 0);
  ASSERT_EQ(PutCopyLine(L"plain"), 0);
  ASSERT_EQ(EndCopy(), 0);
  EXPECT_NE(PasteCondTexts(t[0].data(), nullptr, nullptr, 0, &type, nullptr, nullptr, nullptr), 0);
}

TEST_F(WeiLinDlg, ConditionSetRoundTripThroughTexts) {
  const uint32_t dirs[4] = {W, E, N, S};
  Stored(dirs);
  std::vector<std::vector<wchar_t>> t(6, std::vector<wchar_t>(COND_TEXT_CAP));
  // This call takes its buffers from last to first, while the parser below takes t[0] and t[1]
  // ahead of the rest; swapping any would assign a text to the wrong branch.
  ASSERT_EQ(CondListsToTexts(4, 5, 0, t[5].data(), t[4].data(), t[3].data(), t[2].data(), t[1].data(), t[0].data(),
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
            0);
  std::vector<uint32_t> buf(COND_PARSE_WORDS);
  // Starts at -1 so that a count the parser fails to set differs from a true 0.
  int c[6] = {-1, -1, -1, -1, -1, -1};
  ASSERT_EQ(ParseCondTexts(0, t[0].data(), t[1].data(), &c[5], &c[4], &c[3], &c[2], &c[1], &c[0], buf.data(),
                           t[5].data(), t[4].data(), t[3].data(), t[2].data()),
            0);
  EXPECT_EQ(std::vector<int>(c, c + 6), (std::vector<int>{3, 3, 3, 2, 0, 0}));
  std::vector<uint32_t> want = Lin(1);
  for (int k : {2, 3}) for (uint32_t w : Lin(k)) want.push_back(w);
  want.insert(want.end(), {uint32_t(DepNr()), 2});
  // Eleven words: three line lists of three words each, then the depot track's two, packed without
  // gaps in the order of the counts.
  EXPECT_EQ(std::vector<uint32_t>(buf.begin(), buf.begin() + 11), want);
  // A depot track in two branches' lists is refused on the second.
  wcscpy(t[4].data(), L"Hof:2");
  gBoxes.clear();
  EXPECT_EQ(ParseCondTexts(0, t[0].data(), t[1].data(), &c[5], &c[4], &c[3], &c[2], &c[1], &c[0], buf.data(),
                           t[5].data(), t[4].data(), t[3].data(), t[2].data()),
            5);
  EXPECT_EQ(gBoxes, std::vector<int>{773});
}

int FailingWriter(int, int, int, int, const uint32_t* const*, const int*) { return 1; }

TEST_F(WeiLinDlg, StoreFailureKeepsTheOldSwitch) {
  const uint32_t dirs[4] = {W, E, N, S};
  Stored(dirs);
  // Taken before the dialog runs; lists 1 and 4 are branch 1's line condition and depot track.
  const std::vector<uint32_t> before[2] = {List(1), List(4)};
  SetWeiLinListsWriter(FailingWriter);
  gDescScript = [](int n, DlgDesc* d) {
    // The failed store opens the dialog again. Cancelling that second opening ends the loop and
    // gives the result 1.
    if (n > 0) return 1;
    // Something has to change, since an OK that alters nothing writes nothing and would not reach
    // the failing writer.
    wcscpy(EditBuf(d, 140), L"L3");
    wcscpy(EditBuf(d, 142), L"L1");
    Choose(d, 400, 402, 400);
    return 2;
  };
  EXPECT_EQ(EditWeiLinCond(4, 5, 0, 0, dirs, 7, 72, 0), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{823});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 140);
  const WeiRec* r = FindWeiAt(4, 5, 0, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->typ, 22);
  EXPECT_EQ(List(1), before[0]);
  EXPECT_EQ(List(4), before[1]);
}

TEST_F(WeiLinDlg, VariantChosenBecomesTheDefaultAlsoWhenNothingIsWritten) {
  // The chooser took variant 1 as the default; here the user steps back to the switch's own variant 0 and
  // confirms: nothing is written, but new switches take the variant chosen last.
  const uint32_t dirs[4] = {W, E, N, S};
  Stored(dirs);
  const int before = GetWeiDefVar();
  ASSERT_EQ(SetWeiDefVar(1), 0);
  // Storing the switch may have marked the layout; cleared here, the mark tells only what the
  // dialog did.
  ClearModified();
  gDescScript = [](int n, DlgDesc* d) {
    if (n > 0) return 1;
    DlgPutField(DlgFindItem(d, 340), offsetof(DlgPreviewValItem, value), uint8_t(0));
    return 2;
  };
  EXPECT_EQ(EditWeiLinCond(4, 5, 0, 1, dirs, 7, 72, 0), 0);
  EXPECT_EQ(gOpened.size(), 1u);
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(GetWeiDefVar(), 0);
  // The default variant lives outside the stores the fixture empties, so it is put back by hand.
  SetWeiDefVar(before);
}

TEST_F(WeiLinDlg, ListTooLongForItsFieldKeepsItsWords) {
  // More entries than the field shows: the text is cut, the stored words must survive an OK.
  for (const wchar_t* name : {L"Abcdefghijk1", L"Abcdefghijk2"}) ASSERT_EQ(AddLin(name, 0, 0), 0);
  std::vector<uint32_t> many;
  const uint32_t ids[2] = {Id(L"Abcdefghijk1"), Id(L"Abcdefghijk2")};
  // 499 entries of three words make 1497 words, and the twelve-letter names alone need 5988
  // characters. Alternating the two lines makes a lost or shifted entry show in the comparison.
  for (int i = 0; i < 499; i++) many.insert(many.end(), {1, ids[i % 2], 0});
  SetNetz(4, 5, 0, 48);
  ASSERT_EQ(AddWei(4, 5, 0, 0, W, E, N, 0, 7, 21, 0), 0);
  const uint32_t* lists[6] = {many.data(), nullptr, nullptr, nullptr, nullptr, nullptr};
  const int lens[6] = {int(many.size()), 0, 0, 0, 0, 0};
  ASSERT_EQ(SetWeiLinLists(4, 5, 0, 0, lists, lens), 0);
  // OK with the fields untouched: the cut text must not be parsed back over the full list.
  gDescScript = [](int, DlgDesc*) { return 2; };
  const uint32_t dirs[4] = {W, E, N, 0};
  EXPECT_EQ(EditWeiLinCond(4, 5, 0, 0, dirs, 7, 48, 0), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{828});
  EXPECT_EQ(List(1), many);
}

TEST_F(WeiLinDlg, RealDialogForANewSwitch) {
  SetOptDlgRunner(WndRunner);
  gWndScript = [](HWND dlg) {
    SetDlgItemTextW(dlg, 140, L"L2");
    SetDlgItemTextW(dlg, 143, L"Hof");
    CheckRadioButton(dlg, 400, 402, 402);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
  };
  const uint32_t dirs[4] = {W, E, N, S};
  SetNetz(4, 5, 0, 72);
  // No switch stands here and the number passed is 0; the new switch gets number 1.
  ASSERT_EQ(EditWeiLinCond(4, 5, 0, 0, dirs, 0, 72, 0), 0);
  EXPECT_TRUE(gBoxes.empty());
  const WeiRec* r = FindWeiAt(4, 5, 0, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->typ, 23);
  EXPECT_EQ(r->Nr, 1);
  EXPECT_EQ(List(1), Lin(2));
  // "Hof" without a track is stored with track word 0, where "Hof:2" would give 2.
  EXPECT_EQ(List(4), (std::vector<uint32_t>{uint32_t(DepNr()), 0}));
}

}  // namespace
