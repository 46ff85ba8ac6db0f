/** @file uhrpaint.h The clock's fields in the status strip and the clocks in the pixel-map windows' title bars. */
#pragma once
#include <windows.h>

/** Repaint one clock field of the status strip (dc: the main window's; 0 takes and gives back its own). */
void PaintUhrDay(HDC dc);
void PaintUhrHour(HDC dc);
void PaintUhrMin(HDC dc);
void PaintUhrSec(HDC dc);
void PaintUhrSpeed(HDC dc);
/** The clocks in the title bars of the edit windows in pixel-map mode. */
void PaintUhrTitles();
/** The weekday's short name, right-aligned in 3 characters ("" for a weekday outside 1..7) into buf of 4. */
void UhrDayText(int weekday, wchar_t* buf);
