/** @file wei.cpp Switches. Stand-ins until the switch module replaces this file: no switches exist yet. */
#include "network/wei.h"

int CountWeiSigAnlInBlock(const uint32_t*, int, int*, int, int, int, int, int, int) { return 0; }

void DelWeiSigAnl(uint32_t) {}
