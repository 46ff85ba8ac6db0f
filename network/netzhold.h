/** @file netzhold.h Tile holding of the layout raster for block moves (kept beside netz.h so few files see it). */
#pragma once

/**
 * While tiles are held, a cell emptied by `ClrNetz` keeps its tile (the result is then 1), so that a
 * store into a tile made beforehand with `NetzEnsureTile` cannot fail half-way. Releasing (hold 0)
 * frees the tiles of the box (any corner order, clipped to the raster) that hold no cell.
 */
void NetzHoldTiles(int hold, int x1, int y1, int z1, int x2, int y2, int z2);
/** Makes the tile of the cell, all empty, when there is none: 1 it exists, 0 no memory or outside the raster. */
int NetzEnsureTile(int x, int y, int z);
