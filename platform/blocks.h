/** @file blocks.h Word fill, copy and move, colour-order swaps, and pixel setters of the three cell tiles. */
#pragma once
#include <cstdint>

/** A 32-bit pixel of the drawing buffers: blue in the low byte, class bits in the top byte. */
typedef uint32_t PixColor;

/**
 * The three cell tiles in which the renderer composes one cell (zoom 1, 2 and 4), rows stored bottom-up
 * as device-independent bitmaps are: pixel (x, y), y from the top, is word (height - 1 - y) * width + x.
 */
extern PixColor CellTile1[32 * 16];
extern PixColor CellTile2[64 * 32];
extern PixColor CellTile4[128 * 64];

/** Writes value into n consecutive 32-bit words; n of 0 or less does nothing. */
void FillDw(void* dst, uint32_t value, int n);
/** Copies n 32-bit words front to back; the areas must not overlap. */
void CopyDw(void* dst, const void* src, int n);
/** Copies n 32-bit words; overlapping areas are handled. */
void MoveDw(void* dst, const void* src, int n);
/** System colour 0x00BBGGRR to pixel order 0x00RRGGBB (red and blue swapped, top byte cleared). */
uint32_t RgbToQuad(uint32_t rgb);
/** Pixel order back to the system colour order (the same swap, top byte cleared). */
uint32_t QuadToRgb(uint32_t pix);
/** Pixel (x 0..31, y 0..15 from the top) of `CellTile1`; no range check. */
void SetPix32x16(int x, int y, PixColor p);
/** Pixel (x 0..63, y 0..31 from the top) of `CellTile2`; no range check. */
void SetPix64x32(int x, int y, PixColor p);
/** Pixel (x 0..127, y 0..63 from the top) of `CellTile4`; no range check. */
void SetPix128x64(int x, int y, PixColor p);
