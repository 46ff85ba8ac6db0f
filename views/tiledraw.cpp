/**
 * @file tiledraw.cpp Cell-tile drawing operations: grid and block marks, pixels and lines, direction
 * ticks, plumes and live clocks. Every write is clipped to its tile: the tiles are fixed arrays, and a
 * caller's coordinate a little off the edge must not reach the memory beside them.
 */
#include "views/tiledraw.h"

#include <algorithm>

#include "graphics/farben.h"
#include "network/netz.h"
#include "platform/blocks.h"
#include "platform/numtime.h"
#include "ui/wndslots.h"
#include "sim/uhr.h"
#include "views/blockmark.h"
#include "views/linewalk.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

RasterGrid gGrid = {0, 0, 64, 64, 16, 16, 0};

// Colour-table entries of the marks.
const int FARBE_MAJOR = 51, FARBE_MINOR = 52, FARBE_BLOCK = 53;
// Every n-th pixel of a mark line is set.
const int STEP_MAJOR = 2, STEP_MINOR = 4, STEP_BLOCK = 8;

/** One cell tile: its pixels (rows bottom-up) and size. */
struct Tile {
  PixColor* pix;
  int cols, rows;
  bool Inside(int u, int t) const { return u >= 0 && u < cols && t >= 0 && t < rows; }
  void Put(int u, int t, PixColor c) const {
    if (Inside(u, t)) pix[(rows - 1 - t) * cols + u] = c;
  }
};

/** The tile of scale s; pix null for any other s. */
Tile TileOf(int s) {
  switch (s) {
    case 1: return {CellTile1, 32, 16};
    case 2: return {CellTile2, 64, 32};
    case 4: return {CellTile4, 128, 64};
    default: return {nullptr, 0, 0};
  }
}

/** Every step-th pixel from a to b (either order) of a column (vertical) or row, clipped. */
void TileStroke(const Tile& tile, bool vertical, int fixed, int a, int b, PixColor colour, int step) {
  if (step < 1) step = 1;
  int lo = std::min(a, b), hi = std::max(a, b);
  int limit = (vertical ? tile.rows : tile.cols) - 1;
  if ((vertical ? fixed >= tile.cols : fixed >= tile.rows) || fixed < 0 || hi < 0 || lo > limit) return;
  if (lo < 0) lo += (int)(((int64_t)-lo + step - 1) / step * step);  // the first dash at or after 0
  for (int64_t p = lo; p <= std::min(hi, limit); p += step)
    vertical ? tile.Put(fixed, (int)p, colour) : tile.Put((int)p, fixed, colour);
}

/** The grid marks on a tile; at scale 1 the corner dot stands in for the block edge, on the larger ones it comes last. */
void TileGridMarks(const Tile& tile, int bits, bool cornerLast) {
  const PixColor major = GetFarbe(FARBE_MAJOR), minor = GetFarbe(FARBE_MINOR), block = GetFarbe(FARBE_BLOCK);
  const int bottom = tile.rows - 1, right = tile.cols - 1;
  if (bits & GM_MAJOR_LEFT)
    TileStroke(tile, true, 0, 0, bottom, major, STEP_MAJOR);
  else if (bits & GM_MINOR_LEFT)
    TileStroke(tile, true, 0, 0, bottom, minor, STEP_MINOR);
  if (bits & GM_BLOCK_LEFT)
    TileStroke(tile, true, 0, 0, bottom, block, STEP_BLOCK);
  else if ((bits & GM_BLOCK_CORNER) && !cornerLast)
    tile.Put(0, 0, block);
  if (bits & GM_MAJOR_TOP)
    TileStroke(tile, false, 0, 0, right, major, STEP_MAJOR);
  else if (bits & GM_MINOR_TOP)
    TileStroke(tile, false, 0, 0, right, minor, STEP_MINOR);
  if (bits & GM_BLOCK_TOP) TileStroke(tile, false, 0, 0, right, block, STEP_BLOCK);
  if ((bits & GM_BLOCK_CORNER) && cornerLast) tile.Put(0, 0, block);
}

/** d lies on a line of the given spacing; a spacing below 1 has no lines. */
bool OnLine(int d, int spacing) { return spacing >= 1 && d % spacing == 0; }

