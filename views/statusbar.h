/** @file statusbar.h The status-field table of the main window's strip. */
#pragma once

/** Number of status fields. */
const int STATUS_FIELDS = 44;

/**
 * x of status field n and, through the optional pointers, its y, width and height (design values
 * of the 800-pixel strip); -1 for n outside 0..43. With the full-width option on and a main-window
 * client of 816 pixels or more, x is scaled to the client width.
 */
int GetStatusField(int n, int* y, int* w, int* h);

/** Paints the main window's strip (answers its WM_PAINT). */
void PaintStatusBar();
/** Shows the cursor position of the active edit window in its status fields. */
void ShowCursorPos(int dummy);
/** Shows the state indicators of the status strip. */
void ShowIndicators(int dummy);
