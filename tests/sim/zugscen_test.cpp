// Two simulated hours on a small layout: two trains leave their depot tracks by timetable, stop at a stop,
// wait for a block signal and go home by their timed trips. Everything runs by the clock tick alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "network/sig.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "platform/numtime.h"
#include "sim/uhr.h"
#include "sim/zugdep.h"
#include "zugfile_fix.h"
#include "zugwalk_fix.h"

using namespace walkfix;

namespace {

// The loop runs clockwise: east along the top (y = 2), south, west along the bottom (y = 11), north.
const int L = 2, R = 41, T = 2, B = 11;
const int kTrack1X = 6, kTrack2X = 9, kStopX = 20, kReleaseX = 24;  // on the top row
const int kSwitchX = 30, kSignalX = 26, kRequestX = 25;             // on the bottom row
const CellCode kDepotWE = Rail(136), kStopWE = Rail(266), kSwitch = Rail(K_SWITCH);
const CellCode kMainW = 55 * 8 + 2;                      // main signal for trains moving west
const CellCode kTriggerE = 49 * 8 + 3, kTriggerW = 49 * 8 + 2;  // type-10 elements along each way
const WeekTime kEveryDay = 127u << 24;

WeekTime At(int h, int m) { return kEveryDay | (uint32_t)h << 16 | (uint32_t)m << 8; }

struct Rec {
  std::string time;
  std::string what;
  int train;  // 0: the block
};

class ScenTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    DepClear();
    HstClear();
    ASSERT_EQ(SigInit(), 0);
    GetUhrState(&saved_);
    GetUhrHooks(&savedHooks_);
  }
  void TearDown() override {
    SetUhrHooks(&savedHooks_);
    SetUhrState(&saved_);
    SetRandomSeed(-1);
    SigClear();
    HstClear();
    DepClear();
    WalkTest::TearDown();
  }

  uint32_t BuildLayout() {
    SetNetz(L, T, 0, Rail(K_CURVE_NE));
    SetNetz(R, T, 0, Rail(K_CURVE_ES));
    SetNetz(R, B, 0, Rail(K_CURVE_SW));
    SetNetz(L, B, 0, Rail(K_CURVE_WN));
    Lay(L + 1, T, 0, 1, 0, R - L - 1, Rail(K_WE));
    Lay(L + 1, B, 0, 1, 0, R - L - 1, Rail(K_WE));
    Lay(L, T + 1, 0, 0, 1, B - T - 1, Rail(K_NS));
    Lay(R, T + 1, 0, 0, 1, B - T - 1, Rail(K_NS));
    SetNetz(kSwitchX, B, 0, kSwitch);
    // The block from the request after the signal, round the west side, to the release after the stop.
    SigAnlData a{};
    a.name = L"Block";
    a.max = a.threshold = 1;
    uint32_t anl = 0;
    EXPECT_EQ(SetSigAnl(0, &a, &anl), 0);
    auto elem = [&](int x, int y, CellCode code, const wchar_t* name, std::vector<uint32_t> tokens,
                    std::vector<int32_t> listA) {
      SetNetz(x, y, 0, code);
      EXPECT_EQ(NewSigElem(x, y, 0, 0, code), 0);
      SigElemData d{};
      d.name = name;
      d.type = SigElemType(code);
      d.tokenCount = (int32_t)tokens.size(), d.tokens = tokens.data();
      d.listACount = (int32_t)listA.size(), d.listA = listA.data();
      EXPECT_EQ(SetSigElemData(x, y, 0, &d), 0) << name;
    };
    elem(kSignalX, B, kMainW, L"Entry", {anl}, {});
    elem(kRequestX, B, kTriggerW, L"In", {}, {(int32_t)anl});
    elem(kReleaseX, T, kTriggerE, L"Out", {}, {-(int32_t)anl});
    EvalSigElemAt(kSignalX, B, 0);
    // Two tracks of one depot on the top row, in the block: a train leaves only into a free block and takes it.
    for (int n = 1; n <= 2; n++) {
      int x = n == 1 ? kTrack1X : kTrack2X;
      SetNetz(x, T, 0, kDepotWE);
      DepotGleisRec g{};
      g.x = x, g.y = T, g.track = n, g.dir = 8;
      g.flags = DGF_BOUND | DGF_OWN_DEST;
      g.condLen = 1, g.cond[0] = anl;
      g.leaveLen = 1, g.leave[0] = (int32_t)anl;
      g.arriveLen = 1, g.arrive[0] = -(int32_t)anl;
      EXPECT_EQ(AddDepGl(1, L"Nord", L"N", g), 0);
    }
    SetNetz(kStopX, T, 0, kStopWE);
    EXPECT_EQ(SetHst(kStopX, T, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0xFF, HSTF_CLASS1, 0x3FFu), 0);
    return anl;
  }

  /** A two-cell train in its depot on track n, with two departures and two trips. */
  static ZugRec* Train(uint32_t number, int track, WeekTime dep1, WeekTime trip1, WeekTime dep2, WeekTime trip2) {
    ZugRec* t = AllocZug(2, 1, track == 1 ? kTrack1X : kTrack2X, T, 0);
    t->homeLine = t->curLine = 1;
    t->number = number;
    t->trackSystems = 1;
    t->category = t->homeCategory = t->kind = t->homeKind = 1;
    t->vehicles[0].length = t->length = 64;
    t->maxSpeed = 50000;
    t->accel = t->brake = 100;
    CalcZugSteps(t);
    t->dwellMin = 20;
    t->dwellMax = 40;
    t->homeDepot = 1;
    t->homeTrack = (uint16_t)track;
    const WeekTime deps[2] = {dep1, dep2}, trips[2] = {trip1, trip2};
    for (int i = 0; i < 2; i++) {
      t->depTime[i] = deps[i], t->depDepot[i] = 1, t->depTrack[i] = (uint16_t)track;
      t->tripTime[i] = trips[i], t->tripDepot[i] = 1, t->tripTrack[i] = (uint16_t)track;
    }
    EXPECT_EQ(InsertZug(t), 0);
    SetZugCount(GetZugCount() + 1);
    return t;
  }

  /** Builds everything anew and runs two simulated hours (or the ticks given) from 07:59; the recorded sequence. */
  std::vector<Rec> Run(int seed, int ticks = 2 * 3600 * 100) {
    FreeAllZug();
    NetzClear();
    SigClear();
    DepClear();
    HstClear();
    uint32_t anl = BuildLayout();
    ZugRec* z[2] = {Train(1, 1, At(8, 0), At(8, 50), At(9, 10), At(9, 45)),
                    Train(2, 2, At(8, 2), At(8, 55), At(9, 12), At(9, 50))};
    SetUhrHooks(nullptr);
    UhrState u;
    GetUhrState(&u);
    u.weekday = 2, u.hour = 7, u.minute = 59, u.second = 0, u.hundredths = 0;
    u.pacingMode = 0;
    // The tick counters and the polling-bucket cursor run on across layouts: each run starts them alike.
    u.bucketTicks = u.bucketCursor = u.soundTicks = u.signalTicks = 0;
    SetUhrState(&u);
    ZugRec* probe = AllocZug(1, 1, 0, 0, 0);
    do {
      AddZugBucket(probe);
      UnlinkZugBucket(probe);
    } while (probe->bucket != ZUG_BUCKETS - 1);
    FreeZugRec(probe);
    SetRandomSeed(seed);
    std::vector<Rec> out;
    uint32_t was[2] = {z[0]->flags, z[1]->flags};
    int block = GetSigAnlState(anl);
    auto now = [] {
      UhrState c;
      GetUhrState(&c);
      char b[16];
      snprintf(b, sizeof b, "%02d:%02d:%02d.%02d", c.hour, c.minute, c.second, c.hundredths);
      return std::string(b);
    };
    for (int tick = 0; tick < ticks; tick++) {
      UhrTick();
      for (int i = 0; i < 2; i++) {
        uint32_t f = z[i]->flags, changed = f ^ was[i];
        was[i] = f;
        if (!changed) continue;
        auto rec = [&](const char* what) { out.push_back(Rec{now(), what, i + 1}); };
        int hx = (int)ZugCells(z[i])[0].x, hy = (int)ZugCells(z[i])[0].y;
        if ((changed & ZF_DEPARTING) && (f & ZF_DEPARTING)) rec("placed");
        if ((changed & ZF_DEPARTING) && !(f & (ZF_DEPARTING | ZF_IN_DEPOT))) rec("leaves depot");
        if ((changed & ZF_DWELL) && (f & ZF_DWELL)) rec(hx == kStopX ? "stops" : "dwells elsewhere");
        if ((changed & ZF_DWELL) && !(f & ZF_DWELL)) rec("departs");
        if ((changed & ZF_BLOCKED) && (f & ZF_BLOCKED))
          rec(hx == kSignalX + 1 && hy == B ? "waits at signal" : "waits");
        if ((changed & ZF_BLOCKED) && !(f & ZF_BLOCKED)) rec("moves");
        if ((changed & ZF_IN_DEPOT) && (f & ZF_IN_DEPOT)) rec("in depot");
      }
      int s = GetSigAnlState(anl);
      if (s != block) {
        out.push_back(Rec{now(), s == SIG_OCCUPIED ? "requested" : "released", 0});
        block = s;
      }
    }
    return out;
  }

  static int Secs(const std::string& t) {
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
  }

  UhrState saved_;
  UhrHooks savedHooks_;
};

