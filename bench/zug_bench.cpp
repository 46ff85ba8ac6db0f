/**
 * @file zug_bench.cpp Movement engine speed: 1,000 trains for one simulated hour at top speed, windowless,
 * on a generated layout (fixed seed) of 500 track rings with switches, signals, stops, crossings, slow-speed
 * spots and sound points, half the trains leaving their depot tracks by a timetable of departure minutes.
 * Prints simulated seconds per real second and the share of one core the run took.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/bench_layout.h"
#include "network/lin.h"
#include "network/netz.h"
#include "platform/mem.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {

using bench::Now;

const int RINGS_X = 25, RINGS_Y = 20;   // 500 rings
const int RING_W = 110, RING_H = 100;   // 416 track cells each
const int PITCH = 120;
const int X0 = 1000, Y0 = 1000;
const int ZUEGE = 1000;
const int TICKS = 360000;               // one simulated hour of 10 ms ticks

CellCode Rail(int kind) { return (CellCode)(0x1000 | kind); }

// Kinds of the rails used (clockwise rings: E on top, S on the right, W at the bottom, N on the left).
enum : int {
  K_WE = 0, K_NS = 1, K_CURVE_ES = 8, K_CURVE_SW = 9, K_CURVE_WN = 10, K_CURVE_NE = 11, K_CROSS = 32,
  K_SWITCH = 48,          // E: facing; W: trailing, a reservation point
  K_SOUND_WE = 130, K_SLOW_WE = 178, K_STOP_WE = 266,
  K_SIGNAL_S = 401,       // a signal for trains moving S
  K_SIGNAL_W = 402,       // for trains moving W
};

/** A small deterministic generator: the layout and the trains are the same on every run. */
struct Rng {
  uint32_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int In(int lo, int hi) { return lo + (int)(Next() % (uint32_t)(hi - lo + 1)); }
};

long long LayRing(int ox, int oy, Rng& rng) {
  long long cells = 0;
  auto put = [&](int x, int y, CellCode c) {
    SetNetz(x, y, 0, c);
    cells++;
  };
  int r = ox + RING_W - 1, b = oy + RING_H - 1;
  put(ox, oy, Rail(K_CURVE_NE));
  put(r, oy, Rail(K_CURVE_ES));
  put(r, b, Rail(K_CURVE_SW));
  put(ox, b, Rail(K_CURVE_WN));
  int stop = rng.In(20, 40), facing = rng.In(50, 70), sound = rng.In(75, 90);
  for (int x = ox + 1; x < r; x++) {
    int i = x - ox;
    put(x, oy, Rail(i == stop ? K_STOP_WE : i == facing ? K_SWITCH : i == sound ? K_SOUND_WE : K_WE));
  }
  int trailing = rng.In(60, 80), slow = rng.In(20, 40);
  for (int x = ox + 1; x < r; x++) {
    int i = x - ox;
    CellCode c = Rail(K_WE);
    if (i == trailing) c = Rail(K_SWITCH);
    else if (i == trailing - 4) c = Rail(K_SIGNAL_W);  // a stopping cell soon after the reservation point
    else if (i == slow) c = Rail(K_SLOW_WE);
    put(x, b, c);
  }
  int cross = rng.In(30, 50);
  for (int y = oy + 1; y < b; y++) {
    int i = y - oy;
    put(r, y, Rail(i == cross ? K_CROSS : i == cross + 3 ? K_SIGNAL_S : K_NS));
    put(ox, y, Rail(K_NS));
  }
  return cells;
}

/** A train of n cells with its head at (x, y) moving (dx, dy) on the top side; stamped when running. */
ZugRec* MakeZug(uint32_t number, int n, int x, int y, int dx, int dy, bool inDepot, Rng& rng) {
  ZugRec* t = AllocZug(n, 2, x, y, 0);
  if (!t) return nullptr;
  t->homeLine = t->curLine = 1;
  t->number = number;
  t->flags = inDepot ? ZF_IN_DEPOT : 0;
  t->trackSystems = 1;
  t->category = t->homeCategory = t->kind = t->homeKind = 1;
  t->vehicles[0].length = t->vehicles[1].length = (uint32_t)(16 * n);
  t->length = (uint32_t)(32 * n);
  t->maxSpeed = (uint32_t)rng.In(40000, 120000);
  t->accel = t->brake = (uint32_t)rng.In(20, 120);
  CalcZugSteps(t);
  CalcZugTarget(t);
  t->dirX = dx;
  t->dirY = dy;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= n; i++) {
    c[i].x = (uint32_t)(inDepot ? x : x - i * dx);
    c[i].y = (uint32_t)(inDepot ? y : y - i * dy);
  }
  if (InsertZug(t)) return nullptr;
  SetZugCount(GetZugCount() + 1);
  if (!inDepot)
    for (int i = 0; i < n; i++) {
      c[i].cellPtr = GetNetzPtr((int)c[i].x, (int)c[i].y, 0);
      c[i].saved = *c[i].cellPtr;
      *c[i].cellPtr = t->marker;
    }
  CalcZugCellData(t);
  return t;
}

