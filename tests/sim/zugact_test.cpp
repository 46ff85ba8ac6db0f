// What layout elements do to a train at cell entry: limits, buffer stops, depot entry, dwelling, numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/prell.h"
#include "objects/tp.h"
#include "network/lincond.h"
#include "platform/numtime.h"
#include "sim/zugact.h"
#include "zugwalk_fix.h"

using namespace walkfix;

namespace {

class ActTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    DepClear();
    PrellClear();
    TpClear();
    HstClear();
    DwxClear();
  }
  void TearDown() override {
    DwxClear();
    HstClear();
    TpClear();
    DepClear();
    PrellClear();
    WalkTest::TearDown();
  }
  /** A depot track at (x, 5, 0) of depot 1 with the given flags, trains leaving to the east. */
  static void Depot(int x, int track, uint32_t flags) {
    DepotGleisRec g{};
    g.x = x;
    g.y = 5;
    g.track = track;
    g.flags = flags;
    g.dir = 8;
    ASSERT_EQ(AddDepGl(1, L"Nord", L"N", g), 0);
  }
  /** A row of track along y = 5 with a Tp named "Halt" at (5, 5, 0) for trains both ways. */
  static void TpOnARow() {
    Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
    SetNetz(5, 5, 0, Rail(154));
    TpDat d{};
    d.name = L"Halt";
    d.dirs = 0xFF;
    ASSERT_EQ(SetTpDat(5, 5, 0, &d), 0);
  }
  static bool InList(ZugRec* head, const ZugRec* t) {
    for (; head; head = head->stateNext)
      if (head == t) return true;
    return false;
  }
};

TEST_F(ActTest, TrailingLegWithoutSpeedKeepsThePlaceLimit) {
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
  t->placeLimit = 20000;
  int d = STEP_KEEP;
  uint8_t mark = 0;
  EXPECT_EQ(ZugCellAction(t, 6, 5, 0, SB_TRAIL, &d, &mark), -1);
  EXPECT_EQ(t->placeLimit, 20000u);
  EXPECT_EQ(d, STEP_KEEP);
}

// A signal element of one kind that the train meets lifts both signal limits and marks the entry from the
// element's flags; a cell without its element record marks it as an element without flags would.
class ActSigTest : public SigWalkTest {};

TEST_F(ActSigTest, SignalOfOneKindMarksTheEntry) {
  const struct {
    bool element;
    uint32_t flags;
    uint8_t mark;
  } kCases[] = {{false, 0, 1}, {true, 0, 1}, {true, SEF_RESTRICTED, 2}, {true, SEF_COUNTED, 4}};
  for (const auto& c : kCases) {
    FreeAllZug();
    SigClear();
    Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
    if (c.element) Signal(6, 5, 0, MainGo(3), c.flags);
    ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
    t->signalLimit = t->signalLimit2 = 20000;
    int d = STEP_KEEP;
    uint8_t mark = 0;
    EXPECT_EQ(ZugCellAction(t, 6, 5, 0, SB_SIGNAL, &d, &mark), -1);
    EXPECT_EQ(mark, c.mark) << c.element << " " << c.flags;
    EXPECT_EQ(t->signalLimit + t->signalLimit2, 0u) << c.element << " " << c.flags;
  }
}

TEST_F(ActTest, BufferStopTurnsAndWaitsItsTime) {
  const struct { int wait; bool timed; } kCases[] = {{0, false}, {30, true}};
  for (const auto& c : kCases) {
    FreeAllZug();
    PrellClear();
    Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
    ASSERT_EQ(AddPrell(6, 5, 0, 1, c.wait), 0);
    ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
    int d = STEP_KEEP;
    uint8_t mark = 0;
    EXPECT_EQ(ZugCellAction(t, 6, 5, 0, SB_BUFFER, &d, &mark), ADV_HANDLED);
    EXPECT_EQ(InList(GetRunList(), t), !c.timed) << c.wait;
    EXPECT_EQ((t->flags & ZF_TIMED_WAIT) != 0, c.timed) << c.wait;
    if (c.timed) {
      EXPECT_EQ(TimedQueueTime(t), 30u);
    }
  }
}

