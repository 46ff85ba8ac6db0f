// The time shift of hour rows, the Dwx point dialog through the scripted seam, and the Tp point list text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_dwx.h"
#include "dialogs/dlg_siganl.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/tpliste.h"
#include "dialogs/tpshift.h"
#include "dlg_fix.h"
#include "network/lincond.h"
#include "network/netz.h"
#include "network/sig.h"
#include "support/testtexts.h"
#include "network/timetab.h"
#include "objects/dwx.h"
#include "objects/tp.h"
#include "platform/clipbrd.h"
#include "platform/nu.h"
#include "platform/text.h"

namespace {

using namespace dlgfix;

// Takes std::wstring texts, so that rows built at run time can be passed too. Hours not named stay
// empty, and each text must fit a DayRow because the copy checks no length.
struct Rows {
  DayRow r[DAY_ROWS] = {};
  Rows(std::initializer_list<std::pair<int, std::wstring>> l) {
    for (auto& p : l) wcscpy(r[p.first], p.second.c_str());
  }
};

class ShiftDlg : public OptDlgTest {};

// The offset is in seconds. 23:50 plus 900 s is 24:05, which wraps to 0:05; 0:05 less 600 s wraps
// back to 23:55. Only the row named by toHour is compared, so the 7:10 of the third case is not
// looked at.
TEST_F(ShiftDlg, RowsMoveOverMidnight) {
  struct Case {
    int fromHour;
    const wchar_t* from;
    int offset;
    int toHour;
    const wchar_t* to;
  } kCases[] = {
      {23, L"50", 15 * 60, 0, L"5"},
      {0, L"5", -10 * 60, 23, L"55"},
      {6, L"10,40", 30 * 60, 6, L"40"},  // 10 -> 6:40, 40 -> 7:10
  };
  for (const Case& c : kCases) {
    Rows rows({{c.fromHour, c.from}});
    EXPECT_EQ(ShiftDayRows(rows.r, c.offset), 0) << c.from;
    EXPECT_STREQ(rows.r[c.toHour], c.to) << c.from;
  }
  // Minutes in a row must rise, so 40,10 does not parse. Hour 6 is the bad row, which gives 10 + 6
  // = 16.
  Rows two({{6, L"40,10"}});
  EXPECT_EQ(ShiftDayRows(two.r, 60), 16) << "rows that do not parse: 10 + bad row";
  EXPECT_EQ(gBoxes, std::vector<int>{863});
  // The rows are still the bad ones, yet the result is 1 and not 16: the offset is checked before
  // the rows are parsed. Both 0 and anything over a day of 86400 seconds are refused.
  EXPECT_EQ(ShiftDayRows(two.r, 0), 1);
  EXPECT_EQ(ShiftDayRows(two.r, 86401), 1);
}

TEST_F(ShiftDlg, AFullRowChangesNothing) {
  // Row 0 holds minutes 30..59 with seconds, which land in row 0 again 30 minutes earlier ... later
  // than row 1's single entry: the output row 0 grows past its capacity.
  std::wstring r0, r1;
  wchar_t e[16];
  // The length is tested before each entry is added, so the row can end a little above 480
  // characters. Minutes and seconds only rise, which keeps the row valid for the parser.
  for (int m = 30; m < 60; m++)
    for (int s = 1; s < 60 && r0.size() < 480; s += 3) {
      DayRowEntry(m, s, 0, e);
      r0 += (r0.empty() ? L"" : L",") + std::wstring(e);
    }
  for (int m = 0; m < 30; m++)
    for (int s = 1; s < 60 && r1.size() < 480; s += 3) {
      DayRowEntry(m, s, 0, e);
      r1 += (r1.empty() ? L"" : L",") + std::wstring(e);
    }
  Rows rows({{0, r0}, {1, r1}});
  Rows before = rows;
  // Half an hour earlier, 0:30 and later becomes 0:00 and later, and 1:00 and later becomes 0:30
  // and later. Both long rows therefore meet in row 0, about 960 characters together.
  const int rc = ShiftDayRows(rows.r, -30 * 60);
  EXPECT_GE(rc, 30);
  // Compares every row with the copy taken before, so a shift that fails halfway must not leave
  // some rows already moved.
  for (int h = 0; h < DAY_ROWS; h++) EXPECT_STREQ(rows.r[h], before.r[h]) << h;
}

TEST_F(ShiftDlg, FieldsAreCheckedAndKept) {
  Rows rows({{23, L"50"}});
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      EXPECT_STREQ(EditBuf(d, 140), L"0");
      EXPECT_STREQ(EditBuf(d, 141), L"1");
      EXPECT_STREQ(EditBuf(d, 142), L"0");
      EXPECT_EQ(CheckedRadio(d, 400, 401), 401);
      // 60 is out of range for the minutes, so OK must bring box 774 and a second showing with the
      // focus on 141.
      wcscpy(EditBuf(d, 141), L"60");
      return 2;
    }
    // The entry of the current showing is already in gOpened when its script runs, so index 1 is
    // this second one.
    EXPECT_EQ(gOpened[1].focus, 141);
    wcscpy(EditBuf(d, 141), L"15");
    return 2;
  };
  EXPECT_EQ(ShiftDayTimes(rows.r, 1), 0);
  EXPECT_EQ(gBoxes, std::vector<int>{774});
  EXPECT_STREQ(rows.r[0], L"5");
  gOpened.clear();
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_STREQ(EditBuf(d, 141), L"15") << "kept from the last use";
    wcscpy(EditBuf(d, 141), L"1");
    return 1;
  };
  // Cancel also returns 0, so only the unchanged row tells that nothing was shifted by the 1 typed
  // in the script.
  EXPECT_EQ(ShiftDayTimes(rows.r, 1), 0);
  EXPECT_STREQ(rows.r[0], L"5");
}

