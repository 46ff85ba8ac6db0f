/**
 * @file zugturn.cpp Turning, splitting and coupling of trains. Stand-in until that module replaces this
 * file: no train is turned, split or coupled (each asks is answered "not possible"); the vehicles'
 * state bit is set already.
 */
#include "sim/zugturn.h"

#include "sim/zug.h"

int TurnZug(ZugRec*, int, int) { return 1; }

int SplitZug(ZugRec*, uint32_t, uint32_t, int, int, int, int, int, int, uint32_t) { return 22; }

// 20: coupling failed for another reason.
int CoupleZug(ZugRec*, ZugRec*, int) { return 20; }

int SetFzgStateBit(ZugRec* t, int clear) {
  if (!t || t->vehicleCount == 0 || (clear != 0 && clear != 1)) return -1;
  for (uint32_t i = 0; i < t->vehicleCount; i++) {
    if (clear) t->vehicles[i].flags &= ~0x10000u;
    else t->vehicles[i].flags |= 0x10000u;
  }
  return 0;
}
