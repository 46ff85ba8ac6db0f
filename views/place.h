/** @file place.h Symbol placement at the cursor, and the classifiers of elevated symbols it needs. */
#pragma once
#include <cstdint>

/** Places the palette's selected symbol at the cursor. */
void PlaceSelectedSymbol();
/** Places the palette symbol of a digit key ('0'..'9') at the active window's cursor; advance moves the cursor on. */
void PlaceFromPalette(int key, int advance);

/**
 * What kind of elevated symbol a code is: 1 elevated track, 2 an elevated track end, 3 a graphic symbol
 * whose attribute list has an entry of kind 1 or 2; 0 none (and for every code above 0x7907).
 */
int GetElevClass(uint32_t code);
/** 1 a support symbol of elevated track, 2 a graphic symbol with an attribute entry of kind 3; else 0. */
int IsElevCompanion(uint32_t code);
/** The support symbol that belongs under an elevated symbol; 0xC000 when there is none. */
uint32_t ElevCompanionCode(uint32_t code);
