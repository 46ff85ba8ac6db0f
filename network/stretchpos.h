/**
 * @file stretchpos.h Where a cell lands in a block stretch. A cell a train holds moves with the train so that
 * the train keeps its shape; the trains live above the network, so start-up sets their answer here.
 */
#pragma once

/**
 * The stretch of one cell: (x, y) mapped by mul/div about (x0, y0) into *newX, *newY; 1 when a train holds the
 * cell (it moved with the train), else 0. A zero divisor maps as 1.
 */
typedef int (*StretchPosFn)(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul,
                            int z, int y);
/** Sets the trains' answer; without one every cell maps plainly. */
void SetStretchPosHook(StretchPosFn fn);
/** The stretch of one cell through the hook (`StretchPosFn`). */
int StretchCellPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z, int y);
/** The plain mapping of one coordinate v about v0 by mul/div; a zero divisor maps as 1. */
int StretchCoord(int v, int v0, int mul, int div);
