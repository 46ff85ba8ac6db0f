/**
 * @file blockmove.h Block move, stretch and delete: the cells of a box and every module's records in it moved
 * or deleted in one call, the test of a move's target area, and the train check before a delete.
 */
#pragma once

/** Results of `MoveBlock`. */
enum {
  MOVE_OK = 0,
  MOVE_NO_MEMORY = 1,  // a tile for the moved cells could not be made; nothing changed
  MOVE_STRINGS = 2,    // done, but the layout texts reported a problem
  MOVE_OUTSIDE = 3,    // the box or the moved box (or a train moved with it) would leave the raster; nothing changed
};

/**
 * Moves the box (each pair in any order) by the offset: the cells, then each module's records, the
 * event log and the position marks; the home position and the block mark follow. A train whose head
 * lies in the box moves whole and takes up what lies at its new cells; the layout under the trains
 * moves as it would without them. The target is not tested (`TestTargetEmpty` first): cells there
 * are overwritten. A `MOVE_` result.
 */
int MoveBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);

/** Results of `StretchBlock`. */
enum {
  STRETCH_OK = 0,
  STRETCH_NO_MEMORY = 1,  // a tile for the stretched cells could not be made; nothing changed
  STRETCH_STRINGS = 2,    // done, but the layout texts reported a problem
  STRETCH_OUTSIDE = 3,    // the box or the enlarged box would leave the raster; nothing changed
  STRETCH_RATIO = 4,      // a denominator of 0, a ratio below 1, or nothing to enlarge; nothing changed
};

/**
 * Enlarges the box (each pair in any order) about its low corner: x to x1 + (x - x1) * xNum / xDen, y the
 * same with the y ratio, levels unchanged; trains are laid anew from their heads (`StretchZugBlock`). Each
 * module's records follow, the home position, the active cursor and the block mark are mapped, and the gaps
 * the enlarging opens are filled: straight pieces along their axis, area pieces both ways, empty cells only.
 * The target is not tested.
 * A `STRETCH_` result.
 */
int StretchBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);

/** Results of `DeleteBlock`. */
enum {
  DEL_OK = 0,
  DEL_TRAIN = 1,     // a train stands in the box or crosses its edge (the user was told)
  DEL_DEPOT = 2,     // a depot track lies in the box
  DEL_STRINGS = 3,   // done, but the layout texts reported a problem
  DEL_OUTSIDE = 4,   // the box leaves the raster
  DEL_NOTHING = 5,   // the box holds nothing
};

/** Deletes the cells and the records of the box (position marks stay); a `DEL_` result, nothing changed unless 0 or 3. */
int DeleteBlock(int x1, int y1, int z1, int x2, int y2, int z2);

/**
 * Whether the target box is free where it lies outside the source box (each pair in any order): 0 free
 * (see-through empty cells count as free), 1 a cell or a layout text cell there, 2 only info texts or
 * log points there.
 */
int TestTargetEmpty(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2,
                    int ty2, int tz2);

/**
 * The train check of the box: 0 no train concerned, 1 a train lies wholly inside, 2 a train crosses
 * the edge. Mode 1 also reports a train inside and looks at trains on a single cell (in a depot);
 * mode 0 leaves those out and reports only a crossing. A reported train's cell is shown in the
 * message; after OK the active edit window's cursor goes there.
 */
int TestZugInBereich(int x1, int y1, int z1, int mode, int x2, int y2, int z2);

/** Makes the tile of a target cell before any cell moves; 1 made, 0 no memory. */
typedef int (*BlockTileFn)(int x, int y, int z);
/** Sets how target tiles are made (null: the raster's own); returns the former one. For tests. */
BlockTileFn SetBlockTileFn(BlockTileFn fn);
