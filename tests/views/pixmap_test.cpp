// The pixel map: class table and merge, grid thresholds, scrolling and centring, the banded area
// redraw against the per-pixel class, the export hook, and golden pictures of a small layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/bmp_fix.h"
#include "graphics/farben.h"
#include "graphics/hgr.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "support/test_util.h"
#include "views/blockmark.h"
#include "views/testwin.h"
#include "views/pixmap.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

// Fixture for the tests that need windows and a layout. The views and the active view are global
// state, so each test starts with no active view and hands back what it found.
class PixMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, FileInit());
    ASSERT_EQ(0, NetzInit());
    // The views and the active index are saved before SetActiveView(-1) changes anything; saved
    // later, TearDown would put back the test's own state.
    kept_.Keep();
    active_ = GetActiveView();
    SetActiveView(-1);
    InstallPixMapBodies();
  }
  void TearDown() override {
    kept_.Restore();
    SetActiveView(active_);
  }

  /** A pixel-map window in slot w with a zeroed buffer. */
  EditWin* Make(int w, int zoom, int ox, int oy, int level, int width, int height) {
    // The window is opened first because its view exists only from then on. The settings are
    // written straight into the view and nothing is drawn, so a test that reads pixels must call a
    // redraw itself.
    EditWin* e = OpenTestWin(w, width, height);
    EditView& v = *e->view;
    v.viewMode = 3;
    v.zoom = zoom;
    v.originX = ox;
    v.originY = oy;
    v.level = level;
    v.symbolsShown = 1;
    return e;
  }
  static uint32_t Pix(int w, int x, int y) { return WinPixel(w, x, y); }
  static void Grid(int major, int minor) {
    // Both directions get the same spacing, counted from cell 0, and the last member 1 switches
    // the grid on. The grid is global, not part of a window. A failed ASSERT leaves only this
    // helper, not the calling test.
    RasterGrid g{0, 0, major, major, minor, minor, 1};
    ASSERT_EQ(0, SetRasterGrid(&g));
  }

  KeptViews kept_;
  int active_ = -1;
};

TEST(PixClass, TableByCodeSymbolsAndLevel) {
  struct Case {
    CellCode code;
    int hidden, ground, cls;
  } cases[] = {
      {0x0123, 0, 1, 97},   {0x4123, 1, 0, 97},   {0x1000, 0, 1, 98},   {0x1800, 0, 1, 90},
      {0x2000, 0, 1, 92},   {0x3000, 0, 1, 95},   {0x7907, 0, 1, 95},   {0x7908, 0, 1, 133},
      {0x7908, 0, 0, 179},  {0xBF00, 1, 1, 99},   {0xBFFF, 0, 0, 99},   {0xC000, 0, 0, 133},
      {0xC000, 1, 0, 179},  {0xC100, 0, 1, 92},   {0xC600, 0, 1, 90},   {0xC800, 0, 1, 91},
      {0xCB00, 0, 1, 93},   {0xCD00, 0, 1, 94},   {0xD700, 0, 1, 95},   {0xD800, 0, 1, 91},
      {0xD900, 0, 1, 96},   {0xD900, 1, 1, 133},  {0xD900, 1, 0, 179},  {0xFFAB, 0, 0, 96},
      {0xFFAC, 0, 1, 133},  {0xC100, 1, 0, 179},
  };
  // In these cases hiding the symbols empties codes from 0xC000 up, while 0x4123 and 0xBF00 keep
  // their class. An empty result is 133 or 179, depending on ground. Neighbouring codes such as
  // 0x7907 and 0x7908 pin the ends of the ranges.
  for (const Case& c : cases)
    EXPECT_EQ(c.cls, CodePixClass(c.code, c.hidden, c.ground)) << std::hex << c.code << " " << c.hidden << c.ground;
}

