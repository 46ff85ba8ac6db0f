/** @file uhrwnd.cpp The clock window: a small always-on-top tool window with the simulated weekday and time. */
#include "shell/uhrwnd.h"

#include "sim/uhr.h"

#include <cwchar>

#include "graphics/farben.h"
#include "platform/cursors.h"
#include "platform/help.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/classes.h"
#include "ui/dialog.h"
#include "shell/closegate.h"
#include "shell/editwnd.h"
#include "shell/menus.h"
#include "shell/statwnd.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "views/uhrpaint.h"

// Opens, closes, paints and remembers the small clock window. Commands go through UhrWndCtl, which
// keeps place, size and open state in variables that outlive the window, so a reopened clock
// returns to where it was. Window messages feed the same store: a move or resize ends in
// StoreRect, which calls UhrWndCtl with op 5. Painting turns the simulated time into text, draws
// it on a small bitmap and stretches that over the client area. RegisterUhrClass has to run before
// the window can open.
HWND hUhrWnd = nullptr;

namespace {
const int kDefWidth = 140, kDefHeight = 60;
// Larger sizes come only from a damaged options file.
const int kMaxSize = 8191;

// With a work area that starts at 0, -1 lies off it, so a clock that was never placed opens
// centred.
int gX = -1, gY = -1;
int gWidth = kDefWidth, gHeight = kDefHeight;
int gState = 1;  // 1 closed, 3 open
HINSTANCE gInst = nullptr;

/** Opens the window at its stored place, centred on the work area where that place is off it. */
int OpenUhr() {
  if (hUhrWnd) return 3;
  RECT wa = {0, 0, NuGetSystemMetrics(SM_CXSCREEN), NuGetSystemMetrics(SM_CYSCREEN)};
  NuSystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
  int x = gX, y = gY;
  // The whole window has to fit. On a work area from 0 to 1920 with width 140, x may be 0 to 1780;
  // anything else becomes (1920 - 140) / 2 = 890. Each axis is judged alone, so a good y survives
  // a bad x.
  if (x < wa.left || x > wa.right - gWidth) x = wa.left + (wa.right - wa.left - gWidth) / 2;
  if (y < wa.top || y > wa.bottom - gHeight) y = wa.top + (wa.bottom - wa.top - gHeight) / 2;
  // The system menu gives the caption its close box: the user closes the clock there (remembered closed).
  HWND hwnd = NuCreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_WINDOWEDGE, ZORV_CLASS_UHR, L"",
                               WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, x, y, gWidth, gHeight, hMainWnd, nullptr,
                               gInst ? gInst : GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) {
    hUhrWnd = nullptr;
    return 1;
  }
  hUhrWnd = hwnd;
  gState = 3;
  SetWndTitles(-2);
  NuShowWindow(hwnd, SW_SHOW);
  return 3;
}

void CloseUhr() {
  if (hUhrWnd) NuDestroyWindow(hUhrWnd);
  hUhrWnd = nullptr;
}

/** Keeps the window's present rectangle as its stored place. */
void StoreRect(HWND hwnd) {
  RECT r;
  if (!NuGetWindowRect(hwnd, &r)) return;
  int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
  // The control takes height before width.
  UhrWndCtl(5, &x, &y, &h, &w);
}
}  // namespace

int RegisterUhrClass(HINSTANCE inst) {
  gInst = inst;
  // The class gets neither a background brush nor a cursor: PaintUhrWnd covers the whole client
  // area, and UhrWndProc sets the cursor itself.
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = UhrWndProc;
  wc.hInstance = inst;
  wc.hIcon = NuLoadIcon(inst, MAKEINTRESOURCEW(2));
  wc.hIconSm = NuLoadIcon(inst, MAKEINTRESOURCEW(11));
  wc.lpszClassName = ZORV_CLASS_UHR;
  return NuRegisterClassEx(&wc) != 0;
}

int UhrWndCtl(int op, int* x, int* y, int* height, int* width) {
  switch (op) {
    case 1:
      CloseUhr();
      gState = 1;
      return gState;
    case 2:
      // gState is left alone, so a clock that was open still reports 3 after its window is gone.
      CloseUhr();
      return gState;
    case 3:
      return OpenUhr();
    case 4:
      // The toggle goes by the window, not by gState, which can still be 3 after op 2.
      if (!hUhrWnd) return OpenUhr();
      CloseUhr();
      gState = 1;
      return gState;
    case 5:
      if (x) gX = *x;
      if (y) gY = *y;
      // A bad size falls back to the default, not to the nearest limit: 8191 is kept, 8192 becomes
      // 140. An open window is not resized from here.
      if (width) gWidth = (*width < 1 || *width > kMaxSize) ? kDefWidth : *width;
      if (height) gHeight = (*height < 1 || *height > kMaxSize) ? kDefHeight : *height;
      [[fallthrough]];
    case 0:
      if (x) *x = gX;
      if (y) *y = gY;
      if (width) *width = gWidth;
      if (height) *height = gHeight;
      return gState;
  }
  return gState;
}

