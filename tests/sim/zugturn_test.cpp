// Turning, splitting and coupling of trains on a small raster.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "network/rp.h"
#include "network/wei.h"
#include "platform/mem.h"
#include "sim/zugadmin.h"
#include "sim/zugturn.h"
#include "tests/sim/zugwalk_fix.h"

using namespace walkfix;

namespace {

class ZugTurnTest : public WalkTest {};

TEST_F(ZugTurnTest, TurnFreesTheTailCellAndPlacesTheHeadAtTheEdge) {
  Lay(0, 5, 0, 1, 0, 12, Rail(K_WE));
  // Two cells plus the tail in the cell behind: length 60 at sub-position 8 covers three.
  ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0, 60);
  t->subPos = 8;
  ZugCell* c = ZugCells(t);
  c[2].cellPtr = GetNetzPtr(3, 5, 0);
  c[2].saved = *c[2].cellPtr;
  *c[2].cellPtr = t->marker;

  ASSERT_EQ(TurnZug(t, 1, 0), 0);
  EXPECT_EQ(GetNetz(3, 5, 0), Rail(K_WE));
  EXPECT_EQ(GetNetz(4, 5, 0), t->marker);
  EXPECT_EQ(GetNetz(5, 5, 0), t->marker);
  EXPECT_EQ(HeadX(t), 4);
  EXPECT_EQ(int(c[1].x), 5);
  EXPECT_EQ(int(c[2].x), 6);
  EXPECT_EQ(c[2].saved, uint32_t(CC_EMPTY));
  EXPECT_EQ(c[0].saved, uint32_t(Rail(K_WE)));
  EXPECT_EQ(t->dirX, -1);
  EXPECT_EQ(t->dirY, 0);
  EXPECT_EQ(t->subPos, 4);  // 60 = one cell and 28/32: the head stands 4 in from the old tail end
  EXPECT_TRUE(t->flags & ZF_REVERSED);

  // Turning back restores the original cells and direction.
  ASSERT_EQ(TurnZug(t, 0, 0), 0);
  EXPECT_EQ(HeadX(t), 5);
  EXPECT_EQ(t->dirX, 1);
  EXPECT_FALSE(t->flags & ZF_REVERSED);
}

TEST_F(ZugTurnTest, TurnWithACellMissingIsRefused) {
  Lay(0, 5, 0, 1, 0, 12, Rail(K_WE));
  ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
  ZugCells(t)[1].saved = CC_EMPTY;
  EXPECT_EQ(TurnZug(t, 1, 0), 1);
  EXPECT_EQ(t->dirX, 1);
  ZugCells(t)[1].saved = Rail(K_WE);
}

TEST_F(ZugTurnTest, ThreeVehiclesTurnWithAndWithoutTheirOrder) {
  // K: vehicle flag 1, which keeps the reversed bit; flag 2 (no front coupler) plays no part in turning.
  const uint32_t R = 0x8000, K = 1, C = 2;
  struct Case {
    const char* name;
    int keepOrder;
    uint32_t in[3];
    uint32_t outIds[3];
    uint32_t outFlags[3];
  } cases[] = {
      {"reversed order", 0, {0, R, 0}, {3, 2, 1}, {R, 0, R}},
      {"reversed, bit 1 keeps", 0, {K, 0, K | R}, {3, 2, 1}, {K | R, R, K}},
      {"order kept", 1, {0, R, 0}, {1, 2, 3}, {0, R, 0}},
      {"order kept, bit 1 toggles", 1, {K, 0, K | R}, {1, 2, 3}, {K | R, 0, K}},
      {"coupler flags turn as any vehicle", 0, {C, 0, C | R}, {3, 2, 1}, {C, R, C | R}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ZugRec* t = AllocZug(1, 3, 5, 5, 0);
    ASSERT_NE(t, nullptr);
    t->flags = 0;
    t->trackSystems = 1;
    t->dirX = 1;
    ZugCells(t)[0].saved = Rail(K_WE);
    ZugCells(t)[1].x = 4;
    for (uint32_t i = 0; i < 3; i++) t->vehicles[i] = ZugFzg{i + 1, k.in[i], 10};
    t->length = 30;
    ASSERT_EQ(TurnZug(t, 1, k.keepOrder), 0);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(t->vehicles[i].id, k.outIds[i]) << i;
      EXPECT_EQ(t->vehicles[i].flags, k.outFlags[i]) << i;
    }
    FreeZugRec(t);
  }
}

}  // namespace

namespace {

class ZugSplitTest : public WalkTest {
 protected:
  static bool IsMarkerCode(CellCode c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }

