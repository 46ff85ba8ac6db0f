/** @file zugstat.h Train statistics and upkeep: uses of vehicles in the trains. */
#pragma once
#include <cstdint>

/** Number of vehicles with that id, not placeholders, in all trains. */
int CountFzgUse(uint32_t id);
/** Marks every use of the id in the trains as a placeholder; the number newly marked. */
int MarkFzgMissing(uint32_t id);
