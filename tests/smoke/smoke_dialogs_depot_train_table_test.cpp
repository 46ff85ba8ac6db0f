// The train table that a depot track's dialog opens, in the started program: it lists the trains of every line
// that belong to the track, and their count.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "network/dep.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

// Track 1 of depot Lindenhof down the raster's left, home of one train of line 1 and one of line 2, both in it.
const CellCode kDepotCell = 0x0089;
const int kX = 5, kY = 4;

void DepotOfTwoLines() {
  for (int y = kY - 1; y <= kY + 1; y++) SetNetz(kX, y, 0, kDepotCell);
  wchar_t name[] = L"Lindenhof";
  ASSERT_EQ(NewDepGl(kX, kY, 0, 1, name), 0);
  for (const wchar_t* line : {L"1", L"2"}) {
    ASSERT_EQ(AddLin(line, 0, 0), 0);
    ZugRec* t = AllocZug(1, 1, kX, kY, 0);
    ASSERT_NE(t, nullptr);
    t->homeLine = t->curLine = (uint32_t)FindLinByName(line);
    t->number = 1;
    t->homeDepot = (uint16_t)FindDepAtPos(kX, kY, 0, nullptr), t->homeTrack = 1;
    t->flags = ZF_IN_DEPOT;
    t->maxSpeed = 60000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
    t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
    t->vehicles[0] = ZugFzg{kMissingVehicle, 0, 32};
    t->length = 32;
    CalcZugSteps(t);
    ASSERT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
  }
}

/** The rows of the table's list and the count it states (static 223), once the list holds rows or not at all. */
struct TableShown {
  int rows = -1;
  std::wstring count;
};
TableShown TableOf(HWND table) {
  TableShown s;
  HWND list = GetDlgItem(table, 590);
  WaitFor([&] {
    DWORD_PTR n = 0;
    if (SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &n)) s.rows = (int)n;
    return s.rows > 0;
  });
  wchar_t buf[64] = L"";
  DWORD_PTR got = 0;
  SendMessageTimeoutW(GetDlgItem(table, 223), WM_GETTEXT, 64, (LPARAM)buf, SMTO_ABORTIFHUNG, kWaitMs, &got);
  s.count = buf;
  return s;
}

TEST(DepotTrainTable, ListsTheTrainsOfEveryLineOfTheTrackAndOfTheDepot) {
  SaveLayout(Folder(L"r26_deptab\\"), L"deptab.nt3", DepotOfTwoLines);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r26_deptab\\", L"deptab.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  // Button 120: the trains of this track; button 121: those of the whole depot.
  for (int button : {120, 121}) {
    HWND dlg = DepotTrackDialogAt(p, kX, kY);
    ASSERT_NE(dlg, nullptr) << "no depot track dialog";
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dlg, button))) << button;
    ASSERT_TRUE(Press(dlg, button)) << button;
    HWND table = DialogWith(p.pi.dwProcessId, 224);  // the table's total of minutes
    ASSERT_NE(table, nullptr) << "no train table after button " << button;
    const TableShown shown = TableOf(table);
    // The first row as the screen shows it: painted, with its texts on the row's ground.
    HWND list = GetDlgItem(table, 590);
    RECT lr = {};
    GetClientRect(list, &lr);
    EXPECT_TRUE(Varied(Settled(list, 0, 0, lr.right, 18))) << "the first row is not painted, button " << button;
    if (button == 120) WriteScreenPicture(L"r26_depot_train_table.bmp");
    EXPECT_EQ(shown.rows, 2) << "button " << button;
    EXPECT_NE(shown.count.find(L" 2"), std::wstring::npos) << Narrow(shown.count);
    ASSERT_TRUE(Press(table, 8)) << "the table stays";
  }
}

}  // namespace
