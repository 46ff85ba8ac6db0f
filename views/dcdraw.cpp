/**
 * @file dcdraw.cpp Device-context drawing routines. Stand-in until the device capabilities are read
 * from the options: bitmaps always pass through a memory bitmap, which every display supports.
 */
#include "views/dcdraw.h"

int GetDibToDev() { return 0; }