  /**
   * Every cell of row y from x0 to x1 either holds the marker of a train that holds it there, exactly once,
   * or its rail code back; every stamped entry's cell carries its train's marker; no reservation is left.
   */
  static void CheckRow(int y, int x0, int x1, std::initializer_list<std::pair<int, CellCode>> other = {}) {
    for (int x = x0; x <= x1; x++) {
      CellCode code = GetNetz(x, y, 0);
      CellCode laid = Rail(K_WE);
      for (const auto& o : other)
        if (o.first == x) laid = o.second;
      if (!IsMarkerCode(code)) {
        EXPECT_EQ(code, laid) << "x " << x;
        continue;
      }
      int holders = 0;
      for (ZugRec* t = GetZugList(); t; t = t->next) {
        const ZugCell* c = ZugCells(t);
        for (uint32_t i = 0; i <= t->cellCount; i++)
          if (c[i].saved != CC_EMPTY && int(c[i].x) == x && int(c[i].y) == y) {
            holders++;
            EXPECT_EQ(code, t->marker) << "x " << x;
            EXPECT_EQ(c[i].saved, uint32_t(laid)) << "x " << x;
          }
      }
      EXPECT_EQ(holders, 1) << "x " << x;
    }
  }

  static ZugRec* Find(uint32_t number) {
    for (ZugRec* t = GetZugList(); t; t = t->next)
      if (t->number == number) return t;
    return nullptr;
  }
};

TEST_F(ZugSplitTest, CountFromTheTailGivesFourAndOne) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  ZugRec* t = Place(1, 5, 8, 5, 0, 1, 0, 0, 0, 5);
  for (uint32_t v = 0; v < 5; v++) t->vehicles[v].id = v + 1;
  ASSERT_EQ(GetZugCount(), 1);

  ASSERT_EQ(SplitZug(t, 0x40, 0, 0, 0, 0, 0, 0, -1, 0), 0);
  EXPECT_EQ(GetZugCount(), 2);
  ZugRec* front = Find(1);
  ZugRec* rear = Find(99999);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(rear, nullptr);
  EXPECT_EQ(front->vehicleCount, 4u);
  EXPECT_EQ(rear->vehicleCount, 1u);
  EXPECT_EQ(rear->vehicles[0].id, 5u);
  EXPECT_EQ(front->length, 128u);
  EXPECT_EQ(HeadX(front), 9);  // the front moved into the cell ahead
  EXPECT_EQ(HeadX(rear), 5);
  EXPECT_EQ(front->dirX, 1);
  EXPECT_EQ(rear->dirX, 1);
  EXPECT_EQ(GetNetz(4, 5, 0), Rail(K_WE));  // the old tail cell is free again
  CheckRow(5, 0, 15);
}

