/**
 * @file viewnav.h View navigation: the cursor, paging, scrolling and the level of each edit window.
 * Every operation takes a window slot w (0..5) and keeps 0 <= x, y <= 65535, -4 <= z <= 0 and
 * 0 <= origin <= 65536 - cells. A cursor move records the position in the window's history first,
 * then sets the scroll-bar positions and, for the active window, the cursor field. GUI thread only.
 */
#pragma once

/**
 * Single cursor steps with the edge margin (cells / 10) in the cells and track-plan views and steps
 * of one zoom in the pixel map. Always 1 (commands 563..566).
 */
int CursorRight(int w);
int CursorLeft(int w);
int CursorDown(int w);
int CursorUp(int w);
/** A step by dx, dy (each -1, 0 or 1) with at most one scroll, diagonal when both axes need it. */
void StepCursor(int w, int dx, int dy);

/**
 * Scrolls the view by dx, dy zoom-1 pixels (positive shows cells further right or down) through the
 * sub-cell offsets, shifting the pixel buffer and redrawing only the uncovered strips. Returns
 * (cells moved in y) << 8 | (cells moved in x).
 */
int ScrollSubCell(int w, int dx, int dy);
/** One cell of scrolling; the cells the origin moved (0 or 1). */
int ScrollCellRight(int w);
int ScrollCellLeft(int w);
int ScrollCellDown(int w);
int ScrollCellUp(int w);

/** The page step in cells: cells - 1 in the cells view, (cells - 1) / 2 in the track plan, 0 in the pixel map. */
int PageStepX(int w);
int PageStepY(int w);
/** A page step; with grid set the raster grid's major spacing (commands 567..574). */
void PageRight(int w, int grid);
void PageLeft(int w, int grid);
void PageDown(int w, int grid);
void PageUp(int w, int grid);

/**
 * The cursor goes to (x, y, z); the view re-centres an axis only when the target lies near or beyond
 * its edge, and the whole window is redrawn. 1 done, 0 a coordinate out of range (nothing changes).
 */
int GotoPos(int w, int x, int y, int z);
/** `GotoPos` to the layout's start position unless the cursor is there already (command 562). */
void GotoStartPos(int w);
/** Where the start position comes from (the layout's general settings); null: the new layout's (32768, 32768, 0). */
typedef void (*StartPosFn)(int* x, int* y, int* z);
/** Sets the start-position source; returns the former one. */
StartPosFn SetStartPosHook(StartPosFn fn);
/** Moves the cursor of an existing window to (x, y) without scrolling (mouse click, followed train). */
void SetCursorXY(int w, int x, int y);
/** One level up or down (commands 341, 342): 1 already at the limit (nothing done), else 0. */
int LevelUp(int w);
int LevelDown(int w);
