// The movement engine: step table, lookup, the cell walk on a small raster, speeds and the per-tick step.
#include <gtest/gtest.h>

#include "network/eventpost.h"
#include "network/sig.h"
#include "sim/event.h"
#include "sim/steptab.h"
#include "sim/zugact.h"
#include "sim/zugadmin.h"
#include "sim/zugwalk_fix.h"

namespace {

using namespace walkfix;

uint32_t Fnv(const uint16_t* w, int n) {
  uint32_t h = 0x811C9DC5u;
  for (int i = 0; i < n; i++)
    for (uint8_t b : {uint8_t(w[i] & 0xFF), uint8_t(w[i] >> 8)}) {
      h ^= b;
      h *= 0x01000193u;
    }
  return h;
}

// Checksums computed by a separate script from the listing of the table and of the kind map.
TEST(StepTab, TableAndKindMapMatchTheirListing) {
  EXPECT_EQ(Fnv(&kStepTab[0][0], STEP_ROWS * 8), 0x417F63FDu);
  EXPECT_EQ(Fnv(kKindRow, STEP_KINDS), 0xA33531D3u);
  // Spot rows of each group (columns W, E, N, S, NW, SW, NE, SE).
  const struct { int row, col; uint16_t v; } kSpots[] = {
      {0, 0, 0x0009}, {1, 1, 0x0008}, {5, 1, 0x0001}, {27, 7, 0x8008}, {52, 5, 0x8301}, {68, 2, 0x8508},
      {76, 2, 0x0608}, {84, 3, 0x0908}, {92, 2, 0x0E09}, {100, 3, 0x0F08}, {108, 2, 0x1308}, {116, 2, 0x1408},
      {124, 3, 0x1108}, {132, 7, 0x8001}, {148, 0, 0x0B08}, {156, 3, 0x8208}, {164, 2, 0x0405}, {196, 2, 0x1508},
      {212, 2, 0x1708}, {228, 2, 0x1208}, {236, 7, 0x8001}, {259, 6, 0x0D08},
  };
  for (const auto& s : kSpots) EXPECT_EQ(kStepTab[s.row][s.col], s.v) << "row " << s.row;
  const struct { int kind, row; } kRows[] = {{0, 1}, {4, 1}, {12, 152}, {24, 9}, {95, 75}, {100, 0}, {130, 254},
                                             {139, 151}, {160, 2}, {163, 1}, {208, 124}, {216, 124}, {255, 131},
                                             {259, 4}, {262, 2}, {300, 248}, {350, 0}, {472, 164}, {511, 16}};
  for (const auto& k : kRows) EXPECT_EQ(kKindRow[k.kind], k.row) << "kind " << k.kind;
}

TEST(StepTab, Directions) {
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(DirIndex(kDirDx[i], kDirDy[i]), i);
    EXPECT_EQ(DirBitToIndex(DirBit(kDirDx[i], kDirDy[i])), uint32_t(i));
    EXPECT_EQ(DirDx(1u << i), kDirDx[i]);
    EXPECT_EQ(DirDy(1u << i), kDirDy[i]);
    EXPECT_EQ(OppositeDirBit(1u << i), 1u << (i ^ 1));
  }
  EXPECT_EQ(DirIndex(0, 0), -1);
  EXPECT_EQ(DirBit(2, 0), 0u);
  EXPECT_EQ(DirBitToIndex(0), 9u);
  EXPECT_EQ(DirBitToIndex(0x14), 2u);  // W before SE
  EXPECT_EQ(DirBitToIndex(0x40000008u), 0x40000003u);
  EXPECT_EQ(DirBitToIndex(0x80000004u), 0x80000000u);
}

enum { N = 0, S = 1, W = 2, E = 3, SE = 4, NW = 5, SW = 6, NE = 7 };

