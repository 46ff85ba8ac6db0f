// Symbol and vehicle previews drawn into a device context (a 32-bit DIB section read back pixel by
// pixel), the icon height and the picture extents of synthetic symbols, the switches every preview
// puts back, and the vehicle pieces laid over the cells of an icon or a row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/farben.h"
#include "graphics/fzg.h"
#include "graphics/hgr.h"
#include "graphics/symcode.h"
#include "platform/blocks.h"
#include "network/dispflags.h"
#include "sim/zugdraw.h"
#include "support/dibcanvas.h"
#include "views/celltile.h"
#include "views/compose.h"
#include "views/fakesym.h"
#include "views/pixcolor.h"
#include "views/preview.h"

namespace {

const PixColor kSym = 0x00C02020, kSym2 = 0x0020C020;
PixColor SymPix(int, int) { return kSym; }
PixColor Sym2Pix(int, int) { return kSym2; }

const uint32_t kTall = 0xD900 + 20, kLow = 0xD900 + 21, kBox = 0xD900 + 22, kPlain = 0xD900 + 23;
const uint32_t kSet = 0x00588800, kLong = kSet | 1, kShort = kSet | 2, kUnknown = kSet | 9;
const uint32_t SENTINEL = 0x00ABCDEF;

/** A canvas filled with the sentinel. */
class Canvas : public DibCanvas {
 public:
  Canvas(int w, int h) : DibCanvas(w, h, SENTINEL) {}
};

/** The preview switches as one value, to compare before, during and after. */
struct Switches {
  int hgr, sigK, lwx, mark0, mark1;
  bool operator==(const Switches& o) const {
    return hgr == o.hgr && sigK == o.sigK && lwx == o.lwx && mark0 == o.mark0 && mark1 == o.mark1;
  }
};
Switches Now() { return {GetHgrShown(), GetShowSigElemK(), GetShowLwx(), GetFwH2O(), GetFwBus()}; }
void Set(const Switches& s) {
  SetHgrShown(s.hgr);
  SetShowSigElemK(s.sigK);
  SetShowLwx(s.lwx);
  SetFwH2O(s.mark0);
  SetFwBus(s.mark1);
}

Switches gSeen;  // the switches while the last tile was composed
bool gComposed = false;
void SeeSwitches(int, int, int) { gSeen = Now(), gComposed = true; }

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(held_.ok());
    ASSERT_EQ(0, InitTileDCs());
    kept_ = Now();
    dayNight_ = GetTagNachtOpt();
    SetTagNachtOpt(0);
    fill_ = GetFarbe(131) & 0xFFFFFF;

    set_->id = kSet;
    Vehicle(1, 40, 4);
    Vehicle(2, 20, 10);  // its end view is deep enough to rise above a cell it starts 12 units into
    InsertFzgSatz(set_.get(), 1);
  }
  void TearDown() override {
    SetFzgSatzList(set_->next);
    ResetFzgSatzCache();
    SetTileBgHook(nullptr);
    SetTagNachtOpt(dayNight_);
    Set(kept_);
  }

  /** A vehicle with zoom-1 pictures whose pixels tell slot, row and column. */
  void Vehicle(int k, int len, int d) {
    FzgRec& f = set_->fzg[set_->count++];
    f.length = len;
    f.index = (uint8_t)k;
    for (int m = 0; m < 3; m++) f.markStart[m] = 0xFFFF, f.markKind[m] = 0xFF;
    const int h = 10, w = 8;
    f.geom[0] = {h, w, d};
    for (int sl = 0; sl < 16; sl++) {
      const bool side = sl <= 1 || sl == 8 || sl == 9 || sl >= 12;
      const bool half = sl == 2 || sl == 4 || sl == 10 || sl == 11;
      const int cols = side ? len : w, rows = side ? h : half ? len / 2 : d;
      pics_.emplace_back(cols * rows);
      for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) pics_.back()[r * cols + c] = (uint32_t)(k << 20 | (sl + 1) << 14 | r << 7 | c);
      f.pics[0].slot[sl] = pics_.back().data();
    }
  }

  SymTabHeld held_;
  Switches kept_{};
  int dayNight_ = 0;
  uint32_t fill_ = 0;
  std::unique_ptr<FzgSetRec> set_{new FzgSetRec{}};
  std::vector<std::vector<uint32_t>> pics_;
};

