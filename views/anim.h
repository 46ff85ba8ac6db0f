/** @file anim.h Animated symbols: the phase and counter of an animated cell. */
#pragma once
#include <cstdint>

/**
 * The phase (variant) of the animated cell's current step, 0 when the cell is not animated, has no
 * definition, or the code is 0xC000; counterOut (may be null) gets the cell's counter (0 when not animated).
 */
int AnimSymPhase(int x, int y, int z, uint32_t code, int* counterOut);
