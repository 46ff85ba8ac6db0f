// Trains: the sorted list, the state structures, delta queues, marker codes, cell queries and upkeep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "sim/zug.h"

namespace {

class ZugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    FreeAllZug();
    NetzTilesChanged = 0;
  }
  void TearDown() override {
    FreeAllZug();
    LinClear();
    NetzClear();
  }

  uint32_t Line(const wchar_t* name) {
    EXPECT_EQ(AddLin(name, 0, 0), 0);
    return GetLinId(int(GetLinCount() & 0xFFFF) - 1);
  }

  // A running train of n cells laid left from (x, y, z) (head at x), stamped over the raster's codes.
  ZugRec* Train(uint32_t line, uint32_t number, int n, int x, int y, int z = 0, uint32_t flags = 0) {
    ZugRec* t = AllocZug(n, 1, x, y, z);
    EXPECT_NE(t, nullptr);
    t->homeLine = t->curLine = line;
    t->number = number;
    t->flags = flags;
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= n; i++) {
      c[i].x = uint32_t(x - i);
      if (i < n) c[i].saved = 1;  // something lies under it: the stamp reads what
    }
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    return t;
  }

  static void Delete(ZugRec* t) {
    RemoveZug(t);
    SetZugCount(GetZugCount() - 1);
    FreeZugRec(t);
  }

  static std::vector<uint32_t> QueueDelays(int q) {
    std::vector<uint32_t> d;
    for (ZugRec* t = GetZugQueue(q); t; t = t->stateNext) d.push_back(t->queueTime);
    return d;
  }
};

TEST_F(ZugTest, RecordIsOneBlockWithItsCellsAndVehicles) {
  ZugRec* t = AllocZug(200, 200, 5, 6, -2);
  ASSERT_NE(t, nullptr);
  const uint8_t* lo = reinterpret_cast<uint8_t*>(t);
  EXPECT_GT(reinterpret_cast<uint8_t*>(t->vehicles), lo);
  EXPECT_EQ(t->cellVehicles, reinterpret_cast<uint8_t*>(ZugCells(t) + 201));
  EXPECT_EQ(t->flags, ZF_IN_DEPOT);
  EXPECT_EQ(t->tpTime, -1);
  EXPECT_EQ(t->runSoundDue, -1);
  EXPECT_EQ(ZugCells(t)[200].saved, CC_EMPTY);
  EXPECT_EQ(ZugCells(t)[200].z, -2);
  uint32_t pairs[400];
  for (int i = 0; i < 200; i++) pairs[2 * i] = 0x40000000u | 20, pairs[2 * i + 1] = 0x1000;
  EXPECT_EQ(SetZugFzgPairs(t, pairs, 200), 0);
  EXPECT_EQ(t->length, 4000u);  // placeholders keep their own length
  t->vehicles[199].length = 7;  // the last vehicle ends inside the block
  FreeZugRec(t);
  EXPECT_EQ(AllocZug(201, 1, 0, 0, 0), nullptr);
  EXPECT_EQ(AllocZug(1, 201, 0, 0, 0), nullptr);
  EXPECT_EQ(AllocZug(0, 1, 0, 0, 0), nullptr);
}

TEST_F(ZugTest, SortedByLineTableThenNumberAndNoDuplicate) {
  uint32_t a = Line(L"A"), b = Line(L"B");
  Train(b, 1, 1, 10, 10);
  Train(a, 7, 1, 20, 10);
  Train(a, 3, 1, 30, 10);
  ZugRec* dup = AllocZug(1, 1, 0, 0, 0);
  dup->homeLine = a, dup->number = 7;
  EXPECT_EQ(LinkZugSorted(dup), 1);
  FreeZugRec(dup);
  std::vector<std::pair<uint32_t, uint32_t>> got;
  for (ZugRec* t = GetZugList(); t; t = t->next) got.push_back({t->homeLine, t->number});
  EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{a, 3}, {a, 7}, {b, 1}}));
  int found;
  EXPECT_EQ(FindZugPos(a, 0, &found)->number, 3u);
  EXPECT_EQ(found, 1);
  // Moving line B before A in the table re-sorts the list.
  ASSERT_EQ(RenameLin(b, nullptr, -1), 0);
  EXPECT_EQ(GetZugList()->homeLine, b);
}

