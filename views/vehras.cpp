/**
 * @file vehras.cpp The vehicle rasterisers: a vehicle's side or end picture of the tile's scale put onto
 * the cell tile row by row; a vehicle without pictures of that scale is drawn at the smaller scale and
 * enlarged, and one without a record as a coloured placeholder.
 */
#include "views/vehras.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/fzg.h"
#include "platform/blocks.h"
#include "platform/numtime.h"
#include "views/celltile.h"
#include "views/pixcolor.h"
#include "views/tiledraw.h"

namespace {

int gDoorsOff = 0;

// Longest placeholder taken from an id: keeps length x scale far from overflow.
const int kMaxPlaceholder = 0x10000;

const PixColor kGreen = 0x00FF00, kGrey = 0xF0F0F0, kBlue = 0x0000FF, kRed = 0xFF0000;
const int kPlaceholderRows = 8;  // height of a side placeholder (scale 1)

/** The tile of scale s (1, 2, 4) with (u, t) access, t from the top. */
struct Tile {
  PixColor* pix;
  int cols, rows;
  PixColor* At(int u, int t) const { return pix + (rows - 1 - t) * cols + u; }
  bool Inside(int u, int t) const { return u >= 0 && u < cols && t >= 0 && t < rows; }
};
Tile TileOf(int s) {
  return s == 1 ? Tile{CellTile1, 32, 16} : s == 2 ? Tile{CellTile2, 64, 32} : Tile{CellTile4, 128, 64};
}
int ZoomIndex(int s) { return s == 1 ? 0 : s == 2 ? 1 : 2; }

int PlaceholderLen(uint32_t id) {
  return std::max<int>(8, (int)std::min<uint32_t>(id & ~(FZG_PLACEHOLDER | FZG_USER_SET), kMaxPlaceholder));
}

/** The side and diagonal families. */
enum Family { FAM_A, FAM_B, FAM_C, FAM_F, FAM_G, FAM_H, FAM_I };

/** Start of the row shift r of a diagonal family for the piece start dx at scale s. */
int DiagStart(Family f, int s, int dx) {
  switch (f) {
    case FAM_F: return dx / 2;
    case FAM_G: return (s == 4 ? 62 : 16 * s - 1) - dx / 2;
    case FAM_H: return dx / 2 - 16 * s;
    case FAM_I: return (s == 4 ? -2 : -1) - dx / 2;
    default: return 0;
  }
}

/**
 * Puts the rows of one side or diagonal picture (pic null: the placeholder of 8 rows) onto the tile of
 * scale s; columns x0..x1 of the picture go to tile columns from dx on.
 */
void PutSideRows(Family f, int s, const uint32_t* pic, int stride, int h, int x0, int x1, int dx, int plain) {
  const Tile tile = TileOf(s);
  const bool diag = f >= FAM_F;
  const bool climbs = f == FAM_F || f == FAM_H;
  // A picture stands on the middle line of horizontal track; the placeholder's band straddles it instead,
  // as it does on vertical track, so that it covers the track rather than hovering above it. (A diagonal
  // band keeps its rows: lowered, it would leave the cell at its lower corner, where no family draws.)
  const int drop = !pic && f == FAM_A ? kPlaceholderRows / 2 : 0;
  for (int i = 0; i < h; i++) {
    int base;
    if (f == FAM_A) {
      if (i >= 8 * s) break;
      base = 8 * s - 1 - i;
    } else if (f == FAM_B) {
      base = 14 * s - 1 - i;
    } else if (f == FAM_C) {
      if (i < 8 * s) continue;
      base = 24 * s - 1 - i;
    } else {
      base = 16 * s - 1 - i;
    }
    const uint32_t* row = pic ? pic + (h - 1 - i) * stride : nullptr;
    int r = DiagStart(f, s, dx);
    for (int c = x0, u = dx; c <= x1 && u < tile.cols; c++, u++) {
      if (f == FAM_F && r >= 16 * s) break;
      if (f == FAM_G && r < -1) break;
      const int t = base - r + drop;
      if (tile.Inside(u, t)) {
        const PixColor v = row ? row[c] : (c & 1) ? kGrey : kGreen;
        PutTilePixelInline(tile.At(u, t), v, 1, plain);
      }
      if (diag && ((u + 1) & 1) == 0) r += climbs ? 1 : -1;
    }
  }
}

typedef void (*SideFn)(uint32_t, uint32_t, int, int, int, int, int);

/**
 * One member of a side or diagonal family: the picture of scale s, else at s above 1 the smaller member
 * enlarged, else (no record at s = 1) the placeholder.
 */
void DrawSide(Family f, int s, SideFn smaller, uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain,
              int doors) {
  int px0 = x0, px1 = x1, pdx = dx, stride = 0;
  FzgRec* rec = nullptr;
  const uint32_t* pic = GetVehPicture(id, dir, &pdx, &px0, &px1, &stride, &rec, s, doors);
  if (pic) {
    PutSideRows(f, s, pic, stride, rec->geom[ZoomIndex(s)].height, px0, px1, pdx, plain);
  } else if (s == 2) {
    ClearTile1();
    smaller(id, dir, x0, x1, dx, plain, doors);
    EnlargeTile1to2();
  } else if (s == 4) {
    ClearTile2();
    smaller(id, dir, x0, x1, dx, plain, doors);
    EnlargeTile2to4();
  } else if (!rec && f != FAM_C && px0 <= px1 && px0 >= 0) {
    PutSideRows(f, s, nullptr, 0, kPlaceholderRows, px0, px1, pdx, plain);
  }
}

/** Family B has no flags: no door pictures, class bits kept. */
void SideLow1Fn(uint32_t id, uint32_t dir, int x0, int x1, int dx, int, int) { DrawVehSideLow1(id, dir, x0, x1, dx); }
void SideLow2Fn(uint32_t id, uint32_t dir, int x0, int x1, int dx, int, int) { DrawVehSideLow2(id, dir, x0, x1, dx); }

typedef void (*EndFn)(uint32_t, uint32_t, int, int, int, int);

/** One member of an end-view family (up: D, the cell above; else E). */
void DrawEnd(bool up, int s, EndFn smaller, uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  const FzgRec* rec = FindFzg(id);
  const int zi = ZoomIndex(s);
  if (s > 1 && (!rec || !rec->pics[zi].slot[2])) {
    if (s == 2) ClearTile1(); else ClearTile2();
    smaller(id, dir, x0, x1, dx, plain);
    if (s == 2) EnlargeTile1to2(); else EnlargeTile2to4();
    return;
  }
  const int L = rec ? rec->length : PlaceholderLen(id);
  const int w = rec ? rec->geom[zi].width : 8, d = rec ? rec->geom[zi].depth : 8;
  const bool reversed = (dir & 0x8000) != 0, south = (dir & 0x02) != 0;
  const uint32_t *front = nullptr, *second = nullptr;
  if (rec) {
    const FzgPics& p = rec->pics[zi];
    front = p.slot[reversed ? (south ? 11 : 10) : (south ? 2 : 4)];
    second = p.slot[((rec->flags & 0x20) || !reversed) ? (south ? 3 : 5) : (south ? 7 : 6)];
    // A vehicle of depth 0 (the oldest sets) has no second half: every line comes from the front half.
    if (!front) return;
  }
  if (w <= 0 || w > 16 * s || d < 0 || x0 < 0) return;
  const int Ls = L * s;
  x0 *= s;
  x1 = std::min(up ? x1 * s : x1 * s + s - 1, Ls);
  dx *= s;
  if (x0 > Ls || x1 < x0) return;
  if (south) {
    const int M = up ? Ls : Ls & ~1;
    dx = 32 * s - dx - (x1 - x0 + 1);
    const int n0 = M - 1 - x1, n1 = M - 1 - x0;
    x0 = n0, x1 = n1;
  }
  const Tile tile = TileOf(s);
  const int c0 = 16 * s - w / 2, half = Ls / 2;
  const int a = x0 / 2, b = (x1 - 1) / 2 + d;
  for (int n = std::max(a, 0); n <= b; n++) {
    const int t = dx / 2 - d + (n - a) + (up ? 16 * s : 0);
    if (t >= tile.rows) break;
    if (t < 0) continue;
    const bool isFront = n < half;
    const int line = isFront ? n : n - half;
    if (!isFront && (line >= d || (rec && !second))) break;
    for (int k = 0; k < w; k++) {
      PixColor v;
      if (rec) v = (isFront ? front : second)[line * w + k];
      else v = (k & 1) ? kGrey : isFront ? kBlue : kRed;
      PutTilePixelInline(tile.At(c0 + k, t), v, 1, plain);
    }
  }
}

/** A dark grey dot at (u, t) of the tile when inside it. */
void Dot(const Tile& tile, int u, int t) {
  const PixColor v = RandDarkGrey();
  if (tile.Inside(u, t)) *tile.At(u, t) = v;
}

}  // namespace

