/** @file viewcmd.h The view-mode and zoom commands of the edit windows and the small centring commands. */
#pragma once

/** Zoom steps for `SetViewMode` in place of a mode. */
const int VIEW_ZOOM_IN = 13;
const int VIEW_ZOOM_OUT = 14;

/**
 * Sets edit window w (slot 0..5) to view mode 1, 2 or 3 with a zoom, or steps the zoom (13 in, 14
 * out), keeping the cursor at its relative place in the window. 0 ok, 1 bad or empty window,
 * 2 unchanged, 3 bad mode, 4 bad zoom, 5 no further zoom step, 6 buffers could not be remade.
 */
int SetViewMode(int w, int mode, int zoom);
int ZoomIn(int w);
int ZoomOut(int w);
/** The View menu's item of a view (344..361), -1 none. */
int ViewModeMenuId(int mode, int zoom);
/** Whether zooming in (in 1) or out (in 0) is possible from a view. */
int CanZoom(int mode, int zoom, int in);
/** The active window's cursor goes to the next info text or log point after it, wrapping. */
void CentreOnNextInfo();
void CentreOnNextLog();
/**
 * Sets the signal element at the cell, or, on a depot track, the track's signal installation, to a
 * state: 0 ok, 1 the track names no (single) installation, 3 the setter failed.
 */
int SetSigElemAtCursor(int x, int y, int z, int state);
