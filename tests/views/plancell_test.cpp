// Track-plan cells: connection bits by code, the plan square at each zoom with its marks and dot, the
// preview form, the device-context helpers, and golden pictures of a small layout in a track-plan view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/farben.h"
#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/blocks.h"
#include "platform/mem.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "support/test_util.h"
#include "views/blockmark.h"
#include "views/dcdraw.h"
#include "views/testwin.h"
#include "views/pixcolor.h"
#include "views/plancell.h"
#include "views/render.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

TEST(TrackConnBits, NormalisationBranches) {
  struct Case {
    uint32_t code, bits;
  } cases[] = {
      {0x0000, 0xC},          {0x4001, 0x3},          {0x1003, 0xC0},         {29184, 0},
      {140, 0x50000C0C},      {143, 0x5000C0C0},      {151, 0x5000C0C0},      {137, 0x50000303},
      {160, 0x3},             {161, 0x3},             {162, 0xC},             {163, 0xC},
      {164, 0x30},            {165, 0x30},            {166, 0xC0},            {167, 0xC0},
      {256, 0xC},             {259, 0xC0},            {260, 0x3},             {263, 0x3},
      {184, 0x2},             {191, 0x40},            {208, 0x3},             {210, 0x3},
      {496, 0x22},            {503, 0x48},            {504, 0x22},            {511, 0x48},
      {12, 0x6000033},        {287, 0xE2},            {303, 0x1200000},       {80, 0x4000C},
      {48, 0x1C},             // a switch: the OR of its direction words (2, 3, 4)
      {34, 0x40C},            // no table row: a straight track through direction pair 2 with its tick
      {264, 0x10000103},      // stop
      {154, 0x1000040C},      // Tp point
      {178, 0x2000040C},      // slow-speed spot
      {193, 0x30000203},      // Rp point
      {200, 0x60000103},      // Dwx point
      {393, 0x40000203},      // signal element of type 10
      {440, 0x00000103},      // signal element of type 1: no mark
  };
  for (const Case& c : cases) EXPECT_EQ(c.bits, TrackConnBits(c.code)) << "code " << c.code;
  EXPECT_EQ(0x1Cu, GetCellDirMask(48));
  EXPECT_EQ(0x03u, GetCellDirMask(264));
}

TEST(TrackConnBits, GraphicSymbolConnections) {
  bool hadTab = SymTab != nullptr;
  if (!hadTab) {
    ASSERT_EQ(0, AllocSymTab());
  }
  const uint32_t code = 12800;
  int slot = SymCodeToIndex(code, 0);
  ASSERT_GE(slot, 0);
  SymRec* saved = SymTab[slot];
  SymRec* rec = (SymRec*)MemAlloc(sizeof(SymRec));
  ASSERT_NE(nullptr, rec);
  memset(rec, 0, sizeof *rec);
  rec->variantCount = 1;
  rec->variants = (SymVariant*)MemAlloc(sizeof(SymVariant));
  memset(rec->variants, 0, sizeof(SymVariant));
  rec->variants[0].blockCount = 1;
  SymBlock& b = rec->variants[0].blocks[0];
  b.flags = SYMF_ATTRS;
  b.attrCount = 3;
  // in 2, out 2: the left and right halves; in 0, out 6: the upper half and the half of direction 7;
  // out missing: only the in half (4).
  const uint8_t in[] = {2, 0, 4}, out[] = {2, 6, 0xFF};
  for (int i = 0; i < 3; i++) b.attrIn[i] = in[i], b.attrOut[i] = out[i];
  SymTab[slot] = rec;
  EXPECT_EQ(0x04u | 0x08u | 0x01u | 0x80u | 0x10u, TrackConnBits(code));
  b.flags = 0;
  EXPECT_EQ(0u, TrackConnBits(code));
  SymTab[slot] = saved;
  FreeSymRec(rec);
  if (!hadTab) FreeSymTab();
}

class Plan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    sim_ = GetSimDisplay();
    SetSimDisplay(0);
    InstallPlanBodies();
  }
  void TearDown() override {
    kept_.Restore();
    SetSimDisplay(sim_);
  }

  /** A track-plan window in slot w with a zeroed buffer. */
  EditWin* Make(int w, int zoom, int width, int height) {
    EditWin* e = OpenTestWin(w, width, height);
    EditView& v = *e->view;
    v.viewMode = 2;
    v.zoom = zoom;
    v.originX = v.originY = 0;
    v.subX = v.subY = 0;
    v.level = 0;
    v.symbolsShown = 1;
    return e;
  }
  /** The cell drawn alone at the window's top-left. */
  void Cell(int w, CellCode code, int sigState = 0) {
    DrawPlanCell(nullptr, w, 0, 0, code, sigState, kLine, PIX_TRANSPARENT, 5, 5, 0);
  }
  static uint32_t Pix(int w, int x, int y) { return WinPixel(w, x, y); }
  /** The pixels of the cell's square, row by row. */
  static std::vector<uint32_t> Square(int w, int n) {
    std::vector<uint32_t> out;
    for (int y = 0; y < n; y++)
      for (int x = 0; x < n; x++) out.push_back(Pix(w, x, y));
    return out;
  }

  static constexpr uint32_t kLine = 0x123456;
  KeptViews kept_;
  int sim_ = 0;
};