/** A plume: k from first down to 0, each dot h = k / 2 to the right, rising by chance and with h. */
void DrawPlume(int s, int flags, int u, int t, int first, int spread, int seed) {
  Tile tile = TileOf(s);
  RandLcg(-seed);
  for (int k = first; k >= 0; k--) {
    int h = k / 2;
    int row = tile.rows - 1 - t - (RandLcg(k / 4 + spread) + h / 4);
    if (!tile.Inside(u + h, row)) continue;
    tile.Put(u + h, row, (flags & 2) ? RandLightGrey() : RandDarkGrey());
  }
}

PixColor Grey(int v) { return (PixColor)v << 16 | (PixColor)v << 8 | (PixColor)v; }

// 256 x the sine of 6 degrees x index: a quarter of the dial.
const int kQuarterWave[16] = {0, 27, 53, 79, 104, 128, 150, 171, 190, 207, 222, 234, 243, 250, 254, 256};

// The clock glyphs: 5 rows of 3 columns, top row first, bit 2 the left column.
const uint8_t kGlyphs[11][5] = {
    {7, 5, 5, 5, 7},  // 0
    {1, 1, 1, 1, 1},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {3, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 2, 2, 4},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
    {0, 2, 0, 2, 0},  // :
};

}  // namespace

//--- Raster grid

void GetRasterGrid(RasterGrid* out) {
  if (out) *out = gGrid;
}

int SetRasterGrid(const RasterGrid* in) {
  if (!in) return 1;
  auto origin = [](int32_t v) { return v >= -NETZ_XY_MAX && v <= NETZ_XY_MAX; };
  auto spacing = [](int32_t v) { return v >= 1 && v <= NETZ_XY_MAX; };
  if (!origin(in->originX) || !origin(in->originY) || !spacing(in->majorX) || !spacing(in->majorY) ||
      !spacing(in->minorX) || !spacing(in->minorY))
    return 1;
  gGrid = *in;
  gGrid.shown = in->shown ? 1 : 0;
  return 0;
}

int GridMarkBits(int x, int y, int z) {
  int bits = 0;
  if (gGrid.shown) {
    int dx = x - gGrid.originX, dy = y - gGrid.originY;
    if (OnLine(dx, gGrid.majorX))
      bits |= GM_MAJOR_LEFT;
    else if (OnLine(dx, gGrid.minorX))
      bits |= GM_MINOR_LEFT;
    if (OnLine(dy, gGrid.majorY))
      bits |= GM_MAJOR_TOP;
    else if (OnLine(dy, gGrid.minorY))
      bits |= GM_MINOR_TOP;
  }
  if (BlockMode(3) == 1) {
    int x1, y1, z1, x2, y2, z2;
    GetBlock(&x1, &y1, &z1, &x2, &y2, &z2);
    if (z >= z1 && z <= z2) {
      // Edges lie on the left and top edges of cells: the right and bottom ones on the cells past the box.
      if ((x == x1 || x == x2 + 1) && y >= y1 && y <= y2) bits |= GM_BLOCK_LEFT;
      if (y == y1 || y == y2 + 1) {
        if (x >= x1 && x <= x2)
          bits |= GM_BLOCK_TOP;
        else if (x == x2 + 1)
          bits |= GM_BLOCK_CORNER;
      }
    }
  }
  return bits;
}

void TileGridMarks1(int bits) { TileGridMarks(TileOf(1), bits, false); }
void TileGridMarks2(int bits) { TileGridMarks(TileOf(2), bits, true); }
void TileGridMarks4(int bits) { TileGridMarks(TileOf(4), bits, true); }

