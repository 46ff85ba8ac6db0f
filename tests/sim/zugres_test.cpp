// Look-ahead and reservation: the loop guard, contending trains, releases that touch only a train's own cells.
#include <gtest/gtest.h>

#include "sim/zugact.h"
#include "sim/zugwalk_fix.h"

namespace {

using namespace walkfix;

// A ring of 12 cells (x 10..13, y 10..13) run clockwise, with a crossing on its top side.
void Ring() {
  const struct { int x, y, kind; } kRing[] = {
      {10, 10, K_CURVE_NE}, {11, 10, K_CROSS}, {12, 10, K_WE}, {13, 10, K_CURVE_ES}, {13, 11, K_NS}, {13, 12, K_NS},
      {13, 13, K_CURVE_SW}, {12, 13, K_WE}, {11, 13, K_WE}, {10, 13, K_CURVE_WN}, {10, 12, K_NS}, {10, 11, K_NS},
  };
  for (const auto& c : kRing) SetNetz(c.x, c.y, 0, Rail(c.kind));
}

// A train longer than the ring's stretch after its crossing never completes its walk: a hundred silent
// failures, then event 11, and nothing stays reserved.
TEST_F(WalkTest, LoopWithoutStoppingCellRaisesEventOnThe101stFailure) {
  Ring();
  ZugRec* t = Place(1, 20, 12, 10, 0, 1, 0, 0, ZF_DEPARTING);  // not stamped: the walk sees only the ring
  for (int i = 1; i <= 100; i++) {
    EXPECT_EQ(ZugLookAhead(t, 0), 0);
    EXPECT_EQ(t->loopCount, i);
  }
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(ZugLookAhead(t, 0), 0);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].kind, 11);
  EXPECT_EQ(t->loopCount, 0);
  for (int x = 10; x <= 13; x++)
    for (int y = 10; y <= 13; y++) EXPECT_FALSE(Reserved(x, y)) << x << "," << y;
}

// Two crossings on one line; a second train crossing the line at the second one finds it reserved and waits.
TEST_F(WalkTest, TwoTrainsContendForOneReservation) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  SetNetz(5, 5, 0, Rail(K_CROSS));
  SetNetz(7, 5, 0, Rail(K_CROSS));
  Lay(7, 0, 0, 0, 1, 5, Rail(K_NS));
  Lay(7, 6, 0, 0, 1, 6, Rail(K_NS));
  ZugRec* a = Place(1, 3, 4, 5, 0, 1, 0);
  ZugRec* b = Place(2, 3, 7, 3, 0, 0, 1);
  StepCell(a);  // onto the first crossing: reserves through both
  ASSERT_EQ(HeadX(a), 5);
  EXPECT_TRUE(a->flags & ZF_RESERVED);
  EXPECT_TRUE(Reserved(7, 5));
  StepCell(b);  // to (7, 4)
  ASSERT_EQ(HeadY(b), 4);
  StepCell(b);  // the crossing is a's way
  EXPECT_EQ(HeadY(b), 4);
  EXPECT_TRUE(InBucket(b));
  for (int i = 0; i < 7; i++) StepCell(a);
  EXPECT_FALSE(Reserved(7, 5));
  ZugCellStep(b);
  EXPECT_EQ(HeadY(b), 5);
  EXPECT_FALSE(InBucket(b));
}

// A reservation that runs into another train's reserved cell gives back its own cells, never the other's.
TEST_F(WalkTest, FailedReservationReleasesOnlyItsOwnCells) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  ZugRec* t = Place(1, 1, 2, 5, 0, 1, 0);
  SetNetz(6, 5, 0, CellCode(Rail(K_WE) | CC_FLAG));  // another train's way
  int got = -1;
  EXPECT_EQ(ReserveAhead(t, 6, &got), 0);
  EXPECT_EQ(got, 0);
  for (int x = 3; x <= 5; x++) EXPECT_FALSE(Reserved(x, 5)) << x;
  EXPECT_TRUE(Reserved(6, 5));
  // The same walk without the conflict reserves all it was asked for, and the release walk gives them back.
  SetNetz(6, 5, 0, Rail(K_WE));
  EXPECT_EQ(ReserveAhead(t, 6, &got), 1);
  EXPECT_EQ(got, 6);
  for (int x = 3; x <= 8; x++) EXPECT_TRUE(Reserved(x, 5)) << x;
  t->flags |= ZF_RESERVED;
  t->reservedAhead = 6;
  EXPECT_EQ(ZugReservingCell(5, 5, 0), t);
  EXPECT_EQ(FindReservingZug(4, 5, 0, 0, 5, 8), t);
  EXPECT_EQ(FindReservingZug(4, 5, 0, 0, 5, 9), nullptr);
  EXPECT_EQ(ZugAheadInBox(t, 0, 0, 0, 20, 20, 0), 0);
  EXPECT_EQ(ZugAheadInBox(t, 6, 0, 0, 20, 20, 0), 2);
  EXPECT_EQ(ZugAheadInBox(t, 30, 0, 0, 40, 20, 0), 1);
  EXPECT_EQ(ZugFreeAheadInBlock(30, 0, 0, 40, 20, 0, 1), 0);
  EXPECT_EQ(ZugFreeAheadInBlock(6, 5, 0, 6, 5, 0, 0), 1);
  EXPECT_FALSE(t->flags & ZF_RESERVED);
  for (int x = 3; x <= 8; x++) EXPECT_FALSE(Reserved(x, 5)) << x;
}

