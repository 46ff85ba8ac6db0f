/**
 * @file dlg_string.h The layout text dialog (19): the text from a cell on, its three style words with
 * their radios, colour choosers and previews, moving its start left, copy and paste of text and style,
 * and the system character map.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "objects/strings.h"

/** Characters of the text edit field, its 0 included. */
const int STRING_EDIT_MAX = 101;
/** Style 3 for a frame in colour-table entry 105. */
const uint32_t STRING_FRAME_DEFAULT = 0x80000116;
/** Bit 30 of a colour style word. */
const uint32_t STRING_STYLE_BIT30 = 0x40000000;

/**
 * Edits the layout text that starts at the cell (commands 308 and 498); nothing without an active edit
 * window. A new text starts with the style last confirmed.
 */
void EditStringAt(int x, int y, int z);
/** Dialog procedure of dialog 19. */
INT_PTR CALLBACK DlgF_EditText(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Checks the radios 400..410 that match the words and enables the colour buttons 120..122. */
void SetStringStyleRadios(HWND hwnd, uint32_t w1, uint32_t w2, uint32_t w3);
/** Fills the previews 280..282 of the dialog with the colours of the three style words. */
void PaintStringColours(HWND hwnd, HDC dc);
/** The colour a preview shows for style word which (0..2). */
COLORREF StringPreviewColour(int which, uint32_t word);
/**
 * Reads the second line of a copied text, "%x,%x,%x": 1 and the three words when it gives three numbers of
 * 32 bits, else 0 and words unchanged.
 */
int ParseStringStyleLine(const wchar_t* line, uint32_t words[3]);
/**
 * Starts the system character map, or brings the one started before to the front.
 * 1 when no started program is remembered afterwards, else 0.
 */
int LaunchCharMap();
/** The character map's full path in the system folder into buf (size characters); 0, 1 when it does not fit. */
int CharMapPath(wchar_t* buf, int size);

/** How the dialog stores a cell (tests put a failing store in its place). */
typedef int (*StringStoreFn)(int x, int y, int z, const StringCell* cell);
/** Sets the store (null: `SetStringCell`); returns the former one. */
StringStoreFn SetStringStoreHook(StringStoreFn fn);
