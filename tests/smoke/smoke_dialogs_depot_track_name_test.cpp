// A new depot track in the started program, named by its depot alone: after the question whether to add it to the
// existing depot, Yes adds a track of its own. The depot's first track stays on its cell with the train standing in
// it, and the depot keeps its name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "network/dep.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

// A depot siding down the raster's left: three depot-track cells, the middle one track 1 of depot Lindenhof
// with a train standing in it, the one above it without a track yet.
const CellCode kDepotCell = 0x0089;
const int kX = 5, kTrack1Y = 4, kNewY = 3;

void DepotWithATrainIn() {
  for (int y = kNewY; y <= kTrack1Y + 1; y++) SetNetz(kX, y, 0, kDepotCell);
  wchar_t name[] = L"Lindenhof";
  ASSERT_EQ(NewDepGl(kX, kTrack1Y, 0, 1, name), 0);
  ASSERT_EQ(AddLin(L"1", 0, 0), 0);
  ZugRec* t = AllocZug(2, 2, kX, kTrack1Y, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = 1;
  t->homeDepot = (uint16_t)FindDepAtPos(kX, kTrack1Y, 0, nullptr), t->homeTrack = 1;
  t->flags = ZF_IN_DEPOT;
  t->maxSpeed = 60000, t->accel = 40, t->brake = 50, t->dwellMin = t->dwellMax = 10;
  t->category = t->homeCategory = 1, t->kind = t->homeKind = 1, t->trackSystems = 1;
  for (int i = 0; i < 2; i++) t->vehicles[i] = ZugFzg{kMissingVehicle, 0, 32};
  t->length = 64;
  CalcZugSteps(t);
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(GetZugCount() + 1);
}

/** The text of a control of the program's dialog, as the program keeps it (an edit's own text, a static's). */
std::wstring Shown(HWND dlg, int id) {
  wchar_t buf[64] = L"";
  DWORD_PTR got = 0;
  return SendMessageTimeoutW(GetDlgItem(dlg, id), WM_GETTEXT, 64, (LPARAM)buf, SMTO_ABORTIFHUNG, kWaitMs, &got) ? buf
                                                                                                               : L"?";
}

/** What the depot track dialog of a cell shows: its reference (140) and the trains standing on it (198). */
struct TrackShown {
  std::wstring ref, standing;
  bool shown = false;
};
TrackShown ShownAt(const Program& p, int x, int y) {
  TrackShown s;
  HWND dlg = DepotTrackDialogAt(p, x, y);
  if (!dlg) return s;
  s.ref = Shown(dlg, 140), s.standing = Shown(dlg, 198);
  s.shown = Press(dlg, IDCANCEL);
  return s;
}

TEST(DepotTrackByDepotName, YesAddsATrackAndLeavesTheFirstWithItsTrain) {
  SaveLayout(Folder(L"r6_depot\\"), L"depot.nt3", DepotWithATrainIn);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r6_depot\\", L"depot.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());

  // Track 1 as it is: Lindenhof:1, the train standing in it.
  const TrackShown before = ShownAt(p, kX, kTrack1Y);
  ASSERT_TRUE(before.shown) << "no depot track dialog on track 1";
  ASSERT_EQ(before.ref, L"Lindenhof:1");
  ASSERT_EQ(_wtoi(before.standing.c_str()), 1) << "\"" << Narrow(before.standing) << "\"";

  // The cell above it: a new track, named by the depot alone; the question, answered Yes.
  HWND dlg = DepotTrackDialogAt(p, kX, kNewY);
  ASSERT_NE(dlg, nullptr) << "no depot track dialog on the new cell";
  EXPECT_EQ(Shown(dlg, 140), L"") << "the cell has a track already";
  SetWindowTextW(GetDlgItem(dlg, 140), L"Lindenhof");
  PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
  HWND ask = BoxNumbered(p.pi.dwProcessId, L"316");
  ASSERT_NE(ask, nullptr) << "no question whether to add the track to the depot";
  ASSERT_TRUE(Press(ask, IDYES));
  ASSERT_TRUE(WaitGone(dlg)) << "the depot track dialog stays";

  // The new cell holds a track of its own, track 2, with no train; track 1 stays where it was, with its train.
  const TrackShown added = ShownAt(p, kX, kNewY);
  ASSERT_TRUE(added.shown);
  EXPECT_EQ(added.ref, L"Lindenhof:2");
  EXPECT_EQ(_wtoi(added.standing.c_str()), 0) << "a train stands on the new track";
  const TrackShown after = ShownAt(p, kX, kTrack1Y);
  ASSERT_TRUE(after.shown);
  EXPECT_EQ(after.ref, before.ref);
  EXPECT_EQ(after.standing, before.standing);
}

}  // namespace
