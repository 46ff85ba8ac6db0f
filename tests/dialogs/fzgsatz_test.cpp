// Vehicle sets: the sorted set list, the search with ranges and option bits, the deletion list, the set
// selection run for real under Xvfb; and the vehicle list with its counts, placeholders and buttons.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/fzgliste.h"
#include "dialogs/fzgsatz.h"
#include "dialogs/zugcompose.h"
#include "dlg_fix.h"
#include "graphics/fzg.h"
#include "graphics/fzg_fix.h"
#include "platform/file_fixture.h"
#include "platform/files.h"
#include "sim/zug.h"
#include "sim/zugopt.h"

namespace {

using namespace dlgfix;

// Builds a small vehicle library in a temporary folder and checks the lists made from it: sets by
// search, kind or deletion, and vehicles with their counts. The lists are flat wchar_t buffers of
// fixed-size entries, closed by two zero words, and NameAt and Entries pick fields out of them.
// Tests fill the lists directly or run the dialogs, answered by gDescScript or, on real windows,
// by gWndScript. Loaded sets, trains, folders and the set-file hook are shared state, so the
// fixture sets them up and undoes them around each of its tests.
std::wstring gSetFile;
// Acts as a directory with at most one file: number 1 gives gSetFile and 0, any other number, or
// an empty gSetFile, gives 1 and an empty name.
int OneSetFile(int f, wchar_t* buf) {
  buf[0] = 0;
  if (f != 1 || gSetFile.empty()) return 1;
  wcscpy(buf, gSetFile.c_str());
  return 0;
}

// The name takes 32 characters from word 4 on and is padded with blanks. Trailing blanks are cut
// and leading ones kept; for an all-blank name find_last_not_of gives npos, and npos + 1 is 0, so
// the result is empty.
std::wstring NameAt(const std::vector<wchar_t>& buf, int n) {
  std::wstring s(&buf[(size_t)n * FZG_SATZ_ENTRY + 4], 32);
  return s.substr(0, s.find_last_not_of(L' ') + 1);
}

TEST(FzgSatzEntry, SortedByNameIgnoringCaseAndBlanks) {
  // Filled with a non-zero pattern, so the closing zeros checked below must have been written by
  // AddFzgSatzEntry.
  std::vector<wchar_t> buf(20 * FZG_SATZ_ENTRY, 0xCCCC);
  const wchar_t* names[] = {L"beta", L"  Alpha", L"Delta", L"BETA", L"gamma", L"alpha", L"Epsilon"};
  int used = 0;
  for (int i = 0; i < 7; i++) {
    // The ids follow the order of arrival, 1 << 4 for the first name. The blank-led Alpha arrives
    // second and sorts to the front, which is why entry 0 must carry 2 << 4.
    used = AddFzgSatzEntry(buf.data(), (int)buf.size(), used, (uint32_t)(i + 1) << 4, 33, names[i]);
    ASSERT_EQ(used, (i + 1) * FZG_SATZ_ENTRY);
  }
  // Equal names keep the order they came in.
  const wchar_t* want[] = {L"  Alpha", L"alpha", L"beta", L"BETA", L"Delta", L"Epsilon", L"gamma"};
  for (int i = 0; i < 7; i++) EXPECT_EQ(NameAt(buf, i), want[i]) << i;
  EXPECT_EQ(buf[7 * FZG_SATZ_ENTRY], 0);
  EXPECT_EQ(buf[7 * FZG_SATZ_ENTRY + 1], 0);
  EXPECT_EQ(FzgSatzEntryId(buf.data(), 0), 2u << 4);
  // Word 36 follows the name (4 + 32). One control word, two blanks, five digits and the closing
  // zero make the 9 words compared.
  const std::wstring tail(&buf[36], 9);
  EXPECT_EQ(tail, std::wstring(L"\x02  00002") + L'\0');

  // Names in rising order go on from the remembered position; a smaller one starts again at the front.
  std::vector<wchar_t> b2(20 * FZG_SATZ_ENTRY);
  used = 0;
  for (const wchar_t* n : {L"a1", L"a2", L"a3", L"a4", L"a0"})
    used = AddFzgSatzEntry(b2.data(), (int)b2.size(), used, 0x10, 33, n);
  for (int i = 0; i < 5; i++) EXPECT_EQ(NameAt(b2, i), L"a" + std::to_wstring(i));

  // Room for the entry and the two closing words is needed.
  std::vector<wchar_t> small(2 * FZG_SATZ_ENTRY + 2);
  used = AddFzgSatzEntry(small.data(), (int)small.size(), 0, 0x10, 33, L"x");
  ASSERT_EQ(used, FZG_SATZ_ENTRY);
  // The second entry would end at 2 * FZG_SATZ_ENTRY and the closing words at 2 * FZG_SATZ_ENTRY +
  // 2, exactly the buffer's size. That is already refused with -1, so a buffer must be larger than
  // its contents.
  EXPECT_EQ(AddFzgSatzEntry(small.data(), (int)small.size(), used, 0x20, 33, L"y"), -1);
  std::vector<wchar_t> user(3 * FZG_SATZ_ENTRY);
  AddFzgSatzEntry(user.data(), (int)user.size(), 0, FZG_USER_SET | 12u << 4, 33, L"u");
  // A user set shows its number as four digits in brackets, in the same 7 words where a library
  // set has two blanks and five digits.
  EXPECT_EQ(std::wstring(&user[37], 7), L" (0012)");
}

/** A library of sets 10..13 (13 of kind 2) in a folder of its own. */
class FzgSatz : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetDirPath(DIR_PROGRAM, savedProg_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, tmp_.dir().c_str());
    GetDirPath(DIR_LAYOUTS, savedLay_, FILE_PATH_MAX);
    SetDirPath(DIR_LAYOUTS, tmp_.dir().c_str());  // set-directory files are looked for there
    gSetFile.clear();
    SetFzgSetFileHook(OneSetFile);
    std::vector<std::vector<uint8_t>> recs;
    for (uint32_t key = 10; key <= 13; key++) {
      SetSpec s{key};
      // The flags give the kind that FillFzgSatzListKind selects by: sets 10 to 12 have 1, set 13
      // has 2.
      s.flags = key == 13 ? 2 : 1;
      recs.push_back(SetRecord(s));
    }
    tmp_.Put(L"zorv.fzg", FzgFileBytes(recs));
    savedHidden_ = FzgSatzWahlOpt(0);
    FreeAllZug();
  }
  void TearDown() override {
    // The trains go first, as their vehicles refer to sets by id.
    FreeAllZug();
    FreeAllFzgSaetze();
    // The saved value is not an argument that can be passed back: state 2 is restored with 1, any
    // other state with 3.
    FzgSatzWahlOpt(savedHidden_ == 2 ? 1 : 3);
    SetFzgSetFileHook(nullptr);
    gSetFile.clear();
    SetDirPath(DIR_PROGRAM, savedProg_);
    SetDirPath(DIR_LAYOUTS, savedLay_);
    OptDlgTest::TearDown();
  }
  /** A train of one vehicle (a placeholder when its id has bit 30). */
  void Train(uint32_t number, uint32_t id, uint32_t len) {
    ZugRec* t = AllocZug(1, 1, 5, 5, 0);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(t, nullptr);
    t->homeLine = t->curLine = 1;
    t->number = number;
    t->vehicles[0].id = id;
    t->vehicles[0].length = len;
    t->vehicles[0].flags = (id & FZG_PLACEHOLDER) ? 0x1000 : 0;
    ASSERT_EQ(InsertZug(t), 0);
    // The count is raised by hand, once the train has been inserted.
    SetZugCount(GetZugCount() + 1);
  }
  TempFolder tmp_;
  wchar_t savedProg_[FILE_PATH_MAX] = L"", savedLay_[FILE_PATH_MAX] = L"";
  int savedHidden_ = 2;
  std::vector<wchar_t> buf_ = std::vector<wchar_t>(100 * FZG_SATZ_ENTRY);
};

