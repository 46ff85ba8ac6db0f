// The demo enlarged 2:1 through the block commands while its train is half out of its depot track, saved, and opened
// again after New: the layout holds the same cells as the demo enlarged while the train still waited in the depot,
// the depot siding joined from end to end, and the train comes back whole. Read back from the block copies.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "network/netz.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

// The demo's extent, and that of the demo enlarged 2:1 about its top left corner.
const int kX0 = 32763, kY0 = 32759, kX1 = 32773, kY1 = 32776;
const int kBigX1 = kX0 + 2 * (kX1 - kX0), kBigY1 = kY0 + 2 * (kY1 - kY0);
// The depot siding runs down column kX0 from its upper diagonal (y 32767) to its lower one (y 32772).
const int kSidingY0 = kY0 + 2 * (32767 - kY0), kSidingY1 = kY0 + 2 * (32772 - kY0);

typedef std::map<std::pair<int, int>, unsigned> Cells;

/** The demo marked and Edit > Enlarge on the block, 2:1 both ways, answered Yes; no box may follow. */
void EnlargeTheDemo(const Program& p) {
  MarkBox(p, kX0, kY0, kX1, kY1);
  if (!::testing::Test::HasFatalFailure()) EnlargeTwoToOne(p);
}

/** The enlarged demo marked and copied (Edit > Copy): its cells, and the lines of its trains' section. */
Cells CopyTheEnlargedDemo(const Program& p, std::vector<std::wstring>* trains) {
  MarkBox(p, kX0, kY0, kBigX1, kBigY1);
  p.Command(p.main, 322);
  const std::wstring text = ClipboardText();
  const size_t from = text.find(L"ZUG_A\r\n"), to = text.find(L"ZUG_E\r\n");
  if (from != std::wstring::npos && to != std::wstring::npos)
    for (size_t at = from + 7, end; at < to && (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2)
      trains->push_back(text.substr(at, end - at));
  return BlockCells();
}

TEST(EnlargeWithATrainLeavingItsDepot, AStretchWithATrainHalfOutOfItsDepotKeepsTheLayoutJoined) {
  Folder(L"r66_stretch\\");
  Program p(L"r66_stretch\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  // The demo as it starts, its train waiting on its depot track, kept for the round with the train out.
  FileThroughTheMenu(pid, p.main, 259, L"demo.nt3");
  ASSERT_FALSE(HasFatalFailure());

  // The layout enlarged while no train stands on it: what the enlarging makes of the track alone.
  EnlargeTheDemo(p);
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::wstring> trains;
  const Cells want = CopyTheEnlargedDemo(p, &trains);
  ASSERT_EQ(want.size(), size_t(kBigX1 - kX0 + 1) * size_t(kBigY1 - kY0 + 1)) << "the enlarged demo was not copied";
  for (int y = kSidingY0; y <= kSidingY1; y++) ASSERT_NE(want.at({kX0, y}), CC_EMPTY) << "the siding is cut at " << y;
  FileThroughTheMenu(pid, p.main, 259, L"alone.nt3");  // saved, so that the demo opens without a question
  ASSERT_FALSE(HasFatalFailure());

  // The demo again; the train followed (378) and the clock run (384) at its slowest until the train's head is out
  // of its depot track, then the clock stopped: the head one or two cells on, the tail still in the depot.
  FileThroughTheMenu(pid, p.main, 257, L"demo.nt3");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(CaptionNames(p.main, L"demo.nt3", kWaitMs));
  ClockSpeed(p, 1);
  ASSERT_FALSE(HasFatalFailure());
  p.Command(p.main, 378);
  p.Command(p.main, 384);
  const bool out = WaitFor([&] { return CellsRun(p.edit) >= 1; }, 4 * kWaitMs);
  p.Command(p.main, 384);
  ASSERT_TRUE(out) << "the train does not leave its depot track";
  const double run = SettledCellsRun(p.edit);
  ASSERT_LT(run, 3) << "the train's head is past its depot siding before the clock stopped";
  ASSERT_TRUE(GoToCell(p, kX0, 32772));  // the siding in view
  HeldStill(p.edit);
  WriteScreenPicture(L"r66_train_half_out.bmp");

  EnlargeTheDemo(p);
  ASSERT_FALSE(HasFatalFailure());
  WriteScreenPicture(L"r66_enlarged_with_the_train.bmp");
  SaveAsNewAndOpen(p, L"stretched.nt3");
  ASSERT_FALSE(HasFatalFailure());
  trains.clear();
  const Cells got = CopyTheEnlargedDemo(p, &trains);
  ASSERT_TRUE(GoToCell(p, kX0, kSidingY1));
  HeldStill(p.edit);
  WriteScreenPicture(L"r66_opened_again.bmp");
  ASSERT_EQ(got.size(), want.size()) << "the opened layout was not copied";
  int differ = 0;
  for (const auto& c : want) {
    const unsigned now = got.at(c.first);
    if (now != c.second && ++differ <= 20)
      ADD_FAILURE() << "cell " << c.first.first << "," << c.first.second << ": " << std::hex << now << " where the "
                    << "enlarging without the train has " << c.second;
  }
  EXPECT_EQ(differ, 0) << "cells that differ from the enlarging without the train (" << run << " cells run)";
  EXPECT_FALSE(trains.empty()) << "the train does not lie whole in the enlarged layout";
}

}  // namespace
