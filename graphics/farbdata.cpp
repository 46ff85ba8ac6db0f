/** @file farbdata.cpp The constant colour tables, each checked against its length. */
#include "graphics/farbdata.h"

// Each list is written without its length and checked against it, so that a missing or an extra
// value fails to build.
#define CHECK_LEN(table, n) static_assert(sizeof(table) / sizeof(table[0]) == (n), #table " length")

namespace {
// Holds the fixed colour numbers that the colour table and palette code read, and turns the
// partner rules into an array at compile time. The lists and the partner table stay private to
// this unit, and the references at the end publish them under the header's names. A slot default
// is an index into the triples, so moving a triple recolours the slots that name it. Each triple
// is red, green, blue: slot 6 defaults to index 4, {0xA8, 0x00, 0x00}, which `DefFarbe` returns as
// 0xA80000.
const uint8_t kPalTripleList[][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xA8}, {0x00, 0xA8, 0x00}, {0x00, 0xA8, 0xA8}, {0xA8, 0x00, 0x00},  //  0
    {0xA8, 0x88, 0x00}, {0x00, 0x70, 0x00}, {0xA8, 0xA8, 0xA8}, {0x54, 0x54, 0x54}, {0x54, 0x54, 0xFC},  //  5
    {0x54, 0xFC, 0x54}, {0x54, 0xFC, 0xFC}, {0xFC, 0x54, 0x54}, {0xFC, 0xA0, 0x00}, {0xFC, 0xFC, 0x54},  // 10
    {0xFC, 0xFC, 0xFC}, {0xFC, 0xF4, 0x8C}, {0xDC, 0xBC, 0x30}, {0x7C, 0x24, 0x00}, {0x3C, 0x3C, 0x3C},  // 15
    {0x7C, 0x7C, 0x7C}, {0xBC, 0xBC, 0xBC}, {0x00, 0x5C, 0x00}, {0xD0, 0x28, 0x28}, {0x54, 0x28, 0x00},  // 20
    {0xFC, 0xFC, 0xC4}, {0xA8, 0x00, 0xA8}, {0x3C, 0x3C, 0xD0}, {0x14, 0x80, 0x14}, {0x0C, 0x2C, 0x84},  // 25
    {0x44, 0x7C, 0x7C}, {0x6C, 0xA8, 0xA8}, {0x58, 0x3C, 0x14}, {0x3C, 0x84, 0x64}, {0x28, 0xD0, 0x28},  // 30
    {0xF4, 0xD4, 0x00}, {0xA8, 0x50, 0x50}, {0xDC, 0x80, 0x80}, {0x94, 0x94, 0x78}, {0x9C, 0x34, 0x00},  // 35
    {0xDC, 0xDC, 0xDC}, {0x64, 0x98, 0x64}, {0x00, 0x40, 0x00}, {0xFC, 0x6C, 0x0C}, {0xEC, 0x28, 0x00},  // 40
    {0x84, 0xD0, 0xB0}, {0x68, 0x60, 0x48}, {0x6C, 0x90, 0xA8}, {0x2C, 0xD0, 0xD0}, {0xF0, 0x50, 0xF0},  // 45
    {0x64, 0x98, 0xFC}, {0xCC, 0x64, 0x00}, {0x64, 0x00, 0x98}, {0xCC, 0xC0, 0xA8}, {0x34, 0x34, 0x00},  // 50
    {0xC8, 0xCC, 0xEC}, {0x00, 0x64, 0x98}, {0x00, 0x98, 0xCC}, {0x68, 0x68, 0x68}, {0xF8, 0xE8, 0x2C},  // 55
    {0xB8, 0x94, 0x78}, {0x94, 0x94, 0x94}, {0x0C, 0x94, 0x0C}, {0x00, 0x00, 0x00}, {0x3C, 0xEC, 0x7C},  // 60
    {0xFC, 0x3C, 0x50}, {0xFC, 0xE4, 0x4C}, {0xFC, 0xFC, 0xEC}, {0x4C, 0x5C, 0xF4}, {0xFC, 0xB4, 0x14},  // 65
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00},  // 70
    {0x48, 0x48, 0x48}, {0x9C, 0x9C, 0x9C}, {0xC4, 0x20, 0x20}, {0x5C, 0x48, 0x48},                      // 75
};
// The check counts rows only, so two swapped rows still build. `GetPalColor` also ties class bits
// and the window-light groups to fixed positions, such as 29..32 and 64..69.
CHECK_LEN(kPalTripleList, PAL_TRIPLES);

// Position is the entry number, 26 to a full row. `DefFarbe` answers entries 10 and 11 from the
// system colours before it looks here.
const uint8_t kFarbDefaultList[] = {
    7,  15, 8,  15, 2,  9,  4,  15, 0,  7,  15, 7,  0,  14, 0,  7,  1,  14, 7,  14, 9,  9,  0,  12, 0,  7,
    0,  15, 12, 8,  14, 0,  7,  0,  15, 15, 8,  15, 8,  0,  0,  14, 1,  13, 15, 15, 1,  15, 0,  15, 8,  0,
    1,  40, 15, 14, 0,  11, 15, 12, 14, 10, 28, 4,  49, 0,  0,  27, 20, 0,  27, 20, 21, 35, 7,  19, 7,  58,
    58, 61, 61, 58, 21, 24, 24, 11, 15, 15, 15, 15, 1,  2,  7,  8,  13, 5,  14, 12, 4,  15, 11, 2,  14, 14,
    12, 15, 15, 15, 23, 15, 5,  8,  38, 18, 19, 20, 38, 39, 61, 46, 58, 47, 8,  20, 36, 15, 0,  15, 23, 23,
    15, 6,  6,  0,  6,  62, 34, 48, 27, 55, 37, 26, 18, 23, 44, 60, 17, 59, 16, 25, 12, 10, 10, 9,  15, 23,
    15, 23, 59, 1,  21, 13, 0,  44, 0,  10, 0,  59, 0,  0,  43, 14, 43, 0,  10, 15, 27, 19, 19, 19, 15, 12,
    15, 7,  28, 0,  0,  7,  15, 0,  15, 0,  15, 2,  14, 0,  3,  26, 16, 0,  23, 23, 2,  0,  26, 0,  3,  0,
    50, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  50, 0,  0,  0,  0,  0,
};
CHECK_LEN(kFarbDefaultList, FARB_COUNT);

