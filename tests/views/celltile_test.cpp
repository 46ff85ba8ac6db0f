// The cell tiles: resolution, enlargement and the blits into a window's pixel buffer and, for the
// previews, into a device context, read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
#include "platform/blocks.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "views/celltile.h"
#include "views/testwin.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

/** Tile of scale s as (pixels, columns, rows). */
struct TileRef {
  PixColor* pix;
  int cols, rows;
  PixColor& At(int u, int t) const { return pix[(rows - 1 - t) * cols + u]; }
};
TileRef Tile(int s) {
  return s == 1 ? TileRef{CellTile1, 32, 16} : s == 2 ? TileRef{CellTile2, 64, 32} : TileRef{CellTile4, 128, 64};
}

/** A different plain colour for every pixel of the tile, never 0. */
void FillPattern(int s) {
  TileRef t = Tile(s);
  for (int v = 0; v < t.rows; v++)
    for (int u = 0; u < t.cols; u++) t.At(u, v) = 0x100000u | (uint32_t)u << 8 | (uint32_t)v;
}

const uint32_t SENTINEL = 0x00ABCDEF;

class CellTile : public ::testing::Test {
 protected:
  void SetUp() override {
    keptOpt_ = GetTagNachtOpt();
    SetTagNachtOpt(0);
    FillDw(CellTile1, PIX_TRANSPARENT, 32 * 16);
    FillDw(CellTile2, PIX_TRANSPARENT, 64 * 32);
    FillDw(CellTile4, PIX_TRANSPARENT, 128 * 64);
  }
  void TearDown() override {
    SetTagNachtOpt(keptOpt_);
    CloseTestWin(0, savedView_);
    if (dib_) {
      SelectObject(dc_, prev_);
      DeleteObject(dib_);
      DeleteDC(dc_);
      FreeTileDCs();
    }
  }

  /** Window 0 as a cells view of the zoom and level, its buffer filled with the sentinel. */
  void MakeWindow(int zoom, int level) {
    savedView_ = *GetEditView(0);
    EditWin* e = OpenTestWin(0, W, H);
    std::fill(e->pixBuf, e->pixBuf + W * H, SENTINEL);
    e->view->viewMode = 1;
    e->view->zoom = zoom;
    e->view->level = level;
  }
  static uint32_t WinPix(int x, int y) { return WinPixel(0, x, y); }

  /** A 32-bit top-down DIB section of W x H in a memory DC, filled with the sentinel; the tile DCs made. */
  void MakeDC() {
    ASSERT_EQ(0, InitTileDCs());
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    dib_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(dib_ && bits);
    prev_ = SelectObject(dc_, dib_);
    dcBits_ = static_cast<uint32_t*>(bits);
    std::fill(dcBits_, dcBits_ + W * H, SENTINEL);
  }
  uint32_t DcPix(int x, int y) {
    GdiFlush();
    return dcBits_[y * W + x] & 0xFFFFFF;
  }

  static const int W = 300, H = 150;
  int keptOpt_ = 0;
  EditView savedView_{};
  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ prev_ = nullptr;
  uint32_t* dcBits_ = nullptr;
};

TEST_F(CellTile, ResolveByLevelLightingAndFlags) {
  const PixColor kColour = 0x00C08040;  // grey of it: (192 + 128 + 64) / 8 = 48
  const PixColor kWindow = 0x60123456;  // a window light of group 0
  static const struct {
    int opt, level, cellFlags;
    PixColor in, want;
  } kCases[] = {
      // below ground: lights always on (flags 120), grey only with the dark-levels setting (121)
      {0, -1, 0, kColour, kColour},
      {TN_DARK_BELOW, -1, 0, kColour, 0x303030},
      {0, -1, 0, kWindow, 0x00B09000},
      // ground, lighting off: no transform, class bits kept; flag 16 lights the windows
      {0, 0, 0, kWindow, kWindow},
      {0, 0, 16, kWindow, 0x00B09000},
      {TN_DARK_BELOW, 0, 0, kColour, kColour},
      // shade marks resolve last: white shaded becomes 185, 205, 220
      {0, 0, 0, 0x80FFFFFF, 0x00B9CDDC},
      {TN_DARK_BELOW, -2, 0, 0x80FFFFFF, 0x00192D3C},  // grey 95 shaded
      // a transparent pixel that survives ends black
      {0, 0, 0, PIX_TRANSPARENT, 0},
      {TN_DARK_BELOW, -1, 0, PIX_TRANSPARENT, 0},
  };
  for (const auto& c : kCases) {
    for (int s : {1, 2, 4}) {
      TileRef t = Tile(s);
      SetTagNachtOpt(c.opt);
      // The value after another one, then a run of it, so that both the first and the cached conversion count.
      std::fill(t.pix, t.pix + t.cols * t.rows, c.in);
      t.pix[0] = kColour;
      ResolveTile(s, c.level, c.cellFlags);
      EXPECT_EQ(c.want, t.pix[1]) << std::hex << c.in << " level " << c.level << " s " << s;
      EXPECT_EQ(c.want, t.pix[t.cols * t.rows - 1]) << std::hex << c.in;
    }
  }
  // The first pixel's predecessor counts as transparent resolved to black.
  SetTagNachtOpt(0);
  CellTile1[0] = PIX_TRANSPARENT;
  ResolveTile(1, 0, 0);
  EXPECT_EQ(0u, CellTile1[0]);
}

