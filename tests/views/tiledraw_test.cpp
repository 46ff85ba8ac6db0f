// Drawing operations on the cell tiles: grid and block marks, lines and their clipping, plumes and clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/farben.h"
#include "platform/blocks.h"
#include "sim/uhr.h"
#include "views/blockmark.h"
#include "views/pixcolor.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

const PixColor C = 0x00102030;

class TileDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    GetRasterGrid(&grid_);
    GetBlockCorners(&b_[0], &b_[1], &b_[2], &b_[3], &b_[4], &b_[5]);
    blockShown_ = BlockMode(3) == 1;
    GetUhrState(&uhr_);
    active_ = GetActiveView();
    SetActiveView(-1);  // the block's levels: the stored ones
    ClearAll();
  }
  void TearDown() override {
    SetRasterGrid(&grid_);
    SetBlock(b_[0], b_[1], b_[2], b_[3], b_[4], b_[5], 0);
    BlockMode(blockShown_ ? 5 : 4);
    SetUhrState(&uhr_);
    SetActiveView(active_);
  }
  static void ClearAll() {
    FillDw(CellTile1, PIX_TRANSPARENT, 32 * 16);
    FillDw(CellTile2, PIX_TRANSPARENT, 64 * 32);
    FillDw(CellTile4, PIX_TRANSPARENT, 128 * 64);
  }
  /** The (u, t) of every pixel of the tile of scale s that is not transparent. */
  static std::set<std::pair<int, int>> Drawn(int s) {
    const PixColor* p = s == 1 ? CellTile1 : s == 2 ? CellTile2 : CellTile4;
    int cols = 32 * s, rows = 16 * s;
    std::set<std::pair<int, int>> out;
    for (int t = 0; t < rows; t++)
      for (int u = 0; u < cols; u++)
        if (p[(rows - 1 - t) * cols + u] != PIX_TRANSPARENT) out.insert({u, t});
    return out;
  }
  static PixColor At1(int u, int t) { return CellTile1[(15 - t) * 32 + u]; }
  static PixColor At2(int u, int t) { return CellTile2[(31 - t) * 64 + u]; }

  RasterGrid grid_{};
  int b_[6] = {};
  bool blockShown_ = false;
  UhrState uhr_{};
  int active_ = -1;
};

TEST_F(TileDraw, GridBitsByMajorAndMinorSpacing) {
  RasterGrid g = {0, 0, 10, 10, 5, 5, 1};
  ASSERT_EQ(0, SetRasterGrid(&g));
  BlockMode(4);
  static const struct {
    int x, y, bits;
  } kCases[] = {
      {10, 3, GM_MAJOR_LEFT}, {15, 3, GM_MINOR_LEFT}, {20, 3, GM_MAJOR_LEFT},  // never both
      {3, 10, GM_MAJOR_TOP},  {3, 15, GM_MINOR_TOP},  {0, 0, GM_MAJOR_LEFT | GM_MAJOR_TOP},
      {3, 3, 0},              {-5, 3, GM_MINOR_LEFT}, {25, 35, GM_MINOR_LEFT | GM_MINOR_TOP},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.bits, GridMarkBits(c.x, c.y, 0)) << c.x << "," << c.y;
  g.shown = 0;
  SetRasterGrid(&g);
  EXPECT_EQ(0, GridMarkBits(10, 10, 0));
  // Spacings below 1 are refused: the lines divide by them.
  RasterGrid bad = {0, 0, 0, 10, 5, 5, 1};
  EXPECT_EQ(1, SetRasterGrid(&bad));
}

TEST_F(TileDraw, BlockEdgesOnTheLeftAndTopEdgesOfCells) {
  RasterGrid off = {0, 0, 10, 10, 5, 5, 0};
  SetRasterGrid(&off);
  SetBlock(12, 11, 0, 10, 10, 0, 0);  // corners in any order
  BlockMode(5);
  // Rows 9..13 over columns 9..14: L left edge (16), T top edge (32), D dot (64), B 16 and 64, X 16 and 32.
  const char* kWant[] = {
      "......",  // y 9
      ".XTTB.",  // y 10
      ".L..L.",  // y 11
      ".TTTD.",  // y 12
      "......",  // y 13
  };
  for (int y = 9; y <= 13; y++)
    for (int x = 9; x <= 14; x++) {
      int want = 0;
      switch (kWant[y - 9][x - 9]) {
        case 'L': want = GM_BLOCK_LEFT; break;
        case 'T': want = GM_BLOCK_TOP; break;
        case 'D': want = GM_BLOCK_CORNER; break;
        case 'B': want = GM_BLOCK_LEFT | GM_BLOCK_CORNER; break;
        case 'X': want = GM_BLOCK_LEFT | GM_BLOCK_TOP; break;
      }
      EXPECT_EQ(want, GridMarkBits(x, y, 0)) << x << "," << y;
    }
  EXPECT_EQ(0, GridMarkBits(10, 10, -1));  // another level
  BlockMode(4);
  EXPECT_EQ(0, GridMarkBits(10, 10, 0));
}

