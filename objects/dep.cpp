/** @file dep.cpp Depots and depot tracks. Stand-ins until the depot module replaces this file: no depots exist yet. */
#include "objects/dep.h"

int FindDepSigAnlInBlock(uint32_t, int, int, int, int, int, int) { return 0; }

void DelDepSigAnl(uint32_t) {}

int GetDepGlDat(int, int, int*, int*, int*, int*, int*, uint32_t*, int*, int32_t*, int*, int32_t*, int*, uint32_t*) {
  return 1;
}
