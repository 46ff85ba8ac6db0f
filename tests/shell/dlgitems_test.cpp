// The dialog engine's item functions: spin fields stepped on a text with a caret, the preview bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "graphics/farben.h"
#include "platform/blocks.h"
#include "support/dibcanvas.h"
#include "views/celltile.h"
#include "objects/dwx.h"
#include "objects/tp.h"

namespace {

// Zeroes everything it isn't given, buffer included, so a test that runs a real dialog sets the
// buffer and the control number itself. Equal limits select a kind of field instead of a range:
// Edit(20, 9, 9) steps day names, Edit(40, 3, 3) the numbers inside a condition, Edit(10, 7, 7)
// hundredths.
DlgEditItem Edit(int capacity, int lo, int hi, uint8_t flags = DLG_EDIT_SPIN) {
  DlgEditItem it = {};
  it.type = DLG_EDIT;
  it.control = 150;
  it.capacity = capacity;
  it.flags = flags;
  it.lowest = lo;
  it.highest = hi;
  return it;
}

std::wstring Day(int d) { return GetText(17020 + d); }

// A step past a limit lands on the opposite limit, however far it overshoots: Page Down from 0 in
// 0..59 gives 59, not 50, and Page Up from day 6 gives day 1. Short fields come back
// right-aligned, one character narrower than the capacity (6 gives "   22"). In long fields only
// the token around the caret is replaced and the caret moves to its first character: in "1,20,3"
// caret 3 lies in "20", which starts at 2. In the last case 9 would become 10, one character more
// than the field takes.
TEST(DlgSpin, StepsTheTokenUnderTheCaret) {
  const struct {
    const char* what;
    DlgEditItem item;
    std::wstring text;
    int caret, key;
    std::wstring want;  // empty: unchanged
    int wantCaret;
  } cases[] = {
      {"Up at the highest wraps to the lowest", Edit(6, 0, 59), L"   59", 0, VK_UP, L"    0", 0},
      {"Page Down at the lowest wraps to the highest", Edit(6, 0, 59), L"    0", 0, VK_NEXT, L"   59", 0},
      {"Page Up adds ten", Edit(6, 0, 59), L"   12", 3, VK_PRIOR, L"   22", 0},
      {"Down from 1", Edit(6, 0, 59), L"1", 0, VK_DOWN, L"    0", 0},
      {"unreadable gives the lowest", Edit(6, 3, 59), L"x", 0, VK_UP, L"    3", 0},
      {"flag 8 drops the alignment", Edit(6, 0, 59, DLG_EDIT_SPIN | DLG_EDIT_TRIM), L"7", 0, VK_UP, L"8", 0},
      {"at most 13 characters wide", Edit(20, 0, 99), L"5", 0, VK_UP, L"            6", 0},
      {"no spin flag", Edit(6, 0, 59, 0), L"5", 0, VK_UP, L"", 0},
      {"disabled", Edit(6, 0, 59, DLG_EDIT_SPIN | DLG_EDIT_OFF), L"5", 0, VK_UP, L"", 0},
      {"other keys", Edit(6, 0, 59), L"5", 0, VK_LEFT, L"", 0},
      {"kind 4 leaves the field", Edit(6, 4, 4), L"5", 0, VK_UP, L"", 0},
      {"kind 9: Page Up from day 6 to day 1", Edit(20, 9, 9), Day(6), 0, VK_PRIOR, Day(1), 0},
      {"kind 9: Down from day 1 to day 7", Edit(20, 9, 9), Day(1), 0, VK_DOWN, Day(7), 0},
      // A condition: the minutes after ':' (0..59), the hours after ',' when a ':' follows (0..23).
      {"kind 3: minutes", Edit(40, 3, 3), L"L=IC1,T=3:15", 11, VK_UP, L"L=IC1,T=3:16", 10},
      {"kind 3: minutes wrap", Edit(40, 3, 3), L"L=IC1,T=3:59", 10, VK_UP, L"L=IC1,T=3:0", 10},
      {"kind 3: hours", Edit(40, 3, 3), L"L=IC1,T=23:15", 8, VK_UP, L"L=IC1,T=0:15", 8},
      {"kind 3: caret on a comma", Edit(40, 3, 3), L"L=IC1,T=3:15", 5, VK_UP, L"", 0},
      {"kind 3: another delimiter", Edit(40, 3, 3), L"(12)", 2, VK_UP, L"", 0},
      {"long field with a range", Edit(30, 0, 99), L"1,20,3", 3, VK_DOWN, L"1,19,3", 2},
      {"long field, no room for a longer token", Edit(24, 0, 999), std::wstring(22, L'a') + L",9", 23, VK_UP, L"", 0},
  };
  for (const auto& c : cases) {
    // DlgSpinStep edits text and caret in place, so each case works on copies and c.text stays
    // available for the unchanged check.
    std::wstring text = c.text;
    int caret = c.caret;
    const int changed = DlgSpinStep(c.item, &text, &caret, c.key);
    // An empty want means that the call must refuse the key. The caret isn't compared here, so
    // wantCaret has no meaning in these rows.
    if (c.want.empty()) {
      EXPECT_EQ(0, changed) << c.what;
      EXPECT_EQ(c.text, text) << c.what;
      continue;
    }
    EXPECT_EQ(1, changed) << c.what;
    EXPECT_EQ(c.want, text) << c.what;
    EXPECT_EQ(c.wantCaret, caret) << c.what;
  }
}

// The values run from 0.05 to 3.00: Up from 3.00 wraps to 0.05 and Down from there returns to
// 3.00. Only the first and last characters are compared, because the separator between them may
// vary. DLG_EDIT_TRIM matters for that: with the alignment blanks the first character would not be
// a digit.
TEST(DlgSpin, HundredthsWrapAroundTheirRange) {
  std::wstring text = L"3";  // 3.00 in any decimal separator
  int caret = 0;
  ASSERT_EQ(1, DlgSpinStep(Edit(10, 7, 7, DLG_EDIT_SPIN | DLG_EDIT_TRIM), &text, &caret, VK_UP));
  std::wstring again = text;
  ASSERT_EQ(1, DlgSpinStep(Edit(10, 7, 7, DLG_EDIT_SPIN | DLG_EDIT_TRIM), &again, &caret, VK_DOWN));
  EXPECT_EQ(L"0", text.substr(0, 1));  // 0.05
  EXPECT_EQ(L"5", text.substr(text.size() - 1));
  EXPECT_EQ(L"3", again.substr(0, 1));  // back to 3.00
}

// The range counts the existing points from 0, so two TP entries give 0..1 and three DWX entries
// 0..2. With no entry there is no range at all and DlgSpinRange returns false. Both tables outlive
// a test, hence the clearing before and after.
TEST(DlgSpin, TpAndDwxBarsRangeOverTheirPoints) {
  TpClear();
  DwxClear();
  int lo = -1, hi = -1;
  for (int kind : {SPIN_TP, SPIN_DWX}) {
    // The kind goes into both limits, which is how an item asks for a computed range.
    const DlgEditItem it = Edit(10, kind, kind);
    EXPECT_FALSE(DlgSpinRange(reinterpret_cast<const uint8_t*>(&it), &lo, &hi)) << kind;  // none: the bar is off
  }
  TpDat d{};
  d.maxA = 1;
  d.dirs = 0x3;
  d.name = L"East";
  ASSERT_EQ(SetTpDat(20, 30, 0, &d), 0);
  d.name = L"West";
  ASSERT_EQ(SetTpDat(22, 30, 0, &d), 0);
  ASSERT_EQ(DwxCreate(5, 5, 0, 1, 0, L"D1"), 0);
  ASSERT_EQ(DwxCreate(6, 5, 0, 1, 0, L"D2"), 0);
  ASSERT_EQ(DwxCreate(7, 5, 0, 1, 0, L"D3"), 0);
  const struct {
    int kind, hi;
  } kCases[] = {{SPIN_TP, 1}, {SPIN_DWX, 2}};
  for (const auto& c : kCases) {
    const DlgEditItem it = Edit(10, c.kind, c.kind);
    ASSERT_TRUE(DlgSpinRange(reinterpret_cast<const uint8_t*>(&it), &lo, &hi)) << c.kind;
    EXPECT_EQ(lo, 0) << c.kind;
    EXPECT_EQ(hi, c.hi) << c.kind;
  }
  TpClear();
  DwxClear();
}

TEST(DlgSpin, ALongConditionKeepsEveryCharacter) {
  // 4,000 characters of condition, the number in the middle stepped: only that number changes.
  std::wstring head, tail;
  for (int i = 0; i < 400; i++) head += L"L=ABCDEFG,";
  for (int i = 0; i < 398; i++) tail += L",L=ABCDEFG";
  // The cut at 1990 falls just behind a comma, after 199 pieces of ten characters, so "T=5:10"
  // stands as a part of its own. The lengths add up to 1990 + 6 + 2004 = 4000.
  std::wstring text = head.substr(0, 1990) + L"T=5:10" + tail.substr(0, 2004);
  ASSERT_EQ(4000u, text.size());
  int caret = 1990 + 2;  // on the hours
  // Capacity 4001 leaves room for the 4,000 characters and the terminator. 5 becomes 6 without a
  // change of length, so the tail must still begin at 1996.
  ASSERT_EQ(1, DlgSpinStep(Edit(4001, 3, 3), &text, &caret, VK_UP));
  EXPECT_EQ(4000u, text.size());
  EXPECT_EQ(L"T=6:10", text.substr(1990, 6));
  EXPECT_EQ(head.substr(0, 1990), text.substr(0, 1990));
  EXPECT_EQ(tail.substr(0, 2004), text.substr(1996));
}

// Line steps wrap at once, while a page step first stops at the end and wraps only from there.
// With five entries and a page of 2, Page Down from 3 would reach 5 and stops at 4; from 4 it goes
// on to 0. A thumb code returns the thumb position itself.
TEST(DlgPreviewBar, StepsWrapAtBothEnds) {
  DlgPreviewSelItem sel = {};
  sel.type = DLG_PREVIEW_SEL;
  sel.control = 340;
  sel.count = 5;
  sel.page = 2;
  DlgPreviewValItem val = {};
  val.type = DLG_PREVIEW_VAL;
  val.control = 340;
  val.lowest = 3;
  val.highest = 9;
  const struct {
    bool isSel;
    int at, code, thumb, want;
  } cases[] = {
      {true, 4, SB_LINEDOWN, 0, 0}, {true, 0, SB_LINEUP, 0, 4},   {true, 2, SB_LINEUP, 0, 1},
      {true, 1, SB_PAGEUP, 0, 0},   {true, 0, SB_PAGEUP, 0, 4},   {true, 3, SB_PAGEDOWN, 0, 4},
      {true, 4, SB_PAGEDOWN, 0, 0}, {true, 2, SB_THUMBTRACK, 3, 3}, {true, 2, SB_TOP, 0, 0},
      {true, 2, SB_BOTTOM, 0, 4},   {false, 9, SB_LINEDOWN, 0, 3}, {false, 3, SB_LINEUP, 0, 9},
      {false, 5, SB_PAGEUP, 0, 3},  {false, 5, SB_BOTTOM, 0, 9},   {false, 5, SB_THUMBTRACK, 7, 7},
  };
  for (const auto& c : cases) {
    // Both items get the position in every round; isSel then decides which one is passed on. The
    // positions stay within 0..9, so the byte in val holds them.
    sel.index = c.at;
    val.value = (uint8_t)c.at;
    const uint8_t* item = c.isSel ? reinterpret_cast<const uint8_t*>(&sel) : reinterpret_cast<const uint8_t*>(&val);
    EXPECT_EQ(c.want, DlgPreviewBarStep(item, c.code, c.thumb)) << (c.isSel ? "sel " : "val ") << c.at << " code " << c.code;
  }
}

/** A packed list in a buffer: entries (with a height prefix when heights is set), closed by an empty one. */
struct Packed {
  // item.list points into this buffer. A copy of item, as the real dialog test makes, is therefore
  // good only while this object lives and its buffer isn't reallocated.
  std::vector<wchar_t> buf;
  DlgListItem item{};
  Packed(std::vector<std::wstring> entries, bool heights, int selection = 0) {
    for (const std::wstring& e : entries) {
      // The height is one extra character in front of the text; Texts() skips it again.
      if (heights) buf.push_back(16);
      buf.insert(buf.end(), e.begin(), e.end());
      buf.push_back(0);
    }
    buf.push_back(0);
    item.type = DLG_LIST;
    item.control = 590;
    // Taken only after the last push_back, since growing the vector may move its storage and leave
    // the pointer stale.
    item.list = buf.data();
    item.flags = heights ? DLG_LIST_HEIGHTS : 0;
    item.selection = selection;
  }
  const uint8_t* it() const { return reinterpret_cast<const uint8_t*>(&item); }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> out;
    // DlgListEntry returns null past the last entry, which ends the loop.
    for (int n = 0; const wchar_t* e = DlgListEntry(it(), n); n++) out.push_back(e + (item.flags & DLG_LIST_HEIGHTS ? 1 : 0));
    return out;
  }
};