TEST_F(Preview, ExtentsTakeTheZoomFallbacksAndThePlaneClamps) {
  const int slot = GrSymCodeToIndex(kBox);
  struct Part {
    int zi, x, y, w, h, plane;
  };
  const struct {
    const char* what;
    std::vector<Part> parts;
    int zoom, rc, x0, x1, y0, y1;
  } cases[] = {
      {"zoom 1", {{0, 2, 3, 10, 20, 2}}, 1, 0, 2, 11, 3, 22},
      {"zoom-1 parts only: zoom 2 doubles", {{0, 2, 3, 10, 20, 2}}, 2, 0, 4, 22, 6, 44},
      {"zoom-1 parts only: zoom 4 times 4", {{0, 2, 3, 10, 20, 2}}, 4, 0, 8, 44, 12, 88},
      {"zoom 2 own parts", {{0, 2, 3, 10, 20, 2}, {1, 1, 1, 30, 30, 2}}, 2, 0, 1, 30, 1, 30},
      {"zoom 4 from the zoom-2 parts", {{0, 2, 3, 10, 20, 2}, {1, 1, 1, 30, 30, 2}}, 4, 0, 2, 60, 2, 60},
      {"plane 1 at y 4: low y 16", {{0, 0, 4, 32, 20, 1}}, 1, 0, 0, 31, 16, 23},
      {"plane 1 high y at most 31", {{0, 0, 4, 32, 60, 1}}, 1, 0, 0, 31, 16, 31},
      {"plane 1 at zoom 2: 32..63", {{0, 0, 4, 32, 20, 1}, {1, 0, 8, 64, 80, 1}}, 2, 0, 0, 63, 32, 63},
      {"plane 5 high y at most 15", {{0, 0, -4, 32, 40, 5}}, 1, 0, 0, 31, -4, 15},
      {"united over the parts", {{0, 0, 0, 4, 4, 2}, {0, 20, -6, 4, 30, 3}}, 1, 0, 0, 23, -6, 23},
      {"plane 1 wholly in its own cell never shows", {{0, 0, 0, 8, 8, 1}}, 1, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    FakeSym sym(slot, 1);
    int n[3] = {0, 0, 0};
    for (const Part& p : c.parts) sym.Add(0, {0, n[p.zi]++, p.zi, p.x, p.y, p.w, p.h, p.plane, SymPix});
    int x0 = -99, x1 = -99, y0 = -99, y1 = -99;
    ASSERT_EQ(c.rc, GetSymExtent(kBox, 0, c.zoom, &x0, &x1, &y0, &y1)) << c.what;
    if (c.rc) continue;
    EXPECT_EQ(c.x0, x0) << c.what;
    EXPECT_EQ(c.x1, x1) << c.what;
    EXPECT_EQ(c.y0, y0) << c.what;
    EXPECT_EQ(c.y1, y1) << c.what;
  }
  // No picture: no extent, and the united extent is the whole cell.
  SlotCleared cleared(slot);
  int x0 = -99, x1 = -99, y0 = -99, y1 = -99;
  EXPECT_EQ(1, GetSymExtent(kBox, 0, 1, &x0, &x1, &y0, &y1));
  EXPECT_EQ(1, GetSymExtent(0xC000, 0, 1, &x0, &x1, &y0, &y1));
  EXPECT_EQ(1, GetSymExtent(0x10000 | kBox, 0, 1, &x0, &x1, &y0, &y1));
  EXPECT_EQ(-99, x0);
  EXPECT_EQ(0, GetSymExtentAll(kBox, 0, 2, &x0, &x1, &y0, &y1));
  EXPECT_EQ(0, x0);
  EXPECT_EQ(63, x1);
  EXPECT_EQ(0, y0);
  EXPECT_EQ(31, y1);
}

TEST_F(Preview, IconHeightInWholeCellsNegativeWhenReachingBelow) {
  FakeSym tall(GrSymCodeToIndex(kTall), 1);
  tall.Add(0, {0, 0, 0, 4, 0, 4, 56, 2, SymPix});  // rises 40 pixels above its cell
  FakeSym low(GrSymCodeToIndex(kLow), 1);
  low.Add(0, {0, 0, 0, 4, -10, 4, 26, 2, SymPix});  // reaches 10 pixels below
  FakeSym plain(GrSymCodeToIndex(kPlain), 1);
  plain.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, SymPix});
  const struct {
    uint32_t code;
    int s, want;
  } cases[] = {
      {kTall, 1, 64}, {kTall, 2, 128}, {kLow, 1, -32}, {kLow, 2, -64}, {kPlain, 1, 16}, {kPlain, 4, 64},
      {0xC000, 1, 16},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, GetSymIconHeight(c.code, 0, c.s)) << std::hex << c.code << " s " << c.s;
}

