// Train statistics and upkeep: counts for depots, vehicles and states, depot-track upkeep, sounds, block steps.
#include <gtest/gtest.h>

#include <vector>

#include "objects/sound.h"
#include "platform/weektime.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"
#include "zugwalk_fix.h"

namespace {

// The movement engine's fixture (raster, lines, trains emptied), with the clock kept and the vehicle library unset.
class ZugStat : public walkfix::WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    GetUhrState(&savedUhr_);
  }
  void TearDown() override {
    SetUhrState(&savedUhr_);
    SetFzgLibHooks(nullptr);
    WalkTest::TearDown();
  }

  // A train of n cells laid left from (x, y) (head at x), something saved under each cell; flags set after linking.
  ZugRec* Train(int n, int x, int y, uint32_t flags = 0, int vehicles = 1) {
    ZugRec* t = AllocZug(n, vehicles, x, y, 0);
    EXPECT_NE(t, nullptr);
    t->homeLine = t->curLine = 1;
    t->number = ++number_;
    t->flags = 0;
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= n; i++) {
      c[i].x = uint32_t(x - i);
      if (i < n) c[i].saved = 1;
    }
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    t->flags = flags;
    return t;
  }

  // A train of n cells standing in its depot at (x, y): every entry on that cell, covering nothing, as entering left it.
  ZugRec* DepotTrain(int n, int x, int y) {
    ZugRec* t = Train(n, x, y, ZF_IN_DEPOT);
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= n; i++) c[i] = ZugCell{uint32_t(x), uint32_t(y), 0, nullptr, CC_EMPTY, 0};
    return t;
  }

  void SetClock(int weekday, int hour, int minute) {
    UhrState u;
    GetUhrState(&u);
    u.weekday = (uint8_t)weekday;
    u.hour = (uint8_t)hour;
    u.minute = (uint8_t)minute;
    u.second = 0;
    u.weekdayFrozen = 0;
    ASSERT_EQ(SetUhrState(&u), 0);
  }

  UhrState savedUhr_{};
  uint32_t number_ = 0;
};

