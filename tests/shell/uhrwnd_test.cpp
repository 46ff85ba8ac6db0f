// The clock window: open and closed states, placement, staying on top and showing the simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "graphics/farben.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "sim/uhr.h"
#include "wnd_setup.h"

namespace {

/** Changes the simulated clock through its setter. */
template <class F>
void SetClock(F change) {
  UhrState u;
  // The whole state is read before the change and written back after it, so a lambda needs to set
  // only the fields it cares about. Setting just weekday 7 and hour 23 after 7:05:09, for example,
  // leaves minute 5 and second 9 in place.
  GetUhrState(&u);
  change(u);
  SetUhrState(&u);
}

// Commands go to UhrWndCtl by number: here 0 queries, 1 closes, 2 shuts down, 3 opens, 4 toggles
// and 5 stores a place. In these tests a result of 3 stands for open and 1 for closed. Closing
// before and after each test keeps one test's window out of the next, and the simulated clock is
// put back because other tests share it.
class ClockWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    TestMainWindow();
    UhrWndCtl(1, nullptr, nullptr, nullptr, nullptr);
    GetUhrState(&saved_);
  }
  void TearDown() override {
    UhrWndCtl(1, nullptr, nullptr, nullptr, nullptr);
    SetUhrState(&saved_);
    CloseAllEditWindows();
  }
  // UhrWndCtl takes the height before the width, while this helper takes width first. All are
  // plain int pointers, so the compiler would not notice a swap.
  static void Place(int x, int y, int w, int h) { UhrWndCtl(5, &x, &y, &h, &w); }
  static RECT WorkArea() {
    RECT wa;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return wa;
  }
  UhrState saved_;
};

TEST_F(ClockWindow, OpenCloseAndToggleStates) {
  int x, y, w, h;
  EXPECT_EQ(UhrWndCtl(0, &x, &y, &h, &w), 1);
  EXPECT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);
  ASSERT_NE(hUhrWnd, nullptr);
  HWND first = hUhrWnd;
  // Opening twice must keep the same window, so the handle is compared and not only the result.
  EXPECT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);  // already open
  EXPECT_EQ(hUhrWnd, first);
  EXPECT_EQ(UhrWndCtl(4, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(hUhrWnd, nullptr);
  EXPECT_EQ(UhrWndCtl(4, nullptr, nullptr, nullptr, nullptr), 3);
  EXPECT_NE(hUhrWnd, nullptr);
  // Shut-down closes it but keeps it open for the next start.
  EXPECT_EQ(UhrWndCtl(2, nullptr, nullptr, nullptr, nullptr), 3);
  EXPECT_EQ(hUhrWnd, nullptr);
  // The result is the remembered state, not whether a window exists: after command 2 it is still 3
  // although hUhrWnd is null. After WM_CLOSE below it is 1.
  EXPECT_EQ(UhrWndCtl(0, &x, &y, &h, &w), 3);
  EXPECT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);
  // The close box closes it for good.
  SendMessageW(hUhrWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(hUhrWnd, nullptr);
  EXPECT_EQ(UhrWndCtl(0, &x, &y, &h, &w), 1);
}

// Unusable stored values fall back to a centred window of 140 by 60. With a work area of 1920 by
// 1040 starting at 0,0, that gives left (1920 - 140) / 2 = 890 and top (1040 - 60) / 2 = 490.
TEST_F(ClockWindow, PlaceSizeAndCentring) {
  RECT wa = WorkArea();
  struct Case {
    int x, y, w, h;      // stored
    int ex, ey, ew, eh;  // where it opens
  } cases[] = {
      {100, 120, 200, 80, 100, 120, 200, 80},
      {-1, -1, -1, -1, wa.left + (wa.right - wa.left - 140) / 2, wa.top + (wa.bottom - wa.top - 60) / 2, 140, 60},
      // Sticking out on the right and below, with sizes no window can have.
      {wa.right - 100, wa.bottom + 5, 0, 100000, wa.left + (wa.right - wa.left - 140) / 2,
       wa.top + (wa.bottom - wa.top - 60) / 2, 140, 60},
  };
  for (const Case& c : cases) {
    // An open request keeps a window that is already there, so each case closes the last one first
    // to have its stored place used by a new window.
    UhrWndCtl(1, nullptr, nullptr, nullptr, nullptr);
    Place(c.x, c.y, c.w, c.h);
    ASSERT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);
    RECT r;
    GetWindowRect(hUhrWnd, &r);
    EXPECT_EQ(r.left, c.ex) << "stored " << c.x << "," << c.y;
    EXPECT_EQ(r.top, c.ey) << "stored " << c.x << "," << c.y;
    EXPECT_EQ(r.right - r.left, c.ew) << "stored " << c.x << "," << c.y;
    EXPECT_EQ(r.bottom - r.top, c.eh) << "stored " << c.x << "," << c.y;
  }
  // Moving the window stores the new place.
  MoveWindow(hUhrWnd, 70, 90, 150, 66, TRUE);
  // MoveWindow delivers its move and size messages before it returns, so the query needs no
  // message pump. The sizes are those of the outer window, frame included.
  int x, y, w, h;
  EXPECT_EQ(UhrWndCtl(0, &x, &y, &h, &w), 3);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 90);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 66);
}

