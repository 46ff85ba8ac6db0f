/** @file rp.cpp Rp points. Stand-ins until the Rp module replaces this file: no Rp points exist yet. */
#include "network/rp.h"

void DelRpAt(int, int, int) {}