// The six digits in front take no part in the order: 333333Alpha comes first. Case is ignored and
// equal keys keep their order (bravo before Bravo). The blank before Charlie is skipped too;
// compared as a character it would put that entry first.
TEST(DlgList, SortsFromTheSeventhCharacter) {
  Packed p({L"111111 Charlie", L"222222bravo", L"333333Alpha", L"444444Bravo"}, false);
  DlgListSort(p.it());
  const std::vector<std::wstring> want = {L"333333Alpha", L"222222bravo", L"444444Bravo", L"111111 Charlie"};
  EXPECT_EQ(want, p.Texts());
  // Entries are rearranged within the same buffer, so the last text's terminator and the closing
  // empty entry must still be its last two characters.
  EXPECT_EQ(0, p.buf.back());
  EXPECT_EQ(0, p.buf[p.buf.size() - 2]);
}

// An entry longer than 203 characters is never moved: the sort stops where a swap would move it.
TEST(DlgList, SortStopsAtAnEntryTooLongToMove) {
  // Pads the entry with x to an exact total length, the six leading digits included, so that 203
  // and 204 stand on either side of the limit.
  const auto entry = [](const wchar_t* key, size_t length) {
    std::wstring e = std::wstring(L"000000") + key;
    e.resize(length, L'x');
    return e;
  };
  const std::wstring zulu = entry(L"Zulu", 300), delta204 = entry(L"Delta", 204), delta203 = entry(L"Delta", 203);
  const struct {
    const char* name;
    std::vector<std::wstring> in, want;
  } cases[] = {
      {"long entry already in place", {L"111111Charlie", L"222222bravo", L"333333Alpha", zulu},
       {L"333333Alpha", L"222222bravo", L"111111Charlie", zulu}},
      {"long entry to move down", {L"333333Bravo", delta204, L"111111Alpha", L"222222Echo"},
       {L"333333Bravo", delta204, L"111111Alpha", L"222222Echo"}},
      {"stops after earlier swaps", {L"333333Bravo", L"111111Alpha", delta204, L"222222Charlie"},
       {L"111111Alpha", L"333333Bravo", delta204, L"222222Charlie"}},
      {"203 characters still move", {L"333333Bravo", delta203, L"111111Alpha"},
       {L"111111Alpha", L"333333Bravo", delta203}},
  };
  // Stopping leaves the rest unsorted but keeps what was done. In the second case Bravo and
  // delta204 are in order, then Alpha would have to pass delta204, so nothing changes although
  // Alpha belongs first. In the third, Alpha and Bravo are swapped before Charlie meets delta204,
  // and that swap stays.
  for (const auto& c : cases) {
    Packed p(c.in, false);
    DlgListSort(p.it());
    EXPECT_EQ(c.want, p.Texts()) << c.name;
  }
}