TEST_F(FzgSatz, SearchRangeAndNamesOnly) {
  int aborted = 0;
  const int size = (int)buf_.size();
  // b below a is the range a..a.
  ASSERT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"#12-10", 1, &aborted, 1, L"", L""), 1);
  EXPECT_EQ(FzgSatzEntryId(buf_.data(), 0), 12u << 4);
  ASSERT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"", 1, &aborted, 1, L"", L"#11-13"), 3);
  // Loaded sets are left out with option 0x01 only.
  ASSERT_EQ(ReadFzgSatz(11u << 4, 0), 0);
  // Set 11 is loaded now, so of 11 to 13 only 12 and 13 remain; without the option the next call
  // gives all 3.
  EXPECT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"", 1, &aborted, 1, L"", L"#11-13"), 2);
  EXPECT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"", 1, &aborted, 0, L"", L"#11-13"), 3);

  // A user set named "Set name" whose vehicle texts are "Text": found by its texts unless names only.
  SetSpec u{4000};
  u.lib = false;
  u.flags = 0x8000;
  tmp_.Put(L"a.nfz", FzgFileBytes({SetRecord(u)}));
  // From here on the hook reports the file, so the searches below can reach the user set.
  gSetFile = L"a.nfz";
  gBoxes.clear();
  ASSERT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"text", 1, &aborted, 0x40 | 0x01, L"", L""), 1);
  // The id has number 0 in it, not the record's key 4000.
  EXPECT_EQ(FzgSatzEntryId(buf_.data(), 0), FZG_USER_SET);
  EXPECT_FALSE(IsFzgSatzLoaded(FZG_USER_SET));  // loaded for the search only
  EXPECT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"text", 1, &aborted, 0x40 | 0x01 | 0x08, L"", L""), -1)
      << "letter case counts";
  // Option 0x02 limits the search to names, and "text" occurs in the vehicle texts but not in "Set
  // name".
  EXPECT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"text", 1, &aborted, 0x40 | 0x01 | 0x02, L"", L""), -1);
  EXPECT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"name", 1, &aborted, 0x40 | 0x01 | 0x02, L"", L""), 1);
  // One box for each of the two searches that found nothing. The check stands before the last
  // search, which also gives -1.
  EXPECT_EQ(gBoxes, std::vector<int>({488, 488}));
  EXPECT_EQ(FillFzgSatzListSearch(buf_.data(), size, L"", 1, &aborted, 1, L"", L""), -1);
}