// The running list keeps an array in its order beside its links; an unlink takes the predecessor from it.
TEST_F(ZugTest, RunningListUnlinksKeepLinksAndArrayInStep) {
  uint32_t a = Line(L"A");
  ZugRec* t[6];
  for (int i = 0; i < 6; i++) t[i] = Train(a, uint32_t(i + 1), 1, 10 + 3 * i, 10);  // appended in turn
  auto order = [] {
    std::vector<ZugRec*> links;
    for (ZugRec* z = GetRunList(); z; z = z->stateNext) links.push_back(z);
    int n = 0;
    ZugRec* const* arr = GetRunAhead(&n);
    EXPECT_EQ(links, std::vector<ZugRec*>(arr, arr + n));
    return links;
  };
  EXPECT_EQ(order(), (std::vector<ZugRec*>{t[0], t[1], t[2], t[3], t[4], t[5]}));
  UnlinkRunList(t[2]);  // middle
  UnlinkRunList(t[0]);  // head
  UnlinkRunList(t[5]);  // tail
  EXPECT_EQ(order(), (std::vector<ZugRec*>{t[1], t[3], t[4]}));
  EXPECT_EQ(t[2]->stateNext, nullptr);
  UnlinkRunList(t[2]);  // not in the list: nothing changes
  PushRunList(t[0]);
  AppendRunList(t[5]);
  UnlinkRunList(t[3]);
  EXPECT_EQ(order(), (std::vector<ZugRec*>{t[0], t[1], t[4], t[5]}));
  // A walk's cursor on the train that leaves moves on to its successor.
  SetZugWalkNext(t[4]);
  UnlinkRunList(t[4]);
  EXPECT_EQ(GetZugWalkNext(), t[5]);
  SetZugWalkNext(nullptr);
  EXPECT_EQ(order(), (std::vector<ZugRec*>{t[0], t[1], t[5]}));
}

TEST_F(ZugTest, DeltaQueueArithmetic) {
  uint32_t a = Line(L"A");
  ZugRec* t[4];
  const uint32_t delays[4] = {5, 5, 3, 9};
  for (int i = 0; i < 4; i++) {
    t[i] = Train(a, uint32_t(i + 1), 1, 10 + 3 * i, 10);
    UnlinkRunList(t[i]);
    t[i]->flags = ZF_DWELL;
    t[i]->queueTime = delays[i];
    QueueDwell(t[i]);
  }
  // 3 first; 5 and 5 due together (the second behind the first with 0); 9 last.
  EXPECT_EQ(QueueDelays(0), (std::vector<uint32_t>{3, 2, 0, 4}));
  EXPECT_EQ(DwellQueueTime(t[1]), 5u);
  EXPECT_EQ(DwellQueueTime(t[3]), 9u);
  // The head leaves: its successor inherits its delay, it keeps its absolute remaining time.
  UnqueueDwell(t[2]);
  EXPECT_EQ(t[2]->queueTime, 3u);
  EXPECT_EQ(QueueDelays(0), (std::vector<uint32_t>{5, 0, 4}));
  UnqueueDwell(t[1]);
  EXPECT_EQ(t[1]->queueTime, 5u);
  EXPECT_EQ(QueueDelays(0), (std::vector<uint32_t>{5, 4}));
  EXPECT_EQ(DwellQueueTime(t[1]), 0u);  // no longer queued
}