TEST(PixClass, MergeByPriority) {
  struct Case {
    int a, b, ground, cls;
  } cases[] = {
      {97, 99, 1, 99}, {99, 100, 1, 100}, {53, 99, 1, 99}, {51, 52, 1, 51}, {98, 97, 1, 98}, {95, 92, 0, 92},
      {96, 91, 1, 96}, {133, 95, 0, 95}, {133, 179, 0, 179}, {179, 179, 1, 133}, {90, 93, 1, 90},
  };
  // The priority does not follow the class number: 51 wins over 52 and 92 over 95, yet 96 wins
  // over 91. Both argument orders are tried, since the class of a block must not depend on the
  // order in which its cells are merged.
  for (const Case& c : cases) {
    EXPECT_EQ(c.cls, PixClassMerge(c.a, c.b, c.ground)) << c.a << "," << c.b;
    EXPECT_EQ(c.cls, PixClassMerge(c.b, c.a, c.ground)) << c.b << "," << c.a;
  }
}

// At zoom 4 a spacing must be at least 16 cells. With 16, the pixel of cells 32 to 35 holds the
// line at 32 and gives 51. With 15, cell 30 lies on a line but the spacing is too small, so the
// class stays 133.
TEST_F(PixMap, GridSpacingCountsFromFourTimesTheZoom) {
  Make(0, 4, 0, 0, 0, 50, 50);
  Grid(16, 16);
  EXPECT_EQ(51, PixGridClass(32, 5, 0, 0));
  EXPECT_EQ(51, PixGridClass(35, 5, 0, 0));  // any cell of the pixel
  EXPECT_EQ(133, PixGridClass(36, 5, 0, 0));
  Grid(15, 15);
  EXPECT_EQ(133, PixGridClass(30, 5, 0, 0));
  Grid(32, 16);
  EXPECT_EQ(52, PixGridClass(16, 5, 0, 0));
  EXPECT_EQ(179, PixGridClass(20, 5, -1, 0));

  // At zoom 1 the limit is 4 cells. Cell 9 is a multiple of 3, but a spacing of 3 is below the
  // limit and shows no line.
  Make(1, 1, 0, 0, 0, 50, 50);
  Grid(4, 4);
  EXPECT_EQ(51, PixGridClass(8, 1, 0, 1));
  EXPECT_EQ(133, PixGridClass(9, 1, 0, 1));
  Grid(3, 3);
  EXPECT_EQ(133, PixGridClass(9, 1, 0, 1));
}

// At zoom 2 the block's left edge, cell 10, falls in pixel 5, which also holds cell 11. Its bottom
// edge, row 14, falls in pixel row 7 with row 15. So cells beside the edge coordinate still get
// class 53.
TEST_F(PixMap, BlockEdgesOnTheWindowsLevel) {
  Make(0, 2, 0, 0, 0, 50, 50);
  ASSERT_EQ(0, SetBlock(10, 10, 0, 20, 14, 0, 0));
  BlockMode(6);
  EXPECT_EQ(53, PixGridClass(11, 12, 0, 0));   // left edge pixel 5
  EXPECT_EQ(53, PixGridClass(15, 15, 0, 0));   // bottom edge pixel row 7
  EXPECT_EQ(133, PixGridClass(15, 12, 0, 0));  // inside
  EXPECT_EQ(133, PixGridClass(23, 12, 0, 0));  // outside
}

TEST_F(PixMap, ScrollingClampsToTheRaster) {
  EditWin* e = Make(0, 4, 10, 0, 0, 40, 30);
  EditView* v = e->view;
  ScrollPixLeft(0, 5);  // origin 10 at zoom 4 allows two pixels
  EXPECT_EQ(2, v->originX);
  ScrollPixLeft(0, 5);
  EXPECT_EQ(2, v->originX);

  // At zoom 1 the largest origin is 65536 minus the window size. 65400 + 100 would be 65500, past
  // 65536 - 40 = 65496, so the origin stops there.
  v->zoom = 1;
  v->originX = 65400;
  ScrollPixRight(0, 100);
  EXPECT_EQ(65536 - 40, v->originX);
  ScrollPixDown(0, 70000);
  EXPECT_EQ(65536 - 30, v->originY);
  ScrollPixUp(0, 7);
  EXPECT_EQ(65536 - 37, v->originY);

  v->zoom = 256;
  v->originX = 0;
  ScrollPixRight(0, 3);  // 40 x 256 cells: room for 96 pixel columns of origin
  EXPECT_EQ(3 * 256, v->originX);
  // A window of 40 pixels covers 10240 cells at zoom 256, so the origin stops at 55296 however
  // large the step is.
  ScrollPixRight(0, 1000);
  EXPECT_EQ(65536 - 40 * 256, v->originX);
}