TEST(DlgList, EntriesAndDeletion) {
  for (bool heights : {false, true}) {
    Packed p({L"one", L"two", L"three"}, heights);
    ASSERT_NE(nullptr, DlgListEntry(p.it(), 2));
    EXPECT_EQ(nullptr, DlgListEntry(p.it(), 3));
    EXPECT_EQ(nullptr, DlgListEntry(p.it(), -1));
    // 0 means deleted, 1 means no such entry. The following entries move up, so index 1 is "two"
    // here and "three" in the next deletion; after that only "one" is left and index 1 fails.
    EXPECT_EQ(0, DlgListDelete(p.it(), 1));
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"three"}), p.Texts());
    EXPECT_EQ(0, DlgListDelete(p.it(), 1));
    EXPECT_EQ(1, DlgListDelete(p.it(), 1));
    EXPECT_EQ(0, DlgListDelete(p.it(), 0));
    EXPECT_TRUE(p.Texts().empty());
    EXPECT_EQ(1, DlgListDelete(p.it(), 0));
  }
}

TEST(DlgList, VisibleStartSkipsDrawingCodesAndBlanks) {
  const struct {
    // The entries are joined from pieces because a hex escape takes every hex digit after it:
    // "\x02abc" in one literal would be a single character, not a code followed by abc.
    std::wstring entry;
    bool heights;
    wchar_t want;
  } cases[] = {
      {L"Alpha", false, L'A'},
      {L"  beta", false, L'b'},
      {std::wstring(L"\x02") + L"abc" + L"Xy", false, L'X'},
      {std::wstring(L"\x05") + L"abcd" + L"\x06" + L"abcde" + L" Zz", false, L'Z'},
      {std::wstring(L"\x03") + L"abc\x03" + L"abc" + L"\x03" + L"abcQ", false, L'\x03'},  // two codes at most
      {L"\x10Hi", true, L'H'},
      {L"\x02", false, 0},  // a code cut short
  };
  // Codes 2 and 3 take three characters with them, 5 takes four and 6 takes five; blanks after
  // them are skipped as well. A code cut short must end on the terminator, not run past it. The
  // failure text prints the wanted character as a number, since it may be unprintable.
  for (const auto& c : cases) EXPECT_EQ(c.want, *DlgListVisibleStart(c.entry.c_str(), c.heights)) << (int)c.want;
}

