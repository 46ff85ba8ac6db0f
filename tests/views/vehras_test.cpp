// The vehicle rasterisers on the cell tiles, from synthetic vehicles whose every picture pixel tells
// its slot, row and column: placement and mirroring, the slot table, the placeholders, the fallback
// to the smaller scale, the split between the own cell and the cell above, the diagonals, the end
// views and the speckles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/fzg.h"
#include "platform/blocks.h"
#include "views/celltile.h"
#include "views/vehras.h"

namespace {

struct TileRef {
  PixColor* pix;
  int cols, rows;
  PixColor& At(int u, int t) const { return pix[(rows - 1 - t) * cols + u]; }  // t from the top
};
TileRef Tile(int s) {
  return s == 1 ? TileRef{CellTile1, 32, 16} : s == 2 ? TileRef{CellTile2, 64, 32} : TileRef{CellTile4, 128, 64};
}
void Clear(int s) {
  TileRef t = Tile(s);
  std::fill(t.pix, t.pix + t.cols * t.rows, PIX_TRANSPARENT);
}

const uint32_t kSet = 0x00577700, kId = kSet | 1, kTall = kSet | 2, kNoPics = kSet | 3, kFlat = kSet | 4;

/** Pixel (row, column) of slot sl at zoom index zi: plain colours, all different. */
PixColor Px(int zi, int sl, int row, int col) {
  return (PixColor)(zi + 1) << 22 | (PixColor)(sl + 1) << 16 | (PixColor)row << 8 | (PixColor)col;
}

bool SideSlot(int sl) { return sl <= 1 || sl == 8 || sl == 9 || sl >= 12; }
bool HalfSlot(int sl) { return sl == 2 || sl == 4 || sl == 10 || sl == 11; }

class VehRas : public ::testing::Test {
 protected:
  std::unique_ptr<FzgSetRec> set{new FzgSetRec{}};
  std::vector<std::vector<PixColor>> blocks;

  /** Fills the pictures of zoom index zi of vehicle k (length L, side height h, end width w, depth d). */
  void Pictures(FzgRec& f, int zi, int h, int w, int d) {
    const int s = 1 << zi, Ls = f.length * s;
    f.geom[zi] = {h, w, d};
    for (int sl = 0; sl < 16; sl++) {
      const int cols = SideSlot(sl) ? Ls : w, rows = SideSlot(sl) ? h : HalfSlot(sl) ? Ls / 2 : d;
      blocks.emplace_back(cols * rows);
      for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) blocks.back()[r * cols + c] = Px(zi, sl, r, c);
      f.pics[zi].slot[sl] = blocks.back().data();
    }
  }
  FzgRec& Vehicle(int k, int len) {
    FzgRec& f = set->fzg[set->count++];
    f.length = len;
    f.index = (uint8_t)k;
    for (int m = 0; m < 3; m++) f.markStart[m] = 0xFFFF, f.markKind[m] = 0xFF;
    return f;
  }
  void SetUp() override {
    set->id = kSet;
    Pictures(Vehicle(1, 40), 0, 10, 8, 4);
    FzgRec& tall = Vehicle(2, 40);
    Pictures(tall, 1, 20, 16, 8);  // zoom 2: 20 rows tall
    Pictures(tall, 0, 10, 8, 4);
    Vehicle(3, 40).geom[0] = {10, 8, 4};  // a record without pictures
    // A vehicle of the oldest sets: end views of depth 0, so no second-half pictures.
    FzgRec& flat = Vehicle(4, 16);
    Pictures(flat, 0, 10, 8, 0);
    for (int sl : {3, 5, 6, 7}) flat.pics[0].slot[sl] = nullptr;
    InsertFzgSatz(set.get(), 1);
    SetVehDoorsOff(0);
    for (int s : {1, 2, 4}) Clear(s);
  }
  void TearDown() override {
    SetFzgSatzList(set->next);
    ResetFzgSatzCache();
    SetVehDoorsOff(0);
  }
  /** Every tile pixel not in the expectation is transparent. */
  static void ExpectOnly(int s, const std::vector<std::pair<std::pair<int, int>, PixColor>>& want) {
    TileRef t = Tile(s);
    std::vector<PixColor> exp(t.cols * t.rows, PIX_TRANSPARENT);
    for (auto& w : want) exp[(t.rows - 1 - w.first.second) * t.cols + w.first.first] = w.second;
    for (int v = 0; v < t.rows; v++)
      for (int u = 0; u < t.cols; u++)
        ASSERT_EQ(t.At(u, v), exp[(t.rows - 1 - v) * t.cols + u]) << "u " << u << " t " << v;
  }
};