TEST_F(TileDraw, CornerDotBeforeTheTopEdgeOnlyAtScaleOne) {
  const int bits = GM_MAJOR_TOP | GM_BLOCK_CORNER;
  TileGridMarks1(bits);
  TileGridMarks2(bits);
  EXPECT_EQ(GetFarbe(51), At1(0, 0));  // the top edge drawn over the dot
  EXPECT_EQ(GetFarbe(53), At2(0, 0));  // the dot drawn last
  EXPECT_EQ(GetFarbe(51), At2(62, 0));
  EXPECT_EQ(PIX_TRANSPARENT, At2(63, 0));
  ClearAll();
  TileGridMarks1(GM_MINOR_LEFT | GM_BLOCK_LEFT);
  // Minor dashes every 4th row, the block edge every 8th over them.
  std::set<std::pair<int, int>> want = {{0, 0}, {0, 4}, {0, 8}, {0, 12}};
  EXPECT_EQ(want, Drawn(1));
  EXPECT_EQ(GetFarbe(53), At1(0, 8));
  EXPECT_EQ(GetFarbe(52), At1(0, 4));
}

TEST_F(TileDraw, LineSameBothWaysAndEveryPeriodthPoint) {
  static const struct {
    int u0, t0, u1, t1;
  } kLines[] = {{0, 0, 5, 5}, {0, 0, 9, 3}, {2, 12, 7, 0}, {4, 1, 4, 9}, {1, 6, 20, 6}};
  for (const auto& l : kLines) {
    ClearAll();
    TileLine(l.u0, l.t0, l.u1, l.t1, C, 1, 1);
    auto forward = Drawn(1);
    ClearAll();
    TileLine(l.u1, l.t1, l.u0, l.t0, C, 1, 1);
    EXPECT_EQ(forward, Drawn(1)) << l.u0 << "," << l.t0 << " " << l.u1 << "," << l.t1;
    EXPECT_TRUE(forward.count({l.u0, l.t0}) && forward.count({l.u1, l.t1}));
  }
  ClearAll();
  TileLine(5, 5, 0, 0, C, 2, 2);
  std::set<std::pair<int, int>> want = {{0, 0}, {2, 2}, {4, 4}};
  EXPECT_EQ(want, Drawn(2));
  ClearAll();
  TileLine(0, 3, 6, 3, C, 3, 4);
  want = {{0, 3}, {3, 3}, {6, 3}};
  EXPECT_EQ(want, Drawn(4));
}

TEST_F(TileDraw, LinesStayInsideTheirTile) {
  // The tiles lie side by side in memory: a stray write would land in a neighbour.
  TileVLine2(3, -5, 40, C, 1);
  TileHLine4(-9, 63, 200, C, 2);
  TileVLine4(128, 0, 10, C, 1);
  TileHLine2(0, -1, 10, C, 1);
  TileLine(-10, -10, 40, 40, C, 1, 1);
  TileFillRows2(60, 30, 70, 40, C);
  TilePlot(5, 5, C, 3);
  std::set<std::pair<int, int>> col3;
  for (int t = 0; t < 32; t++) col3.insert({3, t});
  for (int u = 60; u < 64; u++)
    for (int t = 30; t < 32; t++) col3.insert({u, t});
  EXPECT_EQ(col3, Drawn(2));
  std::set<std::pair<int, int>> row63;
  for (int u = 1; u < 128; u += 2) row63.insert({u, 63});  // dashes counted from -9
  EXPECT_EQ(row63, Drawn(4));
  EXPECT_EQ(16u, Drawn(1).size());  // the diagonal from (0, 0) to (15, 15)
}

