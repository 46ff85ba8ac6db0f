/** @file dcdraw.cpp Device-context drawing routines and the device flags they follow. */
#include "views/dcdraw.h"

#include <algorithm>

#include "platform/cursors.h"
#include "platform/nu.h"
#include "platform/winver.h"
#include "ui/wndslots.h"
#include "views/linewalk.h"

namespace {

// Until the options set them: bitmaps pass through a memory bitmap, which every display supports.
int gDibToDev = 0;
int gDevCapsAllow = 0;
int gSetPixelV = 1;

const int kRasterDibToDev = 0x200;  // RC_DIBTODEV of the raster capabilities
const int kVersion60 = 6 << 16;

/** Every step-th value from the smaller to the larger end, as 64-bit so that no end overflows. */
template <class Put>
void Dots(int a, int b, int step, Put put) {
  if (step < 1) step = 1;
  for (int64_t p = std::min(a, b); p <= std::max(a, b); p += step) put((int)p);
}

}  // namespace

void PutPixel(HDC dc, int x, int y, uint32_t colour) {
  if (gSetPixelV)
    NuSetPixelV(dc, x, y, colour);
  else
    FillRectColor(dc, x, y, x, y, colour);
}

void InvertPixel(HDC dc, int x, int y) { NuSetPixelV(dc, x, y, ~NuGetPixel(dc, x, y) & 0xFFFFFF); }

void DotLineV(HDC dc, int x, int y1, int y2, uint32_t colour, int step) {
  Dots(y1, y2, step, [&](int y) { PutPixel(dc, x, y, colour); });
}

void DotLineH(HDC dc, int x1, int y, int x2, uint32_t colour, int step) {
  Dots(x1, x2, step, [&](int x) { PutPixel(dc, x, y, colour); });
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, uint32_t colour, int step) {
  WalkLine(x1, y1, x2, y2, step, [&](int x, int y) { PutPixel(dc, x, y, colour); });
}

namespace {
template <class Op>
void WithBrush(HDC dc, int left, int top, int right, int bottom, uint32_t colour, Op op) {
  HBRUSH b = NuCreateSolidBrush(colour & 0xFFFFFF);
  if (!b) return;
  RECT r = {left, top, right + 1, bottom + 1};  // the system's rectangles leave out right and bottom
  op(dc, &r, b);
  NuDeleteObject(b);
}
}  // namespace

void FrameRectColor(HDC dc, int left, int top, int right, int bottom, uint32_t colour) {
  WithBrush(dc, left, top, right, bottom, colour, NuFrameRect);
}

void FillRectColor(HDC dc, int left, int top, int right, int bottom, uint32_t colour) {
  WithBrush(dc, left, top, right, bottom, colour, NuFillRect);
}

void ScrollWinRect(HWND hwnd, int left, int top, int right, int bottom, int dx, int dy) {
  if ((dx == 0 && dy == 0) || left > right || top > bottom) return;
  RECT r = {left, top, right + 1, bottom + 1};
  NuScrollWindowEx(hwnd, dx, dy, &r, &r, nullptr, nullptr, SW_INVALIDATE);
  SetWndCursor(hwnd, 0);
}

void InitDevCaps(int allow) { InitDevCapsFor(allow, GetWinVersion(nullptr, nullptr)); }

void InitDevCapsFor(int allow, int winVersion) {
  gDevCapsAllow = allow ? 1 : 0;
  HDC dc = allow ? GetMainDC() : nullptr;
  gDibToDev = dc && (NuGetDeviceCaps(dc, RASTERCAPS) & kRasterDibToDev) ? 1 : 0;
  gSetPixelV = winVersion != kVersion60 ? 1 : 0;
}

int GetDibToDev() { return gDibToDev; }
int GetDevCapsAllow() { return gDevCapsAllow; }

HDC GetMainDC() { return hMainWnd ? NuGetDC(hMainWnd) : nullptr; }
