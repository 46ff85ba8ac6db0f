/** @file event.cpp The simulation event log. Stand-in until the event log replaces this file: nothing is logged yet. */
#include "sim/event.h"

void AddEvent(int, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t) {}