void SetVehDoorsOff(int off) { gDoorsOff = off ? 1 : 0; }
int GetVehDoorsOff() { return gDoorsOff; }

const uint32_t* GetVehPicture(uint32_t id, uint32_t drawWord, int* dx, int* x0, int* x1, int* stride,
                              FzgRec** record, int s, int doors) {
  FzgRec* rec = FindFzg(id);
  *record = rec;
  if (!rec && s > 1) return nullptr;
  if (gDoorsOff) doors = 0;
  const int L = rec ? rec->length : PlaceholderLen(id);
  const int Ls = L * s;
  *x0 *= s;
  *x1 = std::min(*x1 * s + s - 1, Ls - 1);
  *stride = Ls;
  const bool mirrored = (drawWord & 0x98) != 0;
  if (mirrored) {
    *dx = (32 - *dx) * s - (*x1 - *x0 + 1);
    const int n0 = Ls - 1 - *x1, n1 = Ls - 1 - *x0;
    *x0 = n0, *x1 = n1;
  } else {
    *dx *= s;
  }
  if (!rec) return nullptr;
  const FzgPics& p = rec->pics[ZoomIndex(s)];
  if (!p.slot[0] || *x0 < 0 || *x0 > Ls || *x1 < *x0 || *x1 >= Ls) return nullptr;
  const bool reversed = (drawWord & 0x8000) != 0;
  const bool second = reversed ? (drawWord & 0x98) != 0 : (drawWord & 0x64) != 0;
  static const int kSlot[2][2][2] = {{{0, 1}, {8, 9}}, {{12, 14}, {13, 15}}};  // [doors][reversed][second]
  return p.slot[kSlot[doors ? 1 : 0][reversed][second]];
}

