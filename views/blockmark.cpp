/** @file blockmark.cpp The block mark: its box, shown state and level mode, and the redraws of its frame. */
#include "views/blockmark.h"

#include <algorithm>

#include "ui/wndslots.h"
#include "views/redraw.h"
#include "views/statusbar.h"
#include "views/viewrec.h"

namespace {

struct BlockMark {
  int state = 250;  // only 1 counts as shown
  int levelMode = 0;
  int c[6] = {32768, 32768, 0, 32768, 32768, 0};  // x1, y1, z1, x2, y2, z2 as set
  int n[6] = {32768, 32768, 0, 32768, 32768, 0};  // the same with min first, then max
} gBlock;

BlockRedrawFn gRedraw = nullptr;

bool InRange(int x, int y, int z) { return x >= 0 && x <= 65535 && y >= 0 && y <= 65535 && z >= -4 && z <= 0; }

void Redraw(int x, int y, int z, int flags) { (gRedraw ? gRedraw : RedrawAt)(x, y, z, flags); }

/** A state change that shows: the indicator and the whole frame. */
int Changed(int state) {
  gBlock.state = state;
  ShowIndicators(0);
  RedrawBlockEdges(BE_ALL);
  return state;
}

/** The level of the window in use for level mode 0: the active one, else the one before; 1 when found. */
bool WindowLevel(int* z) {
  int w = GetActiveView();
  if (w < 0) {
    w = GetPrevActiveView();
    const EditWin* e = GetEditWin(w);
    if (!e || !e->hwnd) return false;
  }
  const EditView* v = GetEditView(w);
  if (!v) return false;
  *z = v->level;
  return true;
}

/**
 * The edges one changed corner coordinate touches: the old edge with the two that end on it, then the
 * new edge. wasHigh: the old value was the larger of the pair; isHigh: the new one is.
 */
int CornerEdges(bool wasHigh, bool isHigh, int low, int high, int sides) {
  return (wasHigh ? high | sides : low | sides) | (isHigh ? high : low);
}

/**
 * Applies a change of the box or the level mode. With show, the edges in mask of a shown frame are
 * erased before (the old box still stands) and drawn after; a hidden mark is shown.
 */
template <class F>
void Change(int show, int mask, F apply) {
  bool wasShown = gBlock.state == 1;
  if (show && wasShown) {
    BlockMode(4);
    RedrawBlockEdges(mask);
  }
  apply();
  if (!show) return;
  if (wasShown) {
    BlockMode(5);
    RedrawBlockEdges(mask);
  } else {
    BlockMode(1);
  }
}

}  // namespace

int BlockMode(int op) {
  switch (op) {
    case 0:
      if (gBlock.state != 0) Changed(0);
      break;
    case 1:
      if (gBlock.state != 1) Changed(1);
      break;
    case 2: Changed(gBlock.state == 1 ? 0 : 1); break;
    case 4: gBlock.state = 0; break;
    case 5:
    case 6: gBlock.state = 1; break;
    default: break;
  }
  return gBlock.state;
}

int SetBlock(int x1, int y1, int z1, int x2, int y2, int z2, int show) {
  const int v[6] = {x1, y1, z1, x2, y2, z2};
  if (std::equal(v, v + 6, gBlock.c)) {
    if (show) BlockMode(1);
    return 1;
  }
  if (!InRange(x1, y1, z1) || !InRange(x2, y2, z2)) return 2;
  const int* o = gBlock.c;
  int m = 0;
  if (z1 != o[2] || z2 != o[5]) {
    m = BE_ALL;
  } else {
    const int tb = BE_TOP | BE_BOTTOM, lr = BE_LEFT | BE_RIGHT;
    if (x1 != o[0]) m |= CornerEdges(o[0] > o[3], x1 > x2, BE_LEFT, BE_RIGHT, tb);
    if (y1 != o[1]) m |= CornerEdges(o[1] > o[4], y1 > y2, BE_TOP, BE_BOTTOM, lr);
    if (x2 != o[3]) m |= CornerEdges(o[0] <= o[3], x1 <= x2, BE_LEFT, BE_RIGHT, tb);
    if (y2 != o[4]) m |= CornerEdges(o[1] <= o[4], y1 <= y2, BE_TOP, BE_BOTTOM, lr);
  }
  Change(show, m, [&] {
    std::copy(v, v + 6, gBlock.c);
    for (int i = 0; i < 3; i++) {
      gBlock.n[i] = std::min(v[i], v[i + 3]);
      gBlock.n[i + 3] = std::max(v[i], v[i + 3]);
    }
  });
  return 0;
}

