/** @file statusbar.h The status-field table of the main window's strip. */
#pragma once
#include <windows.h>

/** Number of status fields. */
const int STATUS_FIELDS = 44;

/**
 * x of status field n and, through the optional pointers, its y, width and height (design values
 * of the 800-pixel strip); -1 for n outside 0..43. With the full-width option on and a main-window
 * client of 816 pixels or more, x is scaled to the client width.
 */
int GetStatusField(int n, int* y, int* w, int* h);

/** Status field f's rectangle (as `GetStatusField`). */
RECT StatusFieldRect(int f);
/** The context to draw the strip into: dc, else the main window's own into *own for the caller to release; null without either. */
HDC StatusDC(HDC dc, HDC* own);
/** Fills field f with its background and writes the text at its top left, clipped (dc null: the main window's). */
void PaintFieldText(HDC dc, int field, const wchar_t* text);
/** Paints the main window's strip (answers its WM_PAINT): labels, sample symbols, then every module's fields. */
void PaintStatusBar();

/**
 * What the strip needs of the modules above it, set at start-up; a null entry is skipped (a painter)
 * or answers 0 (a switch).
 */
struct StatusHooks {
  void (*paintUhr)(HDC dc);             // clock fields
  void (*paintWeckzeit)(HDC dc);        // alarm time
  void (*paintFrameRate)(HDC dc);       // frame rate
  void (*paintEventIndicator)(HDC dc);  // event-log indicator
  int (*hgrShown)();                    // the background picture is shown
};
/** Replaces the hooks (null: all entries null). */
void SetStatusHooks(const StatusHooks* hooks);

/** Transparent background of `DrawCharCell` and `DrawCodedText`. */
const COLORREF CELL_BG_NONE = 0x80000001;
/** One character in an 8 x 16 cell at (x, y); colours in GDI order, bg CELL_BG_NONE transparent. */
void DrawCharCell(HDC dc, int x, int y, int ch, COLORREF fg, COLORREF bg);
/**
 * Draws a coded text (characters and inline codes 1..6) into a field of n 8-pixel columns at (x, y),
 * spread over fieldW pixels when that is wider than 8 n; unused columns get blanks in bg. An inline
 * code is read whole: its further words are data and may be 0, so only a 0 where an entry begins ends
 * the text.
 */
void DrawCodedText(HDC dc, int x, int y, const wchar_t* text, COLORREF colour, COLORREF hiColour, COLORREF bg, int n,
                   int fieldW, int rowH);
/** 8 x the columns the text takes; words (may be null) gets its UTF-16 words including the terminator. */
int MeasureCodedText(const wchar_t* text, int* words);
/** Up to n characters (ends at 0), each at x, advancing 6 pixels, 4 after ':'; returns the x after the last. */
int DrawNarrowText(HDC dc, int x, int y, const wchar_t* text, int n);
/** Up to n characters (ends at 0), advancing 8 pixels each; returns the x after the last. */
int DrawFixedText(HDC dc, int x, int y, const wchar_t* text, int n);

/** Repaints the cursor field 23 (dc: the main window's, or 0 to take and give back its own). */
void ShowCursorPos(HDC dc);
/** The cursor text of window slot w: "%5d %5d %+2d[%1d]" of its cursor, or "----- ----- [0]" for w < 0. */
void CursorPosText(int w, wchar_t* buf, int cap);
/** Repaints the 20 indicator fields (dc as `ShowCursorPos`). */
void ShowIndicators(HDC dc);
/** Number of indicator fields. */
const int INDICATOR_COUNT = 20;
/**
 * Row r (0..19) of the indicator table: its field, its text and whether its switch is on (each out may
 * be null); returns the character shown now (0: nothing), -1 for r outside the table.
 */
int GetIndicator(int r, int* field, int* textId, int* on);
