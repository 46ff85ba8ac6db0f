/**
 * @file celltile.h The cell tiles (`CellTile1`, `CellTile2`, `CellTile4`, kept in platform/blocks.h) as
 * the cells view uses them: clearing, enlarging, the final resolution of a finished tile, and its blit
 * into a window's pixel buffer or, for the pseudo-windows 6..9 of the previews, into a device context
 * through the tiles' memory bitmaps.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "network/netz.h"
#include "views/pixcolor.h"

/** The first pseudo-window: 6 scale 1, 7 scale 2, 8 scale 4, 9 scale 8. */
const int PSEUDO_WND_FIRST = 6;
const int PSEUDO_WND_LAST = 9;

/** Fill `CellTile1` / `CellTile2` with the transparent value. */
void ClearTile1();
void ClearTile2();
/** Lay the smaller tile, doubled, over the next larger one (shade darkens, transparent keeps). */
void EnlargeTile1to2();
void EnlargeTile2to4();
/**
 * Resolves the tile of scale s (1, 2, 4) for a window on level `level`: the lighting of the level (or the
 * day/night state at ground level; cellFlags 16 adds the lights), then the shade marks. Transparent
 * pixels end black.
 */
void ResolveTile(int s, int level, int cellFlags);
/**
 * Finish the tile of that scale (markers, grid marks) and copy it to window w (0..5) at pixel (px, py),
 * enlarged by the window's zoom, or to dc for a pseudo-window w (6..9).
 */
void BlitTile1(HDC dc, int px, int py, int w, int cellFlags, int gridBits);
void BlitTile2(HDC dc, int px, int py, int w, int cellFlags, int gridBits);
void BlitTile4(HDC dc, int px, int py, int w, int cellFlags, int gridBits);
/** Copies the track-plan square at the top left of `CellTile2` to window w, or to dc for w = 6 (16 pixels) or 7 (24). */
void BlitPlanTile(HDC dc, int px, int py, int w);
/** The code to draw for a cell: the code under a train marker, element codes without their flag. */
CellCode GetDrawCode(int x, int y, int z);
/** v darkened (red 70, green 50, blue 35, each at least 0), top byte 0. */
PixColor ShadePixel(PixColor v);

/**
 * Allocates the symbol scratch buffer and creates the tiles' three memory bitmaps with their device
 * contexts, each only when missing; 1 when anything fails, else 0.
 */
int InitTileDCs();
/** Frees what `InitTileDCs` made. */
void FreeTileDCs();
/** Bytes of the symbol scratch buffer. */
const int SYM_SCRATCH_BYTES = 0x138000;
/** The symbol scratch buffer: unpacked picture parts of zoom 2 and 4; null outside `InitTileDCs` .. `FreeTileDCs`. */
uint32_t* GetSymScratch();