TEST_F(ShiftDlg, EarlierHoldsForARetryButNotForTheNextOpening) {
  Rows rows({{0, L"5"}});
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      Choose(d, 400, 401, 400);
      wcscpy(EditBuf(d, 140), L"30");  // an hour out of range: back to the dialog
      return 2;
    }
    EXPECT_EQ(CheckedRadio(d, 400, 401), 400) << "the retry keeps the direction";
    wcscpy(EditBuf(d, 140), L"0");
    // Typed explicitly, because this field keeps its value from the last use. With 0 hours and 10
    // minutes earlier, 0:05 becomes 23:55 and row 0 is left empty.
    wcscpy(EditBuf(d, 141), L"10");
    return 2;
  };
  EXPECT_EQ(ShiftDayTimes(rows.r, 1), 0);
  EXPECT_STREQ(rows.r[23], L"55");
  EXPECT_STREQ(rows.r[0], L"");
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(CheckedRadio(d, 400, 401), 401) << "each opening starts at later";
    return 1;
  };
  EXPECT_EQ(ShiftDayTimes(rows.r, 1), 0);
}

// Fixture for the Dwx dialog and both lists. It clears Dwx and Tp points on the way in and out, as
// some tests here create Tps as well, and puts back the default value that OK in the dialog can
// change.
class DwxDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    DwxClear();
    TpClear();
    defVar_ = GetDwxDefVar();
  }
  void TearDown() override {
    DwxClear();
    TpClear();
    ClearCopy(1);
    SetDwxDefVar(defVar_);
    OptDlgTest::TearDown();
  }
  int defVar_ = 0;
};

TEST_F(DwxDlg, NewPointOnANarrowCodeShowsValueZero) {
  uint32_t code = 0;
  // Takes the first Dwx symbol in this code range. 0 doubles as the sign for none found, which the
  // assertion below relies on.
  for (uint32_t c = 0x1800; c < 0x2000 && !code; c++) {
    int lo = -1, hi = -1;
    if (IsDwxSym(c, &lo, &hi)) code = c;
  }
  ASSERT_NE(code, 0u);
  // A default that the symbol cannot show: the dialog must fall back to 0, and OK must then store
  // 0 as the new default.
  SetDwxDefVar(1);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(DlgItemAs<DlgPreviewValItem>(DlgFindItem(d, 340)).value, 0);
    return 2;
  };
  EXPECT_EQ(EditDwx(5, 10, 0, code), 2);
  EXPECT_EQ(GetDwxDefVar(), 0);
  EXPECT_FALSE(IsDwxFree(5, 10, 0));
}

