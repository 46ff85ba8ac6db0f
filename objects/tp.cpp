/** @file tp.cpp Tp points. Stand-ins until the Tp module replaces this file: no Tp points exist yet. */
#include "objects/tp.h"

void ClearTpSigRef(uint32_t) {}
