/**
 * @file areatool.h Area drawing tools: track lines between two points, random scatter of scenery
 * symbols, replacement of one cell code by another, and symbol variant changes over a box or at a cell.
 */
#pragma once
#include <cstdint>

/** Line types of `DrawTrackLine` (1..25): the ones the code names; the others are plain pieces. */
enum AreaLineType {
  LT_T0 = 1,       // first of the track types
  LT_W1 = 18,      // area pieces that may overwrite 0xC600..0xC6FF
  LT_ERASE = 19,   // DE: empties cells instead of placing pieces
  LT_W0 = 20,      // may overwrite 0xC600..0xC6FF too
  LT_LAST = 25,
  LT_QUIET = 0x8000,  // `DrawTrackLine`: no progress box, no redraw (the drawing import)
};

/** The piece directions of a line walk (0..15). */
enum LineDir {
  LD_STRAIGHT_X = 0, LD_STRAIGHT_Y = 1, LD_DIAG_DOWN = 2, LD_DIAG_UP = 3,
  LD_FILLER_FIRST = 12,  // 12..15: corner fillers beside the diagonal steps of wide lines
  LD_COUNT = 16,
};

/**
 * Draws a line of width cells side by side from (x1, y1) to (x2, y2) at level z with the pieces of the
 * line type (bit LT_QUIET: no box, no redraw); the raster extent is recomputed. Results as `DrawLineCells`.
 */
int DrawTrackLine(int x1, int y1, int x2, int y2, int z, int width, int type);
/**
 * The walk of `DrawTrackLine` alone: 0 done; 1 some cells were occupied and left, or F12 stopped a flat
 * line; 2 start equals end; 3 a piece could not be stored (or the type is not 1..25).
 */
int DrawLineCells(int x1, int y1, int x2, int y2, int z, int width, int type);
/**
 * One piece of a line type at a cell: 0 placed or nothing to place; 1 outside the raster, the cell is
 * occupied, or (erase type) it holds a symbol that must stay; 2 the store failed or the type is not 1..25.
 */
int PlaceLinePiece(int type, int x, int y, int dir, int z);
/** The code of a line type's piece of direction dir; 0 when it places nothing (erase type, "-" entries, bad type). */
uint32_t LinePieceCode(int type, int dir);

/**
 * Scatters count patches of patchW x patchH cells at random inside the region at level 0, each filled by
 * `ScatterSymbols` with the category counts a..e. 0; 1 a symbol could not be stored; 3 the patch size is
 * outside 15..30 or a patch does not fit the region.
 */
int ScatterPatches(int x1, int y1, int x2, int y2, int count, int patchW, int patchH, int a, int b, int c, int d,
                   int e);
/**
 * Puts a + b + c + d + e random symbols of the categories A..E on empty cells of the rectangle at level 0.
 * 0; 1 a store failed; 2 no empty cell was left; 3 x1 >= x2 or y1 >= y2 (after clamping to the raster).
 */
int ScatterSymbols(int x1, int y1, int x2, int y2, int a, int b, int c, int d, int e);
/** A random code of scatter category 0..4 (A..E), drawn with `RandomN`. */
uint32_t ScatterCode(int category);

/** `ReplaceCodes` flag: match codes that differ only in bit 0 and keep the cell's bit 0. */
const int RC_PAIRS = 1;
/**
 * Gives every cell of the box holding find the code repl (cells under trains and flagged cells are left).
 * 0 replaced; 1 nothing written; 2 find is no graphic, special or user symbol, or repl is a train or
 * flagged code.
 */
int ReplaceCodes(int x1, int y1, int z1, int x2, int y2, int z2, uint32_t find, uint32_t repl, int flags);

/** Flags of the variant tools. */
enum VariantFlags {
  VF_ONLY_WITHOUT = 1,  // only codes without bit 0x200
  VF_ONLY_WITH = 2,     // only codes with it
  VF_NEW_WITHOUT = 4,   // the new code without bit 0x200
  VF_NEW_WITH = 8,      // the new code with it
};
/** The variant part of a code (the bits above the low nine). */
inline uint32_t CodeVariant(uint32_t code) { return code & ~0x1FFu; }
/** Variants whose bit 0x200 is a flag of its own: up to 4095 and 7168..12287. */
inline bool VariantHasPairBit(uint32_t code) { return code <= 4095 || (code >= 7168 && code <= 12287); }
/** The next (step 1) or previous (-1) variant of the 23-variant cycle; -1 for a variant above 0x3000. */
int NextVariant(uint32_t variant, int step);

/**
 * `SetCellVariant` on every cell of the box: 0 something changed (layout modified, windows redrawn);
 * 1 nothing changed; 2 either variant is above 14599.
 */
int ChangeVariantBox(int x1, int y1, int z1, int x2, int y2, int z2, uint32_t from, uint32_t to, int flags);
/**
 * Gives the symbol at the cell the variant to when its variant is from, keeping the element records at
 * the cell within the new variant's ranges. 0 changed; 1 not (no match, refused kind, no change).
 */
int SetCellVariant(int x, int y, int z, uint32_t from, uint32_t to, int flags);
/**
 * Steps the symbol at the cell one variant forward (step 1) or back (-1); codes 0xC600..0xFFFF toggle
 * bit 0 instead. 0 changed; 1 not.
 */
int StepCellVariant(int x, int y, int z, int step);
