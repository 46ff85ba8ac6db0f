/** @file event.h The simulation event log: what other modules ask of it. */
#pragma once
#include <cstdint>

/** Adds an entry of kind to the event log. */
void AddEvent(int kind, int x, int y, int z, uint32_t lineId, uint32_t lineId2, uint32_t trainNumber, uint32_t ref);
/** The reaction to events of kind 1..29: 0 ignore, 1 log, 2 log and stop; 0 for any other kind. */
int GetEventReaction(int kind);