// Each train must sit in exactly the structure its flags select, and in no other.
void ExpectOneStructureEach() {
  std::map<ZugRec*, int> seen;
  auto walk = [&](ZugRec* head) {
    for (ZugRec* t = head; t; t = t->stateNext) seen[t]++;
  };
  walk(GetRunList());
  walk(GetDepotList());
  walk(GetStandList());
  for (int q = 0; q < 3; q++) walk(GetZugQueue(q));
  for (int b = 0; b < ZUG_BUCKETS; b++) walk(GetZugBucket(b));
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    bool none = (t->flags & (ZF_HALTED | ZF_COUPLE_WAIT)) != 0;
    ASSERT_EQ(seen[t], none ? 0 : 1) << std::hex << t->flags;
    bool marked = false;
    for (int m = 0; m < ZUG_MARKERS; m++)
      for (ZugRec* c = GetMarkerChain(m); c; c = c->markerNext) marked |= (c == t);
    ASSERT_EQ(marked, !(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING))) << std::hex << t->flags;
  }
  ASSERT_EQ(seen.size() <= size_t(GetZugCount()), true);
}

TEST_F(ZugTest, RandomStateChangesKeepEachTrainInOneStructure) {
  uint32_t a = Line(L"A");
  static const uint32_t kFlags[] = {0,      ZF_IN_DEPOT, ZF_STANDING,   ZF_SOUND_WAIT, ZF_DWELL,
                                    ZF_TIMED_WAIT, ZF_DEPARTING, ZF_BLOCKED, ZF_HALTED, ZF_COUPLE_WAIT,
                                    ZF_HALTED | ZF_IN_DEPOT, ZF_DWELL | ZF_STANDING};
  std::vector<ZugRec*> trains;
  for (int i = 0; i < 30; i++) trains.push_back(Train(a, uint32_t(i + 1), 2, 10 + 4 * i, 10));
  srand(24);
  for (int round = 0; round < 600; round++) {
    ZugRec* t = trains[size_t(rand()) % trains.size()];
    // A transition: out of the old structure, new flags, into the new one.
    RemoveZug(t);
    t->flags = kFlags[size_t(rand()) % (sizeof kFlags / sizeof kFlags[0])];
    t->queueTime = uint32_t(rand() % 7);
    t->bucket = rand() % 12 - 1;  // out-of-range buckets are tamed
    ASSERT_EQ(InsertZug(t), 0);
    ExpectOneStructureEach();
  }
}

TEST_F(ZugTest, TrainsSharingAMarkerAreFoundByCell) {
  uint32_t a = Line(L"A");
  for (int x = 0; x < 600; x++) SetNetz(x, 40, 0, 0x0101);
  std::vector<ZugRec*> t;
  for (int i = 0; i < 257; i++) t.push_back(Train(a, uint32_t(i + 1), 2, 2 + 2 * i, 40));
  StampZugMarks(1);
  EXPECT_EQ(t[256]->marker, t[0]->marker);
  int idx = -1;
  for (int i : {0, 1, 255, 256}) {
    CellCode m = GetNetz(2 + 2 * i - 1, 40, 0);
    EXPECT_EQ(m, t[i]->marker);
    EXPECT_EQ(FindZugAtCell(2 + 2 * i - 1, 40, 0, &idx, m), t[i]) << i;
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(GetZugCellCode(2 + 2 * i, 40, 0, m), 0x0101);
    EXPECT_EQ(GetCellCode(2 + 2 * i, 40, 0), 0x0101);  // the raster's hook answers through the trains
  }
  // A cell stamped under a code whose chain no longer holds the train: found through the whole list.
  ReleaseZugMarker(t[5]);
  EXPECT_EQ(FindZugAtCell(2 + 2 * 5, 40, 0, nullptr, t[5]->marker), t[5]);
  uint32_t flags = 1, number = 0, line = 0, len = 9;
  EXPECT_EQ(ZugAtCell(2 + 2 * 7, 40, 0, &flags, &number, &line, CC_EMPTY), 0);
  EXPECT_EQ(number, 8u);
  EXPECT_EQ(line, a);
  EXPECT_EQ(ZugAtCell(700, 40, 0, nullptr, nullptr, nullptr, CC_EMPTY), 1);
  EXPECT_EQ(GetZugLenAtCell(700, 40, 0, &len, CC_EMPTY), 0);
  EXPECT_EQ(len, 0u);
  // A train in its depot is never found and has no marker.
  ZugRec* d = Train(a, 999, 1, 800, 40, 0, ZF_IN_DEPOT);
  ZugCells(d)[0].saved = 0x0101;
  EXPECT_EQ(FindZugAtCell(800, 40, 0, nullptr, CC_EMPTY), nullptr);
  // The drawing flag governs drawing alone: with it off every query still finds the trains.
  SetSimDisplay(0);
  EXPECT_EQ(FindZugAtCell(2 + 2 * 5, 40, 0, nullptr, t[5]->marker), t[5]);
  EXPECT_EQ(GetCellCode(2, 40, 0), 0x0101);
  EXPECT_EQ(ZugAtCell(2 + 2 * 7, 40, 0, nullptr, &number, nullptr, CC_EMPTY), 0);
  EXPECT_EQ(number, 8u);
  EXPECT_GT(GetZugLenAtCell(2, 40, 0, &len, CC_EMPTY), 0);
  SetSimDisplay(1);
}

