/** @file netz.h Layout raster: the cell code of every cell in sparse 32 x 32 tiles, its chunk, positions in files. */
#pragma once
#include <cstdint>

/** The 16-bit code of one raster cell. */
typedef uint16_t CellCode;

/** Ranges and fixed values of `CellCode`. */
enum : CellCode {
  CC_KIND_MASK = 0x01FF,   // kind of a track or element symbol (low 9 bits)
  CC_GRAFIK = 0x3200,      // graphic symbols from here (below: track and element symbols)
  CC_FLAG = 0x4000,        // a flag on codes below CC_FLAG_LIMIT
  CC_FLAG_LIMIT = 0x7908,  // codes from here carry no flag bit
  CC_ZUG_FIRST = 0xBF00,   // train marker codes: a train stands on the cell
  CC_ZUG_LAST = 0xBFFF,
  CC_EMPTY = 0xC000,       // nothing in the cell
  CC_SEE1 = 0xC001,        // see-through empty cells: a higher level looks through them
  CC_SEE2 = 0xC002,
  CC_SPECIAL = 0xC100,     // special symbols from here
  CC_USER_FIRST = 0xD900,  // user symbols
  CC_USER_LAST = 0xFFAB,
};

/** A cell position: x and y 0..65535, level z -4..0; x = y = -1 stands for no position in files. */
struct XYZ {
  int32_t x;
  int32_t y;
  int32_t z;
};

const int NETZ_XY_MAX = 65535;  // highest x and y
const int NETZ_Z_MIN = -4;      // lowest level
const int NETZ_Z_MAX = 0;       // ground level
const int NETZ_TILE = 32;       // tile side in cells

/** `UpdNetzExtent` mode that grows the extent by one point (any other mode recomputes it). */
const int NETZ_EXT_GROW = 0x10001;

/**
 * Set whenever a tile is created or freed and after every load of the raster: pointers from
 * `GetNetzPtr` may be stale. The train module refreshes its pointers and clears it; it also sets it.
 */
extern int NetzTilesChanged;

/** Allocates and clears the tile directory; 0, or 6 when out of memory. */
int NetzInit();
/** Exit: clears the raster and frees the directory. */
void NetzFree();
/**
 * Frees every tile and block; tile count 0, extent empty. The tiles' memory is kept, up to a bound, for
 * the tiles of the next layout (outside the live memory counts) until `NetzReleasePool`.
 */
void NetzClear();
/**
 * Frees the memory of freed tiles kept for reuse (exit). New keeps it: the next load then fills memory
 * already mapped, which is most of a large layout's load time when the system must map it afresh.
 */
void NetzReleasePool();
/**
 * Moves the raster aside, leaving an empty one, so that a load can fill the raster and still give the
 * old one back: 0, or 4 when one is aside already or there is no memory (nothing changed).
 */
int NetzKeepAside();
/** Drops the raster in place and puts the one kept aside back, extent and all; 1 when none is aside. */
int NetzPutBack();
/** Frees the raster kept aside, if any. */
void NetzDropAside();
/** Writes the chunk "NETZ" in the newest form; 0 or the stream error. */
int SaveNetz();
/**
 * Reads the chunk in the form of file version fv; 0, 3 bad tag, form or value, 4 a tile could not be
 * allocated, or the stream error. On failure the raster holds what it held before the call.
 */
int LoadNetz(uint16_t fv);
/** The save's check of the cells: 0, or 3 when a cell would be written as a train marker (the reader refuses one), *rec its tile's place. */
int CheckNetzCells(int* rec);

/**
 * Sets the box a block paste fills (x1, y1, z1, x2, y2, z2, sorted), null when the paste is over. The
 * section importers place and replace records only inside it: a damaged text must not reach the rest of
 * the layout, which a failed paste could not give back.
 */
void SetPasteBox(const int* box);
/** Whether a shifted cell lies on the raster and, while a paste runs, inside its box (sums taken wide). */
bool CellInPasteBox(int64_t x, int64_t y, int64_t z);

/** The code at a cell, CC_EMPTY where no tile exists (and for a position outside the raster). */
CellCode GetNetz(int x, int y, int z);
/** As `GetNetz`; CC_EMPTY for any position outside x, y 0..65535, z -4..0. */
CellCode GetNetzChecked(int x, int y, int z);
/**
 * Stores a code, creating its tile when needed; 1 stored, 0 no tile could be created or the position
 * lies outside the raster. Storing CC_EMPTY does nothing and answers 1 (`ClrNetz` empties a cell).
 */
int SetNetz(int x, int y, int z, CellCode code);
/**
 * Empties a cell; -1 position outside the raster, -2 no tile there, -3 cell already empty, 0 the tile
 * became empty and was freed, 1 the tile still holds cells.
 */