void DrawGridMarks(int w, int x, int y, int z, int px, int py) {
  EditWin* e = GetEditWin(w);
  EditView* v = GetEditView(w);
  if (!e || !v) return;
  int bits = GridMarkBits(x, y, z);
  if (!bits) return;
  px = std::max(px, 0);
  py = std::max(py, 0);
  bool plan = v->viewMode == 2;
  int zoom = v->zoom >= 1 ? v->zoom : 1;
  if (bits & (GM_MAJOR_LEFT | GM_MINOR_LEFT | GM_BLOCK_LEFT | GM_BLOCK_CORNER)) {
    int height = plan ? 16 / zoom : 16 * zoom;
    int y2 = std::min(py + height - 1, e->clientH - 1);
    if (bits & GM_MAJOR_LEFT)
      BufLineV(w, px, py, y2, GetFarbe(FARBE_MAJOR), STEP_MAJOR);
    else if (bits & GM_MINOR_LEFT)
      BufLineV(w, px, py, y2, GetFarbe(FARBE_MINOR), STEP_MINOR);
    if (bits & GM_BLOCK_LEFT)
      BufLineV(w, px, py, y2, GetFarbe(FARBE_BLOCK), STEP_BLOCK);
    else if (bits & GM_BLOCK_CORNER)
      PutBufPixel(w, px, py, GetFarbe(FARBE_BLOCK));
  }
  if ((bits & (GM_MAJOR_TOP | GM_MINOR_TOP | GM_BLOCK_TOP)) && py < e->clientH) {
    int width = plan ? 16 / zoom : 32 * zoom;
    int x2 = std::min(px + width - 1, e->clientW - 1);
    if (bits & GM_MAJOR_TOP)
      BufLineH(w, px, py, x2, GetFarbe(FARBE_MAJOR), STEP_MAJOR);
    else if (bits & GM_MINOR_TOP)
      BufLineH(w, px, py, x2, GetFarbe(FARBE_MINOR), STEP_MINOR);
    if (bits & GM_BLOCK_TOP) BufLineH(w, px, py, x2, GetFarbe(FARBE_BLOCK), STEP_BLOCK);
  }
}

//--- Pixels and lines

void TilePlot(int u, int t, PixColor colour, int s) { TileOf(s).Put(u, t, colour); }

void TileVLine2(int u, int t0, int t1, PixColor colour, int step) { TileStroke(TileOf(2), true, u, t0, t1, colour, step); }
void TileVLine4(int u, int t0, int t1, PixColor colour, int step) { TileStroke(TileOf(4), true, u, t0, t1, colour, step); }
void TileHLine2(int u0, int t, int u1, PixColor colour, int step) { TileStroke(TileOf(2), false, t, u0, u1, colour, step); }
void TileHLine4(int u0, int t, int u1, PixColor colour, int step) { TileStroke(TileOf(4), false, t, u0, u1, colour, step); }

void TileLine(int u0, int t0, int u1, int t1, PixColor colour, int period, int s) {
  WalkLine(u0, t0, u1, t1, period, [&](int u, int t) { TilePlot(u, t, colour, s); });
}

void TileFillRows2(int u0, int t0, int u1, int t1, PixColor colour) {
  for (int t = std::max(t0, 0); t <= std::min(t1, 31); t++) TileStroke(TileOf(2), false, t, u0, u1, colour, 1);
}

void TileDirTicks(int u, int t, int bits, PixColor colour) {
  int b = bits >> 8;
  if (b & 4) {
    TileLine(u, t, u + 2, t - 2, colour, 1, 2);
    TileLine(u, t, u + 2, t + 2, colour, 1, 2);
  }
  if (b & 8) {
    TileLine(u - 2, t - 2, u, t, colour, 1, 2);
    TileLine(u - 2, t + 2, u, t, colour, 1, 2);
  }
  if (b & 1) {
    TileLine(u, t, u - 2, t + 2, colour, 1, 2);
    TileLine(u, t, u + 2, t + 2, colour, 1, 2);
  }
  if (b & 2) {
    TileLine(u - 2, t - 2, u, t, colour, 1, 2);
    TileLine(u + 2, t - 2, u, t, colour, 1, 2);
  }
  // The straight ticks: a row piece and a column piece from (u, t).
  static const struct { int bit, u0, u1, t1; } kStraight[] = {
      {32, 0, 2, 2}, {64, 0, 2, -2}, {128, -2, 0, 2}, {16, -2, 0, -2}};
  for (const auto& k : kStraight) {
    if (!(b & k.bit)) continue;
    TileHLine2(u + k.u0, t, u + k.u1, colour, 1);
    TileVLine2(u, t, t + k.t1, colour, 1);
  }
}

