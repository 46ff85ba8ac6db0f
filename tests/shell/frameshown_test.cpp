// A frame that a window's render thread draws reaches the screen by itself, also while the GUI thread sleeps
// (a step question closes the pump, and nothing else wakes it): read back from the screen, not the window.
#include <gtest/gtest.h>

#include <vector>

#include "shell/pump.h"
#include "views/redraw.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

/** A buffer pixel (0x00RRGGBB) as the screen gives it back. */
COLORREF OnScreen(uint32_t px) { return RGB(px >> 16 & 255, px >> 8 & 255, px & 255); }

/** Whether the screen shows colour at every point. Reads the screen only: no message is looked at. */
bool ScreenShows(HDC screen, const std::vector<POINT>& at, COLORREF colour) {
  for (const POINT& p : at)
    if ((GetPixel(screen, p.x, p.y) & 0xFFFFFF) != colour) return false;
  return true;
}

/** Waits with no message wait (the thread sleeps as a GUI thread in a dialog's idle loop does) until cond. */
template <class F>
bool SleepUntil(F cond, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (cond()) return true;
    if (GetTickCount() - start > ms) return false;
    Sleep(5);
  }
}

TEST(FrameShown, AFrameDrawnWhileTheGuiThreadSleepsReachesTheScreen) {
  TestEditWnd win;
  ASSERT_NE(win.get(), nullptr);
  const int w = win.slot();
  EditWin* e = GetEditWin(w);
  e->view->cursorX = e->view->cursorY = -1;  // nothing drawn over the pixels
  // On top while it is read: other tests' programs show their windows on the same screen.
  SetWindowPos(win.get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  std::vector<POINT> at;
  for (const POINT& f : {POINT{1, 1}, POINT{2, 2}, POINT{3, 1}, POINT{1, 3}}) {
    POINT p = {e->clientW * f.x / 4, e->clientH * f.y / 4};
    ClientToScreen(win.get(), &p);
    at.push_back(p);
  }
  const uint32_t before = 0x00C00000, after = 0x000000C0;
  BufFillRect(w, 0, 0, e->clientW - 1, e->clientH - 1, before);
  HDC screen = GetDC(nullptr);
  const bool shown = PumpUntil([&] {
    for (const POINT& p : at)
      if (WindowFromPoint(p) != win.get()) return false;
    return ScreenShows(screen, at, OnScreen(before));
  });
  if (shown) {
    // The GUI thread's last message wait once that frame was taken: the screen is as the window's bits.
    ASSERT_TRUE(SleepUntil([&] { return !e->dirty; }, kWaitMs));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    const LONG ran = e->frames.results[FRAME_RAN];
    BufFillRect(w, 0, 0, e->clientW - 1, e->clientH - 1, after);
    EXPECT_TRUE(SleepUntil([&] { return e->frames.results[FRAME_RAN] > ran; }, kWaitMs)) << "no frame ran";
    EXPECT_TRUE(SleepUntil([&] { return ScreenShows(screen, at, OnScreen(after)); }, 2000))
        << "the frame stays off the screen until the GUI thread waits for messages again";
  }
  ReleaseDC(nullptr, screen);
  SetWindowPos(win.get(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(shown) << "the window never stood on top to be read";
}

}  // namespace