/** Is a above b in the z-order of the top-level windows? */
bool Above(HWND a, HWND b) {
  // GW_HWNDNEXT walks downwards from a, so b is found only if it lies below; reaching the bottom
  // ends the loop with null.
  for (HWND h = GetWindow(a, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h == b) return true;
  return false;
}

TEST_F(ClockWindow, StaysOnTop) {
  Place(200, 200, 140, 60);
  ASSERT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);
  LONG ex = GetWindowLongW(hUhrWnd, GWL_EXSTYLE);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindow(hUhrWnd, GW_OWNER), hMainWnd);
  ASSERT_EQ(CreateEditWnd(1), 0);
  HWND edit = GetEditWin(0)->hwnd;
  // The edit window spans 100..600 by 150..550 and so covers the clock's whole area of 200..340 by
  // 200..260.
  MoveWindow(edit, 100, 150, 500, 400, TRUE);  // under the clock
  NuSetActiveWindow(edit);
  BringWindowToTop(edit);
  PumpMessages(20);
  EXPECT_TRUE(Above(hUhrWnd, edit));
  NuSetActiveWindow(hMainWnd);
  PumpMessages(20);
  EXPECT_TRUE(Above(hUhrWnd, hMainWnd));
}

TEST_F(ClockWindow, TextOfTheSimulatedTime) {
  // The hour is padded with a blank and the minute and second with a zero, and the text ends in a
  // blank.
  SetClock([](UhrState& u) { u.weekday = 3; u.hour = 7; u.minute = 5; u.second = 9; u.speed = 10; });
  wchar_t buf[64];
  FormatUhrText(buf, 64);
  EXPECT_EQ(std::wstring(buf), L"Wed: 7:05:09 ");
  SetClock([](UhrState& u) { u.weekday = 7; u.hour = 23; });
  FormatUhrText(buf, 64);
  EXPECT_EQ(std::wstring(buf), L"Sun:23:05:09 ");
  // 0 and 8 lie just outside the weekdays 1 to 7, and 255 is the largest value the cast can hold.
  // The text is then a single blank, not an empty string.
  for (int bad : {0, 8, 255}) {
    SetClock([&](UhrState& u) { u.weekday = (uint8_t)bad; });
    FormatUhrText(buf, 64);
    EXPECT_EQ(std::wstring(buf), L" ") << "weekday " << bad;
  }
}

