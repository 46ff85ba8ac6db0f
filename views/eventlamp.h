/** @file eventlamp.h The event log's lamp in status field 28: empty, seen, new or full. */
#pragma once
#include <windows.h>

/** The lamp's states, in the order of their colour-table entries 101..104. */
enum EventLampState { EVLAMP_EMPTY = 0, EVLAMP_SEEN = 1, EVLAMP_NEW = 2, EVLAMP_FULL = 3 };
/** The state the event list is in now. */
int GetEventLampState();
/** Paints the lamp (dc 0: the main window's own; nothing without a main window). */
void PaintEventLamp(HDC dc);
