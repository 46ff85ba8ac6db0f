/** @file linewalk.h The one Bresenham walk behind the tile lines and the device-context lines. */
#pragma once
#include <utility>

/**
 * Walks the line from (x0, y0) to (x1, y1), ends swapped so that x runs upward, the error term starting
 * at half the major distance; plot(x, y) gets the first point and then every period-th point.
 */
template <class Plot>
void WalkLine(int x0, int y0, int x1, int y1, int period, Plot plot) {
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (period < 1) period = 1;
  int dx = x1 - x0, dy = y1 - y0, sy = dy < 0 ? -1 : dy > 0 ? 1 : 0;
  dy = dy < 0 ? -dy : dy;
  bool alongX = dx > dy;
  int count = alongX ? dx : dy, minor = alongX ? dy : dx;
  int diagX = dx ? 1 : 0;
  int e = count / 2, x = x0, y = y0, counter = period;
  plot(x, y);
  for (int i = 0; i < count; i++) {
    e -= minor;
    if (e < 0) {
      e += count;
      x += diagX, y += sy;
    } else if (alongX) {
      x++;
    } else {
      y += sy;
    }
    if (--counter == 0) {
      plot(x, y);
      counter = period;
    }
  }
}
