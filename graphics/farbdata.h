/**
 * @file farbdata.h The constant colour tables: the base palette, the colour table's partner pairs
 * and slot defaults, the light colours and the tables of the random symbolic colours.
 */
#pragma once
#include <cstdint>

/** Entries of the colour table. */
const int FARB_COUNT = 228;
/** RGB triples of palette indexes 0..78. */
const int PAL_TRIPLES = 79;
extern const uint8_t (&kPalTriple)[PAL_TRIPLES][3];

/** Partners of an entry that its value may not equal: up to two, -1 none. */
extern const int16_t (&kFarbPartner)[FARB_COUNT][2];
/** The default palette index of every colour slot. */
extern const uint8_t (&kFarbDefault)[FARB_COUNT];

/** Light colours (class 5) by index 0..4, as 0xRRGGBB; indexes 5..15 are black. */
const int LIGHT_COLOURS = 5;
extern const uint32_t (&kLightColour)[LIGHT_COLOURS];

/** Palette indexes of the random palette colour (symbolic colour 18). */
const int RAND_PAL_COUNT = 45;
extern const uint8_t (&kRandPal)[RAND_PAL_COUNT];
/** Greens of symbolic colour 19, as 0xRRGGBB. */
const int RAND_GREEN_COUNT = 26;
extern const uint32_t (&kRandGreen)[RAND_GREEN_COUNT];
/** Vegetation colours of symbolic colour 20, as 0xRRGGBB. */
const int RAND_PLANT_COUNT = 29;
extern const uint32_t (&kRandPlant)[RAND_PLANT_COUNT];
