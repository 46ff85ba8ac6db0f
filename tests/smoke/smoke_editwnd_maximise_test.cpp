// An edit window maximised in the started program takes the work area, not a size far past the screen, and the
// cursor stays.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "smoke/smoke_program.h"
#include "smoke/smoke_win.h"
#include "support/test_util.h"

namespace {

/** Left-button clicks at a screen point, two of them as a double click. */
void ClickAt(POINT at, int clicks) {
  MouseTo(GetDesktopWindow(), at.x, at.y);
  Sleep(50);
  for (int i = 0; i < clicks; i++) LeftButton(true), LeftButton(false);
}

/** The place a plain window of the edit window's styles takes maximised on this display. */
RECT PlainMaximised() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ZorvSmokePlainWindow";
  RegisterClassW(&wc);
  HWND plain = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 50, 80, 400,
                               300, nullptr, nullptr, wc.hInstance, nullptr);
  RECT r = {};
  ShowWindow(plain, SW_MAXIMIZE);
  GetWindowRect(plain, &r);
  DestroyWindow(plain);
  return r;
}

}  // namespace

// The user maximises the edit window by a double click on its title, restores it the same way, then maximises it by
// its maximise box: each time it takes the work area as any window does (not 8191 pixels each way, past the screen
// and over the main window), and the cursor stays on its cell.
TEST(EditWindowMaximise, TheEditWindowTakesTheWorkAreaAndTheCursorStays) {
  Folder(L"r87_max\\");
  Program p(L"r87_max\\", L"/Q /STOP");
  ASSERT_TRUE(p.Ok());
  const RECT expect = PlainMaximised();
  RECT normal;
  GetWindowRect(p.edit, &normal);
  const std::wstring cursor = CursorCell(p);
  ASSERT_NE(cursor, L"") << "no Go to dialog";
  ASSERT_TRUE(Foreground(p.edit));
  RECT r;
  const auto at = [&](const RECT& want, bool zoomed) {
    return WaitFor([&] { return GetWindowRect(p.edit, &r) && EqualRect(&r, &want) && !IsZoomed(p.edit) == !zoomed; });
  };
  const auto maximised = [&](const char* how) {
    EXPECT_TRUE(at(expect, true)) << how << ": maximised at " << r.left << "," << r.top << "," << r.right << ","
                                  << r.bottom << " where a window takes " << expect.left << "," << expect.top << ","
                                  << expect.right << "," << expect.bottom;
  };
  const auto restored = [&](const char* how) {
    EXPECT_TRUE(at(normal, false)) << how << ": restored at " << r.left << "," << r.top << "," << r.right << ","
                                   << r.bottom;
    EXPECT_EQ(CursorCell(p), cursor) << how << ": the cursor has moved";
    ASSERT_TRUE(Foreground(p.edit));
  };
  const POINT title = CaptionPoint(p.edit, HTCAPTION);
  ASSERT_GE(title.x, 0);
  ClickAt(title, 2);
  maximised("a double click on the title");
  HeldStill(p.edit);
  WriteReviewPicture(GetDesktopWindow(), L"r87_maximised.bmp");
  ClickAt(CaptionPoint(p.edit, HTCAPTION), 2);
  restored("a double click on the title");
  WriteReviewPicture(GetDesktopWindow(), L"r87_restored.bmp");

  const POINT box = CaptionPoint(p.edit, HTMAXBUTTON);
  ASSERT_GE(box.x, 0) << "no maximise box";
  ClickAt(box, 1);
  maximised("the maximise box");
  ClickAt(CaptionPoint(p.edit, HTCAPTION), 2);
  restored("the maximise box");
}