// A straight horizontal track in the code range that keeps the level's fill colour.
const CellCode kHoriz = 0x1000;

TEST_F(Plan, HorizontalTrackRowByZoom) {
  Make(0, 1, 20, 20);
  Cell(0, kHoriz);
  uint32_t fill = GetFarbe(132);
  for (int x = 0; x < 16; x++) {
    EXPECT_EQ(kLine, Pix(0, x, 8)) << x;
    EXPECT_EQ(fill, Pix(0, x, 7)) << x;
    EXPECT_EQ(fill, Pix(0, x, 9)) << x;
  }
  EXPECT_EQ(0u, Pix(0, 16, 8));  // nothing beyond the cell
  Make(1, 8, 4, 4);
  Cell(1, kHoriz);
  EXPECT_EQ((std::vector<uint32_t>{fill, fill, kLine, kLine}), Square(1, 2));
}

TEST_F(Plan, StopSquareAndSlowSpotBar) {
  const CellCode stop = 0x1000 | 266, slow = 0x1000 | 178;  // both on horizontal track
  uint32_t fill = GetFarbe(132);
  for (int zoom : {1, 2, 4}) {
    int w = zoom == 1 ? 0 : zoom == 2 ? 1 : 2, C = 8 / zoom;
    Make(w, zoom, 20, 20);
    Cell(w, stop);
    for (int y = C - 2; y <= C + 2; y++)
      for (int x = C - 2; x <= C + 2; x++) {
        bool in = x >= C - 1 && x <= C + 1 && y >= C - 1 && y <= C + 1;
        if (!in && y == C) continue;  // the track itself
        if (x < 0 || y < 0 || x >= 16 / zoom || y >= 16 / zoom) continue;
        EXPECT_EQ(in ? kLine : fill, Pix(w, x, y)) << "zoom " << zoom << " " << x << "," << y;
      }
  }
  Make(3, 8, 4, 4);
  Cell(3, stop);
  EXPECT_EQ(std::vector<uint32_t>(4, kLine), Square(3, 2));  // 2 x 2 at zoom 8

  Cell(0, slow);
  EXPECT_EQ(kLine, Pix(0, 8, 7));  // the bar across the track
  EXPECT_EQ(kLine, Pix(0, 8, 9));
  EXPECT_EQ(fill, Pix(0, 8, 6));
  Cell(3, slow);
  std::vector<uint32_t> withSpot = Square(3, 2);
  Cell(3, kHoriz);
  EXPECT_EQ(Square(3, 2), withSpot);  // no bar at zoom 8
}

TEST_F(Plan, SignalDotWhileTrainsAreNotDrawn) {
  const CellCode sig = 0x1000 | 440;  // a type-1 signal element on vertical track, dot direction 0
  int state = 0;
  bool flipped = (SigAspect(1, state) & 2) != 0;
  Make(0, 1, 20, 20);
  Cell(0, sig, state);
  // Direction 0 lies right of the centre by f = 4, direction 1 left by f + 1; a 2 x 2 dot at zoom 1.
  int u = flipped ? 8 - 5 : 8 + 4;
  for (int k = 0; k < 4; k++) EXPECT_EQ(GetFarbe(222), Pix(0, u + (k & 1), 8 + (k >> 1))) << k;
  EXPECT_EQ(GetFarbe(132), Pix(0, u + 2, 8));
  SetSimDisplay(1);
  Cell(0, sig, state);
  EXPECT_NE(GetFarbe(222), Pix(0, u, 8));
}

TEST_F(Plan, PreviewShowsTicksAndNoMark) {
  const CellCode stop = 0x1000 | 266;  // horizontal: tick 0x400 at the left end
  DrawPlanCell(nullptr, 6, 0, 0, stop, 0, kLine, 0x00ABCDEF, 0, 0, 0);
  auto tile = [](int u, int t) { return CellTile2[(31 - t) * 64 + u]; };
  EXPECT_EQ(0x00ABCDEFu, tile(0, 0));   // the colour given: previews keep it for this code range
  EXPECT_EQ(kLine, tile(2, 8));         // track from the inset O = 2
  EXPECT_EQ(kLine, tile(13, 8));        // to E = 13
  EXPECT_EQ(0x00ABCDEFu, tile(14, 8));
  EXPECT_EQ(0x00ABCDEFu, tile(7, 7));   // no stop square
  EXPECT_EQ(0x00ABCDEFu, tile(9, 9));
  EXPECT_EQ(kLine, tile(4, 6));         // the tick's two strokes from (2, 8)
  EXPECT_EQ(kLine, tile(4, 10));
}