TEST_F(ActTest, DepotEntryByTrackFlags) {
  const struct {
    uint32_t trackFlags, trainFlags;
    int entered;
  } kCases[] = {
      {0, 0, 1},
      {DGF_BOUND, 0, 0},                       // only trains bound for a depot
      {DGF_BOUND, ZF_TO_DEPOT, 1},
      {DGF_NO_ENTRY, ZF_TO_DEPOT, 0},          // pass-through: destination reached, runs on
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    DepClear();
    Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
    Depot(6, 1, c.trackFlags);
    ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
    t->homeDepot = 1;
    t->homeTrack = 1;
    t->flags |= c.trainFlags;
    t->destDepot = 1;
    t->destTrack = 1;
    EXPECT_EQ(EnterDepot(t, 6, 5, 0), c.entered) << c.trackFlags;
    EXPECT_EQ(InList(GetDepotList(), t), c.entered == 1);
    if (c.entered) {
      EXPECT_TRUE(t->flags & ZF_IN_DEPOT);
      EXPECT_EQ(GetNetz(5, 5, 0), Rail(K_WE));  // the cells given back
      EXPECT_EQ(ZugCells(t)[0].x, 6u);
    }
    if (c.trackFlags == DGF_NO_ENTRY) {
      EXPECT_FALSE(t->flags & ZF_TO_DEPOT);
    }
  }
  EXPECT_TRUE(Events().empty());  // the home track is in the timetable
}

TEST_F(ActTest, DepotNotInTimetableRaisesEvent10AndTurnsTheComposition) {
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  Depot(4, 2, 0);  // leaves eastward; the train enters moving west
  ZugRec* t = Place(1, 1, 5, 5, 0, -1, 0);
  ASSERT_EQ(EnterDepot(t, 4, 5, 0), 1);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 10);
  EXPECT_TRUE(t->flags & ZF_REVERSED);
  EXPECT_TRUE(t->vehicles[0].flags & 0x8000);
}

TEST_F(ActTest, DepotEntryGivesCellsBackWithoutTheirAnimationAndRedrawsOnlyWhileDrawing) {
  static std::vector<std::vector<int>> redraws, dropped;
  SetZugRedrawHook([](int x, int y, int z, int what) { redraws.push_back({x, y, z, what}); });
  SetZugAnimHooks(nullptr, [](int x, int y, int z) { dropped.push_back({x, y, z}); });
  for (int drawing : {1, 0}) {
    FreeAllZug();
    DepClear();
    redraws.clear();
    dropped.clear();
    SetSimDisplay(drawing);
    Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
    Depot(6, 1, 0);
    ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
    t->homeDepot = t->homeTrack = 1;
    ASSERT_EQ(EnterDepot(t, 6, 5, 0), 1);
    EXPECT_EQ(dropped, (std::vector<std::vector<int>>{{5, 5, 0}, {4, 5, 0}})) << drawing;
    const bool cellRedrawn =
        std::count(redraws.begin(), redraws.end(), std::vector<int>{5, 5, 0, 11}) == 1 &&
        std::count(redraws.begin(), redraws.end(), std::vector<int>{4, 4, 0, 1}) == 1;
    EXPECT_EQ(cellRedrawn, drawing == 1) << drawing;
    // The depot track's cell in the track plan only: the train never stood on it.
    EXPECT_EQ(std::count(redraws.begin(), redraws.end(), std::vector<int>{6, 5, 0, 2}), 1) << drawing;
    if (!drawing) {
      EXPECT_EQ(redraws.size(), 1u);  // the depot track alone
    }
  }
  SetSimDisplay(1);
  SetZugAnimHooks(nullptr, nullptr);
  SetZugRedrawHook(nullptr);
}

TEST_F(ActTest, DwellDrawsFromTheRangeOrTakesTheStopsTime) {
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  ZugRec* t = Place(1, 1, 5, 5, 0, 1, 0);
  t->dwellMin = 20;
  t->dwellMax = 25;
  t->preDepartSound = -1;
  SetRandomSeed(7);
  for (int i = 0; i < 50; i++) {
    int s = CalcDwellTime(t, -1);
    EXPECT_GE(s, 20);
    EXPECT_LE(s, 25);
  }
  EXPECT_EQ(CalcDwellTime(t, 45), 45);
  SetRandomSeed(-1);
  StartDwell(t, 60, 0x40000);
  EXPECT_FALSE(InList(GetRunList(), t));
  EXPECT_EQ(DwellQueueTime(t), 60u);
  EXPECT_EQ(t->flags & (ZF_DWELL | 0x40000u | ZF_SIDE_KNOWN), ZF_DWELL | 0x40000u | ZF_SIDE_KNOWN);
}