TEST(StepTab, LookupByTrackSystem) {
  const struct { uint32_t code, bits; int dir, d, b, f; } kCases[] = {
      {0x1000, 1, E, 8, 0, 0},           // rail on a rail straight
      {0x1000, 1, N, 9, 0, 0},           // across it: no way
      {0x5000, 1, E, 8, 0, 0},           // reserved: the bit is not part of the kind
      {0x1000, 2, E, 9, 0, 0},           // a tram on rail track
      {0x1C00, 2, E, 8, 0, 0},           // a tram on its own
      {0x1C00, 1, E, 9, 0, 0},           // rail on tram track
      {0x0800, 4, N, 8, 0, 1},           // a road vehicle crossing a rail track: straight on, reserving
      {0x2000, 4, N, 8, 0, 1},           // road on a road straight, across
      {0x2000 | 168, 4, N, 9, 14, 0},    // a road buffer stop stays one
      {0x2000 | 168, 4, S, 8, 0, 1},     // its open side crossed
      {0x1000 | 472, 1, N, 5, 0, 0},     // rail runs the 472 family's points as the table says
      {0x1000 | 472, 1, SW, 9, 0, 1},    // and never off its side legs
      {0x1000 | 472, 4, N, 9, 0, 0},     // a road vehicle runs no rail switch
      {0x1000 | 48, 1, W, 8, 2, 1},      // a trailing switch leg
      {0x1000 | 48, 1, E, 8, 4, 0},      // facing
      {0x1800, 1, E, 9, 0, 0},           // above rail's range
      {0x3200, 1, E, 9, 0, 0},           // a graphic symbol without the symbol table
      {0x7908, 7, E, 9, 0, 0},           // nothing a train can use
      {0x1000, 0, E, 9, 0, 0},           // a train of no system
  };
  for (const auto& c : kCases) {
    int f = -1, b = -1;
    EXPECT_EQ(LookupStep(c.dir, c.code, c.bits, &f, &b), c.d) << std::hex << c.code << " bits " << c.bits;
    EXPECT_EQ(b, c.b) << std::hex << c.code;
    EXPECT_EQ(f, c.f) << std::hex << c.code;
  }
  EXPECT_EQ(TrackSystemCheck(0x1000 | 480, 1), 2);
  EXPECT_EQ(TrackSystemCheck(0x5C00, 2), 1);
  EXPECT_EQ(TrackSystemCheck(0x0FFF, 4), 4);
  EXPECT_EQ(TrackSystemCheck(0x31FF, 4), 3);
  EXPECT_EQ(TrackSystemCheck(0x3200, 4), 0);
  EXPECT_EQ(TrackSystemCheck(0x1000, 3), 0);  // tram decides first
}

// Length 96 (three cells) holds a fourth cell until the head reaches the far edge; length 100 frees it at once.
TEST_F(WalkTest, StraightWalkStampsAndFreesCells) {
  for (uint32_t len : {96u, 100u}) {
    NetzClear();
    FreeAllZug();
    Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
    ZugRec* t = Place(1, len == 96 ? 3 : 4, 5, 5, 0, 1, 0, len);
    uint32_t n = t->cellCount;
    ZugCellStep(t);
    EXPECT_EQ(HeadX(t), 6);
    EXPECT_EQ(t->subPos, 28);
    EXPECT_EQ(GetNetz(6, 5, 0), t->marker);
    EXPECT_EQ(ZugCells(t)[0].saved, Rail(K_WE));
    int tailX = 6 - int(n);  // the cell the tail leaves
    EXPECT_EQ(GetNetz(tailX, 5, 0), len == 96 ? t->marker : Rail(K_WE)) << len;
    for (int s = 24; s >= 0; s -= 4) {
      t->subPos -= 4;
      ZugSubStep(t);
      EXPECT_EQ(GetNetz(tailX, 5, 0), (len == 96 && s > 0) ? t->marker : Rail(K_WE)) << len << " at " << s;
    }
    for (int x = tailX + 1; x <= 6; x++) EXPECT_EQ(GetNetz(x, 5, 0), t->marker);
    EXPECT_EQ(t->tickDecrement, 10u);
  }
}