//--- Device-context helpers on a 32-bit memory bitmap

class Dc : public ::testing::Test {
 protected:
  void SetUp() override {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 32;
    bi.bmiHeader.biHeight = -32;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, (void**)&bits_, nullptr, 0);
    ASSERT_NE(nullptr, bmp_);
    old_ = SelectObject(dc_, bmp_);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
    InitDevCapsFor(0, 6 << 16 | 1);
  }
  std::set<std::pair<int, int>> Set(COLORREF c) {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        if (GetPixel(dc_, x, y) == c) s.insert({x, y});
    return s;
  }
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

TEST_F(Dc, DrawLineEndsAndStep) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  DrawLine(dc_, 10, 4, 0, 0, red, 1);  // ends swapped: x runs upward
  std::set<std::pair<int, int>> solid = Set(red);
  EXPECT_EQ(11u, solid.size());
  EXPECT_TRUE(solid.count({0, 0}) && solid.count({10, 4}));
  DrawLine(dc_, 0, 0, 10, 4, blue, 2);  // the first point, then every second
  std::set<std::pair<int, int>> dotted = Set(blue);
  EXPECT_EQ(6u, dotted.size());
  EXPECT_TRUE(dotted.count({0, 0}) && dotted.count({10, 4}));
  for (const auto& p : dotted) EXPECT_EQ(0, p.first % 2) << p.first;
}

TEST_F(Dc, PutPixelOnVersion60FillsARectangle) {
  // A palette-index colour tells the two roads apart: the brush takes only the low 24 bits.
  const COLORREF pal = 0x01000005;
  InitDevCapsFor(0, 6 << 16);
  PutPixel(dc_, 3, 3, pal);
  EXPECT_EQ(RGB(5, 0, 0), GetPixel(dc_, 3, 3));
  EXPECT_EQ(1u, Set(RGB(5, 0, 0)).size());
  InitDevCapsFor(0, 6 << 16 | 1);
  PutPixel(dc_, 4, 4, pal);
  EXPECT_NE(RGB(5, 0, 0), GetPixel(dc_, 4, 4));
  EXPECT_EQ(0, GetDibToDev());
}

//--- Golden pictures: one small layout in a track-plan view at zooms 1, 2, 4 and 8, tolerance zero.


/** Straight and curved track, a switch, a crossing, stops, marks, signals, a depot track, symbols, a grid and a block. */
void PlanLayout() {
  for (int x = 1; x < 20; x++) SetNetz(x, 3, 0, 0x0000);
  for (int y = 4; y < 16; y++) SetNetz(10, y, 0, 0x0001);
  SetNetz(10, 3, 0, 46);           // a crossing
  SetNetz(14, 3, 0, 48);           // a switch
  SetNetz(15, 4, 0, 0x0002);       // diagonals
  SetNetz(16, 5, 0, 0x0002);
  SetNetz(17, 6, 0, 26);
  SetNetz(5, 3, 0, 266);           // stop
  SetNetz(6, 3, 0, 0x1000 | 178);  // slow-speed spot
  SetNetz(7, 3, 0, 194);           // Rp point
  SetNetz(8, 3, 0, 202);           // Dwx point
  SetNetz(10, 8, 0, 393);          // signal element of type 10
  SetNetz(10, 10, 0, 440);         // signal element of type 1
  SetNetz(10, 12, 0, 0x0001 | CC_FLAG);  // a reserved cell
  SetNetz(3, 8, 0, 136);           // depot track
  for (int i = 0; i < 8; i++) SetNetz(2 + i, 14, 0, (CellCode)(288 + i));
  SetNetz(12, 10, 0, 0x1800);
  SetNetz(13, 10, 0, 0x2000);
  SetNetz(14, 10, 0, 0x3005);
  SetNetz(15, 10, 0, 0xDA00);
  SetNetz(16, 10, 0, 0xC100);
  SetNetz(17, 10, 0, CC_SEE1);
  SetNetz(17, 10, -1, 0x0000);
  RasterGrid g{0, 0, 8, 8, 4, 4, 1};
  SetRasterGrid(&g);
  SetBlock(12, 12, 0, 16, 14, 0, 0);
  BlockMode(6);
}


TEST_F(Plan, GoldenPictures) {
  ASSERT_NE(nullptr, _wgetenv(L"ZORV_TEST_DATA")) << "ZORV_TEST_DATA is not set";
  PlanLayout();
  int w = 0;
  for (int zoom : {1, 2, 4, 8}) {
    Make(w, zoom, 20 * 16 / zoom, 16 * 16 / zoom);
    RedrawArea(w, 0, 0, 20 * 16 / zoom - 1, 16 * 16 / zoom - 1);
    EXPECT_TRUE(MatchesGolden(w++, L"plan_z" + std::to_wstring(zoom) + L".ppm")) << "zoom " << zoom;
  }
}

}  // namespace
