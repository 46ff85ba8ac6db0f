/**
 * @file redraw.h Redraw requests of the edit windows and the locked writers of their pixel buffers.
 * Everything here runs on the GUI thread; a request composes at once into the pixel buffer and leaves
 * the showing to the window's render thread.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "network/netz.h"

/** Converts a point of layout cells (in place) into client pixels of window w; -1 stays -1; (-1, -1) without the window. */
void GridToPixel(int w, POINT* p);
/** The level window w shows, 0 for a slot without a window (the raster's view-level hook). */
int EditWinLevel(int w);

/**
 * The marker flags of a cell as the cells view draws them: 1 an info text, 2 a log point, 4 instead a
 * log point whose flags have 0x10; each only while its markers are on.
 */
int CellMarkerFlags(int x, int y, int z);

/** Redraw selections of `RedrawAt`: cells views, track-plan views, pixel maps. */
enum RedrawFlags { RD_CELLS = 1, RD_PLAN = 2, RD_PIXMAP = 8, RD_ALL = 11 };
/** Redraws cell (x, y, z) in every ready window that shows it, in the modes that flags select. */
void RedrawAt(int x, int y, int z, int flags);
/**
 * What a track-plan view draws for the code at (x, y) on level v: *code becomes the code to draw (the
 * one under a train, element codes without their flag), *sigState the drawn state of a signal element
 * of types 1..4 (else 0); the line colour comes back, prevColour for codes that choose their own.
 */
uint32_t PlanCellLook(int x, int y, int v, CellCode* code, int* sigState, uint32_t prevColour);
/** The cell in every mode and, in cells views, the cells whose pictures can reach into it. */
void RedrawAround(int x, int y, int z);
/** 1 the main window; 2 every edit window; 4 the cells views; 8 the track-plan views (pixel maps only with 2). */
void RedrawWindows(int flags);
/** Asks a frame of every window whose element labels are shown. */
void MarkLabelWnds();
/** Fills every edit window's client area with the empty colour (before a new layout is drawn). */
void ClearEditWnds();

/** The display options the requests read; the options reader and the settings dialog set them. */
int GetInfoMarkersOn();
void SetInfoMarkersOn(int on);
/** Log-point markers on (options key "Log_P"). */
int GetLogMarkersOn();
void SetLogMarkersOn(int on);

//--- Pixel-buffer writers: window w (0..5), client pixels, under lock B; dirty set after a write

void PutBufPixel(int w, int x, int y, uint32_t v);
/** Every step-th pixel of column x from min(y1, y2) to max(y1, y2), clipped (a step below 1 counts as 1). */
void BufLineV(int w, int x, int y1, int y2, uint32_t v, int step);
/** The horizontal twin of `BufLineV`. */
void BufLineH(int w, int x1, int y, int x2, uint32_t v, int step);
/** Fills the inclusive rectangle clipped to the client area. */
void BufFillRect(int w, int left, int top, int right, int bottom, uint32_t v);
/**
 * Moves the buffer content dx pixels right and dy down as one flat block (pixels leaving a row wrap
 * into the next; the caller redraws the uncovered strips). Nothing unless |dx| and |dy| lie below the
 * client size. Dirty is left to the caller's strip redraw.
 */
void ScrollBuf(int w, int dx, int dy);
