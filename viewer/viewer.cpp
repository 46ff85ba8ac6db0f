/** @file viewer.cpp The build switch: compiled once per program with ZORV_VIEWER 0 or 1. */
#include "viewer/viewer.h"

#ifndef ZORV_VIEWER
#error "ZORV_VIEWER must be 0 (zorvsim) or 1 (zorvview)"
#endif

extern const int IsViewer = ZORV_VIEWER;
