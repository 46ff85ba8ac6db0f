/** @file dlg_bau.cpp Area tool parameters kept with the layout; the area tool dialogs join later. */
#include "dialogs/dlg_bau.h"

namespace {

int gLineX = 32768, gLineY = 32768;  // a new layout's end point

}  // namespace

int GetBauLinieParam(int* y) {
  if (y) *y = gLineY;
  return gLineX;
}

void SetBauLinieParam(int x, int y) {
  gLineX = x;
  gLineY = y;
}

namespace {
// Line width, type, continue flag, counts A..E, area choice, patch count, width, height, region.
int gBau[BAU_PARAM_COUNT] = {1, 2, 1, 10, 10, 10, 10, 10, 1, 10, 20, 20, 0, 0, 65535, 65535};
}  // namespace

int GetBauParam(int* type, int* cont, int* a, int* b, int* c, int* d, int* e, int* area, int* patches,
                int* patchW, int* patchH, int* x1, int* y1, int* x2, int* y2) {
  int* outs[BAU_PARAM_COUNT - 1] = {type, cont, a, b, c, d, e, area, patches, patchW, patchH, x1, y1, x2, y2};
  for (int i = 0; i < BAU_PARAM_COUNT - 1; i++)
    if (outs[i]) *outs[i] = gBau[i + 1];
  return gBau[0];
}

int SetBauParam(int width, int type, int cont, int a, int b, int c, int d, int e, int area, int patches,
                int patchW, int patchH, int x1, int y1, int x2, int y2) {
  const int v[BAU_PARAM_COUNT] = {width, type, cont, a, b, c, d, e, area, patches, patchW, patchH, x1, y1, x2, y2};
  static const int kMin[12] = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 15, 15};
  static const int kMax[12] = {9, 25, 1, 64, 64, 64, 64, 64, 10, 5000, 30, 30};
  for (int i = 0; i < 12; i++) {
    if (v[i] < kMin[i] || v[i] > kMax[i]) return 1 | (i + 1) << 8;
    gBau[i] = v[i];
  }
  if (x1 < 0 || y1 < 0 || x2 > 65536 || y2 > 65536 || x1 >= x2 || y1 >= y2) return 1 | 13 << 8;
  for (int i = 12; i < BAU_PARAM_COUNT; i++) gBau[i] = v[i];
  return 0;
}
