/**
 * @file dlgitems.h The dialog engine's item functions beyond setting texts: spin fields stepped by keys
 * and their scroll bars, the preview bar, packed lists with their owner-drawn rows, previews and cell
 * samples painted into a dialog, and small helpers that dialog procedures share.
 */
#pragma once
#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <string>

#include "ui/dialog.h"

/** Range kinds of a spin field whose lowest and highest value are equal. */
enum DlgSpinKind {
  SPIN_DEPOT_TRACK = 1,
  SPIN_LINE = 2,
  SPIN_CONDITION = 3,
  SPIN_NONE = 4,  // no key stepping
  SPIN_TP = 5,
  SPIN_DWX = 6,
  SPIN_HUNDREDTHS = 7,
  SPIN_THOUSANDTHS = 8,
  SPIN_WEEKDAY = 9,
  SPIN_SIG_ANL = 10,
  SPIN_SIG_ELEM = 11,
};

/** A long spin field holds an expression: only the token under the caret is stepped. */
const int DLG_SPIN_LONG = 24;

/**
 * Steps the text of a spin field (its edit item) by a key: Up +1, Down -1, Page Up +10, Page Down -10.
 * caret is the caret's index in the text and gets the new one. 1 when the text changed, else 0 (text
 * and caret unchanged). A step past one end of a range goes to the other end.
 */
int DlgSpinStep(const DlgEditItem& item, std::wstring* text, int* caret, int key);
/** Steps the focused spin field of the running dialog of desc; 1 when it changed the field. */
int DlgSpinKey(DlgDesc* desc, int key);
/** WM_VSCROLL of spin bars 290..329 and of the preview bar 340. */
void DlgSpinScroll(HWND hwnd, DlgDesc* desc, HWND bar, int code, int pos);
/** The scroll range of a spin bar for its edit item; false when the item is no edit item or the range is empty. */
bool DlgSpinRange(const uint8_t* item, int* lo, int* hi);
/**
 * The new index (type 16: over count entries with page step page) or value (type 15: lowest..highest)
 * of the preview bar after a scroll code; thumb the thumb position.
 */
int DlgPreviewBarStep(const uint8_t* item, int code, int thumb);

/**
 * What the engine draws with of the views, which sit above it; start-up sets them. A null entry draws
 * nothing: the preview or cell sample stays as it is, the row keeps its background.
 */
struct DlgPaintHooks {
  void (*item)(HWND hwnd, HDC dc, const uint8_t* item);  // a preview (types 14..16) or cell sample (17)
  void (*codedText)(HDC dc, int x, int y, const wchar_t* text, COLORREF colour, COLORREF hiColour, COLORREF bg,
                    int n, int fieldW, int rowH);  // a coded row's text, as `DrawCodedText`
  void (*trackCell)(HDC dc, int x, int y, uint32_t mask, COLORREF fg, COLORREF bg);  // a track combo row's picture
};
/** Sets the hooks (copied); null clears them. */
void DlgSetPaintHooks(const DlgPaintHooks* hooks);
/** A coded text (inline codes 1..6) in n 8-pixel columns at (x, y) through the hook; nothing without it. */
void DlgCodedText(HDC dc, int x, int y, const wchar_t* text, COLORREF colour, COLORREF hiColour, COLORREF bg, int n,
                  int fieldW, int rowH);

/** Paints the previews (types 14..16) and cell samples (17) of desc into dc at their places in the dialog. */
void DlgPaintItems(HWND hwnd, HDC dc, DlgDesc* desc);
/** The same in WM_PAINT. */
void DlgPaint(HWND hwnd, DlgDesc* desc);
/** The same at once through the window's device context. */
void DlgPaintNow(HWND hwnd, DlgDesc* desc);

/** Fills a list box from the item's packed list: one row per entry, its item data the entry's address. */
void DlgListFill(HWND hwnd, const uint8_t* item);
/**
 * Sorts the packed list of a list item without heights in place, comparing each entry from its seventh
 * character on (letter case and leading blanks ignored); entries comparing equal keep their order.
 */
