/** @file hgr.h The layout's background picture: its name and place, and as the views sample it. */
#pragma once
#include <cstdint>

/**
 * Sets the background file name (in the layouts folder); leading characters 1..32 are removed, an empty
 * name puts the picture at (0, 0) over 1 x 1 cells. 0, or 1 for null or 260 characters or more (nothing
 * changed). Does not load.
 */
int SetHgrName(const wchar_t* name);
/** Sets the covered cell rectangle; 0, or 1 unless x and y lie in 0..65535 and w, h are at least 1. */
int SetHgrPos(int x, int y, int w, int h);
/** The file name; the rectangle and the picture's size and bits (-1 while the name is empty). Outs may be null. */
const wchar_t* GetHgrInfo(int* x, int* y, int* w, int* h, int* pictureWidth, int* pictureHeight, int* bits);

/** The colour shown under cell (x, y) in the pixel map, or the transparent marker 0x80010000. */
uint32_t PixBgSample(int x, int y);
/**
 * 1 and the cell rectangle (x, y, width, height) the picture covers while one is loaded and shown;
 * 0 (outs unchanged) otherwise. Any out may be null.
 */
int GetHgrShownRect(int* x, int* y, int* w, int* h);
/** Lays the picture's pixels under cell (cx, cy) over the cell tile of the zoom (`CellTile1` below zoom 2, `CellTile2` at 2, else `CellTile4`). */
void TileBgSample(int cx, int cy, int zoom);
/** Lays the picture's pixels under cell (cx, cy) over the top-left plan square (16 / zoom pixels) of `CellTile2`. */
void PlanTileBgSample(int cx, int cy, int zoom);
