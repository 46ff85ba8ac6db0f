/**
 * @file oldfile.h What the object chunks of older layout files share: the chunk head in every version,
 * and the cells of the ground level as the conversions of old layouts see them (the symbol under a
 * train, the cell written back where the symbol really is, the walk over the raster's extent).
 */
#pragma once
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "platform/chunkstream.h"

/**
 * The head of an object chunk in the form of file version fv: from 0x3835 the u32 tag and count; before,
 * the u16 tag16 and a count that is a u32 from version count32, a u16 from 0x3506 and before that a byte
 * length, six bytes a record. 0; 3 a wrong tag or a count above max; or the stream error.
 */
inline int ReadObjChunkHead(uint16_t fv, uint32_t tag, uint16_t tag16, uint16_t count32, uint32_t max,
                            uint32_t* count) {
  if (fv >= NV_U32_TAGS) return ReadChunkHead(tag, max, count);
  uint16_t t, n16;
  int rc;
  if ((rc = FileReadU16(&t))) return rc;
  if (t != tag16) return 3;
  if (fv >= count32) {
    if ((rc = FileReadU32(count))) return rc;
  } else {
    if ((rc = FileReadU16(&n16))) return rc;
    *count = fv < NV_OBJ_COUNT16 ? n16 / 6u : n16;
  }
  return *count > max ? 3 : 0;  // a damaged count is refused before anything is read for it
}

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
    c->code = NetzCodeUnderZug(x, y, 0, c->marker);
    if (c->code == CC_EMPTY) return -2;
  }
  return 0;
}

/** Stores the converted code into the raster, or under the train that stands on the cell. */
inline void WriteOldCell(int x, int y, const OldCell& c, CellCode code) {
  if (c.marker != CC_EMPTY) NetzSetCodeUnderZug(x, y, 0, code, c.marker);
  else SetNetz(x, y, 0, code);
}

/**
 * Calls fn(x, y) for every cell of the ground level that holds a code, rows of y ascending, x ascending;
 * only the tiles present are visited. Stops when fn answers false; false then.
 */
template <class Fn>
bool WalkGroundCells(Fn fn) {
  return NetzWalkCells(0, [](int x, int y, CellCode, void* f) { return (*static_cast<Fn*>(f))(x, y) ? 0 : 1; },
                       &fn) == 0;
}
