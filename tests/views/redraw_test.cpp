// Redraw requests, the pixel-buffer writers and the window blits, on slots filled by hand with fake
// mode bodies that record what they are asked to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
#include "objects/info.h"
#include "platform/chunkstream.h"
#include "platform/nulock.h"
#include "network/dispflags.h"
#include "ui/wndslots.h"
#include "views/blockmark.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/testwin.h"
#include "views/viewrec.h"

namespace {

struct Call {
  char kind;  // 'a' area, 'c' composed cell, 'p' plan cell, 'm' pixel-map cell
  int w, x, y, zTo, zFrom;
  uint32_t colour;  // a composed cell: its marker flags
  int code;
};
std::vector<Call> gCalls;

void RecArea(int w, int, int, int, int) { gCalls.push_back({'a', w, 0, 0, 0, 0, 0, 0}); }
void RecCompose(int w, int px, int py, int x, int y, int zTo, int zFrom, int markers) {
  (void)px, (void)py;
  gCalls.push_back({'c', w, x, y, zTo, zFrom, (uint32_t)markers, 0});
}
void RecPlan(int w, int, int, int v, int x, int y, uint32_t, uint32_t colour, int, CellCode code) {
  gCalls.push_back({'p', w, x, y, v, v, colour, code});
}
void RecPix(int w, int x, int y, CellCode code, int v) { gCalls.push_back({'m', w, x, y, v, v, 0, code}); }

class Redraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, FileInit());
    ASSERT_EQ(0, NetzInit());
    NetzClear();
    gCalls.clear();
    static const RedrawBodies kRec = {RecArea, RecArea, RecArea, RecCompose, RecPlan, RecPix};
    SetRedrawBodies(&kRec);
  }
  void TearDown() override {
    for (int w = 0; w < EDIT_SLOTS; w++) CloseTestWin(w, saved_[w]);
    NetzClear();
    SetRedrawBodies(nullptr);
  }

  /** A window in slot w: mode, zoom, origin, level; a zeroed buffer when width x height is small. */
  EditWin* Make(int w, int mode, int zoom, int ox, int oy, int level, int width, int height) {
    saved_[w] = *GetEditView(w);
    EditWin* e = OpenTestWin(w, width, height, (int64_t)width * height <= 65536);
    EditView& v = *e->view;
    v.viewMode = mode;
    v.zoom = zoom;
    v.originX = ox;
    v.originY = oy;
    v.level = level;
    v.subX = v.subY = 0;
    v.cellsX = v.cellsY = 100;
    e->dirty = 0;
    return e;
  }
  void Cell(int x, int y, int z, CellCode c) {
    ASSERT_EQ(1, SetNetz(x, y, z, c));
  }
  static uint32_t Pix(int w, int x, int y) { return WinPixel(w, x, y); }
  /** The composed cells of column x, in request order. */
  static std::vector<int> Rows(int x) {
    std::vector<int> r;
    for (auto& c : gCalls)
      if (c.kind == 'c' && c.x == x) r.push_back(c.y);
    return r;
  }

  EditView saved_[EDIT_SLOTS];
};

TEST_F(Redraw, AroundVisitsTheColumnAboveAndBothNeighboursWithinTheRaster) {
  Make(0, 1, 1, 0, 0, 0, 4000, 4000);
  RedrawAround(10, 5, 0);
  EXPECT_EQ((std::vector<int>{5, 4, 3, 2, 1, 0, 6}), Rows(10));
  EXPECT_EQ((std::vector<int>{6, 5, 4, 3, 2, 1, 0}), Rows(9));
  EXPECT_EQ((std::vector<int>{6, 5, 4, 3, 2, 1, 0}), Rows(11));
  gCalls.clear();
  RedrawAround(0, 20, 0);  // no column left of 0; rows 21 down to 8
  EXPECT_EQ(14u, Rows(0).size());
  EXPECT_EQ(14u, Rows(1).size());
  EXPECT_EQ(gCalls.size(), Rows(0).size() + Rows(1).size());

  Make(1, 1, 1, 65500, 65500, 0, 4000, 4000);
  gCalls.clear();
  RedrawAround(65535, 65535, 0);  // nothing beyond the last row or column
  for (auto& c : gCalls) EXPECT_TRUE(c.x <= 65535 && c.y <= 65535) << c.x << "," << c.y;
  EXPECT_EQ((std::vector<int>{65535, 65534, 65533, 65532, 65531, 65530, 65529, 65528, 65527, 65526, 65525, 65524,
                              65523}),
            Rows(65535));
  EXPECT_EQ(13u, Rows(65534).size());
}