TEST_F(ZugStat, CountDepotUseCountsEachSelectedDayAndStandingTrains) {
  ZugRec* a = Train(1, 5, 6, ZF_IN_DEPOT);
  a->homeDepot = 3;
  a->homeTrack = 2;
  a->depTime[0] = MakeWeekTime(127, 8, 0, 0);  // daily
  a->depDepot[0] = 3;
  a->depTrack[0] = 0x8002;  // bit 15 is the entry's own flag
  a->tripTime[1] = MakeWeekTime(0x05, 9, 0, 0);  // days 1 and 3
  a->tripDepot[1] = 3;
  a->tripTrack[1] = 5;
  ZugRec* b = Train(2, 20, 6, ZF_TO_DEPOT);
  b->destDepot = 3;
  b->destTrack = 2;
  b->depTime[2] = MakeWeekTime(127, 10, 0, 0);  // another depot
  b->depDepot[2] = 4;
  b->depTrack[2] = 2;
  struct {
    int track, days;
    uint32_t homed, standing, departures, trips, toDepot;
  } const kCases[] = {
      {2, 127, 1, 1, 7, 0, 1},
      {0, 127, 1, 1, 7, 2, 1},
      {0, 0x01, 1, 1, 1, 1, 1},
      {0, 0x02, 1, 1, 1, 0, 1},
      {5, 127, 0, 1, 0, 2, 0},
  };
  for (const auto& c : kCases) {
    uint32_t st = 9, dep = 9, tr = 9, to = 9;
    EXPECT_EQ(CountDepotUse(3, c.track, 5, 6, 0, c.days, &st, &dep, &tr, &to), c.homed) << c.track << "/" << c.days;
    EXPECT_EQ((std::vector<uint32_t>{st, dep, tr, to}),
              (std::vector<uint32_t>{c.standing, c.departures, c.trips, c.toDepot}))
        << c.track << "/" << c.days;
  }
  // No depot below 1: every count is given, all 0.
  uint32_t st = 9, dep = 9, tr = 9, to = 9;
  EXPECT_EQ(CountDepotUse(0, 0, 5, 6, 0, 127, &st, &dep, &tr, &to), 0u);
  EXPECT_EQ((std::vector<uint32_t>{st, dep, tr, to}), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST_F(ZugStat, CountZugStatesTakesTheFirstClassThatApplies) {
  // Out positions: halted, waitingToCouple, dwelling, timedWait, standing, soundWait, polling; -1 in depot, -2 none.
  struct {
    uint32_t flags;
    int slot;
  } const kCases[] = {
      {ZF_HALTED | ZF_IN_DEPOT, 0},        {ZF_IN_DEPOT | ZF_DWELL, -1},
      {ZF_DWELL | ZF_TIMED_WAIT, 2},       {ZF_TIMED_WAIT | ZF_SOUND_WAIT, 3},
      {ZF_SOUND_WAIT | ZF_STANDING, 5},    {ZF_STANDING | ZF_COUPLE_WAIT, 4},
      {ZF_COUPLE_WAIT | ZF_BLOCKED, 1},    {ZF_BLOCKED, 6},
      {ZF_FOLLOWED, -2},
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    Train(1, 5, 5, c.flags);
    uint32_t o[7];
    uint32_t depot = CountZugStates(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6]);
    EXPECT_EQ(depot, c.slot == -1 ? 1u : 0u) << std::hex << c.flags;
    for (int i = 0; i < 7; i++) EXPECT_EQ(o[i], i == c.slot ? 1u : 0u) << std::hex << c.flags << " out " << i;
  }
}

uint32_t LibLen(uint32_t id) {
  if (id == 0x100) return 32;
  if (id == 0x101) return 48;  // the library changed this vehicle's length
  if (id & 0x40000000u) return id & 0x3FFFFFFFu;
  return 0;
}

TEST_F(ZugStat, VehicleUseAndMissingVehicles) {
  FzgLibHooks hooks{LibLen, nullptr, nullptr};
  SetFzgLibHooks(&hooks);
  ZugRec* t = Train(2, 5, 5, 0, 4);
  t->vehicles[0] = {0x100, 0, 32};
  t->vehicles[1] = {0x101, 0, 40};
  t->vehicles[2] = {0x40000020u, 0x1000, 32};
  t->vehicles[3] = {0x100, 0x8000, 32};
  EXPECT_EQ(CountFzgLenUse(-1), 2);
  EXPECT_EQ(CountFzgLenUse(40), 1);
  EXPECT_EQ(CountFzgLenUse(32), 1);
  EXPECT_EQ(CountFzgLenUse(48), 0);
  EXPECT_EQ(CountFzgUse(0x100), 2);
  EXPECT_EQ(CountFzgUse(0x40000020u), 1);  // a placeholder id counts by its length
  EXPECT_EQ(MarkFzgMissing(0x40000020u), 0);
  EXPECT_EQ(MarkFzgMissing(0x100), 2);
  EXPECT_EQ(MarkFzgMissing(0x100), 0);  // never marked twice
  EXPECT_EQ(CountFzgUse(0x100), 0);
  EXPECT_EQ(CountFzgLenUse(32), 3);
  EXPECT_EQ(t->vehicles[3].flags, 0x9000u);
}

TEST_F(ZugStat, RenumberDepotTrackKeepsBit15AndOtherDepots) {
  ZugRec* a = Train(1, 5, 5, ZF_TO_DEPOT);
  a->homeDepot = 3;
  a->homeTrack = 2;
  a->destDepot = 3;
  a->destTrack = 2;
  a->tripDepot[0] = 3, a->tripTrack[0] = 0x8002;
  a->tripDepot[1] = 4, a->tripTrack[1] = 2;
  a->depDepot[2] = 3, a->depTrack[2] = 5;
  a->depDepot[3] = 3, a->depTrack[3] = 2;
  ZugRec* b = Train(1, 9, 5);  // not on its way: the destination stays
  b->homeDepot = 4;
  b->homeTrack = 2;
  b->destDepot = 3;
  b->destTrack = 2;
  RenumberZugDepotTrack(3, 2, 7);
  EXPECT_EQ(a->homeTrack, 7);
  EXPECT_EQ(a->destTrack, 7);
  EXPECT_EQ(a->tripTrack[0], 0x8007);
  EXPECT_EQ(a->tripTrack[1], 2);
  EXPECT_EQ(a->depTrack[2], 5);
  EXPECT_EQ(a->depTrack[3], 7);
  EXPECT_EQ(b->homeTrack, 2);
  EXPECT_EQ(b->destTrack, 2);
  RenumberZugDepotTrack(0, 7, 1);  // no depot 0
  EXPECT_EQ(a->homeTrack, 7);
}

TEST_F(ZugStat, MovedDepotTrackCarriesItsTrains) {
  ZugRec* d = DepotTrain(2, 5, 6);
  ZugRec* r = Train(2, 5, 6);  // running over the same cell: stays
  MoveZugDepotPos(5, 6, 0, 9, 9, 1);
  for (int i = 0; i <= 2; i++) {  // every entry, the head's and the others, on the track's new cell
    EXPECT_EQ(ZugCells(d)[i].x, 9u) << "entry " << i;
    EXPECT_EQ(ZugCells(d)[i].y, 9u) << "entry " << i;
    EXPECT_EQ(ZugCells(d)[i].z, 1) << "entry " << i;
  }
  EXPECT_EQ(ZugCells(r)[0].x, 5u);
  EXPECT_EQ(NetzTilesChanged, 1);
  // The next write refreshes the pointers first.
  SetNetz(5, 6, 0, 0x0101);
  RefreshZugPtrs();
  EXPECT_EQ(NetzTilesChanged, 0);
  EXPECT_EQ(ZugCells(r)[0].cellPtr, GetNetzPtr(5, 6, 0));
}

TEST_F(ZugStat, ZugInBoxTruthTable) {
  struct {
    uint32_t flags;
    bool lastSaved;
    int x1, x2, depot;
    int result, x;
  } const kCases[] = {
      {0, false, 8, 10, 0, 1, 8},         // cells 10, 9, 8 all inside
      {0, true, 8, 10, 0, 2, 7},          // the extra entry at 7 lies outside: the mix is found there
      {0, true, 7, 10, 0, 1, 7},          // and inside
      {0, true, 7, 7, 0, 2, 7},           // only the extra entry inside
      {0, false, 7, 7, 0, 0, -1},         // an empty extra entry is not considered
      {0, false, 9, 10, 0, 2, 8},         // the mix found at 8
      {0, false, 20, 30, 0, 0, -1},       // nothing inside
      {ZF_IN_DEPOT, false, 10, 10, 0, 0, -1},  // trains in depot left out
      {ZF_IN_DEPOT, false, 10, 10, 1, 1, 10},  // only the head counts
      {ZF_IN_DEPOT, true, 9, 9, 1, 0, -1},
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    ZugRec* t = Train(3, 10, 4, c.flags);
    if (c.lastSaved) ZugCells(t)[3].saved = 1;
    int x = -1, y = -1, z = -1;
    EXPECT_EQ(ZugInBox(t, c.x1, 0, 0, c.x2, 9, 0, c.depot, &x, &y, &z), c.result) << c.x1 << ".." << c.x2;
    EXPECT_EQ(x, c.x) << c.x1 << ".." << c.x2;
  }
}

TEST_F(ZugStat, TestZugBlockEndsAtTheFirstCrossing) {
  Train(2, 10, 4);          // 10, 9
  Train(3, 20, 4);          // 20, 19, 18
  Train(2, 40, 4);          // 40, 39: outside
  int x = -1, y = -1, z = -1;
  EXPECT_EQ(TestZugBlock(9, 0, 0, 30, 9, 0, 0, &x, &y, &z), 1);
  EXPECT_EQ(TestZugBlock(9, 0, 0, 19, 9, 0, 0, &x, &y, &z), 2);
  EXPECT_EQ(x, 19);  // the second train's head is outside, its next cell inside
  EXPECT_EQ(TestZugBlock(50, 0, 0, 60, 9, 0, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(ZugStat, MoveZugBlockMovesTrainsByTheirHead) {
  ZugRec* r = Train(2, 10, 4);
  ZugRec* d = DepotTrain(2, 12, 4);
  ZugRec* o = Train(2, 30, 4);  // head outside: stays
  MoveZugBlock(0, 0, 0, 20, 9, 0, 5, 1, 2);
  for (int i = 0; i <= 2; i++) {
    EXPECT_EQ(ZugCells(r)[i].x, uint32_t(15 - i));
    EXPECT_EQ(ZugCells(r)[i].y, 5u);
    EXPECT_EQ(ZugCells(r)[i].z, 2);
    // In its depot every entry stays on the head's cell.
    EXPECT_EQ(ZugCells(d)[i].x, 17u) << "entry " << i;
    EXPECT_EQ(ZugCells(d)[i].y, 5u) << "entry " << i;
    EXPECT_EQ(ZugCells(d)[i].z, 2) << "entry " << i;
  }
  EXPECT_EQ(ZugCells(o)[0].x, 30u);
  EXPECT_EQ(NetzTilesChanged, 1);
}

// The train follows the stretched track back from its head's new cell, one cell an entry, whatever way its step
// behind the tail went; the entry behind the tail covers a cell as before or not.
TEST_F(ZugStat, StretchLaysTheTrainBackFromItsHeadAlongTheStretchedTrack) {
  for (bool saved : {false, true}) {
    FreeAllZug();
    ZugRec* t = Train(3, 10, 4);  // 10, 9, 8; extra entry at 7
    ZugCell* c = ZugCells(t);
    c[3].y = 5;  // the step behind the tail goes off the line
    if (saved) c[3].saved = 1;
    StretchZugBlock(0, 0, 0, 20, 9, 0, 2, 1, 1, 1);
    for (int i = 0; i <= 3; i++) {
      EXPECT_EQ(c[i].x, uint32_t(20 - i)) << saved << ", entry " << i;
      EXPECT_EQ(c[i].y, 4u) << saved << ", entry " << i;
      EXPECT_EQ(c[i].z, 0) << saved << ", entry " << i;
    }
    EXPECT_EQ(c[3].saved != CC_EMPTY, saved);
  }
}

// A train waiting on its depot track, and one half out of it: the entries behind the head cover nothing (the
// depot holds them), yet they move with it, so the cells stay a walk of neighbours the loader takes back.
TEST_F(ZugStat, StretchMovesTheCellsStillInTheDepotWithTheTrain) {
  struct Case {
    const char* what;
    uint32_t flags;
    int covered;  // entries from the head that cover a cell
    int headX, headY;
  };
  const Case cases[] = {{"waiting on its depot track", ZF_DEPARTING, 0, 20, 8}, {"half out", 0, 2, 20, 8}};
  for (const Case& k : cases) {
    FreeAllZug();
    ZugRec* t = Train(3, 10, 4);
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= 3; i++) {  // heading down (south), the tail up in the depot
      c[i].x = 10, c[i].y = uint32_t(4 - i);
      c[i].saved = i < k.covered ? 1 : CC_EMPTY;
    }
    t->flags = k.flags;
    StretchZugBlock(0, 0, 0, 40, 40, 0, 2, 1, 2, 1);
    EXPECT_EQ(c[0].x, uint32_t(k.headX)) << k.what;
    EXPECT_EQ(c[0].y, uint32_t(k.headY)) << k.what;
    for (int i = 1; i <= 3; i++) {
      EXPECT_EQ(c[i].x, c[0].x) << k.what << ", entry " << i;
      EXPECT_EQ(c[i].y, c[0].y - i) << k.what << ", entry " << i;
    }
  }
}

// A train running east out of the box, enlarged 2:1 in x: its cells in the box go east past its head, so the walk
// back from the head turns and passes over cells it already covers; those passes cover nothing. The tail-release
// mark of the element carried onto such a cell goes with the pass that covers it, not with the empty one, from
// which the cell step would hand it on to the next cell and fire it there.
TEST_F(ZugStat, StretchKeepsAMarkOnlyWhereTheTrainCoversItsCell) {
  ZugRec* t = Train(8, 17, 4);  // 17 .. 10, the box 10 .. 16
  ZugCell* c = ZugCells(t);
  c[2].mark = 2;  // the element at 15 goes to 20
  StretchZugBlock(10, 0, 0, 16, 9, 0, 2, 1, 1, 1);
  ASSERT_EQ(c[0].x, 17u);
  ASSERT_EQ(c[5].x, 22u);  // the first mapped cell behind the head
  ASSERT_EQ(c[7].x, 20u);  // back over 21 and 20
  EXPECT_EQ(c[7].saved, uint32_t(CC_EMPTY));
  int marks = 0;
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    if (!c[i].mark) continue;
    marks++;
    EXPECT_NE(c[i].saved, uint32_t(CC_EMPTY)) << "entry " << i;
    EXPECT_EQ(c[i].x, 20u) << "entry " << i;
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(c[3].mark, 2);
}

TEST_F(ZugStat, NextTimedTimeAcrossTheWeekEnd) {
  ZugRec* t = Train(1, 5, 5);
  t->tripTime[0] = MakeWeekTime(0x40, 22, 0, 0);  // day 7 22:00
  t->tripTime[3] = MakeWeekTime(0x41, 1, 0, 0);   // days 1 and 7 01:00
  SetClock(7, 23, 0);
  EXPECT_EQ(NextTimedTime(t, 0), MakeWeekTime(0x01, 1, 0, 0));
  SetClock(7, 21, 0);
  EXPECT_EQ(NextTimedTime(t, 0), MakeWeekTime(0x40, 22, 0, 0));
  SetClock(7, 0, 30);
  EXPECT_EQ(NextTimedTime(t, 0), MakeWeekTime(0x40, 1, 0, 0));
  EXPECT_EQ(NextTimedTime(t, 1), 0u);  // no timed departures
  // A frozen weekday tries only today: on day 3 nothing applies, on day 7 the next of today's.
  UhrState u;
  GetUhrState(&u);
  u.weekdayFrozen = 1;
  u.weekday = 3;
  ASSERT_EQ(SetUhrState(&u), 0);
  EXPECT_EQ(NextTimedTime(t, 0), 0u);
  u.weekday = 7;
  u.hour = 23;
  ASSERT_EQ(SetUhrState(&u), 0);
  EXPECT_EQ(NextTimedTime(t, 0), MakeWeekTime(0x40, 1, 0, 0));
}

TEST_F(ZugStat, SoundsOffGiveNoSounds) {
  int wasOn = SoundOpt(SOUNDOPT_GET_ON, 0);
  SoundOpt(SOUNDOPT_SET_ON, 0);
  ZugRec* t = Train(1, 5, 5);
  t->pointSound = t->runSound = t->startSound = t->preDepartSound = t->arrivalSound = 4;
  t->runSoundDue = 30;
  t->pointSoundTicks = 3;
  SetAllZugSounds(0);  // assign 0: nothing changes
  EXPECT_EQ(t->runSound, 4);
  SetAllZugSounds(1);
  EXPECT_EQ((std::vector<int>{t->pointSound, t->runSound, t->startSound, t->preDepartSound, t->arrivalSound}),
            (std::vector<int>(5, -1)));
  EXPECT_EQ(t->runSoundDue, -1);
  EXPECT_EQ(t->pointSoundTicks, 0);
  SoundOpt(SOUNDOPT_SET_ON, wasOn);
}

TEST_F(ZugStat, PeriodsFromTheSpeedConstant) {
  uint32_t k = GetZugSpeedConst();
  SetZugSpeedConst(1000);
  ZugRec* a = Train(1, 5, 5);
  ZugRec* b = Train(1, 9, 5);
  a->speed = 30;
  b->speed = 0;
  ZugCalcPeriods();
  EXPECT_EQ(a->stepPeriod, 33u);
  EXPECT_EQ(b->stepPeriod, 1u);
  SetZugSpeedConst(k);
}

}  // namespace
