/** @file zugstat.cpp Train statistics. Until they are built, no train uses a vehicle. */
#include "sim/zugstat.h"

int CountFzgUse(uint32_t) { return 0; }

int MarkFzgMissing(uint32_t) { return 0; }