TEST_F(ActTest, FreeNumbersAndResolving) {
  Lay(0, 5, 0, 1, 0, 30, Rail(K_WE));
  for (uint32_t n : {3u, 4u, 6u, 99998u, 99999u}) Place(n, 1, int(n % 20) + 2, 5, 0, 1, 0);
  const struct { uint32_t n, high, low; } kCases[] = {
      {0, 0, 0}, {100000, 0, 0}, {5, 5, 5}, {4, 2, 5}, {6, 5, 7}, {3, 2, 5}, {99999, 99997, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(HighestFreeZugNr(1, c.n), c.high) << c.n;
    EXPECT_EQ(LowestFreeZugNr(1, c.n), c.low) << c.n;
  }
  EXPECT_EQ(HighestFreeZugNr(2, 4), 4u);  // another line
  ZugRec* t = Place(1, 1, 25, 5, 0, 1, 0);
  EXPECT_EQ(HighestFreeZugNr(1, 1), 0u);  // 1 taken and nothing below: never a used number
  Events().clear();
  EXPECT_EQ(ResolveZugNumber(t, 99999, 9, 1, 0, 8), 1u);  // in use
  EXPECT_EQ(ResolveZugNumber(t, 0x40000000u | 99998, 9, 1, 0, 8), 1u);  // none free from there
  EXPECT_EQ(ResolveZugNumber(t, 0x40000000u | 99998, 9, 0, 0, 8), 1u);  // the same, silent
  EXPECT_EQ(ResolveZugNumber(t, 0x20000000u | 99999, 9, 1, 0, 8), 99997u);
  EXPECT_EQ(ResolveZugNumber(t, 100000, 9, 1, 0, 8), 1u);
  EXPECT_EQ(ResolveZugNumber(t, 12, 9, 1, 0, 8), 12u);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_EQ(Events()[0].kind, 29);
  EXPECT_EQ(Events()[1].kind, 28);
  EXPECT_EQ(Events()[1].x, 9);
  EXPECT_EQ(Events()[1].y, 8);
}

TEST_F(ActTest, ChangeRenumbersInTheSortedList) {
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  ZugRec* a = Place(5, 1, 3, 5, 0, 1, 0);
  ZugRec* b = Place(7, 1, 6, 5, 0, 1, 0);
  b->homeCategory = 2;
  b->homeKind = 1;
  ApplyZugChange(b, 0, 2, 0, 0, 1, b->flags, b->attrs, 0, 0);
  EXPECT_EQ(b->number, 2u);
  EXPECT_EQ(GetZugList(), b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(b->category, 2u);
  EXPECT_EQ(b->curLine, 1u);
}

TEST_F(ActTest, TimetableFromAPointFallsBackToTheHomeTrack) {
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  ZugRec* t = Place(1, 1, 5, 5, 0, 1, 0);
  t->homeDepot = 3;
  t->homeTrack = 2;
  const uint32_t times[6] = {0x01080000, 0x02090000, 0, 0, 0, 0x7F000000};
  const uint32_t depots[6] = {4, 0, 0, 0, 0, 0};
  const uint32_t tracks[6] = {5, 0x8000, 0, 0, 0, 1};
  ApplyZugTimetable(t, times, depots, tracks, depots, times, tracks);
  const struct { int i; uint32_t time; uint16_t dep, track; } kWant[] = {
      {0, 0x01080000, 4, 5}, {1, 0x02090000, 3, 0x8002}, {5, 0x7F000000, 3, 2}};
  for (const auto& w : kWant) {
    EXPECT_EQ(t->depTime[w.i], w.time) << w.i;
    EXPECT_EQ(t->depDepot[w.i], w.dep) << w.i;
    EXPECT_EQ(t->depTrack[w.i], w.track) << w.i;
    EXPECT_EQ(t->tripDepot[w.i], w.dep) << w.i;
    EXPECT_EQ(t->tripTrack[w.i], w.track) << w.i;
  }
  t->homeDepot = 0;  // no home: an entry without a depot is cleared
  ApplyZugTimetable(t, times, depots, tracks, depots, times, tracks);
  EXPECT_EQ(t->depTime[1], 0u);
  EXPECT_EQ(t->depTime[0], 0x01080000u);
}

TEST_F(ActTest, TpDecisionByTheTrainsState) {
  // A Tp without a condition holds every train for a departure time (base 2).
  const struct {
    uint32_t flags, kind;
    bool standing, dwelling, registered;
  } kCases[] = {
      {0, 1, true, false, true},                 // waits at the Tp for its departure
      {ZF_TO_DEPOT, 1, false, true, false},      // bound for a depot: the place given back, dwells there
      {ZF_TO_DEPOT, 2, false, false, false},     // ... and of another kind, runs on
      {ZF_TO_DEPOT | 0x8000u, 1, false, false, false},
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    TpClear();
    ASSERT_NO_FATAL_FAILURE(TpOnARow());
    ZugRec* t = Place(1, 1, 5, 5, 0, 1, 0, 0, c.flags);
    t->kind = c.kind;
    t->dwellMin = t->dwellMax = 30;
    EXPECT_EQ(ZugTpCheck(t), 0);
    EXPECT_EQ((t->flags & ZF_STANDING) != 0, c.standing) << c.flags << " " << c.kind;
    EXPECT_EQ(InList(GetStandList(), t), c.standing);
    EXPECT_EQ((t->flags & ZF_DWELL) != 0, c.dwelling) << c.flags << " " << c.kind;
    EXPECT_EQ(InList(GetRunList(), t), !c.standing && !c.dwelling);
    EXPECT_EQ(GetTpPosRec(5, 5, 0)->zug.line != 0, c.registered);
  }
  FreeAllZug();
  Lay(0, 5, 0, 1, 0, 10, Rail(K_WE));
  ZugRec* t = Place(1, 1, 7, 5, 0, 1, 0);
  EXPECT_EQ(ZugTpCheck(t), 1);  // no Tp here: the sub-step ends without its redraw
}

// The actions of a Tp's condition reach the train as a Dwx rule's do, while the Tp keeps the words the train
// came with; a train the condition lets pass keeps its own values.
TEST_F(ActTest, TpConditionActionsChangeTheTrain) {
  const WeekTime trip = 0x01000000u | 8u << 16 | 30u << 8;  // Monday 8:30, slot 1, depot 1 track 2
  const uint32_t cond[] = {1, 1, LCF_LEN_RANGE | LCF_RATE1 | LCF_RATE2 | LCF_TRIPS | LCF_VMAX | LCF_SIGNED | LCF_STOP_WAIT,
                           15u << 16 | 10u, 50, 40, 1, trip, 1, 2, 1, 25000, 1, 90};
  for (uint32_t line : {1u, 2u}) {
    FreeAllZug();
    TpClear();
    ASSERT_NO_FATAL_FAILURE(TpOnARow());
    ASSERT_EQ(SetTpLinSched(GetTpNr(5, 5, 0), (int)(sizeof cond / sizeof cond[0]), 0, nullptr, cond), 0);
    ZugRec* t = Place(1, 3, 5, 5, 0, 1, 0, 0, 0, 3);
    t->homeLine = t->curLine = line;
    t->accel = t->brake = 100;
    CalcZugSteps(t);
    t->dwellMin = t->dwellMax = 30;
    t->maxWait = 0;
    EXPECT_EQ(ZugTpCheck(t), 0);
    const bool held = line == 1;
    EXPECT_EQ((t->flags & ZF_STANDING) != 0, held) << line;
    EXPECT_EQ(t->maxSpeed, held ? 25000u : 50000u) << line;
    EXPECT_EQ(t->targetSpeed, held ? 25000u : 50000u) << line;
    EXPECT_EQ(t->accel, held ? 50u : 100u) << line;
    EXPECT_EQ(t->brake, held ? 40u : 100u) << line;
    EXPECT_EQ(t->accelStep, held ? 18u : 36u) << line;
    EXPECT_EQ(t->dwellMin, held ? 10u : 30u) << line;
    EXPECT_EQ(t->dwellMax, held ? 15u : 30u) << line;
    EXPECT_EQ(t->splitPos, held ? 1 : 0) << line;
    EXPECT_EQ(t->maxWait, held ? 90u : 0u) << line;
    EXPECT_EQ(t->tripTime[0], held ? trip : 0u) << line;
    EXPECT_EQ(t->tripDepot[0], held ? 1u : 0u) << line;
    EXPECT_EQ(t->tripTrack[0], held ? 2u : 0u) << line;
  }
}

TEST_F(ActTest, DwellingBehindAnotherTrainAtALongPlatformOnlyOnce) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  ASSERT_EQ(SetHst(10, 5, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0xFF, HSTF_CLASS1, 0x3FFu), 0);
  ZugRec* a = Place(1, 2, 10, 5, 0, 1, 0);  // dwells at the stop
  StartDwell(a, 30, 0);
  ZugRec* b = Place(2, 1, 7, 5, 0, 1, 0);
  b->dwellMin = b->dwellMax = 25;
  ZugRec* c = Place(3, 1, 3, 5, 0, -1, 0);  // runs the other way
  EXPECT_EQ(JoinStopQueue(c, a, 1), 0);
  ASSERT_EQ(JoinStopQueue(b, a, 1), 1);
  EXPECT_EQ(b->flags & (ZF_DWELL | 0x4000u), ZF_DWELL | 0x4000u);
  EXPECT_EQ(DwellQueueTime(b), 25u);
  EXPECT_EQ(JoinStopQueue(b, a, 1), 0);  // already waits behind one
  // Reaching the stop itself later, it only drops the mark.
  UnqueueDwell(b);
  b->flags &= ~ZF_DWELL;
  PushRunList(b);
  ZugCells(b)[0].x = 10;
  ZugStopCheck(b);
  EXPECT_EQ(b->flags & (ZF_DWELL | 0x4000u), 0u);
  // A running train ahead gives nothing to wait behind.
  ZugRec* d = Place(4, 2, 16, 5, 0, 1, 0);
  ZugRec* e = Place(5, 1, 13, 5, 0, 1, 0);
  EXPECT_EQ(JoinStopQueue(e, d, 1), 0);
}

// A stop whose category mask has bit 31 (from a file or a block text) is a stop all the same: a train behind
// the one dwelling there waits its turn.
TEST_F(ActTest, DwellingBehindAnotherTrainAtAStopWhoseMaskHasBit31) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  ASSERT_EQ(SetHst(10, 5, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0xFF, HSTF_CLASS1, 0x800003FFu), 0);
  ZugRec* a = Place(1, 2, 10, 5, 0, 1, 0);
  StartDwell(a, 30, 0);
  ZugRec* b = Place(2, 1, 7, 5, 0, 1, 0);
  EXPECT_EQ(JoinStopQueue(b, a, 1), 1);
}

