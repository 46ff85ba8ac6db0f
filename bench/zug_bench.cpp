/**
 * @file zug_bench.cpp Movement engine speed: 1,000 trains for one simulated hour at top speed, windowless,
 * on a generated layout (fixed seed) of 500 track rings laid as the editor lays them: every switch, signal
 * element, stop, slow-speed spot, sound point and depot track has its record. Each ring has a depot of two
 * tracks inside a block whose main signal stands on the bottom side, a stop, a random switch into a
 * bypass and its trailing switch, a sound point, a slow-speed stretch and a crossing. Its two trains leave
 * their tracks by their own timetables in the first minutes.
 *
 * After the timed hour a second hour is watched (not timed): the cells each head runs, the dwells at the
 * stops, the waits at the main signals and the legs taken at the random switches. The speed is printed
 * only when the work was done: at least 90% of the trains ran, the cells run lie between a quarter of
 * what the trains' top speeds allow and that bound, trains dwelt, waited at signals and took both legs,
 * and the engine raised no event of a layout it cannot run. Otherwise it prints INVALID and exits 1.
 * Prints simulated seconds per real second and the share of one core the run took.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "bench/bench_layout.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/dep.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/soundp.h"
#include "platform/mem.h"
#include "platform/numtime.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {

using bench::Now;

const int RINGS_X = 25, RINGS_Y = 20;  // 500 rings
const int RING_W = 110, RING_H = 100;  // 416 cells round, 10 more in the bypass
const int PITCH = 120;
const int X0 = 1000, Y0 = 1000;
const int ZUEGE = 2 * RINGS_X * RINGS_Y;
const int TICKS = 360000;  // one simulated hour of 10 ms ticks
const uint32_t SPEED_CONST = 450000000u / 64;
const int WATCH_EVERY = 10;  // ticks between two looks at the trains in the watched hour

CellCode Rail(int kind) { return (CellCode)(0x1000 | kind); }

// Kinds of the rails used (clockwise rings: E on top, S on the right, W at the bottom, N on the left).
enum : int {
  K_WE = 0, K_NS = 1, K_CURVE_ES = 8, K_CURVE_SW = 9, K_CURVE_WN = 10, K_CURVE_NE = 11, K_CROSS = 32,
  K_CURVE_E_NE = 29,  // E in, NE out: the bypass climbing back
  K_CURVE_SE_E = 30,  // SE in, E out: the bypass levelling off
  K_SWITCH_E = 48,    // points facing trains moving E, the branch leaving SE
  K_SWITCH_W = 51,    // points facing W: trains moving E or NE join there
  K_SOUND_WE = 130, K_DEPOT_WE = 136, K_SLOW_NS = 177, K_STOP_WE = 266,
};
// Signal elements: a main signal for trains moving W, and the elements that request and release the block.
const CellCode kMainW = 55 * 8 + 2, kRequestW = 49 * 8 + 2, kReleaseE = 49 * 8 + 3;
const WeekTime kEveryDay = 127u << 24;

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

/** Where the watch looks in one ring. */
struct RingMarks {
  int ox, oy;
  int signalX;  // the main signal on the bottom row
  int switchX;  // the facing switch on the top row
  uint32_t anl; // the block
};

int gStops = 0;  // the stop module keeps no count

bool Fail(const char* what, int x, int y, int rc) {
  printf("layout failed: %s at %d,%d (%d)\n", what, x, y, rc);
  return false;
}

/** A signal element as the editor gives it its data: its name, its installations and requests. */
bool Elem(int x, int y, CellCode code, const wchar_t* name, std::vector<uint32_t> tokens, std::vector<int32_t> listA) {
  if (!SetNetz(x, y, 0, code)) return Fail("cell", x, y, 0);
  int rc = NewSigElem(x, y, 0, 0, code);
  if (rc) return Fail("signal element", x, y, rc);
  SigElemData d{};
  d.name = name;
  d.type = SigElemType(code);
  d.tokenCount = (int32_t)tokens.size(), d.tokens = tokens.data();
  d.listACount = (int32_t)listA.size(), d.listA = listA.data();
  rc = SetSigElemData(x, y, 0, &d);
  return rc ? Fail("signal data", x, y, rc) : true;
}

