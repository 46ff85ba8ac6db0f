// The scale dialog as a real window, filled and closed with OK, and the alarm field painted into
// the main window's real status strip.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "dialogs/dlg_netz.h"
#include "dialogs/weckzeit.h"
#include "dlg_fix.h"
#include "graphics/farben.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "views/statusbar.h"
#include "views/tiledraw.h"

namespace {

using namespace dlgfix;

// Stands in for the view's scale: the fake hooks read and write it, so the dialog's result can be
// checked without a real view.
int gScaleNow = 64;
std::vector<int> gRedrawn;

// Gives the dialog a known grid and scale, and runs it through WndRunner, so that its fields are
// real controls. The former grid is put back afterwards.
class NetzParamWnd : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetRasterGrid(&grid_);
    RasterGrid g = {0, 0, 64, 64, 16, 16, 0};
    SetRasterGrid(&g);
    gScaleNow = 64;
    gRedrawn.clear();
    static const NetParamHooks kFake = {[] { return gScaleNow; },
                                        [](int s) {
                                          gScaleNow = s;
                                          return 0;
                                        },
                                        [](int f) { gRedrawn.push_back(f); }};
    SetNetParamHooks(&kFake);
    SetOptDlgRunner(WndRunner);
  }
  void TearDown() override {
    SetNetParamHooks(nullptr);
    SetRasterGrid(&grid_);
    OptDlgTest::TearDown();
  }
  RasterGrid grid_{};
};

TEST_F(NetzParamWnd, FilledAndClosedWithOk) {
  wchar_t scaleShown[8] = L"";
  gWndScript = [&](HWND dlg) {
    // Read before it is overwritten, to show that the dialog took its scale from the hook.
    GetDlgItemTextW(dlg, 140, scaleShown, 8);
    SetDlgItemTextW(dlg, 140, L"32");
    SetDlgItemTextW(dlg, 141, L"100");
    SetDlgItemTextW(dlg, 146, L"8");
    CheckDlgButton(dlg, 470, BST_CHECKED);
    // Sends the message a click on OK would send, and returns only once the dialog has handled it.
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
  };
  EditNetzParam();
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 65);
  EXPECT_STREQ(scaleShown, L"64");
  EXPECT_EQ(gScaleNow, 32);
  RasterGrid g;
  GetRasterGrid(&g);
  EXPECT_EQ(g.originX, 100);
  EXPECT_EQ(g.minorY, 8);
  EXPECT_EQ(g.shown, 1);
  // One redraw for all the changed values together.
  EXPECT_EQ(gRedrawn, std::vector<int>{2});
  EXPECT_TRUE(gBoxes.empty());
}

LRESULT CALLBACK StripProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PaintStatusBar();
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

TEST(AlarmField, PaintedIntoTheRealStrip) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = StripProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"AlarmStripTest";
  RegisterClassW(&wc);
  // Created visible, because the test reads back painted pixels.
  HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"strip", WS_POPUP | WS_VISIBLE, 0, 0, 820, 120, nullptr, nullptr,
                             wc.hInstance, nullptr);
  ASSERT_NE(wnd, nullptr);
  // The painting calls below take no window, so the global main window is pointed at this one and
  // restored at the end.
  HWND savedMain = hMainWnd;
  hMainWnd = wnd;
  UhrState saved;
  GetUhrState(&saved);
  UhrState u = saved;
  u.alarmHour = 7, u.alarmMinute = 30, u.alarmDay = 0, u.alarmRepeat = 5;
  SetUhrState(&u);
  int running = SwapRunFlag(1);

  InvalidateRect(wnd, nullptr, TRUE);
  // Delivers WM_PAINT at once, so the strip is painted before any pixel is read.
  UpdateWindow(wnd);
  int fy = 0, fw = 0, fh = 0;
  // The left edge is the return value, with a negative one meaning no such field; top, width and
  // height come back through the pointers.
  int fx = GetStatusField(27, &fy, &fw, &fh);
  ASSERT_GE(fx, 0);
  HDC dc = GetDC(wnd);
  // Only the low 24 bits are compared, so flags in a colour's top byte cannot spoil the match.
  const COLORREF bg = GetFarbeTN(32) & 0xFFFFFF, ink = GetFarbeTN(34) & 0xFFFFFF;
  int bgCount = 0, inkCount = 0;
  for (int y = fy; y < fy + fh; y++)
    for (int x = fx; x < fx + fw; x++) {
      COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
      bgCount += c == bg;
      inkCount += c == ink;
    }
  // With no alarm the field is blanked and rewritten as "---:---:--:--": the ink moves.
  int inkOn = inkCount;
  u.alarmHour = u.alarmMinute = 255;
  SetUhrState(&u);
  // Repaints the field directly, without a WM_PAINT, so the pixels can be read again straight
  // away.
  PaintWeckzeit(nullptr);
  int inkOff = 0;
  for (int y = fy; y < fy + fh; y++)
    for (int x = fx; x < fx + fw; x++) inkOff += (GetPixel(dc, x, y) & 0xFFFFFF) == ink;
  ReleaseDC(wnd, dc);

  EXPECT_GT(bgCount, 0);
  EXPECT_GT(inkOn, 0);
  EXPECT_GT(inkOff, 0);
  // Compares amounts of ink, not positions: equal counts would suggest that the old text was still
  // standing.
  EXPECT_NE(inkOn, inkOff);

  SwapRunFlag(running);
  SetUhrState(&saved);
  hMainWnd = savedMain;
  DestroyWindow(wnd);
}

}  // namespace
