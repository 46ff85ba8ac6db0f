/** @file tpliste.h The Tp point and Dwx point lists (menu commands 423 and 424). */
#pragma once
#include <windows.h>

/** Shows every Tp point in name order and moves the cursor to the cell picked; nothing without Tp points. */
void CmdTpListe();
/** Shows every Dwx point in name order and moves the cursor to the cell picked; nothing without Dwx points. */
void CmdDwxListe();

/**
 * The list text of the Tp points (size characters): rows ended by a 0, a further 0 at the end. Each row
 * starts with drawing code 6 and the cell x, y, z, 0, 0, so that a picked row names its cell.
 */
void TpListText(wchar_t* buf, int size);
/** The list text of the Dwx points, rows as in `TpListText`. */
void DwxListText(wchar_t* buf, int size);

/** The cell hidden in a list row: 0, or 1 when the row carries none. */
int ListRowCell(const wchar_t* row, int* x, int* y, int* z);

/** Procedure of dialogs 49 and 50: owner-drawn rows, letters select, a double click ends with 590. */
INT_PTR CALLBACK DlgF_TpDwxListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** The cell of the row picked in the last list dialog: 0, or 1 when none was picked. */
int GetTpDwxListPick(int* x, int* y, int* z);