TEST_F(DwxDlg, DuplicateNameKeepsTheDialogOpen) {
  uint32_t code = 0;
  for (uint32_t c = 0; c < 0x3200 && !code; c++)
    if (IsDwxSym(c, nullptr, nullptr)) code = c;
  ASSERT_EQ(DwxCreate(30, 10, 0, 0, 1, L"OTHER"), 0);
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      wcscpy(EditBuf(d, 140), L"OTHER");
      return 2;
    }
    return 1;
  };
  EXPECT_EQ(EditDwx(5, 10, 0, code), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{815});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 140);
  // The refused name must not leave a half-made point behind after Cancel.
  EXPECT_TRUE(IsDwxFree(5, 10, 0));
}

TEST_F(DwxDlg, TpPasteGivesOnlyTheCondition) {
  uint32_t code = 0;
  for (uint32_t c = 0; c < 0x3200 && !code; c++)
    if (IsDwxSym(c, nullptr, nullptr)) code = c;
  std::vector<unsigned char> week((size_t)7 * SAZEIT_SLOT, 0);
  for (int d = 0; d < 7; d++) week[(size_t)d * SAZEIT_SLOT] = (unsigned char)(1 << d), week[(size_t)d * SAZEIT_SLOT + 1] = 255;
  // Puts the properties of a Tp, not of a Dwx, on the clipboard, so the paste may take over only
  // what both kinds share.
  ASSERT_EQ(CopyObjProps(PROPS_TP, L"TPNAME", L"", L"101,0,0,0,0,0,0,0,0,-1,\"\"", week.data()), 0);
  std::wstring name;
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) {
      // Remembers the name the dialog offered. After the paste it must still stand there instead
      // of TPNAME, while the typed xyz must be gone.
      name = EditBuf(d, 140);
      wcscpy(EditBuf(d, 141), L"xyz");
      return 105;
    }
    EXPECT_EQ(std::wstring(EditBuf(d, 140)), name);
    EXPECT_STREQ(EditBuf(d, 141), L"");
    return 1;
  };
  EXPECT_EQ(EditDwx(5, 10, 0, code), 1);
}

TEST_F(DwxDlg, TpListRowsDecodeToTheirCells) {
  TpClear();
  // 40000 does not fit a signed 16-bit number, and 0 would look like the end of a row if it were
  // written as it is. The cell must therefore be encoded in the row without zero words and decode
  // to the same values.
  const int xs[3] = {100, 40000, 0};
  for (int i = 0; i < 3; i++) {
    TpDat d{};
    d.name = L"LIST";
    d.form = 2;
    d.dirs = 1;
    d.flags = 0x101;
    ASSERT_EQ(SetTpDat(xs[i], 7, -2, &d), 0);  // x 0 and z -2: no 0 word may end a row
  }
  // Filled with # so that a closing zero that TpListText fails to write is not hidden by zeros
  // already in the buffer.
  std::vector<wchar_t> buf(1000, L'#');
  TpListText(buf.data(), (int)buf.size());
  const wchar_t* row = buf.data();
  for (int i = 0; i < 3; i++) {
    int x = 0, y = 0, z = 0;
    ASSERT_EQ(ListRowCell(row, &x, &y, &z), 0) << i;
    EXPECT_EQ(x, xs[i]);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(z, -2);
    if (i == 0) {
      // The name starts at the seventh character of a row; ListRowCell gets the cell back from the
      // row text itself.
      EXPECT_EQ(std::wstring(row + 6, 4), L"LIST");
    }
    // Rows lie one behind the other, each with its own zero. An empty row, that is a second zero,
    // ends the list.
    row += wcslen(row) + 1;
  }
  EXPECT_EQ(row[0], 0) << "the list ends after three rows";
  // A buffer too small for the second row ends the list after the first.
  TpListText(buf.data(), 40);
  // Even in 40 characters the list must be properly closed: the zero after the first row's own
  // zero marks the end, and no part of the second row follows.
  EXPECT_EQ(buf[wcslen(buf.data()) + 1], 0);
  TpClear();
}

