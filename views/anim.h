/** @file anim.h Animated symbols: the animation setting (options key "Anima"). */
#pragma once

/** Animation setting bits; any set bit lets the animation and blink ticks run. */
enum AnimSettingBit {
  ANIM_R = 1,
  ANIM_P = 2,
  ANIM_UNDER_ZUG = 4,  // animated cells under trains
  ANIM_CLOCKS = 8,     // live clock symbols
  ANIM_SIG = 16,       // blink and transition pictures of signals
  ANIM_ALL = 31,
};
/** The animation setting bits (all on by default). */
int GetAnimSetting();
void SetAnimSetting(int bits);
