/**
 * @file viewrec.h The view of each edit window: what it shows (display mode, zoom, scroll, cursor,
 * level, position history). The layout file saves part of it; the window machinery (handles,
 * device contexts, buffers, threads, locks) stays with the shell's edit windows.
 */
#pragma once
#include <cstdint>

#include "ui/wndslots.h"  // the active slot, which the window slots keep

/** Number of edit-window views, one per edit-window slot. */
const int VIEW_SLOTS = 6;

/** The view of one edit window. */
struct EditView {
  int viewMode;          // 1 cells, 2 track plan, 3 pixel map
  int zoom;
  int cellsY, cellsX;    // view size in cells
  int originX, originY;  // top-left cell shown
  int cursorX, cursorY;  // -1 no cursor
  int level;             // -4..0
  int subX, subY;        // fine-scroll offsets, zoom-1 pixels
  uint32_t* history;     // position history block
  int histIndex, histEnd;  // in 32-bit words
  int symbolsShown;      // 1 graphic and user symbols drawn
};

/** The view of slot w; null outside 0..5. */
EditView* GetEditView(int w);
/** A new program's view: cell mode, zoom 1, cursor at the layout's centre, symbols shown. */
void DefaultEditView(EditView* v);

/** 1 when a view mode takes the zoom: cells 1, 2, 4, 6, 8; track plan 1, 2, 4, 8; pixel map a power of two 1..256. */
int ViewZoomValid(int mode, int zoom);

/** The slot whose view the layout file reads and writes: the active one, else slot 0. */
int FileViewIndex();