TEST_F(CellTile, EnlargeShadeOverTransparentAndOverColour) {
  static const struct {
    PixColor src, below, want;
  } kCases[] = {
      {PIX_TRANSPARENT, 0x123456, 0x123456},
      {PIX_TRANSPARENT, PIX_TRANSPARENT, PIX_TRANSPARENT},
      {PIX_SHADE, PIX_TRANSPARENT, PIX_SHADE},
      {PIX_SHADE, 0x10123456, 0x90123456},
      {0x00654321, 0x123456, 0x00654321},
      {0x00654321, PIX_TRANSPARENT, 0x00654321},
  };
  for (int s : {1, 2}) {
    TileRef from = Tile(s), to = Tile(2 * s);
    for (const auto& c : kCases) {
      std::fill(from.pix, from.pix + from.cols * from.rows, PIX_TRANSPARENT);
      std::fill(to.pix, to.pix + to.cols * to.rows, c.below);
      from.At(5, 3) = c.src;
      s == 1 ? EnlargeTile1to2() : EnlargeTile2to4();
      for (int k = 0; k < 4; k++) EXPECT_EQ(c.want, to.At(10 + (k & 1), 6 + (k >> 1))) << std::hex << c.src;
      EXPECT_EQ(c.below, to.At(12, 6));
      EXPECT_EQ(c.below, to.At(10, 8));
    }
  }
  // Clearing gives the transparent value everywhere.
  CellTile1[7] = 1;
  CellTile2[9] = 1;
  ClearTile1();
  ClearTile2();
  for (PixColor v : CellTile1) ASSERT_EQ(PIX_TRANSPARENT, v);
  for (PixColor v : CellTile2) ASSERT_EQ(PIX_TRANSPARENT, v);
}

TEST_F(CellTile, WindowBlitAtEveryZoom) {
  void (*const kBlit[])(HDC, int, int, int, int, int) = {BlitTile1, BlitTile2, BlitTile4};
  const int kScale[] = {1, 2, 4};
  const int px = 7, py = 5;
  for (int i = 0; i < 3; i++) {
    int s = kScale[i];
    for (int zoom : {1, 2, 4, 6, 8}) {
      MakeWindow(zoom, 0);
      FillPattern(s);
      std::vector<PixColor> tile(Tile(s).pix, Tile(s).pix + Tile(s).cols * Tile(s).rows);
      TileRef src{tile.data(), Tile(s).cols, Tile(s).rows};
      kBlit[i](nullptr, px, py, 0, 0, 0);
      // Source column of destination offset j: by whole factors, or 3 / 2 from the scale-4 tile at zoom 6.
      auto map = [&](int j) { return s == 4 && zoom == 6 ? (2 * j + 1) / 3 : j / (zoom / s); };
      int spanX = zoom < s ? 0 : src.cols * zoom / s, spanY = zoom < s ? 0 : src.rows * zoom / s;
      for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
          bool inside = x >= px && x < px + spanX && y >= py && y < py + spanY;
          uint32_t want = inside ? src.At(map(x - px), map(y - py)) : SENTINEL;
          ASSERT_EQ(want, WinPix(x, y)) << "scale " << s << " zoom " << zoom << " at " << x << "," << y;
        }
      TearDown();
      SetUp();
    }
  }
}

