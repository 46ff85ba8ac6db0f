/**
 * @file pixmap.h The pixel map (view mode 3): one window pixel per zoom x zoom cells, coloured by the
 * most important thing in the block through its colour class, which is also the colour-table entry
 * that paints it. Scrolling, paging and centring in this mode, and the class hooks of the picture export.
 * GUI thread only.
 */
#pragma once
#include <cstdint>

#include "network/netz.h"

/** Colour classes (colour-table entries) with a meaning of their own. */
enum PixClassId {
  PIXC_MAJOR = 51,   // major raster-grid line
  PIXC_MINOR = 52,   // minor raster-grid line
  PIXC_BLOCK = 53,   // edge of the marked block
  PIXC_TRACK = 97,   // track symbols below 0x1000
  PIXC_TRAIN = 99,   // a train marker
  PIXC_SELZUG = 100, // a cell of the followed train
  PIXC_EMPTY0 = 133, // empty on level 0
  PIXC_EMPTYU = 179, // empty below level 0
};

/** The class of a cell code; hidden: symbols are not shown; ground: the level is 0. */
int CodePixClass(CellCode code, int hidden, int ground);
/** 1 for either empty class. */
int IsPixEmpty(int cls);
/** The more important of a and b; either empty class gives the empty class of the level. */
int PixClassMerge(int a, int b, int ground);
/** The class of the pixel of window w (0..5) holding cell (x, y) on level z; -1 for a bad window. */
int PixCellClass(int w, int x, int y, int z);
/** 53, 51, 52 or the empty class for the pixel of window w holding cell (x, y) on level z. */
int PixGridClass(int x, int y, int z, int w);
/**
 * The zoom-1 pixel of one cell; with region set the empty cell without a background is left as it
 * is (the caller filled the region), else it gets the empty colour.
 */
void PixDrawCell(int w, int x, int y, int z, CellCode code, int region = 0);
/** The pixel of the block holding cell (x, y) at zoom above 1. */
void PixDrawBlock(int w, int x, int y, int z);
/** A redraw request for cell (x, y) seen at level z with code. */
void PixRedrawAt(int w, int x, int y, int z, CellCode code);
/** Redraws the inclusive pixel rectangle of window w. */
void PixRedrawRect(int w, int px1, int py1, int px2, int py2);

/** Scroll the map by n pixels, redraw the uncovered strip and update the window. */
void ScrollPixLeft(int w, int n);
void ScrollPixRight(int w, int n);
void ScrollPixUp(int w, int n);
void ScrollPixDown(int w, int n);
/** Move the cursor by n cells (0: 11 x zoom) and scroll to keep it in view. */
void PixPageLeft(int w, int n);
void PixPageUp(int w, int n);
void PixPageRight(int w, int n);
void PixPageDown(int w, int n);
/** Aligns (*x, *y) down to the zoom, makes it the cursor and centres the view on it. */
void PixCentre(int w, int* x, int* y);

/** The picture export's settings: options bit 2 symbols hidden, bit 3 trains as tracks; cells per export pixel. */
void SetPixExportOptions(int options, int zoom);
/** The class of one export cell. */
int ExportPixClass(CellCode code, int x, int y);
/** The class of the export pixel whose top-left cell is (x, y). */
int ExportPixAt(int x, int y);

/** Puts the pixel map's bodies into the redraw table (keeping the other modes' bodies). */
void InstallPixMapBodies();