TEST_F(Preview, IconDrawsEveryRowItsPictureCovers) {
  FakeSym tall(GrSymCodeToIndex(kTall), 1);
  tall.Add(0, {0, 0, 0, 4, 0, 4, 56, 2, SymPix});
  FakeSym low(GrSymCodeToIndex(kLow), 1);
  low.Add(0, {0, 0, 0, 4, -10, 4, 26, 2, SymPix});
  const int top = 64;  // the top of the symbol's own cell in the canvas
  {
    // Four tiles from the cell up: columns 4..7 carry the picture's 56 rows, the rest is the empty fill.
    Canvas cv(32, 96);
    DrawSymIcon(cv.dc(), 0, top, 0, kTall, 0, 1, 0);
    for (int up = 0; up < 64; up++) {
      const int y = top + 15 - up;
      EXPECT_EQ(up < 56 ? kSym : fill_, cv.At(5, y)) << "row " << up;
      EXPECT_EQ(fill_, cv.At(20, y)) << "row " << up;
    }
    EXPECT_EQ(SENTINEL, cv.At(5, top + 16));  // nothing below the cell
  }
  {
    // A height limit of 32 keeps only the cell's own row.
    Canvas cv(32, 96);
    DrawSymIcon(cv.dc(), 0, top, 32, kTall, 0, 1, 0);
    EXPECT_EQ(kSym, cv.At(5, top));
    EXPECT_EQ(SENTINEL, cv.At(5, top - 1));
  }
  {
    // Reaching below: the row under the cell shows the picture's lowest ten rows.
    Canvas cv(32, 96);
    DrawSymIcon(cv.dc(), 0, top, 0, kLow, 0, 1, 0);
    for (int r = 0; r < 16; r++) EXPECT_EQ(r < 10 ? kSym : fill_, cv.At(5, top + 16 + r)) << "row " << r;
    EXPECT_EQ(kSym, cv.At(5, top));
    EXPECT_EQ(SENTINEL, cv.At(5, top - 1));
  }
  {
    // With sides: three columns; the picture only in the middle one, at scale 2 twice as large.
    Canvas cv(192, 96);
    DrawSymIcon(cv.dc(), 0, 32, 0, kLow, 0, 2, 1);
    EXPECT_EQ(kSym, cv.At(64 + 10, 32));
    EXPECT_EQ(kSym, cv.At(64 + 10, 32 + 32 + 19));
    EXPECT_EQ(fill_, cv.At(64 + 10, 32 + 32 + 20));
    EXPECT_EQ(fill_, cv.At(10, 32));
    EXPECT_EQ(fill_, cv.At(128 + 10, 32 + 32));
  }
  {
    // Another scale draws nothing.
    Canvas cv(32, 96);
    DrawSymIcon(cv.dc(), 0, top, 0, kTall, 0, 3, 0);
    EXPECT_TRUE(cv.Untouched());
  }
}

