// The demo enlarged 2:1 (Edit > Enlarge, no block marked) while its train dwells at the stop on the loop's top row
// heading west, and again while it stands on the diagonal of the loop's corner: each time the train stays where it
// was, dwells no second time, runs on round the enlarged loop, and after Save As, New and Open it still runs on.
// Read back from the followed window's caption (the train's state letters and its distance run).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/text.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** The first state letter of the followed train, as the edit window's caption gives it; 0 when none is followed. */
wchar_t StateLetter(HWND edit) {
  const std::wstring key = std::wstring(GetText(16003)) + L"=", c = Caption(edit);
  const size_t at = c.find(key);
  return at == std::wstring::npos || at + key.size() >= c.size() ? 0 : c[at + key.size()];
}

bool Dwelling(HWND edit) { return StateLetter(edit) == GetText(19013)[0]; }

/** Runs the clock until the train has run `cells` more than `from`, noting whether it dwelt on the way. */
bool RunsOn(const Program& p, double from, double cells, bool* dwelt, DWORD ms) {
  *dwelt = false;
  p.Command(p.main, 384);
  bool leftItsStop = !Dwelling(p.edit);
  const bool on = WaitFor([&] {
    const bool d = Dwelling(p.edit);
    if (!d) leftItsStop = true;
    if (d && leftItsStop) *dwelt = true;
    return CellsRun(p.edit) >= from + cells;
  }, ms);
  p.Command(p.main, 384);
  return on;
}

TEST(StretchRun, TheDemoEnlargedWhileItsTrainDwellsHeadingWestAndStandsOnADiagonalGoesOn) {
  Folder(L"stretchrun\\");
  Program p(L"stretchrun\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";

  // The train followed out of its depot and round the loop: its third dwell is at the top row's stop, heading west.
  ClockSpeed(p, 16);
  ASSERT_FALSE(HasFatalFailure());
  p.Command(p.main, 378);
  p.Command(p.main, 384);
  int dwells = 0;
  bool was = false;
  const bool third = WaitFor([&] {
    const bool d = Dwelling(p.edit);
    if (d && !was) dwells++;
    was = d;
    return dwells == 3 && d;
  }, 8 * kWaitMs);
  p.Command(p.main, 384);
  ASSERT_TRUE(third) << "the train did not come to its third stop (" << dwells << " dwells)";
  const double atStop = SettledCellsRun(p.edit);
  ASSERT_TRUE(Dwelling(p.edit)) << "the train left its stop before the clock stopped";
  HeldStill(p.edit);
  WriteScreenPicture(L"stretchrun_dwelling_west.bmp");

  EnlargeTwoToOne(p);
  ASSERT_FALSE(HasFatalFailure());
  HeldStill(p.edit);
  WriteScreenPicture(L"stretchrun_enlarged_at_the_stop.bmp");

  // It ends its dwell where it stands and runs west on the top row, dwelling nowhere on its first cells (the next stop
  // lies down the loop's west side).
  bool dwelt = false;
  ASSERT_TRUE(RunsOn(p, atStop, 3, &dwelt, 4 * kWaitMs)) << "the train does not go on from its stop";
  EXPECT_FALSE(dwelt) << "the train dwelt again on leaving its stop";

  // On slowly until its head stands on the diagonal of the loop's north-west corner: in the enlarged loop four cells
  // west to the corner's curve, then one diagonal step.
  ClockSpeed(p, 1);
  ASSERT_FALSE(HasFatalFailure());
  p.Command(p.main, 384);
  const bool onDiagonal = WaitFor([&] { return CellsRun(p.edit) >= atStop + 5.2; }, 4 * kWaitMs);
  p.Command(p.main, 384);
  ASSERT_TRUE(onDiagonal) << "the train does not reach the corner";
  const double atCorner = SettledCellsRun(p.edit);
  ASSERT_LT(atCorner, atStop + 6.2) << "the train ran past the diagonal before the clock stopped";
  HeldStill(p.edit);
  WriteScreenPicture(L"stretchrun_on_the_diagonal.bmp");

  EnlargeTwoToOne(p);
  ASSERT_FALSE(HasFatalFailure());
  HeldStill(p.edit);
  WriteScreenPicture(L"stretchrun_enlarged_on_the_diagonal.bmp");
  ClockSpeed(p, 12);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunsOn(p, atCorner, 12, &dwelt, 4 * kWaitMs)) << "the train does not go on from the corner";
  EXPECT_FALSE(dwelt) << "the train dwelt on the way down the loop's west side before its stop";
  const double saved = SettledCellsRun(p.edit);

  // Save As, New, Open: the train stands where it was saved and goes on.
  SaveAsNewAndOpen(p, L"enlarged.nt3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FollowTrain(p, L"1")) << "the opened layout has no train 1 to follow";
  const double opened = SettledCellsRun(p.edit);
  ASSERT_TRUE(RunsOn(p, opened, 8, &dwelt, 4 * kWaitMs)) << "the opened train does not go on (" << saved << ")";
  HeldStill(p.edit);
  WriteScreenPicture(L"stretchrun_opened_and_run_on.bmp");
}

}  // namespace
