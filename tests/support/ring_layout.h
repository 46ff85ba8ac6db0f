// The track rings of the movement engine's benchmark and test, laid as the editor lays them: every switch,
// signal element, stop, slow-speed spot, sound point and depot track has its record. A ring runs clockwise
// (E on top, S on the right, W at the bottom, N on the left); its depot of two tracks lies in a block
// whose main signal stands on the bottom row; the top row has a stop, a counting switch into a bypass one
// row below and the switch where it joins, and a sound point; the right side a slow-speed stretch and a
// crossing. Its two trains leave their tracks by their own timetables.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/soundp.h"
#include "platform/numtime.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace ringlayout {

const int RING_W = 110, RING_H = 100;  // 416 cells round, 10 more in the bypass


inline CellCode Rail(int kind) { return (CellCode)(0x1000 | kind); }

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

/**
 * The size of a ring; the places of its elements scale with it. The default is the movement engine's ring; from
 * 50 x 40 cells on everything fits (a smaller ring shows whole in an edit window).
 */
struct RingSize {
  int w = RING_W, h = RING_H;
  /** A place between lo and hi on the default ring's top or bottom row, scaled to this width. */
  int InX(Rng& rng, int lo, int hi) const { return rng.In(lo * w / RING_W, hi * w / RING_W); }
  /** The same down a side. */
  int InY(Rng& rng, int lo, int hi) const { return rng.In(lo * h / RING_H, hi * h / RING_H); }
};

/** Where the watch looks in one ring. */
struct RingMarks {
  int ox, oy;
  int signalX;  // the main signal on the bottom row
  int switchX;  // the counting switch on the top row
  int stopX;    // the stop on the top row
  int slowY;    // the slow-speed spot on the right side; the spot lifting it 12 cells further
  uint32_t anl; // the block
};

inline bool Fail(const char* what, int x, int y, int rc) {
  fprintf(stderr, "layout failed: %s at %d,%d (%d)\n", what, x, y, rc);
  return false;
}

/** A signal element as the editor gives it its data: its name, its installations and requests. */
inline bool Elem(int x, int y, CellCode code, const wchar_t* name, std::vector<uint32_t> tokens, std::vector<int32_t> listA) {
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
inline bool Switch(int x, int y, CellCode code, int typ) {
  if (!SetNetz(x, y, 0, code)) return Fail("cell", x, y, 0);
  uint32_t d[4] = {};
  if (WeiCodeDirs(code, &d[0], &d[1], &d[2], &d[3])) return Fail("switch symbol", x, y, 0);
  int rc = AddWei(x, y, 0, 1, d[0], d[1], d[2], d[3], NewWeiNr(), typ, 0);
  if (rc) return Fail("switch", x, y, rc);
  // A counting switch sends two trains on and the third into the bypass, so each train takes both legs.
  if (typ == 11 && (rc = SetWeiTyp11Dat(x, y, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0))) return Fail("switch counts", x, y, rc);
  return true;
}

/** A slow-speed spot for trains moving S with one value for every train (0 lifts the limit). */
inline bool SlowSpot(int x, int y, int32_t speed) {
  const CellCode code = Rail(K_SLOW_NS);
  if (!SetNetz(x, y, 0, code)) return Fail("cell", x, y, 0);
  int lo = 0, hi = 0;
  IsLfstSym(code, &lo, &hi);
  int32_t tab[LFST_CATS];
  for (int32_t& v : tab) v = speed;
  int rc = SetLfst(x, y, 0, 0, nullptr, lo, 2, LFSTF_SINGLE, nullptr, nullptr, tab);
  return rc ? Fail("slow-speed spot", x, y, rc) : true;
}

inline bool LayRing(int ring, int ox, int oy, Rng& rng, RingMarks* m, long long* cells, RingSize size = RingSize()) {
  const int r = ox + size.w - 1, b = oy + size.h - 1;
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
  m->signalX = ox + size.InX(rng, 60, 80);
  swprintf(name, 24, L"E%d", ring);
  if (!Elem(m->signalX, b, kMainW, name, {anl}, {})) return false;
  swprintf(name, 24, L"I%d", ring);
  if (!Elem(m->signalX - 1, b, kRequestW, name, {}, {(int32_t)anl})) return false;
  const int stopX = ox + size.InX(rng, 20, 30);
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

  // The counting switch into the bypass one row below, and the switch where it joins again.
  const int sw = ox + size.InX(rng, 45, 60), join = sw + 12;
  m->switchX = sw;
  m->stopX = stopX;
  if (!Switch(sw, oy, Rail(K_SWITCH_E), 11) || !Switch(join, oy, Rail(K_SWITCH_W), 2)) return false;
  if (!put(sw + 1, oy + 1, Rail(K_CURVE_SE_E)) || !put(join - 1, oy + 1, Rail(K_CURVE_E_NE))) return false;
  for (int x = sw + 2; x < join - 1; x++)
    if (!put(x, oy + 1, Rail(K_WE))) return false;

  // A sound point behind it.
  const int sx = join + size.InX(rng, 5, 20);
  int lo = 0, hi = 0;
  IsSoundPSym(Rail(K_SOUND_WE), &lo, &hi);
  if (!SetNetz(sx, oy, 0, Rail(K_SOUND_WE))) return Fail("cell", sx, oy, 0);
  if ((rc = SetSoundP(sx, oy, 0, 0, nullptr, lo, 0xFF, SPF_FIRST))) return Fail("sound point", sx, oy, rc);

  // On the right side a slow-speed stretch and a crossing.
  const int slow = oy + size.InY(rng, 15, 30);
  m->slowY = slow;
  if (!SlowSpot(r, slow, 20000) || !SlowSpot(r, slow + 12, 0)) return false;
  if (!SetNetz(r, slow + 20, 0, Rail(K_CROSS))) return Fail("cell", r, slow + 20, 0);
  return true;
}

inline WeekTime At(int h, int m) { return kEveryDay | (uint32_t)h << 16 | (uint32_t)m << 8; }

/**
 * A train in its depot on track n of the ring's depot, leaving by its timetable at 08:mm. With vehicles (two ids of
 * the loaded library) it is made of them, with their lengths; else of two placeholders of n / 2 cells each.
 */
inline ZugRec* MakeZug(uint32_t number, int dep, int track, int x, int y, int minute, Rng& rng,
                       const uint32_t* vehicles = nullptr) {
  int n = rng.In(3, 6);
  const uint32_t pairs[4] = {vehicles ? vehicles[0] : 0, 0, vehicles ? vehicles[1] : 0, 0};
  if (vehicles) n = (int)((ZugFzgLen(pairs[0]) + ZugFzgLen(pairs[2]) + 31) / 32);
  ZugRec* t = AllocZug(n, 2, x, y, 0);
  if (!t) return nullptr;
  t->homeLine = t->curLine = 1;
  t->number = number;
  t->trackSystems = 1;
  t->category = t->homeCategory = t->kind = t->homeKind = 1;
  t->vehicles[0].length = t->vehicles[1].length = (uint32_t)(16 * n);
  t->length = (uint32_t)(32 * n);
  if (vehicles && SetZugFzgPairs(t, pairs, 2)) {
    FreeZugRec(t);
    return nullptr;
  }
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

}  // namespace ringlayout
