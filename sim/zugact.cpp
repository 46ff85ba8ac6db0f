/**
 * @file zugact.cpp What the elements of the layout do to a passing train. Stand-in until that module
 * replaces this file: every element lets the train pass as plain track.
 */
#include "sim/zugact.h"

int ZugCellAction(ZugRec*, int, int, int, int, int*, uint8_t*) { return -1; }

void ZugStopCheck(ZugRec*) {}

int ZugTpCheck(ZugRec*) { return 0; }

int JoinStopQueue(ZugRec*, ZugRec*, int) { return 0; }

void FireZugSignalMarks(ZugRec*, int) {}
