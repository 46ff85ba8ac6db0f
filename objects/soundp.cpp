/** @file soundp.cpp Sound points. Stand-ins until the sound module replaces this file: nothing is heard yet. */
#include "objects/soundp.h"

int IsCellAudible(int, int, int) { return 0; }