void DlgListSort(const uint8_t* item);
/** Entry n (0-based) of the item's packed list, its height prefix included; null past the end. */
wchar_t* DlgListEntry(const uint8_t* item, int n);
/** Removes entry n from the packed list: 0 done, 1 no list or no such entry. */
int DlgListDelete(const uint8_t* item, int n);
/** Where an entry's row shows its first character (after its prefix, drawing codes and blanks). */
const wchar_t* DlgListVisibleStart(const wchar_t* entry, int heights);
/** Selects the next row (wrapping to the first) whose visible start is the letter ch; nothing without a selection. */
void DlgListSelChar(HWND hwnd, const uint8_t* item, int ch);
/**
 * Type-ahead over rows a dialog draws itself: the first row after sel (wrapping, sel itself last; from row
 * 0 when sel < 0) whose first shown character, first(row), is ch ignoring letter case; -1 when none.
 */
template <class FirstChar>
int NextRowByLetter(int rows, int sel, wchar_t ch, FirstChar first) {
  const wint_t want = towupper(ch);
  if (sel < 0) sel = -1;
  for (int k = 1; k <= rows; k++) {
    const int row = (sel + k) % rows;
    if (towupper((wint_t)first(row)) == want) return row;
  }
  return -1;
}
/** Owner-draws one row of a list item (dialog procedures call it from their WM_DRAWITEM). */
void DrawListRow(const DRAWITEMSTRUCT* d, const uint8_t* item);
/**
 * Owner-draws one list row of text in the list colours (the selection's for a selected row): the row
 * filled, the coded text x pixels in, cols columns of 8 pixels clipped to width pixels (0: unclipped),
 * the focus frame over a focused row; a focus-only action only toggles the frame.
 */
void DrawCodedRow(const DRAWITEMSTRUCT* d, const wchar_t* text, int x, int cols, int width);
/** The width a row's text has from x pixels in, less a vertical scroll bar. */
int CodedRowWidth(const DRAWITEMSTRUCT* d, int x);
/** The x of column c (8 pixels each) in a coded text of cols columns stretched to fieldW pixels, as drawn. */
int CodedColumnX(int c, int cols, int fieldW);
/** The width in pixels of the first n characters of text in the font of window w (0 when it cannot be had). */
int CtlTextWidth(HWND w, const wchar_t* text, int n);
/**
 * Moves a heading static over the span left..right (pixels of the dialog's client area), keeping its row:
 * a right-aligned heading ends where the span ends, a centred one is centred over it, any other starts
 * where the span starts; a text wider than the span widens the heading away from that edge.
 */
void PlaceHeading(HWND dlg, int control, int left, int right);
/**
 * A column heading over the rows a dialog draws: the static and its columns first .. end - 1 as the text
 * stands there, or, with pixels given, the picture of that width drawn at column first.
 */
struct DlgColHeading {
  int control, first, end, pixels;
};
/**
 * Places headings over columns of the coded rows a list draws x pixels in from its left, cols columns
 * stretched to fieldW pixels (0: not stretched); the headings keep their rows.
 */
void PlaceListHeadings(HWND dlg, int list, int x, int cols, int fieldW, const DlgColHeading* h, int n);
/** The width the rows of a list have from x pixels in, less a vertical scroll bar (as `CodedRowWidth`). */
int ListRowWidth(HWND dlg, int list, int x);
/** Owner-draws one combo row of an item with flag 2: its value as a track direction mask. */
void DrawTrackRow(const DRAWITEMSTRUCT* d, const uint8_t* item);
/** Inverts every second pixel along the rectangle's edges: drawn twice it is gone. */
void DrawFocusFrame(HDC dc, const RECT* r);
/** Writes into the static control how many characters the edit field still takes. */
void ShowCharsLeft(HWND hwnd, DlgDesc* desc, int edit, int stat);
/** The control's rectangle in the dialog's client coordinates: 0, or 1 when there is no such control. */
int GetCtlRect(HWND hwnd, int control, RECT* r);