TEST_F(Redraw, AtPicksWindowsByLevelModeAndView) {
  Make(0, 1, 1, 10, 10, -2, 4000, 4000);  // level -2: cells above it are not its business
  Make(1, 1, 1, 10, 10, 0, 4000, 4000);
  Make(2, 2, 1, 10, 10, 0, 4000, 4000);
  Make(3, 3, 1, 0, 0, 0, 100, 100);
  // A cell at -1 seen from level 0 through a see-through cell, itself see-through down to -4.
  Cell(20, 20, 0, CC_SEE1);
  for (int z = -1; z >= -4; z--) Cell(20, 20, z, CC_SEE2);
  RedrawAt(20, 20, -1, RD_ALL);
  ASSERT_EQ(3u, gCalls.size());
  EXPECT_EQ('c', gCalls[0].kind);
  EXPECT_EQ(1, gCalls[0].w);
  EXPECT_EQ(0, gCalls[0].zTo);
  EXPECT_EQ(-4, gCalls[0].zFrom);
  EXPECT_EQ('p', gCalls[1].kind);
  EXPECT_EQ(-4, gCalls[1].zFrom);
  EXPECT_EQ('m', gCalls[2].kind);

  gCalls.clear();
  RedrawAt(30, 30, 0, RD_ALL);  // level -2 window ignores level 0 too
  for (auto& c : gCalls) EXPECT_NE(0, c.w);

  // One column left of the origin: the cells views still (sub-cell offsets), the track plan not.
  gCalls.clear();
  RedrawAt(9, 12, -2, RD_CELLS | RD_PLAN);
  ASSERT_EQ(1u, gCalls.size());
  EXPECT_EQ('c', gCalls[0].kind);
  EXPECT_EQ(0, gCalls[0].w);

  // Plan colours: a reserved track loses its flag and takes the reserved colour.
  Cell(12, 12, 0, 0x0100 | CC_FLAG);
  gCalls.clear();
  RedrawAt(12, 12, 0, RD_PLAN);
  ASSERT_EQ(1u, gCalls.size());
  EXPECT_EQ(0x0100, gCalls[0].code);
  EXPECT_EQ(GetFarbe(56), gCalls[0].colour);

  // An info text at the cell gives it the info marker.
  gCalls.clear();
  RedrawAt(14, 14, 0, RD_CELLS);
  ASSERT_EQ(1u, gCalls.size());
  EXPECT_EQ(0u, gCalls[0].colour);
  ASSERT_EQ(0, SetInfo(14, 14, 0, 3));
  ASSERT_EQ(0, PutInfoText(14, 14, 0, L"ab"));
  gCalls.clear();
  RedrawAt(14, 14, 0, RD_CELLS);
  ASSERT_EQ(1u, gCalls.size());
  EXPECT_EQ(1u, gCalls[0].colour);
  InfoClear();

  // A window being rebuilt (not ready) is left alone.
  GetEditWin(1)->ready = 0;
  gCalls.clear();
  RedrawAt(12, 12, 0, RD_CELLS);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(Redraw, WindowsSelectsByModeAndLeavesPixelMapsToFlagTwo) {
  Make(0, 1, 1, 0, 0, 0, 64, 32);
  Make(1, 2, 1, 0, 0, 0, 64, 32);
  Make(2, 3, 1, 0, 0, 0, 64, 32);
  auto drawn = [] {
    std::vector<int> r;
    for (auto& c : gCalls) r.push_back(c.w);
    gCalls.clear();
    return r;
  };
  RedrawWindows(8);
  EXPECT_EQ(std::vector<int>{1}, drawn());
  RedrawWindows(4);
  EXPECT_EQ(std::vector<int>{0}, drawn());
  RedrawWindows(4 | 8);
  EXPECT_EQ((std::vector<int>{0, 1}), drawn());
  RedrawWindows(2);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), drawn());
  EXPECT_EQ(1, GetEditWin(2)->ready);
  EXPECT_EQ(1, GetEditWin(2)->dirty);

  // A bad rectangle changes nothing and leaves the window ready.
  GetEditWin(0)->dirty = 0;
  RedrawArea(0, 5, 0, 4, 10);
  RedrawArea(0, -1, 0, 4, 10);
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(1, GetEditWin(0)->ready);
  EXPECT_EQ(0, GetEditWin(0)->dirty);
}

