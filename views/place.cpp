/** @file place.cpp Symbol placement. Until it is built, a pick only swallows the rest of its click and a digit key places nothing. */
#include "views/place.h"

#include "shell/wndslots.h"

void PlaceSelectedSymbol() { SwallowNextClick(0); }
void PlaceFromPalette(int, int) {}