/** What the clock window must show for a text: drawn small, stretched over the client area. */
std::vector<COLORREF> Expected(HWND hwnd, const wchar_t* text, RECT size) {
  HDC wdc = GetDC(hwnd);
  HDC small = CreateCompatibleDC(wdc);
  // The bitmap is made from the window's DC because a new memory DC holds a monochrome bitmap, and
  // one compatible with that would lose the colours.
  HBITMAP sbm = CreateCompatibleBitmap(wdc, 80, 20);
  HGDIOBJ sold = SelectObject(small, sbm);
  SetBkMode(small, OPAQUE);
  SetTextColor(small, GetFarbeTN(125));
  SetBkColor(small, GetFarbeTN(126));
  TextOutW(small, 0, 0, text, (int)wcslen(text));
  SIZE ext;
  GetTextExtentPoint32W(small, text, (int)wcslen(text), &ext);
  HDC big = CreateCompatibleDC(wdc);
  HBITMAP bbm = CreateCompatibleBitmap(wdc, size.right, size.bottom);
  HGDIOBJ bold = SelectObject(big, bbm);
  // The source is cut to the 80 by 20 bitmap: a text 95 wide is stretched from its first 80
  // columns only.
  StretchBlt(big, 0, 0, size.right, size.bottom, small, 0, 0, std::min(ext.cx, 80L), std::min(ext.cy, 20L), SRCCOPY);
  std::vector<COLORREF> px;
  for (int y = 0; y < size.bottom; y++)
    for (int x = 0; x < size.right; x++) px.push_back(GetPixel(big, x, y));
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back in
  // first.
  SelectObject(big, bold);
  DeleteObject(bbm);
  DeleteDC(big);
  SelectObject(small, sold);
  DeleteObject(sbm);
  DeleteDC(small);
  ReleaseDC(hwnd, wdc);
  return px;
}

TEST_F(ClockWindow, ShowsTheSetTime) {
  Place(300, 300, 220, 80);
  ASSERT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);
  SetClock([](UhrState& u) { u.weekday = 2; u.hour = 13; u.minute = 47; u.second = 5; u.speed = 5; });
  PumpMessages(30);
  PaintUhrWnd(nullptr);
  RECT size;
  std::vector<COLORREF> shown = CaptureClient(hUhrWnd, &size);
  // An empty client area would make both pixel lists empty and the comparison below would pass
  // without showing anything.
  ASSERT_GT(size.right, 0);
  wchar_t text[64];
  FormatUhrText(text, 64);
  EXPECT_EQ(shown, Expected(hUhrWnd, text, size)) << "the window does not show \"" << std::string(text, text + wcslen(text)) << "\"";
  // Another time shows differently.
  SetClock([](UhrState& u) { u.minute = 48; });
  PaintUhrWnd(nullptr);
  EXPECT_NE(CaptureClient(hUhrWnd, &size), shown);
}

/** A screen point of the window's caption that the window calls its close box; false when it has none. */
bool CloseBoxPoint(HWND w, POINT* at) {
  // The window itself is asked by hit test, so no caption metrics are assumed. The scan covers at
  // most the top 40 rows, from the right edge leftwards, where a close box normally sits.
  RECT r;
  GetWindowRect(w, &r);
  for (int y = r.top; y < r.top + 40 && y < r.bottom; y++)
    for (int x = r.right - 1; x >= r.left; x--)
      if (SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        *at = {x, y};
        return true;
      }
  return false;
}

TEST_F(ClockWindow, ItsCloseBoxClosesItForGood) {
  ASSERT_EQ(UhrWndCtl(3, nullptr, nullptr, nullptr, nullptr), 3);
  // The handle is kept in a local because hUhrWnd becomes null on closing, and IsWindow needs the
  // old value to prove that the window is gone.
  HWND uhr = hUhrWnd;
  ASSERT_NE(uhr, nullptr);
  POINT box;
  ASSERT_TRUE(CloseBoxPoint(uhr, &box)) << "the clock window has no close box";
  // What the close box sends.
  SendMessageW(uhr, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(box.x, box.y));
  EXPECT_FALSE(IsWindow(uhr));
  int x, y, w, h;
  // 1 means it stays closed at the next start, unlike the 3 that remains after a shut-down.
  EXPECT_EQ(UhrWndCtl(0, &x, &y, &h, &w), 1);
}

}  // namespace
