// The edit windows: slots, placement, tiling, activation, resizing under the render thread, closing.
#include <gtest/gtest.h>

#include <process.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/cursors.h"
#include "network/netz.h"
#include "platform/nulock.h"
#include "shell/hotkeys.h"
#include "shell/pump.h"
#include "ui/dialog.h"
#include "ui/wndslots.h"
#include "views/render.h"
#include "views/viewnav.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

class EditWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    TestMainWindow();
    CloseAllEditWindows();
    InitEditSlots();
    SetMausOpt(9);
  }
  void TearDown() override { CloseAllEditWindows(); }

  static RECT Rect(int w) {
    RECT r;
    GetWindowRect(GetEditWin(w)->hwnd, &r);
    return r;
  }
  static RECT WorkArea() {
    RECT wa;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return wa;
  }
  /** Waits until the window's render thread has shown its buffer (dirty cleared). */
  static bool FrameShown(int w) {
    return PumpUntil([w] { return !GetEditWin(w)->dirty; });
  }
};

TEST_F(EditWindows, SixWindowsTiledRefusedReusedAndClosedInAnyOrder) {
  Watchdog dog(120000, "opening and closing six edit windows");
  RECT wa = WorkArea();
  int W = wa.right - wa.left + 1, H = wa.bottom - wa.top + 1;
  // Tiling as the windows come: 1 whole, 2 halves, 3 thirds, 4 two rows of halves,
  // 5 halves over thirds, 6 two rows of thirds; all below the main window.
  for (int n = 1; n <= EDIT_SLOTS; n++) {
    ASSERT_EQ(CreateEditWnd(0), 0) << "window " << n;
    EXPECT_EQ(FindEditSlot(GetEditWin(n - 1)->hwnd), n - 1);
    if (n > 1) ArrangeWindows(0, 0);  // the first one is tiled by its creation
    RECT m;
    GetWindowRect(hMainWnd, &m);
    EXPECT_EQ(m.top, wa.top);
    EXPECT_EQ(m.left, wa.left + (W > 800 ? (W - 800) / 2 : 0));
    int top = wa.top + (m.bottom - m.top), Hs = H - (m.bottom - m.top);
    int a = W / 3, b = W - 2 * a - 1;
    std::vector<RECT> expect;
    auto row = [&](int y, int h, bool thirds) {
      if (thirds) {
        expect.push_back({0, y, a, y + h});
        expect.push_back({a, y, a + b, y + h});
        expect.push_back({a + b, y, a + b + a, y + h});
      } else {
        expect.push_back({0, y, W / 2, y + h});
        expect.push_back({W / 2, y, W / 2 * 2, y + h});
      }
    };
    if (n == 1) expect.push_back({0, 0, W, Hs});
    if (n == 2) row(0, Hs, false);
    if (n == 3) row(0, Hs, true);
    if (n == 4) row(0, Hs / 2, false), row(Hs / 2, Hs / 2, false);
    if (n == 5) row(0, Hs / 2, false), row(Hs / 2, Hs / 2, true);
    if (n == 6) row(0, Hs / 2, true), row(Hs / 2, Hs / 2, true);
    for (int i = 0; i < n; i++) {
      RECT r = Rect(i);
      EXPECT_EQ(r.left, wa.left + expect[i].left) << n << " windows, window " << i;
      EXPECT_EQ(r.top, top + expect[i].top) << n << " windows, window " << i;
      EXPECT_EQ(r.right, wa.left + expect[i].right) << n << " windows, window " << i;
      EXPECT_EQ(r.bottom, top + expect[i].bottom) << n << " windows, window " << i;
    }
  }
  EXPECT_EQ(CreateEditWnd(0), 2);  // a seventh is refused

  // Slot 2 at a place of our own; closed, it keeps the place and hands it to the next window.
  MoveWindow(GetEditWin(2)->hwnd, wa.left + 150, wa.top + 160, 400, 300, TRUE);
  HWND old = GetEditWin(2)->hwnd;
  EXPECT_EQ(CloseEditWnd(2), 0);
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(GetEditWin(2)->hwnd, nullptr);
  EXPECT_EQ(CloseEditWnd(2), 1);
  EXPECT_EQ(CloseEditWnd(6), 2);
  EXPECT_EQ(CreateEditWnd(0), 0);
  ASSERT_NE(GetEditWin(2)->hwnd, nullptr);
  RECT r = Rect(2);
  EXPECT_EQ(r.left, wa.left + 150);
  EXPECT_EQ(r.top, wa.top + 160);
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);

  // Closing in a mixed order, by the close box while others remain and directly for the last:
  // each window's threads have ended when it is gone, and the others go on drawing.
  HANDLE threads[EDIT_SLOTS][2];
  for (int i = 0; i < EDIT_SLOTS; i++) {
    EditWin* e = GetEditWin(i);
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), e->renderThread, GetCurrentProcess(), &threads[i][0], 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), e->pacingThread, GetCurrentProcess(), &threads[i][1], 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    RedrawWinArea(i, 0, 0, e->clientW - 1, e->clientH - 1);
  }
  const int order[EDIT_SLOTS] = {3, 0, 5, 2, 4, 1};
  for (int k = 0; k < EDIT_SLOTS; k++) {
    int w = order[k];
    EditWin* e = GetEditWin(w);
    e->dirty = 1;  // a frame in flight while the window goes away
    ReleaseSemaphore(e->frameSem, 1, nullptr);
    if (k < EDIT_SLOTS - 1) SendMessageW(e->hwnd, WM_CLOSE, 0, 0);
    else ASSERT_EQ(CloseEditWnd(w), 0);
    EXPECT_EQ(e->hwnd, nullptr) << "window " << w;
    EXPECT_EQ(WaitForSingleObject(threads[w][0], 0), WAIT_OBJECT_0) << "render thread of " << w << " runs on";
    EXPECT_EQ(WaitForSingleObject(threads[w][1], 0), WAIT_OBJECT_0) << "pacing thread of " << w << " runs on";
    EXPECT_EQ(e->pixBuf, nullptr);
    EXPECT_EQ(e->view->history, nullptr);
    EXPECT_EQ(e->renderThread, nullptr);
    for (int j = k + 1; j < EDIT_SLOTS; j++) {
      GetEditWin(order[j])->dirty = 1;
      EXPECT_TRUE(FrameShown(order[j])) << "window " << order[j] << " after closing " << w;
    }
  }
  for (auto& pair : threads) {
    CloseHandle(pair[0]);
    CloseHandle(pair[1]);
  }
  EXPECT_NE(hMainWnd, nullptr);
}