TEST_F(WalkTest, CurveTurnsTheTrainAndDiagonalsSlowIt) {
  Lay(0, 5, 0, 1, 0, 8, Rail(K_WE));
  SetNetz(8, 5, 0, Rail(K_CURVE_ES));  // entered moving E, left moving S
  Lay(8, 6, 0, 0, 1, 6, Rail(K_NS));
  ZugRec* t = Place(1, 2, 7, 5, 0, 1, 0);
  StepCell(t);
  EXPECT_EQ(HeadX(t), 8);
  EXPECT_EQ(t->dirX, 0);
  EXPECT_EQ(t->dirY, 1);
  StepCell(t);
  EXPECT_EQ(HeadY(t), 6);
  EXPECT_EQ(GetNetz(8, 5, 0), t->marker);
  StepCell(t);
  StepCell(t);
  EXPECT_EQ(GetNetz(8, 5, 0), Rail(K_CURVE_ES));  // given back whole
  // A diagonal straight: the tick decrement becomes 7.
  NetzClear();
  FreeAllZug();
  for (int i = 0; i < 8; i++) SetNetz(i, i, 0, Rail(2));  // NW-SE straight
  ZugRec* d = Place(2, 1, 3, 3, 0, 1, 1);
  StepCell(d);
  EXPECT_EQ(HeadX(d), 4);
  EXPECT_EQ(d->tickDecrement, 7u);
}

// A train of 3 cells over a trailing switch followed by plain cells reserves the switch and three cells more.
TEST_F(WalkTest, SwitchReservationIsUsedUpCellByCell) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  SetNetz(10, 5, 0, Rail(K_SWITCH));  // moving W: trailing, a reservation point
  ZugRec* t = Place(1, 3, 12, 5, 0, -1, 0);
  StepCell(t);  // to 11
  EXPECT_FALSE(t->flags & ZF_RESERVED);
  StepCell(t);  // to the switch
  ASSERT_EQ(HeadX(t), 10);
  EXPECT_TRUE(t->flags & ZF_RESERVED);
  EXPECT_EQ(t->reservedAhead, 3u);  // 4 reserved, the switch cell used by this step
  EXPECT_EQ(ZugCells(t)[0].saved, Rail(K_SWITCH));
  for (int x = 9; x >= 7; x--) EXPECT_TRUE(Reserved(x, 5)) << x;
  EXPECT_FALSE(Reserved(6, 5));
  const struct { int x; bool flag; uint32_t ahead; } kAfter[] = {{9, true, 2}, {8, true, 1}, {7, false, 1}, {6, false, 1}};
  for (const auto& a : kAfter) {
    StepCell(t);
    ASSERT_EQ(HeadX(t), a.x);
    EXPECT_EQ((t->flags & ZF_RESERVED) != 0, a.flag) << a.x;
    if (a.flag) {
      EXPECT_EQ(t->reservedAhead, a.ahead) << a.x;
    }
    EXPECT_EQ(ZugCells(t)[0].saved, Rail(K_WE)) << a.x;  // the code under the train never carries the bit
  }
  for (int i = 0; i < 5; i++) StepCell(t);
  for (int x = 0; x < 20; x++) EXPECT_FALSE(Reserved(x, 5)) << x;
  EXPECT_EQ(GetNetz(10, 5, 0), Rail(K_SWITCH));
}

TEST_F(WalkTest, RampDownAndUpAgain) {
  // Level 0 moving N: the ramp at (5, 5) leads down to level -1, whose ramp there leads back up.
  RampDownNorth();
  ZugRec* t = Place(1, 1, 5, 6, 0, 0, -1);
  StepCell(t);
  EXPECT_EQ(HeadY(t), 5);
  EXPECT_EQ(t->dirZ, -1);
  StepCell(t);
  EXPECT_EQ(HeadY(t), 4);
  EXPECT_EQ(HeadZ(t), -1);
  EXPECT_EQ(t->dirZ, 0);
  StepCell(t);
  EXPECT_EQ(GetNetz(5, 5, 0), Rail(K_RAMP_DOWN));  // given back when the tail left it
  EXPECT_EQ(GetNetz(5, 4, -1), t->marker);
  // Level -1 moving S: the lower ramp lifts the head onto the upper end.
  FreeAllZug();
  Lay(5, 6, 0, 0, 1, 5, Rail(K_NS));
  Lay(5, 4, -1, 0, -1, 4, Rail(K_NS));
  ZugRec* u = Place(2, 1, 5, 3, -1, 0, 1);
  StepCell(u);
  ASSERT_EQ(HeadY(u), 4);
  StepCell(u);
  EXPECT_EQ(HeadY(u), 5);
  EXPECT_EQ(HeadZ(u), 0);
  EXPECT_EQ(ZugCells(u)[0].saved, Rail(K_RAMP_DOWN));
  EXPECT_EQ(GetNetz(5, 5, -1), Rail(K_RAMP_UP_S));
  StepCell(u);
  EXPECT_EQ(HeadY(u), 6);
  EXPECT_EQ(HeadZ(u), 0);
  EXPECT_TRUE(Events().empty());
}

