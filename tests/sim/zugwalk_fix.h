// A small raster with trains on it for the movement engine's tests: codes by kind, trains laid along a
// direction, a step driver and an event recorder.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "sim/zug.h"
#include "sim/zugres.h"
#include "sim/zugstep.h"

namespace walkfix {

/** A rail code of cell kind k. */
inline CellCode Rail(int k) { return CellCode(0x1000 | k); }
/** Plain rail pieces and a few elements by kind. */
enum : int {
  K_WE = 0, K_NS = 1, K_CURVE_ES = 8, K_CURVE_SW = 9, K_CURVE_WN = 10, K_CURVE_NE = 11, K_CROSS = 32,
  K_SWITCH = 48, K_RAMP_UP = 184, K_RAMP_UP_S = 185, K_RAMP_DOWN = 208,
};

struct Ev {
  int kind, x, y, z;
  const ZugRec* t;
};
inline std::vector<Ev>& Events() {
  static std::vector<Ev> e;
  return e;
}
inline void RecordEvent(int kind, int x, int y, int z, const ZugRec* t, uint32_t) {
  Events().push_back(Ev{kind, x, y, z, t});
}

class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    FreeAllZug();
    NetzTilesChanged = 0;
    Events().clear();
    oldEvent_ = SetZugEventHook(RecordEvent);
    SetZugSpeedConst(450000000u / 64);
  }
  void TearDown() override {
    SetZugEventHook(oldEvent_);
    FreeAllZug();
    LinClear();
    NetzClear();
  }

  /** A row of n cells of one code from (x, y) going (dx, dy). */
  static void Lay(int x, int y, int z, int dx, int dy, int n, CellCode code) {
    for (int i = 0; i < n; i++) SetNetz(x + i * dx, y + i * dy, z, code);
  }

  /**
   * A north-south line through (5, 6..10) at level 0 that goes down northwards at the ramp (5, 5) to level -1, where
   * the lower end of the ramp leads on north to (5, 4..1).
   */
  static void RampDownNorth() {
    Lay(5, 6, 0, 0, 1, 5, Rail(K_NS));
    SetNetz(5, 5, 0, Rail(K_RAMP_DOWN));
    SetNetz(5, 5, -1, Rail(K_RAMP_UP_S));
    Lay(5, 4, -1, 0, -1, 4, Rail(K_NS));
  }

  /**
   * A running rail train of n cells with its head at (x, y, z) moving (dx, dy), its cells laid back from the
   * head and stamped over the raster; length n * 32 unless given, shared evenly by its vehicles.
   */
  ZugRec* Place(uint32_t number, int n, int x, int y, int z, int dx, int dy, uint32_t len = 0, uint32_t flags = 0,
                int vehicles = 1) {
    ZugRec* t = AllocZug(n, vehicles, x, y, z);
    EXPECT_NE(t, nullptr);
    t->homeLine = t->curLine = 1;
    t->number = number;
    t->flags = flags;
    t->trackSystems = 1;
    t->length = len ? len : uint32_t(32 * n);
    for (int v = 0; v < vehicles; v++)
      t->vehicles[v].length = t->length / uint32_t(vehicles) + (v == vehicles - 1 ? t->length % uint32_t(vehicles) : 0);
    t->maxSpeed = t->targetSpeed = 50000;
    t->dirX = dx;
    t->dirY = dy;
    t->category = t->kind = 1;
    ZugCell* c = ZugCells(t);
    for (int i = 0; i <= n; i++) {
      c[i].x = uint32_t(x - i * dx);
      c[i].y = uint32_t(y - i * dy);
      c[i].saved = i < n && !(flags & (ZF_IN_DEPOT | ZF_DEPARTING)) ? 1 : CC_EMPTY;
    }
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    for (int i = 0; i < n; i++) {
      if (c[i].saved == CC_EMPTY) continue;
      c[i].cellPtr = GetNetzPtr(int(c[i].x), int(c[i].y), c[i].z);
      c[i].saved = *c[i].cellPtr;
      *c[i].cellPtr = t->marker;
    }
    ZugCellsChanged();
    return t;
  }

  /** Runs the train's sub-steps to the cell's far edge, then one cell step. */
  static void StepCell(ZugRec* t) {
    while (t->subPos > 0) {
      t->subPos -= 4;
      ZugSubStep(t);
    }
    ZugCellStep(t);
  }

  static int HeadX(const ZugRec* t) { return int(ZugCells(t)[0].x); }
  static int HeadY(const ZugRec* t) { return int(ZugCells(t)[0].y); }
  static int HeadZ(const ZugRec* t) { return ZugCells(t)[0].z; }
  static bool Reserved(int x, int y, int z = 0) {
    CellCode c = GetNetz(x, y, z);
    return c < CC_FLAG_LIMIT && (c & CC_FLAG);
  }
  static bool InBucket(const ZugRec* t) { return (t->flags & ZF_BLOCKED) != 0; }

  ZugEventFn oldEvent_ = nullptr;
};

/** The walk with signal elements on the raster: the signal module ready, and cleared after each test. */
class SigWalkTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    ASSERT_EQ(SigInit(), 0);
    SigClear();
  }
  void TearDown() override {
    SigClear();
    WalkTest::TearDown();
  }

  /** Main signals (type 1) of the two aspects for trains moving in direction index dir (0 N .. 3 E). */
  static CellCode MainStop(int dir) { return CellCode(56 * 8 + dir); }
  static CellCode MainGo(int dir) { return CellCode(55 * 8 + dir); }

  /**
   * A signal element showing code at the cell, with the given flags and depot-track pairs (depot, track, ...);
   * without a condition of its own it would show proceed, so the aspect is set after its data.
   */
  static void Signal(int x, int y, int z, CellCode code, uint32_t flags = 0, std::vector<uint32_t> pairs = {}) {
    SetNetz(x, y, z, code);
    ASSERT_EQ(NewSigElem(x, y, z, 0, code), 0);
    SigElemData d{};
    d.name = L"S";
    d.type = SigElemType(code);
    d.flags = flags;
    d.pairCount = int32_t(pairs.size());
    d.pairs = pairs.data();
    ASSERT_EQ(SetSigElemData(x, y, z, &d), 0);
    SetNetz(x, y, z, code);
  }
};

}  // namespace walkfix