TEST_F(PixMap, ScrollMovesThePictureAndDrawsTheStrip) {
  Make(0, 1, 10, 10, 0, 20, 20);
  ASSERT_EQ(1, SetNetz(12, 15, 0, 0x0101));
  ASSERT_EQ(1, SetNetz(8, 15, 0, 0x1001));
  PixRedrawRect(0, 0, 0, 19, 19);
  EXPECT_EQ(GetFarbe(97), Pix(0, 2, 5));
  // The origin goes from 10 to 7, so the track at cell 12 moves from pixel 2 to 5 and cell 8
  // appears at pixel 1. Pixel 2 now shows the empty cell 9; it would keep the old track colour if
  // the strip of columns 0 to 2 were not redrawn.
  ScrollPixLeft(0, 3);
  EXPECT_EQ(GetFarbe(97), Pix(0, 5, 5));
  EXPECT_EQ(GetFarbe(98), Pix(0, 1, 5));
  EXPECT_EQ(GetFarbe(133), Pix(0, 2, 5));
}

TEST_F(PixMap, CentreAlignsAndClamps) {
  EditWin* e = Make(0, 256, 5000, 5000, 0, 300, 100);
  int x = 40000, y = 40100;
  // The coordinates are passed by pointer and come back rounded down to a multiple of the zoom:
  // 40000 and 40100 both become 156 x 256 = 39936. The cursor takes the rounded value.
  PixCentre(0, &x, &y);
  EXPECT_EQ(39936, x);
  EXPECT_EQ(39936, y);
  EXPECT_EQ(0, e->view->originX);  // 300 x 256 cells exceed the raster
  EXPECT_EQ((39936 - 12800) / 256 * 256, e->view->originY);
  EXPECT_EQ(39936, e->view->cursorX);

  e->view->zoom = 4;
  x = 10, y = 65535;
  // x 10 becomes 8, and half a window to the left of it is below 0, so the origin is held at 0. y
  // lies at the last cell, so the origin is held at 65536 - 400.
  PixCentre(0, &x, &y);
  EXPECT_EQ(8, x);
  EXPECT_EQ(0, e->view->originX);
  EXPECT_EQ(65536 - 400, e->view->originY);
}

TEST_F(PixMap, PagingMovesTheCursorAndFollowsIt) {
  EditWin* e = Make(0, 2, 100, 100, 0, 40, 40);
  EditView* v = e->view;
  v->cursorX = 110, v->cursorY = 110;
  // Each call goes on from the position the last one left. A step of 0 means the default of 22
  // cells, 110 - 22 = 88, and other steps are rounded down to a multiple of the zoom. In the first
  // three calls the cursor leaves the visible cells, so the origin has to move too.
  PixPageLeft(0, 0);  // 22 cells
  EXPECT_EQ(88, v->cursorX);
  EXPECT_EQ(88, v->originX);
  PixPageRight(0, 100);
  EXPECT_EQ(188, v->cursorX);
  EXPECT_EQ(188, v->originX);  // scrolled by the step
  PixPageUp(0, 13);  // reduced to 12
  EXPECT_EQ(98, v->cursorY);
  EXPECT_EQ(88, v->originY);
  PixPageDown(0, 0);
  EXPECT_EQ(120, v->cursorY);
}

/** The expected pixel of a block: its class colour, the fill colour for an empty one. */
uint32_t Expected(int w, int px, int py) {
  EditView* v = GetEditView(w);
  // PixCellClass works out one block on its own, which makes it the reference for the area redraw.
  // The first cell of the block stands for all of it.
  int cls = PixCellClass(w, v->originX + px * v->zoom, v->originY + py * v->zoom, v->level);
  return GetFarbe(cls);
}