// Windows opened one after another without a saved place (Ctrl+F3 again and again) do not lie over each other:
// each stands at a spot of its own, below the strip and on the work area.
TEST_F(EditWindows, NewWindowsWithoutAPlaceDoNotStack) {
  RECT wa = WorkArea(), m;
  for (int n = 0; n < EDIT_SLOTS; n++) ASSERT_EQ(CreateEditWnd(0), 0) << "window " << n;
  GetWindowRect(hMainWnd, &m);
  for (int i = 1; i < EDIT_SLOTS; i++) {
    const RECT r = Rect(i);
    EXPECT_GE(r.top, m.bottom) << "window " << i;
    EXPECT_TRUE(r.left + 100 < wa.right && r.top + 100 < wa.bottom) << "window " << i << " at " << r.left << "," << r.top;
    for (int j = 1; j < i; j++) {
      const RECT o = Rect(j);
      EXPECT_FALSE(o.left == r.left && o.top == r.top) << "windows " << j << " and " << i << " at " << r.left << "," << r.top;
    }
  }
}

TEST_F(EditWindows, SavedPlaceMustLieWellInsideTheWorkArea) {
  RECT wa = WorkArea();
  struct Case {
    RECT saved;
    bool used;
  } cases[] = {
      {{wa.right - 50, wa.top + 200, wa.right + 350, wa.top + 500}, false},  // 50 pixels inside the right edge
      {{wa.left + 10, wa.bottom - 100, wa.left + 400, wa.bottom + 200}, false},
      {{wa.left + 40, wa.top + 30, wa.left + 40, wa.top + 300}, false},  // empty
      {{wa.right - 101, wa.top + 200, wa.right + 300, wa.top + 500}, true},
  };
  ASSERT_EQ(CreateEditWnd(0), 0);  // slot 0 stays; slot 1 comes and goes
  for (const Case& c : cases) {
    GetEditWin(1)->normRect = c.saved;
    ASSERT_EQ(CreateEditWnd(0), 0);
    RECT r = Rect(1);
    bool at = r.left == c.saved.left && r.top == c.saved.top && r.right == c.saved.right;
    EXPECT_EQ(at, c.used) << "saved " << c.saved.left << "," << c.saved.top << "," << c.saved.right << ","
                          << c.saved.bottom;
    CloseEditWnd(1);
  }
}

