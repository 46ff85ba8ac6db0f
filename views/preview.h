/**
 * @file preview.h Symbol and vehicle previews drawn into a device context: cell tiles, symbol icons
 * with the rows above their cell, and vehicles in side view.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/**
 * One 32 x 16 tile (times the scale) at (x, y) of the part of symbol code that lies dy pixels above its
 * cell's bottom edge; w < 6 an edit window's look, 6..9 the pseudo-windows of scale 1, 2, 4, 8.
 */
void DrawSymTile(HDC dc, int x, int y, uint32_t code, int p1, int p2, int dy, int markerFlags, uint32_t codeAbove,
                 int p1Above, int p2Above, int w);
/** A symbol with every row its picture covers, its cell's top-left at (x, y); scale s 1, 2, 4, 8. */
void DrawSymIcon(HDC dc, int x, int y, int heightPx, uint32_t code, int p, int s, int sides);
/** The picture's height in pixels at scale s in whole cells; negative when it reaches below its cell. */
int GetSymIconHeight(uint32_t code, int p, int s);
/** Vehicle id in side view across `cells` cells at scale s; its length in units, 0 when unknown. */
int DrawFzgIcon(HDC dc, int x, int y, int cells, int s, uint32_t id, int flags);
