/** @file farben.h The colour table through the day/night transform. */
#pragma once
#include <windows.h>

/** A colour-table entry as a system colour, through the day/night transform. */
COLORREF GetFarbeTN(int entry);