// The label windows follow the element-label display setting: bit 0x40 cells views, 0x80 track plans.
TEST_F(Redraw, LabelMarksFollowTheElementLabelSetting) {
  int lines = 0;
  const uint32_t kept = GetObjTxte(&lines);
  EditWin* cells = Make(0, 1, 1, 0, 0, 0, 64, 32);
  EditWin* plan = Make(1, 2, 1, 0, 0, 0, 64, 32);
  EditWin* pix = Make(2, 3, 1, 0, 0, 0, 64, 32);
  const struct {
    uint32_t flags;
    int cells, plan;
  } kCases[] = {{0x40 | 1, 1, 0}, {0x80 | 1, 0, 1}, {0xC0, 1, 1}, {0x77F3F, 0, 0}};
  for (const auto& c : kCases) {
    SetObjTxte(c.flags, -1);
    cells->dirty = plan->dirty = pix->dirty = 0;
    MarkLabelWnds();
    EXPECT_EQ(cells->dirty, c.cells) << std::hex << c.flags;
    EXPECT_EQ(plan->dirty, c.plan) << std::hex << c.flags;
    EXPECT_EQ(pix->dirty, 0) << std::hex << c.flags;
  }
  SetObjTxte(kept, lines);
}

TEST_F(Redraw, GridToPixelPerModeTruncatesTowardZero) {
  struct Case {
    int mode, zoom, subX, subY;
    POINT in, out;
  } cases[] = {
      {1, 2, -5, -3, {12, 11}, {((2 * 32) - 5) * 2, (16 - 3) * 2}},
      {1, 1, 0, 0, {-1, 11}, {-1, 16}},        // -1 is no coordinate
      {2, 4, -5, -3, {10, 10}, {-1, 0}},       // -5 / 4 and -3 / 4 toward zero
      {2, 1, 3, 0, {11, 12}, {19, 32}},
      {3, 4, 0, 0, {7, 18}, {0, 2}},           // -3 / 4 toward zero
      {3, 2, 0, 0, {4, -1}, {-3, -1}},
  };
  for (const Case& c : cases) {
    Make(0, c.mode, c.zoom, 10, 10, 0, 64, 32);
    GetEditView(0)->subX = c.subX;
    GetEditView(0)->subY = c.subY;
    POINT p = c.in;
    GridToPixel(0, &p);
    EXPECT_EQ(c.out.x, p.x) << "mode " << c.mode << " zoom " << c.zoom;
    EXPECT_EQ(c.out.y, p.y) << "mode " << c.mode << " zoom " << c.zoom;
    TearDown();
  }
  POINT p = {12, 12};
  GridToPixel(1, &p);  // no window in the slot
  EXPECT_EQ(-1, p.x);
  EXPECT_EQ(-1, p.y);
  p = {12, 12};
  GridToPixel(6, &p);
  EXPECT_EQ(-1, p.x);
}