TEST_F(PixMap, BandedRedrawEqualsThePerPixelClass) {
  // The fixed seed gives the same layouts in every run, so a reported round and pixel can be
  // reproduced.
  std::mt19937 rng(58);
  const CellCode kCodes[] = {0x0101, 0x4102, 0x1200, 0x1900, 0x2100, 0x3300, 0xBF03, 0xC100, 0xC700,
                             0xC900, 0xCC00, 0xCE00, 0xD750, 0xD850, 0xDA00, 0xFFB0, CC_SEE1, CC_SEE2};
  for (int round = 0; round < 6; round++) {
    NetzClear();
    for (int i = 0; i < 400; i++) {
      int x = 60 + (int)(rng() % 120), y = 40 + (int)(rng() % 90), z = -(int)(rng() % 2);
      SetNetz(x, y, z, kCodes[rng() % (sizeof kCodes / sizeof kCodes[0])]);
    }
    UpdNetzExtent(0, 0, 0, 0);  // as a load leaves it
    // Zooms 2, 4 and 8 are each used on level 0 in rounds 0 to 2 and on level -1 in rounds 3 to 5.
    // Odd rounds start one block further left, and round 4 hides the symbols.
    int zoom = 2 << (round % 3);
    int level = round < 3 ? 0 : -1;
    int w = round;
    Make(w, zoom, 64 - zoom * (round % 2), 32, level, 37, 29);
    GetEditView(w)->symbolsShown = round != 4;
    PixRedrawRect(w, 0, 0, 36, 28);
    for (int py = 0; py < 29; py++)
      for (int px = 0; px < 37; px++)
        ASSERT_EQ(Expected(w, px, py), Pix(w, px, py)) << "round " << round << " pixel " << px << "," << py;
    // A redraw request of one cell gives the same pixel.
    for (int i = 0; i < 50; i++) {
      int px = (int)(rng() % 37), py = (int)(rng() % 29);
      EditView* v = GetEditView(w);
      int x = v->originX + px * zoom + (int)(rng() % zoom), y = v->originY + py * zoom + (int)(rng() % zoom);
      // The buffer holds its bottom row first, hence 28 - py. The marker value makes a redraw that
      // misses this pixel visible. The cell is picked anywhere in the block, so the request has to
      // find the block from any of its cells.
      GetEditWin(w)->pixBuf[(28 - py) * 37 + px] = 0x12345678;
      PixRedrawAt(w, x, y, level, GetNetz(x, y, level));
      ASSERT_EQ(Expected(w, px, py), Pix(w, px, py)) << "round " << round << " pixel " << px << "," << py;
    }
  }
}

TEST_F(PixMap, ZoomOneRedrawMatchesTheSingleCells) {
  Make(0, 1, 0, 0, 0, 40, 20);
  ASSERT_EQ(1, SetNetz(3, 3, 0, CC_SEE1));
  ASSERT_EQ(1, SetNetz(3, 3, -1, 0x1001));
  ASSERT_EQ(1, SetNetz(4, 3, 0, 0xDA00));
  ASSERT_EQ(1, SetNetz(35, 15, 0, 0xBF10));
  Grid(8, 8);
  PixRedrawRect(0, 0, 0, 39, 19);
  EXPECT_EQ(GetFarbe(98), Pix(0, 3, 3));  // seen through to level -1
  EXPECT_EQ(GetFarbe(96), Pix(0, 4, 3));
  EXPECT_EQ(GetFarbe(99), Pix(0, 35, 15));
  EXPECT_EQ(GetFarbe(51), Pix(0, 8, 5));
  EXPECT_EQ(GetFarbe(51), Pix(0, 9, 16));
  EXPECT_EQ(GetFarbe(133), Pix(0, 9, 5));
  // The 800 pixels are the whole 40 x 20 window. Redrawing every cell singly afterwards must leave
  // the finished picture as it is, grid lines and the see-through cell included.
  std::vector<uint32_t> area(GetEditWin(0)->pixBuf, GetEditWin(0)->pixBuf + 800);
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 40; x++) RedrawAt(x, y, 0, RD_PIXMAP);
  EXPECT_EQ(area, std::vector<uint32_t>(GetEditWin(0)->pixBuf, GetEditWin(0)->pixBuf + 800));
}