// A train held by a stop signal at the foot of a ramp still points down it: when the signal clears it goes on
// to the level below, rather than looking for its next cell on the upper level (event 6, for good).
TEST_F(SigWalkTest, HeldAtTheFootOfARampGoesOnWhenTheSignalClears) {
  RampDownNorth();
  Signal(5, 4, -1, MainStop(N));
  ZugRec* t = Place(1, 1, 5, 6, 0, 0, -1);
  StepCell(t);
  ASSERT_EQ(HeadY(t), 5);
  ASSERT_EQ(t->dirZ, -1);
  StepCell(t);  // the signal holds it, and holds it at the next poll too
  ZugCellStep(t);
  EXPECT_EQ(HeadY(t), 5);
  EXPECT_TRUE(InBucket(t));
  EXPECT_EQ(t->dirZ, -1);
  SetNetz(5, 4, -1, MainGo(N));  // the signal clears
  ZugCellStep(t);
  EXPECT_EQ(HeadY(t), 4);
  EXPECT_EQ(HeadZ(t), -1);
  EXPECT_EQ(t->dirZ, 0);
  EXPECT_FALSE(InBucket(t));
  EXPECT_TRUE(Events().empty()) << "event " << Events()[0].kind << " at " << Events()[0].x << "," << Events()[0].y
                                << "," << Events()[0].z;
}

TEST_F(WalkTest, FailuresRaiseTheirEventsAndTheTrainPolls) {
  const struct { const char* what; int event; } kCases[] = {{"track end", 6}, {"ramp up at level 0", 5}, {"head-on", 7}};
  for (const auto& c : kCases) {
    NetzClear();
    FreeAllZug();
    Events().clear();
    ZugRec* t = nullptr;
    if (c.event == 5) {
      Lay(8, 3, 0, 0, 1, 4, Rail(K_NS));
      SetNetz(8, 2, 0, Rail(K_RAMP_UP));  // climbed moving N, but level 0 has nothing above
      t = Place(1, 1, 8, 3, 0, 0, -1);
    } else {
      Lay(0, 5, 0, 1, 0, c.event == 6 ? 7 : 8, Rail(K_WE));
      t = Place(1, 2, 6, 5, 0, 1, 0);
      if (c.event == 7) Place(2, 1, 7, 5, 0, -1, 0);
    }
    int x = HeadX(t), y = HeadY(t);
    ZugCellStep(t);
    EXPECT_EQ(HeadX(t), x) << c.what;
    EXPECT_EQ(HeadY(t), y) << c.what;
    ASSERT_FALSE(Events().empty()) << c.what;
    EXPECT_EQ(Events().back().kind, c.event) << c.what;
    EXPECT_TRUE(InBucket(t)) << c.what;
    EXPECT_EQ(t->speed, 0u);
  }
}

// A blocked train counts every second it waits: event 17 comes once, when the count reaches the longest
// wait, and the count goes on (the train dialog's caption shows it).
TEST_F(WalkTest, BlockedTrainCountsOnPastItsLongestWait) {
  Lay(0, 5, 0, 1, 0, 7, Rail(K_WE));
  ZugRec* t = Place(1, 2, 6, 5, 0, 1, 0);
  t->maxWait = 3;
  int raised = 0;
  for (int s = 0; s < 6; s++) {
    Events().clear();
    ZugCellStep(t);
    for (const auto& e : Events()) raised += e.kind == 17;
  }
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(t->waited, 5u);  // the first step found the way blocked, the five after it waited
}

