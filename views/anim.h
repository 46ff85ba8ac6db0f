/** @file anim.h Animated symbols: the animation setting (options key "Anima") and the phase of a cell. */
#pragma once
#include <cstdint>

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

/**
 * The phase (variant) of the animated cell's current step, 0 when the cell is not animated, has no
 * definition, or the code is 0xC000; counterOut (may be null) gets the cell's counter (0 when not animated).
 */
int AnimSymPhase(int x, int y, int z, uint32_t code, int* counterOut);