//--- Plumes

void DrawPlume1(int flags, int u, int t, int amount, int seed) { DrawPlume(1, flags, u, t, 2 * amount - 1, 3, seed); }
void DrawPlume2(int flags, int u, int t, int amount, int seed) { DrawPlume(2, flags, u, t, 5 * amount / 2 - 1, 6, seed); }
void DrawPlume4(int flags, int u, int t, int amount, int seed) { DrawPlume(4, flags, u, t, 5 * amount - 1, 6, seed); }

PixColor RandDarkGrey() { return Grey(10 + RandLcg(236)); }
PixColor RandLightGrey() { return Grey(180 + RandLcg(76)); }

//--- Clocks

int ClockHandVector(int position, int length, int* dy) {
  if (position < 0 || position > 59) return 0;
  const int* T = kQuarterWave;
  int p = position, sn, cs;
  if (p < 15)
    sn = T[p], cs = T[15 - p];
  else if (p < 30)
    sn = T[30 - p], cs = -T[p - 15];
  else if (p < 45)
    sn = -T[p - 30], cs = -T[45 - p];
  else
    sn = -T[60 - p], cs = T[p - 45];
  // Arithmetic shifts, as the hands have always been drawn: negative values round down.
  if (dy) *dy = (length * cs) >> 8;
  return (length * sn) >> 8;
}

void DrawClockHands(int style, int u, int t, int size, PixColor hourColour, PixColor minuteColour,
                    PixColor secondColour, int s) {
  UhrState uhr;
  GetUhrState(&uhr);
  int cu = u + size / 2, ct = (16 * s - 1) - (t + size / 2);
  int r = (size + 1) / 2;
  int hourLen = (style & 12) ? 2 * r / 3 : r;
  int hourPos = (style & 2) ? uhr.minute / 24 + (uhr.hour * 5) / 2 : (uhr.hour % 12) * 5 + uhr.minute / 12;
  auto hand = [&](int pos, int len, PixColor colour) {
    int dy = 0, dx = ClockHandVector(pos, len, &dy);
    if (style & 16) dy -= dx / 2;
    if (style & 32) dy += dx / 2;
    TileLine(cu, ct, cu + dx, ct - dy, colour, 1, s);
  };
  hand(hourPos, hourLen, hourColour);
  if (style & 4) hand(uhr.minute, r, minuteColour);
  if (style & 8) hand(uhr.second, r, secondColour);
}

void DrawClockDigits(int style, int u, int t, int size, PixColor colour, int s) {
  if (!(style & 1)) return;
  UhrState uhr;
  GetUhrState(&uhr);
  int hour = (style & 2) ? uhr.hour : uhr.hour % 12;
  int d = (style & 8) ? 20 : 13;
  // Each colon takes one column of its own after the scaled digit columns; the colon glyph's dot
  // is its middle column, so the glyph starts one column before the gap.
  struct Glyph { int ch, offset; };
  const Glyph hm[] = {{'0' + hour / 10 % 10, 0},
                      {'0' + hour % 10, 3 * size / d},
                      {':', 6 * size / d - 1},
                      {'0' + uhr.minute / 10 % 10, 6 * size / d + 1},
                      {'0' + uhr.minute % 10, 9 * size / d + 1}};
  for (const Glyph& g : hm) DrawClockGlyph(g.ch, u + g.offset, t, colour, s);
  if (!(style & 8)) return;
  const Glyph sec[] = {{':', 12 * size / d},
                       {'0' + uhr.second / 10 % 10, 12 * size / d + 2},
                       {'0' + uhr.second % 10, 15 * size / d + 2}};
  for (const Glyph& g : sec) DrawClockGlyph(g.ch, u + g.offset, t, colour, s);
}

void DrawClockGlyph(int ch, int u, int t, PixColor colour, int s) {
  int index = ch == ':' ? 10 : ch >= '0' && ch <= '9' ? ch - '0' : -1;
  if (index < 0) return;
  int top = (16 * s - 1) - t;
  for (int row = 0; row < 5; row++)
    for (int col = 0; col < 3; col++)
      if (kGlyphs[index][row] & (4 >> col)) TilePlot(u + col, top + row, colour, s);
}
