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
