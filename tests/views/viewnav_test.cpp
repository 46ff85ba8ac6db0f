// View navigation and the position history on stand-in windows whose mode bodies record the pixel
// rectangles they are asked to redraw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "network/netz.h"
#include "platform/chunkstream.h"
#include "views/poshist.h"
#include "views/render.h"
#include "views/testwin.h"
#include "views/viewnav.h"

namespace {

struct Area {
  int l, t, r, b;
  bool operator==(const Area& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};
std::vector<Area> gAreas;

void RecArea(int, int l, int t, int r, int b) { gAreas.push_back({l, t, r, b}); }

const int W = 3;  // the slot the tests use

class ViewNav : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, FileInit());
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    static const RedrawBodies kRec = {RecArea, RecArea, RecArea, nullptr, nullptr, nullptr};
    SetRedrawBodies(&kRec);
    active_ = GetActiveView();
    Make(1, 1, 40 * 32, 30 * 16);
  }
  void TearDown() override {
    SetRedrawBodies(nullptr);
    SetActiveView(active_);
    delete[] v().history;
    v().history = nullptr;
    kept_.Restore();
  }

  /** Slot W as a window of mode and zoom, width x height pixels, with its cells and a history block. */
  void Make(int mode, int zoom, int width, int height) {
    EditWin* e = GetEditWin(W);
    if (!e->hwnd) {
      e = OpenTestWin(W, width, height);
    } else if (e->clientW != width || e->clientH != height) {
      delete[] e->pixBuf;
      e->clientW = width;
      e->clientH = height;
      e->pixCount = width * height;
      e->pixBuf = new uint32_t[e->pixCount]();
    }
    EditView& view = *e->view;
    view.viewMode = mode;
    view.zoom = zoom;
    if (mode == 1) {
      view.cellsX = (width / zoom + 31) / 32;
      view.cellsY = (height / zoom + 15) / 16;
    } else if (mode == 2) {
      view.cellsX = (width * zoom + 15) / 16;
      view.cellsY = (height * zoom + 15) / 16;
    } else {
      view.cellsX = width * zoom;
      view.cellsY = height * zoom;
    }
    view.originX = view.originY = 100;
    view.cursorX = view.cursorY = 110;
    view.level = 0;
    view.subX = view.subY = 0;
    if (!view.history) view.history = new uint32_t[3 * POSHIST_ENTRIES]();
    view.histIndex = view.histEnd = 0;
    SetActiveView(W);
    gAreas.clear();
  }
  static EditView& v() { return *GetEditView(W); }
  static EditWin& e() { return *GetEditWin(W); }
  static Area Whole() { return {0, 0, e().clientW - 1, e().clientH - 1}; }
  static int Entries() { return v().histEnd / 3; }

  KeptViews kept_;
  int active_ = -1;
};

TEST_F(ViewNav, SingleStepsScrollAtTheEdgeMargin) {
  struct Case {
    int (*step)(int);
    int x, origin, wantX, wantOrigin;
    const char* what;
  } cases[] = {
      {CursorRight, 65535, 65496, 65535, 65496, "right at the raster's end"},
      {CursorRight, 135, 100, 136, 101, "136 >= 100 + 40 - 4"},
      {CursorRight, 134, 100, 135, 100, "inside the margin"},
      {CursorLeft, 104, 100, 103, 99, "103 < 100 + 4"},
      {CursorLeft, 105, 100, 104, 100, "inside the margin"},
      {CursorLeft, 0, 0, 0, 0, "left at cell 0"},
  };
  for (const Case& c : cases) {
    Make(1, 1, 40 * 32, 30 * 16);
    v().cursorX = c.x;
    v().originX = c.origin;
    EXPECT_EQ(c.step(W), 1) << c.what;
    EXPECT_EQ(v().cursorX, c.wantX) << c.what;
    EXPECT_EQ(v().originX, c.wantOrigin) << c.what;
    EXPECT_EQ(Entries(), c.wantX != c.x ? 1 : 0) << c.what;
  }
}

