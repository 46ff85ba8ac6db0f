// The palette chooser: the row list and its entries, the list of all palette codes, the style buttons,
// and dialog 13 run for real with a row chosen by its letter.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "ui/dialog.h"
#include "ui/wndslots.h"
#include "views/palchoose.h"
#include "views/palette.h"
#include "views/paltab.h"

namespace {

uint32_t Bit(int s) { return 1u << (s - 1); }

/** Keeps the palette's group, rows, style and variant over a test. */
class PalChoose : public ::testing::Test {
 protected:
  void SetUp() override {
    group_ = GetPaletteRow(nullptr, &style_, &variant_);
    for (int g = 0; g < PAL_GROUPS; g++) rows_[g] = PaletteGroupRow(g);
  }
  void TearDown() override {
    for (int g = 0; g < PAL_GROUPS; g++) SetPaletteRow(g, rows_[g], style_, variant_);
    SetPaletteRow(group_, rows_[group_], style_, variant_);
  }
  /** (group, row) of every entry of the list in the current style. */
  static std::vector<std::pair<int, int>> Rows() {
    std::vector<wchar_t> buf(PALLIST_UNITS);
    const int n = BuildPaletteList(buf.data(), PALLIST_UNITS);
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < n; i++) rows.push_back({buf[i * PALLIST_ENTRY + 3], buf[i * PALLIST_ENTRY + 2]});
    EXPECT_EQ(0, buf[n * PALLIST_ENTRY]);  // the list's end
    return rows;
  }
  int group_ = 0, style_ = 1, variant_ = 0, rows_[PAL_GROUPS] = {};
};

TEST_F(PalChoose, ListsTheRowsTheStyleAllows) {
  ASSERT_EQ(0, SetPaletteRow(2, 0, int(Bit(9)), 0));
  const auto rows9 = Rows();
  const std::set<std::pair<int, int>> in9(rows9.begin(), rows9.end());
  for (int r = 11; r <= 13; r++) EXPECT_FALSE(in9.count({0, r})) << r;
  int group0 = 0;
  for (int r = 0; r < PAL_ROWS_TRACK; r++) group0 += (BuiltinPaletteRow(0, r)->styleMask & Bit(9)) ? 1 : 0;
  EXPECT_EQ(size_t(group0 + PAL_ROWS_SPECIAL + PAL_ROWS_LINE + PaletteRowCount(3) + PaletteRowCount(4)), rows9.size());
  ASSERT_EQ(0, SetPaletteRow(2, 0, int(Bit(1)), 0));
  const auto rows1 = Rows();
  const std::set<std::pair<int, int>> in1(rows1.begin(), rows1.end());
  for (int r = 11; r <= 13; r++) EXPECT_TRUE(in1.count({0, r})) << r;
  EXPECT_EQ(rows1.front(), std::make_pair(0, 0));
  EXPECT_EQ(rows1.back(), std::make_pair(4, PaletteRowCount(4) - 1));
  // Every row of every group fits the buffer; a smaller one takes only whole entries and the end.
  std::vector<wchar_t> small(2 * PALLIST_ENTRY + 1);
  EXPECT_EQ(2, BuildPaletteList(small.data(), int(small.size())));
  EXPECT_EQ(1, BuildPaletteList(small.data(), int(small.size()) - 1));
}

TEST_F(PalChoose, AnEntryUnitByUnit) {
  // The current user-symbol row gets the letter index 14 ('O'); the current graphic row index 26 ('-': none).
  ASSERT_EQ(0, SetPaletteRow(4, 3, int(Bit(1)), 0));
  ASSERT_EQ(0, SetPaletteRow(3, 2, int(Bit(1)), 0));
  std::vector<wchar_t> buf(PALLIST_UNITS);
  const int n = BuildPaletteList(buf.data(), PALLIST_UNITS);
  const int first3 = PAL_ROWS_TRACK + PAL_ROWS_SPECIAL + PAL_ROWS_LINE;  // style 1: every track row
  ASSERT_EQ(first3 + PaletteRowCount(3) + PaletteRowCount(4), n);
  const struct {
    int index, group, row;
    wchar_t letter;
    uint32_t base;
  } kCases[] = {
      {first3 + 2, 3, 2, L'O', 0xD900},
      {first3 + 3, 3, 3, PALLIST_NO_LETTER, 0xD900},
      {first3 + PaletteRowCount(3) + 3, 4, 3, PALLIST_NO_LETTER, 0x3200},
  };
  for (const auto& c : kCases) {
    const wchar_t* e = &buf[c.index * PALLIST_ENTRY];
    std::vector<wchar_t> want = {e[0], 2, wchar_t(c.row), wchar_t(c.group), 0, c.letter, 2};
    for (int k = 0; k < PAL_KEYS; k++) {
      const uint32_t code = k == 0 ? 0xC000 : c.base + 2 * (9 * c.row + k - 1);
      want.insert(want.end(), {L' ', 5, wchar_t(code), 0, 0, 1});
    }
    want.push_back(0);
    ASSERT_EQ(size_t(PALLIST_ENTRY), want.size());
    EXPECT_EQ(want, std::vector<wchar_t>(e, e + PALLIST_ENTRY)) << c.index;
    EXPECT_GE(e[0], 2);  // a height: never the list's end
  }
  // A track row's letter comes from its key letter index.
  const PaletteRow* r0 = BuiltinPaletteRow(0, 0);
  EXPECT_EQ(r0->keyLetter == PAL_NO_KEY_LETTER ? PALLIST_NO_LETTER : PaletteHotKeyLetter(r0->keyLetter), buf[5]);
}

