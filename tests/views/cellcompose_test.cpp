// A whole cell composed into a cells-view window: the order in which the planes of the cell and of its
// neighbours cover each other, see-through levels, the background laid again, pictures rising from rows
// below, the train of the cell below, and the plain fill of a damaged layout.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/farben.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/log.h"
#include "platform/blocks.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/celltile.h"
#include "views/compose.h"
#include "views/fakesym.h"
#include "views/pixcolor.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/testwin.h"

namespace {

const uint32_t kOwnCode = 0xD900 + 10, kNbCode = 0xD900 + 11;
const PixColor kOwn = 0x00C02020, kNb = 0x0020C020, kBg = 0x002020C0;
PixColor OwnPix(int, int) { return kOwn; }
PixColor NbPix(int, int) { return kNb; }

const int kX = 20, kY = 20;  // the cell composed

class CellCompose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    ASSERT_TRUE(held_.ok());
    sim_ = GetSimDisplay();
    dayNight_ = GetTagNachtOpt();
    SetTagNachtOpt(0);
    InstallCellBodies();
    ResetMissingSymCount();
  }
  void TearDown() override {
    SetTileBgHook(nullptr);
    SetNetDamaged(0);
    FreeAllZug();
    kept_.Restore();
    SetSimDisplay(sim_);
    SetTagNachtOpt(dayNight_);
  }

  /** A cells view in slot 0 at zoom 1 on level `level`, cols x rows cells from (ox, oy). */
  void Window(int ox, int oy, int cols, int rows, int level = 0) {
    CloseTestWin(0, *GetEditView(0));
    EditWin* e = OpenTestWin(0, 32 * cols, 16 * rows);
    EditView& v = *e->view;
    v.viewMode = 1;
    v.zoom = 1;
    v.originX = ox, v.originY = oy;
    v.subX = v.subY = 0;
    v.cellsX = cols, v.cellsY = rows;
    v.level = level;
    v.symbolsShown = 1;
  }
  /** The window's pixel at the middle of the cell in column c, row r of the window. */
  static uint32_t Mid(int c, int r) { return WinPixel(0, 32 * c + 16, 16 * r + 8); }

  SymTabHeld held_;
  KeptViews kept_;
  int sim_ = 0, dayNight_ = 0;
};

enum Winner { OWN, NB, FILL };