// Repeats act as weights when positions are picked evenly: 5 stands 26 times and 60 stands 12
// times among the 45.
const uint8_t kRandPalList[] = {5, 60, 5, 20, 5,  5, 60, 5, 5,  7, 5,  5, 60, 5, 28, 5, 5, 60, 5, 58, 60, 5, 60,
                                5, 17, 5, 5,  60, 5, 60, 5, 5, 60, 5, 60, 5, 5,  46, 5, 60, 5, 38, 60, 5, 5};
CHECK_LEN(kRandPalList, RAND_PAL_COUNT);

// These are finished colours with blue in the low byte, not palette indexes. 0x148014 fills 12 of
// the 26 places.
const uint32_t kRandGreenList[] = {0x148014, 0x00A800, 0x148014, 0x007000, 0x148014, 0x007000, 0x148014,
                                   0x3C8464, 0x148014, 0x007000, 0x148014, 0x0C940C, 0x007000, 0x148014,
                                   0x007000, 0x148014, 0x649864, 0x148014, 0x007000, 0x0C940C, 0x3C8464,
                                   0x148014, 0x787800, 0x148014, 0xA88600, 0x148014};
CHECK_LEN(kRandGreenList, RAND_GREEN_COUNT);

const uint32_t kRandPlantList[] = {0x00A800, 0x329828, 0xB21400, 0x14C000, 0xA88214, 0x1E9E1E, 0x645454, 0x40B936,
                                   0x0A940A, 0x1E5C00, 0xB4B414, 0x8C9464, 0x1EB414, 0x788C78, 0x3C803C, 0x6C761E,
                                   0x145214, 0x464646, 0x6E965A, 0x829682, 0x14B414, 0x8A8080, 0x946E28, 0x504040,
                                   0x0AB20A, 0xBEBEAA, 0x0A5C00, 0x8CA08C, 0x007000};
CHECK_LEN(kRandPlantList, RAND_PLANT_COUNT);
// Entry -> partner(s) whose value it may not take (the second one is tried after the first).
constexpr int16_t PartnerOf(int e, int k) {
  // k selects the first (0) or second (1) partner. Pairs such as 8 and 9 name each other, but 40,
  // 41, 46 and 47 name a partner that does not name them back, so `SetFarbe` on that partner does
  // not compare with them.
  switch (e) {
    case 8: return k ? -1 : 9;
    case 9: return k ? -1 : 8;
    case 10: return k ? -1 : 11;
    case 11: return k ? -1 : 10;
    case 12: return k ? -1 : 13;
    case 13: return k ? -1 : 12;
    case 16: return k ? -1 : 18;
    case 17: return k ? -1 : 18;
    // The order matters: `SetFarbe` stops at the first match, so 16 is compared before 17.
    case 18: return k ? 17 : 16;
    case 32: return k ? 34 : 33;
    case 33: return k ? -1 : 32;
    case 34: return k ? -1 : 32;
    case 37: return k ? -1 : 38;
    case 38: return k ? -1 : 37;
    case 40: return k ? -1 : 32;
    case 41: return k ? -1 : 32;
    // Entry 0 is a real partner here, which is why "none" has to be -1 and `SetFarbe` tests for >=
    // 0.
    case 46: return k ? -1 : 0;
    case 47: return k ? -1 : 18;
    case 125: return k ? -1 : 126;
    case 126: return k ? -1 : 125;
  }
  return -1;
}

// Spreads `PartnerOf` over every entry, so that a lookup is a plain array read: p[18] becomes {16,
// 17} and p[8] becomes {9, -1}.
struct PartnerTable {
  int16_t p[FARB_COUNT][2];
  constexpr PartnerTable() : p() {
    for (int e = 0; e < FARB_COUNT; e++) p[e][0] = PartnerOf(e, 0), p[e][1] = PartnerOf(e, 1);
  }
};
constexpr PartnerTable kPartners;

const uint32_t kLightColourList[] = {0xFCFCA8, 0xFC3014, 0xDFF1FF, 0xD6AA14, 0xD0C014};
CHECK_LEN(kLightColourList, LIGHT_COLOURS);
}  // namespace

// The references carry the array lengths in their types, so a list of another length would not
// bind.
const uint8_t (&kPalTriple)[PAL_TRIPLES][3] = kPalTripleList;
// `SetFarbe` loops over a row of this table directly, which needs the inner length 2 to stay part
// of the type.
const int16_t (&kFarbPartner)[FARB_COUNT][2] = kPartners.p;
const uint8_t (&kFarbDefault)[FARB_COUNT] = kFarbDefaultList;
const uint32_t (&kLightColour)[LIGHT_COLOURS] = kLightColourList;
const uint8_t (&kRandPal)[RAND_PAL_COUNT] = kRandPalList;
const uint32_t (&kRandGreen)[RAND_GREEN_COUNT] = kRandGreenList;
const uint32_t (&kRandPlant)[RAND_PLANT_COUNT] = kRandPlantList;
