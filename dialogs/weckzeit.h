/** @file weckzeit.h The alarm of the simulated clock: its dialog, its status field and its message. */
#pragma once
#include <windows.h>

/** Sets or clears the alarm (menu 387). */
void EditWeckzeit();
/** The text of the alarm field for the clock's state and the run mode. */
void WeckzeitText(wchar_t* buf, int cap);
/** Paints the alarm field (status field 27); dc null: the main window's own context. */
void PaintWeckzeit(HDC dc);
/** The alarm rings: the simulation stops, then the alarm message asks the user. */
void WeckAlarm();
