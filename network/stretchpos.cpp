/** @file stretchpos.cpp Where a cell lands in a block stretch. */
#include "network/stretchpos.h"

#include <cstdint>

#include "platform/hookwire.h"

namespace {

StretchPosFn gPos = nullptr;

}  // namespace

void SetStretchPosHook(StretchPosFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  gPos = fn;
}

int StretchCoord(int v, int v0, int mul, int div) {
  // A zero divisor would fault; the block-stretch dialog never gives one, so it maps as 1.
  if (div == 0) div = 1;
  return (int)((int64_t)mul * (v - v0) / div + v0);
}

int StretchCellPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z, int y) {
  if (gPos) return gPos(x0, y0, x, newY, newX, yDiv, yMul, xDiv, xMul, z, y);
  *newX = StretchCoord(x, x0, xMul, xDiv);
  *newY = StretchCoord(y, y0, yMul, yDiv);
  return 0;
}