void DrawVehSide1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_A, 1, nullptr, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehSide2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_A, 2, DrawVehSide1, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehSide4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_A, 4, DrawVehSide2, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehSideLow1(uint32_t id, uint32_t dir, int x0, int x1, int dx) {
  DrawSide(FAM_B, 1, nullptr, id, dir, x0, x1, dx, 0, 0);
}
void DrawVehSideLow2(uint32_t id, uint32_t dir, int x0, int x1, int dx) {
  DrawSide(FAM_B, 2, SideLow1Fn, id, dir, x0, x1, dx, 0, 0);
}
void DrawVehSideLow4(uint32_t id, uint32_t dir, int x0, int x1, int dx) {
  ClearTile2();
  SideLow2Fn(id, dir, x0, x1, dx, 0, 0);
  EnlargeTile2to4();
}
void DrawVehDiagA1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_G, 1, nullptr, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagA2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_G, 2, DrawVehDiagA1, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagA4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_G, 4, DrawVehDiagA2, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagB1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_F, 1, nullptr, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagB2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_F, 2, DrawVehDiagB1, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagB4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_F, 4, DrawVehDiagB2, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehSideUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_C, 1, nullptr, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehSideUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_C, 2, DrawVehSideUp1, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehSideUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_C, 4, DrawVehSideUp2, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagAUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_I, 1, nullptr, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagAUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_I, 2, DrawVehDiagAUp1, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagAUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_I, 4, DrawVehDiagAUp2, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagBUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_H, 1, nullptr, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagBUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_H, 2, DrawVehDiagBUp1, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehDiagBUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors) {
  DrawSide(FAM_H, 4, DrawVehDiagBUp2, id, dir, x0, x1, dx, plain, doors);
}
void DrawVehEnd1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  DrawEnd(false, 1, nullptr, id, dir, x0, x1, dx, plain);
}
void DrawVehEnd2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  DrawEnd(false, 2, DrawVehEnd1, id, dir, x0, x1, dx, plain);
}
void DrawVehEnd4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  DrawEnd(false, 4, DrawVehEnd2, id, dir, x0, x1, dx, plain);
}
void DrawVehEndUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  DrawEnd(true, 1, nullptr, id, dir, x0, x1, dx, plain);
}
void DrawVehEndUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  DrawEnd(true, 2, DrawVehEndUp1, id, dir, x0, x1, dx, plain);
}
void DrawVehEndUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain) {
  DrawEnd(true, 4, DrawVehEndUp2, id, dir, x0, x1, dx, plain);
}

