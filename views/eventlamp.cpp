/** @file eventlamp.cpp The event log's lamp in status field 28, drawn pixel by pixel in its state's colour. */
#include "views/eventlamp.h"

#include <cstdlib>

#include "graphics/farben.h"
#include "platform/nu.h"
#include "ui/wndslots.h"
#include "sim/event.h"
#include "views/statusbar.h"

namespace {

/** A line with both ends, every step-th pixel from the first. */
void Line(HDC dc, int ox, int oy, int x1, int y1, int x2, int y2, COLORREF c, int step = 1) {
  // Bresenham's error method, with dy kept negative so one error term steers both axes. From
  // (13,0) to (12,2), dx is 1 and dy is -2, which plots (13,0), (12,1) and (12,2).
  int dx = abs(x2 - x1), dy = -abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int n = 0;; n++) {
    if (n % step == 0) NuSetPixelV(dc, ox + x1, oy + y1, c);
    // The end test follows the plotting, so a line whose ends coincide still sets its one pixel.
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void Lamp(HDC dc, int x, int y, COLORREF c, bool rays) {
  static const int kLines[][4] = {
      {3, 4, 20, 4}, {5, 6, 18, 6},  {1, 8, 3, 8},    {20, 8, 22, 8},  {1, 6, 1, 8},  {22, 6, 22, 8},
      {2, 5, 2, 5},  {21, 5, 21, 5}, {4, 7, 4, 7},    {19, 7, 19, 7},  {4, 13, 15, 13}, {4, 12, 6, 7},
      {14, 12, 16, 7}, {16, 12, 20, 9}};
  for (const auto& l : kLines) Line(dc, x, y, l[0], l[1], l[2], l[3], c);
  // The glow inside the lamp: every second pixel.
  Line(dc, x, y, 9, 9, 13, 9, c, 2);
  // Starting one pixel further left than the row above staggers the dots: 9, 11, 13, then 8, 10,
  // 12.
  Line(dc, x, y, 8, 10, 12, 10, c, 2);
  Line(dc, x, y, 7, 11, 11, 11, c, 2);
  if (!rays) return;
  static const int kRays[][4] = {{2, 0, 7, 2}, {8, 0, 10, 2}, {13, 0, 12, 2}, {17, 0, 15, 2}, {22, 0, 17, 2}};
  for (const auto& l : kRays) Line(dc, x, y, l[0], l[1], l[2], l[3], c);
}

}  // namespace

int GetEventLampState() {
  if (GetEventCount() == 0) return EVLAMP_EMPTY;
  if (GetEventCount() >= EVENT_LIST_MAX) return EVLAMP_FULL;
  return IsEventListNew() ? EVLAMP_NEW : EVLAMP_SEEN;
}

void PaintEventLamp(HDC dc) {
  // Set only when the context is fetched here, so a caller's dc is never released.
  HDC own = nullptr;
  if (!dc) {
    if (!hMainWnd) return;
    dc = own = NuGetDC(hMainWnd);
    if (!dc) return;
  }
  int y = 0;
  int x = GetStatusField(28, &y, nullptr, nullptr);
  // The fill covers the full 24 by 16 box, which wipes rays left from an earlier state before the
  // lamp is redrawn.
  RECT r = {x, y, x + 24, y + 16};
  HBRUSH b = NuCreateSolidBrush(GetFarbeTN(39));
  NuFillRect(dc, &r, b);
  NuDeleteObject(b);
  int state = GetEventLampState();
  // The state is added to the colour index, so EVLAMP_FULL gives 104; renumbering the enum would
  // change the colours.
  Lamp(dc, x, y, GetFarbeTN(101 + state), state == EVLAMP_NEW || state == EVLAMP_FULL);
  if (own) NuReleaseDC(hMainWnd, own);
}
