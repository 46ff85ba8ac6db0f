/**
 * @file blockmark.cpp The block mark's store. The frame redraws of its edges join when the edit
 * windows draw; until then showing and hiding only change the state.
 */
#include "views/blockmark.h"

#include <algorithm>

#include "shell/wndslots.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

struct BlockMark {
  int state = 250;  // only 1 counts as shown
  int c[6] = {32768, 32768, 0, 32768, 32768, 0};  // x1, y1, z1, x2, y2, z2 as set
} gBlock;

bool InRange(int x, int y, int z) { return x >= 0 && x <= 65535 && y >= 0 && y <= 65535 && z >= -4 && z <= 0; }

}  // namespace

int BlockMode(int op) {
  switch (op) {
    case 0: case 4: gBlock.state = 0; break;
    case 1: case 5: case 6: gBlock.state = 1; break;
    case 2: gBlock.state = gBlock.state == 1 ? 0 : 1; break;
    default: break;
  }
  return gBlock.state;
}

int SetBlock(int x1, int y1, int z1, int x2, int y2, int z2, int show) {
  const int v[6] = {x1, y1, z1, x2, y2, z2};
  bool same = true;
  for (int i = 0; i < 6; i++) same = same && v[i] == gBlock.c[i];
  if (same) {
    if (show) BlockMode(1);
    return 1;
  }
  if (!InRange(x1, y1, z1) || !InRange(x2, y2, z2)) return 2;
  for (int i = 0; i < 6; i++) gBlock.c[i] = v[i];
  if (show) BlockMode(1);
  return 0;
}

void GetBlockCorners(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2) {
  int* out[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; i++)
    if (out[i]) *out[i] = gBlock.c[i];
}

// The level mode is kept for the options; only mode 0 is drawn until the block-level dialogs join.
int gBlockLevels = 0;

int GetBlockLevels() { return gBlockLevels; }

int SetBlockLevels(int mode, int show) {
  if (mode < 0 || mode > 2) return 2;
  int rc = mode == gBlockLevels ? 1 : 0;
  gBlockLevels = mode;
  if (show) BlockMode(1);
  return rc;
}

int GetBlock(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2) {
  const int* c = gBlock.c;
  int v[6] = {std::min(c[0], c[3]), std::min(c[1], c[4]), std::min(c[2], c[5]),
              std::max(c[0], c[3]), std::max(c[1], c[4]), std::max(c[2], c[5])};
  const EditView* view = GetEditView(GetActiveView());
  if (view) v[2] = v[5] = view->level;
  int* out[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; i++)
    if (out[i]) *out[i] = v[i];
  return 0;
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