void FormatUhrText(wchar_t* buf, int cap) {
  if (!buf || cap < 2) return;
  UhrState u;
  GetUhrState(&u);
  int day = u.weekday;
  const wchar_t* name = (day >= 1 && day <= 7 && GetTextLen(17020 + day) > 1) ? GetText(17020 + day) : nullptr;
  if (!name) {
    wcscpy(buf, L" ");
    return;
  }
  wchar_t d[4];
  wcsncpy(d, name, 3);
  d[3] = 0;
  // From speed 15 on, a running simulation shows no seconds: with a weekday text "Mon", 8:05:09
  // gives "Mon: 8:05 ", otherwise "Mon: 8:05:09 ".
  if (u.speed >= 15 && GetRunMode())
    swprintf(buf, cap, L"%3ls:%2d:%02d ", d, u.hour, u.minute);
  else
    swprintf(buf, cap, L"%3ls:%2d:%02d:%02d ", d, u.hour, u.minute, u.second);
}

void PaintUhrWnd(HDC dc) {
  if (!hUhrWnd) return;
  wchar_t text[64];
  FormatUhrText(text, 64);
  HDC wdc = dc ? dc : NuGetDC(hUhrWnd);
  if (!wdc) return;
  // Drawn small and stretched over the client area, so the digits grow with the window.
  HDC mem = NuCreateCompatibleDC(wdc);
  // Made from the window's device context, because a new memory context holds a monochrome bitmap
  // and would pass that format on.
  HBITMAP bm = mem ? NuCreateCompatibleBitmap(wdc, 80, 20) : nullptr;
  if (bm) {
    HGDIOBJ old = NuSelectObject(mem, bm);
    NuSetBkMode(mem, OPAQUE);
    NuSetTextColor(mem, GetFarbeTN(125));
    NuSetBkColor(mem, GetFarbeTN(126));
    NuSetTextAlign(mem, TA_LEFT | TA_TOP);
    int n = (int)wcslen(text);
    NuTextOut(mem, 0, 0, text, n);
    SIZE sz = {80, 20};
    NuGetTextExtentPoint32(mem, text, n, &sz);
    // Only the part the text covers is stretched; the limits keep that source inside the 80 by 20
    // bitmap.
    if (sz.cx < 1 || sz.cx > 80) sz.cx = 80;
    if (sz.cy < 1 || sz.cy > 20) sz.cy = 20;
    RECT c;
    NuGetClientRect(hUhrWnd, &c);
    NuStretchBlt(wdc, 0, 0, c.right, c.bottom, mem, 0, 0, sz.cx, sz.cy, SRCCOPY);
    NuSelectObject(mem, old);
    NuDeleteObject(bm);
  }
  if (mem) NuDeleteDC(mem);
  if (!dc) NuReleaseDC(hUhrWnd, wdc);
}

void PaintUhrAll(HDC dc) {
  PaintUhrDay(dc);
  PaintUhrHour(dc);
  PaintUhrMin(dc);
  PaintUhrSec(dc);
  PaintUhrSpeed(dc);
  PaintUhrTitles();
  // dc belongs to the main window, so the clock window has to fetch its own.
  PaintUhrWnd(nullptr);
}

void PaintUhrFields(int bits) {
  // Each painter takes the main window's device context and gives it back.
  if (bits & UHR_PAINT_DAY) PaintUhrDay(nullptr);
  if (bits & UHR_PAINT_HOUR) PaintUhrHour(nullptr);
  if (bits & UHR_PAINT_MIN) PaintUhrMin(nullptr);
  if (bits & UHR_PAINT_SEC) PaintUhrSec(nullptr);
  if (bits & UHR_PAINT_SPEED) PaintUhrSpeed(nullptr);
  if (bits & UHR_PAINT_TITLES) PaintUhrTitles();
  if (bits & UHR_PAINT_WND) PaintUhrWnd(nullptr);
}

LRESULT CALLBACK UhrWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WorkScope work;
  switch (msg) {
    case WM_CREATE:
      // The create call has not returned yet, and PaintUhrWnd does nothing while the handle is
      // null.
      hUhrWnd = hwnd;
      StoreRect(hwnd);
      PaintUhrWnd(nullptr);
      return 0;
    case WM_MOVE:
    case WM_SIZE:
      StoreRect(hwnd);
      PaintUhrWnd(nullptr);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = NuBeginPaint(hwnd, &ps);
      if (dc) PaintUhrWnd(dc);
      NuEndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      UhrWndCtl(1, nullptr, nullptr, nullptr, nullptr);
      return 0;
    case WM_DESTROY:
      if (hwnd == hUhrWnd) hUhrWnd = nullptr;
      return 0;
    case WM_SETCURSOR:
      // The default handling shows the sizing arrows on the border; while something modal is open,
      // the border gets the program's cursor too.
      if (LOWORD(lp) != HTCLIENT && !IsModal()) break;
      SetWndCursor(hwnd, GetDragArea());
      return 1;
    case WM_MOUSEMOVE:
      SetWndCursor(hwnd, 0);
      return 0;
    case WM_HELP:
      ShowHilfe(44004);
      return 1;
  }
  return NuDefWindowProc(hwnd, msg, wp, lp);
}