TEST_F(CellTile, PseudoWindowBlitsIntoADeviceContext) {
  MakeDC();
  // Scale 1 into pseudo-window 6: the same size; shade resolved, class bits dropped, no day/night.
  SetTagNachtOpt(TN_DAYNIGHT | TN_DARK_BELOW);
  FillPattern(1);
  Tile(1).At(3, 2) = 0x80FFFFFF;
  Tile(1).At(4, 2) = 0x40102030;
  std::vector<PixColor> t1(CellTile1, CellTile1 + 512);
  BlitTile1(dc_, 10, 20, 6, 0, 0);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 32; x++) {
      PixColor v = t1[(15 - y) * 32 + x];
      uint32_t want = x == 3 && y == 2 ? 0xB9CDDC : v & 0xFFFFFF;
      ASSERT_EQ(want, DcPix(10 + x, 20 + y)) << x << "," << y;
    }
  EXPECT_EQ(SENTINEL, DcPix(9, 20));
  EXPECT_EQ(SENTINEL, DcPix(42, 20));
  EXPECT_EQ(SENTINEL, DcPix(10, 36));

  // Scale 4 into pseudo-window 9: stretched to 256 x 128.
  std::fill(dcBits_, dcBits_ + W * H, SENTINEL);
  FillPattern(4);
  std::vector<PixColor> t4(CellTile4, CellTile4 + 128 * 64);
  BlitTile4(dc_, 2, 3, 9, 0, 0);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 256; x++)
      ASSERT_EQ(t4[(63 - y / 2) * 128 + x / 2] & 0xFFFFFF, DcPix(2 + x, 3 + y)) << x << "," << y;
  EXPECT_EQ(SENTINEL, DcPix(258, 3));
  EXPECT_EQ(SENTINEL, DcPix(2, 131));

  // A tile never shrinks into a smaller pseudo-window, and nothing goes above the context.
  std::fill(dcBits_, dcBits_ + W * H, SENTINEL);
  FillPattern(2);
  BlitTile2(dc_, 0, 0, 6, 0, 0);
  BlitTile4(dc_, 0, 0, 7, 0, 0);
  BlitTile1(dc_, 0, -1, 7, 0, 0);
  for (int i = 0; i < W * H; i++) ASSERT_EQ(SENTINEL, dcBits_[i] & 0xFFFFFF) << i;
}

TEST_F(CellTile, PlanTileTopLeftSquare) {
  MakeDC();
  FillPattern(2);
  std::vector<PixColor> t2(CellTile2, CellTile2 + 64 * 32);
  BlitPlanTile(dc_, 4, 6, 7);  // 24 x 24 from the tile's top-left
  for (int y = 0; y < 26; y++)
    for (int x = 0; x < 26; x++) {
      uint32_t want = x < 24 && y < 24 ? t2[(31 - y) * 64 + x] & 0xFFFFFF : SENTINEL;
      ASSERT_EQ(want, DcPix(4 + x, 6 + y)) << x << "," << y;
    }
  MakeWindow(4, 0);  // 16 / zoom pixels
  BlitPlanTile(nullptr, 0, 0, 0);
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 6; x++)
      EXPECT_EQ(x < 4 && y < 4 ? t2[(31 - y) * 64 + x] : SENTINEL, WinPix(x, y)) << x << "," << y;
}

TEST_F(CellTile, GridMarksIntoTheWindowBuffer) {
  RasterGrid kept, g = {0, 0, 10, 10, 5, 5, 1};
  GetRasterGrid(&kept);
  ASSERT_EQ(0, SetRasterGrid(&g));
  MakeWindow(1, 0);
  const uint32_t major = GetFarbe(51), minor = GetFarbe(52);
  DrawGridMarks(0, 10, 15, 0, 32, 16);  // major left edge, then the minor top edge over its first pixel
  for (int y = 17; y < 34; y++) EXPECT_EQ(y < 32 && y % 2 == 0 ? major : SENTINEL, WinPix(32, y)) << y;
  for (int x = 30; x < 66; x++) {
    uint32_t want = x >= 32 && x < 64 && x % 4 == 0 ? minor : SENTINEL;
    EXPECT_EQ(want, WinPix(x, 16)) << x;
  }
  // A track-plan cell at zoom 2 is 8 pixels; the edges stop at the client area.
  GetEditView(0)->viewMode = 2;
  GetEditView(0)->zoom = 2;
  DrawGridMarks(0, 20, 20, 0, W - 4, H - 4);
  EXPECT_EQ(major, WinPix(W - 4, H - 2));
  EXPECT_EQ(major, WinPix(W - 2, H - 4));
  EXPECT_EQ(SENTINEL, WinPix(W - 3, H - 3));
  SetRasterGrid(&kept);
}

TEST_F(CellTile, DrawCodeAndShade) {
  ASSERT_EQ(0, NetzInit());
  NetzClear();
  static const struct {
    CellCode stored, drawn;
  } kCases[] = {{0x4123, 0x0123}, {0x0123, 0x0123}, {0x7907, 0x3907}, {0x7908, 0x7908}, {0x8100, 0x8100}, {0xD900, 0xD900}};
  for (const auto& c : kCases) {
    ASSERT_EQ(1, SetNetz(100, 100, 0, c.stored));
    EXPECT_EQ(c.drawn, GetDrawCode(100, 100, 0)) << std::hex << c.stored;
  }
  NetzClear();
  EXPECT_EQ(0x00B9CDDCu, ShadePixel(0x00FFFFFF));
  EXPECT_EQ(0u, ShadePixel(0x7F202010));  // each channel held at 0, top byte gone
}

}  // namespace