TEST_F(WalkTest, SpeedTowardsTheTargetOneStepPerTick) {
  Lay(0, 5, 0, 1, 0, 200, Rail(K_WE));
  ZugRec* t = Place(1, 1, 2, 5, 0, 1, 0);
  t->accel = 100;
  t->brake = 5;
  CalcZugSteps(t);
  t->targetSpeed = t->maxSpeed = 30000;
  StepZugList(t);
  EXPECT_EQ(t->speed, 36u);
  for (int i = 1; i < 833; i++) StepZugList(t);
  EXPECT_EQ(t->speed, 29988u);
  StepZugList(t);
  EXPECT_EQ(t->speed, 30000u);  // the last step clamped
  // Braking to a new limit never undershoots it.
  t->speed = 20;
  t->brakeStep = 36;
  t->placeLimit = 10;
  CalcZugTarget(t);
  EXPECT_EQ(t->targetSpeed, 10u);
  StepZugList(t);
  EXPECT_EQ(t->speed, 10u);
}

TEST_F(WalkTest, EightyTicksPerStraightCell) {
  Lay(0, 5, 0, 1, 0, 60, Rail(K_WE));
  ZugRec* t = Place(1, 1, 2, 5, 0, 1, 0);
  SetZugSpeedConst(5000000);
  t->speed = t->targetSpeed = t->maxSpeed = 50000;
  t->stepPeriod = 100;
  t->stepCountdown = 100;
  int ticks = 0, firstStepAt = -1, lastX = HeadX(t);
  std::vector<int> cellTicks;
  for (; ticks < 400; ticks++) {
    StepZugList(t);
    if (HeadX(t) != lastX) {
      if (firstStepAt >= 0) cellTicks.push_back(ticks - firstStepAt);
      firstStepAt = ticks;
      lastX = HeadX(t);
    }
  }
  ASSERT_GE(cellTicks.size(), 2u);
  for (int c : cellTicks) EXPECT_EQ(c, 80);
}

TEST_F(WalkTest, DepartureWaitsBehindAnOccupiedOrReservedCell) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  ZugRec* blocker = Place(1, 2, 6, 5, 0, 1, 0);
  ZugRec* t = Place(2, 2, 5, 5, 0, 1, 0, 0, ZF_DEPARTING);  // on its depot track at (5, 5), under the blocker
  ZugCellStep(t);
  EXPECT_TRUE(t->flags & ZF_DEPARTING);
  EXPECT_EQ(GetNetz(5, 5, 0), blocker->marker);
  EXPECT_EQ(ZugCells(blocker)[1].saved, Rail(K_WE));
  // The blocker moves on; a reservation on the cell still holds the departure back.
  StepCell(blocker);
  StepCell(blocker);
  StepCell(blocker);
  ASSERT_EQ(GetNetz(5, 5, 0), Rail(K_WE));
  SetNetz(5, 5, 0, CellCode(Rail(K_WE) | CC_FLAG));
  ZugCellStep(t);
  EXPECT_TRUE(t->flags & ZF_DEPARTING);
  SetNetz(5, 5, 0, Rail(K_WE));
  ZugCellStep(t);
  EXPECT_FALSE(t->flags & ZF_DEPARTING);
  EXPECT_EQ(ZugCells(t)[1].saved, Rail(K_WE));
  EXPECT_EQ(GetNetz(5, 5, 0), t->marker);
  EXPECT_EQ(HeadX(t), 6);
}

