/** @file render.h Area redraw into an edit window's pixel buffer and the window's painting. */
#pragma once

/** Redraws a pixel rectangle (inclusive) of an edit window into its pixel buffer. */
void RedrawWinArea(int w, int left, int top, int right, int bottom);
/** Answers WM_PAINT of an edit window. */
void PaintEditWnd(int w);