int SetBlockLevels(int mode, int show) {
  if (mode < 0 || mode > 2) return 2;
  if (mode == gBlock.levelMode) {
    if (show) BlockMode(1);
    return 1;
  }
  Change(show, BE_ALL, [&] { gBlock.levelMode = mode; });
  return 0;
}

void GetBlockCorners(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2) {
  int* out[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; i++)
    if (out[i]) *out[i] = gBlock.c[i];
}

int GetBlockLevels() { return gBlock.levelMode; }

int GetBlock(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2) {
  int v[6];
  std::copy(gBlock.n, gBlock.n + 6, v);
  int z;
  if (gBlock.levelMode == 1) {
    v[2] = -4;
    v[5] = 0;
  } else if (gBlock.levelMode == 0 && WindowLevel(&z)) {
    v[2] = v[5] = z;
  }
  int* out[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; i++)
    if (out[i]) *out[i] = v[i];
  return gBlock.levelMode;
}

void RedrawBlockEdges(int mask) {
  int x1, y1, x2, y2;
  GetBlock(&x1, &y1, nullptr, &x2, &y2, nullptr);
  // In cells views and track plans the bottom and right lines lie in the cells beyond the box; the
  // pixel map draws them on the box's own cells.
  const int kBoth = RD_ALL, kFar = RD_CELLS | RD_PLAN, kMap = RD_PIXMAP;
  bool moreX = x2 < 65535, moreY = y2 < 65535;
  for (int z = -4; z <= 0; z++) {
    if (mask & BE_TOP) {
      for (int x = x1; x <= x2; x++) Redraw(x, y1, z, kBoth);
      if (moreX) Redraw(x2 + 1, y1, z, kFar);
    }
    if (mask & BE_BOTTOM) {
      for (int x = x1; x <= x2; x++) Redraw(x, y2, z, kMap);
      if (moreY) {
        for (int x = x1; x <= x2; x++) Redraw(x, y2 + 1, z, kFar);
        if (moreX) Redraw(x2 + 1, y2 + 1, z, kFar);
      }
    }
    if (mask & BE_LEFT) {
      for (int y = y1; y <= y2; y++) Redraw(x1, y, z, kBoth);
      if (moreY) Redraw(x1, y2 + 1, z, kFar);
    }
    if (mask & BE_RIGHT) {
      for (int y = y1; y <= y2; y++) Redraw(x2, y, z, kMap);
      if (moreX) {
        for (int y = y1; y <= y2; y++) Redraw(x2 + 1, y, z, kFar);
        if (moreY) Redraw(x2 + 1, y2 + 1, z, kFar);
      }
    }
  }
}

BlockRedrawFn SetBlockRedrawFn(BlockRedrawFn fn) {
  BlockRedrawFn old = gRedraw;
  gRedraw = fn;
  return old;
}

int BlockPixelRect(HWND wnd, RECT* r) {
  if (!wnd || !r || gBlock.state != 1) return 0;
  int w = 0;
  while (w < EDIT_SLOTS && !(GetEditWin(w)->hwnd == wnd && GetEditWin(w)->view)) w++;
  if (w == EDIT_SLOTS) return 0;
  int x1, y1, z1, x2, y2, z2;
  GetBlock(&x1, &y1, &z1, &x2, &y2, &z2);
  int level = EditWinLevel(w);
  if (level < z1 || level > z2) return 0;
  POINT a = {x1, y1}, b = {x2 + 1, y2 + 1};
  GridToPixel(w, &a);
  GridToPixel(w, &b);
  *r = {a.x, a.y, b.x - 1, b.y - 1};
  return 1;
}
