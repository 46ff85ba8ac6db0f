// Snapshots of the train cells: built on the GUI thread, swapped in under lock A, read by another thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <process.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "platform/nulock.h"
#include "sim/zug.h"
#include "sim/zugsnap.h"

namespace {

/** A train whose every cell covers code 0x1000 + number, laid left from (x, y). */
ZugRec* MakeTrain(uint32_t number, int x, int y) {
  int n = int(number % 5) + 1;
  ZugRec* t = AllocZug(n, 1, x, y, 0);
  t->homeLine = t->curLine = 1;
  t->number = number;
  t->flags = 0;
  for (int i = 0; i < n; i++) {
    ZugCells(t)[i].x = uint32_t(x - i);
    ZugCells(t)[i].saved = 0x1000 + number;
  }
  EXPECT_EQ(InsertZug(t), 0);
  return t;
}

struct Shared {
  NuLock lockA;
  ZugSnapPair pair = {};
  std::atomic<int> stop{0};
  std::atomic<int> reads{0};
  std::atomic<int> faults{0};
};

/** Checks one snapshot: each train's cells all there, in a row, and the bound lookups answer from it. */
bool Consistent(const ZugSnap* s) {
  std::map<int, std::vector<const ZugSnapCell*>> byCode;
  for (int i = 0; i < s->count; i++) byCode[s->cells[i].code].push_back(&s->cells[i]);
  for (auto& [code, cells] : byCode) {
    uint32_t number = uint32_t(code - 0x1000);
    if (cells.size() != number % 5 + 1) return false;
    std::vector<int> xs;
    for (auto* c : cells) {
      if (c->y != cells[0]->y) return false;
      xs.push_back(c->x);
      // Off the GUI thread the cell hook answers from the bound snapshot only.
      if (GetZugCellCode(c->x, c->y, c->z, c->marker) != ZugSnapCode(s, c->x, c->y, c->z)) return false;
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 1; i < xs.size(); i++)
      if (xs[i] != xs[i - 1] + 1) return false;
  }
  return true;
}

unsigned __stdcall Reader(void* arg) {
  auto* sh = static_cast<Shared*>(arg);
  while (!sh->stop) {
    if (!NuTryEnterLock(&sh->lockA)) continue;
    const ZugSnap* s = FrontZugSnap(&sh->pair);
    BindZugSnap(s);
    if (!Consistent(s)) sh->faults++;
    BindZugSnap(nullptr);
    sh->reads++;
    NuLeaveLock(&sh->lockA);
  }
  // Unbound, nothing is found: the trains themselves are never read here.
  if (GetZugCellCode(10, 10, 0, CC_ZUG_FIRST + 1) != CC_EMPTY) sh->faults++;
  return 0;
}

TEST(ZugSnap, ReaderSeesWholeTrainsWhileTheyChange) {
  FreeAllZug();
  Shared sh;
  NuInitLock(&sh.lockA);
  HANDLE th = (HANDLE)_beginthreadex(nullptr, 0, Reader, &sh, 0, nullptr);
  ASSERT_NE(th, nullptr);
  std::vector<ZugRec*> trains;
  uint32_t next = 1;
  int published = 0, busy = 0;
  srand(7);
  DWORD end = GetTickCount() + 1500;
  while (GetTickCount() < end) {
    int op = rand() % 3;
    if (op == 0 || trains.size() < 3) {
      trains.push_back(MakeTrain(next++, 20 + rand() % 400, rand() % 100));
    } else if (op == 1) {
      ZugRec* t = trains[size_t(rand()) % trains.size()];
      for (uint32_t i = 0; i <= t->cellCount; i++) ZugCells(t)[i].x++;
      ZugCellsChanged();
    } else {
      size_t i = size_t(rand()) % trains.size();
      RemoveZug(trains[i]);
      FreeZugRec(trains[i]);
      trains.erase(trains.begin() + long(i));
    }
    int rc = PublishZugSnap(&sh.pair, &sh.lockA, 0, 0, 1000, 1000);
    ASSERT_NE(rc, 2);
    (rc == 0 ? published : busy)++;
  }
  sh.stop = 1;
  WaitForSingleObject(th, 10000);
  CloseHandle(th);
  EXPECT_EQ(sh.faults.load(), 0);
  EXPECT_GT(sh.reads.load(), 0);
  EXPECT_GT(published, 0);
  // With the reader gone the lock is free: the front snapshot becomes the trains as they stand now.
  EXPECT_EQ(PublishZugSnap(&sh.pair, &sh.lockA, 0, 0, 1000, 1000), 0);
  int cells = 0;
  for (ZugRec* t : trains)
    for (uint32_t i = 0; i < t->cellCount; i++) cells += ZugCells(t)[i].x <= 1000;
  EXPECT_EQ(FrontZugSnap(&sh.pair)->count, cells);
  EXPECT_EQ(PublishZugSnap(&sh.pair, &sh.lockA, 0, 0, 1000, 1000), 0);  // current: nothing to do
  FreeZugSnapPair(&sh.pair);
  NuDeleteLock(&sh.lockA);
  FreeAllZug();
}

TEST(ZugSnap, OnlyTheBoxAndNoDepotTrains) {
  FreeAllZug();
  MakeTrain(5, 10, 10);  // one cell at (10, 10)
  ZugRec* d = MakeTrain(6, 12, 10);
  RemoveZug(d);
  d->flags = ZF_IN_DEPOT;
  InsertZug(d);
  MakeTrain(7, 50, 50);
  ZugSnap s = {};
  ASSERT_EQ(ZugSnapBuild(&s, 0, 0, 20, 20), 0);
  EXPECT_EQ(s.count, 1);
  EXPECT_EQ(ZugSnapCode(&s, 10, 10, 0), 0x1005);
  EXPECT_EQ(ZugSnapCode(&s, 12, 10, 0), CC_EMPTY);
  EXPECT_EQ(ZugSnapCode(&s, 50, 50, 0), CC_EMPTY);
  ZugSnapFree(&s);
  FreeAllZug();
}

/** What a render thread reads at one cell through a snapshot. */
struct CellRead {
  const ZugSnap* s;
  CellCode code, drawn;
  ZugDrawInfo d;
};

unsigned __stdcall ReadCell(void* arg) {
  auto* r = static_cast<CellRead*>(arg);
  BindZugSnap(r->s);
  r->code = GetZugCellCode(49, 50, 0, CC_ZUG_FIRST);
  r->drawn = ZugSnapDrawBound(49, 50, 0, &r->d);
  BindZugSnap(nullptr);
  return 0;
}

TEST(ZugSnap, WithTheTrainsNotDrawnTheCodesUnderThemStayWithoutPieces) {
  FreeAllZug();
  ZugRec* t = MakeTrain(7, 50, 50);  // three cells over code 0x1007
  t->vehicles[0].length = t->length = 96;  // one vehicle over them
  ZugSnapPair pair = {};
  NuLock lockA;
  NuInitLock(&lockA);
  ASSERT_EQ(PublishZugSnap(&pair, &lockA, 0, 0, 100, 100), 0);
  ASSERT_GT(FrontZugSnap(&pair)->cells[0].draw.count, 0);
  // Switching the drawing off makes the published snapshot stale: the next one carries no pieces or labels.
  SetSimDisplay(0);
  ASSERT_EQ(PublishZugSnap(&pair, &lockA, 0, 0, 100, 100), 0);
  const ZugSnap* s = FrontZugSnap(&pair);
  ASSERT_EQ(s->count, 3);
  EXPECT_EQ(s->labelCount, 0);
  for (int i = 0; i < s->count; i++) EXPECT_EQ(s->cells[i].draw.count, 0);
  // What a render thread reads through it: the track under the train, flag A as for a train not halted.
  CellRead r{s, 0, 0, {}};
  HANDLE th = (HANDLE)_beginthreadex(nullptr, 0, ReadCell, &r, 0, nullptr);
  ASSERT_NE(th, nullptr);
  WaitForSingleObject(th, 10000);
  CloseHandle(th);
  SetSimDisplay(1);
  EXPECT_EQ(r.code, 0x1007);
  EXPECT_EQ(r.drawn, 0x1007);
  EXPECT_EQ(r.d.count, 0);
  EXPECT_EQ(r.d.flagA, 1);
  FreeZugSnapPair(&pair);
  NuDeleteLock(&lockA);
  FreeAllZug();
}

}  // namespace