TEST_F(ScenTest, TwoHoursByTimetableAndTheSameAgainWithOneSeed) {
  const std::vector<Rec> a = Run(4711);
  EXPECT_TRUE(Events().empty());  // no engine event: every depot entry is in the timetable, nobody waits too long
  std::vector<std::string> placed, inDepot;
  int signalWaits[3] = {}, stops = 0;
  bool occupied = false;
  for (size_t i = 0; i < a.size(); i++) {
    const Rec& r = a[i];
    std::string who = std::to_string(r.train) + " " + r.time;
    if (r.what == "placed") placed.push_back(who);
    if (r.what == "in depot") inDepot.push_back(std::to_string(r.train) + " " + r.time.substr(0, 5));
    EXPECT_NE(r.what, "dwells elsewhere") << who;
    EXPECT_NE(r.what, "waits") << who;  // blocked only by the signal
    if (r.train == 0) {
      // The block is requested and released in turn.
      EXPECT_EQ(r.what == "requested", !occupied) << who;
      occupied = r.what == "requested";
      continue;
    }
    // Leaving the depot track takes the free block at once.
    if (r.what == "leaves depot") {
      ASSERT_LT(i + 1, a.size());
      EXPECT_EQ(a[i + 1].what, "requested") << who;
      EXPECT_EQ(a[i + 1].time, r.time) << who;
    }
    // A dwell lasts its drawn 20..40 seconds, up to the next whole second.
    if (r.what == "stops") {
      stops++;
      size_t j = i + 1;
      while (j < a.size() && a[j].train != r.train) j++;
      ASSERT_LT(j, a.size()) << who;
      EXPECT_EQ(a[j].what, "departs") << who;
      int d = Secs(a[j].time) - Secs(r.time);
      EXPECT_GE(d, 20) << who;
      EXPECT_LE(d, 41) << who;
    }
    // A train waits at the signal only while the block is taken, and moves on once it is released.
    if (r.what == "waits at signal") {
      signalWaits[r.train]++;
      EXPECT_TRUE(occupied) << who;
      size_t j = i + 1;
      while (j < a.size() && a[j].train != r.train) j++;
      ASSERT_LT(j, a.size()) << who;
      EXPECT_EQ(a[j].what, "moves") << who;
      EXPECT_EQ(a[j - 1].what, "released") << who;
      EXPECT_LE(Secs(a[j].time) - Secs(a[j - 1].time), 1) << who;
    }
  }
  // Departures exactly by the timetable (train 2 waits on its track for the block), entries after the trips.
  EXPECT_EQ(placed, (std::vector<std::string>{"1 08:00:00.00", "2 08:02:00.00", "1 09:10:00.00",
                                               "2 09:12:00.00"}));
  EXPECT_EQ(inDepot, (std::vector<std::string>{"1 08:51", "2 08:56", "1 09:45", "2 09:51"}));
  EXPECT_FALSE(occupied);  // both trains home: the block is free again
  EXPECT_GE(signalWaits[1], 5);
  EXPECT_GE(signalWaits[2], 5);
  EXPECT_GE(stops, 40);

  // The same seed gives the same run to the hundredth of a second; another seed draws other dwell times.
  const std::vector<Rec> b = Run(4711);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); i++) {
    EXPECT_EQ(a[i].time, b[i].time) << i;
    EXPECT_EQ(a[i].what, b[i].what) << i;
    EXPECT_EQ(a[i].train, b[i].train) << i;
  }
  const std::vector<Rec> c = Run(99);
  bool differs = c.size() != a.size();
  for (size_t i = 0; !differs && i < a.size(); i++) differs = a[i].time != c[i].time;
  EXPECT_TRUE(differs);
}