TEST_F(CellCompose, PlanesOfTheCellAndItsNeighboursCoverEachOtherInTheirOrder) {
  // One-colour parts covering the composed cell: the cell's own in one plane, a neighbour's (i columns
  // right, j rows below) in another; the one drawn later shows.
  const struct {
    const char* what;
    int ownPlane;  // 0: the cell holds nothing
    int i, j, nbPlane;
    uint32_t ownFlags;
    Winner want;
  } cases[] = {
      {"own plane 2 over the right neighbour's plane 3", 2, 1, 0, 3, 0, OWN},
      {"the right neighbour's plane 2 over own plane 2", 2, 1, 0, 2, 0, NB},
      {"the left neighbour's plane 2 over own plane 2", 2, -1, 0, 2, 0, NB},
      {"own plane 5 over the right neighbour's plane 2", 5, 1, 0, 2, 0, OWN},
      {"the right neighbour's plane 5 over own plane 2", 2, 1, 0, 5, 0, NB},
      {"the right neighbour's plane 1 is not drawn", 2, 1, 0, 1, 0, OWN},
      {"the upper right neighbour's plane 5 over own plane 2", 2, 1, -1, 5, 0, NB},
      {"a bridge of the cell below (plane 3) in front of own plane 2", 2, 0, 1, 3, 0, NB},
      {"own plane 3 over the cell below's plane 1", 3, 0, 1, 1, 0, OWN},
      {"the cell below's plane 1 where the cell has nothing", 0, 0, 1, 1, 0, NB},
      {"own plane 4 over the cell below's plane 1", 4, 0, 1, 1, 0, OWN},
      {"flag 0x2000: the cell below's plane 1 over own plane 4", 4, 0, 1, 1, 0x2000, NB},
      {"own plane 4 over the cell above's plane 3", 4, 0, -1, 3, 0, OWN},
      {"flag 0x1000: the cell above's plane 3 over own plane 4", 4, 0, -1, 3, 0x1000, NB},
      {"the cell above's plane 2 over own plane 4", 4, 0, -1, 2, 0, NB},
      {"two rows below, plane 2 over own plane 5", 5, 0, 2, 2, 0, NB},
      {"twelve rows below, plane 3 over own plane 2", 2, 1, 12, 3, 0, NB},
      {"thirteen rows below is too far", 2, 0, 13, 2, 0, OWN},
      {"own plane 1 never shows in its own cell", 1, 0, 0, 0, 0, FILL},
  };
  Window(kX, kY, 1, 1);
  ComposeCell(nullptr, 0, 0, kX, kY, 0, 0, 0, 0);
  const uint32_t fill = Mid(0, 0);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    NetzClear();
    FakeSym own(GrSymCodeToIndex(kOwnCode), 1), nb(GrSymCodeToIndex(kNbCode), 1);
    if (k.ownPlane) {
      own.Add(0, {0, 0, 0, 0, 0, 32, 16, k.ownPlane, OwnPix});
      own.SetFlags(0, 0, k.ownFlags);
      SetNetz(kX, kY, 0, kOwnCode);
    }
    if (k.nbPlane) {
      nb.Add(0, {0, 0, 0, -32 * k.i, 16 * k.j, 32, 16, k.nbPlane, NbPix});
      SetNetz(kX + k.i, kY + k.j, 0, kNbCode);
    }
    ComposeCell(nullptr, 0, 0, kX, kY, 0, 0, 0, 0);
    EXPECT_EQ(Mid(0, 0), k.want == OWN ? kOwn : k.want == NB ? kNb : fill);
  }
  EXPECT_EQ(GetMissingSymCount(), 0);
}

int gBgCalls = 0;
void PaintBgCorner(int, int, int s) {
  gBgCalls++;
  if (s == 1) CellTile1[0] = kBg;  // the tile's bottom-left pixel
}

TEST_F(CellCompose, SeeThroughCellKeepsTheLevelBelowAndTheBackgroundIsLaidAgain) {
  FakeSym track(GrSymCodeToIndex(kOwnCode), 1);
  track.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, OwnPix});
  SetNetz(kX, kY, -1, kOwnCode);
  SetNetz(kX, kY, 0, CC_SEE1);
  Window(kX, kY, 1, 1);
  gBgCalls = 0;
  SetTileBgHook(PaintBgCorner);
  RedrawArea(0, 0, 0, 31, 15);
  // Seen through a level: the night lights of the blit apply (flag 16).
  TagNachtRec tn;
  GetTagNacht(&tn);
  auto shown = [&](PixColor v) { return DayNightColor(v, 24, tn.minutes, tn.length); };
  EXPECT_EQ(Mid(0, 0), shown(kOwn)) << "the track of level -1";
  EXPECT_EQ(gBgCalls, 2) << "the background once per level";
  EXPECT_EQ(WinPixel(0, 0, 15), shown(kBg)) << "the background over the track again at level 0";
}

PixColor TallPix(int, int r) { return 0x00400000u | (uint32_t)(r / 16) << 8; }

TEST_F(CellCompose, APictureRisingThreeRowsShowsInTheCellsAboveRedrawnAlone) {
  FakeSym tall(GrSymCodeToIndex(kOwnCode), 1);
  tall.Add(0, {0, 0, 0, 0, 0, 32, 64, 2, TallPix});  // its own row and three above
  SetNetz(kX, kY, 0, kOwnCode);
  Window(kX, kY - 4, 1, 5);  // rows kY - 4 .. kY
  for (int r = kY - 3; r < kY; r++) RedrawAt(kX, r, 0, RD_CELLS);
  EXPECT_EQ(Mid(0, 0), 0u) << "not redrawn";
  for (int k = 1; k <= 3; k++) EXPECT_EQ(Mid(0, k), TallPix(0, 16 * (4 - k))) << "row " << k;
  EXPECT_EQ(Mid(0, 4), 0u) << "the symbol's own cell was not redrawn";
}