TEST_F(DwxDlg, DwxListMarksWithoutTheirTextAreXAndBlank) {
  const uint32_t items[] = {1, 4, LCF_NEXT_LIN, 9};
  ASSERT_EQ(DwxCreate(1, 5, 0, 0, 0x11, L"A"), 0);
  // A and B have the same flags, and only A gets condition items. The mark in the last column must
  // therefore be X for A and blank for B.
  ASSERT_EQ(DwxSetItems(1, 5, 0, items, 4), 0);
  ASSERT_EQ(DwxCreate(2, 5, 0, 0, 0x11, L"B"), 0);
  std::vector<wchar_t> buf(1000, L'#');
  // Within this call only text 8005 is supplied, so the list has to do without the text of its
  // marks.
  WithTestTexts({{"8005", "Full"}}, [&] { DwxListText(buf.data(), (int)buf.size()); });
  const wchar_t* row = buf.data();
  for (wchar_t mark : {L'X', L' '}) {
    ASSERT_GT(wcslen(row), 0u);
    EXPECT_EQ(row[wcslen(row) - 1], mark);
    row += wcslen(row) + 1;
  }
  DwxClear();
}

}  // namespace

namespace {

// Returns the lowest Dwx symbol code, or 0 when there is none. Callers must check for 0 before
// they open a dialog with it.
uint32_t AnyDwxCode() {
  for (uint32_t c = 0; c < 0x3200; c++)
    if (IsDwxSym(c, nullptr, nullptr)) return c;
  return 0;
}

// Builds a legend row as the list box holds it: three columns with a tab between them. An id of 0
// leaves its column empty but keeps the tab, so later columns stay in place.
std::wstring LegendRow(int a, int b, int c) {
  std::wstring row;
  if (a) row += GetText((TextId)a);
  row += L'\t';
  if (b) row += GetText((TextId)b);
  row += L'\t';
  if (c) row += GetText((TextId)c);
  return row;
}

TEST_F(DwxDlg, RealDialogShowsBothLegendsAndStoresThePoint) {
  const uint32_t code = AnyDwxCode();
  ASSERT_NE(code, 0u);
  SetOptDlgRunner(WndRunner);
  // -1 tells a script that never ran apart from a list that is empty.
  int rows590 = -1, rows591 = -1;
  std::wstring first590, first591, bad;
  gWndScript = [&](HWND dlg) {
    wchar_t text[400];
    for (int list : {590, 591}) {
      HWND lb = GetDlgItem(dlg, list);
      const int n = (int)SendMessageW(lb, LB_GETCOUNT, 0, 0);
      (list == 590 ? rows590 : rows591) = n;
      for (int i = 0; i < n; i++) {
        // Emptied before each read, so a row that cannot be fetched does not repeat the text of
        // the one before.
        text[0] = 0;
        SendMessageW(lb, LB_GETTEXT, i, (LPARAM)text);
        if (i == 0) (list == 590 ? first590 : first591) = text;
        if (wcsstr(text, L"?@F")) bad = text;  // a legend text missing from the language file
      }
    }
    NuSetDlgItemText(dlg, 140, L"LEGEND");
    NuSetDlgItemText(dlg, 141, L"*(K=P)");
    // Button 1 is OK in the real window, and EditDwx reports that as 2.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1));
  };
  EXPECT_EQ(EditDwx(5, 10, 0, code), 2);
  EXPECT_EQ(rows590, 26);
  EXPECT_EQ(rows591, 38);
  EXPECT_EQ(first590, LegendRow(21902, 21903, 21904));
  EXPECT_EQ(first591, LegendRow(21607, 21608, 21609));
  EXPECT_EQ(bad, L"");
  wchar_t name[DWX_NAME_MAX + 1] = L"";
  int count = 0;
  ASSERT_EQ(GetDwx(5, 10, 0, nullptr, &count, nullptr, name), 0);
  EXPECT_STREQ(name, L"LEGEND");
  // Items are there only if the typed condition was parsed and stored, not just the name.
  EXPECT_GT(count, 0);
  EXPECT_TRUE(gBoxes.empty());
}

// "L=*" sends the train back to its home line: OK takes it, the next opening shows it so, and OK takes it again.
TEST_F(DwxDlg, HomeLineConditionIsTakenAndShownAgain) {
  const uint32_t code = AnyDwxCode();
  ASSERT_NE(code, 0u);
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 141), L"*(L=*)");
    return 2;
  };
  ASSERT_EQ(EditDwx(5, 10, 0, code), 2);
  const uint32_t* items = nullptr;
  int count = 0;
  ASSERT_EQ(GetDwx(5, 10, 0, &items, &count, nullptr, nullptr), 0);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(items[2], (uint32_t)LCF_NEXT_LIN);
  EXPECT_EQ(items[3], 0u);
  std::wstring shown;
  gDescScript = [&](int, DlgDesc* d) {
    // Read before OK, so this is the text the dialog made from the stored items. It must match
    // what was typed the first time.
    shown = EditBuf(d, 141);
    return 2;
  };
  EXPECT_EQ(EditDwx(5, 10, 0, code), 2);
  EXPECT_EQ(shown, L"*(L=*)");
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(gOpened.size(), 2u) << "each OK ended its dialog";
}

