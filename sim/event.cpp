/** @file event.cpp The simulation event log. Stand-in until the event log replaces this file: nothing is logged yet. */
#include "sim/event.h"

void AddEvent(int, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t) {}

// Every kind is logged, as at start-up, until the reactions can be set.
int GetEventReaction(int kind) { return kind >= 1 && kind <= 29 ? 1 : 0; }