/** A switch record of type typ for the symbol at the cell, with the legs its symbol has. */
bool Switch(int x, int y, CellCode code, int typ) {
  if (!SetNetz(x, y, 0, code)) return Fail("cell", x, y, 0);
  uint32_t d[4] = {};
  if (WeiCodeDirs(code, &d[0], &d[1], &d[2], &d[3])) return Fail("switch symbol", x, y, 0);
  int rc = AddWei(x, y, 0, 1, d[0], d[1], d[2], d[3], NewWeiNr(), typ, 0);
  if (rc) return Fail("switch", x, y, rc);
  // A random switch sends half the trains into the bypass.
  if (typ == 12 && (rc = SetWeiTyp12Dat(x, y, 0, 0, 1, 1, 0))) return Fail("switch weights", x, y, rc);
  return true;
}

/** A slow-speed spot for trains moving S with one value for every train (0 lifts the limit). */
bool SlowSpot(int x, int y, int32_t speed) {
  const CellCode code = Rail(K_SLOW_NS);
  if (!SetNetz(x, y, 0, code)) return Fail("cell", x, y, 0);
  int lo = 0, hi = 0;
  IsLfstSym(code, &lo, &hi);
  int32_t tab[LFST_CATS];
  for (int32_t& v : tab) v = speed;
  int rc = SetLfst(x, y, 0, 0, nullptr, lo, 2, LFSTF_SINGLE, nullptr, nullptr, tab);
  return rc ? Fail("slow-speed spot", x, y, rc) : true;
}

bool LayRing(int ring, int ox, int oy, Rng& rng, RingMarks* m, long long* cells) {
  const int r = ox + RING_W - 1, b = oy + RING_H - 1;
  auto put = [&](int x, int y, CellCode c) {
    (*cells)++;
    return SetNetz(x, y, 0, c) ? true : Fail("cell", x, y, 0);
  };
  for (int x = ox + 1; x < r; x++)
    if (!put(x, oy, Rail(K_WE)) || !put(x, b, Rail(K_WE))) return false;
  for (int y = oy + 1; y < b; y++)
    if (!put(ox, y, Rail(K_NS)) || !put(r, y, Rail(K_NS))) return false;
  if (!put(ox, oy, Rail(K_CURVE_NE)) || !put(r, oy, Rail(K_CURVE_ES)) || !put(r, b, Rail(K_CURVE_SW)) ||
      !put(ox, b, Rail(K_CURVE_WN)))
    return false;

  // The block: from the main signal on the bottom row westwards, up the left side and along the top row over
  // the depot tracks and the stop to the release element behind it.
  m->ox = ox, m->oy = oy;
  SigAnlData a{};
  wchar_t name[24];
  swprintf(name, 24, L"Block%d", ring);
  a.name = name;
  a.max = a.threshold = 1;
  int rc = SetSigAnl(0, &a, &m->anl);
  if (rc) return Fail("installation", ox, oy, rc);
  const uint32_t anl = m->anl;
  m->signalX = ox + rng.In(60, 80);
  swprintf(name, 24, L"E%d", ring);
  if (!Elem(m->signalX, b, kMainW, name, {anl}, {})) return false;
  swprintf(name, 24, L"I%d", ring);
  if (!Elem(m->signalX - 1, b, kRequestW, name, {}, {(int32_t)anl})) return false;
  const int stopX = ox + rng.In(20, 30);
  swprintf(name, 24, L"O%d", ring);
  if (!Elem(stopX + 4, oy, kReleaseE, name, {}, {-(int32_t)anl})) return false;
  EvalSigElemAt(m->signalX, b, 0);

  // Two depot tracks in the block: a train leaves only into a free block and takes it.
  wchar_t depName[DEP_NAME_MAX + 1];
  for (int n = 1; n <= 2; n++) {
    const int x = ox + 1 + 3 * n;
    if (!SetNetz(x, oy, 0, Rail(K_DEPOT_WE))) return Fail("cell", x, oy, 0);
    swprintf(depName, DEP_NAME_MAX + 1, L"D%d", ring);
    if ((rc = NewDepGl(x, oy, 0, n, depName)) != 0) return Fail("depot track", x, oy, rc);
    const int dep = FindDepAtPos(x, oy, 0, nullptr);
    const uint32_t cond[1] = {anl};
    const int32_t leave[1] = {(int32_t)anl}, arrive[1] = {-(int32_t)anl};
    swprintf(depName, DEP_NAME_MAX + 1, L"D%d", ring);
    if ((rc = SetDepGlDat(dep, depName, L"", n, n, 8, 1, cond, 1, leave, 1, arrive, 30000, DGF_BOUND | DGF_OWN_DEST)))
      return Fail("depot track data", x, oy, rc);
  }

  // The stop, for trains moving E of every category of kind 1.
  if (!SetNetz(stopX, oy, 0, Rail(K_STOP_WE))) return Fail("cell", stopX, oy, 0);
  if ((rc = SetHst(stopX, oy, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0xFF, HSTF_CLASS1, 0x3FFu)))
    return Fail("stop", stopX, oy, rc);
  gStops++;

  // The random switch into the bypass one row below, and the switch where it joins again.
  const int sw = ox + rng.In(45, 60), join = sw + 12;
  m->switchX = sw;
  if (!Switch(sw, oy, Rail(K_SWITCH_E), 12) || !Switch(join, oy, Rail(K_SWITCH_W), 2)) return false;
  if (!put(sw + 1, oy + 1, Rail(K_CURVE_SE_E)) || !put(join - 1, oy + 1, Rail(K_CURVE_E_NE))) return false;
  for (int x = sw + 2; x < join - 1; x++)
    if (!put(x, oy + 1, Rail(K_WE))) return false;

  // A sound point behind it.
  const int sx = join + rng.In(5, 20);
  int lo = 0, hi = 0;
  IsSoundPSym(Rail(K_SOUND_WE), &lo, &hi);
  if (!SetNetz(sx, oy, 0, Rail(K_SOUND_WE))) return Fail("cell", sx, oy, 0);
  if ((rc = SetSoundP(sx, oy, 0, 0, nullptr, lo, 0xFF, SPF_FIRST))) return Fail("sound point", sx, oy, rc);

  // On the right side a slow-speed stretch and a crossing.
  const int slow = oy + rng.In(15, 30);
  if (!SlowSpot(r, slow, 20000) || !SlowSpot(r, slow + 12, 0)) return false;
  if (!SetNetz(r, slow + 20, 0, Rail(K_CROSS))) return Fail("cell", r, slow + 20, 0);
  return true;
}

