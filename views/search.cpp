/** @file search.cpp Cell search over the layout extent, and the layout-text search that starts after a cell. */
#include "views/search.h"

#include <cwchar>

#include "network/netz.h"
#include "network/sig.h"
#include "objects/strings.h"
#include "ui/infobox.h"
#include "views/compose.h"
#include "views/palette.h"
#include "views/place.h"

namespace {

FindAbortFn gAbort = PollAbortKey;

bool Within(uint32_t v, uint32_t lo, uint32_t hi) { return v >= lo && v <= hi; }

/** An elevated track code reduced to its first form, so that every form of one track matches. */
uint32_t FirstElevForm(uint32_t v, int cls) { return cls == 1 ? ((v & ~0x1F8u) | 216) : ((v & ~0x1FFu) | 216); }

/** Whether the cell code c (flag and train already resolved) at (x, y, z) counts as wanted code b. */
bool Matches(int x, int y, int z, uint32_t c, uint32_t b, int flags) {
  uint32_t a = c;
  if (flags & FIND_ANY_VARIANT) {
    if (Within(a, 0xC100, 0xC513) && Within(b, 0xC100, 0xC513)) a %= 256, b %= 256;
    else if (a < CC_GRAFIK && b < CC_GRAFIK) a %= 512, b %= 512;
  }
  if ((flags & FIND_ANY_BIT0) && a >= 0xC514 && b >= 0xC514) a &= ~1u, b &= ~1u;
  // A signal element found in whatever aspect it shows now: the code it has when placed.
  const int t = SigElemType(CellCode(c)), aspect = SigCodeAspect(CellCode(c));
  if (aspect == 3 && t >= 1 && t <= 4) a += 8;
  else if (aspect == 2 && t == 3) a -= 8;
  if (!(flags & FIND_STATE)) {
    const int ca = GetElevClass(a), cb = GetElevClass(b);
    if ((ca == 1 || ca == 2) && (cb == 1 || cb == 2)) a = FirstElevForm(a, ca), b = FirstElevForm(b, cb);
  }
  if (a != b) return false;
  return !(flags & FIND_STATE) || GetElemState(x, y, z, c, nullptr) == KindDefaultVariant(b);
}

/** The symbol really in a cell: the code under a train, a reserved code without its flag. */
uint32_t SymAt(int x, int y, int z, CellCode c) {
  if (c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST) c = GetCellCode(x, y, z);  // the trains' answer through the raster
  if (c <= 0x71FF) c &= CellCode(~CC_FLAG);
  return c;
}

/** Ranks hits by y, then x, then the higher level. */
struct Best {
  bool found = false;
  int x = 0, y = 0, z = 0;
  void Offer(int hx, int hy, int hz) {
    if (!found || hy < y || (hy == y && (hx < x || (hx == x && hz > z)))) found = true, x = hx, y = hy, z = hz;
  }
};

}  // namespace

FindAbortFn SetFindAbortPoll(FindAbortFn fn) {
  FindAbortFn old = gAbort;
  gAbort = fn ? fn : PollAbortKey;
  return old;
}

namespace {

/** `FindSymInLevel`'s scan: 1 found, 0 none, -1 aborted. */
int ScanLevel(int* x, int* y, int z, int ymax, int xmax, int ymin, int xmin, int flags, const uint32_t* codes) {
  if (NetzIsEmpty() || !(flags & ~0xE000) || !codes) return 0;
  int sx, sy;
  if (*y < ymin) sx = xmin, sy = ymin;
  else if (*x < xmin) sx = xmin, sy = *y;
  else if (*x >= xmax) {
    if (*y >= ymax) return 0;
    sx = xmin, sy = *y + 1;
  } else sx = *x + 1, sy = *y;
  for (int row = sy; row <= ymax; row++, sx = xmin) {
    wchar_t num[16];
    swprintf(num, 16, L"%d", row);
    InfoBoxSetText(num);
    if (gAbort()) return -1;
    for (int cx = sx; cx <= xmax;) {
      const int at = cx;
      const CellCode raw = NetzScanCell(&cx, row, z);
      if (raw == CC_EMPTY) continue;
      const uint32_t c = SymAt(at, row, z, raw);
      for (int j = 0; j < FIND_CODES; j++) {
        if (!(flags & (1 << j)) || !Matches(at, row, z, c, codes[j], flags)) continue;
        *x = at;
        *y = row;
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int FindSymInLevel(int* x, int* y, int z, int ymax, int xmax, int ymin, int xmin, int flags, const uint32_t* codes) {
  return ScanLevel(x, y, z, ymax, xmax, ymin, xmin, flags, codes) == 1 ? 1 : 0;
}

int FindNextSym(int* x, int* y, int* z, int flags, const uint32_t* codes) {
  if (NetzIsEmpty() || !(flags & 0x0FFF) || !codes) return 0;
  int x0, y0, z0, x1, y1, z1;
  if (GetLayoutExtent(&x0, &y0, &z0, &x1, &y1, &z1, 0)) return 0;
  // Every level is scanned once from its own first position after (x, y, z): the start cell itself
  // and the levels above it come later only from the next cell on, the levels below it from this one.
  Best best;
  const int top = (flags & FIND_ONE_LEVEL) ? *z : z1, bottom = (flags & FIND_ONE_LEVEL) ? *z : z0;
  for (int lz = top; lz >= bottom; lz--) {
    int hx = lz < *z ? *x - 1 : *x, hy = *y;
    const int rc = ScanLevel(&hx, &hy, lz, y1, x1, y0, x0, flags, codes);
    if (rc < 0) return 0;
    if (rc) best.Offer(hx, hy, lz);
  }
  if (!best.found) return 0;
  *x = best.x;
  *y = best.y;
  *z = best.z;
  return 1;
}

int FindNextText(int* x, int* y, int* z, int flags, const wchar_t* text) {
  // Layout texts are kept beside the raster, not in it: a layout of texts alone is still searched.
  if (!text || !*text || GetStringCount() == 0) return 0;
  int nx = *x, ny = *y, nz = *z - 1;
  if (nz < NETZ_Z_MIN) nz = NETZ_Z_MAX, nx++;
  if (nx > NETZ_XY_MAX) nx = 0, ny++;
  if (ny > NETZ_XY_MAX) return 0;
  int fx, fy, fz;
  if (FindNextStringText(nx, ny, nz, flags, int(wcslen(text)), text, &fz, &fy, &fx)) return 0;
  *x = fx;
  *y = fy;
  *z = fz;
  return 1;
}