TEST_F(PixMap, ExportLeavesWindowZeroAsItWas) {
  ASSERT_EQ(1, SetNetz(5, 6, 0, 0x0101));
  ASSERT_EQ(1, SetNetz(40, 6, 0, 0xDA00));
  SetPixExportOptions(0, 8);
  EXPECT_EQ(97, ExportPixAt(0, 0));  // no window 0 at all
  // The window gets a zoom, origin, level and mode of its own, so a setting that the export
  // changed and did not put back shows up in the comparison below. The exported cells lie on level
  // 0 although the window is on level -1.
  EditWin* e = Make(0, 2, 7, 9, -1, 30, 30);
  e->view->viewMode = 1;
  Grid(8, 8);
  EditView before = *e->view;
  RasterGrid gridBefore;
  GetRasterGrid(&gridBefore);
  EXPECT_EQ(97, ExportPixAt(0, 0));
  EXPECT_EQ(96, ExportPixAt(40, 0));
  EXPECT_EQ(133, ExportPixAt(16, 0));  // the grid is not exported
  EXPECT_EQ(133, ExportPixAt(6, 0));   // the square begins at (6, 0): the track at (5, 6) lies before it
  // With 4 as the first option, 0xDA00 no longer counts and its square is empty; with 0 it gives
  // 96 again.
  SetPixExportOptions(4, 8);
  EXPECT_EQ(133, ExportPixAt(40, 0));
  EXPECT_EQ(0, memcmp(&before, e->view, sizeof before));
  RasterGrid gridAfter;
  GetRasterGrid(&gridAfter);
  EXPECT_EQ(0, memcmp(&gridBefore, &gridAfter, sizeof gridAfter));
  EXPECT_EQ(133, ExportPixClass(0xDA00, 0, 0));
  SetPixExportOptions(0, 1);
  EXPECT_EQ(96, ExportPixClass(0xDA00, 0, 0));
  EXPECT_EQ(99, ExportPixClass(0xBF00, 0, 0));
}

// Over a background picture the grid lines still show at every zoom, in the area redraw as in the
// redraw of one block.
TEST_F(PixMap, GridShowsOverTheBackground) {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // The process id keeps test runs at the same time out of each other's folder. The layouts path
  // is pointed there because the picture is set by its bare file name.
  const std::wstring dir = std::wstring(base) + L"zorvpixbg" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  wchar_t saved[FILE_PATH_MAX];
  GetDirPath(DIR_LAYOUTS, saved, FILE_PATH_MAX);
  SetDirPath(DIR_LAYOUTS, dir.c_str());
  BmpSpec pic;
  pic.width = pic.height = 2;
  // All four pixels have one colour, so stretching the picture over 64 x 64 cells cannot change
  // the value expected below.
  pic.pixels = {0x336699, 0x336699, 0x336699, 0x336699};
  WriteFileBytes(dir + L"bg.bmp", MakeBmp(pic));
  SetHgrMode(HGR_MODE_32);
  ASSERT_EQ(0, SetHgrName(L"bg.bmp"));
  ASSERT_EQ(0, LoadHgrBitmap());
  ASSERT_EQ(0, SetHgrPos(0, 0, 64, 64));
  const int shown = GetHgrShown();
  SetHgrShown(1);
  ASSERT_EQ(1, SetNetz(20, 20, 0, 0x0101));
  UpdNetzExtent(0, 0, 0, 0);
  // A minor spacing of 8 is just enough at zoom 2, where the limit is 4 x 2, so both kinds of line
  // show at both zooms.
  Grid(16, 8);
  for (int zoom : {1, 2}) {
    Make(0, zoom, 0, 0, 0, 32, 32);
    PixRedrawRect(0, 0, 0, 31, 31);
    EXPECT_EQ(GetFarbe(51), Pix(0, 0, 5)) << zoom;
    EXPECT_EQ(GetFarbe(52), Pix(0, 8 / zoom, 5)) << zoom;
    EXPECT_EQ(0x336699u, Pix(0, 6 / zoom, 5) & 0xFFFFFF) << zoom;
    EXPECT_EQ(GetFarbe(97), Pix(0, 20 / zoom, 20 / zoom)) << zoom;
    std::vector<uint32_t> area(GetEditWin(0)->pixBuf, GetEditWin(0)->pixBuf + 32 * 32);
    for (int y = 0; y < 32 * zoom; y += zoom)
      for (int x = 0; x < 32 * zoom; x += zoom) PixRedrawAt(0, x, y, 0, GetNetz(x, y, 0));
    EXPECT_EQ(area, std::vector<uint32_t>(GetEditWin(0)->pixBuf, GetEditWin(0)->pixBuf + 32 * 32)) << zoom;
  }
  // Picture, path and grid are global and not covered by the fixture, so they are put back here.
  // The files go before the folder, because RemoveDirectoryW removes only an empty one.
  SetHgrShown(shown);
  SetHgrName(L"");
  LoadHgrBitmap();
  SetDirPath(DIR_LAYOUTS, saved);
  for (const std::wstring& n : FolderNames(dir)) DeleteFileW((dir + n).c_str());
  RemoveDirectoryW(dir.c_str());
  RasterGrid off{0, 0, 64, 64, 16, 16, 0};
  SetRasterGrid(&off);
}

