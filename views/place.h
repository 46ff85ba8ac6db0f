/** @file place.h Symbol placement at the cursor. */
#pragma once

/** Places the palette's selected symbol at the cursor. */
void PlaceSelectedSymbol();
/** Places the palette symbol of a digit key ('0'..'9') at the active window's cursor; advance moves the cursor on. */
void PlaceFromPalette(int key, int advance);