TEST_F(TileDraw, HandVectorFollowsSineAndCosine) {
  for (int p = 0; p < 60; p++) {
    // At length 256 the table's own values come out, so a wrong quadrant or index shows beyond 1.
    int dy = 999, dx = ClockHandVector(p, 256, &dy);
    double a = p * 6.0 * 3.14159265358979 / 180.0;
    EXPECT_NEAR(256 * std::sin(a), dx, 1.0) << p;
    EXPECT_NEAR(256 * std::cos(a), dy, 1.0) << p;
  }
  int dy = 7;
  EXPECT_EQ(100, ClockHandVector(15, 100, &dy));
  EXPECT_EQ(0, dy);
  dy = 7;
  EXPECT_EQ(0, ClockHandVector(60, 100, &dy));
  EXPECT_EQ(7, dy);
  EXPECT_EQ(0, ClockHandVector(-1, 100, &dy));
}

TEST_F(TileDraw, DigitalClockGoldens) {
  static const struct {
    int hour, minute, style;
    const char* rows[5];
  } kCases[] = {
      // 07:45 on a 24-hour clock: 0, 7, colon, 4, 5; the colon's dots in a column of their own
      {7, 45, 3, {"######..#####", "#.#..###.##..", "#.#.#..######", "#.#.#.#..#..#", "####.....####"}},
      // 19:05 on a 12-hour clock: 0, 7, colon, 0, 5
      {19, 5, 1, {"######.######", "#.#..###.##..", "#.#.#..#.####", "#.#.#.##.#..#", "####...######"}},
  };
  for (const auto& c : kCases) {
    UhrState u = uhr_;
    u.hour = (uint8_t)c.hour, u.minute = (uint8_t)c.minute;
    ASSERT_EQ(0, SetUhrState(&u));
    ClearAll();
    DrawClockDigits(c.style, 2, 6, 13, C, 1);  // top row 15 - 6 = 9
    for (int t = 0; t < 16; t++)
      for (int x = 0; x < 32; x++) {
        bool want = t >= 9 && t < 14 && x >= 2 && x < 15 && c.rows[t - 9][x - 2] == '#';
        EXPECT_EQ(want ? C : PIX_TRANSPARENT, At1(x, t)) << c.hour << ":" << c.minute << " at " << x << "," << t;
      }
  }
  ClearAll();
  DrawClockDigits(2, 2, 6, 13, C, 1);  // style bit 1 off: no digits
  DrawClockGlyph('A', 2, 6, C, 1);
  EXPECT_TRUE(Drawn(1).empty());
}

TEST_F(TileDraw, ClockHandsFromTheCentre) {
  UhrState u = uhr_;
  u.hour = 3, u.minute = 0, u.second = 30;
  ASSERT_EQ(0, SetUhrState(&u));
  // Size 15 at (0, 0): centre (7, 31 - 7) at scale 2, radius 8, hour hand 5 long with a minute hand.
  DrawClockHands(4 | 8, 0, 0, 15, C, C + 1, C + 2, 2);
  EXPECT_EQ(C, At2(12, 24));    // hour hand at 15: five to the right
  EXPECT_EQ(C + 1, At2(7, 16));  // minute hand at 0: eight up
  EXPECT_EQ(C + 2, At2(7, 31));  // second hand at 30: eight down, cut at the tile's last row
}

TEST_F(TileDraw, PlumeRepeatsForOneSeed) {
  for (int s : {1, 2, 4}) {
    auto draw = [s](int seed) {
      ClearAll();
      void (*plume)(int, int, int, int, int) = s == 1 ? DrawPlume1 : s == 2 ? DrawPlume2 : DrawPlume4;
      plume(0, 3, 2, 8 * s, seed);
      const PixColor* p = s == 1 ? CellTile1 : s == 2 ? CellTile2 : CellTile4;
      return std::vector<PixColor>(p, p + 512 * s * s);
    };
    auto a = draw(77), b = draw(77), other = draw(78);
    EXPECT_EQ(a, b) << s;
    EXPECT_NE(a, other) << s;
    EXPECT_FALSE(Drawn(s).empty());
    for (const auto& px : Drawn(s)) EXPECT_GE(px.first, 3);  // the plume widens to the right
  }
}

}  // namespace
