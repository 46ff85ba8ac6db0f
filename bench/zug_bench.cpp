/**
 * @file zug_bench.cpp Movement engine speed: 1,000 trains for one simulated hour at top speed, windowless,
 * on a generated layout (fixed seed) of 500 track rings laid as the editor lays them: every switch, signal
 * element, stop, slow-speed spot, sound point and depot track has its record. Each ring has a depot of two
 * tracks inside a block whose main signal stands on the bottom side, a stop, a counting switch into a
 * bypass and its trailing switch, a sound point, a slow-speed stretch and a crossing. Its two trains leave
 * their tracks by their own timetables in the first minutes.
 *
 * After the timed hour a second hour is watched (not timed): the cells each head runs, the dwells at the
 * stops, the waits at the main signals and the legs taken at the counting switches. The speed is printed
 * only when the work was done: at least 90% of the trains ran, the cells run lie between a quarter of
 * what the trains' top speeds allow and that bound, trains dwelt, waited at signals and took both legs,
 * and the engine raised no event of a layout it cannot run. Otherwise it prints INVALID and exits 1.
 * Prints simulated seconds per real second, the share of one core the run took, and simulated seconds per
 * second of the run's own processor time.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/bench_layout.h"
#include "network/modules.h"
#include "platform/mem.h"
#include "sim/uhr.h"
#include "tests/support/ring_layout.h"

namespace {

using bench::Now;
using namespace ringlayout;

const int RINGS_X = 25, RINGS_Y = 20;  // 500 rings
const int PITCH = 120;
const int X0 = 1000, Y0 = 1000;
const int ZUEGE = 2 * RINGS_X * RINGS_Y;
const int TICKS = 360000;  // one simulated hour of 10 ms ticks
const uint32_t SPEED_CONST = 450000000u / 64;
const int WATCH_EVERY = 10;  // ticks between two looks at the trains in the watched hour

double CpuSeconds() {
  FILETIME c, e, k, u;
  GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
  auto sec = [](FILETIME f) { return (double)(((uint64_t)f.dwHighDateTime << 32) | f.dwLowDateTime) / 1e7; };
  return sec(k) + sec(u);
}

int gEvents[64];
void CountEvent(int kind, int, int, int, const ZugRec*, uint32_t) { gEvents[kind & 63]++; }

/** What one train did in the watched hour. */
struct Watch {
  ZugCell last;
  uint32_t lastFlags;
  long long cells;
  int dwells, signalWaits, bypass, straight;
};

}  // namespace

