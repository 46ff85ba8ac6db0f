// The palette's built-in rows: their shape and the codes the other modules rely on.
#include <gtest/gtest.h>

#include "views/paltab.h"

namespace {

// Visits each built-in row once and labels a failure with group and row. The counts are literal,
// 38 + 4 + 83 = 125, so adding or removing a row means changing both the group's count and the
// total here.
TEST(PaletteRows, Shape) {
  EXPECT_EQ(PAL_BUILTIN_ROWS, 125);
  const int counts[3] = {38, 4, 83};
  int commands = 0;
  for (int g = 0; g < 3; g++) {
    EXPECT_EQ(BuiltinPaletteRowCount(g), counts[g]);
    for (int r = 0; r < counts[g]; r++) {
      const PaletteRow* row = BuiltinPaletteRow(g, r);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->preview, g == 0 ? PAL_PREVIEW : PAL_NO_PREVIEW) << g << "." << r;
      if (g == 2) {
        EXPECT_EQ(row->styleMask, PAL_VARIANT_ROW) << r;
      } else {
        EXPECT_NE(row->styleMask & PAL_STYLES, 0u) << g << "." << r;
      }
      // Style n is bit n - 1, so 0xFF allows styles 1 to 8 and nothing above them.
      if (g == 1) {
        EXPECT_EQ(row->styleMask, 0xFFu | PAL_PAIRED) << r;
      }
      // Command 0 marks a row that no command selects; such rows are left out of the sum checked
      // at the end.
      EXPECT_TRUE(row->command == 0 || (row->command >= 592 && row->command <= 656)) << g << "." << r;
      EXPECT_TRUE(row->keyLetter == PAL_NO_KEY_LETTER || row->keyLetter < 30) << g << "." << r;
      commands += row->command != 0;
    }
  }
  // One row past the end, one group past the end and a negative row must each give null rather
  // than a neighbouring row.
  EXPECT_EQ(BuiltinPaletteRow(0, 38), nullptr);
  EXPECT_EQ(BuiltinPaletteRow(3, 0), nullptr);
  EXPECT_EQ(BuiltinPaletteRow(0, -1), nullptr);
  EXPECT_EQ(commands, 46);
}

// Here key is the index into codes, 0 to 9. Title 138 is 128 + 10, so bit 7 is set in that row's
// title.
TEST(PaletteRows, SampleRows) {
  static const struct {
    int g, r, key;
    uint16_t code;
    uint8_t title;
    uint16_t command;
    uint32_t styles;
  } kCases[] = {
      {0, 0, 1, 0x000A, 0, 609, PAL_STYLES},
      {0, 0, 0, 0xC000, 0, 609, PAL_STYLES},
      {0, 11, 9, 0x01ED, 27, 640, 0x003FC0FF},  // styles 1..8 and 15..22
      {0, 27, 1, 0x01D4, 39, 634, 0x007FCFFF},  // styles 1..12 and 15..23
      {0, 31, 3, 0x00AF, 138, 616, PAL_STYLES},
      {0, 37, 9, 0x0085, 37, 651, PAL_STYLES},
      {1, 0, 8, 0xC100, 12, 621, 0xFFu | PAL_PAIRED},
      {2, 2, 0, 0xC712, 57, 653, PAL_VARIANT_ROW},
      {2, 62, 0, 0xD412, 17, 0, PAL_VARIANT_ROW},
      {2, 82, 9, 0xD62E, 1, 0, PAL_VARIANT_ROW},
  };
  for (const auto& c : kCases) {
    const PaletteRow* row = BuiltinPaletteRow(c.g, c.r);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->codes[c.key], c.code) << c.g << "." << c.r;
    EXPECT_EQ(row->title, c.title) << c.g << "." << c.r;
    EXPECT_EQ(row->command, c.command) << c.g << "." << c.r;
    EXPECT_EQ(row->styleMask, c.styles) << c.g << "." << c.r;
  }
}

}  // namespace
