/** @file dlg_tp.h The Tp point dialog, its options and the condition and timetable checks it shares with the Dwx point dialog. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/dayrows.h"
#include "platform/weektime.h"

/** The value of new Tp points (options key BauformTp, 0..18). */
int GetTpDefVar();
/** 0 stored; 1 outside 0..18, nothing stored. */
int SetTpDefVar(int v);

/** Edits the Tp position of a cell with a Tp symbol code: 2 the position was stored, 1 otherwise. */
int EditTp(int x, int y, int z, uint32_t code);

/** Procedure of dialog 42: F2..F8 forwarded by the keyboard filter end it with 131..137 (Monday..Sunday). */
INT_PTR CALLBACK DlgF_EditTp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/**
 * The options of a Tp (dialog 43): list A count and capacity, the six reset times, the option bits, the
 * wait (ms, flag 0x10) and the linked signal element. The arguments change only on OK (result 0; else 1).
 */
int EditTpOptionen(uint32_t* flags, int* aCount, int* capacity, uint32_t* sigElem, int32_t* wait, WeekTime reset[6]);

/**
 * Reads the line condition (kind 2 with slots, 3 without) into words and its length into count; with slots
 * the rows are packed into the days of mask. 0, 9 a faulty condition (bad row 24), or the rows' fault with
 * the bad row; the reader showed its message.
 */
int CheckCondAndRows(const wchar_t* cond, const DayRow* rows, int mask, int* count, uint32_t* words,
                     unsigned char* slots, int* badRow);
/** Stores the condition and (with slots) the timetable of the Tp or Dwx point at the cell: 0, or 8 after message 860. */
int StoreCondAndSched(int x, int y, int z, unsigned char* slots, int count, const uint32_t* words);

/** Stores the position into the Tp of the name (joining or creating it): 0, or 1 after a message. */
int SetTpPosMsg(int x, int y, int z, uint32_t sigElem, int32_t wait, const WeekTime reset[6], int capacity,
                int aCount, int value, uint32_t dirs, uint32_t flags, const wchar_t* name);
/** Gives the whole Tp of the position the name and the settings: 0, or 1 after a message. */
int RenameTpMsg(int x, int y, int z, uint32_t sigElem, int32_t wait, const WeekTime reset[6], int capacity,
                int aCount, int value, uint32_t dirs, uint32_t flags, const wchar_t* name);

/** The radio 400..402 that the direction bits select for the cell code. */
int DirRadio(uint32_t code, uint32_t dirs);
/** The direction bits of radio 400..402 for the cell code. */
uint32_t DirBitsOfRadio(uint32_t code, int radio);
/** A language text used as a format for up to two names: only "%s" is expanded, anything else stays as written. */
void FormatNames(wchar_t* out, int size, const wchar_t* fmt, const wchar_t* a, const wchar_t* b);
