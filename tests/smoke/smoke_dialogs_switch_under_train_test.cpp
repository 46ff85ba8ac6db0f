// In the started program, on a layout whose file lost a switch record (a record of no known type is dropped by the
// load, its symbol stays) with a stopped train standing on that switch: Ctrl and a double click on the switch open the
// dialog of a new switch, and its Cancel leaves the train drawn on its cell and the switch symbol under it, in the
// window, in a block copy and through a save and open. Read back from the window's pixels and block copies.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/netz.h"
#include "network/wei.h"
#include "smoke/smoke_layout.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

const int kRow = 4, kSwitchX = 6;
const CellCode kRailWE = 0x0000, kSwitchCode = 48;
const uint8_t kNoType = 9;  // a switch type the program does not know
const uint32_t kVehicle = 0x18701;

/**
 * A row of track with a single switch (number 1) and a three-cell train standing with its middle on the switch; saved,
 * then the switch's record given a type of its own in the file, so that the load drops it and keeps its symbol.
 */
void BuildLayout(const std::wstring& dir) {
  SaveLayout(dir, L"r86.nt3", [&] {
    for (int x = 1; x <= 18; x++) SetNetz(x, kRow, 0, kRailWE);
    uint32_t d[4];
    ASSERT_EQ(WeiCodeDirs(kSwitchCode, &d[0], &d[1], &d[2], &d[3]), 0);
    SetNetz(kSwitchX, kRow, 0, kSwitchCode);
    ASSERT_EQ(AddWei(kSwitchX, kRow, 0, 0, d[0], d[1], d[2], 0, 1, 1, 0), 0);
    AddTrain(1, 3, kSwitchX + 1, kRow, 0, 1, 0, kRailWE, kVehicle);
  });
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  const std::wstring path = dir + L"r86.nt3";
  NetBytes nb = DecodeNetFile(path);
  static const char kTag[] = "WEIN";
  const auto at = std::search(nb.body.begin(), nb.body.end(), kTag, kTag + 4);
  ASSERT_NE(at, nb.body.end());
  const size_t first = (size_t)(at - nb.body.begin()) + 8;  // the one record: position (7 bytes), number, type
  ASSERT_EQ(GetU32(nb.body, first - 4), 1u) << "one switch record";
  ASSERT_EQ(GetU32(nb.body, first + 7), 1u);
  nb.body[first + 11] = kNoType;
  EncodeNetFile(path, nb);
}

TEST(SwitchUnderATrain, CancelOnASwitchWithoutItsRecordUnderATrainLeavesTheTrainOnIt) {
  const std::wstring dir = ProgramDir() + L"r86\\";
  FreshFolderWithOptions(dir);
  BuildLayout(dir);
  ASSERT_FALSE(HasFatalFailure());
  Program p(L"r86\\", L"r86.nt3 /Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(GoToCell(p, 0, 0));
  const std::vector<uint32_t> before = HeldStill(p.edit);
  WriteScreenPicture(L"r86_train_on_switch.bmp");

  // The layout's window looks at the top left corner at zoom 1: the switch's cell is 32 x 16 pixels at its place.
  ASSERT_TRUE(Foreground(GetAncestor(p.edit, GA_ROOT)));
  MouseTo(p.edit, kSwitchX * 32 + 16, kRow * 16 + 8);
  Key(VK_CONTROL, true, false);
  for (bool down : {true, false, true, false}) LeftButton(down);
  Key(VK_CONTROL, false, true);
  HWND chooser = DialogWith(pid, 128);
  ASSERT_NE(chooser, nullptr) << "no switch type chooser";
  WriteReviewPicture(chooser, L"r86_switch_chooser.bmp");
  ASSERT_TRUE(Press(chooser, IDCANCEL));
  ASSERT_TRUE(GoToCell(p, 0, 0));
  const std::vector<uint32_t> after = HeldStill(p.edit);
  WriteScreenPicture(L"r86_switch_cancelled.bmp");
  EXPECT_TRUE(after == before) << "the window shows the cell otherwise: the train or the switch went";
  EXPECT_EQ(CellCopied(p, kSwitchX, kRow), kSwitchCode) << "the cell under the train lost its switch";

  SaveAsNewAndOpen(p, L"r86saved.nt3");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(CellCopied(p, kSwitchX, kRow), kSwitchCode) << "the save wrote the cell under the train otherwise";
}

}  // namespace