int main() {
  MemInit();
  const int mods[] = {MOD_NETZ, MOD_LIN, MOD_SIG, MOD_WEI, MOD_DEP, MOD_HST, MOD_LFST, MOD_SOUNDP, MOD_ZUG, MOD_EVENT};
  for (int id : mods)
    if (ModInit(id)) {
      printf("init of module %d failed\n", id);
      return 1;
    }
  ModClearAll();
  SetZugSpeedConst(SPEED_CONST);
  SetZugEventHook(CountEvent);
  SetRandomSeed(4711);
  Rng rng{20261215u};
  long long cells = 0;
  std::vector<RingMarks> rings(RINGS_X * RINGS_Y);
  uint32_t number = 1;
  for (int ry = 0; ry < RINGS_Y; ry++)
    for (int rx = 0; rx < RINGS_X; rx++) {
      const int ring = ry * RINGS_X + rx, ox = X0 + rx * PITCH, oy = Y0 + ry * PITCH;
      if (!LayRing(ring, ox, oy, rng, &rings[ring], &cells)) return 1;
      const int dep = FindDepAtPos(ox + 4, oy, 0, nullptr);
      const int minute = rng.In(0, 4);
      if (!MakeZug(number++, dep, 1, ox + 4, oy, minute, rng) ||
          !MakeZug(number++, dep, 2, ox + 7, oy, minute + rng.In(1, 3), rng)) {
        printf("train failed\n");
        return 1;
      }
    }
  UpdNetzExtent(0, 0, 0, 0);
  printf("layout: %lld track cells in %d rings, %d switches, %d stops, %d slow-speed spots, %d sound points; "
         "%d trains leaving their depots by timetable\n",
         cells, RINGS_X * RINGS_Y, GetWeiCount(), GetHstAnz(nullptr), GetLfstCount(), GetSoundPCount(), GetZugCount());

  UhrState u;
  GetUhrState(&u);
  u.weekday = 2, u.hour = 7, u.minute = 59, u.second = 0, u.hundredths = 0;
  u.speed = 20;
  u.pacingMode = 0;
  SetUhrState(&u);
  SetUhrHooks(nullptr);

  double c0 = CpuSeconds(), t0 = Now();
  for (int tick = 0; tick < TICKS; tick++) UhrTick();
  double real = Now() - t0, cpu = CpuSeconds() - c0;

  // The watched hour: each train's head every few ticks (a cell takes longer), its dwells and waits.
  std::vector<ZugRec*> all;
  for (ZugRec* t = GetZugList(); t; t = t->next) all.push_back(t);
  std::vector<Watch> w(all.size());
  std::vector<const RingMarks*> home(all.size());
  for (size_t i = 0; i < all.size(); i++) {
    w[i] = Watch{ZugCells(all[i])[0], all[i]->flags, 0, 0, 0, 0, 0};
    home[i] = &rings[(all[i]->number - 1) / 2];
  }
  int outAfterFirst = 0;
  for (ZugRec* t : all) outAfterFirst += !(t->flags & ZF_IN_DEPOT);
  for (int tick = 0; tick < TICKS; tick++) {
    UhrTick();
    if (tick % WATCH_EVERY) continue;
    for (size_t i = 0; i < all.size(); i++) {
      const ZugRec* t = all[i];
      const ZugCell& h = ZugCells(t)[0];
      Watch& s = w[i];
      const RingMarks& m = *home[i];
      const uint32_t rising = t->flags & ~s.lastFlags;
      if (rising & ZF_DWELL) s.dwells++;
      if ((rising & ZF_BLOCKED) && (int)h.x == m.signalX + 1 && (int)h.y == m.oy + RING_H - 1) s.signalWaits++;
      if (h.x != s.last.x || h.y != s.last.y) {
        s.cells++;
        if ((int)h.y == m.oy + 1 && (int)h.x == m.switchX + 1) s.bypass++;
        if ((int)h.y == m.oy && (int)h.x == m.switchX + 1) s.straight++;
      }
      s.last = h;
      s.lastFlags = t->flags;
    }
  }

  // Each head step seen once at most per look; a cell takes a train at its top speed at least 8K/v ms.
  long long moves = 0, bound = 0;
  int ran = 0, dwelt = 0, waited = 0, dwells = 0, waits = 0, bypass = 0, straight = 0;
  for (size_t i = 0; i < all.size(); i++) {
    const Watch& s = w[i];
    moves += s.cells;
    bound += (long long)TICKS * 10 * all[i]->maxSpeed / (8LL * SPEED_CONST) + 1;
    ran += s.cells >= 100;
    dwelt += s.dwells > 0;
    waited += s.signalWaits > 0;
    dwells += s.dwells, waits += s.signalWaits, bypass += s.bypass, straight += s.straight;
  }
  const long long lo = bound / 4;
  const int faults = gEvents[3] + gEvents[4] + gEvents[5] + gEvents[6] + gEvents[7] + gEvents[11] + gEvents[12];
  printf("after the first hour %d of %d trains out of their depots; in the second hour %d ran (at least 100 cells), "
         "%lld cells run (expected %lld..%lld)\n",
         outAfterFirst, ZUEGE, ran, moves, lo, bound);
  printf("second hour: %d dwells (%d trains), %d waits at a main signal (%d trains), legs at the counting switches: "
         "%d bypass, %d straight; %d engine events of a layout it cannot run\n",
         dwells, dwelt, waits, waited, bypass, straight, faults);
  const bool valid = GetZugCount() == ZUEGE && ran * 10 >= ZUEGE * 9 && moves >= lo && moves <= bound &&
                     dwelt * 10 >= ran * 9 && waited > 0 && bypass > 0 && straight > 0 && faults == 0;
  if (!valid) {
    printf("INVALID: the trains did not run as the layout says; no speed is given\n");
    return 1;
  }
  // On a busy machine the run gets less than a core: the figure per second of its own processor time says
  // what one core does.
  printf("simulated %.0f s in %.2f s real: %.1f simulated s per real s; %.0f%% of one core, %.1f simulated s per "
         "second of processor time\n",
         TICKS / 100.0, real, TICKS / 100.0 / real, 100.0 * cpu / real, TICKS / 100.0 / cpu);
  ModClearAll();
  return 0;
}