//--- Golden pictures: the small layout at zooms 1, 2 and 16, tolerance zero.


/** Tracks, elements, a train, symbols, a see-through cell, a grid and a block mark. */
void SmallLayout() {
  for (int x = 4; x < 120; x++) SetNetz(x, 20, 0, 0x0101);
  for (int y = 20; y < 90; y++) SetNetz(60, y, 0, 0x0102);
  // These cells lie on the track laid two lines above, so they must be written after it.
  for (int x = 30; x < 40; x++) SetNetz(x, 20, 0, (CellCode)(0xBF00 + 2));
  SetNetz(61, 40, 0, 0x1005);
  SetNetz(61, 41, 0, 0x1805);
  SetNetz(62, 42, 0, 0x2005);
  SetNetz(63, 43, 0, 0x3205);
  for (int i = 0; i < 12; i++) SetNetz(80 + i, 60, 0, (CellCode)(0xDA00 + i));
  SetNetz(90, 70, 0, 0xC100);
  SetNetz(91, 70, 0, 0xCC00);
  SetNetz(92, 70, 0, 0xD700);
  SetNetz(20, 50, 0, CC_SEE1);
  SetNetz(20, 50, -1, 0x0101);
  // These cells start at row 200, below the 110 rows visible at zoom 1. They appear in part at
  // zoom 2 and in full at zoom 16, where many cells share a pixel.
  for (int x = 0; x < 300; x += 7) SetNetz(x, 200 + x % 40, 0, 0x0110);
  RasterGrid g{0, 0, 64, 64, 32, 32, 1};
  // At zoom 16 the limit is 64 cells: the major spacing just reaches it and the minor spacing of
  // 32 does not.
  SetRasterGrid(&g);
  SetBlock(50, 30, 0, 70, 45, 0, 0);
  BlockMode(6);
  UpdNetzExtent(0, 0, 0, 0);
}

TEST_F(PixMap, GoldenPictures) {
  // Without the variable the test fails instead of being skipped.
  ASSERT_NE(nullptr, _wgetenv(L"ZORV_TEST_DATA")) << "ZORV_TEST_DATA is not set";
  SmallLayout();
  int w = 0;
  for (int zoom : {1, 2, 16}) {
    Make(w, zoom, 0, 0, 0, 140, 110);
    PixRedrawRect(w, 0, 0, 139, 109);
    // Advancing w here gives each zoom a window of its own. Any change to SmallLayout or to the
    // window size calls for new reference pictures.
    EXPECT_TRUE(MatchesGolden(w++, L"pixmap_z" + std::to_wstring(zoom) + L".ppm")) << "zoom " << zoom;
  }
}

}  // namespace