TEST_F(FzgSatz, KindListAndDeletion) {
  int aborted = 0;
  const int size = (int)buf_.size();
  ASSERT_EQ(FillFzgSatzListKind(buf_.data(), size, 0x1, 1, &aborted), 3);
  ASSERT_EQ(FillFzgSatzListKind(buf_.data(), size, 0x2, 1, &aborted), 1);
  EXPECT_EQ(FzgSatzEntryId(buf_.data(), 0), 13u << 4);
  for (uint32_t key = 10; key <= 12; key++) ASSERT_EQ(ReadFzgSatz(key << 4, 0), 0);
  // With 10 to 12 loaded, no set of kind 1 is left to offer, and an empty list is reported as -1,
  // not 0.
  EXPECT_EQ(FillFzgSatzListKind(buf_.data(), size, 0x1, 1, &aborted), -1);
  Train(1, 11u << 4, 8);
  // A train uses set 11, so it may not be unloaded and is missing from the list.
  ASSERT_EQ(FillFzgSatzDelList(buf_.data(), size), 2);
  EXPECT_EQ(FzgSatzEntryId(buf_.data(), 0), 10u << 4);
  EXPECT_EQ(FzgSatzEntryId(buf_.data(), 1), 12u << 4);
  gDescScript = [](int, DlgDesc*) { return 121; };
  CmdFzgSatzDel();
  EXPECT_FALSE(IsFzgSatzLoaded(10u << 4));
  EXPECT_TRUE(IsFzgSatzLoaded(11u << 4));
  EXPECT_FALSE(IsFzgSatzLoaded(12u << 4));
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 113);
  gBoxes.clear();
  CmdFzgSatzDel();  // nothing left to unload
  EXPECT_EQ(gBoxes, std::vector<int>({495}));
}