TEST_F(PalChoose, HotKeyLetters) {
  const struct {
    int i, want;
  } kCases[] = {{0, 'A'}, {14, 'O'}, {25, 'Z'}, {26, 0}, {27, 0}, {99, 0}, {-1, 0}};
  for (const auto& c : kCases) EXPECT_EQ(c.want, PaletteHotKeyLetter(c.i)) << c.i;
}

TEST_F(PalChoose, AllPaletteCodes) {
  uint32_t one[1] = {};
  EXPECT_EQ(1, ListPaletteCodes(one, 1));
  EXPECT_EQ(0xC000u, one[0]);
  EXPECT_EQ(0, ListPaletteCodes(one, 0));

  int expected = 1;
  for (int g = 1; g < PAL_GROUPS; g++)
    for (int r = 0; r < PaletteRowCount(g); r++)
      for (int k = 0; k < PAL_KEYS; k++) {
        const uint32_t c = PaletteCode(g, r, k);
        if (c != 0xC000) expected += (c >= 0xC600 || (c >= 0x3200 && c <= 0x3907)) ? 2 : 1;
      }
  std::vector<uint32_t> all(expected + 10);
  ASSERT_EQ(expected, ListPaletteCodes(all.data(), int(all.size())));
  EXPECT_EQ(0xC000u, all[0]);
  for (int i = 1; i < expected; i++) {
    const uint32_t code = all[i] & 0xFFFF;
    EXPECT_NE(0xC000u, code);
    if (code >= 0xD900 && (code & 1) == 0) {
      EXPECT_EQ(all[i] | 1, all[i + 1]) << i;  // the pair side by side
    }
  }
  // The last code is a graphic symbol's pair: one place short leaves the pair out.
  EXPECT_EQ(expected - 2, ListPaletteCodes(all.data(), expected - 1));
}

TEST_F(PalChoose, StyleButtons) {
  const struct {
    int id, ticked, style, want;
  } kCases[] = {
      {121, 0, 9, 1},   {121, 1, 9, 2},   {124, 0, 1, 7},   {124, 1, 1, 8},   {125, 0, 1, 15},
      {128, 1, 1, 22},  {129, 0, 1, 13},  {129, 1, 1, 14},  {130, 1, 1, 9},   {133, 0, 1, 12},
      {134, 1, 1, 23},  {470, 1, 23, 23}, {470, 0, 23, 23}, {470, 1, 1, 2},   {470, 1, 21, 22},
      {470, 1, 13, 14}, {470, 0, 14, 13}, {470, 0, 2, 1},   {470, 1, 2, 2},   {470, 1, 9, 9},
      {470, 0, 1, 1},   {120, 1, 5, 5},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.want, PalChooserStyle(c.id, c.ticked, c.style)) << c.id << " " << c.ticked << " " << c.style;
}

// --- Dialog 13 for real: the script runs from a timer inside the dialog's message loop.

std::function<void(HWND)> g_script;

void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = GetActiveDlg();
  if (!dlg) return;
  KillTimer(nullptr, id);
  if (g_script) g_script(dlg);
  if (IsWindow(dlg)) PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // never left open
}

/** Runs dialog 13 with script run inside it, its owner a stand-in main window. */
void RunChooser(const std::function<void(HWND)>& script) {
  g_script = script;
  HWND saved = hMainWnd;
  hMainWnd = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  SetTimer(nullptr, 0, 50, RunScript);
  ChoosePaletteRow();
  g_script = nullptr;
  DestroyWindow(hMainWnd);
  hMainWnd = saved;
}

