// Word primitives on overlapping and edge-sized blocks, the colour swap and the tile pixel setters.
#include <gtest/gtest.h>

#include <vector>

#include "platform/blocks.h"

namespace {

// Distinct values, so a word that lands in the wrong place shows up, and none equals the guard
// values 7 and 9.
std::vector<uint32_t> Seq(int n) {
  std::vector<uint32_t> v(n);
  for (int i = 0; i < n; i++) v[i] = 0x1000 + i;
  return v;
}

TEST(Blocks, FillAndCopyEdgeSizes) {
  for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 1023}) {
    // One guard word on each side of the block. With n = 0 the two guards are neighbours and both
    // must stay.
    std::vector<uint32_t> v(n + 2, 7);
    FillDw(v.data() + 1, 0xDEADBEEF, n);
    EXPECT_EQ(v.front(), 7u);
    EXPECT_EQ(v.back(), 7u);
    for (int i = 1; i <= n; i++) ASSERT_EQ(v[i], 0xDEADBEEF) << n;
    std::vector<uint32_t> src = Seq(n + 2), dst(n + 2, 9);
    CopyDw(dst.data() + 1, src.data() + 1, n);
    EXPECT_EQ(dst.front(), 9u);
    EXPECT_EQ(dst.back(), 9u);
    for (int i = 1; i <= n; i++) ASSERT_EQ(dst[i], src[i]) << n;
  }
  uint32_t one = 5;
  FillDw(&one, 1, -3);  // negative counts do nothing
  EXPECT_EQ(one, 5u);
}

TEST(Blocks, MoveHandlesOverlapBothWays) {
  struct {
    int from, to, n;
  } cases[] = {{0, 1, 4}, {1, 0, 4}, {0, 3, 10}, {3, 0, 10}, {5, 5, 6}, {0, 1, 0}, {2, 1, 1}, {0, 16, 16}};
  for (auto& c : cases) {
    std::vector<uint32_t> v = Seq(40), want = v;
    // The expected result is built from the untouched v, as if the whole block were read before
    // any word is written. For 0 to 1 with n = 4, words 1 to 4 become 0x1000 to 0x1003.
    for (int i = 0; i < c.n; i++) want[c.to + i] = v[c.from + i];
    MoveDw(v.data() + c.to, v.data() + c.from, c.n);
    EXPECT_EQ(v, want) << c.from << "->" << c.to << " n=" << c.n;
  }
}

TEST(Blocks, ColourSwap) {
  // Bytes 0 and 2 change places and the top byte is cleared.
  EXPECT_EQ(RgbToQuad(0xFF030201u), 0x00010203u);
  EXPECT_EQ(RgbToQuad(0x00030201u), 0x00010203u);
  EXPECT_EQ(QuadToRgb(0x80010203u), 0x00030201u);
  // The round trip holds for these values because their top byte is 0 already.
  for (uint32_t c : {0u, 0x00FFFFFFu, 0x00123456u, 0x00ABCDEFu}) EXPECT_EQ(QuadToRgb(RgbToQuad(c)), c);
}

TEST(Blocks, PixelSettersCountRowsFromTheTop) {
  FillDw(CellTile1, 0, 32 * 16);
  FillDw(CellTile2, 0, 64 * 32);
  FillDw(CellTile4, 0, 128 * 64);
  SetPix32x16(0, 0, 1);
  SetPix32x16(31, 15, 2);
  SetPix32x16(3, 2, 3);
  EXPECT_EQ(CellTile1[15 * 32], 1u);  // first word of the last stored row
  EXPECT_EQ(CellTile1[31], 2u);
  // Rows are stored bottom up: row 2 of 16 is stored as row 15 - 2 = 13, so the pixel is word 13 *
  // 32 + 3 = 419.
  EXPECT_EQ(CellTile1[13 * 32 + 3], 3u);
  SetPix64x32(0, 0, 4);
  SetPix64x32(63, 31, 5);
  EXPECT_EQ(CellTile2[31 * 64], 4u);
  EXPECT_EQ(CellTile2[63], 5u);
  SetPix128x64(0, 0, 6);
  SetPix128x64(127, 63, 7);
  SetPix128x64(10, 20, 8);
  EXPECT_EQ(CellTile4[63 * 128], 6u);
  EXPECT_EQ(CellTile4[127], 7u);
  EXPECT_EQ(CellTile4[43 * 128 + 10], 8u);
}

}  // namespace
