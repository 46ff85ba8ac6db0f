/** @file hst.cpp Stops. Stand-ins until the stop module replaces this file: no stops exist yet. */
#include "objects/hst.h"

void ClearHstSigRef(uint32_t) {}
