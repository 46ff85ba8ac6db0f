/** @file fzg.h Vehicle records and the loaded vehicle sets. */
#pragma once
#include <cstdint>

/** Length of a loaded vehicle in 1/32 cell; an id not loaded with bit 30 set gives the id without bit 30; else 0. */
uint32_t GetFzgLen(uint32_t id);
/** The vehicle's flags; an id not loaded gives 4096 with bit 30 set, otherwise 0xFFFFFFFF. */
uint32_t GetFzgFlags(uint32_t id);
/** Loads the set of a vehicle id: 0 loaded or already loaded; 1 a library set failed; 2 a user set failed; 4 out of memory. */
int LoadFzgSatz(uint32_t id, int atHead);
