// Block move, stretch and delete: the cell order of overlapping moves, the gaps a stretch fills, the module
// steps' order, the refusals of a stretch and a delete, the target test, and operations that run out of memory.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "files/block_fixture.h"
#include "files/blockmove.h"
#include "files/genl.h"
#include "files/netfile_fix.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netzhold.h"
#include "platform/msgbox.h"
#include "ui/infobox.h"
#include "shell/demo.h"
#include "shell/startup.h"
#include "sim/zug.h"
#include "sim/zugfile.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "views/blockmark.h"
#include "views/posmark.h"

namespace {

class BlockMove : public BlockFixture {
 protected:
  void TearDown() override {
    SetBlockTileFn(nullptr);
    BlockFixture::TearDown();
  }
};

/**
 * The train marks of level 0 of the area (x1, y1, x2, y2) against train t: every covered cell of t holds its mark
 * over the code it saved, and no other cell of the area holds a mark. The number of covered cells.
 */
int CheckMarks(const ZugRec* t, int x1, int y1, int x2, int y2) {
  const ZugCell* c = ZugCells(t);
  int marks = 0, covered = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) marks += GetNetz(x, y, 0) >= CC_ZUG_FIRST && GetNetz(x, y, 0) <= CC_ZUG_LAST;
  for (int i = 0; i <= (int)t->cellCount; i++) {
    if (c[i].saved == CC_EMPTY) continue;
    covered++;
    EXPECT_EQ(GetNetz((int)c[i].x, (int)c[i].y, 0), t->marker) << "entry " << i;
    EXPECT_EQ(GetCellCode((int)c[i].x, (int)c[i].y, 0), (CellCode)c[i].saved) << "entry " << i;
  }
  EXPECT_EQ(marks, covered);
  return covered;
}

