/** @file zugpos.cpp The block transform of the train module. */
#include "sim/zugpos.h"

#include <cstdint>

namespace {

// One axis of the stretch; a zero divisor leaves the coordinate where it is. Computed in 64 bits so
// that a large factor cannot overflow before the division.
int Scale(int p, int p0, int div, int mul) {
  if (div == 0) return p;
  return int(int64_t(mul) * (int64_t(p) - p0) / div + p0);
}

}  // namespace

// Stand-in until the train records land: no train holds any cell, so only the cell itself is mapped.
int TransformZugPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z,
                    int y) {
  (void)z;
  if (newX) *newX = Scale(x, x0, xDiv, xMul);
  if (newY) *newY = Scale(y, y0, yDiv, yMul);
  return 0;
}
