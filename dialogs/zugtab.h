/** @file zugtab.h The train table: filter dialog, table dialog and its list export. */
#pragma once
#include <cstdint>

/** The filter dialog, then the table; lineId 0 when called from the menu. */
void CmdZugTabelle(uint32_t lineId);

/** The table dialog of the trains matching the filter, until it is closed. */
void ZugTabelle(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle);

/** The train section of the list export, written to the open file writer: 0 or the writer's error. */
int ExportZugTabelle(wchar_t sep, int withNotes);