TEST_F(CellCompose, NoTrainBelowTheLastRow) {
  // A train whose code under it has a part rising into the cell above: seen from the row above it, and
  // from row 65535 nothing is looked up (no wrap to row 0).
  FakeSym under(GrSymCodeToIndex(kNbCode), 1);
  under.Add(0, {0, 0, 0, 0, 16, 32, 16, 4, NbPix});
  SetSimDisplay(1);
  for (int y : {0, 1}) {
    ZugRec* t = AllocZug(1, 1, kX, y, 0);
    ASSERT_NE(t, nullptr);
    t->homeLine = t->curLine = 1;
    t->number = 7 + (uint32_t)y;
    t->flags = 0;  // on the track, not in a depot
    t->vehicles[0].id = 0x100;
    t->vehicles[0].length = 16;
    t->length = 16;
    ZugCells(t)[0].x = kX, ZugCells(t)[0].y = (uint32_t)y, ZugCells(t)[0].saved = kNbCode;
    ZugCells(t)[1].x = kX + 1, ZugCells(t)[1].y = (uint32_t)y, ZugCells(t)[1].saved = CC_EMPTY;
    ASSERT_EQ(InsertZug(t), 0);
    SetNetz(kX, y, 0, CC_ZUG_FIRST);
  }
  Window(kX, 0, 1, 1);
  ComposeCell(nullptr, 0, 0, kX, 0, 0, 0, 0, 0);
  EXPECT_EQ(Mid(0, 0), kNb) << "the train of row 1 under row 0";
  ComposeCell(nullptr, 0, 0, kX, NETZ_XY_MAX, 0, 0, 0, 0);
  EXPECT_NE(Mid(0, 0), kNb) << "row 65535 has no row below";
}

TEST_F(CellCompose, WithTheTrainsNotDrawnATrainsCellShowsItsTrack) {
  FakeSym own(GrSymCodeToIndex(kOwnCode), 1);
  own.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, OwnPix});
  ZugRec* t = AllocZug(1, 1, kX, kY, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = 1;
  t->number = 7;
  t->flags = 0;  // on the track, not in a depot
  t->vehicles[0].id = 0x100;
  t->vehicles[0].length = 32;
  t->length = 32;
  ZugCells(t)[0].x = kX, ZugCells(t)[0].y = kY, ZugCells(t)[0].saved = kOwnCode;
  ZugCells(t)[1].x = kX - 1, ZugCells(t)[1].y = kY, ZugCells(t)[1].saved = CC_EMPTY;
  ASSERT_EQ(InsertZug(t), 0);
  SetNetz(kX, kY, 0, t->marker);
  Window(kX, kY, 1, 1);
  SetSimDisplay(0);
  ComposeCell(nullptr, 0, 0, kX, kY, 0, 0, 0, 0);
  EXPECT_EQ(Mid(0, 0), kOwn) << "the track under the train";
}

TEST_F(CellCompose, DamagedLayoutOnlyFillsTheEmptyColour) {
  FakeSym own(GrSymCodeToIndex(kOwnCode), 1);
  own.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, OwnPix});
  for (int level : {0, -1}) {
    SCOPED_TRACE(level);
    SetNetz(kX, kY, level, kOwnCode);
    Window(kX, kY, 2, 2, level);
    SetNetDamaged(1);
    RedrawArea(0, 0, 0, 63, 31);
    TagNachtRec tn;
    GetTagNacht(&tn);
    const uint32_t want = DayNightColor(GetFarbe(level == 0 ? 131 : 177), (int)tn.state, tn.minutes, tn.length);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 64; x++) ASSERT_EQ(WinPixel(0, x, y), want) << x << "," << y;
    SetNetDamaged(0);
    RedrawArea(0, 0, 0, 63, 31);
    EXPECT_NE(WinPixel(0, 16, 8), want) << "composed again once the layout is sound";
  }
}

