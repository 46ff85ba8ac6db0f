/**
 * @file paltab.h The palette's built-in rows: the three groups of track, special and line symbols, each
 * row ten codes for the digit keys 0..9 with its title, hot-key letter, command and the styles it allows.
 */
#pragma once
#include <cstdint>

enum : int {
  PAL_BUILTIN_GROUPS = 3,
  PAL_ROWS_TRACK = 38,    // group 0
  PAL_ROWS_SPECIAL = 4,   // group 1
  PAL_ROWS_LINE = 83,     // group 2
  PAL_BUILTIN_ROWS = PAL_ROWS_TRACK + PAL_ROWS_SPECIAL + PAL_ROWS_LINE,
  PAL_KEYS = 10,
  PAL_NO_KEY_LETTER = 99,
  PAL_PREVIEW = 254,      // the row can be previewed in the title field
  PAL_NO_PREVIEW = 255,
};

/** Style-mask bits besides the styles (bits 0..22, bit k - 1 = style k). */
enum : uint32_t {
  PAL_STYLES = 0x007FFFFF,
  PAL_VARIANT_ROW = 0x00800000,  // the style commands toggle the variant flag instead
  PAL_PAIRED = 0x10000000,       // styles go in pairs (1, 3, 5, 7)
};

struct PaletteRow {
  uint16_t codes[PAL_KEYS];  // cell codes for keys 0..9; 0xC000 an empty slot
  uint8_t title;             // text 2000 + title; bit 7: 2000 + (title & 127), plus 1 for styles 9..12
  uint8_t keyLetter;         // index of the hot-key letter in text 2150; PAL_NO_KEY_LETTER none
  uint16_t command;          // the command that selects the row, 0 none
  uint32_t styleMask;
  uint8_t preview;           // PAL_PREVIEW or PAL_NO_PREVIEW
};

/** The built-in rows, group 0 first, then groups 1 and 2 (PAL_BUILTIN_ROWS entries). */
extern const PaletteRow kPaletteRows[PAL_BUILTIN_ROWS];

/** Row r of built-in group g (0..2); null outside the groups' rows. */
const PaletteRow* BuiltinPaletteRow(int g, int r);
/** The number of rows of built-in group g, 0 for other groups. */
int BuiltinPaletteRowCount(int g);
