/** @file sigaliste.h The list of what belongs to a signal installation, or of all signal elements (dialog 99). */
#pragma once
#include <windows.h>

#include <cstdint>

/** Characters of one row with its height prefix and terminator. */
const int SIGA_ROW_CHARS = 110;
/** Row id bits: a depot-track row (depot in bits 0..15, track in bits 16..23), a switch row (its number below). */
const uint32_t SIGA_ID_DEPGL = 0x40000000, SIGA_ID_WEI = 0x80000000;

/**
 * Lists the elements that name installation v (v > 0) with its depot tracks and switches, all elements
 * (0), or the type-2 and type-3 elements linked to element -v; go to moves the active window's cursor.
 */
void ShowSigaElemente(int32_t v);
/** Procedure of dialog 99. */
INT_PTR CALLBACK DlgF_SigaElemente(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/**
 * Writes the rows of one pass into buf (size characters, each row its height, its text and a 0, the list
 * ended by a 0): scope as `ShowSigaElemente`, filter 0 or the button 121..126 of the previous pass.
 * Returns the rows written; elems and elems10 (may be null) get the element rows other than and of type 10.
 */
int BuildSigaRows(int32_t scope, int filter, wchar_t* buf, int size, int* elems, int* elems10);
/** The id a row carries (after its height prefix); 0 for a row without one. */
uint32_t SigaRowId(const wchar_t* row);
/** Writes the opening code and id words of a row: code 2 and three words, none of them 0. */
void PutSigaRowId(wchar_t* at, uint32_t id);