// The kept place is in screen pixels: a placement counted from a work area that a taskbar at the top or left moves
// off the monitor's corner is moved back by the bar; a bar at the bottom or right, or none, changes nothing. The test
// display has no bar, so the conversion is given the monitors.
TEST(EditWindowPlace, PlacementIsKeptInScreenPixels) {
  const RECT first = {0, 0, 1600, 1200}, second = {-1280, -200, 0, 824};  // a second monitor left of the first
  struct Case {
    const char* bar;
    RECT monitor, work, placed, screen;
  } cases[] = {
      {"top", first, {0, 40, 1600, 1200}, {100, 60, 700, 460}, {100, 100, 700, 500}},
      {"left", first, {60, 0, 1600, 1200}, {100, 60, 700, 460}, {160, 60, 760, 460}},
      {"bottom", first, {0, 0, 1600, 1160}, {100, 60, 700, 460}, {100, 60, 700, 460}},
      {"right", first, {0, 0, 1540, 1200}, {100, 60, 700, 460}, {100, 60, 700, 460}},
      {"top of the second monitor", second, {-1280, -170, 0, 824}, {-1200, -150, -600, 250}, {-1200, -120, -600, 280}},
  };
  for (const Case& c : cases) {
    const RECT r = WorkspaceToScreen(c.placed, c.monitor, c.work);
    EXPECT_TRUE(EqualRect(&r, &c.screen)) << "bar at the " << c.bar << ": " << r.left << "," << r.top << ","
                                          << r.right << "," << r.bottom;
  }
}