struct Departure {
  ZugRec* t;
  int minute;
};

double CpuSeconds() {
  FILETIME c, e, k, u;
  GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
  auto sec = [](FILETIME f) { return (double)(((uint64_t)f.dwHighDateTime << 32) | f.dwLowDateTime) / 1e7; };
  return sec(k) + sec(u);
}

}  // namespace

int main() {
  MemInit();
  if (NetzInit() || LinInit() != 1) {
    printf("init failed\n");
    return 1;
  }
  LinClear();
  SetZugSpeedConst(450000000u / 64);
  Rng rng{20261215u};
  long long cells = 0;
  std::vector<Departure> timetable;
  uint32_t number = 1;
  for (int ry = 0; ry < RINGS_Y; ry++)
    for (int rx = 0; rx < RINGS_X; rx++) {
      int ox = X0 + rx * PITCH, oy = Y0 + ry * PITCH;
      cells += LayRing(ox, oy, rng);
      // One train running on the top side, one on its depot track on the left side leaving at its minute.
      int n = rng.In(3, 6);
      if (!MakeZug(number++, n, ox + 10, oy, 1, 0, false, rng)) return 1;
      ZugRec* d = MakeZug(number++, rng.In(3, 6), ox, oy + RING_H / 2, 0, -1, true, rng);
      if (!d) return 1;
      timetable.push_back(Departure{d, rng.In(0, 59)});
    }
  printf("layout: %lld track cells in %d rings, %d trains (%zu by timetable)\n", cells, RINGS_X * RINGS_Y,
         GetZugCount(), timetable.size());

  UhrState u;
  GetUhrState(&u);
  u.hour = 8;
  u.minute = 0;
  u.second = 0;
  u.hundredths = 0;
  u.speed = 20;
  u.pacingMode = 0;
  SetUhrState(&u);
  SetUhrHooks(nullptr);

  double c0 = CpuSeconds(), t0 = Now();
  int minute = -1;
  for (int tick = 0; tick < TICKS; tick++) {
    int m = tick / 6000;
    if (m != minute) {
      minute = m;
      // The departures of this minute: off the depot list onto their depot tracks, polling to leave.
      for (const Departure& d : timetable)
        if (d.minute == m && (d.t->flags & ZF_IN_DEPOT)) {
          UnlinkDepotList(d.t);
          d.t->flags = ZF_DEPARTING;
          AddZugBucket(d.t);
        }
    }
    UhrTick();
  }
  double real = Now() - t0, cpu = CpuSeconds() - c0;

  // A second hour with the heads sampled every 10 ticks (a cell takes longer): the cells the trains ran.
  std::vector<ZugRec*> all;
  for (ZugRec* t = GetZugList(); t; t = t->next) all.push_back(t);
  std::vector<ZugCell> last(all.size());
  long long moves = 0;
  for (int tick = 0; tick < TICKS; tick++) {
    UhrTick();
    if (tick % 10) continue;
    for (size_t i = 0; i < all.size(); i++) {
      const ZugCell& h = ZugCells(all[i])[0];
      if (h.x != last[i].x || h.y != last[i].y) moves++;
      last[i] = h;
    }
  }

  int run = 0, polling = 0, depot = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (t->flags & ZF_IN_DEPOT) depot++;
    else if (t->flags & (ZF_BLOCKED | ZF_DEPARTING)) polling++;
    else run++;
  }
  printf("simulated %.0f s in %.2f s real: %.1f simulated s per real s; %.0f%% of one core\n", TICKS / 100.0, real,
         TICKS / 100.0 / real, 100.0 * cpu / real);
  printf("after two hours: %d running, %d polling, %d in depot; %lld cells run in the second hour\n", run, polling,
         depot, moves);
  FreeAllZug();
  NetzClear();
  return 0;
}
