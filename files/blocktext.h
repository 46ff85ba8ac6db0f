/**
 * @file blocktext.h The block text: a marked box of cells and records as text, copied and pasted
 * through the clipboard (data type 8).
 *
 * The text: the corner line "x1,y1,z1,x2,y2,z2", the cell lines (the codes level by level, row by row,
 * run-length coded as "%x,", "L%x," for a run of empty cells and "K%x-%x," for a run of another code,
 * lines of about 1960 characters), the modules' 16 sections in their fixed order, and an empty line.
 */
#pragma once
#include <cstdint>

/** Results of a paste; a paste that went through with warnings answers its warning bits with PASTE_WARNED. */
enum : uint32_t {
  PASTE_OK = 0,
  PASTE_NO_MEMORY = 1,   // storing a cell failed
  PASTE_NO_BLOCK = 2,    // no block text on the clipboard, or a bad corner line
  PASTE_BAD_DATA = 3,    // bad cell data or a fatal section import
  PASTE_OUTSIDE = 4,     // the target box leaves the raster
  PASTE_NOT_EMPTY = 5,   // the target box holds something
  PASTE_NOT_ONE = 7,     // the one-cell paste found a larger block
  PASTE_WARNED = 0x80000000u,
};

/** Writes the block text of the box (each pair in any order) and hands it to the clipboard: 0, or the
 * first non-zero result of the clipboard calls or a section export (the copy is then not handed over). */
int ExportBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** `ExportBlock` with the progress box and the busy pointer; on failure the clipboard is left empty. */
int CopyBlockToClip(int x1, int y1, int z1, int x2, int y2, int z2);
/** Copies the one cell x, y, z with its records; as `CopyBlockToClip`. */
int CopyCellToClip(int x, int y, int z);

/**
 * Pastes the block text of the clipboard so that its lowest x, lowest y and highest level land on the
 * target: a `PASTE_` result, or the warning bits of the sections with PASTE_WARNED. A failed paste
 * leaves the layout and its modified flag as they were.
 */
uint32_t PasteBlock(int x, int y, int z);
/** `PasteBlock` of the paste buffer already taken, its header line read (`SetPasteText`, `StartPaste`). */
uint32_t PasteBufferedBlock(int x, int y, int z);
/** `PasteBlock` of a one-cell block, PASTE_NOT_ONE for any other; the block mark stays as it was. */
uint32_t PasteOneCell(int x, int y, int z);

/** Reads the corner line: 0, or 1 when it is missing, does not hold six numbers, or a corner lies outside
 * the raster or after its partner. */
int ParseBlockHeader(const wchar_t* line, int* x1, int* y1, int* z1, int* x2, int* y2, int* z2);
/** 0 the box (sorted corners) is empty; 1 a cell or a layout text lies inside; 2 only info texts or log points. */
int TestBoxEmpty(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the cell lines of the paste buffer for the box (sorted corners) and stores the cells. Every line
 * is read and checked before the first cell is stored: 0; 3 bad or missing cell data (nothing stored);
 * 1 a cell could not be stored.
 */
int ReadBlockCells(int x1, int y1, int z1, int x2, int y2, int z2);

/** Rebuilds the animated-cell lists after a block change (nothing while animation is off). */
void RefreshBlockAnim();
