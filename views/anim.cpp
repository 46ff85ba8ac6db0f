/**
 * @file anim.cpp Animated symbols. Until they are built the animation setting is kept here and no cell
 * is animated, so every cell shows phase 0 with counter 0.
 */
#include "views/anim.h"

namespace {
int gAnimSetting = ANIM_ALL;
}  // namespace

int GetAnimSetting() { return gAnimSetting; }
void SetAnimSetting(int bits) { gAnimSetting = bits & ANIM_ALL; }

int AnimSymPhase(int x, int y, int z, uint32_t code, int* counterOut) {
  (void)x, (void)y, (void)z, (void)code;
  if (counterOut) *counterOut = 0;
  return 0;
}