TEST_F(PalChoose, DialogChoosesARowByItsLetter) {
  ASSERT_EQ(0, SetPaletteRow(2, 0, int(Bit(23)), 0));
  int countAt23 = -1, countAfterBox = -1, countAt2 = -1, styleAfterBox = 0, styleAfterButton = 0;
  int sel = -1, chosen = -1;
  std::wstring title;
  std::vector<wchar_t> expectTitle(PAL_TITLE_CAP);
  std::pair<int, int> want{-1, -1};
  RunChooser([&](HWND h) {
    HWND list = GetDlgItem(h, PALCHOOSE_LIST);
    countAt23 = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    SendDlgItemMessageW(h, PALCHOOSE_SECOND, BM_CLICK, 0, 0);  // nothing to tick with style 23
    GetPaletteRow(nullptr, &styleAfterBox, nullptr);
    countAfterBox = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    SendDlgItemMessageW(h, 121, BM_CLICK, 0, 0);  // style 1, and 2 with the box ticked
    GetPaletteRow(nullptr, &styleAfterButton, nullptr);
    countAt2 = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    // The letter of a row further down; typing it selects the first row after the selection with it.
    sel = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    const int n = countAt2;
    auto entry = [&](int i) { return reinterpret_cast<const wchar_t*>(SendMessageW(list, LB_GETITEMDATA, i, 0)); };
    wchar_t letter = 0;
    for (int i = (sel + 5) % n; !letter; i = (i + 1) % n)
      if (entry(i)[5] != PALLIST_NO_LETTER) letter = entry(i)[5];
    for (int k = 1; k <= n; k++) {
      const wchar_t* e = entry((sel + k) % n);
      if (e[5] == letter) {
        want = {e[3], e[2]};
        chosen = (sel + k) % n;
        break;
      }
    }
    SetFocus(list);
    SendMessageW(list, WM_CHAR, towlower(letter), 0);
    sel = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    title.resize(PAL_TITLE_CAP);
    title.resize(GetDlgItemTextW(h, PALCHOOSE_TITLE, &title[0], PAL_TITLE_CAP));
    PaletteTitle(expectTitle.data(), want.first, want.second, 0, 0);
    SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(countAt23, countAfterBox);
  EXPECT_EQ(int(Bit(23)), styleAfterBox);
  EXPECT_EQ(int(Bit(2)), styleAfterButton);
  EXPECT_NE(countAt23, countAt2);
  EXPECT_EQ(chosen, sel);
  EXPECT_EQ(std::wstring(expectTitle.data()), title);
  int row = -1, style = 0;
  EXPECT_EQ(want.first, GetPaletteRow(&row, &style, nullptr));
  EXPECT_EQ(want.second, row);
  EXPECT_EQ(int(Bit(2)), style & int(PAL_STYLES));
  EXPECT_EQ(chosen, PalChooserLastSel());
}

}  // namespace

namespace {

// A style that lists other rows must not move the selection, nor the row the chooser opens at, to another row.
TEST_F(PalChoose, TheSelectionKeepsItsRowThroughAStyleThatListsOtherRows) {
  ASSERT_EQ(0, SetPaletteRow(2, 0, int(Bit(9)), 0));
  const auto rows9 = Rows();
  ASSERT_EQ(0, SetPaletteRow(2, 0, int(Bit(1)), 0));
  const auto rows1 = Rows();
  std::pair<int, int> want{-1, -1};
  for (const auto& r : rows9)  // a row after the ones style 9 leaves out
    if (r.first == 0 && r.second > 13) want = r;
  ASSERT_NE(-1, want.first);
  int index1 = -1;
  for (size_t i = 0; i < rows1.size(); i++)
    if (rows1[i] == want) index1 = int(i);
  ASSERT_NE(-1, index1);
  auto selected = [](HWND h) {
    HWND list = GetDlgItem(h, PALCHOOSE_LIST);
    const int sel = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    const auto* e = reinterpret_cast<const wchar_t*>(SendMessageW(list, LB_GETITEMDATA, sel, 0));
    return sel < 0 || !e ? std::make_pair(-1, -1) : std::make_pair(int(e[3]), int(e[2]));
  };
  std::pair<int, int> afterStyle{-1, -1}, atReopen{-1, -1};
  RunChooser([&](HWND h) {
    SendDlgItemMessageW(h, PALCHOOSE_LIST, LB_SETCURSEL, index1, 0);
    SendDlgItemMessageW(h, 130, BM_CLICK, 0, 0);  // style 9
    afterStyle = selected(h);
  });  // left with Cancel, which remembers the selection too
  ASSERT_EQ(0, SetPaletteRow(2, 0, int(Bit(1)), 0));
  RunChooser([&](HWND h) { atReopen = selected(h); });
  EXPECT_EQ(want, afterStyle);
  EXPECT_EQ(want, atReopen);
}

// A list with room for one entry only where a pair comes ends there: no later single code fills the place.
TEST_F(PalChoose, PaletteCodesEndWhereAPairNoLongerFits) {
  std::vector<uint32_t> all(PALLIST_UNITS);
  const int n = ListPaletteCodes(all.data(), int(all.size()));
  auto isPair = [](uint32_t code) { return code >= 0xC600 || (code >= 0x3200 && code <= 0x3907); };
  int pairAt = -1;
  for (int i = 1; i + 1 < n && pairAt < 0; i++) {
    if (!isPair(all[i] & 0xFFFF) || (all[i] & 1)) continue;
    for (int j = i + 2; j < n; j++)
      if (!isPair(all[j] & 0xFFFF)) {
        pairAt = i;
        break;
      }
  }
  ASSERT_GT(pairAt, 0) << "the palette holds a pair with a single code after it";
  std::vector<uint32_t> part(pairAt + 1, 0xDEADBEEF);
  EXPECT_EQ(pairAt, ListPaletteCodes(part.data(), pairAt + 1));
  EXPECT_EQ(std::vector<uint32_t>(all.begin(), all.begin() + pairAt), std::vector<uint32_t>(part.begin(), part.end() - 1));
  EXPECT_EQ(0xDEADBEEFu, part[pairAt]);
}


}  // namespace
