/**
 * @file palchoose.h The palette chooser (command 304): every palette row of the five groups with its ten
 * symbols in one list, the style and variant buttons, and the list of all palette codes for the symbol
 * replace chooser.
 */
#pragma once
#include <windows.h>

#include <cstdint>

enum : int {
  PALLIST_ENTRY = 68,      // UTF-16 units of one list entry, its terminator included
  PALLIST_UNITS = 52703,   // the list buffer: every row of every group and the list's end
  PALLIST_NO_LETTER = 30,  // unit 5 of a row without a hot-key letter
  PALCHOOSE_TEMPLATE = 13,
  PALCHOOSE_LIST = 590,
  PALCHOOSE_TITLE = 191,
  PALCHOOSE_SECOND = 470,  // check box: the second style of a pair
};

/** Command 304: builds the list and lets the user choose the current palette row, style and variant. */
void ChoosePaletteRow();
/** The dialog procedure of dialog 13; what it leaves alone goes to `DlgF_Einfach`. */
INT_PTR CALLBACK DlgF_GrSymAuswahl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/**
 * Fills buf (size units) with one 68-unit coded-text entry per row that the current style shows, then
 * the list's end; the number of entries. Rows that do not fit whole with the end are left out.
 */
int BuildPaletteList(wchar_t* buf, int size);
/**
 * out[0] = 0xC000, then (default variant << 16) | code of every code of groups 1..4 (graphic and user
 * symbols twice, bit 0 clear and set); at most max entries, a pair that does not fit left out. The count.
 */
int ListPaletteCodes(uint32_t* out, int max);
/** The upper-case hot-key letter i of text 2150; 0 for i = 99, past the text's end, or for '-'. */
int PaletteHotKeyLetter(int i);
/**
 * The style a button of the chooser makes (id 121..134, ticked: box 470 is ticked), or what ticking
 * (ticked 1) or clearing box 470 (id 470) makes of style; style unchanged for another id or style.
 */
int PalChooserStyle(int id, int ticked, int style);
/** The entry selected when the chooser last closed. */
int PalChooserLastSel();
