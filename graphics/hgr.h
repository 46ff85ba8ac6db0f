/** @file hgr.h The layout's background picture as the views sample it. */
#pragma once
#include <cstdint>

/** The colour shown under cell (x, y) in the pixel map, or the transparent marker 0x80010000. */
uint32_t PixBgSample(int x, int y);
/**
 * 1 and the cell rectangle (x, y, width, height) the picture covers while one is loaded and shown;
 * 0 (outs unchanged) otherwise. Any out may be null.
 */
int GetHgrShownRect(int* x, int* y, int* w, int* h);
/** Lays the picture's pixels under cell (cx, cy) over the top-left plan square (16 / zoom pixels) of `CellTile2`. */
void PlanTileBgSample(int cx, int cy, int zoom);
