/**
 * @file tiledraw.h Small drawing operations on the cell tiles: raster-grid and block-edge marks (also
 * into a window's pixel buffer), pixels, lines, filled rows, direction ticks, plumes and the live clocks.
 * Tile coordinates are (u, t): u from the left, t from the top; colours are pixel values.
 */
#pragma once
#include <cstdint>

#include "views/pixcolor.h"

/** The raster grid drawn over the cells. */
struct RasterGrid {
  int32_t originX, originY;  // a cell on a major line in both directions
  int32_t majorX, majorY;    // coarse spacing in cells
  int32_t minorX, minorY;    // fine spacing in cells
  int32_t shown;             // 1 drawn
};

/** Copies the raster grid. */
void GetRasterGrid(RasterGrid* out);
/**
 * Sets the raster grid; 1 (nothing set) when an origin lies outside -65535..65535 or a spacing
 * outside 1..65535, as the grid lines divide by the spacings.
 */
int SetRasterGrid(const RasterGrid* in);

/** Grid mark bits of a cell. */
enum GridMarkBit {
  GM_MAJOR_LEFT = 1,
  GM_MINOR_LEFT = 2,
  GM_MAJOR_TOP = 4,
  GM_MINOR_TOP = 8,
  GM_BLOCK_LEFT = 16,
  GM_BLOCK_TOP = 32,
  GM_BLOCK_CORNER = 64,  // one dot at the cell's top-left pixel
};

/** The grid and block-edge bits of cell (x, y) on level z. */
int GridMarkBits(int x, int y, int z);
/** Draw the bits into `CellTile1`, `CellTile2` or `CellTile4`. */
void TileGridMarks1(int bits);
void TileGridMarks2(int bits);
void TileGridMarks4(int bits);
/** Draws the bits of cell (x, y, z) into window w's pixel buffer with the cell's top-left at (px, py). */
void DrawGridMarks(int w, int x, int y, int z, int px, int py);

/** One pixel of the tile of scale s (1, 2, 4); nothing outside the tile or for another s. */
void TilePlot(int u, int t, PixColor colour, int s);
/** Every step-th pixel of column u from the smaller to the larger of t0, t1, clipped to the tile. */
void TileVLine2(int u, int t0, int t1, PixColor colour, int step);
void TileVLine4(int u, int t0, int t1, PixColor colour, int step);
/** Every step-th pixel of row t from the smaller to the larger of u0, u1, clipped to the tile. */
void TileHLine2(int u0, int t, int u1, PixColor colour, int step);
void TileHLine4(int u0, int t, int u1, PixColor colour, int step);
/** A straight line in the tile of scale s, every period-th point; the same points drawn either way. */
void TileLine(int u0, int t0, int u1, int t1, PixColor colour, int period, int s);
/** Fills u0..u1 x t0..t1 of `CellTile2`, clipped. */
void TileFillRows2(int u0, int t0, int u1, int t1, PixColor colour);
/** Direction ticks around (u, t) in `CellTile2` by bits 8..15 of bits. */
void TileDirTicks(int u, int t, int bits, PixColor colour);

/**
 * A random plume from (u, t), t measured upwards from the tile's bottom row; flags bit 2 light grey, else
 * dark grey; the same seed gives the same plume.
 */
void DrawPlume1(int flags, int u, int t, int amount, int seed);
void DrawPlume2(int flags, int u, int t, int amount, int seed);
void DrawPlume4(int flags, int u, int t, int amount, int seed);
/** A random grey of 10..245 / 180..255 from the drawing generator. */
PixColor RandDarkGrey();
PixColor RandLightGrey();

/**
 * The hands of an analogue clock of size pixels with its lower-left at (u, t), t measured upwards from
 * the tile's bottom row, showing the simulated time. style: 2 a 24-hour dial, 4 minute hand, 8 second
 * hand, 16 / 32 slant.
 */
void DrawClockHands(int style, int u, int t, int size, PixColor hourColour, PixColor minuteColour,
                    PixColor secondColour, int s);
/** The end of a hand at dial position 0..59 (other positions: 0, dy unchanged): dx, and dy upwards. */
int ClockHandVector(int position, int length, int* dy);
/** A digital clock of the simulated time (style 1 on, 2 a 24-hour clock, 8 seconds shown). */
void DrawClockDigits(int style, int u, int t, int size, PixColor colour, int s);
/** A digit or colon of 3 x 5 pixels, its top row on tile row (16 s - 1) - t; other characters: nothing. */
void DrawClockGlyph(int ch, int u, int t, PixColor colour, int s);
