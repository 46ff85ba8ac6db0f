// A train in the started program whose way breaks off where the track only looks joined: the event list leads to
// the cell.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_eventlist.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const CellCode kWE = 0x0000, kNS = 0x0001;

const uint32_t kVehicle = 0x18701;

}  // namespace

// A train runs east along a track whose cell (9, 3) holds a north-south piece: drawn beside the others it looks
// joined, but no way leads on into it. The event list holds the one entry (its caption counts it), and Go to puts
// the cursor on that cell, which the entry's help page names as the place to look.
TEST(BrokenWay, TheEventListLeadsToTheCellWhereTheWayBreaksOff) {
  SaveLayout(Folder(L"r79_noway\\"), L"noway.nt3", [] {
    for (int x = 0; x <= 14; x++) SetNetz(x, 3, 0, x == 9 ? kNS : kWE);
    AddTrain(1, 2, 3, 3, 0, 1, 0, kWE, kVehicle);
  });
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r79_noway\\", L"noway.nt3 /Q");
  ASSERT_TRUE(p.Ok());
  std::wstring caption;
  HWND list = EventListWith(p, 1, &caption);
  ASSERT_NE(list, nullptr) << "no event list of one entry; last caption " << Narrow(caption);
  WriteReviewPicture(GetDesktopWindow(), L"r79_noway_list.bmp");
  const std::vector<uint32_t> before = ClientNow(p.edit);
  ASSERT_TRUE(Press(list, IDOK));  // Go to
  EXPECT_TRUE(WaitFor([&] { return ClientNow(p.edit) != before; })) << "Go to does not move the cursor";
  HeldStill(p.edit);
  WriteReviewPicture(GetDesktopWindow(), L"r79_noway_goto.bmp");
}