TEST_F(Preview, FinishedTileOfTheRowAboveMatchesItsGolden) {
  // A symbol whose plane-2 part rises into the row above and whose plane-1 part shows only there.
  FakeSym sym(GrSymCodeToIndex(kBox), 1);
  sym.Add(0, {0, 0, 0, 2, 8, 4, 12, 2, SymPix});    // rows 8..19: four rows into the row above
  sym.Add(0, {0, 1, 0, 10, 12, 6, 8, 1, Sym2Pix});  // rows 12..19: only 16..19 drawn
  static const char* const kGolden[16] = {
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "................................", "................................", "................................",
      "..####....######................", "..####....######................", "..####....######................",
      "..####....######................",
  };
  Canvas cv(32, 16);
  DrawSymTile(cv.dc(), 0, 0, kBox, 0, 0, 16, 0, 0xC000, 0, 0, PSEUDO_WND_FIRST);
  for (int t = 0; t < 16; t++)
    for (int u = 0; u < 32; u++) {
      const char g = kGolden[t][u];
      const uint32_t want = g == '#' ? (u < 8 ? kSym : kSym2) : fill_;
      EXPECT_EQ(want, CellTile1[(15 - t) * 32 + u]) << "tile (" << u << ", " << t << ")";
      EXPECT_EQ(want, cv.At(u, t)) << "dc (" << u << ", " << t << ")";
    }
}

TEST_F(Preview, EveryPreviewPutsItsSwitchesBack) {
  FakeSym tall(GrSymCodeToIndex(kTall), 1);
  tall.Add(0, {0, 0, 0, 4, 0, 4, 56, 2, SymPix});
  SetTileBgHook(SeeSwitches);
  Canvas cv(256, 128);
  const HDC dc = cv.dc();
  const uint32_t ids[] = {kLong, kShort, 0}, flags[] = {4, 4, 0};
  const ZugPiecePos pos[] = {{0, 31, 0}};
  const uint32_t codes[] = {kLong, 0}, dirs[] = {8};
  // Vehicles fill every cell here: an empty cell is drawn as a symbol icon, with the icon's switches.
  const struct {
    const char* what;
    std::function<void()> draw;
    bool icon, composes;
  } cases[] = {
      {"symbol tile", [&] { DrawSymTile(dc, 0, 32, kTall, 0, 0, 0, 0, 0xC000, 0, 0, 6); }, false, true},
      {"symbol tile of no window", [&] { DrawSymTile(dc, 0, 32, kTall, 0, 0, 0, 0, 0xC000, 0, 0, 10); }, false, false},
      {"side tile", [&] { DrawSymTileSide(dc, 0, 32, kTall, 0, 0, -32, 16, 0, 0xC000, 0, 0, 7); }, false, true},
      {"icon", [&] { DrawSymIcon(dc, 0, 64, 0, kTall, 0, 1, 1); }, true, true},
      {"icon of a wrong scale", [&] { DrawSymIcon(dc, 0, 64, 0, kTall, 0, 5, 0); }, true, false},
      {"icon under its height limit", [&] { DrawSymIcon(dc, 0, 64, 16, kTall, 0, 1, 0); }, true, false},
      {"vehicle tile", [&] { DrawFzgTile(dc, 0, 32, codes, nullptr, dirs, pos, 1); }, false, true},
      {"vehicle icon", [&] { DrawFzgIcon(dc, 0, 32, 2, 1, kLong, 8); }, false, true},
      {"unknown vehicle", [&] { DrawFzgIcon(dc, 0, 32, 3, 1, kUnknown, 8); }, false, false},
      {"vehicle without a side", [&] { DrawFzgIcon(dc, 0, 32, 3, 1, kLong, 1); }, false, false},
      {"vehicle row", [&] { DrawFzgRow(dc, 0, 32, 2, 0, ids, flags); }, false, true},
      {"end view", [&] { DrawFzgEndIcon(dc, 0, 32, 2, kShort, 1); }, false, true},
      {"end view without an end flag", [&] { DrawFzgEndIcon(dc, 0, 32, 1, kShort, 4); }, false, false},
  };
  const Switches before[] = {{1, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 0, 1, 1, 0}};
  for (const auto& c : cases)
    for (const Switches& b : before) {
      Set(b);
      gComposed = false;
      c.draw();
      EXPECT_TRUE(Now() == b) << c.what;
      ASSERT_EQ(c.composes, gComposed) << c.what;
      if (!gComposed) continue;
      EXPECT_EQ(0, gSeen.hgr) << c.what;  // the background is the layout's, never a preview's
      if (c.icon) EXPECT_TRUE(gSeen == (Switches{0, 1, 1, 1, 1})) << c.what;
      else EXPECT_TRUE(gSeen == (Switches{0, b.sigK, b.lwx, b.mark0, b.mark1})) << c.what;
    }
}

