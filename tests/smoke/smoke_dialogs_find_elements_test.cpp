// Finding switches and Rp points: the switch list, the Rp point list and "go to switch", opened from the menu,
// take the edit window's cursor to the element the user picked once the dialog is closed with OK. A new line made
// as a copy of another grows the lists of the Rp points that name that line: such a point is rebuilt as after any
// change of its lists and comes last in the Rp point list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/wei.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"
#include "views/statusbar.h"

namespace {

const CellCode kSwitch = 0x0030;  // a single-part switch symbol (kind 48)
const CellCode kRp = 0x10C0;      // an Rp point symbol

/** The cursor position as the main window's cursor field shows it, once it holds still. */
std::vector<COLORREF> CursorField(const Program& p, const std::vector<COLORREF>* other = nullptr) {
  const RECT r = StatusFieldRect(23);
  return Settled(p.main, r.left, r.top, r.right - r.left, r.bottom - r.top, other);
}

/** Two switches (numbers 7 and 9) and an Rp point, all away from the cursor's start at the top left corner. */
void BuildLayout() {
  uint32_t d[4];
  ASSERT_EQ(WeiCodeDirs(kSwitch, &d[0], &d[1], &d[2], &d[3]), 0);
  SetNetz(10, 5, 0, kSwitch);
  ASSERT_EQ(AddWei(10, 5, 0, 0, d[0], d[1], d[2], d[3], 7, 1, 0), 0);
  SetNetz(20, 8, 0, kSwitch);
  ASSERT_EQ(AddWei(20, 8, 0, 0, d[0], d[1], d[2], d[3], 9, 1, 0), 0);
  SetNetz(15, 12, 0, kRp);
  ASSERT_EQ(SetRp(15, 12, 0, 0, 1, RP_SELECTED), 0);
}

TEST(FindElements, PickedRowsAndNumbersMoveTheCursorThere) {
  const std::wstring dir = Folder(L"r42_find\\");
  SaveLayout(dir, L"find.nt3", BuildLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r42_find\\", L"find.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;

  // The switch list: the second row (switch 9), taken with OK.
  std::vector<COLORREF> before = CursorField(p);
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(427, 0), 0);  // Lists, switches
  HWND list = DialogWith(pid, 219);
  ASSERT_NE(list, nullptr) << "no switch list";
  HWND rows = GetDlgItem(list, 590);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(rows, LB_GETCOUNT, 0, 0) == 2; })) << "the list lacks its rows";
  SendMessageW(rows, LB_SETCURSEL, 1, 0);
  ASSERT_TRUE(Press(list, IDOK));
  std::vector<COLORREF> atSwitch;
  EXPECT_TRUE(WaitFor([&] { return (atSwitch = CursorField(p)) != before; }, kWaitMs))
      << "the switch list did not take the cursor to the switch";

  // Go to switch: the other switch's number.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(329, 0), 0);  // go to switch
  HWND go = DialogWith(pid, 140);
  ASSERT_NE(go, nullptr) << "no go-to-switch dialog";
  SetDlgItemTextW(go, 140, L"7");
  ASSERT_TRUE(Press(go, IDOK));
  std::vector<COLORREF> atOther;
  EXPECT_TRUE(WaitFor([&] { return (atOther = CursorField(p)) != atSwitch; }, kWaitMs))
      << "go to switch did not take the cursor to switch 7";

  // The Rp point list: its one row, taken with OK.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(428, 0), 0);  // Lists, Rp points
  HWND rp = DialogWith(pid, 590);
  ASSERT_NE(rp, nullptr) << "no Rp point list";
  HWND rpRows = GetDlgItem(rp, 590);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(rpRows, LB_GETCOUNT, 0, 0) == 1; })) << "the list lacks its row";
  SendMessageW(rpRows, LB_SETCURSEL, 0, 0);
  ASSERT_TRUE(Press(rp, IDOK));
  EXPECT_TRUE(WaitFor([&] { return CursorField(p) != atOther; }, kWaitMs))
      << "the Rp point list did not take the cursor to the point";
  WriteScreenPicture(L"r42_find.bmp");
}

/** Line A; an Rp point at (15, 12) whose selection names line A, then one at (25, 12) without lists. */
void BuildCopyLayout() {
  ASSERT_EQ(AddLin(L"A", 0, 0), 0);
  const uint32_t select[] = {1, (uint32_t)FindLinByName(L"A"), 0};
  SetNetz(15, 12, 0, kRp);
  ASSERT_EQ(SetRp(15, 12, 0, 0, 1, RP_SELECTED), 0);
  ASSERT_EQ(SetRpData(15, 12, 0, select, 0, 30, 15, 15, 0, 2, 0, 0, 0, 3, 0), 0);
  SetNetz(25, 12, 0, kRp);
  ASSERT_EQ(SetRp(25, 12, 0, 0, 1, RP_SELECTED), 0);
}

/** Picks a row of the Rp point list (two rows) with OK. */
bool PickRpRow(const Program& p, int row) {
  HWND list = DialogOf(p.pi.dwProcessId, p.main, 428);  // Lists, Rp points
  HWND rows = list ? GetDlgItem(list, 590) : nullptr;
  if (!rows || !WaitFor([&] { return SendMessageW(rows, LB_GETCOUNT, 0, 0) == 2; })) return false;
  SendMessageW(rows, LB_SETCURSEL, (WPARAM)row, 0);
  return Press(list, IDOK);
}

TEST(FindElements, AfterALineCopyTheGrownRpPointComesLast) {
  const std::wstring dir = Folder(L"r42_rpcopy\\");
  SaveLayout(dir, L"rpcopy.nt3", BuildCopyLayout);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r42_rpcopy\\", L"rpcopy.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;

  // Where each point takes the cursor: the plain point is row 1 before the copy, the one naming A row 0.
  const std::vector<COLORREF> start = CursorField(p);
  ASSERT_TRUE(PickRpRow(p, 1));
  const std::vector<COLORREF> atPlain = CursorField(p, &start);
  ASSERT_NE(atPlain, start) << "row 1 did not move the cursor";
  ASSERT_TRUE(PickRpRow(p, 0));
  const std::vector<COLORREF> atNaming = CursorField(p, &atPlain);
  ASSERT_NE(atNaming, atPlain) << "row 0 did not move the cursor";

  // Lines, New: line B with the entries of line A.
  HWND lines = DialogOf(pid, p.main, 305);
  ASSERT_NE(lines, nullptr) << "no line list";
  ASSERT_TRUE(Press(lines, 123));
  HWND neu = DialogWith(pid, 142);
  ASSERT_NE(neu, nullptr) << "no new-line dialog";
  SetDlgItemTextW(neu, 140, L"B");
  SetDlgItemTextW(neu, 142, L"A");
  ASSERT_TRUE(Press(neu, IDOK));
  lines = DialogWith(pid, 590);
  ASSERT_NE(lines, nullptr) << "the line list does not come again";
  ASSERT_TRUE(Press(lines, 8));

  // Row 0 is now the plain point.
  HWND list = DialogOf(pid, p.main, 428);
  ASSERT_NE(list, nullptr) << "no Rp point list";
  HWND rows = GetDlgItem(list, 590);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(rows, LB_GETCOUNT, 0, 0) == 2; }));
  SendMessageW(rows, LB_SETCURSEL, 0, 0);
  StillPicture(list);
  WriteScreenPicture(L"r42_rp_list_after_line_copy.bmp");
  ASSERT_TRUE(Press(list, IDOK));
  EXPECT_EQ(CursorField(p, &atNaming), atPlain) << "row 0 is not the point without lists";
}

}  // namespace