TEST_F(FzgSatz, LoadingKeepsTheRestListed) {
  // Source 120 lists sets 10..12; loading the first shows the list again without it.
  std::vector<int> counts;
  // The openings run chooser (110), list (111), list without set 10 (111), chooser again (110).
  // Answer 1 closes the second list and then the chooser.
  gDescScript = [&](int n, DlgDesc*) {
    if (n == 0) return 120;
    if (n == 1) return 2;  // load the first
    return 1;
  };
  EXPECT_EQ(FzgSatzWahl(buf_.data(), (int)buf_.size()), 1);
  ASSERT_EQ(gOpened.size(), 4u);
  EXPECT_EQ(gOpened[1].templ, 111);
  EXPECT_EQ(gOpened[2].templ, 111);
  EXPECT_EQ(gOpened[3].templ, 110);
  EXPECT_TRUE(IsFzgSatzLoaded(10u << 4));
  EXPECT_FALSE(IsFzgSatzLoaded(11u << 4));
}

TEST_F(FzgSatz, LastSetReturnsToChooserOnScreen) {
  SetOptDlgRunner(WndRunner);
  std::vector<int> listed;
  gWndScript = [&](HWND dlg) {
    // Control 137 tells the two dialogs apart, as the same script is called for both.
    if (GetDlgItem(dlg, 137)) {  // the chooser
      // Posted, so the script returns before the button is handled. While listed is empty the
      // chooser gets 121; when it comes back, it gets 2 and closes.
      PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(listed.empty() ? 121 : 2, BN_CLICKED), (LPARAM)GetDlgItem(dlg, listed.empty() ? 121 : 2));
      if (!listed.empty()) listed.push_back(-1);
      return;
    }
    listed.push_back((int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0));
    // These are window button ids, where 1 loads and 2 closes. The answers of a gDescScript are
    // the other way round: 2 loads and 1 closes.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(FzgSatzWahl(buf_.data(), (int)buf_.size()), 1);
  // The list showed set 13 alone; once that is loaded nothing is left, so the chooser returns
  // without a second list.
  EXPECT_EQ(listed, std::vector<int>({1, -1}));
  EXPECT_TRUE(IsFzgSatzLoaded(13u << 4));
  ASSERT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(gOpened[0].templ, 110);
  EXPECT_EQ(gOpened[1].templ, 111);
  EXPECT_EQ(gOpened[2].templ, 110);
}

//--- The vehicle list

std::vector<std::pair<uint32_t, std::wstring>> Entries(const std::vector<wchar_t>& b, int n) {
  std::vector<std::pair<uint32_t, std::wstring>> out;
  for (int i = 0; i < n; i++) {
    const wchar_t* e = &b[(size_t)i * FZG_LISTE_ENTRY];
    // The id is split over two words, low half first: 0x00A10010 is stored as 0x0010 and 0x00A1.
    // The count is text, 5 characters wide and right-aligned.
    out.push_back({(uint32_t)(uint16_t)e[1] | (uint32_t)(uint16_t)e[2] << 16, std::wstring(e + 8, 5)});
  }
  return out;
}

TEST_F(FzgSatz, VehicleListOfTheTrain) {
  // The composition is shared with the dialogs, so a copy is kept and put back at the end.
  Composition saved = *GetDlgComposition();
  Composition& c = *GetDlgComposition();
  const uint32_t a = 0x00A10010, b = 0x00A10020, cc = 0x00A10030;
  const uint32_t ids[] = {a, a, b, a, cc, cc};
  c.count = 6;
  for (int i = 0; i < 6; i++) c.pairs[2 * i] = ids[i], c.pairs[2 * i + 1] = 0;
  std::vector<wchar_t> buf(10 * FZG_LISTE_ENTRY + 2, 0xCCCC);
  int shown = 0;
  // The return value counts vehicles, shown counts rows: 3 + 1 + 2 = 6 vehicles in 3 rows.
  EXPECT_EQ(FillFzgListe(buf.data(), 10, 0, &shown, -1), 6);
  ASSERT_EQ(shown, 3);
  using E = std::pair<uint32_t, std::wstring>;
  EXPECT_EQ(Entries(buf, 3), std::vector<E>({{a, L"    3"}, {b, L"    1"}, {cc, L"    2"}}));
  EXPECT_EQ(buf[3 * FZG_LISTE_ENTRY], 0);
  EXPECT_EQ(FillFzgListe(buf.data(), 10, 0, &shown, -2), 0);
  EXPECT_EQ(shown, 0);
  *GetDlgComposition() = saved;
}

