/** @file place.h Symbol placement at the cursor. */
#pragma once

/** Places the palette's selected symbol at the cursor. */
void PlaceSelectedSymbol();