TEST_F(VehRas, EastFillsTheTileFromTheFarEndOfThePicture) {
  DrawVehSide1(kId, 0x08, 0, 31, 0, 0, 0);
  std::vector<std::pair<std::pair<int, int>, PixColor>> want;
  for (int i = 0; i < 8; i++)
    for (int u = 0; u < 32; u++) want.push_back({{u, 7 - i}, Px(0, 0, 9 - i, 8 + u)});
  ExpectOnly(1, want);
}

TEST_F(VehRas, SlotTable) {
  struct Case {
    uint32_t dir;
    int doors, doorsOff, slot;
  } cases[] = {{0x08, 0, 0, 0},    {0x04, 0, 0, 1},     {0x8004, 0, 0, 8},  {0x8008, 0, 0, 9},
               {0x08, 1, 0, 12},   {0x8004, 1, 0, 13},  {0x04, 1, 0, 14},   {0x8008, 1, 0, 15},
               {0x10, 0, 0, 0},    {0x20, 0, 0, 1},     {0x80, 0, 0, 0},    {0x40, 1, 0, 14},
               {0x04, 1, 1, 1},    {0x8008, 1, 1, 9}};
  FzgRec* f = FindFzg(kId);
  for (const Case& c : cases) {
    SetVehDoorsOff(c.doorsOff);
    int dx = 0, x0 = 0, x1 = 31, stride = 0;
    FzgRec* rec = nullptr;
    EXPECT_EQ(GetVehPicture(kId, c.dir, &dx, &x0, &x1, &stride, &rec, 1, c.doors), f->pics[0].slot[c.slot])
        << std::hex << c.dir << " doors " << c.doors;
    EXPECT_EQ(rec, f);
  }
}

TEST_F(VehRas, ScaledAndMirroredRange) {
  struct Case {
    uint32_t dir;
    int s, dx, x0, x1, wantDx, wantX0, wantX1;
  } cases[] = {{0x04, 1, 3, 2, 20, 3, 2, 20},    {0x08, 1, 0, 0, 31, 0, 8, 39},     {0x08, 2, 0, 0, 31, 0, 16, 79},
               {0x04, 2, 5, 0, 39, 10, 0, 79},   {0x80, 1, 10, 30, 60, 12, 0, 9}};
  for (const Case& c : cases) {
    int dx = c.dx, x0 = c.x0, x1 = c.x1, stride = 0;
    FzgRec* rec = nullptr;
    GetVehPicture(kTall, c.dir, &dx, &x0, &x1, &stride, &rec, c.s, 0);
    EXPECT_EQ(dx, c.wantDx) << std::hex << c.dir << " s " << c.s;
    EXPECT_EQ(x0, c.wantX0) << std::hex << c.dir << " s " << c.s;
    EXPECT_EQ(x1, c.wantX1) << std::hex << c.dir << " s " << c.s;
    EXPECT_EQ(stride, 40 * c.s);
  }
}

TEST_F(VehRas, PlaceholderOfEightPixelsGreenAndGrey) {
  // Its eight rows straddle the middle line of horizontal track (rows 7 and 8).
  DrawVehSide1(FZG_PLACEHOLDER | 5, 0x04, 0, 7, 4, 0, 0);
  std::vector<std::pair<std::pair<int, int>, PixColor>> want;
  for (int i = 0; i < 8; i++)
    for (int c = 0; c < 8; c++) want.push_back({{4 + c, 11 - i}, (c & 1) ? 0xF0F0F0u : 0x00FF00u});
  ExpectOnly(1, want);
  Clear(1);
  DrawVehSide1(kNoPics, 0x04, 0, 7, 4, 0, 0);  // a record without pictures draws nothing
  ExpectOnly(1, {});
}

