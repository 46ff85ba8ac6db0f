/** @file blocktext.cpp The block text, block copy and block paste. */
#include "files/blocktext.h"

#include "views/anim.h"

void RefreshBlockAnim() {
  const int bits = GetAnimSetting();
  if (!bits) return;
  // Off and on again so the cells of the changed box are dropped and found anew.
  SetAnimSetting(0);
  RebuildAnim(6, -1, 0, 0, 0);
  SetAnimSetting(bits);
  RebuildAnim(6, -1, 0, 0, 0);
}