TEST_F(ZugSplitTest, RefusedSplitsChangeNothing) {
  // A rail code that is a buffer stop for a train moving east.
  int buffer = -1;
  for (int k = 0; k < 0x400 && buffer < 0; k++) {
    int b = 0;
    LookupStep(3, Rail(k), 1, nullptr, &b);
    if (b == SB_BUFFER) buffer = k;
  }
  ASSERT_GE(buffer, 0);
  const struct {
    const char* name;
    CellCode ahead;
    int splitPos, count, result;
  } cases[] = {
      {"buffer stop ahead", Rail(buffer), 0, 2, 2},
      {"split point 0", Rail(K_WE), 0, 0, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    FreeAllZug();
    SetZugCount(0);
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    SetNetz(9, 5, 0, k.ahead);
    ZugRec* t = Place(1, 5, 8, 5, 0, 1, 0, 0, 0, 5);
    t->splitPos = k.splitPos;
    EXPECT_EQ(SplitZug(t, 0x40, 0, 0, 0, 0, 0, 0, k.count, 0), k.result);
    EXPECT_EQ(GetZugCount(), 1);
    EXPECT_EQ(GetZugList(), t);
    EXPECT_EQ(t->vehicleCount, 5u);
    EXPECT_EQ(HeadX(t), 8);
    EXPECT_EQ(GetNetz(9, 5, 0), k.ahead);
    for (int x = 4; x <= 8; x++) EXPECT_EQ(GetNetz(x, 5, 0), t->marker) << x;
  }
}

// A split whose rear head lies on a ramp going down: the rear part takes the step down with its direction, and once
// the front part has moved off it follows it to the level below instead of finding no way on.
TEST_F(ZugSplitTest, RearPartOnARampGoingDownFollowsItDown) {
  RampDownNorth();
  ZugRec* t = Place(1, 5, 5, 6, 0, 0, -1, 0, 0, 5);
  for (int i = 0; i < 3; i++) StepCell(t);  // head at (5, 3, -1); the third cell back is the ramp
  ASSERT_EQ(HeadY(t), 3);
  ASSERT_EQ(HeadZ(t), -1);
  ASSERT_EQ(ZugCells(t)[2].y, 5u);
  ASSERT_EQ(ZugCells(t)[2].z, 0);
  ASSERT_EQ(SplitZug(t, 0x40, 0, 0, 0, 0, 0, 0, 3, 0), 0);
  ZugRec* front = Find(1);
  ZugRec* rear = Find(99999);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(rear, nullptr);
  ASSERT_EQ(HeadY(rear), 5);
  ASSERT_EQ(HeadZ(rear), 0);
  EXPECT_EQ(rear->dirY, -1);
  EXPECT_EQ(rear->dirZ, -1);
  StepCell(front);  // the front part moves on and its tail leaves (5, 4, -1)
  while (front->subPos > 0) {
    front->subPos -= 4;
    ZugSubStep(front);
  }
  ASSERT_EQ(HeadY(front), 1);
  ASSERT_EQ(GetNetz(5, 4, -1), Rail(K_NS));
  Events().clear();
  StepCell(rear);
  EXPECT_EQ(HeadY(rear), 4);
  EXPECT_EQ(HeadZ(rear), -1);
  EXPECT_EQ(GetNetz(5, 4, -1), rear->marker);
  EXPECT_TRUE(Events().empty()) << "event " << Events()[0].kind;
}

TEST_F(ZugSplitTest, NoteKeptByTheOldNumberAndCopied) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  int32_t bytes0 = 0, blocks0 = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  ZugRec* t = Place(7, 4, 8, 5, 0, 1, 0, 0, 0, 4);
  static const wchar_t kNote[] = L"Ab";
  t->note = static_cast<wchar_t*>(MemAlloc(sizeof kNote));
  memcpy(t->note, kNote, sizeof kNote);
  t->noteLen = 2;
  const wchar_t* kept = t->note;
  // 0x08: the front takes the new number, the rear keeps 7 and the note.
  ASSERT_EQ(SplitZug(t, 0x48, 0, 0, 0, 0, 0, 0, 2, 0), 0);
  ZugRec* rear = Find(7);
  ZugRec* front = Find(99999);
  ASSERT_NE(rear, nullptr);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(rear->note, kept);
  ASSERT_NE(front->note, nullptr);
  EXPECT_NE(front->note, kept);
  EXPECT_EQ(std::wstring(front->note), L"Ab");
  EXPECT_EQ(front->noteLen, 2u);
  CheckRow(5, 0, 15);
  FreeAllZug();
  int32_t bytes1 = 0, blocks1 = 0;
  MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
  EXPECT_EQ(bytes1, bytes0);
  EXPECT_EQ(blocks1, blocks0);
}

}  // namespace

namespace {

class ZugTurnActionTest : public WalkTest {
 protected:
  static bool InList(ZugRec* head, const ZugRec* t) {
    for (; head; head = head->stateNext)
      if (head == t) return true;
    return false;
  }
};

TEST_F(ZugTurnActionTest, TurnParkAndUnsplittableTrains) {
  const struct {
    const char* name;
    uint32_t action;
    int vehicles, result;
    bool turned, parked;
  } cases[] = {
      {"turn", 0x00, 2, 9, true, false},
      {"park", 0x80, 2, 10, false, true},
      {"turn, then park", 0x180, 2, 10, true, true},
      {"one vehicle: turned instead", 0x40, 1, 12, true, false},
      {"one vehicle: left alone", 0x60, 1, 11, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    FreeAllZug();
    SetZugCount(0);
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    ZugRec* t = Place(1, 2, 8, 5, 0, 1, 0, 0, 0, k.vehicles);
    EXPECT_EQ(SplitZug(t, k.action, 0, 0, 0, 0, 0, 0, 0, 0), k.result);
    EXPECT_EQ(GetZugCount(), 1);
    EXPECT_EQ(t->dirX, k.turned ? -1 : 1);
    EXPECT_EQ(HeadX(t), k.turned ? 7 : 8);
    EXPECT_EQ((t->flags & ZF_COUPLE_WAIT) != 0, k.parked);
    EXPECT_EQ(InList(GetRunList(), t), !k.parked);
    EXPECT_EQ(GetNetz(7, 5, 0), t->marker);
    EXPECT_EQ(GetNetz(8, 5, 0), t->marker);
  }
}

}  // namespace

namespace {

class ZugCoupleTest : public ZugSplitTest {
 protected:
  void TearDown() override {
    SetZugHandTrennenHook(nullptr);
    RpClear();
    ZugSplitTest::TearDown();
  }

