/**
 * @file stretchpos.h Where a cell lands in a block stretch: the block transform of the trains, which live above
 * the network, so start-up sets their answer here. A cell under a train maps as any other; the train moves whole.
 */
#pragma once

/**
 * The stretch of one cell: (x, y) mapped by mul/div about (x0, y0) into *newX, *newY; 1 when a train holds the
 * cell, else 0. A zero divisor maps as 1.
 */
typedef int (*StretchPosFn)(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul,
                            int z, int y);
/** Sets the trains' answer; without one every cell maps plainly. */
void SetStretchPosHook(StretchPosFn fn);
/** The stretch of one cell through the hook (`StretchPosFn`). */
int StretchCellPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z, int y);
/** The plain mapping of one coordinate v about v0 by mul/div; a zero divisor maps as 1. */
int StretchCoord(int v, int v0, int mul, int div);