TEST(DlgList, TypingALetterSelectsTheNextRowWithIt) {
  HWND parent = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, parent);
  // The child's id equals the control number that Packed puts into its item, 590.
  HWND list = CreateWindowW(L"LISTBOX", L"", WS_CHILD | LBS_NOTIFY, 0, 0, 150, 150, parent, (HMENU)590, nullptr, nullptr);
  ASSERT_NE(nullptr, list);
  Packed p({L"Alpha", L"beta", L"Bravo"}, false, 1);
  DlgListFill(parent, p.it());
  ASSERT_EQ(3, SendMessageW(list, LB_GETCOUNT, 0, 0));
  ASSERT_EQ(1, SendMessageW(list, LB_GETCURSEL, 0, 0));
  const struct {
    wchar_t ch;
    int want;
  } steps[] = {{L'b', 2}, {L'a', 0}, {L'B', 1}, {L'q', 1}, {L'b', 2}};
  // Each step starts from the row the previous one left. From beta (1) b goes on to Bravo (2), a
  // wraps round to Alpha (0), B finds beta regardless of case, and q matches nothing and leaves
  // the selection alone.
  for (const auto& s : steps) {
    DlgListSelChar(parent, p.it(), s.ch);
    EXPECT_EQ(s.want, SendMessageW(list, LB_GETCURSEL, 0, 0)) << (char)s.ch;
  }
  SendMessageW(list, LB_SETCURSEL, (WPARAM)-1, 0);
  DlgListSelChar(parent, p.it(), L'a');
  EXPECT_EQ(-1, SendMessageW(list, LB_GETCURSEL, 0, 0));  // nothing without a selection
  DestroyWindow(parent);
}