// On a curved platform the stop ahead is asked about this train with the direction the dwelling train has at
// the stop cell, not with this train's own: a stop served only southwards takes it into the queue.
TEST_F(ActTest, QueueBehindATrainOnACurvedPlatform) {
  Lay(0, 5, 0, 1, 0, 9, Rail(K_WE));
  SetNetz(9, 5, 0, Rail(K_CURVE_ES));
  Lay(9, 6, 0, 0, 1, 6, Rail(K_NS));
  ASSERT_EQ(SetHst(9, 7, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0x02, HSTF_CLASS1, 0x3FFu), 0);
  ZugRec* a = Place(1, 3, 7, 5, 0, 1, 0);
  for (int i = 0; i < 4; i++) StepCell(a);  // round the curve, its head on the stop cell
  while (a->subPos > 0) {
    a->subPos -= 4;
    ZugSubStep(a);
  }
  ASSERT_EQ(HeadX(a), 9);
  ASSERT_EQ(HeadY(a), 7);
  StartDwell(a, 30, 0);
  ZugRec* b = Place(2, 1, 8, 5, 0, 1, 0);  // meets a's cell on the curve
  b->dwellMin = b->dwellMax = 25;
  ZugCellStep(b);
  EXPECT_EQ(b->flags & (ZF_DWELL | 0x4000u), ZF_DWELL | 0x4000u);
  EXPECT_FALSE(InBucket(b));
  EXPECT_EQ(HeadX(b), 8);
}

