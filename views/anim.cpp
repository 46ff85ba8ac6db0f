/**
 * @file anim.cpp Animated symbols. Stand-in until the animation lands: no cell is animated, so every
 * cell shows phase 0 with counter 0.
 */
#include "views/anim.h"

int AnimSymPhase(int x, int y, int z, uint32_t code, int* counterOut) {
  (void)x, (void)y, (void)z, (void)code;
  if (counterOut) *counterOut = 0;
  return 0;
}