TEST(DlgFocusFrame, DrawnTwiceIsGone) {
  DibCanvas cv(20, 10, 0x00102030u);
  ASSERT_TRUE(cv.ok());
  HDC dc = cv.dc();
  // Right and bottom lie outside the frame, so its last column is 11 and its last row 7.
  const RECT r = {2, 1, 12, 8};
  DrawFocusFrame(dc, &r);
  auto at = [&cv](int x, int y) { return cv.At(x, y); };
  EXPECT_EQ(0x00EFDFCFu, at(2, 1));   // top row from the left edge
  EXPECT_EQ(0x00102030u, at(3, 1));   // every second pixel
  EXPECT_EQ(0x00EFDFCFu, at(4, 7));   // bottom row
  EXPECT_EQ(0x00EFDFCFu, at(2, 3));   // left column from two below the top
  EXPECT_EQ(0x00102030u, at(2, 2));
  EXPECT_EQ(0x00EFDFCFu, at(11, 5));  // right column
  EXPECT_EQ(0x00102030u, at(6, 4));   // inside
  // The frame inverts the pixels (0x102030 becomes 0xEFDFCF), so drawing it at the same place
  // again restores the ground.
  DrawFocusFrame(dc, &r);
  EXPECT_TRUE(cv.Untouched());
}