// Three trains round a curved platform: the one ahead dwells at the stop on the southward leg, the middle one waits
// behind it with its tail still on the curve; a third train coming east queues behind both, as the train ahead runs
// the way of the one it waits behind.
TEST_F(ActTest, QueueBehindTwoTrainsRoundACurve) {
  Lay(0, 5, 0, 1, 0, 9, Rail(K_WE));
  SetNetz(9, 5, 0, Rail(K_CURVE_ES));
  Lay(9, 6, 0, 0, 1, 6, Rail(K_NS));
  ASSERT_EQ(SetHst(9, 9, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0x02, HSTF_CLASS1, 0x3FFu), 0);
  ZugRec* ahead = Place(1, 2, 9, 9, 0, 0, 1);  // on the stop, its tail at (9, 8)
  StartDwell(ahead, 30, 0);
  ZugRec* middle = Place(2, 3, 7, 5, 0, 1, 0);
  for (int i = 0; i < 4; i++) StepCell(middle);  // round the curve up to the train ahead
  while (middle->subPos > 0) {
    middle->subPos -= 4;
    ZugSubStep(middle);
  }
  ASSERT_EQ(HeadY(middle), 7);
  StartDwell(middle, 30, 0);
  middle->flags |= 0x4000u;  // it waits behind the train ahead
  ZugRec* t = Place(3, 1, 8, 5, 0, 1, 0);  // meets the middle train's cell on the curve
  t->dwellMin = t->dwellMax = 25;
  ZugCellStep(t);
  EXPECT_EQ(t->flags & (ZF_DWELL | 0x4000u), ZF_DWELL | 0x4000u);
  EXPECT_FALSE(InBucket(t));
}