TEST_F(ScenTest, SavedDuringTheRunEveryTrainLoadsAsItWas) {
  // After one hour both trains stand in their depot; at 09:13 one runs and the other leaves its track.
  for (int minutes : {60, 74}) {
    SCOPED_TRACE(minutes);
    Run(4711, minutes * 60 * 100);
    const Bytes b = zugfix::SavedZugs();
    ZugRec* before = GetZugList();
    const int count = GetZugCount();
    std::vector<uint32_t> queued;
    for (ZugRec* t = before; t; t = t->next) queued.push_back(zugfix::QueuedSeconds(t));
    // The trains in hand stay aside for the comparison.
    SetZugList(nullptr);
    FreeAllZug();
    ASSERT_EQ(zugfix::LoadZugs(b), 0);
    EXPECT_EQ(GetZugCount(), count);
    size_t i = 0;
    for (ZugRec *a = before, *l = GetZugList(); a; a = a->next, l = l ? l->next : nullptr, i++) {
      zugfix::ExpectSame(a, l, ("train " + std::to_string(a->number)).c_str());
      if (l) {
        EXPECT_EQ(zugfix::QueuedSeconds(l), queued[i]) << a->number;
      }
    }
    while (before) {
      ZugRec* nx = before->next;
      FreeZugRec(before);
      before = nx;
    }
  }
}

}  // namespace