// --- A real dialog: the test template 9001 with a spin field, a sorted list and a preview

std::function<void(HWND)> g_script;

// Runs g_script inside a live dialog and leaves everything else to DlgF_Einfach. The script is
// started by a posted message, so it runs from the dialog's message loop after WM_INITDIALOG has
// returned, when the controls are filled. The timer's result 9999 differs from the 2 the test
// expects.
INT_PTR CALLBACK ItemScriptProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    INT_PTR r = DlgF_Einfach(h, m, w, l);
    PostMessageW(h, WM_APP, 0, 0);
    SetTimer(h, 1, 30000, nullptr);  // a script that fails to end its dialog fails, not hangs
    return r;
  }
  if (m == WM_TIMER) {
    KillTimer(h, 1);
    EndDialog(h, 9999);
    return TRUE;
  }
  if (m == WM_APP) {
    if (g_script) g_script(h);
    return TRUE;
  }
  return DlgF_Einfach(h, m, w, l);
}

#pragma pack(push, 1)
// Packed to one byte so that the items follow each other without gaps and can be handed over as
// one DlgDesc; the DLG_END item closes the sequence.
struct ItemsDesc {
  DlgCaptionItem cap;
  DlgEditItem spin;
  DlgListItem list;
  DlgPreviewItem preview;
  DlgByteItem ok, end;
};
#pragma pack(pop)

