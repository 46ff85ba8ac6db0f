/** @file log.cpp Log files. Stand-in until the log-file module replaces this file: no file is ever written. */
#include "objects/log.h"

int IsLogFileOpen() { return 0; }

void LogZugMove(int, int, int, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

void LogZugEvent(int, int, int, int32_t, int, const ZugRec*, int, int, int) {}

// No log points are kept until their module lands.
int NextLogPunkt(int*, int*, int*, int) { return 0; }
