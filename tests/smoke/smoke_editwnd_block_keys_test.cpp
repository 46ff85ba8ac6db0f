// The block mark in the started program, as the user types the two-key commands: a corner set with Ctrl K K shows
// the mark even when it was hidden, as the context menu's corner items do. Read back from the edit window's picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

// The demo standing still, marked whole by the context menu's corner items (the mark shown), then hidden (Ctrl+H's
// command 539). Ctrl K K with the cursor still on corner 2 shows the same frame again.
TEST(BlockMarkKeys, ACornerSetByCtrlKShowsTheHiddenMark) {
  Folder(L"r32_block_keys\\");
  Program p(L"r32_block_keys\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  ASSERT_TRUE(WaitFor([&] { return DrawnShare(p.edit) > 0.005; })) << "the demo is not shown";
  ASSERT_TRUE(Foreground(p.edit));
  MarkTheDemo(p);
  const std::vector<uint32_t> shown = StillPicture(p.edit);
  p.Command(p.main, 539);
  ASSERT_TRUE(WaitFor([&] { return ClientNow(p.edit) != shown; })) << "hiding the mark changed nothing on screen";
  const std::vector<uint32_t> hidden = StillPicture(p.edit);
  ASSERT_NE(hidden, shown);

  // Ctrl held through both keys, as a user types ^K^K; released once the window has answered (or never does).
  ASSERT_TRUE(Foreground(p.edit));
  Key(VK_CONTROL, true, false);
  Key('K');
  Key('K');
  const bool back = WaitFor([&] { return StillPicture(p.edit) == shown; });
  Key(VK_CONTROL, false, true);
  WriteScreenPicture(L"r32_ctrl_k_k.bmp");
  EXPECT_TRUE(back) << "the block frame did not show again after Ctrl K K";
}
