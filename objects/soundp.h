/** @file soundp.h Sound points and sound requests: what other modules ask of the sound module. */
#pragma once

/** 1 the cell is in view, 2 it is only near a view, 0 it cannot be heard. */
int IsCellAudible(int x, int y, int z);