// The cursor of a walk over the running list moves on when the train it points at leaves the list.
TEST_F(WalkTest, WalkCursorSurvivesRemoval) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  ZugRec* a = Place(1, 1, 2, 5, 0, 1, 0);
  ZugRec* b = Place(2, 1, 6, 5, 0, 1, 0);
  ZugRec* c = Place(3, 1, 10, 5, 0, 1, 0);
  ASSERT_EQ(GetRunList(), a);
  SetZugWalkNext(b);
  UnlinkRunList(b);
  EXPECT_EQ(GetZugWalkNext(), c);
  RemoveZug(c);
  EXPECT_EQ(GetZugWalkNext(), nullptr);
  SetZugWalkNext(nullptr);
  FreeZugRec(c);
  SetZugCount(GetZugCount() - 1);
}

}  // namespace

namespace {

using namespace walkfix;

TEST_F(WalkTest, CellDataCountsVehicleHeadsPerCell) {
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  const struct { std::vector<uint32_t> lens; std::vector<uint8_t> counts; } kCases[] = {
      {{40, 40, 40}, {1, 1, 1, 0}},
      {{10, 10, 10, 10}, {4, 0}},
      {{32, 20, 20, 24}, {1, 2, 1}},
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    uint32_t len = 0;
    for (uint32_t l : c.lens) len += l;
    int n = int(c.counts.size());
    ZugRec* t = AllocZug(n, int(c.lens.size()), 8, 5, 0);
    ASSERT_NE(t, nullptr);
    for (size_t i = 0; i < c.lens.size(); i++) t->vehicles[i].length = c.lens[i];
    EXPECT_EQ(CalcZugLen(t), len);
    EXPECT_EQ(CheckZugPlaced(t), 1);  // still in its depot
    CalcZugCellData(t);
    for (int i = 0; i < n; i++) EXPECT_EQ(t->cellVehicles[i], c.counts[i]) << len << " cell " << i;
    t->flags = 0;
    EXPECT_EQ(CheckZugPlaced(t), 3);  // nothing stamped
    FreeZugRec(t);
  }
}

}  // namespace

namespace {

using namespace walkfix;

int ElevAt25(int x, int y, int) { return (x == 2 || x == 12) && y == 5 ? 1 : 0; }

// Old layouts: from a cell with an elevation class along level 0 to the ramp that ends the tunnel.
TEST_F(WalkTest, TunnelEndsAtTheRamp) {
  SetZugElevHook(ElevAt25);
  Lay(2, 5, 0, 1, 0, 11, Rail(K_WE));
  SetNetz(7, 5, 0, Rail(218));  // a ramp: its upper end for trains moving E, going down for W
  const struct { int x; uint32_t bits; CellCode at7; int rc, endX, steps; } kCases[] = {
      {2, 0x08, Rail(218), 0, 7, 5},
      {2, 0x08, CellCode(Rail(218) | CC_FLAG), 1, 7, 5},  // reserved
      {12, 0x04, Rail(218), 21, 12, 0},                   // meets it going down
      {3, 0x08, Rail(218), 11, 3, 0},                     // no elevation class at the start
      {2, 0x04, Rail(218), 12, 2, 0},                     // runs off the raster
  };
  for (const auto& c : kCases) {
    SetNetz(7, 5, 0, c.at7);
    int x = c.x, y = 5, z = 0;
    EXPECT_EQ(FindTunnelEnd(&x, &y, &z, c.bits), c.rc) << c.x << " " << c.bits;
    EXPECT_EQ(x, c.endX);
    EXPECT_EQ(z, c.steps);
  }
  SetZugElevHook(nullptr);
}

// In a diagonal cell the countdown falls by 7 a tick and keeps its remainder: 14 or 15 ticks a step.
TEST_F(WalkTest, DiagonalCellTakesTenSeventhsAsLong) {
  for (int i = 0; i < 40; i++) SetNetz(i, i, 0, Rail(2));
  ZugRec* t = Place(1, 1, 2, 2, 0, 1, 1);
  SetZugSpeedConst(5000000);
  t->speed = t->targetSpeed = t->maxSpeed = 50000;
  t->stepPeriod = 100;
  t->stepCountdown = 100;
  std::vector<int> at;
  int lastX = HeadX(t);
  for (int tick = 0; tick < 600; tick++) {
    StepZugList(t);
    if (HeadX(t) != lastX) at.push_back(tick), lastX = HeadX(t);
  }
  ASSERT_GE(at.size(), 3u);
  for (size_t i = 2; i < at.size(); i++) EXPECT_NEAR(at[i] - at[i - 1], 114, 1);
}

// The engine's own events go to the event log with the train's home line first and its current line second:
// the list shows them in that order, and the log file finds the train by its home line.
TEST_F(WalkTest, EngineEventsCarryHomeLineThenCurrentLine) {
  SetZugEventHook(nullptr);
  ClearEventList();
  Lay(0, 5, 0, 1, 0, 7, Rail(K_WE));
  ZugRec* t = Place(4, 2, 6, 5, 0, 1, 0);
  t->homeLine = 1;
  t->curLine = 2;
  ZugCellStep(t);  // the track ends: event 6 at the cell ahead
  ASSERT_EQ(GetEventCount(), 1);
  const EventRec* e = GetEvent(0);
  EXPECT_EQ(e->kind, 6u);
  EXPECT_EQ(e->lineId, 1u);
  EXPECT_EQ(e->lineId2, 2u);
  EXPECT_EQ(e->trainNumber, 4u);
  ClearEventList();
}

// A dialog change that drops the reservation looks ahead again as the cell step does: a buffer stop right
// ahead is reported (event 6) rather than passed over in silence.
TEST_F(WalkTest, DialogChangeRenewsTheLookAheadAsAtAReservationPoint) {
  Lay(0, 5, 0, 1, 0, 9, Rail(K_WE));
  SetNetz(9, 5, 0, Rail(171));  // a buffer stop entered moving E
  ZugRec* t = Place(1, 3, 8, 5, 0, 1, 0);
  t->flags |= ZF_RESERVED;
  ZugRec rec;
  ASSERT_EQ(GetZugDat(0, nullptr, nullptr, nullptr, nullptr, nullptr, &rec, 0, 1), 1);
  rec.category = 2;
  Events().clear();
  ASSERT_EQ(SetZugDat(0, &rec, nullptr), 0);
  EXPECT_FALSE(t->flags & ZF_RESERVED);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 6);
  EXPECT_EQ(Events()[0].x, 9);
}

