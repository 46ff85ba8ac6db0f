// Block work on the demo in the started program: a stretch of the whole layout while the demo train waits to leave
// its depot, saved and opened again; and a paste at the cursor, after which the frame on screen is the block that
// Delete then empties. Read back from the saved files, the screen and the block texts of the clipboard.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/netfile_fix.h"
#include "network/netz.h"
#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** A dialog's button pressed once the dialog with that button shows; false when none comes. */
bool Answer(DWORD pid, int button) {
  HWND dlg = DialogWith(pid, button);
  return dlg && Press(dlg, button);
}

// The demo train waits on its depot track (the demo stands still from its start), the tail of its cells still in
// the depot. The whole layout enlarged 2:1 and saved opens again without a word, and saves as it was saved.
TEST(BlockStretchAndPaste, AStretchWithATrainLeavingItsDepotOpensAgain) {
  Folder(L"r4_stretch\\");
  Program p(L"r4_stretch\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  // Edit > Enlarge with no block shown: the whole layout, by the ratios the dialog offers (2:1 both ways); Yes.
  EnlargeTwoToOne(p);
  ASSERT_FALSE(HasFatalFailure());
  WriteScreenPicture(L"r4_stretched_demo.bmp");

  SaveAsNewAndOpen(p, L"stretched.nt3");
  ASSERT_FALSE(HasFatalFailure());
  FileThroughTheMenu(pid, p.main, 259, L"reopened.nt3");
  const std::vector<unsigned char> was = AfterGeneralChunk(p.dir + L"stretched.nt3");
  ASSERT_FALSE(was.empty());
  EXPECT_TRUE(AfterGeneralChunk(p.dir + L"reopened.nt3") == was) << "the opened layout is not the one saved";
}

//--- Paste at the cursor, then Delete

/** The pixels that differ between two pictures of one window, by index. */
std::vector<size_t> Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<size_t> d;
  for (size_t i = 0; i < a.size() && i < b.size(); i++)
    if (a[i] != b[i]) d.push_back(i);
  return d;
}

/** The pixels of the block frame as the window shows it: the picture with the mark shown against it hidden (539). */
std::vector<size_t> FramePixels(const Program& p) {
  const std::vector<uint32_t> shown = StillPicture(p.edit);
  p.Command(p.main, 539);
  WaitFor([&] { return ClientNow(p.edit) != shown; }, 10000);  // stays alike when no frame was drawn
  const std::vector<uint32_t> hidden = StillPicture(p.edit);
  p.Command(p.main, 539);
  WaitFor([&] { return ClientNow(p.edit) != hidden; }, 10000);
  return Differing(shown, hidden);
}

// The demo standing still, its cursor at (32768, 32768). One cell copied (a house), a block of two scenery cells
// marked, and the house pasted at the cursor outside the block: the frame still shows the block, and Delete empties
// exactly the block's cells, the pasted house staying.
TEST(BlockStretchAndPaste, AfterAPasteAtTheCursorDeleteTakesTheFramedBlock) {
  Folder(L"r4_paste_cursor\\");
  Program p(L"r4_paste_cursor\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  ASSERT_TRUE(Foreground(p.edit));
  // The whole demo, copied as it was: (32763, 32759) to (32773, 32776).
  MarkTheDemo(p);
  p.Command(p.main, 322);
  const auto before = BlockCells();
  ASSERT_EQ(before.size(), 11u * 18u) << "the demo was not copied";
  p.Command(p.main, 539);  // no block shown: Copy takes the cell at the cursor
  // The house at (32768, 32764).
  KeyPresses(p.edit, VK_LEFT, 5), KeyPresses(p.edit, VK_UP, 12);
  p.Command(p.main, 508);
  const auto house = BlockCells();
  ASSERT_EQ(house.size(), 1u) << "one cell is not on the clipboard";
  const unsigned houseCode = house.begin()->second;
  EXPECT_EQ(houseCode, before.at({32768, 32764}));
  // The block (32769, 32766) to (32772, 32767), with two scenery cells in it; the cursor to (32766, 32769).
  KeyPresses(p.edit, VK_RIGHT, 1), KeyPresses(p.edit, VK_DOWN, 2);
  p.Command(p.main, 506);
  KeyPresses(p.edit, VK_RIGHT, 3), KeyPresses(p.edit, VK_DOWN, 1);
  p.Command(p.main, 507);
  KeyPresses(p.edit, VK_LEFT, 6), KeyPresses(p.edit, VK_DOWN, 2);
  const auto inBlock = [](int x, int y) { return x >= 32769 && x <= 32772 && y >= 32766 && y <= 32767; };
  int scenery = 0;
  for (const auto& c : before) scenery += inBlock(c.first.first, c.first.second) && c.second != CC_EMPTY;
  ASSERT_EQ(scenery, 2);
  ASSERT_EQ(before.at({32766, 32769}), CC_EMPTY);
  const std::vector<size_t> frame = FramePixels(p);
  ASSERT_FALSE(frame.empty()) << "no block frame is seen";

  // Edit > Paste at the cursor.
  p.Command(p.main, 509);
  ASSERT_TRUE(WaitFor([&] { return Caption(p.main).find(L"(changed)") != std::wstring::npos; })) << "nothing pasted";
  WriteScreenPicture(L"r4_pasted_at_the_cursor.bmp");
  const std::vector<size_t> after = FramePixels(p);
  size_t moved = 0;
  for (size_t i : after) moved += !std::binary_search(frame.begin(), frame.end(), i);
  for (size_t i : frame) moved += !std::binary_search(after.begin(), after.end(), i);
  EXPECT_LE(moved, frame.size() / 10) << "the frame on screen is not the block's: " << after.size() << " frame pixels, "
                                      << frame.size() << " before the paste";

  // Edit > Delete, answered Yes, and no box after it.
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(324, 0), 0);
  ASSERT_TRUE(Answer(pid, IDYES)) << "no question before the delete";
  std::vector<std::wstring> boxes;
  CommandAnsweringBoxes(pid, p.main, -1, &boxes);
  for (const std::wstring& c : boxes) ADD_FAILURE() << "a box after the delete: " << Narrow(c);
  // The demo copied again, from the cursor at (32766, 32769).
  KeyPresses(p.edit, VK_LEFT, 3), KeyPresses(p.edit, VK_UP, 10);
  p.Command(p.main, 506);
  KeyPresses(p.edit, VK_RIGHT, 10), KeyPresses(p.edit, VK_DOWN, 17);
  p.Command(p.main, 507);
  p.Command(p.main, 322);
  const auto now = BlockCells();
  ASSERT_EQ(now.size(), before.size()) << "the demo was not copied again";
  for (const auto& c : before) {
    const int x = c.first.first, y = c.first.second;
    const unsigned want = inBlock(x, y) ? CC_EMPTY : (x == 32766 && y == 32769) ? houseCode : c.second;
    EXPECT_EQ(now.at(c.first), want) << "cell " << x << "," << y;
  }
}

}  // namespace
