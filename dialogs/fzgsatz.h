/** @file fzgsatz.h Choosing vehicle sets to load (chooser 110, set list 111, search 112) and unloading unused ones (113). */
#pragma once
#include <windows.h>

#include <cstdint>

/** Words of one set-list entry: highlight, id, name in 32 columns, highlight off, set number, end. */
const int FZG_SATZ_ENTRY = 45;

/** Menu 375: a list buffer of 500000 characters (4000 of its own when that fails), then `FzgSatzWahl`; its result. */
int CmdFzgSatzWahl();
/** The chooser and set list until cancelled: 1 when at least one set was loaded, else 0. */
int FzgSatzWahl(wchar_t* buffer, int size);
/** Menu 376: unloads sets that no train uses. */
void CmdFzgSatzDel();

/**
 * Inserts a set into the list kept sorted by name (case and leading blanks ignored) and returns the new
 * number of words used, -1 when the buffer is full. nameLen is the name's field width (33).
 */
int AddFzgSatzEntry(wchar_t* buffer, int size, int used, uint32_t setId, int nameLen, const wchar_t* name);
/** The set id of entry n of a list. */
uint32_t FzgSatzEntryId(const wchar_t* buffer, int n);

/** The sets of the kinds of mask that are not loaded: number of entries, -1 none. */
int FillFzgSatzListKind(wchar_t* buffer, int size, uint32_t mask, int includeHidden, int* aborted);
/** The sets matching the search texts or "#a-b" ranges: entries, -1 none, 0 a read error. */
int FillFzgSatzListSearch(wchar_t* buffer, int size, const wchar_t* text1, int includeHidden, int* aborted,
                          int options, const wchar_t* text3, const wchar_t* text2);
/** The loaded sets no train uses, in load order: entries, -1 none. */
int FillFzgSatzDelList(wchar_t* buffer, int size);

/** The vehicles of a set in frame 280 at scale 1 or 2 (a set not loaded is loaded for the while). */
void DrawFzgSatzPreview(HWND dlg, uint32_t setId, int scale, int includeHidden);

INT_PTR CALLBACK DlgF_FzgSatzWahl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_FzgSatzDel(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