/** The rectangle of a control in the dialog's client coordinates. */
RECT InDialog(HWND dlg, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dlg, id), &r);
  // GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, which is why the
  // count is 2: both corners are converted at once.
  MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
  return r;
}

/** Width in pixels of a text in the font of window w. */
int WidthIn(HWND w, const std::wstring& text) {
  HDC dc = GetDC(w);
  // A fresh DC has the system font, so the window's own font must be selected first or the width
  // would be wrong. The old object goes back before the DC is released. Tabs are not expanded
  // here, so callers measure only text without tabs.
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(w, WM_GETFONT, 0, 0));
  SIZE sz = {};
  GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &sz);
  SelectObject(dc, old);
  ReleaseDC(w, dc);
  return (int)sz.cx;
}

// The notation lists read as written: "#" (not equal) shows as "#", each heading stands over its column and
// shows whole, a row wider than its list scrolls to its end, and the note under the lists reads as one line.
TEST_F(DwxDlg, NotationListsReadAsWritten) {
  const uint32_t code = AnyDwxCode();
  ASSERT_NE(code, 0u);
  SetOptDlgRunner(WndRunner);
  // Faults are collected while the window is open and reported after it has closed, so one run
  // names every misplaced text.
  std::vector<std::string> faults;
  std::wstring operators;
  gWndScript = [&](HWND dlg) {
    // Only left and right are used: they carry the column positions 88 and 290 in dialog units,
    // which MapDialogRect turns into pixels for the dialog's font. The columns start at 0 and at
    // these two.
    RECT stops = {88, 0, 290, 0};
    MapDialogRect(dlg, &stops);
    const int at[3] = {0, (int)stops.left, (int)stops.right};
    const int heads[2][3] = {{250, 251, 252}, {195, 196, 197}};
    for (int k = 0; k < 2; k++) {
      HWND lb = GetDlgItem(dlg, 590 + k);
      // Rows are drawn from the client area of the list, inside its border, so the columns are
      // counted from there and not from the edge of the window.
      POINT origin = {0, 0};
      MapWindowPoints(lb, dlg, &origin, 1);
      for (int c = 0; c < 3; c++) {
        const int x = InDialog(dlg, heads[k][c]).left, want = origin.x + at[c];
        if (std::abs(x - want) > 2)
          faults.push_back("heading " + std::to_string(heads[k][c]) + " at " + std::to_string(x) + ", its column at " +
                           std::to_string(want));
      }
      RECT client;
      GetClientRect(lb, &client);
      // What a user can bring into view is the scroll range or, when the list is wide enough not
      // to need one, the visible width.
      const int extent = std::max((int)SendMessageW(lb, LB_GETHORIZONTALEXTENT, 0, 0), (int)client.right);
      wchar_t row[400];
      for (int i = 0, n = (int)SendMessageW(lb, LB_GETCOUNT, 0, 0); i < n; i++) {
        SendMessageW(lb, LB_GETTEXT, i, (LPARAM)row);
        const std::wstring r = row;
        if (r.find(GetText(21921)) != std::wstring::npos) operators = r;
        const size_t tab = r.rfind(L'\t');
        if (tab == std::wstring::npos) continue;
        // The number of tabs picks the column the last text starts in: two tabs give at[2], to
        // which the width of the text after the last tab is added. There are three column
        // positions, so a row may hold two tabs at most.
        const int end = at[std::count(r.begin(), r.end(), L'\t')] + WidthIn(lb, r.substr(tab + 1));
        if (end > extent) faults.push_back("list " + std::to_string(590 + k) + " row " + std::to_string(i) +
                                           " ends at " + std::to_string(end) + ", past what it shows, " +
                                           std::to_string(extent));
      }
    }
    // The title over the first list on one line of its own.
    HWND title = GetDlgItem(dlg, 194);
    wchar_t text[200];
    GetWindowTextW(title, text, 200);
    const RECT t = InDialog(dlg, 194);
    if (WidthIn(title, text) > t.right - t.left) faults.push_back("the title over the first list is cut");
    if (t.bottom > InDialog(dlg, 250).top) faults.push_back("the title runs into the headings");
    // The note: each text follows the one before on its line with no more than a blank or two between.
    for (int id = 271; id <= 272; id++) {
      HWND before = GetDlgItem(dlg, id - 1);
      GetWindowTextW(before, text, 200);
      const RECT a = InDialog(dlg, id - 1), b = InDialog(dlg, id);
      // Texts on different lines have no gap to measure, so the pair is skipped.
      if (a.top != b.top) continue;
      // Measured from the end of the drawn text and not from the end of its control, which may be
      // wider. A negative gap means that the two texts overlap.
      const int gap = b.left - (a.left + WidthIn(before, text));
      if (gap < 0 || gap > 2 * WidthIn(before, L" ") + 3)
        faults.push_back("a gap of " + std::to_string(gap) + " pixels before note text " + std::to_string(id));
    }
    EndDialog(dlg, 2);
  };
  EditDwx(5, 10, 0, code);
  for (const std::string& f : faults) ADD_FAILURE() << f;
  // Checks the row that holds text 21921: both # signs must have come through as they are, and
  // none may have turned into a question mark.
  EXPECT_EQ(std::count(operators.begin(), operators.end(), L'#'), 2) << ::testing::PrintToString(operators);
  EXPECT_EQ(operators.find(L'?'), std::wstring::npos) << ::testing::PrintToString(operators);
}

