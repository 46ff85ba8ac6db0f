/**
 * @file linliste.h The line dialogs: the line list (dialog 16) with its satellites new line (14), rename or
 * move (15) and the references of a line (17).
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Characters of one reference row of dialog 17, its 0 included. */
const int LIN_REF_ROW = 87;

/** Menu commands 305 and 422: the line list and the dialogs picked from it, until it is closed. */
void LinListeCmd();

INT_PTR CALLBACK DlgF_LinListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_LinNeu(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_LinRename(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_LinRefListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** Empties the list box and adds one row per line in table order (item data the id); finds the current line's row. */
void FillLinList(HWND hwnd, int listId);
/** Paints one row of the line list (WM_DRAWITEM of list 590). */
void DrawLinListRow(const DRAWITEMSTRUCT* d);
/** The coded text of a line's row into out (cap characters, at least 64); the number of characters. */
int LinListRowText(uint32_t lin, wchar_t* out, int cap);

/**
 * Writes the rows of every element naming the line (LIN_REF_ROW characters each, an empty entry ending the
 * list): 0, or 1 when buf is missing, shorter than a row, or full (the rows so far stay, the list closed).
 */
int BuildLinRefRows(uint32_t lin, wchar_t* buf, int size);
/** The position a reference row carries in its opening code; 0, or 1 when the row has none. */
int DecodeLinRefPos(const wchar_t* row, int* x, int* y, int* z);
/** Builds the reference rows and runs dialog 17: 0 a row was picked or OK, 1 cancelled. */
int ShowLinRefs(uint32_t lin, int count, wchar_t* buf, int size);

/** What the list dialogs remember between openings (tests set and read it). */
struct LinListState {
  int32_t row, top;        // line list: selected and top row
  uint32_t lin;            // the current line, 0 none
  int32_t refRow, refTop;  // reference list
  int32_t jumpX, jumpY, jumpZ;  // picked position, jumpX -1 none
};
LinListState* GetLinListState();