TEST_F(CellCompose, AreaWithASubCellOffsetTakesTheColumnAndRowBefore) {
  FakeSym own(GrSymCodeToIndex(kOwnCode), 1);
  own.Add(0, {0, 0, 0, 0, 0, 32, 16, 2, OwnPix});
  SetNetz(kX - 1, kY - 1, 0, kOwnCode);
  Window(kX, kY, 2, 2);
  GetEditView(0)->subX = 8, GetEditView(0)->subY = 4;  // the cell up-left shows its last 8 x 4 pixels
  RedrawArea(0, 0, 0, 63, 31);
  EXPECT_EQ(WinPixel(0, 7, 3), kOwn);
  EXPECT_NE(WinPixel(0, 8, 4), kOwn);
}

TEST_F(CellCompose, RowsBelowGrowTheResolvedPicturesWithoutMovingThemUnderUse) {
  // Every cell of the rows that pictures rise from holds a code of its own, so the composition's list of
  // resolved pictures grows while it reads them; the farthest row's picture still reaches the cell.
  FakeSym farthest(GrSymCodeToIndex(kNbCode), 1);
  farthest.Add(0, {0, 0, 0, 0, 16 * 12, 32, 16, 3, NbPix});
  for (int j = 2; j <= 12; j++)
    for (int i = -1; i <= 1; i++) SetNetz(kX + i, kY + j, 0, 0xD900 + 200 + 3 * j + i);
  SetNetz(kX, kY + 12, 0, kNbCode);
  Window(kX, kY, 1, 1);
  ResetDrawHoldCheck();
  ComposeCell(nullptr, 0, 0, kX, kY, 0, 0, 0, 0);
  EXPECT_EQ(GetDrawMovesUnderHold(), 0);
  EXPECT_EQ(Mid(0, 0), kNb);
}

// Every composition of the view tests runs under the check: no reference into the list outlives its growth.
class DrawHoldCheck : public ::testing::Environment {
 public:
  void SetUp() override { ResetDrawHoldCheck(); }
  void TearDown() override { EXPECT_EQ(GetDrawMovesUnderHold(), 0) << "the resolved pictures moved under a reference"; }
};
::testing::Environment* const kDrawHoldCheck = ::testing::AddGlobalTestEnvironment(new DrawHoldCheck);

}  // namespace

namespace {

TEST(CellMarkers, InfoAndLogFlagsEachWhileTheirMarkersAreOn) {
  const int info = GetInfoMarkersOn(), log = GetLogMarkersOn();
  InfoClear();
  LogClear();
  ASSERT_EQ(SetInfo(1, 1, 0, 8), 0);
  ASSERT_EQ(PutInfoText(1, 1, 0, L"a note"), 0);
  wchar_t a[] = L"A", b[] = L"B";
  ASSERT_EQ(SetLogPunkt(2, 1, 0, 0, nullptr, 255, a, 0), 0);
  ASSERT_EQ(SetLogPunkt(3, 1, 0, 0, nullptr, 255, b, 0x10), 0);
  ASSERT_EQ(SetInfo(3, 1, 0, 8), 0);
  ASSERT_EQ(PutInfoText(3, 1, 0, L"both"), 0);
  const struct {
    int infoOn, logOn, x, want;
  } cases[] = {
      {1, 1, 0, 0}, {1, 1, 1, 1}, {1, 1, 2, 2}, {1, 1, 3, 1 | 4},
      {0, 1, 1, 0}, {0, 1, 3, 4},  {1, 0, 2, 0}, {1, 0, 3, 1},
  };
  for (const auto& k : cases) {
    SetInfoMarkersOn(k.infoOn);
    SetLogMarkersOn(k.logOn);
    EXPECT_EQ(CellMarkerFlags(k.x, 1, 0), k.want) << "x " << k.x << " on " << k.infoOn << k.logOn;
  }
  InfoClear();
  LogClear();
  SetInfoMarkersOn(info);
  SetLogMarkersOn(log);
}

}  // namespace