TEST_F(Redraw, BlockPixelRectInTheWindowOfItsLevel) {
  int b[6];
  GetBlockCorners(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  bool shown = BlockMode(3) == 1;
  int active = GetActiveView();
  SetActiveView(-1);  // no active window: the block keeps its own levels
  EditWin* e = Make(0, 1, 2, 100, 200, 0, 64, 32);
  SetBlock(103, 202, 0, 101, 201, -1, 0);  // corners in any order
  RECT r = {-7, -7, -7, -7};
  BlockMode(4);
  EXPECT_EQ(BlockPixelRect(e->hwnd, &r), 0);  // hidden
  BlockMode(5);
  ASSERT_EQ(BlockPixelRect(e->hwnd, &r), 1);
  // Cells of 64 x 32 pixels at zoom 2; right and bottom one pixel before the cell after the block.
  EXPECT_EQ(r.left, 64);
  EXPECT_EQ(r.top, 32);
  EXPECT_EQ(r.right, 4 * 64 - 1);
  EXPECT_EQ(r.bottom, 3 * 32 - 1);
  EXPECT_EQ(BlockPixelRect(GetDesktopWindow(), &r), 0);  // not an edit window
  SetBlock(101, 201, -3, 103, 202, -1, 0);
  EXPECT_EQ(BlockPixelRect(e->hwnd, &r), 0);  // the window's level 0 lies above the block
  SetBlock(b[0], b[1], b[2], b[3], b[4], b[5], 0);
  BlockMode(shown ? 5 : 4);
  SetActiveView(active);
}

TEST_F(Redraw, WritersClipAtEveryEdgeAndSetDirty) {
  EditWin* e = Make(0, 1, 1, 0, 0, 0, 64, 32);
  struct Op {
    const char* what;
    void (*run)();
    int x, y;  // a pixel that must hold 7 afterwards, x -1 when nothing may be written
  } ops[] = {
      {"pixel at -1", [] { PutBufPixel(0, -1, 0, 7); }, -1, 0},
      {"pixel past the right", [] { PutBufPixel(0, 64, 0, 7); }, -1, 0},
      {"pixel in the corner", [] { PutBufPixel(0, 63, 31, 7); }, 63, 31},
      {"column outside", [] { BufLineV(0, 64, 0, 10, 7, 1); }, -1, 0},
      {"column clipped", [] { BufLineV(0, 3, 40, -5, 7, 2); }, 3, 31},
      {"row outside", [] { BufLineH(0, 0, -1, 10, 7, 1); }, -1, 0},
      {"row clipped", [] { BufLineH(0, -100, 0, 100, 7, 3); }, 62, 0},
      {"rect outside", [] { BufFillRect(0, 70, 0, 80, 5, 7); }, -1, 0},
      {"rect reversed", [] { BufFillRect(0, 5, 0, 4, 5, 7); }, -1, 0},
      {"rect clipped", [] { BufFillRect(0, -10, -10, 2, 1, 7); }, 0, 0},
  };
  for (const Op& op : ops) {
    std::fill(e->pixBuf, e->pixBuf + e->pixCount, 0u);
    e->dirty = 0;
    op.run();
    int written = (int)std::count(e->pixBuf, e->pixBuf + e->pixCount, 7u);
    if (op.x < 0) {
      EXPECT_EQ(0, written) << op.what;
      EXPECT_EQ(0, e->dirty) << op.what;
    } else {
      EXPECT_EQ(7u, Pix(0, op.x, op.y)) << op.what;
      EXPECT_EQ(1, e->dirty) << op.what;
    }
  }
  // A pixel that holds the value already is left alone: no frame is asked for.
  std::fill(e->pixBuf, e->pixBuf + e->pixCount, 7u);
  e->dirty = 0;
  PutBufPixel(0, 3, 3, 7);
  EXPECT_EQ(0, e->dirty);
  PutBufPixel(0, 3, 3, 8);
  EXPECT_EQ(8u, Pix(0, 3, 3));
  EXPECT_EQ(1, e->dirty);
  // The clipped column keeps its step: odd rows from -5 on.
  std::fill(e->pixBuf, e->pixBuf + e->pixCount, 0u);
  BufLineV(0, 3, 40, -5, 7, 2);
  EXPECT_EQ(0u, Pix(0, 3, 0));
  EXPECT_EQ(7u, Pix(0, 3, 1));
  EXPECT_EQ(16, (int)std::count(e->pixBuf, e->pixBuf + e->pixCount, 7u));
  // The clipped rectangle covers columns 0..2 of rows 0..1.
  std::fill(e->pixBuf, e->pixBuf + e->pixCount, 0u);
  BufFillRect(0, -10, -10, 2, 1, 7);
  EXPECT_EQ(6, (int)std::count(e->pixBuf, e->pixBuf + e->pixCount, 7u));

  // Scrolling moves content right and down, refuses a move of the full size, and leaves dirty alone.
  std::fill(e->pixBuf, e->pixBuf + e->pixCount, 0u);
  PutBufPixel(0, 5, 5, 9);
  e->dirty = 0;
  ScrollBuf(0, 2, 3);
  EXPECT_EQ(9u, Pix(0, 7, 8));
  EXPECT_EQ(0u, Pix(0, 5, 5));
  ScrollBuf(0, -2, -3);
  EXPECT_EQ(9u, Pix(0, 5, 5));
  ScrollBuf(0, 64, 0);
  ScrollBuf(0, 0, -32);
  EXPECT_EQ(9u, Pix(0, 5, 5));
  EXPECT_EQ(1, (int)std::count(e->pixBuf, e->pixBuf + e->pixCount, 9u));
  EXPECT_EQ(0, e->dirty);
}

/** A bottom-up source image whose pixel (col, row from the top) holds row * 1000 + col + 1. */
std::vector<uint32_t> Tile(int cols, int rows) {
  std::vector<uint32_t> t(cols * rows);
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) t[(rows - 1 - r) * cols + c] = r * 1000 + c + 1;
  return t;
}

