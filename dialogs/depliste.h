/**
 * @file depliste.h The depot list (dialog 68): one row per depot track with its use, to jump to a track or to
 * pick one; and the depot reference error (dialog 69) that offers the list.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Characters of one depot-list row, its 0 included. */
const int DEP_ROW_CHARS = 89;
/** Characters the rows take per depot and per track (the buffer is (depots + tracks) times this). */
const int DEP_ROW_ROOM = 101;

/**
 * Mode 1 jumps to the picked track (command 421), mode 0 only picks. The picked depot in bits 0..15 and its
 * track in bits 16..23; 0 when nothing was picked, on Cancel, without an active edit window or without depots.
 */
uint32_t DepotListeCmd(int mode);
INT_PTR CALLBACK DlgF_DepotListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/**
 * Writes one row per depot track in the depot module's order, two 0 characters ending the list. The number of
 * rows, or -1 without buffer or room for the list's end; rows that do not fit are left out.
 */
int BuildDepotRows(wchar_t* buf, int size);
/** Depot and track a row carries; 0, or 1 for a row without them. */
int DepotRowRef(const wchar_t* row, uint32_t* depot, uint32_t* track);
/**
 * Dialog 69 for a refused depot reference: the message and the offer to pick from the depot list; a picked
 * track is written into text as "name:track" (at most 19 characters).
 */
void DepRefPickDlg(int number, const wchar_t* message, wchar_t* text);