TEST(DlgItems, ARealDialogStepsSortsAndPaints) {
  // Asked before InitTileDCs, so that the test frees the tile DCs at its end only if they weren't
  // there already.
  const bool ownTiles = GetSymScratch() == nullptr;
  ASSERT_EQ(0, InitTileDCs());
  HWND owner = CreateWindowW(L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  // Five characters and the terminator, matching the capacity of 6 given to the spin field below.
  wchar_t number[6] = L"59";
  Packed rows({L"000000charlie", L"000000Alpha", L"000000bravo"}, false);
  rows.item.flags = DLG_LIST_SORT;
  ItemsDesc d = {};
  d.cap.type = DLG_CAPTION_STR;
  d.cap.text = L"spin";
  d.cap.focus = 140;
  d.spin = Edit(6, 0, 59);
  d.spin.control = 140;
  d.spin.buffer = number;
  d.list = rows.item;
  d.preview.type = DLG_PREVIEW;
  d.preview.control = 900;
  d.preview.x = 150;
  d.preview.y = 130;
  d.preview.code = 0xC000;  // an empty cell: the plain ground colour
  d.preview.flags = 1;      // one cell wide
  d.ok.type = DLG_OK;
  d.end.type = DLG_END;
  std::wstring afterKey, afterBar, first;
  uint32_t previewPixel = 0;
  std::wstring charsLeft;
  bool ctlRectOk = false;
  // Captures the locals by reference. That holds because the script runs within RunDialog, and
  // g_script is emptied right after it.
  g_script = [&](HWND h) {
    SetForegroundWindow(h);
    SetFocus(GetDlgItem(h, 140));
    // Sends the spin key as a message: Up from 59 wraps to 0. The scroll bar's line down then
    // wraps from that 0 back to 59, so the two steps depend on their order.
    SendMessageW(h, WM_USER + 3, VK_UP, 0);
    afterKey.resize(16);
    afterKey.resize(GetDlgItemTextW(h, 140, &afterKey[0], 16));
    SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, (LPARAM)GetDlgItem(h, 290));
    afterBar.resize(16);
    afterBar.resize(GetDlgItemTextW(h, 140, &afterBar[0], 16));
    // The row's item data points to its packed entry, which still has the six leading digits; the
    // text is copied at once, while the dialog exists.
    first = reinterpret_cast<const wchar_t*>(SendDlgItemMessageW(h, 590, LB_GETITEMDATA, 0, 0));
    DlgPaintNow(h, reinterpret_cast<DlgDesc*>(&d));  // on the screen: nothing to read back there
    RECT r = {150, 130, 150, 130};
    MapDialogRect(h, &r);
    // The items are painted at their place in the dialog, so the canvas reaches from the dialog's
    // corner to 40 by 20 pixels beyond the preview's.
    DibCanvas cv(r.left + 40, r.top + 20, 0);
    DlgPaintItems(h, cv.dc(), reinterpret_cast<DlgDesc*>(&d));
    previewPixel = cv.At(r.left + 16, r.top + 8);
    ShowCharsLeft(h, reinterpret_cast<DlgDesc*>(&d), 140, 190);
    charsLeft.resize(200);
    charsLeft.resize(GetDlgItemTextW(h, 190, &charsLeft[0], 200));
    RECT pos = {5, 30, 100, 12}, got = {};  // the template's field: position and size map apart
    MapDialogRect(h, &pos);
    // Position and size are added after mapping. Each is rounded by itself, so mapping the sum 105
    // could differ by a pixel from mapping 5 and 100.
    const RECT want = {pos.left, pos.top, pos.left + pos.right, pos.top + pos.bottom};
    ctlRectOk = GetCtlRect(h, 140, &got) == 0 && EqualRect(&want, &got);
    // Posted, not sent, so the dialog closes only after the script has returned.
    PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  EXPECT_EQ(2, RunDialog(owner, 9001, ItemScriptProc, reinterpret_cast<DlgDesc*>(&d)));
  g_script = nullptr;
  EXPECT_EQ(L"    0", afterKey);
  EXPECT_EQ(L"   59", afterBar);
  EXPECT_EQ(L"000000Alpha", first);
  // The buffer began as "59" without blanks; the aligned text shows that OK wrote the field back.
  EXPECT_EQ(L"   59", std::wstring(number));
  EXPECT_EQ(GetFarbe(131) & 0xFFFFFF, previewPixel);
  EXPECT_EQ(std::wstring(GetText(8202)) + L" 0 " + GetText(8203), charsLeft);  // "   59" fills all five
  EXPECT_TRUE(ctlRectOk);
  DestroyWindow(owner);
  if (ownTiles) FreeTileDCs();
}

}  // namespace
