/** @file exportopt.h Options of the list and picture exports (keys "Stat_Opt", "Stat_Sep", "P", "Q"). */
#pragma once
#include <windows.h>

/** Default list-export bits (every list but the optional ones). */
const int LISTEXP_DEFAULT = 0x9FFF;

/** The list-export bits; sep (may be null) gets the separator character. */
int GetListExportOpt(wchar_t* sep);
/** Stores the bits and the separator (a character below 32 becomes a blank). */
void SetListExportOpt(int bits, wchar_t sep);
/** Picture export mode (low 16 bits, never 0); cells (may be null) gets the cells per pixel 1..16. */
int GetPixExportOpt(int* cells);
/** 0 set; 1 refused (mode 0 or cells outside 1..16), nothing changes. */
int SetPixExportOpt(int mode, int cells);

/**
 * Menu command 394 (parent none) and the extra button of the picture export: the picture options
 * dialog. After OK the new cells per pixel; otherwise nothing changes and the dialog's result is returned.
 */
int CmdPixExportOpt(HWND parent);
/** Menu command 395 (parent none) and the extra button of the list export: the list options dialog. */
void CmdListExportOpt(HWND parent);