TEST_F(ZugTest, OverlappingTrainsSaveNothingInTheSharedCell) {
  uint32_t a = Line(L"A");
  SetNetz(10, 5, 0, 0x0101);
  SetNetz(9, 5, 0, 0x0101);
  SetNetz(11, 5, 0, 0x0101);
  ZugRec* first = Train(a, 1, 2, 10, 5);
  ZugRec* second = Train(a, 2, 2, 11, 5);  // its second cell is first's head
  StampZugMarks(1);
  EXPECT_EQ(ZugCells(first)[0].saved, 0x0101u);
  EXPECT_EQ(ZugCells(second)[1].saved, CC_EMPTY);
  EXPECT_EQ(GetNetz(10, 5, 0), first->marker);
}

TEST_F(ZugTest, AnEmptyCellUnderATrainIsLeftEmpty) {
  // A damaged file may say a code lies under a train where the raster holds nothing: the cell keeps
  // nothing, for a marker written there with nothing saved would never be given back, nor unstamped for a save.
  uint32_t a = Line(L"A");
  SetNetz(9, 5, 0, 0x0101);  // the tile exists, (10, 5) in it is empty
  ZugRec* t = Train(a, 1, 2, 10, 5);
  ASSERT_NE(GetNetzPtr(10, 5, 0), nullptr);
  StampZugMarks(1);
  EXPECT_EQ(GetNetz(10, 5, 0), CC_EMPTY);
  EXPECT_EQ(ZugCells(t)[0].saved, CC_EMPTY);
  EXPECT_EQ(ZugCells(t)[0].cellPtr, nullptr);
  EXPECT_EQ(ZugCells(t)[1].saved, 0x0101u);
  EXPECT_EQ(GetNetz(9, 5, 0), t->marker);
  UnstampZugMarks();
  EXPECT_EQ(GetNetz(9, 5, 0), 0x0101);
  EXPECT_EQ(GetNetz(10, 5, 0), CC_EMPTY);
}

TEST_F(ZugTest, TileFreedAndRemadeUnderATrain) {
  uint32_t a = Line(L"A");
  SetNetz(100, 100, 0, 0x0101);
  SetNetz(99, 100, 0, 0x0101);
  ZugRec* t = Train(a, 1, 2, 100, 100);
  StampZugMarks(1);
  ASSERT_EQ(ZugCells(t)[0].cellPtr, GetNetzPtr(100, 100, 0));
  NetzTilesChanged = 0;
  // The layout under the train is cleared: the tile goes, and the pointers must not outlive it.
  ClrNetz(100, 100, 0);
  EXPECT_EQ(ClrNetz(99, 100, 0), 0);
  ASSERT_EQ(NetzTilesChanged, 1);
  RefreshZugPtrs();
  EXPECT_EQ(NetzTilesChanged, 0);
  EXPECT_EQ(ZugCells(t)[0].cellPtr, nullptr);
  // Re-made by a later edit: the pointer follows the new tile.
  SetNetz(101, 101, 0, 0x0202);
  RefreshZugPtrs();
  EXPECT_EQ(ZugCells(t)[0].cellPtr, GetNetzPtr(100, 100, 0));
  EXPECT_NE(ZugCells(t)[0].cellPtr, nullptr);
}

