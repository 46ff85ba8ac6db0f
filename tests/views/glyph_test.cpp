// Special characters 24..31 of coded text: which block and glyph of graphic symbol 0xC007 each takes, and
// how its marked pixels land on a device context at zoom 1 and enlarged.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "graphics/symcode.h"
#include "support/cell_layout.h"
#include "views/fakesym.h"
#include "views/render.h"

namespace {

const COLORREF kInk = RGB(10, 20, 30);

// Glyph g of a block marks one pixel: column g + 1 of its 8 and the picture's top row; block 1 marks the
// bottom row instead, so the two blocks tell apart.
PixColor Block0(int c, int r) { return r == 15 && c % 8 == c / 8 + 1 ? PIX_SYMBOLIC + 4 : PIX_SYMBOLIC + 3; }
PixColor Block1(int c, int r) { return r == 0 && c % 8 == c / 8 + 1 ? PIX_SYMBOLIC + 4 : PIX_TRANSPARENT; }

class Glyph : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(held_.ok());
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
    RECT all = {0, 0, 64, 64};
    FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  int Inked() {
    int n = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) n += GetPixel(dc_, x, y) == kInk;
    return n;
  }
  SymTabHeld held_;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(Glyph, BlockGlyphAndZoom) {
  FakeSym sym(GrSymCodeToIndex(0xC007), 1);
  sym.Add(0, {0, 0, 0, 0, 0, 32, 16, 0, Block0});
  sym.Add(0, {1, 0, 0, 0, 0, 32, 16, 0, Block1});
  const struct {
    int ch, zoom, x, y;  // the one marked pixel's top-left for a glyph drawn centred on 20 with its top at 8
    int size;
  } cases[] = {
      {28, 1, 20 - 4 + 1, 8, 1},       // block 0, glyph 0
      {30, 1, 20 - 4 + 3, 8, 1},       // block 0, glyph 2
      {25, 1, 20 - 4 + 2, 8 + 15, 1},  // block 1, glyph 1
      {29, 2, 20 - 8 + 4, 8, 2},       // no zoom-2 picture: the zoom-1 one doubled
  };
  for (const auto& c : cases) {
    RECT all = {0, 0, 64, 64};
    FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawSpecialGlyph(dc_, 20, 8, c.ch, kInk, c.zoom);
    SCOPED_TRACE(c.ch);
    EXPECT_EQ(Inked(), c.size * c.size);
    EXPECT_EQ(GetPixel(dc_, c.x, c.y), kInk);
    EXPECT_EQ(GetPixel(dc_, c.x + c.size - 1, c.y + c.size - 1), kInk);
  }
}

TEST_F(Glyph, OtherCharactersAndMissingSymbolDrawNothing) {
  RECT all = {0, 0, 64, 64};
  {
    FakeSym sym(GrSymCodeToIndex(0xC007), 1);
    sym.Add(0, {0, 0, 0, 0, 0, 32, 16, 0, Block0});
    FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    for (int ch : {0, 23, 32, 65}) DrawSpecialGlyph(dc_, 20, 8, ch, kInk, 1);
    EXPECT_EQ(Inked(), 0);
  }
  SlotCleared none(GrSymCodeToIndex(0xC007));
  DrawSpecialGlyph(dc_, 20, 8, 28, kInk, 1);
  EXPECT_EQ(Inked(), 0);
}

TEST_F(Glyph, ShippedGlyphsAreDistinctAndTheirZoomTwoPictureIsTheDoubledOne) {
  // The program's own 0xC007: every special character inks a glyph of its own, and the zoom-2 picture
  // shows each pixel of the zoom-1 one as a 2 x 2 square.
  ShippedPictures shipped;
  ASSERT_TRUE(shipped.ok());
  RECT all = {0, 0, 64, 64};
  std::vector<std::vector<bool>> seen;
  for (int ch = 24; ch <= 31; ch++) {
    SCOPED_TRACE(ch);
    std::vector<bool> one(64 * 64), two(64 * 64);
    FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawSpecialGlyph(dc_, 16, 4, ch, kInk, 1);
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) one[y * 64 + x] = GetPixel(dc_, x, y) == kInk;
    FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawSpecialGlyph(dc_, 32, 8, ch, kInk, 2);
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) two[y * 64 + x] = GetPixel(dc_, x, y) == kInk;
    int inked = 0;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        inked += one[y * 64 + x];
        for (int d = 0; d < 4; d++) ASSERT_EQ(two[(2 * y + d / 2) * 64 + 2 * x + d % 2], one[y * 64 + x]) << x << "," << y;
      }
    EXPECT_GT(inked, 0);
    for (const auto& other : seen) EXPECT_NE(other, one);
    seen.push_back(one);
  }
}

}  // namespace
