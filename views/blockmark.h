/** @file blockmark.h The block mark: the one marked box of the layout, its corners and its shown state. */
#pragma once
#include <windows.h>

/**
 * The shown state: 0 hide, 1 show, 2 toggle, 4 hide and 5 show without redraw, 6 show quietly,
 * 3 and from 7 up only read. Returns the state after the call (1 shown; any other value is hidden,
 * 250 before the first change).
 */
int BlockMode(int op);
/**
 * Stores the corners in the order passed: 0 set, 1 the corners were already these, 2 a coordinate
 * out of range (x, y 0..65535, z -4..0; nothing stored). With show the mark is shown afterwards.
 */
int SetBlock(int x1, int y1, int z1, int x2, int y2, int z2, int show);
/** The corners as last stored, unsorted; any out may be null. */
void GetBlockCorners(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2);
/** The block level mode 0..2 (options key "MarkZOpt"). */
int GetBlockLevels();
/** Sets the level mode (with show the mark is shown): 0 set, 1 already this mode, 2 mode outside 0..2. */
int SetBlockLevels(int mode, int show);
/**
 * The marked box with x and y sorted, and its levels: the level of the active edit window for both
 * (the stored range without one). Returns the level mode (0). Any out may be null.
 */
int GetBlock(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2);
/**
 * The marked block's pixel rectangle in edit window wnd: left and top at its first cell, right and
 * bottom one pixel before the cell after its last. 1 when the block is shown and wnd's level lies
 * within the block's levels, else 0 (r untouched).
 */
int BlockPixelRect(HWND wnd, RECT* r);