TEST_F(FzgSatz, VehicleListMenuModes) {
  ASSERT_EQ(ReadFzgSatz(10u << 4, 0), 0);
  ASSERT_EQ(ReadFzgSatz(11u << 4, 0), 0);
  Train(1, 11u << 4, GetFzgLen(11u << 4));
  Train(2, 11u << 4, GetFzgLen(11u << 4));
  Train(3, FZG_PLACEHOLDER | 5, 5);
  Train(4, FZG_PLACEHOLDER | 40, 40);
  std::vector<wchar_t> buf(10 * FZG_LISTE_ENTRY + 2);
  using E = std::pair<uint32_t, std::wstring>;
  int shown = 0;
  // With 0 as the last argument a loaded but unused vehicle gets a row too, so there are 4 rows
  // for 0 + 2 + 1 + 1 = 4 vehicles.
  EXPECT_EQ(FillFzgListe(buf.data(), 10, 1, &shown, 0), 4);
  ASSERT_EQ(shown, 4);
  EXPECT_EQ(Entries(buf, 4), std::vector<E>({{10u << 4, L"    0"}, {11u << 4, L"    2"},
                                             {FZG_PLACEHOLDER | 5, L"    1"}, {FZG_PLACEHOLDER | 40, L"    1"}}));
  // With 1 the unused vehicle loses its row; the total stays 4, as it added nothing.
  EXPECT_EQ(FillFzgListe(buf.data(), 10, 1, &shown, 1), 4);
  ASSERT_EQ(shown, 3);
  EXPECT_EQ(Entries(buf, 3), std::vector<E>({{11u << 4, L"    2"}, {FZG_PLACEHOLDER | 5, L"    1"},
                                             {FZG_PLACEHOLDER | 40, L"    1"}}));
  // Entries past the maximum still count.
  EXPECT_EQ(FillFzgListe(buf.data(), 1, 1, &shown, 1), 4);
  EXPECT_EQ(shown, 1);
  // The buffer still holds the rows of the previous call, so the zeros after the single row must
  // be newly written.
  EXPECT_EQ(buf[FZG_LISTE_ENTRY], 0);
  EXPECT_EQ(buf[FZG_LISTE_ENTRY + 1], 0);
}

TEST_F(FzgSatz, VehicleListZoomOneDisablesEditors) {
  ASSERT_EQ(ReadFzgSatz(10u << 4, 0), 0);
  Train(1, 10u << 4, GetFzgLen(10u << 4));
  SetOptDlgRunner(WndRunner);
  // -1 is neither of the values expected below, so a script that did not run is noticed.
  int b121 = -1, b122 = -1, b123 = -1, count = -1;
  gWndScript = [&](HWND dlg) {
    count = (int)SendDlgItemMessageW(dlg, 590, LB_GETCOUNT, 0, 0);
    b121 = IsWindowEnabled(GetDlgItem(dlg, 121));
    b122 = IsWindowEnabled(GetDlgItem(dlg, 122));
    b123 = IsWindowEnabled(GetDlgItem(dlg, 123));
    // Button 121 ends the list, and FzgListe then returns the id of the selected row, here the
    // only one.
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 121));
  };
  EXPECT_EQ(FzgListe(0), 10u << 4);  // the used vehicle is chosen
  EXPECT_EQ(count, 1);
  EXPECT_EQ(b121, 1);
  EXPECT_EQ(b122, 0);
  EXPECT_EQ(b123, 0);
}

}  // namespace
