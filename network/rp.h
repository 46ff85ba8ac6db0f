/** @file rp.h Rp points: what other modules ask of the Rp module. */
#pragma once

/** Deletes the Rp point at the cell, if any. */
void DelRpAt(int x, int y, int z);