WeekTime At(int h, int m) { return kEveryDay | (uint32_t)h << 16 | (uint32_t)m << 8; }

/** A train in its depot on track n of the ring's depot, leaving by its timetable at 08:mm. */
ZugRec* MakeZug(uint32_t number, int dep, int track, int x, int y, int minute, Rng& rng) {
  const int n = rng.In(3, 6);
  ZugRec* t = AllocZug(n, 2, x, y, 0);
  if (!t) return nullptr;
  t->homeLine = t->curLine = 1;
  t->number = number;
  t->trackSystems = 1;
  t->category = t->homeCategory = t->kind = t->homeKind = 1;
  t->vehicles[0].length = t->vehicles[1].length = (uint32_t)(16 * n);
  t->length = (uint32_t)(32 * n);
  t->maxSpeed = (uint32_t)rng.In(40000, 120000);
  t->accel = t->brake = (uint32_t)rng.In(20, 120);
  CalcZugSteps(t);
  t->dwellMin = 10;
  t->dwellMax = 30;
  t->homeDepot = (uint16_t)dep;
  t->homeTrack = (uint16_t)track;
  t->depTime[0] = At(8, minute), t->depDepot[0] = (uint16_t)dep, t->depTrack[0] = (uint16_t)track;
  if (InsertZug(t)) return nullptr;
  SetZugCount(GetZugCount() + 1);
  CalcZugCellData(t);
  return t;
}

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
         cells, RINGS_X * RINGS_Y, GetWeiCount(), gStops, GetLfstCount(), GetSoundPCount(), GetZugCount());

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
  printf("second hour: %d dwells (%d trains), %d waits at a main signal (%d trains), legs at the random switches: "
         "%d bypass, %d straight; %d engine events of a layout it cannot run\n",
         dwells, dwelt, waits, waited, bypass, straight, faults);
  const bool valid = GetZugCount() == ZUEGE && ran * 10 >= ZUEGE * 9 && moves >= lo && moves <= bound &&
                     dwelt * 10 >= ran * 9 && waited > 0 && bypass > 0 && straight > 0 && faults == 0;
  if (!valid) {
    printf("INVALID: the trains did not run as the layout says; no speed is given\n");
    return 1;
  }
  printf("simulated %.0f s in %.2f s real: %.1f simulated s per real s; %.0f%% of one core\n", TICKS / 100.0, real,
         TICKS / 100.0 / real, 100.0 * cpu / real);
  ModClearAll();
  return 0;
}