TEST_F(ZugTest, SetZugCellCodeRedrawsOnlyWhileDrawing) {
  static std::vector<std::vector<int>> calls;
  calls.clear();
  SetZugRedrawHook([](int x, int y, int z, int what) { calls.push_back({x, y, z, what}); });
  uint32_t a = Line(L"A");
  SetNetz(50, 1, 0, 0x0101);
  Train(a, 1, 1, 50, 1);
  StampZugMarks(1);
  SetZugCellCode(50, 1, 0, 0x0303, CC_EMPTY);
  EXPECT_EQ(GetZugCellCode(50, 1, 0, CC_EMPTY), 0x0303);
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{50, 1, 0, 11}, {50, 0, 0, 1}}));
  calls.clear();
  SetSimDisplay(0);
  SetZugCellCode(50, 1, 0, 0x0404, CC_EMPTY);  // changed, but nothing is drawn
  EXPECT_EQ(GetZugCellCode(50, 1, 0, CC_EMPTY), 0x0404);
  SetSimDisplay(1);
  EXPECT_TRUE(calls.empty());
  SetZugRedrawHook(nullptr);
}

TEST_F(ZugTest, CountsByLineAndBox) {
  uint32_t a = Line(L"A"), b = Line(L"B");
  Train(a, 1, 2, 10, 10);
  Train(a, 2, 1, 20, 10, 0, ZF_IN_DEPOT);
  ZugRec* away = Train(a, 3, 1, 30, 10);
  away->curLine = b;
  Train(b, 1, 1, 40, 10);
  uint32_t h, d, f, e;
  CountLinZug(a, &h, &d, &f, &e);
  EXPECT_EQ((std::vector<uint32_t>{h, d, f, e}), (std::vector<uint32_t>{3, 1, 0, 1}));
  CountLinZug(b, &h, &d, &f, &e);
  EXPECT_EQ((std::vector<uint32_t>{h, d, f, e}), (std::vector<uint32_t>{1, 0, 1, 0}));
  int lins[2] = {int(a), int(b)}, counts[2] = {0, 0};
  // The box holds the first train wholly, the depot train's head and the one away from home.
  EXPECT_EQ(CountLinZugBox(lins, 2, counts, 9, 0, -4, 30, 20, 0), 0);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(CountLinZugBox(lins, 0, counts, 0, 0, 0, 1, 1, 0), -1);
  // Half of the first train is outside: it does not count.
  counts[0] = counts[1] = 0;
  CountLinZugBox(lins, 2, counts, 10, 0, -4, 25, 20, 0);
  EXPECT_EQ(counts[0], 1);
}

TEST_F(ZugTest, TransformZugPosMapsATrainsCellsAsTheLayout) {
  uint32_t a = Line(L"A");
  for (int x = 8; x <= 10; x++) SetNetz(x, 4, 0, 0x0101);
  Train(a, 1, 3, 10, 4);  // cells x 10, 9, 8
  StampZugMarks(1);
  // Stretch by 2/1 in x about x0 = 0: what lies under the train goes where the layout goes (the train itself moves
  // whole in StretchZugBlock); the answer says a train holds the cell, whether the trains are drawn or not.
  int nx, ny;
  for (int shown : {1, 0}) {
    SetSimDisplay(shown);
    for (int x : {8, 9, 10}) {
      EXPECT_EQ(TransformZugPos(0, 0, x, &ny, &nx, 1, 1, 1, 2, 0, 4), 1) << shown;
      EXPECT_EQ(nx, 2 * x) << shown;
      EXPECT_EQ(ny, 4);
    }
  }
  SetSimDisplay(1);
  EXPECT_EQ(TransformZugPos(0, 0, 30, &ny, &nx, 1, 1, 1, 2, 0, 4), 0);
  EXPECT_EQ(nx, 60);
  EXPECT_EQ(TransformZugPos(5, 5, 9, &ny, &nx, 0, 1, 0, 2, 0, 9), 0);  // a zero divisor maps as 1
  EXPECT_EQ(nx, 13);
}

}  // namespace