int ClrNetz(int x, int y, int z);
/**
 * The level shown by edit window w when the cell at level z can be seen from it (z equals the window's
 * level, or every cell between holds a see-through code); -5 otherwise.
 */
int NetzViewLevel(int w, int x, int y, int z);
/** Row scan: the code at (*x, y, z) and *x one further; over an absent tile *x jumps to the next tile column. */
CellCode NetzScanCell(int* x, int y, int z);
/** A visitor of raster cells: (x, y, code, its context) -> 0 to go on, or a value that ends the walk. */
typedef int (*NetzCellFn)(int x, int y, CellCode code, void* ctx);
/**
 * Calls fn for every cell of level z that is not empty, row by row from the top and from the left in each
 * row, the order of a scan of the whole raster; 0, or the first non-zero answer of fn. Takes time by the
 * tiles present, never by the raster's size. fn may change or empty cells of the level (a tile it frees is
 * left), and cells it makes in a tile not present are not visited.
 */
int NetzWalkCells(int z, NetzCellFn fn, void* ctx);
/** The address of the cell inside its tile, null outside the raster or without a tile (train module only). */
CellCode* GetNetzPtr(int x, int y, int z);
/**
 * The address of the cell (x + dx, y + dy) next to the cell (x, y) at p (dx, dy in -1..1) when it lies in
 * the same tile, else null: the train module fetches the cells ahead of its trains early through it.
 */
inline CellCode* NetzPtrInTile(CellCode* p, int x, int y, int dx, int dy) {
  const int cx = (x & (NETZ_TILE - 1)) + dx, cy = (y & (NETZ_TILE - 1)) + dy;
  return p && (unsigned)cx < (unsigned)NETZ_TILE && (unsigned)cy < (unsigned)NETZ_TILE ? p + dy * NETZ_TILE + dx
                                                                                        : nullptr;
}
/** 1 when no tile exists. */
int NetzIsEmpty();
/** Tile count, kilobytes they take, tile width and height; every out may be null. */
void NetzTileInfo(int* tiles, int* kilobytes, int* width, int* height);
/**
 * 0 and the bounding box of the drawn cells, united with the extents of layout texts, info texts and
 * log points when withObjects is set; 1 (outs unchanged) when everything asked about is empty.
 */
int GetLayoutExtent(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ, int withObjects);
/**
 * NETZ_EXT_GROW: grows the extent by the point (0, or 2 when it lies outside the raster); any other
 * mode recomputes the extent from all tiles (0, or 1 and the extent empty when no tile exists).
 */
int UpdNetzExtent(int mode, int x, int y, int z);

/** Writes a position in the newest file form (7 bytes); 0 or the stream error. */
int WriteXYZ(int x, int y, int z);
/** The reader's rule for a position written by WriteXYZ: 0 when it reads back (no position, or on the raster), else 3. */
int CheckXYZ(int x, int y, int z);
/** Reads a position in the form of file version fv; the values come out first; 0, 3 out of range, or the stream error. */
int ReadXYZ(int* x, int* y, int* z, uint16_t fv);

/** The cell as the symbol that is really there: the flag cleared, a train marker replaced by the code under the train. */
CellCode GetCellCode(int x, int y, int z);
/**
 * The class of a symbol code that the symbol-replace filters go by: 1 for 0x1000..0x17FF, 2 for 0x1C00..0x1FFF,
 * 3 for 0x2000..0x31FF, else 0 (a code still carrying the flag 0x4000 too).
 */
int GetCodeKlasse(uint32_t code);

/** The train module's answer for the code under a train marker: (x, y, z, marker) -> code, CC_EMPTY none. */
typedef CellCode (*ZugCellCodeFn)(int x, int y, int z, CellCode marker);
/** The train module installs `GetZugCellCode` here; without it no train holds a cell. */
void NetzSetZugCellHook(ZugCellCodeFn fn);
/** The train module's write of the code under a train marker: (x, y, z, code, marker). */
typedef void (*ZugCellSetFn)(int x, int y, int z, CellCode code, CellCode marker);
/** The train module installs `SetZugCellCode` here; without it nothing is written. */
void NetzSetZugCellSetHook(ZugCellSetFn fn);
/** The code under the train marker at the cell, through the train module; CC_EMPTY none. */
CellCode NetzCodeUnderZug(int x, int y, int z, CellCode marker);
/** Replaces the code under the train marker at the cell, through the train module. */
void NetzSetCodeUnderZug(int x, int y, int z, CellCode code, CellCode marker);
/** The edit-window module's answer for the level a window shows: (window 0..5) -> z. */
typedef int (*WinLevelFn)(int w);
/** The edit-window module installs its level getter here; without it every window shows level 0. */
void NetzSetWinLevelHook(WinLevelFn fn);
