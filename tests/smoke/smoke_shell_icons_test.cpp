// The editor's windows in the started program carry an icon of their own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** The pixels of a window's caption icon as the screen shows it (the caption's left end). */
std::vector<uint32_t> CaptionIcon(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  const int f = GetSystemMetrics(SM_CXFRAME), c = GetSystemMetrics(SM_CYCAPTION);
  return ScreenRect(GetDesktopWindow(), r.left + f, r.top + f, c, c);
}

}  // namespace

// The main window and the edit window show the editor's own icon, a red train on a green tile, at the caption's left
// end.
TEST(WindowIcons, MainAndEditWindowsShowTheEditorsIcon) {
  Folder(L"r87_icon\\");
  Program p(L"r87_icon\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  // Another process cannot read a class's icon handles here, so the icon is read where the user sees it.
  for (HWND wnd : {p.main, p.edit}) {
    ASSERT_TRUE(Foreground(wnd));
    std::vector<uint32_t> icon;
    WaitFor([&] {
      icon = CaptionIcon(wnd);
      return CountOf(icon, 0xFF0000) >= 20 && CountOf(icon, 0x008000) >= 10;
    });
    EXPECT_GE(CountOf(icon, 0xFF0000), 20u) << "no red train in the caption";
    EXPECT_GE(CountOf(icon, 0x008000), 10u) << "no green tile in the caption";
  }
  WriteReviewPicture(GetDesktopWindow(), L"r87_icons.bmp");
}