TEST_F(VehRas, WithoutZoomedPicturesTheSmallerOneIsDoubled) {
  struct Case {
    void (*one)(uint32_t, uint32_t, int, int, int, int, int);
    void (*two)(uint32_t, uint32_t, int, int, int, int, int);
    uint32_t id, dir;
  } cases[] = {{DrawVehSide1, DrawVehSide2, kId, 0x04},
               {DrawVehSide1, DrawVehSide2, FZG_PLACEHOLDER | 12, 0x08},
               {DrawVehDiagB1, DrawVehDiagB2, kId, 0x40},
               {DrawVehDiagA1, DrawVehDiagA2, kId, 0x10}};
  for (const Case& c : cases) {
    Clear(1), Clear(2);
    c.one(c.id, c.dir, 3, 30, 2, 0, 0);
    const std::vector<PixColor> one(CellTile1, CellTile1 + 512);
    c.two(c.id, c.dir, 3, 30, 2, 0, 0);
    TileRef t2 = Tile(2);
    for (int v = 0; v < 32; v++)
      for (int u = 0; u < 64; u++) ASSERT_EQ(t2.At(u, v), one[(15 - v / 2) * 32 + u / 2]) << u << " " << v;
  }
  // The scale-4 member passes through both enlargements.
  Clear(1), Clear(2), Clear(4);
  DrawVehSide1(kId, 0x04, 0, 31, 0, 0, 0);
  const std::vector<PixColor> one(CellTile1, CellTile1 + 512);
  DrawVehSide4(kId, 0x04, 0, 31, 0, 0, 0);
  TileRef t4 = Tile(4);
  for (int v = 0; v < 64; v++)
    for (int u = 0; u < 128; u++) ASSERT_EQ(t4.At(u, v), one[(15 - v / 4) * 32 + u / 4]) << u << " " << v;
}

TEST_F(VehRas, TallVehicleSplitsBetweenOwnCellAndCellAbove) {
  // Zoom 2, 20 rows: the lower 16 in the own cell, the upper 4 at the bottom of the cell above.
  DrawVehSide2(kTall, 0x04, 0, 31, 0, 0, 0);
  std::vector<std::pair<std::pair<int, int>, PixColor>> own, above;
  for (int u = 0; u < 64; u++) {
    for (int i = 0; i < 16; i++) own.push_back({{u, 15 - i}, Px(1, 1, 19 - i, u)});
    for (int i = 16; i < 20; i++) above.push_back({{u, 47 - i}, Px(1, 1, 19 - i, u)});
  }
  ExpectOnly(2, own);
  Clear(2);
  DrawVehSideUp2(kTall, 0x04, 0, 31, 0, 0, 0);
  ExpectOnly(2, above);
  Clear(1);
  DrawVehSideUp1(FZG_PLACEHOLDER | 20, 0x04, 0, 19, 0, 0, 0);  // 8 placeholder rows never reach up
  ExpectOnly(1, {});
}

TEST_F(VehRas, DiagonalClimbsOneRowEveryTwoColumns) {
  DrawVehDiagB1(kId, 0x40, 0, 31, 0, 0, 0);
  std::vector<std::pair<std::pair<int, int>, PixColor>> want;
  for (int i = 0; i < 10; i++)
    for (int u = 0; u < 32; u++)
      if (15 - i - u / 2 >= 0) want.push_back({{u, 15 - i - u / 2}, Px(0, 1, 9 - i, u)});
  ExpectOnly(1, want);
  // The other diagonal falls: from row dx / 2 - i at the front, one row lower every two columns.
  Clear(1);
  DrawVehDiagA1(kId, 0x20, 0, 31, 0, 0, 0);
  want.clear();
  for (int i = 0; i < 10; i++)
    for (int u = 0; u < 32; u++) {
      const int r = 15 - u / 2, t = 15 - i - r;
      if (r >= -1 && t >= 0 && t < 16) want.push_back({{u, t}, Px(0, 1, 9 - i, u)});
    }
  ExpectOnly(1, want);
}

TEST_F(VehRas, EndViewFrontAndSecondHalves) {
  // Units 24..39 of a 40-unit vehicle running N: lines 12..19 of the front half, then the 4 depth lines.
  DrawVehEnd1(kId, 0x01, 24, 39, 8, 0);
  std::vector<std::pair<std::pair<int, int>, PixColor>> want;
  for (int n = 12; n < 24; n++)
    for (int k = 0; k < 8; k++) want.push_back({{12 + k, n - 12}, n < 20 ? Px(0, 4, n, k) : Px(0, 5, n - 20, k)});
  ExpectOnly(1, want);
  // Reversed running S without flag 0x20: slots 11 and 7, mirrored along the length.
  Clear(1);
  DrawVehEnd1(kId, 0x8002, 0, 15, 16, 0);  // mirrored: units 24..39, dx 0
  want.clear();
  for (int n = 12; n < 24 && n - 12 - 4 < 16; n++)
    if (n - 16 >= 0)
      for (int k = 0; k < 8; k++) want.push_back({{12 + k, n - 16}, n < 20 ? Px(0, 11, n, k) : Px(0, 7, n - 20, k)});
  ExpectOnly(1, want);
}

