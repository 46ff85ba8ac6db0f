/** @file zugpos.h The block transform of the train module: where a cell goes when a marked block is stretched. */
#pragma once

/**
 * Maps (x, y) through the stretch of a block whose first corner is (x0, y0):
 * newX = xMul * (x - x0) / xDiv + x0, newY = yMul * (y - y0) / yDiv + y0 (integer division), z unchanged.
 * A train holding the cell is moved as a whole; 1 then, else 0.
 */
int TransformZugPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z, int y);
