/** @file fzgliste.h The vehicle list dialog (template 114). */
#pragma once
#include <windows.h>

#include <cstdint>

/** Words of one vehicle-list entry. */
const int FZG_LISTE_ENTRY = 15;

/** Runs the vehicle list in mode m (-1 the train dialog's composition, 0 all, 1 used); the chosen vehicle id, or 0. */
uint32_t FzgListe(int m);
/**
 * Fills buffer with at most maxEntries entries (two 0 words after them); shown gets the entries written.
 * The total of the uses of every vehicle listed, those past maxEntries included.
 */
int FillFzgListe(wchar_t* buffer, int maxEntries, int withPlaceholders, int* shown, int m);
/** The 15 words of a vehicle-list entry with its use count; 15. */
int MakeFzgListEntry(wchar_t* at, uint32_t vehicle, int count);
/** The line and number of the train dialog's train, named in the caption of mode -1. */
void SetFzgListeZug(uint32_t line, uint32_t number);
/** Makes the vehicle current and paints its preview and information; sets the buttons 121..123. */
void ShowFzgDetails(HDC dc, HWND dlg, uint32_t vehicle);
INT_PTR CALLBACK DlgF_Fahrzeugliste(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