/** The expected picture of cells drawn one by one with `DrawFzgTile` (or an empty icon where no piece is given). */
struct CellPieces {
  int cell;  // column of the canvas, 32 pixels each
  std::vector<uint32_t> codes, dirs;
  std::vector<ZugPiecePos> pos;
};
void DrawExpected(HDC dc, const std::vector<CellPieces>& cells, int count, int y) {
  for (int i = 0; i < count; i++) {
    const CellPieces* p = nullptr;
    for (const CellPieces& c : cells)
      if (c.cell == i) p = &c;
    if (!p) {
      DrawSymIcon(dc, 32 * i, y, 0, 0xC000, 0, 1, 0);
      continue;
    }
    std::vector<uint32_t> codes = p->codes;
    codes.push_back(0);
    DrawFzgTile(dc, 32 * i, y, codes.data(), nullptr, p->dirs.data(), p->pos.data(), 1);
  }
}

TEST_F(Preview, VehicleIconFillsItsCellsFromTheFront) {
  // Length 40 facing left over two cells: the right cell units 0..31, the left one 32..39.
  Canvas got(96, 16), want(96, 16), empty(96, 16);
  EXPECT_EQ(40, DrawFzgIcon(got.dc(), 0, 0, 2, 1, kLong, 8));
  DrawExpected(want.dc(), {{1, {kLong}, {8}, {{0, 31, 0}}}, {0, {kLong}, {8}, {{32, 39, 0}}}}, 2, 0);
  DrawExpected(empty.dc(), {}, 2, 0);
  EXPECT_EQ(want.Rect(0, 0, 96, 16), got.Rect(0, 0, 96, 16));
  EXPECT_NE(empty.Rect(0, 0, 32, 16), got.Rect(0, 0, 32, 16));  // the tail shows in the left cell
  // Facing right over three cells: from the left, the third cell empty.
  Canvas right(96, 16), rightWant(96, 16);
  EXPECT_EQ(40, DrawFzgIcon(right.dc(), 0, 0, 3, 1, kLong, 4));
  DrawExpected(rightWant.dc(), {{0, {kLong}, {4}, {{0, 31, 0}}}, {1, {kLong}, {4}, {{32, 39, 0}}}}, 3, 0);
  EXPECT_EQ(rightWant.Rect(0, 0, 96, 16), right.Rect(0, 0, 96, 16));
  // Unknown: nothing drawn.
  Canvas none(96, 16);
  EXPECT_EQ(0, DrawFzgIcon(none.dc(), 0, 0, 2, 1, kUnknown, 8));
  EXPECT_TRUE(none.Untouched());
}

