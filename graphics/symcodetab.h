/** @file symcodetab.h Fixed tables of the symbol-code mappings: special-symbol ranges and switch overlays. */
#pragma once
#include <cstdint>

enum : int {
  SYMTAB_SLOTS = 15732,
  SYM_SPECIAL_SLOTS = 1816,  // slots 0..1815: the special symbols
  SYM_ALT_FIRST = 1816,      // the alternative element graphics
  SYM_ELEM_FIRST = 1984,     // element symbols: 512 kinds for each of four classes
  SYM_GRSET_FIRST = 4032,    // graphic-symbol sets: codes 12800..14599
  SYM_USER_FIRST = 5832,     // user-symbol banks: codes 0xD900..0xFFAB
};

/** One range of special-symbol codes and the slot of its first code. */
struct SymCodeRange {
  uint16_t first, last;  // codes, inclusive
  uint16_t slot;
};

inline constexpr SymCodeRange kSymCodeRanges[] = {
    {0xC000, 0xC007, 1808}, {0xC100, 0xC14F, 1488}, {0xC200, 0xC24F, 1568}, {0xC300, 0xC34F, 1648},
    {0xC400, 0xC44F, 1728}, {0xC514, 0xC525, 1470}, {0xC600, 0xC60D, 1418}, {0xC700, 0xC725, 1432},
    {0xC800, 0xC88F, 1190}, {0xC900, 0xC907, 1400}, {0xCA00, 0xCA09, 1408}, {0xCB00, 0xCB6D, 992},
    {0xCC00, 0xCC45, 1102}, {0xCD00, 0xCDC7, 792},  {0xCE00, 0xCE19, 766},  {0xCF00, 0xCF49, 692},
    {0xD000, 0xD005, 90},   {0xD100, 0xD165, 96},   {0xD200, 0xD259, 0},    {0xD300, 0xD3A1, 198},
    {0xD400, 0xD491, 360},  {0xD500, 0xD5B9, 506},  {0xD600, 0xD62F, 1334}, {0xD700, 0xD711, 1382},
    {0xD800, 0xD811, 1172},
};
inline constexpr int kSymCodeRangeCount = sizeof kSymCodeRanges / sizeof kSymCodeRanges[0];

namespace symcodetab_check {
/** Whether every special slot is reached by exactly one code of the range table. */
constexpr bool RangesTileSpecialSlots() {
  int hits[SYM_SPECIAL_SLOTS] = {};
  for (const SymCodeRange& r : kSymCodeRanges) {
    if (r.last < r.first) return false;
    for (int s = r.slot; s <= r.slot + (r.last - r.first); ++s) {
      if (s >= SYM_SPECIAL_SLOTS) return false;
      ++hits[s];
    }
  }
  for (int h : hits)
    if (h != 1) return false;
  return true;
}
}  // namespace symcodetab_check
static_assert(symcodetab_check::RangesTileSpecialSlots(), "the special ranges must fill slots 0..1815 exactly once");

/** Overlays of switch kinds 12..23 (low 9 bits) for state 1 and state 2. */
inline constexpr uint16_t kWeiOverlay12[2][12] = {
    {0x1F8, 0x1F9, 0x1FC, 0x1FD, 0x1F8, 0x1FA, 0x1FB, 0x1F9, 0x1FC, 0x1FE, 0x1FF, 0x1FD},
    {0x1FA, 0x1FB, 0x1FE, 0x1FF, 0x1FA, 0x1F8, 0x1F9, 0x1FB, 0x1FE, 0x1FC, 0x1FD, 0x1FF},
};
/** Overlays of switch kinds 48..63 for state 1 and state 2. */
inline constexpr uint16_t kWeiOverlay48[2][16] = {
    {162, 163, 163, 162, 161, 160, 160, 161, 166, 167, 167, 166, 164, 165, 165, 164},
    {0x1FC, 0x1FD, 0x1FE, 0x1FF, 0x1FB, 0x1F8, 0x1F9, 0x1FA, 0x1FF, 0x1F9, 0x1FD, 0x1FB, 0x1FA, 0x1FC, 0x1F8, 0x1FE},
};
/** Overlays of switch kinds 64..71 and 72..79 for state 1 and state 2. */
inline constexpr uint16_t kWeiOverlay64[2][8] = {
    {0x1F8, 0x1FA, 0x1FF, 0x1FD, 0x1FE, 0x1FC, 0x1FB, 0x1F9},
    {0x1FB, 0x1F9, 0x1FE, 0x1FC, 0x1F8, 0x1FA, 0x1FD, 0x1FF},
};

/** Stop states 0..16 and Tp states 0..18: the variant and the normalised state. */
struct SymVariantRow {
  uint8_t variant, norm;
};
inline constexpr SymVariantRow kHstVariants[17] = {
    {0, 0}, {0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8},
    {8, 9}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {9, 14}, {10, 15}, {11, 16},
};
inline constexpr SymVariantRow kTpVariants[19] = {
    {0, 0}, {0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9},
    {1, 2}, {2, 3}, {3, 4}, {4, 5}, {12, 14}, {12, 14}, {9, 16}, {10, 17}, {11, 18},
};
