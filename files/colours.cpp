/** @file colours.cpp The colour settings. */
#include "files/colours.h"

#include "graphics/farbdata.h"
#include "graphics/farben.h"

// Collects each slot's DefFarbe value and flags it as taken, then makes one SetFarben call.
void SetDefColours() {
  uint32_t values[FARB_COUNT];
  bool take[FARB_COUNT];
  for (int s = 0; s < FARB_COUNT; s++) values[s] = DefFarbe(s), take[s] = true;
  SetFarben(values, take);
}