  /** The tail still lies in the cell behind the train: its extra entry holds that cell. */
  static void StampExtra(ZugRec* t, int subPos) {
    t->subPos = subPos;
    ZugCell& e = ZugCells(t)[t->cellCount];
    e.cellPtr = GetNetzPtr(int(e.x), int(e.y), e.z);
    e.saved = *e.cellPtr;
    *e.cellPtr = t->marker;
  }
  static void NumberVehicles(ZugRec* t, uint32_t first) {
    for (uint32_t v = 0; v < t->vehicleCount; v++) t->vehicles[v].id = first + v;
  }
  static std::vector<uint32_t> Ids(const ZugRec* t) {
    std::vector<uint32_t> ids;
    for (uint32_t v = 0; v < t->vehicleCount; v++) ids.push_back(t->vehicles[v].id);
    return ids;
  }
  /** The x of every entry that holds a cell, head first. */
  static std::vector<int> HeldX(const ZugRec* t) {
    std::vector<int> xs;
    const ZugCell* c = ZugCells(t);
    for (uint32_t i = 0; i <= t->cellCount; i++)
      if (c[i].saved != CC_EMPTY) xs.push_back(int(c[i].x));
    return xs;
  }
  static int32_t LiveBytes() {
    int32_t bytes = 0, blocks = 0;
    MemStatus(nullptr, nullptr, nullptr, &bytes, &blocks, nullptr);
    return bytes;
  }
  static int Count(ZugRec* head, const ZugRec* t) {
    int n = 0;
    for (; head; head = head->stateNext) n += head == t;
    return n;
  }
  /** The kind of a rail Rp point that is not a reservation point, for a train moving east; -1 none. */
  static int RpKindEast() {
    for (int k = 0; k < 0x400; k++) {
      int b = 0, flag = 0;
      LookupStep(3, Rail(k), 1, &flag, &b);
      if (b == SB_RP && !flag) return k;
    }
    return -1;
  }
  /** No trains; the markers they left on the raster stay until the row is laid again. */
  static void Clear() {
    FreeAllZug();
    SetZugCount(0);
  }
};

TEST_F(ZugCoupleTest, EachLayoutHoldsItsCellsOnce) {
  const std::vector<uint32_t> onto = {101, 102, 201, 202, 203}, facing = {203, 202, 201, 101, 102};
  const struct {
    const char* name;
    bool headToHead;
    uint32_t parkedLen, arrivingLen;
    int parkedSubPos;  // above 0: the parked train's tail still lies in its extra cell
    std::vector<int> held;
    int dirX;
    const std::vector<uint32_t>& ids;
  } cases[] = {
      {"onto the tail, p + a", false, 64, 64, 0, {10, 9, 8, 7}, 1, onto},
      {"onto the tail, p + a - 1", false, 48, 48, 0, {10, 9, 8}, 1, onto},
      {"onto a tail in its extra cell, p + a", false, 64, 64, 8, {10, 9, 8, 7}, 1, onto},
      {"onto a tail in its extra cell, p + a - 1", false, 48, 48, 20, {10, 9, 8}, 1, onto},
      {"onto the tail of a one-cell train", false, 32, 64, 0, {10, 9, 8}, 1, onto},
      {"head to head, p + a", true, 64, 64, 0, {7, 8, 9, 10}, -1, facing},
      {"head to head, p + a - 1", true, 48, 48, 0, {8, 9, 10}, -1, facing},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    const int32_t bytes0 = LiveBytes();
    const int pCells = int(k.parkedLen + 31) / 32;
    ZugRec* p = k.headToHead ? Place(4, pCells, 9, 5, 0, -1, 0, k.parkedLen, ZF_COUPLE_WAIT, 2)
                             : Place(4, pCells, 10, 5, 0, 1, 0, k.parkedLen, ZF_COUPLE_WAIT, 2);
    if (k.parkedSubPos) StampExtra(p, k.parkedSubPos);
    ZugRec* a = Place(6, 2, 10 - pCells - (k.parkedSubPos ? 1 : 0), 5, 0, 1, 0, k.arrivingLen, 0, 3);
    NumberVehicles(p, 101);
    NumberVehicles(a, 201);
    // The engine's cell step comes this way too: the arriving train runs onto the parked one.
    StepCell(a);
    ASSERT_EQ(GetZugCount(), 1);
    ZugRec* j = GetZugList();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->next, nullptr);
    EXPECT_EQ(j->number, 4u);  // the lower number
    EXPECT_EQ(HeldX(j), k.held);
    EXPECT_EQ(j->cellCount, uint32_t(k.held.size()));
    EXPECT_EQ(CheckZugPlaced(j), 0);
    EXPECT_EQ(j->dirX, k.dirX);
    EXPECT_EQ(Ids(j), k.ids);
    EXPECT_EQ(j->splitPos, 3);
    EXPECT_EQ(j->length, k.parkedLen + k.arrivingLen);
    EXPECT_EQ(j->subPos, 0);
    EXPECT_EQ(j->flags & (ZF_COUPLE_WAIT | ZF_BLOCKED), 0u);
    EXPECT_EQ(Count(GetRunList(), j), 1);
    CheckRow(5, 0, 15);
    Clear();
    EXPECT_EQ(LiveBytes(), bytes0);
  }
}

// A one-cell train parked on a curve (its way turned within its cell) is met from behind by a train coming from the
// cell behind it: the two are coupled, as on straight track; met from its side, the arriving train stands with an
// event that says it cannot couple there.
TEST_F(ZugCoupleTest, AOneCellTrainParkedOnACurveIsCoupledFromBehind) {
  const struct {
    const char* name;
    int behindX, behindY;  // the cell the parked train came from
    int trains, event;
  } cases[] = {
      {"from behind", 7, 5, 1, 0},
      {"from its side", 8, 4, 2, 20},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Clear();
    Events().clear();
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    // Parked heading south on the curve cell (8, 5), which it entered from (behindX, behindY).
    ZugRec* p = Place(4, 1, 8, 5, 0, 0, 1, 32, ZF_COUPLE_WAIT, 1);
    ZugCells(p)[1].x = uint32_t(k.behindX);
    ZugCells(p)[1].y = uint32_t(k.behindY);
    ZugRec* a = Place(6, 2, 7, 5, 0, 1, 0, 64, 0, 2);
    StepCell(a);
    EXPECT_EQ(GetZugCount(), k.trains);
    std::vector<int> kinds;
    for (const Ev& e : Events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, k.event ? std::vector<int>{k.event} : std::vector<int>{});
    if (k.trains == 1) {
      EXPECT_EQ(GetZugList()->number, 4u);
      EXPECT_EQ(GetZugList()->vehicleCount, 3u);
    }
  }
}

TEST_F(ZugCoupleTest, RefusedCouplingsChangeNothing) {
  enum Fault { TOO_MANY, TOO_LONG, ARRIVING_FRONT, ARRIVING_REVERSED, PARKED_TAIL, PARKED_HEAD, SYSTEMS, NOT_PARKED };
  const struct {
    const char* name;
    Fault fault;
    int result, event;  // event -1: the cell step raises none
  } cases[] = {
      {"150 + 60 vehicles", TOO_MANY, 4, 19},
      {"a joint length over 200 cells", TOO_LONG, 4, 19},
      {"arriving head without a front coupler", ARRIVING_FRONT, 8, 25},
      {"arriving head reversed, without a rear coupler", ARRIVING_REVERSED, 8, 25},
      {"parked tail without a rear coupler", PARKED_TAIL, 9, 25},
      {"parked head without a front coupler", PARKED_HEAD, 9, 25},
      {"other track systems", SYSTEMS, 10, 25},
      {"not waiting to be coupled", NOT_PARKED, 5, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Clear();
    Lay(0, 5, 0, 1, 0, 260, Rail(K_WE));
    Events().clear();
    const bool facing = k.fault == PARKED_HEAD;
    const int pCells = k.fault == TOO_LONG ? 100 : 2, aCells = k.fault == TOO_LONG ? 101 : k.fault == TOO_MANY ? 5 : 2;
    const int pVehicles = k.fault == TOO_MANY ? 60 : k.fault == TOO_LONG ? 16 : 2;
    const int aVehicles = k.fault == TOO_MANY ? 150 : k.fault == TOO_LONG ? 16 : 3;
    const uint32_t pFlags = k.fault == NOT_PARKED ? 0 : ZF_COUPLE_WAIT;
    ZugRec* p = facing ? Place(4, pCells, 239, 5, 0, -1, 0, 0, pFlags, pVehicles)
                       : Place(4, pCells, 240, 5, 0, 1, 0, 0, pFlags, pVehicles);
    ZugRec* a = Place(6, aCells, 240 - pCells, 5, 0, 1, 0, 0, 0, aVehicles);
    if (k.fault == ARRIVING_FRONT) a->vehicles[0].flags = 2;
    if (k.fault == ARRIVING_REVERSED) a->vehicles[0].flags = 4 | 0x8000;
    if (k.fault == PARKED_TAIL) p->vehicles[pVehicles - 1].flags = 4;
    if (k.fault == PARKED_HEAD) p->vehicles[0].flags = 2;
    if (k.fault == SYSTEMS) a->trackSystems = 4;
    // Flags that only matter at the other end change nothing.
    if (k.fault != ARRIVING_FRONT && k.fault != ARRIVING_REVERSED) a->vehicles[0].flags |= 4;
    if (k.fault != PARKED_TAIL && !facing) p->vehicles[0].flags |= 2;

    EXPECT_EQ(CoupleZug(p, a, facing ? 1 : 0), k.result);
    if (k.event >= 0) {
      StepCell(a);
      ASSERT_EQ(Events().size(), 1u);
      EXPECT_EQ(Events()[0].kind, k.event);
    }
    EXPECT_EQ(GetZugCount(), 2);
    EXPECT_EQ(HeadX(p), facing ? 239 : 240);
    EXPECT_EQ(HeadX(a), 240 - pCells);
    EXPECT_EQ(a->dirX, 1);
    EXPECT_EQ(p->vehicleCount, uint32_t(pVehicles));
    EXPECT_EQ(a->vehicleCount, uint32_t(aVehicles));
    CheckRow(5, 0, 259);
  }
}

/** The answer the test gives to the question which part stays followed, and what it was asked. */
struct HandAnswer {
  char part;  // 'A', 'B' or 0
  int asked;
  uint32_t args[5];
};
HandAnswer gHand;
uint32_t AnswerHand(uint32_t followed, uint32_t numberA, uint32_t numberB, uint32_t vehicleA, uint32_t vehicleB) {
  gHand.asked++;
  const uint32_t args[5] = {followed, numberA, numberB, vehicleA, vehicleB};
  memcpy(gHand.args, args, sizeof args);
  return gHand.part == 'A' ? numberA : gHand.part == 'B' ? numberB : 0;
}

TEST_F(ZugCoupleTest, FollowingAfterASplitAndACoupling) {
  static const ZugFollowHooks kHooks = {[] { return 0; }, [](int) { return 1; }, nullptr, nullptr, nullptr, nullptr};
  const ZugFollowHooks old = SetZugFollowHooks(&kHooks);
  SetZugHandTrennenHook(AnswerHand);
  const struct {
    const char* name;
    int manual, fromCommand;
    char answer;
    bool asked;
    uint32_t followed;  // 0 none
  } cases[] = {
      {"manual, the rear part chosen", 1, 0, 'B', true, 99999},
      {"manual, neither part", 1, 0, 0, true, 0},
      {"separation command, the front part", 0, 1, 'A', true, 5},
      {"plain following stays with the old number", 0, 0, 'B', false, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Clear();
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    gHand = HandAnswer{k.answer, 0, {}};
    ZugRec* t = Place(5, 4, 8, 5, 0, 1, 0, 0, 0, 4);
    NumberVehicles(t, 1);
    ASSERT_EQ(FollowZug(1, 5, k.manual, 0, 0), 0);
    ASSERT_EQ(SplitZug(t, 0x40, 0, k.fromCommand, 0, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(gHand.asked, k.asked ? 1 : 0);
    if (k.asked) {
      const uint32_t want[5] = {5, 5, 99999, 1, 2};
      for (int i = 0; i < 5; i++) EXPECT_EQ(gHand.args[i], want[i]) << i;
    }
    ZugRec* f = GetFollowZug();
    EXPECT_EQ(f ? f->number : 0u, k.followed);
    if (f) {
      EXPECT_EQ((f->flags & ZF_MANUAL) != 0, k.manual != 0);
    }
    for (ZugRec* z = GetZugList(); z; z = z->next)
      EXPECT_EQ(z->flags & (ZF_FOLLOWED | ZF_MANUAL), z == f ? f->flags & (ZF_FOLLOWED | ZF_MANUAL) : 0u) << z->number;
  }

  // Coupling keeps the manual control of the parked train for the joint train.
  Clear();
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  ZugRec* p = Place(4, 2, 10, 5, 0, 1, 0, 0, ZF_COUPLE_WAIT, 2);
  ZugRec* a = Place(6, 2, 8, 5, 0, 1, 0, 0, 0, 2);
  ASSERT_EQ(FollowZug(1, 4, 1, 0, 0), 0);
  ASSERT_EQ(CoupleZug(p, a, 0), 0);
  ZugRec* j = GetFollowZug();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j, GetZugList());
  EXPECT_TRUE(j->flags & ZF_MANUAL);
  EXPECT_EQ(GetZugFollowWnd(), 0);
  EndFollowZug();
  SetZugFollowHooks(&old);
}

TEST_F(ZugCoupleTest, SplitAndCouplingInOneTickAmongRunningTrains) {
  const int rp = RpKindEast();
  ASSERT_GE(rp, 0);
  for (int y : {3, 5, 7, 9, 11}) Lay(0, y, 0, 1, 0, 16, Rail(K_WE));
  SetNetz(10, 5, 0, Rail(rp));
  ASSERT_EQ(SetRp(10, 5, 0, 1, 0x08, RP_ALL), 0);
  // Split the last vehicle off, at once.
  ASSERT_EQ(SetRpData(10, 5, 0, nullptr, 0, 0, 0, 0, 0, -1, 0x40, 0, 0, 0, 0), 0);
  const int32_t bytes0 = LiveBytes();

  ZugRec* o1 = Place(11, 2, 5, 3, 0, 1, 0);
  ZugRec* s = Place(12, 3, 9, 5, 0, 1, 0, 0, 0, 3);
  ZugRec* o2 = Place(13, 2, 5, 9, 0, 1, 0);
  Place(14, 2, 10, 7, 0, 1, 0, 0, ZF_COUPLE_WAIT, 2);
  ZugRec* a = Place(15, 2, 8, 7, 0, 1, 0, 0, 0, 2);
  ZugRec* o3 = Place(16, 2, 5, 11, 0, 1, 0);
  for (ZugRec* t : {o1, s, o2, a, o3}) {
    t->speed = t->targetSpeed;
    t->stepPeriod = 140;
    t->stepCountdown = 1;  // every running train makes a cell step in this tick
  }
  ZugTick();

  EXPECT_EQ(GetZugCount(), 6);
  for (ZugRec* t : {o1, o2, o3}) EXPECT_EQ(HeadX(t), 6) << t->number;
  ZugRec* front = Find(12);
  ZugRec* rear = Find(99999);
  ZugRec* joint = Find(14);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(rear, nullptr);
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(Find(15), nullptr);
  EXPECT_EQ(HeldX(front), (std::vector<int>{10, 9}));
  EXPECT_EQ(HeldX(rear), (std::vector<int>{8}));
  EXPECT_EQ(HeldX(joint), (std::vector<int>{10, 9, 8, 7}));
  CheckRow(3, 0, 15);
  CheckRow(5, 0, 15, {{10, Rail(rp)}});
  CheckRow(7, 0, 15);
  CheckRow(9, 0, 15);
  CheckRow(11, 0, 15);
  // Only live trains are in the running list, each once; nothing waits elsewhere.
  int running = 0;
  for (ZugRec* t = GetRunList(); t; t = t->stateNext, running++) {
    bool live = false;
    for (ZugRec* z = GetZugList(); z; z = z->next) live = live || z == t;
    EXPECT_TRUE(live);
    EXPECT_EQ(Count(GetRunList(), t), 1);
  }
  EXPECT_EQ(running, 6);
  for (int b = 0; b < ZUG_BUCKETS; b++) EXPECT_EQ(GetZugBucket(b), nullptr) << b;
  for (int q = 0; q < 3; q++) EXPECT_EQ(GetZugQueue(q), nullptr) << q;
  Clear();
  EXPECT_EQ(LiveBytes(), bytes0);
}

}  // namespace

namespace {

// An Rp split hands its parts their waits as the point's record names them: time 2 is the front part's wait,
// time 3 the rear part's (time 1 the parking wait, the plain wait the turn's).
TEST_F(ZugCoupleTest, RpSplitWaitsGoToTheirParts) {
  const int rp = RpKindEast();
  ASSERT_GE(rp, 0);
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  SetNetz(10, 5, 0, Rail(rp));
  ASSERT_EQ(SetRp(10, 5, 0, 1, 0x08, RP_ALL), 0);
  // Split the last vehicle off: time 1 = 40, time 3 = 30, time 2 = 0, wait 0.
  ASSERT_EQ(SetRpData(10, 5, 0, nullptr, 0, 40, 30, 0, 0, -1, 0x40, 0, 0, 0, 0), 0);
  Place(12, 3, 9, 5, 0, 1, 0, 0, 0, 3);
  ZugCellStep(Find(12));
  ZugRec* front = Find(12);
  ZugRec* rear = Find(99999);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(rear, nullptr);
  EXPECT_FALSE(front->flags & ZF_TIMED_WAIT);
  EXPECT_EQ(Count(GetRunList(), front), 1);
  ASSERT_TRUE(rear->flags & ZF_TIMED_WAIT);
  EXPECT_EQ(TimedQueueTime(rear), 30u);
  EXPECT_EQ(Count(GetRunList(), rear), 0);
}

// The separation command takes positions counted from the head or, negative, from the tail; either must lie
// inside the train.
TEST_F(ZugCoupleTest, SeparationFromTheHeadOrTheTail) {
  const struct {
    int position, result;
    std::vector<uint32_t> front, rear;  // vehicle ids; empty when the train stays whole
  } cases[] = {
      {-1, 0, {1, 2, 3, 4}, {5}},
      {-4, 0, {1}, {2, 3, 4, 5}},
      {2, 0, {1, 2}, {3, 4, 5}},
      {-5, 6, {}, {}},
      {5, 6, {}, {}},
      {INT_MIN, 6, {}, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.position);
    Clear();
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    ZugRec* t = Place(5, 5, 8, 5, 0, 1, 0, 0, 0, 5);
    NumberVehicles(t, 1);
    ASSERT_EQ(SeparateZug(1, 5, k.position, 0, 30, 15, 15), k.result);
    if (k.result) {
      EXPECT_EQ(GetZugCount(), 1);
      EXPECT_EQ(Ids(Find(5)), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
      continue;
    }
    ASSERT_NE(Find(5), nullptr);
    ASSERT_NE(Find(99999), nullptr);
    // The command gives the front part the new number; the rear keeps the old one.
    EXPECT_EQ(Ids(Find(99999)), k.front);
    EXPECT_EQ(Ids(Find(5)), k.rear);
    CheckRow(5, 0, 15);
  }
}

int gWeiAsked = 0;
int CountWeiAsk(const WeiAskInfo*) { return ++gWeiAsked, WEI_ASK_B2; }

// A split only asks the switch ahead which way the front part would leave: a counting switch keeps its count,
// and a driver under manual control is asked nothing until the front part enters the switch.
TEST_F(ZugCoupleTest, SplitAsksTheSwitchAheadWithoutChoosing) {
  const WeiAskFn oldAsk = SetWeiAskHook(CountWeiAsk);
  uint32_t ri[4] = {};
  ASSERT_EQ(WeiCodeDirs(Rail(K_SWITCH), &ri[0], &ri[1], &ri[2], &ri[3]), 0);
  const struct {
    const char* name;
    int typ;
    uint32_t flags;
  } cases[] = {
      {"counting switch", 11, 0},
      {"hand switch, manual control", 1, ZF_MANUAL},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Clear();
    WeiClear();
    gWeiAsked = 0;
    Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
    SetNetz(9, 5, 0, Rail(K_SWITCH));
    ASSERT_EQ(AddWei(9, 5, 0, 0, ri[0], ri[1], ri[2], ri[3], 1, k.typ, 0), 0);
    if (k.typ == 11) {
      ASSERT_EQ(SetWeiTyp11Dat(9, 5, 0, 0, 2, 1, 0, 2, 0, 0, 0, 0, 0, 0), 0);
    }
    Place(5, 3, 8, 5, 0, 1, 0, 0, k.flags, 3);
    ASSERT_EQ(SeparateZug(1, 5, 1, 0, 30, 15, 15), 0);
    EXPECT_EQ(GetZugCount(), 2);
    EXPECT_EQ(gWeiAsked, 0);
    if (k.typ == 11) {
      int c1, c2, c3, pos, r1, r2, r3;
      uint32_t t1, t2, t3;
      ASSERT_EQ(GetWeiTyp11Dat(9, 5, 0, 0, &c1, &c2, &c3, &pos, &t1, &t2, &t3, &r1, &r2, &r3), 0);
      EXPECT_EQ(pos, 2);
    }
  }
  EndFollowZug();
  WeiClear();
  SetWeiAskHook(oldAsk);
}

}  // namespace

namespace {

class ZugSplitAheadTest : public SigWalkTest {};

// A split asks the signal ahead about the front part as the cell step will, with the depot track the train heads
// for: a signal whose depot-track list lets that track through does not refuse the split.
TEST_F(ZugSplitAheadTest, SignalAheadIsAskedWithTheDestination) {
  Lay(0, 5, 0, 1, 0, 16, Rail(K_WE));
  Signal(9, 5, 0, MainStop(DirIndex(1, 0)), SEF_DEP_EXCLUDE, {1, 2});
  ZugRec* t = Place(5, 3, 8, 5, 0, 1, 0, 0, ZF_TO_DEPOT, 3);
  t->destDepot = 1;
  t->destTrack = 2;
  EXPECT_EQ(SeparateZug(1, 5, 1, 0, 30, 15, 15), 0);
  EXPECT_EQ(GetZugCount(), 2);
}

}  // namespace
