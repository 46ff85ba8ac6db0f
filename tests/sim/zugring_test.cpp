// One track ring laid as the editor lays it (the benchmark's ring): its two trains leave their depot
// tracks by timetable and then run as the records say: both legs of the counting switch, waits at the main
// signal while the other train holds the block, dwells at the stop, the slow-speed stretch. Everything runs
// by the clock tick alone and is watched until each behaviour was seen, within a generous simulated time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/lin.h"
#include "sim/uhr.h"
#include "support/ring_layout.h"

using namespace ringlayout;

namespace {

const int OX = 100, OY = 200;  // the ring's top-left cell

std::vector<int>& Events() {
  static std::vector<int> e;
  return e;
}
void RecordEvent(int kind, int, int, int, const ZugRec*, uint32_t) { Events().push_back(kind); }

void ClearAll() {
  FreeAllZug();
  NetzClear();
  SigClear();
  WeiClear();
  DepClear();
  HstClear();
  LfstClear();
  SoundPClear();
  LinClear();
}

class RingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    ASSERT_EQ(SigInit(), 0);
    LinInit();
    ClearAll();
    Events().clear();
    oldEvent_ = SetZugEventHook(RecordEvent);
    SetZugSpeedConst(450000000u / 64);
    GetUhrState(&savedClock_);
    GetUhrHooks(&savedHooks_);
    SetRandomSeed(4711);
    Rng rng{20261215u};
    long long cells = 0;
    ASSERT_TRUE(LayRing(0, OX, OY, rng, &m_, &cells));
    const int dep = FindDepAtPos(OX + 4, OY, 0, nullptr);
    ASSERT_GT(dep, 0);
    t_[0] = MakeZug(1, dep, 1, OX + 4, OY, 0, rng);
    t_[1] = MakeZug(2, dep, 2, OX + 7, OY, 2, rng);
    ASSERT_TRUE(t_[0] && t_[1]);
    SetUhrHooks(nullptr);
    UhrState u;
    GetUhrState(&u);
    u.weekday = 2, u.hour = 7, u.minute = 59, u.second = 0, u.hundredths = 0;
    u.pacingMode = 0;
    SetUhrState(&u);
  }
  void TearDown() override {
    SetZugEventHook(oldEvent_);
    SetUhrHooks(&savedHooks_);
    SetUhrState(&savedClock_);
    SetRandomSeed(-1);
    ClearAll();
  }

  RingMarks m_{};
  ZugRec* t_[2] = {};
  ZugEventFn oldEvent_ = nullptr;
  UhrState savedClock_;
  UhrHooks savedHooks_;
};

TEST_F(RingTest, TrainsTakeBothLegsWaitAtTheRedSignalAndDwellAtTheStop) {
  const int bottom = OY + RING_H - 1, right = OX + RING_W - 1;
  int bypass = 0, straight = 0, signalWaits = 0, redWaits = 0, dwells = 0, slowed = 0, lifted = 0;
  uint32_t was[2] = {t_[0]->flags, t_[1]->flags};
  ZugCell last[2] = {ZugCells(t_[0])[0], ZugCells(t_[1])[0]};
  // Four simulated hours at most; the watch ends as soon as everything was seen a few times.
  for (int tick = 0; tick < 4 * 3600 * 100; tick++) {
    UhrTick();
    for (int i = 0; i < 2; i++) {
      ZugRec* t = t_[i];
      const ZugCell& h = ZugCells(t)[0];
      const uint32_t rising = t->flags & ~was[i];
      was[i] = t->flags;
      if (rising & ZF_DWELL) {
        // A dwell begins only at the stop, with the head on the stop cell.
        EXPECT_EQ((int)h.x, m_.stopX) << "train " << t->number;
        EXPECT_EQ((int)h.y, OY) << "train " << t->number;
        dwells++;
      }
      if ((rising & ZF_BLOCKED) && (int)h.x == m_.signalX + 1 && (int)h.y == bottom) {
        signalWaits++;
        // The signal holds a train only while the other one holds the block.
        if (GetSigAnlState(m_.anl) == SIG_OCCUPIED) redWaits++;
      }
      if (h.x != last[i].x || h.y != last[i].y) {
        if ((int)h.x == m_.switchX + 1 && (int)h.y == OY + 1) bypass++;
        if ((int)h.x == m_.switchX + 1 && (int)h.y == OY) straight++;
        // Between the two spots the place limit is the slow one, and the second spot lifts it.
        if ((int)h.x == right && (int)h.y == m_.slowY + 6) slowed += t->placeLimit == 20000;
        if ((int)h.x == right && (int)h.y == m_.slowY + 14) lifted += t->placeLimit == 0;
      }
      last[i] = h;
    }
    if (bypass >= 3 && straight >= 3 && redWaits >= 2 && dwells >= 6 && slowed >= 4 && lifted >= 4) break;
  }
  EXPECT_GE(bypass, 3);
  EXPECT_GE(straight, 3);
  EXPECT_GE(redWaits, 2);
  EXPECT_EQ(redWaits, signalWaits);
  EXPECT_GE(dwells, 6);
  EXPECT_GE(slowed, 4);
  EXPECT_GE(lifted, 4);
  EXPECT_TRUE(Events().empty()) << "first event kind " << (Events().empty() ? 0 : Events()[0]);
}

TEST_F(RingTest, ASwitchSymbolWithoutItsRecordStopsTheTrain) {
  // The counting switch as a bare symbol: a train cannot be given a leg there and polls in front of it.
  ASSERT_EQ(DelWei(m_.switchX, OY, 0, 0), 1);
  ZugRec* t = t_[0];
  int tick = 0;
  for (; tick < 3600 * 100; tick++) {
    UhrTick();
    const ZugCell& h = ZugCells(t)[0];
    if ((t->flags & ZF_BLOCKED) && (int)h.x == m_.switchX - 1 && (int)h.y == OY) break;
  }
  ASSERT_LT(tick, 3600 * 100) << "the train never stood before the switch";
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().front(), 6);
}

}  // namespace