TEST_F(Redraw, BlitsClipAndScale) {
  EditWin* e = Make(0, 1, 1, 0, 0, 0, 256, 128);
  auto written = [e] { return (int)(e->pixCount - std::count(e->pixBuf, e->pixBuf + e->pixCount, 0u)); };
  auto clear = [e] {
    std::fill(e->pixBuf, e->pixBuf + e->pixCount, 0u);
    e->dirty = 0;
  };
  std::vector<uint32_t> t = Tile(32, 16);

  BlitToWin(0, 10, 127, 32, 16, t.data(), 0, 0, 32, 16);  // only the top row fits into the last row
  EXPECT_EQ(32, written());
  EXPECT_EQ(1u, Pix(0, 10, 127));
  EXPECT_EQ(32u, Pix(0, 41, 127));
  EXPECT_EQ(1, e->dirty);

  clear();
  BlitToWin(0, -3, -2, 32, 16, t.data(), 0, 0, 32, 16);
  EXPECT_EQ(29 * 14, written());
  EXPECT_EQ(2 * 1000 + 3 + 1u, Pix(0, 0, 0));

  clear();
  BlitToWin(0, 0, 0, 40, 20, t.data(), 16, 8, 32, 16);  // never reads beyond the source
  EXPECT_EQ(16 * 8, written());

  clear();
  BlitToWinScaled(0, 1, 0, 0, 32, 16, t.data(), 0, 0, 32, 16);  // factor 1 refused
  EXPECT_EQ(0, written());
  EXPECT_EQ(0, e->dirty);
  BlitToWinScaled(0, 2, 250, 126, 32, 16, t.data(), 0, 0, 32, 16);
  EXPECT_EQ(6 * 2, written());
  EXPECT_EQ(1u, Pix(0, 251, 127));
  EXPECT_EQ(2u, Pix(0, 252, 126));
  EXPECT_EQ(1, e->dirty);

  clear();
  std::vector<uint32_t> big = Tile(128, 64);
  BlitToWinScaledFrac(0, 3, 2, 0, 0, 128, 64, big.data(), 0, 0, 128, 64);
  EXPECT_EQ(192 * 96, written());
  EXPECT_NE(0u, Pix(0, 191, 95));
  EXPECT_EQ(0u, Pix(0, 192, 0));
  EXPECT_EQ(0u, Pix(0, 0, 96));
  EXPECT_EQ(1u, Pix(0, 0, 0));
  EXPECT_EQ(2u, Pix(0, 1, 0));
  EXPECT_EQ(2u, Pix(0, 2, 0));
  EXPECT_EQ(63 * 1000 + 128u, Pix(0, 191, 95));
  EXPECT_EQ(1, e->dirty);
}

}  // namespace
