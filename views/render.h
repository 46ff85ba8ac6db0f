/**
 * @file render.h Area redraw into an edit window's pixel buffer, the locked copies of finished pictures
 * into it, and the window's paint answer.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "network/netz.h"

/** Redraws a pixel rectangle (inclusive) of edit window w (0..5) when the window exists. */
void RedrawWinArea(int w, int left, int top, int right, int bottom);
/**
 * Redraws the inclusive pixel rectangle of window w by its view mode: nothing for a bad window, a
 * negative value, left > right, top > bottom or a rectangle starting beyond the client area. The
 * window is not ready while drawing; ready and dirty are set after.
 */
void RedrawArea(int w, int left, int top, int right, int bottom);
/**
 * The cells-view body of `RedrawArea`: every cell whose picture meets the rectangle (one more column and
 * row where the view is scrolled by a part of a cell) composed from its visible level up to the window's.
 * While the layout is marked damaged the rectangle only gets the empty colour.
 */
void RedrawCellsArea(int w, int left, int top, int right, int bottom);
/** Makes `RedrawCellsArea` and `ComposeCell` the cells-view bodies of the redraw requests. */
void InstallCellBodies();
/** Answers WM_PAINT of an edit window: validates it and asks for a frame; nothing is drawn here. */
void PaintEditWnd(int w);

/**
 * Copies rows x cols pixels of a bottom-up 32-bit image (srcStride pixels a row, srcHeight rows),
 * starting srcY rows below its top and srcX columns from its left, into window w with the top-left
 * at (px, py), clipped to the client area; under lock B, dirty set.
 */
void BlitToWin(int w, int px, int py, int cols, int rows, const uint32_t* src, int srcX, int srcY, int srcStride,
               int srcHeight);
/** The same with each source pixel enlarged to f x f; nothing for f below 2. */
void BlitToWinScaled(int w, int f, int px, int py, int cols, int rows, const uint32_t* src, int srcX, int srcY,
                     int srcStride, int srcHeight);
/** The same enlarged by n / d (1 <= d < n), nearest neighbour. */
void BlitToWinScaledFrac(int w, int n, int d, int px, int py, int cols, int rows, const uint32_t* src, int srcX,
                         int srcY, int srcStride, int srcHeight);

/**
 * The drawing bodies of the view modes: the area bodies fill a pixel rectangle, the cell bodies
 * draw one cell for a redraw request. The modules that compose cells, draw the track plan and the
 * pixel map install theirs; until then each fills with the empty colour of the window's level.
 */
struct RedrawBodies {
  void (*cellsArea)(int w, int left, int top, int right, int bottom);
  void (*planArea)(int w, int left, int top, int right, int bottom);
  void (*pixArea)(int w, int left, int top, int right, int bottom);
  /** A cell of a cells view composed from level zFrom up to zTo, its top-left at pixel (px, py). */
  void (*composeCell)(int w, int px, int py, int x, int y, int zTo, int zFrom, int markers);
  /** A track-plan cell (with its grid and block marks) at pixel (px, py); colour a pixel value, 0 unused. */
  void (*planCell)(int w, int px, int py, int v, int x, int y, uint32_t bg, uint32_t colour, int sigState,
                   CellCode code);
  /** The pixel of a cell in a pixel map. */
  void (*pixCell)(int w, int x, int y, CellCode code, int v);
};
/** Replaces the bodies; a null entry (or a null table) restores that default. */
void SetRedrawBodies(const RedrawBodies* bodies);
/** The bodies in force. */
void GetRedrawBodies(RedrawBodies* out);

/** Repaints the clock fields and the clock window, which a maximised edit window may have covered. */
typedef void (*UhrRepaintFn)();
/** Sets the repaint hook (null: nothing); start-up sets it. */
void SetUhrRepaintHook(UhrRepaintFn fn);

/** Most picture rows of a special glyph kept. */
const int GLYPH_ROWS_MAX = 128;
/** The inked pixels of one special glyph: bit c of mask[r] for picture row r, column c. */
struct GlyphInk {
  int32_t f;       // each picture pixel covers f x f pixels
  int32_t height;  // the picture's height (the glyph is centred by it)
  int32_t rows, cols;
  uint32_t mask[GLYPH_ROWS_MAX];
};
/** Special characters 24..31 at one zoom, taken from the symbol table. */
struct SpecialGlyphs {
  int32_t zoom;
  GlyphInk ink[8];
};
/** GUI thread: the glyphs of the characters 24..31 at zoom, as `DrawSpecialGlyph` draws them. */
void GetSpecialGlyphs(int zoom, SpecialGlyphs* out);
/** `DrawSpecialGlyph` from glyphs taken before; reads no symbol picture, so any thread may call it. */
void DrawSpecialGlyphFrom(HDC dc, int x, int y, int ch, COLORREF colour, const SpecialGlyphs* glyphs);
/**
 * Special character ch (24..31) of coded text centred on x, its top at y, in colour (GDI order) at
 * zoom; other characters draw nothing.
 */
void DrawSpecialGlyph(HDC dc, int x, int y, int ch, COLORREF colour, int zoom);
