/**
 * @file compose.h Cell composition: the planes of a cell's pictures put into the cell tiles.
 *
 * A symbol variant holds up to four blocks; the element state of a cell selects the variant and the
 * block drawn (1..block count). Part coordinates count x rightward from the cell's left edge and y upward
 * from its bottom edge; a neighbour's parts reach this cell's tile through the shift (dx, dy) in zoom-1
 * pixels (dx = -32 i, dy = 16 j for the cell i columns right and j rows below).
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "views/pixcolor.h"

/** Pixels of the zoom-1 scratch buffer: the largest zoom-1 part (96 x 208). */
const int SYM_SCRATCH1_PIXELS = 19968;

/**
 * Draws plane `plane` (1..5) of the picture of `code` into the tile of scale s (1, 2, 4; negative: base
 * mode, the element's alternative graphic in its own variant, for codes up to 0x3907). p1 the element
 * state, block the block to draw (0: by the cell's parity for graphic and user symbols). hide 1 skips
 * graphic and user symbols. The number of parts drawn; flagsOut (may be null) gets the block's flag word
 * (0 when nothing was found). A missing picture draws its placeholder.
 */
int DrawSymPlane(uint32_t code, int p1, int block, int dx, int dy, int plane, int hide, int x, int y, int z, int s,
                 uint32_t* flagsOut);

/**
 * One part's run-coded picture (width x height, its left column at x, its bottom row at y, in pixels of
 * the tile's scale) into `CellTile1` / `CellTile2` / `CellTile4`, shifted by (-left, -top) and clipped
 * to the tile. ground 1 on the ground level. A picture is unpacked only up to its scratch buffer.
 */
void DrawSymPart1(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground);
void DrawSymPart2(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground);
void DrawSymPart4(const uint32_t* pic, int x, int y, int width, int height, int left, int top, int ground);

/** Fills the tile of scale s (1, 2, 4) with v; other scales do nothing. */
void FillTile(PixColor v, int s);

/**
 * The drawing state of the element at a cell (the element module's form, kind or value), 0 for codes
 * that are no element; blockOut (may be null) gets the block to draw: 1 for codes below 30983 (the
 * blink phase for signal elements), else 0.
 */
int GetElemState(int x, int y, int z, uint32_t code, int* blockOut);

/**
 * The block (1..4) of a graphic or user symbol by the cell's parity; 0 for codes below 14600, above
 * 0xFFFF, or whose first variant has fewer than 2 blocks.
 */
int GetSymOrient(int x, int y, uint32_t code);

/**
 * For signal codes (kind 400..471): bit i set when block i + 1 of the variant for (code, p) has a zoom-1
 * part; 1 when that variant does not exist; 0 for other codes or without a slot.
 */
uint32_t GetSymPartMask(uint32_t code, int p);

/**
 * Draws a cell's markers into the tile of scale s (1, 2, 4): flag 1 the info-text marker, flags 2 and 4
 * the first and second log-point marker; together they stand side by side.
 */
void DrawCellMarkers(int flags, int s);

/** The placeholder of a missing picture: plane 2 of the cell itself (dx, dy 0) only. */
void DrawMissingSym(uint32_t code, int p1, int dx, int dy, int plane, int s);

/**
 * Sets the pixels of a placeholder glyph (digits 0..9, arrows 16..23, 35 '#', 46 '.', 85 'U', 111 a
 * lamp) at (x, y) of `CellTile1`, y counted downward from the top row; pixels outside the tile and
 * unknown glyphs are skipped.
 */
void DrawTileGlyph(int x, int y, int glyph, PixColor colour);

/** How one cell of a level is drawn: its code, its element state and block, and its overlay code. */
struct CellLook {
  uint32_t code;
  int p1, p2;
  uint32_t ov;  // 0xC000: no overlay
};

/**
 * A run of compositions that count as one: the cells x1..x2, y1..y2 on levels z1..z2 of one window (an area's
 * cells). What the cells they read and the codes they draw resolve to is worked out once for all of them. Pairs
 * nest (an inner pair adds nothing); between them nothing may change the layout, the pictures or the settings.
 */
void BeginCompose(int x1, int y1, int x2, int y2, int z1, int z2);
void EndCompose();
/**
 * Composes cell (x, y) of window w (0..5) for the levels zFrom (the visible level) up to zTo (the
 * window's level) at the window's scale, and blits it at pixel (px, py) of the window's buffer (dc
 * null) with its marker flags (1 info text, 2 / 4 log point; 16 is added when seen through cells above).
 */
void ComposeCell(HDC dc, int px, int py, int x, int y, int zTo, int zFrom, int markerFlags, int w);
/**
 * One level up to the cell's plane 4: fills the tile (a see-through cell above level -4 keeps what the
 * level below left), then the planes of the cell and of the cells below, above and beside it. 0, or 1
 * / 2 when the cell's plane 4 drew and asks for the other order (flag 0x1000 / 0x2000); the caller then
 * draws what this left out.
 */
int ComposeCellBase(const CellLook& cell, const CellLook& above, const CellLook& below, int hide, int x, int y, int z,
                    int s);
/** The start of a level whose cell holds an element code: the fill and the alternative pictures. */
void ComposeElemBase(const CellLook& cell, const CellLook& above, const CellLook& below, int hide, int x, int y, int z,
                     int s);
/** A level whose cell holds a train: `ComposeCellBase`, then the vehicles of the pieces over it. */
struct ZugDrawInfo;
void ComposeTrainCell(const CellLook& cell, const CellLook& above, const CellLook& below, const ZugDrawInfo& pieces,
                      int counter, int hide, int x, int y, int z, int s);

/** Lays the background picture under cell (x, y) over the tile of scale s; the background module's by default. */
typedef void (*TileBgFn)(int x, int y, int s);
/** Replaces the background sampler (null: the background module's). */
// A test seam: the default is the background module's sampler, what the program draws with; start-up sets none.
void SetTileBgHook(TileBgFn fn);

/**
 * Times the composition's list of resolved pictures moved while a reference into it was held, since the last
 * reset: any is a fault (the reference pointed into freed memory). The reset also frees the list, so that the
 * next composition grows it from nothing and every growth is seen.
 */
int GetDrawMovesUnderHold();
void ResetDrawHoldCheck();

/** Placeholders drawn since the last reset: a layout whose pictures are all shipped draws none. */
int GetMissingSymCount();
void ResetMissingSymCount();
