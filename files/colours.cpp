/** @file colours.cpp The colour settings. */
#include "files/colours.h"

#include "graphics/farbdata.h"
#include "graphics/farben.h"

void SetDefColours() {
  // Two passes: on the first a slot's partner may still hold an older value equal to the slot's
  // default (at start every slot is black), which the partner rule would store inverted.
  for (int pass = 0; pass < 2; pass++)
    for (int s = 0; s < FARB_COUNT; s++) SetFarbe(s, GetPalColorDib(kFarbDefault[s]));
}