TEST_F(BlockMove, OverlappingMovesShiftTheCodes) {
  struct Case {
    const char* name;
    int box[6];
    int d[3];
  } cases[] = {
      {"right", {10, 5, 0, 12, 5, 0}, {1, 0, 0}},
      {"left", {10, 5, 0, 12, 5, 0}, {-1, 0, 0}},
      {"right, corners given right to left", {12, 5, 0, 10, 5, 0}, {1, 0, 0}},
      {"one level down", {10, 5, 0, 12, 5, 0}, {0, 0, -1}},
      {"down and across", {10, 5, -1, 12, 5, 0}, {2, 1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewLayout();
    for (int x = 10; x <= 12; x++) SetNetz(x, 5, 0, (CellCode)(0x100 + x));
    EXPECT_EQ(MoveBlock(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5], c.d[0], c.d[1], c.d[2]),
              MOVE_OK);
    for (int x = 10; x <= 12; x++) EXPECT_EQ(GetNetz(x + c.d[0], 5 + c.d[1], c.d[2]), 0x100 + x) << x;
    for (int x = 10; x <= 12; x++) {
      if (x - c.d[0] < 10 || x - c.d[0] > 12 || c.d[1] || c.d[2]) {
        EXPECT_EQ(GetNetz(x, 5, 0), CC_EMPTY) << x;
      }
    }
    EXPECT_TRUE(IsModified());
  }
}

// A box over several tiles, filled with distinct codes and some empty cells, moved onto itself in every
// direction: every code lands shifted and nothing else is left.
TEST_F(BlockMove, OverlappingMovesAcrossTilesInEveryDirection) {
  const int x1 = 60, y1 = 30, x2 = 140, y2 = 100;  // 81 x 71 cells over tile borders, levels -1..0
  auto code = [](int x, int y, int z) -> CellCode {
    return ((x * 7 + y * 3 - z) % 11 == 0) ? CC_EMPTY : (CellCode)(0x100 + (x * 131 + y * 17 - z * 5) % 0x3000);
  };
  const int offsets[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {33, -5, 0},
                            {-40, 3, -1}, {5, 70, 0}, {-2, -2, -1}, {31, 31, 0}, {-32, 1, 0}};
  for (const auto& d : offsets) {
    SCOPED_TRACE(testing::Message() << d[0] << "," << d[1] << "," << d[2]);
    NewLayout();
    for (int z = -1; z <= 0; z++)
      for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
          if (code(x, y, z) != CC_EMPTY) SetNetz(x, y, z, code(x, y, z));
    ASSERT_EQ(MoveBlock(x1, y1, -1, x2, y2, 0, d[0], d[1], d[2]), MOVE_OK);
    int wrong = 0;
    for (int z = -2; z <= 0; z++)
      for (int y = y1 - 50; y <= y2 + 80; y++)
        for (int x = x1 - 50; x <= x2 + 50; x++) {
          const int sx = x - d[0], sy = y - d[1], sz = z - d[2];
          const bool from = sx >= x1 && sx <= x2 && sy >= y1 && sy <= y2 && sz >= -1 && sz <= 0;
          wrong += GetNetz(x, y, z) != (from ? code(sx, sy, sz) : (CellCode)CC_EMPTY);
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(BlockMove, HomeBlockMarkAndPositionMarksFollow) {
  SetNetz(10, 5, 0, 0x111);
  SetStartPos(11, 6, 0);
  SetBlock(20, 3, 0, 10, 5, 0, 0);
  SetPosMark(3, 10, 5, 0, L"here", 0);
  // Corners given right to left: the home position inside still moves.
  EXPECT_EQ(MoveBlock(12, 7, 0, 10, 5, 0, 65523, -5, -4), MOVE_OK);
  EXPECT_EQ(GetNetz(65533, 0, -4), 0x111);
  int x, y, z;
  GetStartPos(&x, &y, &z);
  EXPECT_EQ(std::vector<int>({x, y, z}), (std::vector<int>{65534, 1, -4}));
  int b[6];
  GetBlockCorners(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{65535, 0, -4, 65533, 0, -4}));  // clamped
  GetPosMark(3, &x, &y, &z, nullptr, nullptr);
  EXPECT_EQ(std::vector<int>({x, y, z}), (std::vector<int>{65533, 0, -4}));
}

TEST_F(BlockMove, AMoveOffTheRasterChangesNothing) {
  SetNetz(10, 5, 0, 0x111);
  ClearModified();
  EXPECT_EQ(MoveBlock(10, 5, 0, 12, 5, 0, -11, 0, 0), MOVE_OUTSIDE);
  EXPECT_EQ(MoveBlock(10, 5, 0, 12, 5, 0, 0, 0, 1), MOVE_OUTSIDE);
  EXPECT_EQ(GetNetz(10, 5, 0), 0x111);
  EXPECT_FALSE(IsModified());
}

// The module steps record their order; the layout texts answer a problem.
std::vector<int> gSteps;
template <int Id>
int MoveStep(int, int, int, int, int, int, int, int, int) {
  gSteps.push_back(Id);
  return Id == MOD_STRING ? 1 : 0;
}
template <int Id>
int StretchStep(int, int, int, int, int, int, int, int, int, int) {
  gSteps.push_back(Id);
  return Id == MOD_STRING ? 1 : 0;
}
template <int Id>
int DelStep(int, int, int, int, int, int) {
  gSteps.push_back(Id);
  return Id == MOD_STRING ? 1 : 0;
}
template <int... Ids>
void FillSteps(ModProcs* rows, std::integer_sequence<int, Ids...>) {
  ((rows[Ids].moveBlock = MoveStep<Ids>, rows[Ids].stretchBlock = StretchStep<Ids>, rows[Ids].delBlock = DelStep<Ids>),
   ...);
}

TEST_F(BlockMove, ModuleStepsRunInTheirOrder) {
  ModProcs rows[MOD_COUNT] = {};
  FillSteps(rows, std::make_integer_sequence<int, MOD_COUNT>());
  ModSetProcs(rows);
  SetNetz(10, 5, 0, 0x111);
  EXPECT_EQ(MoveBlock(10, 5, 0, 10, 5, 0, 1, 0, 0), MOVE_STRINGS);
  EXPECT_EQ(gSteps, (std::vector<int>{MOD_ZUG, MOD_WEI, MOD_RP, MOD_DEP, MOD_TP, MOD_DWX, MOD_SIG, MOD_HST, MOD_LFST,
                                      MOD_INFO, MOD_LOG, MOD_PRELL, MOD_SOUNDP, MOD_STRING, MOD_EVENT}));
  gSteps.clear();
  EXPECT_EQ(StretchBlock(11, 5, 0, 12, 5, 0, 2, 1, 1, 1), STRETCH_STRINGS);
  EXPECT_EQ(gSteps, (std::vector<int>{MOD_WEI, MOD_RP, MOD_DEP, MOD_TP, MOD_DWX, MOD_SIG, MOD_HST, MOD_LFST, MOD_INFO,
                                      MOD_LOG, MOD_PRELL, MOD_SOUNDP, MOD_EVENT, MOD_ZUG, MOD_STRING}));
  EXPECT_EQ(GetNetz(11, 5, 0), 0x111);
  gSteps.clear();
  EXPECT_EQ(DeleteBlock(11, 5, 0, 11, 5, 0), DEL_STRINGS);
  EXPECT_EQ(gSteps, (std::vector<int>{MOD_WEI, MOD_RP, MOD_TP, MOD_DWX, MOD_SIG, MOD_HST, MOD_LFST, MOD_INFO, MOD_LOG,
                                      MOD_PRELL, MOD_SOUNDP, MOD_STRING, MOD_EVENT}));
  EXPECT_EQ(GetNetz(11, 5, 0), CC_EMPTY);
  gSteps.clear();
}

// Box (10,5)-(11,7) doubled both ways: a straight piece along x fills its gap in x, one along y in y, an
// area piece both ways, a curve stays single, and a cell already in the enlarged area is kept.
TEST_F(BlockMove, StretchFillsTheGaps) {
  const CellCode kX = 0x200, kY = 0x201, kCurve = 0x203, kArea = 0xC600, kKept = 0x333;
  SetNetz(10, 5, 0, kX);
  SetNetz(11, 5, 0, kCurve);
  SetNetz(10, 6, 0, kArea);
  SetNetz(11, 6, 0, kY);
  SetNetz(11, 8, 0, kKept);
  SetStartPos(11, 6, 0);
  SetBlock(10, 5, 0, 11, 7, 0, 0);
  ClearModified();
  EXPECT_EQ(StretchBlock(11, 7, 0, 10, 5, 0, 2, 1, 2, 1), STRETCH_OK);
  const std::vector<std::vector<CellCode>> want = {
      // x = 10 .. 13
      {kX, kX, kCurve, CC_EMPTY},              // y = 5
      {CC_EMPTY, CC_EMPTY, CC_EMPTY, CC_EMPTY},  // y = 6
      {kArea, kArea, kY, CC_EMPTY},            // y = 7
      {kArea, kKept, kY, CC_EMPTY},            // y = 8
      {CC_EMPTY, CC_EMPTY, CC_EMPTY, CC_EMPTY},  // y = 9
  };
  for (int y = 5; y <= 9; y++)
    for (int x = 10; x <= 13; x++) EXPECT_EQ(GetNetz(x, y, 0), want[y - 5][x - 10]) << x << "," << y;
  int x, y, z;
  GetStartPos(&x, &y, &z);
  EXPECT_EQ(std::vector<int>({x, y, z}), (std::vector<int>{12, 7, 0}));
  int b[6];
  GetBlockCorners(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{10, 5, 0, 12, 9, 0}));
  EXPECT_TRUE(IsModified());
}

// The gaps between track cells that are no plain straight piece: a run down through a signal, a depot track and a
// stop; a diagonal; a curve joined to a straight on one side and to another curve on its diagonal side. Each gap
// takes the plain piece of its way; nothing is drawn where no track comes back.
TEST_F(BlockMove, StretchJoinsTheTrackThroughElementsCurvesAndDiagonals) {
  const struct {
    int x, y;
    CellCode c;
  } cells[] = {
      {10, 0, 0x0001}, {10, 1, 0x00A0}, {10, 2, 0x0089}, {10, 3, 0x0108}, {10, 4, 0x0001},  // down, x 10
      {20, 0, 0x0002}, {21, 1, 0x0002},                                                    // NW-SE
      {30, 5, 0x021F}, {31, 5, 0x0000}, {29, 6, 0x021B},  // a curve east and south-west, a curve north-east and south
      {25, 3, 0x00A0},                                    // a signal alone: no track comes back to it
  };
  for (const auto& c : cells) SetNetz(c.x, c.y, 0, c.c);
  ASSERT_EQ(StretchBlock(10, 0, 0, 31, 6, 0, 2, 1, 2, 1), STRETCH_OK);  // x -> 10 + 2 (x - 10), y -> 2 y
  const struct {
    int x, y;
    CellCode want;
  } after[] = {
      {10, 1, 0x0001}, {10, 2, 0x00A0}, {10, 3, 0x0001}, {10, 4, 0x0089}, {10, 5, 0x0001}, {10, 6, 0x0108},
      {10, 7, 0x0001}, {10, 8, 0x0001}, {10, 9, 0x0001}, {10, 10, CC_EMPTY}, {11, 3, CC_EMPTY},
      {30, 0, 0x0002}, {31, 1, 0x0002}, {32, 2, 0x0002}, {33, 3, CC_EMPTY},
      {50, 10, 0x021F}, {51, 10, 0x0000}, {52, 10, 0x0000}, {48, 12, 0x021B}, {49, 11, 0x0203}, {48, 13, CC_EMPTY},
      {40, 6, 0x00A0}, {40, 7, CC_EMPTY}, {41, 6, CC_EMPTY},
  };
  for (const auto& a : after) EXPECT_EQ(GetNetz(a.x, a.y, 0), a.want) << a.x << "," << a.y;
}

// A train half out of its depot track, its tail still in the depot: the depot cells under it are enlarged as the rest
// of the track, and the train lies on them from its head back, its tail behind the depot track's cell; its cells stay
// a walk the save's check and the reader take.
TEST_F(BlockMove, StretchLaysATrainHalfOutOfItsDepotOnItsTrack) {
  for (int x = 10; x <= 20; x++) SetNetz(x, 5, 0, x <= 12 ? 0x0088 : 0x0000);  // depot track up to x 12, heading east
  ASSERT_EQ(AddLin(L"1", 0, 0), 0);
  ZugRec* t = AllocZug(4, 1, 14, 5, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = 1;
  t->flags = 0;  // on its way, not in the depot
  t->dirX = 1;
  t->vehicles[0] = ZugFzg{0x18701, 0, 32};
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= 4; i++) c[i] = ZugCell{uint32_t(14 - i), 5, 0, nullptr, i < 3 ? (CellCode)1 : (CellCode)CC_EMPTY, 0};
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(1);
  StampZugMarks(1);  // the three cells out of the depot take the train's mark
  ASSERT_EQ(StretchBlock(10, 5, 0, 20, 5, 0, 2, 1, 1, 1), STRETCH_OK);  // x -> 10 + 2 (x - 10)
  for (int i = 0; i <= 4; i++) EXPECT_EQ(c[i].x, uint32_t(18 - i)) << "entry " << i;  // back from its head
  for (int i = 0; i <= 3; i++) EXPECT_EQ(GetNetz(18 - i, 5, 0), t->marker) << "entry " << i;
  EXPECT_EQ(c[4].saved, (uint32_t)CC_EMPTY);  // the depot track's cell holds the rest
  for (int x = 10; x <= 29; x++) EXPECT_EQ(GetCellCode(x, 5, 0), x % 2 == 0 && x <= 14 ? 0x0088 : 0x0000) << x;
  int rec = -1;
  EXPECT_EQ(CheckZugRecords(&rec), 0);
}

// The demo with its train at the depot and on the loop, enlarged 2:1 (the whole layout, or a box the train's head lies
// outside of): the layout comes out as the same enlarging makes it without the train, the train's head stands where
// the stretch put its cell and its cells are a walk of neighbours, and the only train marks in the raster are its own
// covered cells, each over the code it saved.
TEST_F(BlockMove, StretchWithATrainGivesTheLayoutOfTheStretchWithout) {
  struct Case {
    const char* what;
    uint32_t flags;
    int cells[4][2];  // from the head; the extra entry last
    int covered;      // entries from the head that cover a cell
    int box[4];       // x1, y1, x2, y2 on level 0
    bool staysCovered;  // every covered cell still lies on track afterwards
  };
  const int X0 = DEMO_X0, Y0 = DEMO_Y0, X1 = DEMO_X1, Y1 = DEMO_Y1;
  const Case cases[] = {
      {"waiting on its depot track", ZF_DEPARTING, {{32763, 32770}, {32763, 32769}, {32763, 32768}, {32763, 32767}}, 0,
       {X0, Y0, X1, Y1}, true},
      {"its head one cell out", 0, {{32763, 32771}, {32763, 32770}, {32763, 32769}, {32763, 32768}}, 2,
       {X0, Y0, X1, Y1}, true},
      {"half out", 0, {{32763, 32772}, {32763, 32771}, {32763, 32770}, {32763, 32769}}, 3, {X0, Y0, X1, Y1}, true},
      {"its head on the switch", 0, {{32764, 32773}, {32763, 32772}, {32763, 32771}, {32763, 32770}}, 4,
       {X0, Y0, X1, Y1}, false},
      {"round a corner of the loop", 0, {{32766, 32776}, {32765, 32776}, {32764, 32775}, {32764, 32774}}, 4,
       {X0, Y0, X1, Y1}, false},
      {"its head left of the box", 0, {{32766, 32759}, {32767, 32759}, {32768, 32759}, {32769, 32759}}, 4,
       {32767, Y0, X1, Y1}, true},
      {"its tail right of the box", 0, {{32766, 32759}, {32767, 32759}, {32768, 32759}, {32769, 32759}}, 4,
       {X0, Y0, 32767, Y1}, false},
  };
  typedef std::vector<CellCode> Cells;
  const int ax1 = X0 - 2, ay1 = Y0 - 2, ax2 = X0 + 2 * (X1 - X0) + 3, ay2 = Y0 + 2 * (Y1 - Y0) + 3;
  auto scan = [&] {
    Cells c;
    for (int y = ay1; y <= ay2; y++)
      for (int x = ax1; x <= ax2; x++) c.push_back(GetCellCode(x, y, 0));
    return c;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    NewLayout();
    ASSERT_EQ(BuildDemoLayout(), 0);
    ASSERT_EQ(StretchBlock(k.box[0], k.box[1], 0, k.box[2], k.box[3], 0, 2, 1, 2, 1), STRETCH_OK);
    const Cells want = scan();

    NewLayout();
    ASSERT_EQ(BuildDemoLayout(), 0);
    ZugRec* t = PlaceTrain(k.flags, k.cells, k.covered);
    ASSERT_NE(t, nullptr);
    const ZugCell* c = ZugCells(t);
    ASSERT_EQ(StretchBlock(k.box[0], k.box[1], 0, k.box[2], k.box[3], 0, 2, 1, 2, 1), STRETCH_OK);

    const Cells got = scan();
    for (size_t i = 0; i < got.size(); i++) {
      const int x = ax1 + int(i % size_t(ax2 - ax1 + 1)), y = ay1 + int(i / size_t(ax2 - ax1 + 1));
      EXPECT_EQ(got[i], want[i]) << std::hex << "cell " << std::dec << x << "," << y;
    }
    const bool headIn = k.cells[0][0] >= k.box[0] && k.cells[0][0] <= k.box[2];
    EXPECT_EQ((int)c[0].x, headIn ? k.box[0] + 2 * (k.cells[0][0] - k.box[0]) : k.cells[0][0]);
    EXPECT_EQ((int)c[0].y, headIn ? k.box[1] + 2 * (k.cells[0][1] - k.box[1]) : k.cells[0][1]);
    for (int i = 1; i <= 3; i++) {
      EXPECT_LE(abs(int(c[i].x - c[i - 1].x)), 1) << "entry " << i;
      EXPECT_LE(abs(int(c[i].y - c[i - 1].y)), 1) << "entry " << i;
    }
    const int coveredNow = CheckMarks(t, ax1, ay1, ax2, ay2);
    if (k.staysCovered) {
      EXPECT_GE(coveredNow, k.covered);  // out of its depot as far as before, or further on the enlarged track
    }
    int rec = -1;
    EXPECT_EQ(CheckZugRecords(&rec), 0);
  }
}

// The demo with its train crossing the box's edge (or inside it, or at its depot), the box moved off to the side: the
// layout comes out as the same move makes it without the train, the train keeps its shape (moved whole when its head
// lies in the box, else left), the only marks are its covered cells over the codes they saved, and a save loads back
// to the same cells and train. A train carried off the raster refuses the move with nothing changed.
TEST_F(BlockMove, MoveWithATrainAcrossTheEdgeLeavesNoStrayMarks) {
  struct Case {
    const char* what;
    uint32_t flags;
    int cells[4][2];  // from the head; the extra entry last
    int covered;      // entries from the head that cover a cell
    int shift;        // how far the train moves: the move's dx or 0
    int stillCovered;  // covered entries afterwards
  };
  const int X0 = DEMO_X0, Y0 = DEMO_Y0, X1 = DEMO_X1, Y1 = DEMO_Y1, DX = 20;
  const int box[4] = {X0, 32763, X1, Y1};  // the west run from 32763 down
  const Case cases[] = {
      {"its head in the box, its tail out", 0, {{32764, 32764}, {32764, 32763}, {32764, 32762}, {32764, 32761}}, 4, DX,
       2},
      {"its tail in the box, its head out", 0, {{32764, 32762}, {32764, 32763}, {32764, 32764}, {32764, 32765}}, 4, 0,
       1},
      {"wholly inside", 0, {{32764, 32770}, {32764, 32769}, {32764, 32768}, {32764, 32767}}, 4, DX, 4},
      {"waiting on its depot track", ZF_DEPARTING, {{32763, 32770}, {32763, 32769}, {32763, 32768}, {32763, 32767}}, 0,
       DX, 0},
  };
  typedef std::vector<CellCode> Cells;
  const int ax1 = X0 - 2, ay1 = Y0 - 2, ax2 = X1 + DX + 2, ay2 = Y1 + 2;
  auto scan = [&](bool raw) {
    Cells c;
    for (int y = ay1; y <= ay2; y++)
      for (int x = ax1; x <= ax2; x++) {
        const CellCode k = raw ? GetNetz(x, y, 0) : GetCellCode(x, y, 0);
        c.push_back(raw ? (CellCode)(k >= CC_ZUG_FIRST && k <= CC_ZUG_LAST ? CC_ZUG_FIRST : k) : k);
      }
    return c;
  };
  LayoutsFolder folder;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    NewLayout();
    ASSERT_EQ(BuildDemoLayout(), 0);
    ASSERT_EQ(MoveBlock(box[0], box[1], 0, box[2], box[3], 0, DX, 0, 0), MOVE_OK);
    const Cells want = scan(false);

    NewLayout();
    ASSERT_EQ(BuildDemoLayout(), 0);
    const ZugRec* t = PlaceTrain(k.flags, k.cells, k.covered);
    ASSERT_NE(t, nullptr);
    const ZugCell* c = ZugCells(t);
    ASSERT_EQ(MoveBlock(box[0], box[1], 0, box[2], box[3], 0, DX, 0, 0), MOVE_OK);
    EXPECT_EQ(scan(false), want);
    for (int i = 0; i <= 3; i++) {
      EXPECT_EQ((int)c[i].x, k.cells[i][0] + k.shift) << "entry " << i;
      EXPECT_EQ((int)c[i].y, k.cells[i][1]) << "entry " << i;
    }
    EXPECT_EQ(CheckMarks(t, ax1, ay1, ax2, ay2), k.stillCovered);
    int rec = -1;
    EXPECT_EQ(CheckZugRecords(&rec), 0);

    // Saved and loaded: the same cells and marks, the train on the same cells over the same codes.
    const Cells raw = scan(true);
    std::vector<ZugCell> entries(c, c + 4);
    SetCurNetFileName(L"moved.nt3");
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    NewLayout();
    ASSERT_EQ(DoLoadNetFile(L"moved.nt3", 0, nullptr, nullptr), 0);
    EXPECT_EQ(scan(true), raw);
    ASSERT_NE(GetZugList(), nullptr);
    for (int i = 0; i <= 3; i++) {
      const ZugCell& e = ZugCells(GetZugList())[i];
      EXPECT_EQ(std::make_pair(e.x, e.y), std::make_pair(entries[i].x, entries[i].y)) << "entry " << i;
      EXPECT_EQ(e.saved, entries[i].saved) << "entry " << i;
    }
  }

  // The box from x 4 moved 4 to the left: the train's tail would stand left of x 0.
  NewLayout();
  for (int x = 0; x <= 10; x++) SetNetz(x, 5, 0, 0x0000);
  const int offRaster[4][2] = {{5, 5}, {4, 5}, {3, 5}, {2, 5}};
  const ZugRec* t = PlaceTrain(0, offRaster, 4);
  ASSERT_NE(t, nullptr);
  ClearModified();
  const Bytes before = LayoutBytes(folder);
  EXPECT_EQ(MoveBlock(4, 5, 0, 10, 5, 0, -4, 0, 0), MOVE_OUTSIDE);
  EXPECT_EQ(LayoutBytes(folder), before);
  EXPECT_EQ(ZugCells(t)[3].x, 2u);
  EXPECT_FALSE(IsModified());
}

TEST_F(BlockMove, StretchRefusalsChangeNothing) {
  SetNetz(10, 5, 0, 0x200);
  ClearModified();
  struct Case {
    const char* name;
    int y2, xNum, xDen, yNum, yDen, result;
  } cases[] = {
      {"both ratios 3/3", 5, 3, 3, 3, 3, STRETCH_RATIO},
      {"a denominator of 0", 5, 2, 0, 1, 1, STRETCH_RATIO},
      {"a denominator above its numerator", 5, 1, 2, 2, 1, STRETCH_RATIO},
      {"a ratio below 0", 5, -2, 1, 1, 1, STRETCH_RATIO},
      {"the far edge past the raster before the ratios", 40000, 1, 2, 2, 1, STRETCH_OUTSIDE},
      {"the far edge at the raster's end is taken", 5, 65525, 1, 1, 1, STRETCH_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StretchBlock(10, 5, 0, 11, c.y2, 0, c.xNum, c.xDen, c.yNum, c.yDen), c.result);
  }
  EXPECT_EQ(GetNetz(10, 5, 0), 0x200);
  EXPECT_EQ(GetNetz(65534, 5, 0), 0x200);  // the last case: the straight piece filled the whole gap
  EXPECT_EQ(GetNetz(65535, 5, 0), CC_EMPTY);
}

TEST_F(BlockMove, DeleteRefusesOrClears) {
  BuildRichLayout();
  SetNetz(5, 5, 0, CC_SEE1);
  struct Case {
    const char* name;
    int box[6];
    int result;
    std::vector<int> boxes;
  } cases[] = {
      {"empty box", {100, 100, 0, 110, 110, -4}, DEL_NOTHING, {}},
      {"leaves the raster", {65530, 0, 0, 65536, 5, 0}, DEL_OUTSIDE, {}},
      {"a train inside", {30790, 30990, -4, 30810, 31010, 0}, DEL_TRAIN, {560}},
      {"a train across the edge", {30802, 30990, -4, 30810, 31010, 0}, DEL_TRAIN, {559}},
      {"a depot track", {30302, 31001, 0, 30302, 31001, 0}, DEL_DEPOT, {}},
      {"a lone see-through cell", {5, 5, 0, 5, 5, 0}, DEL_OK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gBoxes.clear();
    EXPECT_EQ(DeleteBlock(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]), c.result);
    EXPECT_EQ(gBoxes, c.boxes);
  }
  EXPECT_EQ(GetNetz(5, 5, 0), CC_EMPTY);
  EXPECT_NE(GetNetz(30800, 31000, 0), CC_EMPTY);
}

TEST_F(BlockMove, TargetTestSkipsTheSource) {
  for (int x = 10; x <= 12; x++) SetNetz(x, 5, 0, 0x111);
  struct Case {
    const char* name;
    int x;  // a cell set at (x, 5, 0) before the test, 0 none
    CellCode code;
    int result;
  } cases[] = {
      {"only the source's own cells", 0, 0, 0},
      {"a see-through cell", 13, CC_SEE2, 0},
      {"a track cell", 13, 0x222, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.x) SetNetz(c.x, 5, 0, c.code);
    EXPECT_EQ(TestTargetEmpty(12, 5, 0, 10, 5, 0, 11, 5, 0, 13, 5, 0), c.result);
  }
}

int gTilesLeft = 0;
int FailingTile(int x, int y, int z) { return gTilesLeft-- > 0 && NetzEnsureTile(x, y, z); }

TEST_F(BlockMove, NoMemoryLeavesTheLayoutAsItWas) {
  LayoutsFolder folder;
  BuildRichLayout();
  ClearModified();
  const Bytes before = LayoutBytes(folder);
  ASSERT_FALSE(before.empty());
  SetBlockTileFn(FailingTile);
  for (int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    gTilesLeft = n;
    EXPECT_EQ(MoveBlock(29990, 30990, -4, 30050, 31010, 0, 100, 2000, 0), MOVE_NO_MEMORY);
    EXPECT_EQ(LayoutBytes(folder), before);
    EXPECT_FALSE(IsModified());
    gTilesLeft = n;
    EXPECT_EQ(StretchBlock(29990, 30990, -4, 30050, 31010, 0, 9, 1, 5, 1), STRETCH_NO_MEMORY);
    EXPECT_EQ(LayoutBytes(folder), before);
    EXPECT_FALSE(IsModified());
  }
}

}  // namespace
