/**
 * @file zugturn.cpp Turning, splitting and coupling of trains. Stand-in until that module replaces this
 * file: no train is turned, split or coupled (each asks is answered "not possible").
 */
#include "sim/zugturn.h"

int TurnZug(ZugRec*, int, int) { return 1; }

int SplitZug(ZugRec*, uint32_t, uint32_t, int, int, int, int, int, int, uint32_t) { return 22; }

// 20: coupling failed for another reason.
int CoupleZug(ZugRec*, ZugRec*, int) { return 20; }
