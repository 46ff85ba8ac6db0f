/**
 * @file dlg_cell.h The cell dialogs: a graphic or user symbol cell (6), the forms of elevated track (8) and
 * of track ends and crossings (9), an empty cell (10) and any other cell (7). Each runs through the option
 * dialogs' runner (`RunOptDialog`), so tests can answer them.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Set and index of a graphic or user symbol, with its preview and names; the code is stored on OK. */
void EditSymCell(int x, int y, int z);
/** The form of an elevated track; the chosen form also becomes the palette's elevated-track form. */
void EditElevForm(int x, int y, int z);
/** The form of a track end or crossing: 1 handled, 0 not such a cell. */
int EditTrackForm(int x, int y, int z);
/** Empty or see-through: 1 handled, 0 not such a cell (only the codes 0xC000..0xC002). */
int EditEmptyCell(int x, int y, int z);
/** Any other cell: the track-form or empty-cell dialog when it fits, else the cell's preview and name. */
void EditPlainCell(int x, int y, int z, uint32_t code);

/** The procedure of dialog 6: set (141) and index (142) steer the preview and the name fields. */
INT_PTR CALLBACK DlgF_ShowUserSym(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** The dialogs the cell dialogs' buttons 103 and 120 open (tests record them instead). */
struct CellDlgHooks {
  int (*info)(int x, int y, int z, int focus);  // `EditInfoAtPos`
  int (*replace)();                             // `WaehleElementIEE`
};
/** Replaces the hooks (copied); null puts the dialogs back. */
void SetCellDlgHooks(const CellDlgHooks* hooks);

/** Control numbers of the cell dialogs. */
enum CellDlgControl {
  CELLDLG_SET = 141,         // dialog 6: set number
  CELLDLG_INDEX = 142,       // dialog 6: index within the set
  CELLDLG_FILE = 190,        // dialog 6: the set's file name
  CELLDLG_PICTURE = 191,     // dialog 6: the picture's name
  CELLDLG_PREVIEW = 300,     // the frame the preview is drawn in
  CELLDLG_EMPTY = 400,       // dialog 10: radios 400 empty, 401 see-through 2, 402 see-through 1
};
