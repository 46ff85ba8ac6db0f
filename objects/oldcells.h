/**
 * @file oldcells.h The cells of the ground level as the conversions of old layouts see them: the symbol
 * under a train, the cell written back where the symbol really is, and the walk over the raster's extent.
 */
#pragma once
#include "network/netz.h"
#include "sim/zug.h"

/** A ground cell read for an old-layout conversion: the raw code, or the code under a train on it. */
struct OldCell {
  CellCode code;    // with its 0x4000 flag
  CellCode marker;  // the train marker read at the cell, CC_EMPTY when no train stands there
};

/** 0 and the cell; -2 when a train stands on the cell and no code lies under it. */
inline int ReadOldCell(int x, int y, OldCell* c) {
  c->code = GetNetz(x, y, 0);
  c->marker = CC_EMPTY;
  if (c->code >= CC_ZUG_FIRST && c->code <= CC_ZUG_LAST) {
    c->marker = c->code;
    c->code = GetZugCellCode(x, y, 0, c->marker);
    if (c->code == CC_EMPTY) return -2;
  }
  return 0;
}

/** Stores the converted code into the raster, or under the train that stands on the cell. */
inline void WriteOldCell(int x, int y, const OldCell& c, CellCode code) {
  if (c.marker != CC_EMPTY) SetZugCellCode(x, y, 0, code, c.marker);
  else SetNetz(x, y, 0, code);
}

/**
 * Calls fn(x, y) for every cell of the ground level that holds a code within the raster's extent, rows of
 * y ascending, x ascending; absent tiles are stepped over. Stops when fn answers false; false then.
 */
template <class Fn>
bool WalkGroundCells(Fn fn) {
  int x1, y1, z1, x2, y2, z2;
  if (GetLayoutExtent(&x1, &y1, &z1, &x2, &y2, &z2, 0)) return true;  // nothing drawn
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2;) {
      const int cx = x;
      if (NetzScanCell(&x, y, 0) != CC_EMPTY && !fn(cx, y)) return false;
    }
  return true;
}