TEST_F(ViewNav, SubCellScrollShiftsTheBufferAndRedrawsExactlyTheUncoveredStrips) {
  // At the right border a cell to the right is no scroll at all.
  v().originX = 65536 - 40;
  EXPECT_EQ(ScrollSubCell(W, 32, 0), 0);
  EXPECT_EQ(v().originX, 65536 - 40);
  EXPECT_TRUE(gAreas.empty());

  Make(1, 1, 40 * 32, 30 * 16);
  v().subX = 28;
  int H = e().clientH, Wd = e().clientW;
  e().pixBuf[(H - 1 - 20) * Wd + 10] = 0x123456;  // pixel (10, 20)
  // 28 + 8 = 36: one cell back with 4 left over; 24 pixels of offset and a cell, 8 pixels right.
  // Up by one cell: 16 rows down.
  EXPECT_EQ(ScrollSubCell(W, -8, -16), 0x101);
  EXPECT_EQ(v().originX, 99);
  EXPECT_EQ(v().originY, 99);
  EXPECT_EQ(v().subX, 4);
  EXPECT_EQ(v().subY, 0);
  EXPECT_EQ(WinPixel(W, 18, 36), 0x123456u);
  std::vector<Area> want = {{0, 0, 7, H - 1}, {0, 0, Wd - 1, 15}};
  EXPECT_EQ(gAreas, want);

  // Zoom 2 in the track plan: a carry there is 16 zoom-1 pixels, 8 window pixels.
  Make(2, 2, 640, 320);
  EXPECT_EQ(ScrollSubCell(W, 0, 16), 0x100);
  want = {{0, 320 - 8, 639, 319}};
  EXPECT_EQ(gAreas, want);
}

TEST_F(ViewNav, GotoPosRecentresOnlyNearAnEdge) {
  EXPECT_EQ(GotoPos(W, 120, 115, -1), 1);
  EXPECT_EQ(v().originX, 100);
  EXPECT_EQ(v().originY, 100);
  EXPECT_EQ(v().level, -1);
  ASSERT_EQ(gAreas.size(), 1u);
  EXPECT_EQ(gAreas[0], Whole());

  EXPECT_EQ(GotoPos(W, 10, 10, 0), 1);
  EXPECT_EQ(v().originX, 0);
  EXPECT_EQ(v().originY, 0);
  // Right of the view: the target lands half a view from the left edge, but no further than the end.
  EXPECT_EQ(GotoPos(W, 65535, 500, 0), 1);
  EXPECT_EQ(v().originX, 65536 - 40);
  EXPECT_EQ(v().originY, 500 - 15 + 1);

  const int bad[][3] = {{65536, 0, 0}, {-1, 0, 0}, {0, 65536, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -5}};
  for (const auto& b : bad) {
    gAreas.clear();
    int n = Entries();
    EXPECT_EQ(GotoPos(W, b[0], b[1], b[2]), 0);
    EXPECT_EQ(v().cursorX, 65535);
    EXPECT_TRUE(gAreas.empty());
    EXPECT_EQ(Entries(), n);
  }
}

TEST_F(ViewNav, PagesShiftTheTrackPlanAndClampAtTheRaster) {
  Make(2, 1, 640, 320);  // 40 x 20 cells, page step 19
  EXPECT_EQ(PageStepX(W), 19);
  PageLeft(W, 0);
  EXPECT_EQ(v().originX, 81);
  EXPECT_EQ(v().cursorX, 91);
  std::vector<Area> want = {{0, 0, 303, 319}};
  EXPECT_EQ(gAreas, want);

  Make(2, 1, 640, 320);
  v().originX = 5;
  v().cursorX = 10;
  v().subX = 12;
  PageLeft(W, 0);
  EXPECT_EQ(v().originX, 0);
  EXPECT_EQ(v().cursorX, 0);
  EXPECT_EQ(v().subX, 0);
  want = {Whole()};
  EXPECT_EQ(gAreas, want);

  // A grid step wider than the window less 8 pixels is no shift: all is drawn anew.
  Make(2, 1, 640, 320);
  RasterGrid g;
  GetRasterGrid(&g);
  g.majorY = 100;
  ASSERT_EQ(SetRasterGrid(&g), 0);
  PageDown(W, 1);
  EXPECT_EQ(v().originY, 200);
  EXPECT_EQ(gAreas, want);

  Make(1, 1, 40 * 32, 30 * 16);
  v().originX = 65496 - 10;
  v().cursorX = 65530;
  PageRight(W, 0);
  EXPECT_EQ(v().originX, 65496);
  EXPECT_EQ(v().cursorX, 65535);
}

