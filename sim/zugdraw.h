/**
 * @file zugdraw.h What the renderer learns of trains: the vehicle pieces of a cell with their drawing
 * directions, the label at a train's head, and the follow options. The train module never paints.
 */
#pragma once
#include <cstdint>

#include "network/netz.h"

/** Most vehicle pieces in one cell; the code array holds one more for its closing 0. */
const int ZUG_DRAW_PIECES = 8;
/** Most characters of a label text (a 0 follows). */
const int LABEL_TEXT_MAX = 60;
/** Label x offset that means "no label". */
const int32_t LABEL_NONE = -10000;

/** The label of a train (or an element) for the label pass. */
struct LabelRec {
  int32_t xOffset;  // LABEL_NONE: no label; trains: label centre from the cell's left edge, zoom-1 pixels
  int32_t yOffset;  // label top from the cell's top edge, zoom-1 pixels
  wchar_t text[LABEL_TEXT_MAX + 1];
  int32_t textColour, fillColour, frameColour;  // colour-table entries (frame -1: black)
};

/** Where one vehicle piece lies: units of the vehicle from its front end (inclusive) and its start in the cell. */
struct ZugPiecePos {
  int32_t first, last;  // 1/32 cell from the vehicle's front end
  int32_t start;        // 1/32 cell from the cell's front edge (the edge towards the head)
};

/** The pieces of one cell as one record (what a snapshot keeps per train cell). */
struct ZugDrawInfo {
  int32_t flagA, flagB;
  int32_t count;
  ZugPiecePos pos[ZUG_DRAW_PIECES];
  uint32_t flags[ZUG_DRAW_PIECES];
  uint32_t dirs[ZUG_DRAW_PIECES];
  uint32_t codes[ZUG_DRAW_PIECES + 1];  // ends with 0
};

/**
 * The vehicle pieces at a cell: at most ZUG_DRAW_PIECES into each array (vehicleCodes gets one more, the
 * closing 0) and the draw flags; the code under the train, CC_EMPTY when no train holds the cell. With the
 * drawing flag off: `GetZugCellCode` and no pieces. Off the GUI thread it answers from the bound snapshot.
 */
CellCode GetZugDrawInfo(int x, int y, int z, int* flagB, int* flagA, ZugPiecePos* pieces, uint32_t* vehicleFlags,
                        uint32_t* directionWords, uint32_t* vehicleCodes, CellCode hint);
/** `GetZugDrawInfo` into one record. */
CellCode GetZugDrawRec(int x, int y, int z, ZugDrawInfo* out, CellCode hint);

/**
 * The label of the train whose head is at the cell: 1 and the record, or 0 with x offset LABEL_NONE.
 * Off the GUI thread it answers from the bound snapshot.
 */
int GetZugLabel(int x, int y, int z, LabelRec* label);

struct ZugRec;
/** The pieces of cell entry k of a train (no lookup): the code that entry covers. */
CellCode ZugDrawEntry(const ZugRec* t, int k, ZugDrawInfo* out);
/** The label of a train with its head at its first entry: 1 filled, 0 none (x offset LABEL_NONE). */
int ZugLabelOf(const ZugRec* t, LabelRec* label);
/** Changes whenever a label may read differently with unchanged cells (settings, the clock's second). */
uint32_t ZugLabelStamp();

/** Follow-option bits. */
enum : uint32_t {
  FOLLOW_INFO = 1,        // show the info text of cells the followed train enters
  FOLLOW_SMOOTH = 2,      // scroll smoothly
  FOLLOW_KEEP_LEVEL = 4,  // keep the window's level instead of switching to the train's
};
/** The follow options word (default 0). */
uint32_t GetFollowOpt();
void SetFollowOpt(uint32_t bits);