TEST_F(EditWindows, BuffersFollowTheClientSize) {
  ASSERT_EQ(CreateEditWnd(2), 0);
  EditWin* e = GetEditWin(0);
  EXPECT_EQ(e->view->viewMode, 1);
  EXPECT_EQ(e->view->zoom, 2);
  EXPECT_NE(e->view->history, nullptr);
  EXPECT_NE(e->renderThread, nullptr);
  EXPECT_NE(e->pacingThread, nullptr);
  EXPECT_NE(e->wndDC, nullptr);
  EXPECT_NE(e->memDC, nullptr);
  ASSERT_NE(e->pixBuf, nullptr);
  RECT client;
  GetClientRect(e->hwnd, &client);
  EXPECT_EQ(e->clientW, client.right);
  EXPECT_EQ(e->clientH, client.bottom);
  EXPECT_EQ(e->pixCount, e->clientW * e->clientH);
  EXPECT_EQ(e->bmi.biWidth, e->clientW);
  EXPECT_EQ(e->bmi.biHeight, e->clientH);
  EXPECT_EQ(e->bmi.biBitCount, 32);
  // Cells at zoom 2: 64 x 32 pixels each, a partly shown one counted.
  EXPECT_EQ(e->view->cellsX, (e->clientW / 2 + 31) / 32);
  EXPECT_EQ(e->view->cellsY, (e->clientH / 2 + 15) / 16);
  MINMAXINFO mi = {};
  mi.ptMaxSize = {1234, 567};  // the system's maximised size, which the window keeps
  SendMessageW(e->hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mi);
  EXPECT_EQ(mi.ptMaxSize.x, 1234);
  EXPECT_EQ(mi.ptMaxSize.y, 567);
  EXPECT_EQ(mi.ptMaxTrackSize.x, 8191 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(mi.ptMinTrackSize.x, 128 + 2 * GetSystemMetrics(SM_CXDLGFRAME));

  EXPECT_EQ(ResizeEditBuffers(0, 0, 100, 0), 1);
  EXPECT_EQ(ResizeEditBuffers(0, 100000, 100000, 0), 1);
  EXPECT_EQ(ResizeEditBuffers(7, 100, 100, 0), 0);  // a bad slot is no failure
  EXPECT_EQ(ResizeEditBuffers(0, 120, 90, 1), 0);
  EXPECT_EQ(e->pixCount, 120 * 90);
  EXPECT_EQ(e->ready, 1);  // the redraw filled the new buffer
  EXPECT_EQ(OnEditResize(5, 100, 100), 1);

  // Growing a window whose view ends at the raster's last column pulls the origin back.
  e->view->zoom = 1;
  MoveWindow(e->hwnd, 50, 150, 400, 300, TRUE);
  e->view->originX = 65536 - e->view->cellsX;
  e->view->originY = 100;
  e->view->cursorX = e->view->originX + 2;
  e->view->cursorY = 103;
  e->view->subX = 5;
  MoveWindow(e->hwnd, 50, 150, 700, 300, TRUE);
  EXPECT_EQ(e->view->originX + e->view->cellsX, 65536);
  EXPECT_EQ(e->view->originY, 100);
  EXPECT_EQ(e->view->subX, 0);
}

/** Keeps asking for frames of a window as fast as it can, as a very high frame rate would. */
struct FrameHammer {
  EditWin* win;
  volatile LONG stop;
  static unsigned __stdcall Run(void* p) {
    auto* h = static_cast<FrameHammer*>(p);
    while (!h->stop) {
      h->win->dirty = 1;
      ReleaseSemaphore(h->win->frameSem, 1, nullptr);
      Sleep(1);
    }
    return 0;
  }
};

TEST_F(EditWindows, ResizingWhileTheRenderThreadDrawsNeverHangs) {
  Watchdog dog(120000, "resizing an edit window under its render thread");
  ASSERT_EQ(CreateEditWnd(1), 0);
  EditWin* e = GetEditWin(0);
  HWND h = e->hwnd;
  RedrawWinArea(0, 0, 0, e->clientW - 1, e->clientH - 1);
  ASSERT_TRUE(FrameShown(0)) << "the render thread draws no frame";
  FrameHammer hammer{e, 0};
  HANDLE t = (HANDLE)_beginthreadex(nullptr, 0, FrameHammer::Run, &hammer, 0, nullptr);
  ASSERT_NE(t, nullptr);
  RECT wa = WorkArea();
  for (int i = 0; i < 120; i++) {
    int w = 200 + (i * 37) % 700, hgt = 150 + (i * 53) % 500;
    MoveWindow(h, wa.left + 10 + i % 50, wa.top + 100, w, hgt, TRUE);
    RECT c;
    GetClientRect(h, &c);
    ASSERT_EQ(e->clientW, c.right) << "step " << i;
    ASSERT_EQ(e->clientH, c.bottom) << "step " << i;
    ASSERT_EQ(e->pixCount, c.right * c.bottom) << "step " << i;
    ASSERT_EQ(e->bmi.biWidth, c.right);
    if (i % 10 == 0) PumpMessages(1);
  }
  // Minimised and back: the buffers stay, the render thread skips frames meanwhile.
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_EQ(e->showState, 2);
  EXPECT_NE(e->pixBuf, nullptr);
  ShowWindow(h, SW_RESTORE);
  EXPECT_EQ(e->showState, 1);
  hammer.stop = 1;
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  e->dirty = 1;
  EXPECT_TRUE(FrameShown(0)) << "no frame after the resizes";
}

TEST_F(EditWindows, Activation) {
  ActivateEditWnd(-4);  // no edit window: nothing
  EXPECT_EQ(GetActiveEditWnd(), -1);
  for (int i = 0; i < 3; i++) ASSERT_EQ(CreateEditWnd(0), 0);
  CloseEditWnd(1);
  ActivateEditWnd(0);
  EXPECT_EQ(GetActiveEditWnd(), 0);
  ActivateEditWnd(-2);
  EXPECT_EQ(GetActiveEditWnd(), 2);  // slot 1 is empty
  ActivateEditWnd(-2);
  EXPECT_EQ(GetActiveEditWnd(), -1);  // none after it: the main window
  EXPECT_EQ(GetLastEditWnd(), 2);
  ActivateEditWnd(-3);
  EXPECT_EQ(GetActiveEditWnd(), 2);  // from the main window the search starts at slot 5
  ActivateEditWnd(-3);
  EXPECT_EQ(GetActiveEditWnd(), 0);
  ActivateEditWnd(-1);
  EXPECT_EQ(GetActiveEditWnd(), -1);
  EXPECT_EQ(GetLastEditWnd(), 0);
  ActivateEditWnd(-4);
  EXPECT_EQ(GetActiveEditWnd(), 0);  // back to the last-active one
  ActivateEditWnd(-4);               // one is active: nothing
  EXPECT_EQ(GetActiveEditWnd(), 0);
  ActivateEditWnd(1);  // empty slot
  EXPECT_EQ(GetActiveEditWnd(), 0);
  CloseEditWnd(0);
  EXPECT_NE(GetLastEditWnd(), 0);  // a destroyed window is no fallback
}

/** One edit window for the input tests, opened once: every window closed costs time under Wine. */
class EditWindowInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestMainWindow();
    CloseAllEditWindows();
    InitEditSlots();
    ASSERT_EQ(CreateEditWnd(1), 0);
  }
  static void TearDownTestSuite() { CloseAllEditWindows(); }
  void SetUp() override {
    SetMausOpt(9);
    e = GetEditWin(0);
    ASSERT_NE(e->hwnd, nullptr);
    e->view->viewMode = 1;
    e->view->zoom = 1;
    ActivateEditWnd(0);
    ASSERT_EQ(GetActiveEditWnd(), 0);
  }
  EditWin* e = nullptr;
};

