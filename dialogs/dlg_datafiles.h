/**
 * @file dlg_datafiles.h The list dialogs of the data-file tables (templates 140..142): one owner-drawn
 * row per table entry, carrying the entry's index and whether it names a file.
 */
#pragma once
#include <windows.h>

/** The list of the dialogs, and the buttons that choose and remove a file. */
const int DATALIST_LIST = 590;
const int DATALIST_CHOOSE = 120;
const int DATALIST_REMOVE = 121;
/** Characters of a row without its terminator (vehicle sets: one fewer). */
const int DATAROW_CHARS = 281;

/**
 * Writes one row of width characters and a terminator into row (width + 1 characters): the
 * highlight code with the index and flag, the label, the code that ends the highlight, then the name
 * (cut to fit), padded with blanks. The data words are stored plus one: a packed list ends a row at
 * its first 0. 0, or 1 when the width cannot hold the codes and the label.
 */
int MakeDataRow(wchar_t* row, int width, const wchar_t* label, int index, int hasFile, const wchar_t* name);
/** The entry index a row carries, -1 when it is no row of these lists. */
int DataRowIndex(const wchar_t* row);
/** 1 when the row names a file, 0 when not (or no row). */
int DataRowFlag(const wchar_t* row);
/** The row's text after its label, padding included; empty for no row. */
const wchar_t* DataRowName(const wchar_t* row);

/** The row selected when a list dialog last showed or changed its selection; -1 before the first. */
int GetDateiListeRow();
/** Sets the row the next list dialog starts with (-1 none). */
void SetDateiListeRow(int row);

/** The procedure of the three list dialogs; everything it does not handle goes to `DlgF_Einfach`. */
INT_PTR CALLBACK DlgF_DateiListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