TEST_F(ViewNav, LevelsStopAtTheirLimitsWithoutHistory) {
  EXPECT_EQ(LevelUp(W), 1);
  EXPECT_EQ(Entries(), 0);
  EXPECT_TRUE(gAreas.empty());
  EXPECT_EQ(LevelDown(W), 0);
  EXPECT_EQ(v().level, -1);
  EXPECT_EQ(Entries(), 1);
  ASSERT_EQ(gAreas.size(), 1u);
  v().level = -4;
  EXPECT_EQ(LevelDown(W), 1);
  EXPECT_EQ(v().level, -4);
}

// At the raster's end the pixel map's cursor stays, but a cursor out of the view still brings the view to it.
TEST_F(ViewNav, PixelMapStepAtTheRasterEndStillScrollsToTheCursor) {
  struct Case {
    int (*step)(int);
    bool x;
    int at, wantOrigin;
    const char* what;
  } cases[] = {
      {CursorRight, true, 65535, 65536 - 40, "right"},
      {CursorLeft, true, 0, 0, "left"},
      {CursorDown, false, 65535, 65536 - 30, "down"},
      {CursorUp, false, 0, 0, "up"},
  };
  for (const Case& c : cases) {
    Make(3, 1, 40, 30);  // origin 100, 100
    (c.x ? v().cursorX : v().cursorY) = c.at;
    EXPECT_EQ(c.step(W), 1) << c.what;
    EXPECT_EQ(c.x ? v().cursorX : v().cursorY, c.at) << c.what;
    EXPECT_EQ(c.x ? v().originX : v().originY, c.wantOrigin) << c.what;
    EXPECT_EQ(Entries(), 0) << c.what;  // the cursor did not move
  }
}

TEST_F(ViewNav, GotoStartPosTakesTheLayoutsStart) {
  StartPosFn old = SetStartPosHook([](int* x, int* y, int* z) { *x = 700, *y = 800, *z = -2; });
  GotoStartPos(W);
  EXPECT_EQ(v().cursorX, 700);
  EXPECT_EQ(v().cursorY, 800);
  EXPECT_EQ(v().level, -2);
  GotoStartPos(W);  // there already: no entry of the same place
  EXPECT_EQ(Entries(), 1);
  SetStartPosHook(old);
}