TEST_F(Preview, VehicleRowContinuesAcrossCellsAndEndsAtZeroOrUnknown) {
  const struct {
    const char* what;
    std::vector<uint32_t> ids, flags;
    std::vector<CellPieces> want;
  } cases[] = {
      {"two vehicles facing right",
       {kLong, kShort, 0},
       {4, 4 | 0x8000},
       {{0, {kLong}, {4}, {{0, 31, 0}}}, {1, {kLong, kShort}, {4, 4 | 0x8000}, {{32, 39, 0}, {0, 19, 8}}}}},
      {"facing left from the rightmost cell",
       {kShort, kShort, kShort, 0},
       {8, 8, 8},
       {{3, {kShort, kShort}, {8, 8}, {{0, 19, 0}, {0, 11, 20}}}, {2, {kShort, kShort}, {8, 8}, {{12, 19, 0}, {0, 19, 8}}}}},
      {"an unknown vehicle ends the row",
       {kLong, kUnknown, kShort, 0},
       {4, 4, 4},
       {{0, {kLong}, {4}, {{0, 31, 0}}}, {1, {kLong}, {4}, {{32, 39, 0}}}}},
  };
  for (const auto& c : cases) {
    Canvas got(128, 16), want(128, 16);
    DrawFzgRow(got.dc(), 0, 0, 4, 0, c.ids.data(), c.flags.data());
    DrawExpected(want.dc(), c.want, 4, 0);
    EXPECT_EQ(want.Rect(0, 0, 128, 16), got.Rect(0, 0, 128, 16)) << c.what;
  }
  // Without a side flag on the first vehicle nothing is drawn.
  Canvas none(128, 16);
  const uint32_t ids[] = {kLong, 0}, flags[] = {2};
  DrawFzgRow(none.dc(), 0, 0, 4, 0, ids, flags);
  EXPECT_TRUE(none.Untouched());
}

TEST_F(Preview, EndIconShiftsAShortVehicleAndLetsItsEndRise) {
  // Length 20, flag 1: the lower cell shows units 0..19 starting 12 units in; the end view rises above.
  Canvas got(32, 32), want(32, 32), empty(32, 32);
  EXPECT_EQ(20, DrawFzgEndIcon(got.dc(), 0, 16, 1, kShort, 1));
  DrawExpected(want.dc(), {{0, {kShort}, {1}, {{0, 19, 12}}}}, 1, 16);
  DrawSymIcon(empty.dc(), 0, 0, 0, 0xC000, 0, 1, 0);
  DrawSymIcon(empty.dc(), 0, 16, 0, 0xC000, 0, 1, 0);
  EXPECT_EQ(want.Rect(0, 16, 32, 16), got.Rect(0, 16, 32, 16));
  EXPECT_NE(empty.Rect(0, 16, 32, 16), got.Rect(0, 16, 32, 16));
  EXPECT_NE(empty.Rect(0, 0, 32, 16), got.Rect(0, 0, 32, 16));  // the end view reaches into the cell above
  // A long vehicle with flag 2: its first 32 units below, units 32..39 in the cell above.
  Canvas longGot(32, 32), longWant(32, 32);
  EXPECT_EQ(40, DrawFzgEndIcon(longGot.dc(), 0, 16, 1, kLong, 2));
  DrawExpected(longWant.dc(), {{0, {kLong}, {2}, {{0, 31, 0}}}}, 1, 16);
  DrawExpected(longWant.dc(), {{0, {kLong}, {2}, {{32, 39, 0}}}}, 1, 0);
  EXPECT_EQ(longWant.Rect(0, 0, 32, 32), longGot.Rect(0, 0, 32, 32));
  // Neither end flag: nothing.
  Canvas none(32, 32);
  EXPECT_EQ(0, DrawFzgEndIcon(none.dc(), 0, 16, 1, kShort, 8));
  EXPECT_TRUE(none.Untouched());
}

}  // namespace
