/** @file zugtab.h The train table: filter dialog, table dialog and its list export. */
#pragma once
#include <windows.h>

#include <cstdint>

struct ZugRec;

/** The filter dialog, then the table; lineId 0 when called from the menu. */
void CmdZugTabelle(uint32_t lineId);

/** The table dialog of the trains matching the filter, until it is closed. */
void ZugTabelle(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle);

/** The train section of the list export, written to the open file writer: 0 or the writer's error. */
int ExportZugTabelle(wchar_t sep, int withNotes);

/**
 * The scheduled minutes per week of a train for the days of the mask; -1 it has no timed departure or trip;
 * -2 nothing scheduled on those days (the train is left out of the table).
 */
int ZugWeekMinutes(const ZugRec* z, uint32_t weekdayMask);

/**
 * Stores the table's filter as `ZugTabelle` does before it opens (pattern null: "*"); the table's texts
 * (caption parts) are derived from it.
 */
void SetZugTabFilter(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle);
/** The remembered pattern, right-aligned in 12 characters. */
const wchar_t* GetZugTabPattern();

/** The first train index at or after from that passes the filters (minutes gets its week minutes); -1 none. */
int NextZugTabRow(int from, int* minutes);

/** Switches (toggle) or sets up the row layout of the table dialog and refills its list. */
void SetZugTabLayout(HWND dlg, int toggle);
/** Refills list 590 and the totals; the number of rows. */
int FillZugTabelle(HWND dlg);

/** Paints one row of the table list in the current layout; the columns follow the header controls of dlg. */
void DrawZugTabRow(HWND dlg, const DRAWITEMSTRUCT* d);

INT_PTR CALLBACK DlgF_ZugTabelle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
