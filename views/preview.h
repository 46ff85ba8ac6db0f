/**
 * @file preview.h Symbol and vehicle previews drawn into a device context outside any edit window:
 * cell tiles, symbol icons with the rows their picture covers, vehicles in side and end view, and the
 * pixel extent of a symbol's picture.
 *
 * Previews compose in the cell tiles through pseudo-windows 6..9 (scale 1, 2, 4, 8), whose blit copies
 * the finished tile into the caller's device context. They run on the GUI thread and never during a
 * composition, as they share the tiles. Each switches the background picture off while it draws and
 * puts every switch it changed back before it returns.
 */
#pragma once
#include <windows.h>

#include <cstdint>

struct ZugPiecePos;

/**
 * One 32 x 16 tile (times the scale) at (x, y) of the part of `code` that lies dy zoom-1 pixels above
 * its cell's bottom edge (0 the cell, 16 k the k-th row above, -16 the row below, whose upper cell is
 * codeAbove). w < 6: that edit window's level, zoom and symbols-shown flag, blitted into its buffer;
 * 6..9: the pseudo-windows (level 0, nothing hidden, see-through codes drawn empty).
 */
void DrawSymTile(HDC dc, int x, int y, uint32_t code, int p1, int p2, int dy, int markerFlags, uint32_t codeAbove,
                 int p1Above, int p2Above, int w);
/** The same for the column beside the symbol: dx -32 the column left of it, 32 the one right of it. */
void DrawSymTileSide(HDC dc, int x, int y, uint32_t code, int p1, int p2, int dx, int dy, int markerFlags,
                     uint32_t codeAbove, int p1Above, int p2Above, int w);
/**
 * A symbol with every row its picture covers, its cell's top-left at (x, y) (with sides: the left
 * column at x, the symbol's one 32 s further right); scale s 1, 2, 4 or 8, else nothing. heightPx > 0
 * limits the rows to heightPx / 16 - 1, else 12.
 */
void DrawSymIcon(HDC dc, int x, int y, int heightPx, uint32_t code, int p, int s, int sides);
/**
 * The icon's height in pixels at scale s in whole cells of 16 s, as DrawSymIcon draws it (with its display
 * switches); negative when it reaches below its cell.
 */
int GetSymIconHeight(uint32_t code, int p, int s);

/**
 * One tile (s 2 scale 2, else 1) with vehicle pieces on an empty ground cell, blitted through
 * pseudo-window 6 or 7. Arrays as `GetZugDrawInfo` gives them: the pieces end at a code 0, at most 8.
 */
void DrawFzgTile(HDC dc, int x, int y, const uint32_t* pieceCodes, const uint32_t* pieceFlags,
                 const uint32_t* pieceWords, const ZugPiecePos* positions, int s);
/**
 * Vehicle id in side view across `cells` cells (flags 8 facing left, from the rightmost cell; 4 facing
 * right; 0x8000 reversed); its length in units, 0 when unknown or without a side flag.
 */
int DrawFzgIcon(HDC dc, int x, int y, int cells, int s, uint32_t id, int flags);
/**
 * A row of vehicles (ids ended by 0, flags per vehicle) across `cells` cells 32 pixels apart at scale
 * 2^e; the first vehicle's flags give the direction. An id 0 or a vehicle of unknown length ends the row.
 */
void DrawFzgRow(HDC dc, int x, int y, int cells, int e, const uint32_t* ids, const uint32_t* flags);
/** A vehicle in end view (flags 2 or 1) over the cell at (x, y) and the one above it; its length, 0 when not drawn. */
int DrawFzgEndIcon(HDC dc, int x, int y, int s, uint32_t id, int flags);

/**
 * The bounding box of the parts of a symbol's first block in pixels of the zoom (1, 2, 4, 8; negative:
 * the element's alternative picture), x right of the cell's left edge, y upward from its bottom edge:
 * 0, or 1 (outs unchanged) when the code has no picture parts.
 */
int GetSymExtent(uint32_t code, int state, int zoom, int* xMin, int* xMax, int* yMin, int* yMax);
/** `GetSymExtent` (the whole cell when it has none) united with the overlay's and the alternative picture's; 0. */
int GetSymExtentAll(uint32_t code, int state, int zoom, int* xMin, int* xMax, int* yMin, int* yMax);
