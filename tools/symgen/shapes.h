// Drawing in zoom-1 units for the special symbols: boxes, polygons and ellipses scaled by the canvas'
// zoom, lamps, water, and the finish of a picture that stands on the ground (shadow, spill to the
// neighbouring cells). Shared by the scenery and the landscape symbols.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/symgen/draw.h"

namespace symgen {

enum : int { LAMP_WHITE = 0, LAMP_RED = 1, LAMP_COOL = 2, LAMP_AMBER = 3, LAMP_YELLOW = 4 };

inline void Box(Canvas* c, int plane, int x0, int y0, int x1, int y1, const Pattern& p) {
  const int z = c->zoom();
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  c->FillRect(plane, x0 * z, y0 * z, (x1 + 1) * z - 1, (y1 + 1) * z - 1, p);
}
inline void Box(Canvas* c, int plane, int x0, int y0, int x1, int y1, uint32_t v) { Box(c, plane, x0, y0, x1, y1, Solid(v)); }

inline void Poly(Canvas* c, int plane, std::vector<int> xy, const Pattern& p) {
  for (int& a : xy) a *= c->zoom();
  c->Polygon(plane, xy, p);
}
inline void Poly(Canvas* c, int plane, std::vector<int> xy, uint32_t v) { Poly(c, plane, std::move(xy), Solid(v)); }

/** An ellipse of radii rx, ry round (cx, cy), coloured pixel by pixel (zoom pixels) by a function. */
template <class F>
void Blob(Canvas* c, int plane, int cx, int cy, int rx, int ry, F colour) {
  const int z = c->zoom();
  const int64_t X = 2 * cx * z, Y = 2 * cy * z, RX = 2 * rx * z, RY = 2 * ry * z;
  for (int y = (cy - ry) * z; y <= (cy + ry) * z; y++)
    for (int x = (cx - rx) * z; x <= (cx + rx) * z; x++) {
      const int64_t dx = 2 * x + 1 - X, dy = 2 * y + 1 - Y;
      if (dx * dx * RY * RY + dy * dy * RX * RX <= RX * RX * RY * RY) c->Put(plane, x, y, colour(x, y));
    }
}
inline void Disc(Canvas* c, int plane, int cx, int cy, int rx, int ry, uint32_t v) {
  Blob(c, plane, cx, cy, rx, ry, [v](int, int) { return v; });
}

/** A lamp of one zoom-1 pixel (wider at the larger zooms) at (x, y): a light pixel of its index. */
inline void LampAt(Canvas* c, int x, int y, uint32_t rgb, int index) { Box(c, 2, x, y, x, y, Light(rgb, index)); }

/** Open water: blue with a few light ripples. */
inline Pattern Water() {
  Pattern p;
  p.w = 8, p.h = 4;
  for (int i = 0; i < 32; i++) p.v.push_back(Rgb(i == 3 || i == 22 ? 0x6A9AD0 : 0x3A6AB0));
  return p;
}

/**
 * Windows over the floors of a building's front from x0 to x1, its ground floor from row y0, with a door:
 * glass that lights at night in window groups 0..2, warm or cool, by a stable hash of the salt; group 3
 * never lights, so some rooms stay dark all night.
 */
inline void Fronts(Canvas* c, int x0, int x1, int y0, int floors, int floorH, int salt) {
  const int doorX = x0 + 1 + 4 * ((x1 - x0) / 8);
  for (int f = 0; f < floors; f++)
    for (int x = x0 + 1; x + 1 <= x1 - 1; x += 4) {
      if (f == 0 && x == doorX) {
        Box(c, 2, x, y0, x + 1, y0 + floorH - 2, Rgb(0x4A3020));
        continue;
      }
      const int h = Hash(x, f, salt, 7), y = y0 + f * floorH + floorH / 2 - 1;
      Box(c, 2, x, y, x + 1, y + 1, WindowLight(0x3A4858, h < 6 ? h % 3 : 3, h & 1));
    }
}

/** What stands on the ground gets its shadow; what rises above or reaches below the cell goes to those cells. */
inline void Finish(Canvas* c) {
  c->DropShadow(2, c->zoom(), -c->zoom());
  c->Spill(2, 1, 3);
}

}  // namespace symgen
