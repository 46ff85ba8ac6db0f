/**
 * @file blockmark.h The block mark: the one marked box of the layout on which the block operations
 * work, its corners, its shown state and its level mode, and the redraws of exactly the frame edges
 * that change. GUI thread only.
 */
#pragma once
#include <windows.h>

/** Frame edges by bit: top (row y min), bottom (row y max), left (column x min), right (column x max). */
enum BlockEdge { BE_TOP = 1, BE_BOTTOM = 2, BE_LEFT = 4, BE_RIGHT = 8, BE_ALL = 15 };

/**
 * The shown state: 0 hide, 1 show, 2 toggle (each refreshing the indicators and redrawing the frame
 * when the state changes), 4 hide and 5 show without redraw, 6 show quietly, 3 and from 7 up only
 * read. Returns the state after the call (1 shown; any other value is hidden, 250 before the first change).
 */
int BlockMode(int op);
/**
 * Stores the corners in the order passed and redraws the frame edges that change: 0 set, 1 the
 * corners were already these (with show the mark is shown), 2 a coordinate out of range (x, y
 * 0..65535, z -4..0; nothing stored). With show the mark is shown afterwards.
 */
int SetBlock(int x1, int y1, int z1, int x2, int y2, int z2, int show);
/**
 * The level mode: 0 the level of the window in use, 1 all levels -4..0, 2 the stored z range
 * (options key MarkZOpt). 0 set, 1 already this mode (with show the mark is shown), 2 mode outside 0..2.
 */
int SetBlockLevels(int mode, int show);
/** The corners as last stored, unsorted; any out may be null. */
void GetBlockCorners(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2);
/** The block level mode 0..2 (options key "MarkZOpt"). */
int GetBlockLevels();
/**
 * The marked box that every block operation uses, x and y sorted, the levels by the level mode: 1
 * gives -4 and 0, 2 the stored range, 0 the level of the active edit window for both (else of the
 * previously active one, else the stored range). Returns the level mode. Any out may be null.
 */
int GetBlock(int* x1, int* y1, int* z1, int* x2, int* y2, int* z2);
/** Redraw requests for the frame edges in mask (`BlockEdge` bits) on every level. */
void RedrawBlockEdges(int mask);
/** The request the frame redraws file (null: `RedrawAt`); returns the former one. */
typedef void (*BlockRedrawFn)(int x, int y, int z, int flags);
BlockRedrawFn SetBlockRedrawFn(BlockRedrawFn fn);
/**
 * The marked block's pixel rectangle in edit window wnd: left and top at its first cell, right and
 * bottom one pixel before the cell after its last. 1 when the block is shown and wnd's level lies
 * within the block's levels, else 0 (r untouched).
 */
int BlockPixelRect(HWND wnd, RECT* r);