TEST_F(EditWindowInput, WheelMovesOneCellWhateverTheDelta) {
  struct Case {
    int delta, keys, dx, dy;
  } cases[] = {{600, MK_CONTROL, 1, 0}, {-120, MK_CONTROL, -1, 0}, {120, 0, 0, -1}, {-1200, 0, 0, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    int x = e->view->cursorX, y = e->view->cursorY;
    SendMessageW(e->hwnd, WM_MOUSEWHEEL, MAKEWPARAM(c.keys, (WORD)(short)c.delta), 0);
    EXPECT_EQ(e->view->cursorX - x, c.dx) << "delta " << c.delta;
    EXPECT_EQ(e->view->cursorY - y, c.dy) << "delta " << c.delta;
  }
}

TEST_F(EditWindowInput, RightButtonNearTheBorderScrollsUntilReleased) {
  int midY = e->clientH / 2;
  struct Case {
    int x, y, bits;
  } cases[] = {{16, midY, 0}, {15, midY, 1}, {e->clientW - 16, midY, 2}, {e->clientW - 17, midY, 0},
               {100, 11, 4},  {100, 12, 0},  {5, e->clientH - 12, 1 | 8}};
  for (const Case& c : cases) {
    SendMessageW(e->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(GetEdgeScroll(), c.bits) << c.x << "," << c.y;
    // Released without border scrolling, the button opens the context menu, which waits for the user.
    if (!c.bits) continue;
    SendMessageW(e->hwnd, WM_RBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(GetEdgeScroll(), 0);
  }
  SetMausOpt(8);  // border scrolling off
  SendMessageW(e->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(GetEdgeScroll(), 0);
  SendMessageW(e->hwnd, WM_NCRBUTTONDOWN, HTBOTTOMRIGHT, 0);
  EXPECT_EQ(GetEdgeScroll(), 8 | 2);
  SendMessageW(e->hwnd, WM_NCRBUTTONUP, HTBOTTOMRIGHT, 0);
  EXPECT_EQ(GetEdgeScroll(), 0);
}

TEST_F(EditWindowInput, ClickPutsTheCursorOnTheCellUnderThePointer) {
  e->view->originX = 1000;
  e->view->originY = 2000;
  e->view->subX = 8;
  e->view->subY = 4;
  struct Case {
    int mode, zoom, px, py, x, y;
  } cases[] = {
      {1, 1, 70, 40, 1001, 2002},  // (70 - 8) / 32, (40 - 4) / 16
      {1, 2, 70, 40, 1000, 2001},  // (35 - 8) / 32, (20 - 4) / 16
      {2, 2, 70, 40, 1008, 2004},  // (140 - 8) / 16, (80 - 4) / 16
      {3, 4, 10, 20, 1040, 2080},
  };
  for (const Case& c : cases) {
    e->view->viewMode = c.mode;
    e->view->zoom = c.zoom;
    SendMessageW(e->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.px, c.py));
    SendMessageW(e->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(c.px, c.py));
    EXPECT_EQ(e->view->cursorX, c.x) << "mode " << c.mode << " zoom " << c.zoom;
    EXPECT_EQ(e->view->cursorY, c.y) << "mode " << c.mode << " zoom " << c.zoom;
  }
  // A swallowed click leaves the cursor where it is.
  SwallowNextClick(1);
  SendMessageW(e->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  EXPECT_EQ(e->view->cursorX, 1040);
  SendMessageW(e->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  EXPECT_EQ(e->view->cursorX, 1000);
  // A release with no press in the window before it (the rest of a double click on the title that maximised the
  // window under the pointer) leaves the cursor where it is.
  SendMessageW(e->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  SendMessageW(e->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(70, 40));
  EXPECT_EQ(e->view->cursorX, 1000);
  EXPECT_EQ(e->view->cursorY, 2000);
}

// Closes the dialog that a double click on a cell opens, from inside its own message loop: by Esc or by Cancel.
int g_closeKey = 0;  // VK_ESCAPE, or 0 for the Cancel button
int g_dialogsClosed = 0;
void CALLBACK CloseCellDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dlg = GetActiveDlg();
  if (!dlg || !IsWindowVisible(dlg) || GetPropW(dlg, L"closing")) return;
  SetPropW(dlg, L"closing", (HANDLE)1);
  g_dialogsClosed++;
  if (g_closeKey) PostMessageW(dlg, WM_KEYDOWN, g_closeKey, 0);
  else PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
}

// A left-button release edits at the cursor only as the end of a press in the same window's client area. Whatever
// comes between a press and a release that keeps the press from being followed by its release there leaves the
// release no click: the cursor stays on the pressed cell (a release taken as a click would move it under the
// pointer, and over a log point ask to edit it).
TEST_F(EditWindowInput, AReleaseIsAClickOnlyAfterItsOwnPressInTheWindow) {
  ASSERT_EQ(NetzInit(), 0);
  ASSERT_EQ(CreateEditWnd(1), 0);  // a second window beside the first, for a release there
  EditWin* other = GetEditWin(1);
  ASSERT_NE(other->hwnd, nullptr);
  const POINT press = {70, 40}, release = {200, 100};
  const auto send = [](HWND to, UINT msg, WPARAM wp, POINT at) { SendMessageW(to, msg, wp, MAKELPARAM(at.x, at.y)); };
  const auto doubleClick = [&](int closeKey) {
    send(e->hwnd, WM_LBUTTONUP, 0, press);
    g_closeKey = closeKey;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseCellDialog);
    send(e->hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, press);  // opens the empty cell's dialog
    KillTimer(nullptr, timer);
  };
  const auto titleDoubleClick = [&] {
    RECT r;
    GetWindowRect(e->hwnd, &r);
    SendMessageW(e->hwnd, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(r.left + 60, r.top + 8));
    EXPECT_TRUE(IsZoomed(e->hwnd)) << "the title's double click maximises the window";
  };
  struct Case {
    const char* between;
    std::function<void()> step;
    HWND* releasedIn;
    int dialogs;
    bool click;
  } cases[] = {
      {"nothing: a plain click", [] {}, &e->hwnd, 0, true},
      {"a double click that opens the cell's dialog, closed by Esc, then a double click on the title",
       [&] { doubleClick(VK_ESCAPE), titleDoubleClick(); }, &e->hwnd, 1, false},
      {"a double click that opens the cell's dialog, closed by Cancel", [&] { doubleClick(0); }, &e->hwnd, 1, false},
      {"a press on the window's frame", [&] { SendMessageW(e->hwnd, WM_NCLBUTTONDOWN, HTBORDER, 0); }, &e->hwnd, 0,
       false},
      {"the release outside every edit window: the pointer comes back with the button up",
       [&] { send(e->hwnd, WM_MOUSEMOVE, 0, release); }, &e->hwnd, 0, false},
      {"nothing, but the release comes in the other window", [] {}, &other->hwnd, 0, false},
      {"another window taking the mouse",
       [&] { SendMessageW(e->hwnd, WM_CAPTURECHANGED, 0, (LPARAM)hMainWnd); }, &e->hwnd, 0, false},
      {"the main window activated and then this one again", [] { ActivateEditWnd(-1), ActivateEditWnd(0); },
       &e->hwnd, 0, false},
  };
  for (const Case& c : cases) {
    if (IsZoomed(e->hwnd)) ShowWindow(e->hwnd, SW_RESTORE);
    ActivateEditWnd(0);
    ASSERT_EQ(GetActiveEditWnd(), 0) << c.between;
    for (EditView* v : {e->view, other->view}) v->originX = 1000, v->originY = 2000, v->subX = v->subY = 0;
    ClrNetz(1002, 2002, 0);
    g_dialogsClosed = 0;
    send(e->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, press);
    ASSERT_EQ(e->view->cursorX, 1002) << c.between;  // (70 / 32, 40 / 16) from the origin
    ASSERT_EQ(e->view->cursorY, 2002) << c.between;
    c.step();
    EXPECT_EQ(g_dialogsClosed, c.dialogs) << c.between;
    const int otherX = other->view->cursorX, otherY = other->view->cursorY;
    send(*c.releasedIn, WM_LBUTTONUP, 0, release);
    if (c.click) {
      EXPECT_EQ(e->view->cursorX, 1006) << c.between;
      EXPECT_EQ(e->view->cursorY, 2006) << c.between;
    } else {
      EXPECT_EQ(e->view->cursorX, 1002) << c.between << ": the release was taken as a click";
      EXPECT_EQ(e->view->cursorY, 2002) << c.between << ": the release was taken as a click";
      EXPECT_EQ(other->view->cursorX, otherX) << c.between << ": the release was taken as a click";
      EXPECT_EQ(other->view->cursorY, otherY) << c.between << ": the release was taken as a click";
    }
  }
  if (IsZoomed(e->hwnd)) ShowWindow(e->hwnd, SW_RESTORE);
  CloseEditWnd(1);
  PumpMessages(20);
}

TEST_F(EditWindowInput, ToggleSymbolsShownActsOnTheActiveWindow) {
  int shown = e->view->symbolsShown;
  ToggleSymbolsShown();
  EXPECT_EQ(e->view->symbolsShown, !shown);
  ActivateEditWnd(-1);
  ToggleSymbolsShown();  // none active: nothing
  EXPECT_EQ(e->view->symbolsShown, !shown);
}

TEST_F(EditWindowInput, CursorKeysMoveTheCursorAndTheScrollBarsFollow) {
  ASSERT_EQ(HotKeyClear(), 0);
  ASSERT_EQ(ApplyHotKeyDefaults(), 0);
  ASSERT_EQ(GotoPos(0, 1000, 2000, 0), 1);
  struct Case {
    int vk, x, y;
  } cases[] = {{VK_RIGHT, 1001, 2000}, {VK_DOWN, 1001, 2001}, {VK_LEFT, 1000, 2001}, {VK_UP, 1000, 2000}};
  for (const Case& c : cases) {
    SendMessageW(e->hwnd, WM_KEYDOWN, c.vk, 0);
    EXPECT_EQ(e->view->cursorX, c.x) << "key " << c.vk;
    EXPECT_EQ(e->view->cursorY, c.y) << "key " << c.vk;
    EXPECT_EQ(GetScrollPos(e->hwnd, SB_HORZ), c.x) << "key " << c.vk;
    EXPECT_EQ(GetScrollPos(e->hwnd, SB_VERT), c.y) << "key " << c.vk;
  }
  HotKeyClear();
}

}  // namespace