// A train passing a signal element whose installation is full: the request is cut and logged (event 1) with
// the train's own line first and the line it runs on second, as the engine's own events are.
TEST_F(WalkTest, SignalEventsCarryHomeLineThenCurrentLine) {
  ASSERT_EQ(SigInit(), 0);
  SetEventPostHook(AddEvent);
  ClearEventList();
  SigAnlData a{};
  a.name = L"Full";
  a.max = a.threshold = 1;
  uint32_t nr = 0;
  ASSERT_EQ(SetSigAnl(0, &a, &nr), 0);
  FindSigAnl(nr)->count = 1;
  const CellCode kTrigger = 49 * 8;  // a type-10 element
  SetNetz(5, 5, 0, kTrigger);
  ASSERT_EQ(NewSigElem(5, 5, 0, 0, kTrigger), 0);
  const int32_t list[] = {(int32_t)nr};
  SigElemData d{};
  d.name = L"In";
  d.type = 10;
  d.listACount = d.listBCount = 1;
  d.listA = d.listB = list;
  ASSERT_EQ(SetSigElemData(5, 5, 0, &d), 0);
  ZugRec* t = Place(3, 1, 5, 5, 0, 1, 0);
  t->homeLine = 1;
  t->curLine = 2;
  ZugCells(t)[0].mark = 1;
  t->cellVehicles[0] = 1;  // its one vehicle's front end is in the cell
  FireZugSignalMarks(t, 0);
  ASSERT_EQ(GetEventCount(), 1);
  const EventRec* e = GetEvent(0);
  EXPECT_EQ(e->kind, 1u);
  EXPECT_EQ(e->ref, nr);
  EXPECT_EQ(e->lineId, 1u);
  EXPECT_EQ(e->lineId2, 2u);
  EXPECT_EQ(e->trainNumber, 3u);
  ClearEventList();
  SetEventPostHook(nullptr);
  SigClear();
}

}  // namespace