TEST_F(DwxDlg, CopyThenPasteBringsTheTypedFieldsBack) {
  const uint32_t code = AnyDwxCode();
  ASSERT_NE(code, 0u);
  gDescScript = [](int n, DlgDesc* d) {
    switch (n) {
      case 0:
        wcscpy(EditBuf(d, 140), L"COPIED");
        wcscpy(EditBuf(d, 141), L"*(K=P)");
        return 104;
      case 1:  // the copy left the fields as they were typed
        EXPECT_STREQ(EditBuf(d, 140), L"COPIED");
        wcscpy(EditBuf(d, 140), L"CHANGED");
        wcscpy(EditBuf(d, 141), L"");
        return 105;
      case 2:
        EXPECT_STREQ(EditBuf(d, 140), L"COPIED");
        EXPECT_STREQ(EditBuf(d, 141), L"*(K=P)");
        return 1;
    }
    // Any showing beyond the third is answered with Cancel, so the test ends with a wrong count
    // instead of running on.
    return 1;
  };
  EXPECT_EQ(EditDwx(5, 10, 0, code), 1);
  EXPECT_EQ(gOpened.size(), 3u);
  // The point must still be free, since only OK stores and the script ended with Cancel.
  EXPECT_TRUE(IsDwxFree(5, 10, 0)) << "copy and paste store nothing";
}