TEST_F(ViewNav, RandomMovesKeepCursorAndOriginInTheRaster) {
  srand(70);
  const int modes[][3] = {{1, 1, 0}, {1, 4, 0}, {2, 1, 0}, {2, 8, 0}, {3, 1, 0}, {3, 4, 0}};
  for (const auto& m : modes) {
    Make(m[0], m[1], 320, 160);
    for (int i = 0; i < 3000; i++) {
      int r = rand() % 14;
      switch (r) {
        case 0: CursorRight(W); break;
        case 1: CursorLeft(W); break;
        case 2: CursorDown(W); break;
        case 3: CursorUp(W); break;
        case 4: StepCursor(W, rand() % 3 - 1, rand() % 3 - 1); break;
        case 5: ScrollSubCell(W, rand() % 65 - 32, rand() % 33 - 16); break;
        case 6: (rand() & 1) ? PageRight(W, 0) : PageLeft(W, 0); break;
        case 7: (rand() & 1) ? PageDown(W, 0) : PageUp(W, 0); break;
        case 8: GotoPos(W, rand() % 3 ? rand() % 65536 : 65535 * (rand() & 1), rand() % 65536, -(rand() % 5)); break;
        case 9: (rand() & 1) ? LevelUp(W) : LevelDown(W); break;
        case 10: SetCursorXY(W, rand() % 65536, rand() % 65536); break;
        case 11: HistBack(); break;
        case 12: HistForward(); break;
        default: for (int k = 0; k < 50; k++) (rand() & 1) ? CursorRight(W) : CursorDown(W);
      }
      const EditView& s = v();
      ASSERT_TRUE(s.cursorX >= 0 && s.cursorX <= 65535 && s.cursorY >= 0 && s.cursorY <= 65535)
          << "mode " << m[0] << " op " << r;
      ASSERT_TRUE(s.level >= -4 && s.level <= 0);
      ASSERT_TRUE(s.originX >= 0 && s.originX <= 65536 - s.cellsX && s.originY >= 0 && s.originY <= 65536 - s.cellsY)
          << "mode " << m[0] << " op " << r << " origin " << s.originX << "," << s.originY;
      ASSERT_TRUE(s.subX >= 0 && s.subX < 32 && s.subY >= 0 && s.subY < 16);
      ASSERT_TRUE(s.histIndex >= 0 && s.histIndex <= s.histEnd && s.histEnd <= 3 * POSHIST_ENTRIES);
    }
  }
}

//--- Position history

TEST_F(ViewNav, HistoryKeepsTheLast1024Places) {
  for (int i = 1; i <= 1025; i++) SetCursorXY(W, 1000 + i, 2000);
  EXPECT_EQ(Entries(), 1024);
  int backs = 0;
  while (HistCanBack(W)) {
    HistBack();
    backs++;
  }
  EXPECT_EQ(backs, 1024);
  // The very first place (110) was dropped; the oldest kept is the first move's.
  EXPECT_EQ(v().cursorX, 1001);
  EXPECT_EQ(HistCanForward(W), 1);
}

TEST_F(ViewNav, BackAndForwardRetraceAndAMoveCutsTheForwardPart) {
  SetCursorXY(W, 500, 600);   // 110 recorded
  GotoPos(W, 9000, 9000, -1);  // 500 recorded
  HistBack();
  EXPECT_EQ(v().cursorX, 500);
  EXPECT_EQ(v().level, 0);
  HistBack();
  EXPECT_EQ(v().cursorX, 110);
  EXPECT_EQ(HistCanBack(W), 0);
  HistForward();
  EXPECT_EQ(v().cursorX, 500);
  HistForward();
  EXPECT_EQ(v().cursorX, 9000);
  EXPECT_EQ(v().level, -1);
  EXPECT_EQ(HistCanForward(W), 0);
  // Back after forward comes to the same places again.
  HistBack();
  EXPECT_EQ(v().cursorX, 500);
  HistBack();
  EXPECT_EQ(v().cursorX, 110);
  EXPECT_EQ(Entries(), 2);  // nothing recorded while replaying
  HistForward();
  SetCursorXY(W, 7, 7);
  EXPECT_EQ(HistCanForward(W), 0);
  EXPECT_EQ(Entries(), 2);
  HistBack();
  EXPECT_EQ(v().cursorX, 500);
  PosHistClear();
  EXPECT_EQ(HistCanBack(W), 0);
  EXPECT_EQ(HistCanForward(W), 0);
}

TEST_F(ViewNav, BackToANeighbourAtTheEdgeScrollsOneCell) {
  SetCursorXY(W, 137, 110);
  SetCursorXY(W, 136, 110);  // 137 recorded
  gAreas.clear();
  HistBack();
  EXPECT_EQ(v().cursorX, 137);
  EXPECT_EQ(v().originX, 101);  // a jump would centre it: 118
  std::vector<Area> want = {{40 * 32 - 32, 0, 40 * 32 - 1, 30 * 16 - 1}};
  EXPECT_EQ(gAreas, want);
}

}  // namespace