TEST_F(ActTest, DwxRuleChangesTheTrainButNotToANumberInUse) {
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  ASSERT_EQ(DwxCreate(6, 5, 0, 0, 0xFF, L"Change"), 0);
  // Any line: number 3, maximum speed 30000, dwell range 10..15.
  const uint32_t rule[] = {1, 0, LCF_NUMBER | LCF_VMAX | LCF_LEN_RANGE, 15u << 16 | 10u, 3, 30000};
  ASSERT_EQ(DwxSetItems(6, 5, 0, rule, 6), 0);
  ZugRec* other = Place(3, 1, 15, 5, 0, 1, 0);
  ZugRec* t = Place(1, 1, 5, 5, 0, 1, 0);
  int d = STEP_KEEP;
  uint8_t mark = 0;
  EXPECT_EQ(ZugCellAction(t, 6, 5, 0, SB_DWX, &d, &mark), -1);
  EXPECT_EQ(t->number, 1u);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 29);
  EXPECT_EQ(t->maxSpeed, 30000u);
  EXPECT_EQ(t->dwellMin, 10u);
  EXPECT_EQ(t->dwellMax, 15u);
  // Once the number is free the rule takes it.
  other->number = 4;
  UnlinkZugSorted(other);
  LinkZugSorted(other);
  EXPECT_EQ(ZugCellAction(t, 6, 5, 0, SB_DWX, &d, &mark), -1);
  EXPECT_EQ(t->number, 3u);
}

// A train changed by a Dwx point at the foot of a ramp gives back its reservation and looks ahead anew from its
// head down the ramp: no cell below stays reserved without a train, and nothing is looked for on the upper level.
TEST_F(ActTest, DwxAtTheFootOfARampRenewsTheReservationOnItsLevel) {
  RampDownNorth();
  SetNetz(5, 4, -1, Rail(200));  // a Dwx point on north-south track
  ASSERT_EQ(DwxCreate(5, 4, -1, 0, 0xFF, L"Change"), 0);
  const uint32_t rule[] = {1, 0, LCF_NUMBER | LCF_VMAX | LCF_LEN_RANGE, 15u << 16 | 10u, 3, 30000};
  ASSERT_EQ(DwxSetItems(5, 4, -1, rule, 6), 0);
  ZugRec* t = Place(1, 1, 5, 5, 0, 0, -1);  // on the ramp, its next cell one level down
  t->dirZ = -1;
  ASSERT_EQ(ReserveAhead(t, 3), 1);
  t->flags |= ZF_RESERVED;
  t->reservedAhead = 3;
  ZugCellStep(t);
  ASSERT_EQ(HeadY(t), 4);
  EXPECT_EQ(HeadZ(t), -1);
  EXPECT_EQ(t->number, 3u);
  for (int y = 1; y <= 3; y++) EXPECT_FALSE(Reserved(5, y, -1)) << y;
  EXPECT_FALSE(t->flags & ZF_RESERVED);
  EXPECT_TRUE(Events().empty());
}

}  // namespace
