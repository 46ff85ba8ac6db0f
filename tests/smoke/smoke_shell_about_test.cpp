// The About box in the started program: an arrow key stops its ticker.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

// Ctrl+F11 turns the About box into a ticker, which holds the mouse; Down, one of the keys the program hands a dialog
// as a spin step, stops it as every other key does, and the box shows a title picture again.
TEST(AboutTicker, AnArrowKeyStopsTheTicker) {
  Folder(L"r79_about\\");
  Program p(L"r79_about\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  PostMessageW(p.main, WM_COMMAND, MAKEWPARAM(416, 0), 0);
  HWND about = DialogWith(p.pi.dwProcessId, 281);
  ASSERT_NE(about, nullptr) << "no About box";
  ASSERT_TRUE(Foreground(about));
  const RECT pic = ControlRect(about, 281);
  const auto picture = [&] { return ScreenRect(about, pic.left, pic.top, pic.right - pic.left, pic.bottom - pic.top); };
  const std::vector<uint32_t> shown = picture();
  Key(VK_CONTROL, true, false);
  Key(VK_F11);
  Key(VK_CONTROL, false, true);
  ASSERT_TRUE(WaitFor([&] { return CaptureOf(about) == about; })) << "Ctrl+F11 does not start the ticker";
  ASSERT_TRUE(WaitFor([&] { return picture() != shown; })) << "the ticker does not move";
  WriteReviewPicture(GetDesktopWindow(), L"r79_about_ticker.bmp");
  Key(VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return CaptureOf(about) != about; })) << "Down does not stop the ticker";
  // The box shows a title picture again, one drawn at random as at every showing (not always the first one): it
  // stands still, which the ticker never does.
  std::vector<uint32_t> last = picture();
  DWORD since = GetTickCount();
  EXPECT_TRUE(WaitFor([&] {
    std::vector<uint32_t> now = picture();
    if (now != last) {
      last.swap(now);
      since = GetTickCount();
      return false;
    }
    return GetTickCount() - since >= 1000;
  })) << "the picture does not come back: the ticker goes on";
  WriteReviewPicture(GetDesktopWindow(), L"r79_about_stopped.bmp");
  EXPECT_TRUE(Press(about, IDOK));
}