TEST_F(DwxDlg, RealListDialogPicksTheRowsCell) {
  // Created in the order B, A, C, so row 0 is A only if the list sorts by name. A also has a large
  // x and a negative y or z to survive the way through the row text.
  ASSERT_EQ(DwxCreate(30, 12, 0, 0, 1, L"B"), 0);
  ASSERT_EQ(DwxCreate(40000, 5, -2, 0, 1, L"A"), 0);
  ASSERT_EQ(DwxCreate(9, 9, 0, 0, 1, L"C"), 0);
  SetOptDlgRunner(WndRunner);
  int rows = -1;
  gWndScript = [&](HWND dlg) {
    HWND lb = GetDlgItem(dlg, 590);
    rows = (int)SendMessageW(lb, LB_GETCOUNT, 0, 0);
    SendMessageW(lb, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no notification, so the double click is sent by hand as the list box
    // would send it to its dialog. The picked cell is fetched with GetTpDwxListPick after the
    // dialog has closed.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)lb);
  };
  CmdDwxListe();
  EXPECT_EQ(rows, 3);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 50);
  int x = 0, y = 0, z = 0;
  ASSERT_EQ(GetTpDwxListPick(&x, &y, &z), 0);
  EXPECT_EQ(x, 40000) << "name order: A first";
  EXPECT_EQ(y, 5);
  EXPECT_EQ(z, -2);
}

// The paste of the Tp, Dwx and signal installation dialogs with no property copy on the clipboard: the user is told
// what it holds (616 another kind of text, 609 a copy of another version), nothing is taken, the dialog shows again.
class PropsPaste : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    // The network must be set up before the test creates a signal installation, so a failure here
    // stops the test at once.
    ASSERT_EQ(NetzInit(), 0);
    Clear();
  }
  void TearDown() override {
    Clear();
    ClearCopy(1);
    OptDlgTest::TearDown();
  }
  static void Clear() {
    DwxClear();
    TpClear();
    SigClear();
  }
};

TEST_F(PropsPaste, NoPropertyCopyIsToldAndTakesNothing) {
  uint32_t dwxCode = 0;
  for (uint32_t c = 0; c < 0x3200 && !dwxCode; c++)
    if (IsDwxSym(c, nullptr, nullptr)) dwxCode = c;
  ASSERT_NE(dwxCode, 0u);
  SigAnlData a{};
  a.name = L"ANL";
  a.max = a.threshold = 1;
  uint32_t anl = 0;
  // Fills anl with the number of the installation, which the third dialog below needs in order to
  // open.
  ASSERT_EQ(SetSigAnl(0, &a, &anl), 0);
  // The three dialogs run through one loop: each has an opener and a field that a wrong paste
  // would change. The codes and the number are captured by value.
  const struct {
    const char* what;
    int control;  // a field the paste would fill
    std::function<void()> open;
  } kDialogs[] = {
      {"Tp point", 140, [] { EditTp(5, 10, 0, 152); }},
      {"Dwx point", 140, [dwxCode] { EditDwx(6, 10, 0, dwxCode); }},
      {"signal installation", 164, [anl] { EditSigAnl(anl); }},
  };
  const struct {
    const char* what;
    std::vector<std::wstring> lines;
    int box;
  } kClips[] = {
      {"plain text", {L"NAME", L"1: A", L"   99"}, 616},
      {"a copy of another version", {L"QKZORV_COPY v=3870-0000 dtyp=T", L"NAME", L"1: A", L"   99"}, 609},
  };
  for (const auto& clip : kClips)
    for (const auto& dlg : kDialogs) {
      const std::string what = std::string(dlg.what) + ", " + clip.what;
      // Every pair of clip and dialog writes the clipboard anew, six runs in all, so no dialog
      // depends on what the one before left there.
      ASSERT_EQ(StartCopy(1), 0);
      for (const auto& l : clip.lines) ASSERT_EQ(PutCopyLine(l.c_str()), 0);
      ASSERT_EQ(EndCopy(), 0);
      gOpened.clear();
      gBoxes.clear();
      std::wstring before, after;
      gDescScript = [&](int n, DlgDesc* d) {
        (n == 0 ? before : after) = EditBuf(d, dlg.control);
        // Pastes in the first showing and cancels the second. The field is read at the start of
        // both, so before and after differ if the paste took anything for it.
        return n == 0 ? 105 : 1;
      };
      dlg.open();
      EXPECT_EQ(gBoxes, std::vector<int>{clip.box}) << what;
      EXPECT_EQ(gOpened.size(), 2u) << what;
      EXPECT_EQ(after, before) << what;
    }
}

}  // namespace