TEST_F(VehRas, EndViewOfDepthZeroTakesEveryLineFromTheFrontHalf) {
  // The whole 16-unit vehicle in the cell: its 8 front-half lines, each 8 pixels, under both directions
  // and turned round; south is mirrored to the tile's top.
  struct Case {
    uint32_t dir;
    int slot, top;
  } cases[] = {{0x01, 4, 8}, {0x02, 2, 0}, {0x8001, 10, 8}, {0x8002, 11, 0}};
  for (const Case& c : cases) {
    Clear(1);
    DrawVehEnd1(kFlat, c.dir, 0, 15, 16, 0);
    std::vector<std::pair<std::pair<int, int>, PixColor>> want;
    for (int n = 0; n < 8; n++)
      for (int k = 0; k < 8; k++) want.push_back({{12 + k, c.top + n}, Px(0, c.slot, n, k)});
    SCOPED_TRACE(c.dir);
    ExpectOnly(1, want);
  }
  // Without zoom-2 pictures the scale-2 member enlarges the same: 64 pixels doubled.
  Clear(2);
  DrawVehEnd2(kFlat, 0x01, 0, 15, 16, 0);
  TileRef t2 = Tile(2);
  EXPECT_EQ(64 * 32 - std::count(t2.pix, t2.pix + 64 * 32, PIX_TRANSPARENT), 4 * 64);
}

TEST_F(VehRas, EndViewPlaceholderBlueThenRed) {
  DrawVehEnd1(FZG_PLACEHOLDER | 5, 0x01, 0, 7, 16, 0);
  std::vector<std::pair<std::pair<int, int>, PixColor>> want;
  for (int n = 0; n < 12; n++)
    for (int k = 0; k < 8; k++) want.push_back({{12 + k, n}, (k & 1) ? 0xF0F0F0u : n < 4 ? 0x0000FFu : 0xFF0000u});
  ExpectOnly(1, want);
  // At zoom 2 without zoom-2 pictures: the same doubled.
  const std::vector<PixColor> one(CellTile1, CellTile1 + 512);
  DrawVehEnd2(FZG_PLACEHOLDER | 5, 0x01, 0, 7, 16, 0);
  TileRef t2 = Tile(2);
  for (int v = 0; v < 32; v++)
    for (int u = 0; u < 64; u++) ASSERT_EQ(t2.At(u, v), one[(15 - v / 2) * 32 + u / 2]);
}

TEST_F(VehRas, SpeckleRepeatsForOneSeedAndStaysOverMarkedRanges) {
  FzgRec* f = FindFzg(kId);
  f->markStart[0] = 10, f->markKind[0] = 4, f->markLen[0] = 6;
  for (int s : {1, 2, 4}) {
    const TileRef t = Tile(s);
    DrawVehSpeckle(kId, 0x04, 0, 31, 0, 1, s, 77);
    const std::vector<PixColor> first(t.pix, t.pix + t.cols * t.rows);
    int dots = 0;
    for (int v = 0; v < t.rows; v++)
      for (int u = 0; u < t.cols; u++)
        if (t.At(u, v) != PIX_TRANSPARENT) {
          dots++;
          EXPECT_GE(u, 10 * s);
          EXPECT_LT(u, 16 * s);
        }
    EXPECT_GT(dots, 0) << s;
    Clear(s);
    DrawVehSpeckle(kId, 0x04, 0, 31, 0, 1, s, 77);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), t.pix)) << s;
  }
  Clear(1);
  DrawVehSpeckle(kNoPics, 0x04, 0, 31, 0, 1, 1, 77);  // no marked ranges
  DrawVehSpeckle(FZG_PLACEHOLDER | 9, 0x04, 0, 31, 0, 1, 1, 77);
  ExpectOnly(1, {});
}

}  // namespace