// A reservation stored with its end mark comes back with the count of its cells.
TEST_F(WalkTest, RestoreCountsTheStoredReservation) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  ZugRec* t = Place(1, 1, 2, 5, 0, 1, 0);
  for (int x = 3; x <= 5; x++) SetNetz(x, 5, 0, CellCode(Rail(K_WE) | CC_FLAG));
  SetNetz(6, 5, 0, CellCode(Rail(K_WE) | 0x2000 | CC_FLAG));
  t->flags |= ZF_RESERVED;
  RestoreZugReserve(t);
  EXPECT_EQ(t->reservedAhead, 4u);
  EXPECT_EQ(GetNetz(6, 5, 0), CellCode(Rail(K_WE) | CC_FLAG));
  ZugDropReserve(t);
  EXPECT_FALSE(t->flags & ZF_RESERVED);
  for (int x = 3; x <= 6; x++) EXPECT_FALSE(Reserved(x, 5)) << x;
  t->flags |= ZF_RESERVED;
  RestoreZugReserve(t);  // nothing reserved ahead: the flag goes
  EXPECT_FALSE(t->flags & ZF_RESERVED);
}

// An old file's reservation taken back (files before 0x3752 store no count): bit 0x2000 after the reserved cells is the
// end mark on codes that carried it as a flag, also where the code then lies in the graphic symbols' range (no such
// file holds a graphic symbol: its codes from 0x2000 up are flagged ones); the symbols its reading made of special
// symbols carry the bit in their own code, on kinds whose mark that reading turned into the reservation bit.
TEST_F(WalkTest, RestoreTakesTheOldEndMarkAsTheCellsKindHasIt) {
  const struct {
    const char* what;
    CellCode after, becomes;  // the cell after three reserved ones, before and after
    uint32_t count;
  } kCases[] = {
      {"the mark on a code below 0x2000", 0x3200, 0x5200, 4},
      {"the mark with the reservation bit", 0x60E0, 0x40E0, 4},
      {"a symbol made of a special symbol", 0x20E0, 0x20E0, 3},
      {"another such symbol", 0x2CE8, 0x2CE8, 3},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.what);
    FreeAllZug();
    NetzClear();
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    ZugRec* t = Place(1, 1, 2, 5, 0, 1, 0);
    for (int x = 3; x <= 5; x++) SetNetz(x, 5, 0, CellCode(Rail(K_WE) | CC_FLAG));
    SetNetz(6, 5, 0, k.after);
    t->flags |= ZF_RESERVED;
    RestoreZugReserve(t);
    EXPECT_EQ(t->reservedAhead, k.count);
    EXPECT_EQ(GetNetz(6, 5, 0), k.becomes);
  }
}

// Two diagonal ways crossing between the same four cells: a train holding one corner keeps the other out.
TEST_F(WalkTest, DiagonalStepThroughAnotherTrainWaits) {
  for (int i = 0; i < 10; i++) SetNetz(i, i, 0, Rail(2));      // NW-SE
  for (int i = 0; i < 10; i++) SetNetz(i, 9 - i, 0, Rail(3));  // SW-NE: corners (4, 4)/(5, 5) and (4, 5)/(5, 4)
  ZugRec* a = Place(1, 2, 5, 4, 0, 1, -1);  // on SW-NE, head at (5, 4), tail at (4, 5)
  ZugRec* b = Place(2, 1, 4, 4, 0, 1, 1);   // head (4, 4), next (5, 5): the corners are a's cells
  ZugCellStep(b);
  EXPECT_EQ(HeadX(b), 4);
  EXPECT_TRUE(InBucket(b));
  (void)a;
}

// A train bound for a depot track is asked about by a facing signal ahead as it is at the signal's cell, its
// destination included: where the element's depot-track list lets it through it reserves through the crossing
// and passes the signal; where the list stops it, nothing is reserved and the train waits before the crossing.
TEST_F(SigWalkTest, LookAheadAsksSignalsAboutTheTrainsDestination) {
  const int E = DirIndex(1, 0);
  const struct {
    const char* what;
    uint32_t flags;
    bool passes;
  } kCases[] = {
      {"the list lets its depot track through", SEF_DEP_EXCLUDE, true},
      {"the list holds its depot track, other trains pass", SEF_DEP_SELECT | SEF_LIN_EXCLUDE, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    FreeAllZug();
    SigClear();
    NetzClear();
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    SetNetz(6, 5, 0, Rail(K_CROSS));
    Signal(8, 5, 0, MainStop(E), c.flags, {1, 2});
    ZugRec* t = Place(1, 3, 5, 5, 0, 1, 0, 0, ZF_TO_DEPOT);
    t->destDepot = 1;
    t->destTrack = 2;
    EXPECT_EQ(ZugLookAhead(t, 1), c.passes ? 1 : 0);
    for (int x = 6; x <= 8; x++) EXPECT_EQ(Reserved(x, 5), c.passes) << x;
    int d = STEP_KEEP;
    uint8_t mark = 0;
    EXPECT_EQ(ZugCellAction(t, 8, 5, 0, SB_SIGNAL_FACING, &d, &mark), c.passes ? -1 : ADV_WAIT);
  }
  EXPECT_TRUE(Events().empty());
}

}  // namespace
