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

// The device context whose pixels are written straight into memory (`SetDirectPixels`), null when none.
struct Direct {
  HDC dc;
  uint32_t* bits;
  int w, h;
} gDirect = {};

/** The memory pixel of (x, y) of the direct target, null outside it. */
uint32_t* DirectAt(int x, int y) {
  if (x < 0 || y < 0 || x >= gDirect.w || y >= gDirect.h) return nullptr;
  return gDirect.bits + (size_t)y * gDirect.w + x;
}

/** A colour value (red low) as a pixel of 32-bit rows (blue low), and back. */
uint32_t ToPixel(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

/** Every step-th value from the smaller to the larger end, as 64-bit so that no end overflows. */
template <class Put>
void Dots(int a, int b, int step, Put put) {
  if (step < 1) step = 1;
  for (int64_t p = std::min(a, b); p <= std::max(a, b); p += step) put((int)p);
}

}  // namespace

void SetDirectPixels(HDC dc, uint32_t* bits, int width, int height) {
  gDirect = dc && bits && width > 0 && height > 0 ? Direct{dc, bits, width, height} : Direct{};
}

void PutPixel(HDC dc, int x, int y, uint32_t colour) {
  if (dc == gDirect.dc && dc) {
    if (uint32_t* p = DirectAt(x, y)) *p = ToPixel(colour & 0xFFFFFF);
  } else if (gSetPixelV)
    NuSetPixelV(dc, x, y, colour);
  else
    FillRectColor(dc, x, y, x, y, colour);
}

void InvertPixel(HDC dc, int x, int y) {
  if (dc == gDirect.dc && dc) {
    if (uint32_t* p = DirectAt(x, y)) *p = ~*p & 0xFFFFFF;
    return;
  }
  NuSetPixelV(dc, x, y, ~NuGetPixel(dc, x, y) & 0xFFFFFF);
}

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
  if (dc == gDirect.dc && dc) {
    const uint32_t px = ToPixel(colour & 0xFFFFFF);
    for (int y = std::max(top, 0); y <= std::min(bottom, gDirect.h - 1); y++)
      for (int x = std::max(left, 0); x <= std::min(right, gDirect.w - 1); x++) gDirect.bits[(size_t)y * gDirect.w + x] = px;
    return;
  }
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