void DrawVehSpeckle(uint32_t id, uint32_t dir, int x0, int x1, int dx, int fromBelow, int s, int seed) {
  RandLcg(-seed);
  if (dir & 0x03) {
    DrawVehSpeckleEnd(id, dir, x0, x1, dx, fromBelow, s, seed);
    return;
  }
  const FzgRec* rec = FindFzg(id);
  if (!rec) return;
  const Tile tile = TileOf(s);
  const bool mirrored = (dir & 0x98) != 0, reversed = (dir & 0x8000) != 0;
  const int L = rec->length;
  for (int m = 0; m < 3 && rec->markStart[m] != 0xFFFF; m++) {
    const int p = rec->markStart[m], k = rec->markKind[m], n = rec->markLen[m];
    const int h = reversed ? L - 1 - p : p;
    const int g = fromBelow ? 18 - k : 2 - k;
    for (int l = std::max(h, x0); l <= std::min(h + n - 1, x1); l++) {
      const int q = dx + (l - x0), j = l - h;
      if (q >= 32) break;
      if (q < 0) continue;
      int base = 0;
      if (dir & 0x30) base = mirrored ? 8 - q / 2 : 8 - (31 - q) / 2;
      else if (dir & 0xC0) base = mirrored ? 8 - (31 - q) / 2 : 8 - q / 2;
      base += g + (j < 3 ? 3 - j : 0);
      const int col = mirrored ? 31 - q : q;
      for (int i = 0; i < (s == 1 ? 2 : 4); i++) {
        if (s == 1) {
          Dot(tile, col, base + RandLcg(3));
          continue;
        }
        for (int c = 0; c < s; c++) {
          const int u = mirrored ? s * 32 - 1 - s * q - c : s * q + c;
          Dot(tile, u, s * base + RandLcg(s == 2 ? 7 : 13));
        }
      }
    }
  }
}

void DrawVehSpeckleEnd(uint32_t id, uint32_t dir, int x0, int x1, int dx, int fromBelow, int s, int seed) {
  RandLcg(-seed);
  const FzgRec* rec = FindFzg(id);
  if (!rec) return;
  const Tile tile = TileOf(s);
  const bool reversed = (dir & 0x8000) != 0, south = (dir & 0x02) != 0;
  const bool mirrored = south ? !reversed : reversed;
  const int L = rec->length;
  if (south) {
    dx = 32 - dx - (x1 - x0 + 1);
    x0 = L - 1 - x1;
  }
  for (int r = 0; r < 3 && rec->markStart[r] != 0xFFFF; r++) {
    const int p = rec->markStart[r], k = rec->markKind[r], n = rec->markLen[r];
    const int a = mirrored ? (L - 1 - p) / 2 : p / 2, m = n / 2;
    const int B = a - k - (x0 - dx) / 2 + (fromBelow ? 16 : 0);
    const int last = south ? std::max(B - m, 0) : std::min(B + m + 1, 16) - 1;
    const int step = south ? -1 : 1;
    for (int t = B; south ? t >= last : t <= last; t += step) {
      const int e = std::min(std::abs(t - B) + 2, 7);
      if (s == 1) {
        for (int i = 0; i < 2; i++) Dot(tile, 16 - e / 2 + RandLcg(e + 1), t);
        continue;
      }
      for (int i = 0; i < (s == 2 ? 4 : 8); i++) {
        const int u = s == 2 ? 32 - e + RandLcg(2 * e + 1) : 64 - 2 * e + RandLcg(4 * e + 1);
        for (int c = 0; c < s; c++) Dot(tile, u, s * t + c);
      }
    }
  }
}
