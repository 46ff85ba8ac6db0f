// A stretch of the layout with trains on it, as the real engine put them there: running on straight track, on a
// diagonal and on a curve in each of the eight directions, dwelling at a stop, waiting at a Tp, over a Dwx point,
// past signal elements whose installation they hold, on a switch, in their depot and leaving it (also at the
// raster's west and north edges), and two trains close together; enlarged in x alone, in y alone, 2:1 and 3:2.
// Every case holds the same invariants: the track comes out as the same stretch makes it without the trains, every
// train stands on it as a walk of track cells with its head on what it stood at, the layout saves and opens again
// equal, and each train goes on as it would have: it leaves a Tp at its moment, dwells once, meets nothing twice and
// gives back every installation it held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/block_fixture.h"
#include "files/blockmove.h"
#include "files/netfile.h"
#include "files/netfile_fix.h"
#include "network/dep.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/uhrstate.h"
#include "network/wei.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/tp.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {

enum Dir { N, S, W, E, SE, NW, SW, NE };  // the engine's direction indices
const int kDx[8] = {0, 0, -1, 1, 1, -1, -1, 1}, kDy[8] = {-1, 1, 0, 0, 1, -1, 1, -1};
const char* const kDirName[8] = {"N", "S", "W", "E", "SE", "NW", "SW", "NE"};
const uint32_t kDirBit[8] = {1, 2, 4, 8, 16, 32, 64, 128};

/** The kind a rail train moving in d runs straight through with behaviour b, and back again. */
CellCode ThroughKind(int d, int b) {
  for (int k = 0; k < 512; k++) {
    int beh = -1, back = -1;
    if (LookupStep(d, (uint32_t)k, 1, nullptr, &beh) != STEP_KEEP || beh != b) continue;
    if (LookupStep(d ^ 1, (uint32_t)k, 1, nullptr, &back) != STEP_KEEP) continue;
    return (CellCode)k;
  }
  ADD_FAILURE() << "no kind for " << kDirName[d] << " behaviour " << b;
  return 0;
}

/**
 * The signal element a train moving in d passes and that acts on it by its list A: the element's direction (the
 * code's low three bits) is the train's.
 */
CellCode ElemKind(int d, int b) {
  for (int k = 0; k < 512; k++) {
    int beh = -1;
    if ((k & 7) != d || LookupStep(d, (uint32_t)k, 1, nullptr, &beh) != STEP_KEEP || beh != b) continue;
    if (SigElemType((CellCode)k) == 0) continue;
    return (CellCode)k;
  }
  ADD_FAILURE() << "no signal element for " << kDirName[d] << " behaviour " << b;
  return 0;
}

/** The plain curve a train moving in d leaves in e (and back). */
CellCode CurveKind(int d, int e) {
  for (int k = 0; k < 512; k++) {
    if (LookupStep(d, (uint32_t)k, 1, nullptr, nullptr) != e) continue;
    if (LookupStep(e ^ 1, (uint32_t)k, 1, nullptr, nullptr) != (d ^ 1)) continue;
    int ways = 0;
    for (int o = 0; o < 8; o++) ways += LookupStep(o, (uint32_t)k, 1, nullptr, nullptr) != STEP_NONE;
    if (ways == 2) return (CellCode)k;
  }
  ADD_FAILURE() << "no curve " << kDirName[d] << " to " << kDirName[e];
  return 0;
}

struct Pt {
  int x, y;
  bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

/** A ring of track laid clockwise from its first cell: runs of straight track, each followed by a curve. */
struct Ring {
  std::vector<int> dirs;
  std::vector<std::vector<Pt>> runs;
  std::vector<Pt> curves;
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  Pt At(int run, int i) const { return runs[run][(size_t)i]; }
  int Mid(int run) const { return (int)runs[run].size() / 2; }
};

Ring LayRing(Pt start, const std::vector<std::pair<int, int>>& spec) {
  Ring r;
  Pt p = start;
  auto put = [&](Pt at, CellCode c) {
    EXPECT_TRUE(SetNetz(at.x, at.y, 0, c)) << at.x << "," << at.y;
    r.x1 = std::min(r.x1, at.x), r.y1 = std::min(r.y1, at.y), r.x2 = std::max(r.x2, at.x), r.y2 = std::max(r.y2, at.y);
  };
  for (size_t i = 0; i < spec.size(); i++) {
    const int d = spec[i].first, next = spec[(i + 1) % spec.size()].first;
    r.dirs.push_back(d);
    r.runs.emplace_back();
    for (int k = 0; k < spec[i].second; k++) {
      put(p, ThroughKind(d, SB_PLAIN));
      r.runs.back().push_back(p);
      p = Pt{p.x + kDx[d], p.y + kDy[d]};
    }
    put(p, CurveKind(d, next));
    r.curves.push_back(p);
    p = Pt{p.x + kDx[next], p.y + kDy[next]};
  }
  EXPECT_TRUE(p == start) << "the ring does not close";
  return r;
}

/** An octagon: the eight directions, with curves of 45 degrees. */
Ring Octagon(Pt start) {
  return LayRing(start, {{E, 14}, {SE, 3}, {S, 12}, {SW, 3}, {W, 14}, {NW, 3}, {N, 12}, {NE, 3}});
}
/** A rectangle with curves of 90 degrees. */
Ring Rectangle(Pt start) { return LayRing(start, {{E, 18}, {S, 12}, {W, 18}, {N, 12}}); }

WeekTime At(int h, int m, int s = 0) { return 127u << 24 | (uint32_t)h << 16 | (uint32_t)m << 8 | (uint32_t)s; }

/** A depot track at p for trains leaving in direction d; the depot's number. */
int PutDepot(Pt p, int d, int track) {
  EXPECT_TRUE(SetNetz(p.x, p.y, 0, ThroughKind(d, SB_DEPOT)));
  wchar_t name[] = L"Yard";
  EXPECT_EQ(NewDepGl(p.x, p.y, 0, track, name), 0);
  const int dep = FindDepAtPos(p.x, p.y, 0, nullptr);
  EXPECT_GT(dep, 0);
  EXPECT_EQ(SetDepGlDat(dep, L"Yard", L"Y", track, track, kDirBit[d], 0, nullptr, 0, nullptr, 0, nullptr, 30000,
                        DGF_BOUND | DGF_OWN_DEST),
            0);
  return dep;
}

/** A train of two vehicles (four cells) in its depot track, leaving at 08:mm. */
ZugRec* PutTrain(uint32_t number, int dep, int track, Pt p, int minute) {
  if (!FindLinByName(L"1")) {
    EXPECT_EQ(AddLin(L"1", 0, 0), 0);
  }
  ZugRec* t = AllocZug(4, 2, p.x, p.y, 0);
  t->homeLine = t->curLine = (uint32_t)FindLinByName(L"1");
  t->number = number;
  t->trackSystems = 1;
  t->category = t->homeCategory = t->kind = t->homeKind = 1;
  for (int i = 0; i < 2; i++) t->vehicles[i] = ZugFzg{kRichFzg, 0, 64};
  t->length = 128;
  t->maxSpeed = 60000;
  t->accel = t->brake = 100;
  CalcZugSteps(t);
  t->dwellMin = t->dwellMax = 10;
  t->homeDepot = (uint16_t)dep, t->homeTrack = (uint16_t)track;
  t->depTime[0] = At(8, minute), t->depDepot[0] = (uint16_t)dep, t->depTrack[0] = (uint16_t)track;
  EXPECT_EQ(InsertZug(t), 0);
  SetZugCount(GetZugCount() + 1);
  CalcZugCellData(t);
  return t;
}

/** A signal element at p with its data. */
void PutElem(Pt p, CellCode code, const wchar_t* name, uint32_t flags, std::vector<uint32_t> tokens,
             std::vector<int32_t> listA) {
  ASSERT_TRUE(SetNetz(p.x, p.y, 0, code));
  ASSERT_EQ(NewSigElem(p.x, p.y, 0, 0, code), 0);
  SigElemData d{};
  d.name = name;
  d.flags = flags;
  d.type = SigElemType(code);
  d.tokenCount = (int32_t)tokens.size(), d.tokens = tokens.data();
  d.listACount = (int32_t)listA.size(), d.listA = listA.data();
  ASSERT_EQ(SetSigElemData(p.x, p.y, 0, &d), 0);
  EvalSigElemAt(p.x, p.y, 0);
}

uint32_t PutInstallation(int max) {
  SigAnlData a{};
  a.name = L"Block";
  a.max = a.threshold = max;
  uint32_t nr = 0;
  EXPECT_EQ(SetSigAnl(0, &a, &nr), 0);
  return nr;
}

/** The count of the case's installation, found by its name (a load numbers the installations anew). */
int AnlCount(uint32_t) {
  const int nr = FindSigName(L"Block");
  return nr > 0 && FindSigAnl((uint32_t)nr) ? FindSigAnl((uint32_t)nr)->count : -99;
}

ZugRec* TrainNr(uint32_t number) {
  for (ZugRec* t = GetZugList(); t; t = t->next)
    if (t->number == number) return t;
  return nullptr;
}

Pt Head(const ZugRec* t) { return Pt{(int)ZugCells(t)[0].x, (int)ZugCells(t)[0].y}; }

struct Ratio {
  int xNum, xDen, yNum, yDen;
  const char* name;
  bool Equal() const { return xNum * yDen == yNum * xDen; }
};
const Ratio kRatios[] = {{2, 1, 1, 1, "x 2:1"}, {1, 1, 2, 1, "y 2:1"}, {2, 1, 2, 1, "2:1"}, {3, 2, 3, 2, "3:2"}};

enum What { PLAIN, CURVE, STOP, TP, DWX, SIGNAL, COUNTER, TAILREL, SWITCH, DEPOT, LEAVING, EDGE_W, EDGE_N, TWO };
const char* const kWhatName[] = {"running",        "on a curve",      "dwelling at a stop",  "waiting at a Tp",
                                 "over a Dwx point", "past its signal", "over an axle counter", "over a tail release",
                                 "on a switch",    "in its depot",    "leaving its depot",   "leaving at the west edge",
                                 "leaving at the north edge", "close behind another"};

std::vector<int>& Events() {
  static std::vector<int> e;
  return e;
}
void RecordEvent(int kind, int, int, int, const ZugRec*, uint32_t) { Events().push_back(kind); }

void Clock(int h, int m, int s) {
  UhrState u;
  GetUhrState(&u);
  u.weekday = 2, u.hour = (uint8_t)h, u.minute = (uint8_t)m, u.second = (uint8_t)s, u.hundredths = 0;
  u.pacingMode = 0;
  SetUhrState(&u);
}
int Now() {
  UhrState u;
  GetUhrState(&u);
  return u.hour * 3600 + u.minute * 60 + u.second;
}
/** Ticks until done() holds, at most the given simulated seconds; whether it held. */
bool RunUntil(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 100; i++) {
    UhrTick();
    if (done()) return true;
  }
  return false;
}

class StretchTrains : public BlockFixture {
 protected:
  void SetUp() override {
    BlockFixture::SetUp();
    GetUhrState(&savedClock_);
    GetUhrHooks(&savedHooks_);
    // The clock's steps of the model, without the windows' painting.
    UhrHooks h;
    SetUhrHooks(nullptr);
    GetUhrHooks(&h);
    h.tpClockTick = TpClockTick;
    h.sigSaZeitTick = SigSaZeitTick;
    h.sigTimerTick = SigTimerTick;
    h.weiSaZeitTick = WeiMinuteTick;
    SetUhrHooks(&h);
    oldEvent_ = SetZugEventHook(RecordEvent);
    SetZugSpeedConst(450000000u / 64);
  }
  void TearDown() override {
    SetZugEventHook(oldEvent_);
    SetUhrHooks(&savedHooks_);
    SetUhrState(&savedClock_);
    BlockFixture::TearDown();
  }
  UhrState savedClock_{};
  UhrHooks savedHooks_{};
  ZugEventFn oldEvent_ = nullptr;
};

/** What a case built: the ring, the element's cell and direction, the trains, the installation. */
struct Built {
  Ring ring;
  int run = 0;
  Pt elem{0, 0}, release{0, 0};
  uint32_t anl = 0;
  std::vector<uint32_t> trains;
};

bool Near(Pt a, Pt b) { return abs(a.x - b.x) <= 1 && abs(a.y - b.y) <= 1; }

/** Lays the case's layout and trains, and runs the engine until the case's train stands as the case says. */
bool BuildAndRun(What what, int run, bool octagon, Built* b) {
  NewLayout();
  LoadFzgSatz(kRichFzg, 0);  // the trains' vehicle, loaded as the program loads a set
  Events().clear();
  const Pt start = what == EDGE_W ? Pt{1, 10} : what == EDGE_N ? Pt{101, 0} : Pt{1000, 1000};
  b->ring = octagon ? Octagon(start) : Rectangle(start);
  Ring& r = b->ring;
  b->run = run;
  const int mid = r.Mid(run), dRun = r.dirs[(size_t)run];
  b->elem = r.At(run, mid);
  // The depot on the first run; at the north edge on the second, which runs south from the raster's top row.
  const int depRun = what == EDGE_N ? 1 : 0;
  const Pt depPt = r.At(depRun, what == EDGE_W || what == EDGE_N ? 0 : 1);
  const int dep = PutDepot(depPt, r.dirs[(size_t)depRun], 1);
  // The release two runs on, at the start of that run.
  const int later = 2;
  b->release = r.At((run + later) % (int)r.runs.size(), 1);
  switch (what) {
    case STOP:
    case TWO:
      EXPECT_TRUE(SetNetz(b->elem.x, b->elem.y, 0, ThroughKind(dRun, SB_STOP_A)));
      EXPECT_EQ(SetHst(b->elem.x, b->elem.y, 0, 0, nullptr, 0, nullptr, 0, 0, -1, 0xFF, HSTF_CLASS1, 0x3FFu), 0);
      break;
    case TP: {
      EXPECT_TRUE(SetNetz(b->elem.x, b->elem.y, 0, ThroughKind(dRun, SB_TP_A)));
      TpDat d{};
      d.name = L"Halt";
      d.dirs = 0xFF;
      d.maxA = 1;
      EXPECT_EQ(SetTpDat(b->elem.x, b->elem.y, 0, &d), 0);
      const unsigned char at805[] = {127, 8, 5, 254, 255, 0};
      EXPECT_EQ(SetTpLinSched(GetTpNr(b->elem.x, b->elem.y, 0), 0, sizeof at805, at805, nullptr), 0);
      break;
    }
    case DWX: {
      EXPECT_TRUE(SetNetz(b->elem.x, b->elem.y, 0, ThroughKind(dRun, SB_DWX)));
      EXPECT_EQ(DwxCreate(b->elem.x, b->elem.y, 0, 0, 0xFF, L"Renumber"), 0);
      const uint32_t rule[] = {1, 0, LCF_NUMBER, 5};
      EXPECT_EQ(DwxSetItems(b->elem.x, b->elem.y, 0, rule, 4), 0);
      break;
    }
    case SIGNAL:
      // The block's main signal asks for the block as a train passes it; the release lies half the ring on.
      b->anl = PutInstallation(1);
      PutElem(b->elem, ElemKind(dRun, SB_SIGNAL), L"Main", 0, {b->anl}, {(int32_t)b->anl});
      PutElem(b->release, ElemKind(r.dirs[(size_t)((run + later) % (int)r.runs.size())], SB_SIGNAL_BACK), L"Out", 0,
              {}, {-(int32_t)b->anl});
      break;
    case COUNTER:
      b->anl = PutInstallation(10);
      PutElem(b->elem, ElemKind(dRun, SB_SIGNAL_BACK), L"In", SEF_COUNTED, {}, {(int32_t)b->anl});
      PutElem(b->release, ElemKind(r.dirs[(size_t)((run + later) % (int)r.runs.size())], SB_SIGNAL_BACK), L"Out",
              SEF_COUNTED, {}, {-(int32_t)b->anl});
      break;
    case TAILREL:
      // Asked for at the element, given back as the tail leaves the next cell.
      b->anl = PutInstallation(1);
      b->release = r.At(run, mid + 1);
      PutElem(b->elem, ElemKind(dRun, SB_SIGNAL_BACK), L"In", 0, {}, {(int32_t)b->anl});
      PutElem(b->release, ElemKind(dRun, SB_SIGNAL_BACK), L"Out", SEF_RESTRICTED, {}, {-(int32_t)b->anl});
      break;
    case SWITCH: {
      const CellCode code = ThroughKind(dRun, SB_FACING);
      EXPECT_TRUE(SetNetz(b->elem.x, b->elem.y, 0, code));
      uint32_t d[4] = {};
      EXPECT_EQ(WeiCodeDirs(code, &d[0], &d[1], &d[2], &d[3]), 0);
      EXPECT_EQ(AddWei(b->elem.x, b->elem.y, 0, 1, d[0], d[1], d[2], d[3], NewWeiNr(), 2, 0), 0);
      break;
    }
    default:
      break;
  }
  const Pt depAt = depPt;
  b->trains.push_back(PutTrain(1, dep, 1, depAt, 0)->number);
  if (what == TWO) {
    // A second track behind the first: its train follows a minute later and waits behind the dwelling one.
    const Pt second = r.At(0, 4);
    EXPECT_TRUE(SetNetz(second.x, second.y, 0, ThroughKind(E, SB_DEPOT)));
    wchar_t name[] = L"Yard";
    EXPECT_EQ(NewDepGl(second.x, second.y, 0, 2, name), 0);
    EXPECT_EQ(SetDepGlDat(dep, L"Yard", L"Y", 2, 2, kDirBit[E], 0, nullptr, 0, nullptr, 0, nullptr, 30000,
                          DGF_BOUND | DGF_OWN_DEST),
              0);
    b->trains.push_back(PutTrain(2, dep, 2, second, 1)->number);
    TrainNr(1)->dwellMin = TrainNr(1)->dwellMax = 150;
  }
  Clock(7, 59, 50);
  CalcTpDueTimes();
  UpdNetzExtent(0, 0, 0, 0);

  ZugRec* t = TrainNr(1);
  const int n = (int)r.runs[(size_t)run].size();
  std::function<bool()> stands;
  switch (what) {
    case PLAIN: case DWX: stands = [=] { return Head(t) == b->elem; }; break;
    case CURVE: stands = [=] { return Head(t) == b->ring.curves[(size_t)run]; }; break;
    case STOP: stands = [=] { return (t->flags & ZF_DWELL) && Head(t) == b->elem; }; break;
    case TP: stands = [=] { return (t->flags & ZF_STANDING) && Head(t) == b->elem; }; break;
    case SIGNAL: stands = [=] { return Head(t) == b->ring.At(run, std::min(mid + 2, n - 1)); }; break;
    case COUNTER: case SWITCH: stands = [=] { return Head(t) == b->ring.At(run, std::min(mid + 1, n - 1)); }; break;
    case TAILREL: stands = [=] { return Head(t) == b->ring.At(run, std::min(mid + 3, n - 1)); }; break;
    case DEPOT: return true;
    case LEAVING: stands = [=] { return !(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) && Head(t) == b->ring.At(0, 2); }; break;
    case EDGE_W: stands = [=] { return !(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) && Head(t) == b->ring.At(0, 1); }; break;
    case EDGE_N: stands = [=] { return !(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) && Head(t) == b->ring.At(1, 1); }; break;
    case TWO: {
      ZugRec* u = TrainNr(2);
      stands = [=] {
        if (!(t->flags & ZF_DWELL) || u->speed != 0 || (u->flags & (ZF_IN_DEPOT | ZF_DEPARTING))) return false;
        const ZugCell* c = ZugCells(t);
        for (uint32_t i = 0; i < t->cellCount; i++)
          if (Near(Head(u), Pt{(int)c[i].x, (int)c[i].y})) return true;
        return false;
      };
      break;
    }
  }
  return RunUntil(stands, 1800);
}

/** The codes of an area as the layout holds them (under the trains too), reservations aside. */
std::vector<CellCode> Scan(int x1, int y1, int x2, int y2, int dx = 0, int dy = 0, bool raw = false) {
  std::vector<CellCode> v;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) {
      CellCode c = raw ? GetNetz(x + dx, y + dy, 0) : GetCellCode(x + dx, y + dy, 0);
      if (c < CC_FLAG_LIMIT) c = (CellCode)(c & ~CC_FLAG);
      v.push_back(c);
    }
  return v;
}

/** A stretch by a ratio, or a move by an offset: where it puts a cell of the box. */
struct Op {
  const Ratio* ratio;  // null: a move
  int dx, dy;
  Pt Map(Pt p, int bx1, int by1, int bx2, int by2) const {
    if (p.x < bx1 || p.y < by1 || p.x > bx2 || p.y > by2) return p;
    if (!ratio) return Pt{p.x + dx, p.y + dy};
    return Pt{bx1 + (p.x - bx1) * ratio->xNum / ratio->xDen, by1 + (p.y - by1) * ratio->yNum / ratio->yDen};
  }
};

/**
 * The invariants of a train right after the stretch: its entries a walk of neighbouring cells, every covered one
 * holding the train's mark over the code the layout has there and lying on track the train can run on; the entries
 * in front of the tail cover a cell unless they lie where the stretch left the track cut (a diagonal enlarged by
 * unequal ratios) or still inside the depot. The number of covered entries.
 */
int CheckTrain(const ZugRec* t, bool cut) {
  const ZugCell* c = ZugCells(t);
  if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) return 0;
  int covered = 0;
  bool virtualTail = false;
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    if (i > 0) {
      EXPECT_LE(abs((int)c[i].x - (int)c[i - 1].x), 1) << "entry " << i;
      EXPECT_LE(abs((int)c[i].y - (int)c[i - 1].y), 1) << "entry " << i;
      EXPECT_FALSE(c[i].x == c[i - 1].x && c[i].y == c[i - 1].y) << "entry " << i;
    }
    if (c[i].saved == CC_EMPTY) {
      if (i > 0 && i < t->cellCount && !cut && !virtualTail) {
        // A tail still inside its depot lies behind the depot track's cell.
        const bool behindDepot = FindDepAtPos((int)c[i - 1].x, (int)c[i - 1].y, c[i - 1].z, nullptr) > 0;
        EXPECT_TRUE(behindDepot) << "entry " << i << " covers nothing at " << (int)c[i].x << "," << (int)c[i].y;
        virtualTail = true;
      }
      continue;
    }
    EXPECT_FALSE(virtualTail) << "entry " << i << " covers a cell behind the depot";
    covered++;
    EXPECT_EQ(GetNetz((int)c[i].x, (int)c[i].y, c[i].z), t->marker) << "entry " << i;
    EXPECT_EQ(GetCellCode((int)c[i].x, (int)c[i].y, c[i].z), (CellCode)c[i].saved) << "entry " << i;
    if (cut || i == 0) continue;
    // The train runs from this cell on to the one ahead of it.
    const int dir = DirIndex((int)c[i - 1].x - (int)c[i].x, (int)c[i - 1].y - (int)c[i].y);
    const int back = DirIndex((int)c[i].x - (int)c[i - 1].x, (int)c[i].y - (int)c[i - 1].y);
    EXPECT_TRUE(LookupStep(back, c[i].saved, 1, nullptr, nullptr) != STEP_NONE ||
                LookupStep(dir ^ 1, c[i].saved, 1, nullptr, nullptr) != STEP_NONE)
        << "entry " << i << " holds no track towards the entry ahead";
  }
  return covered;
}

class StretchTrainsCase : public StretchTrains {
 protected:
  /**
   * Builds the case, lets the engine bring the train to where the case says, stretches or moves the ring's box,
   * and checks the invariants; with runOn, saves and opens the layout and lets the trains go on.
   */
  void Run(What what, int run, bool octagon, const Op& op, bool cut, bool runOn) {
    Built b;
    ASSERT_TRUE(BuildAndRun(what, run, octagon, &b)) << "the train never stood as the case needs";
    // A Dwx point may have given the case's train another number.
    b.trains[0] = GetZugList()->number == b.trains.back() && b.trains.size() > 1 ? b.trains[0] : GetZugList()->number;
    const Ring& r = b.ring;
    const int bx1 = std::max(0, r.x1 - 1), by1 = std::max(0, r.y1 - 1), bx2 = r.x2 + 1, by2 = r.y2 + 1;
    const Pt end = op.Map(Pt{bx2, by2}, bx1, by1, bx2, by2);
    const int ax1 = std::min(bx1, bx1 + op.dx), ay1 = std::min(by1, by1 + op.dy), ax2 = end.x, ay2 = end.y;

    // Before: what each train stood at, and what it holds.
    std::vector<Pt> heads;
    std::vector<uint32_t> flags;
    for (uint32_t nr : b.trains) {
      ASSERT_NE(TrainNr(nr), nullptr) << "train " << nr << " is gone";
      heads.push_back(Head(TrainNr(nr))), flags.push_back(TrainNr(nr)->flags);
    }
    if (what == SIGNAL || what == TAILREL || what == COUNTER) {
      EXPECT_EQ(AnlCount(b.anl), 1);
    }
    const std::vector<CellCode> before = Scan(bx1, by1, bx2, by2);

    if (op.ratio) {
      ASSERT_EQ(StretchBlock(bx1, by1, 0, bx2, by2, 0, op.ratio->xNum, op.ratio->xDen, op.ratio->yNum, op.ratio->yDen),
                STRETCH_OK);
    } else {
      ASSERT_EQ(MoveBlock(bx1, by1, 0, bx2, by2, 0, op.dx, op.dy, 0), MOVE_OK);
    }

    // Each train on its track, its head at the new place of its head, on what it stood at.
    for (size_t i = 0; i < b.trains.size(); i++) {
      const ZugRec* t = TrainNr(b.trains[i]);
      const int covered = CheckTrain(t, cut);
      if (!(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING))) {
        EXPECT_GE(covered, 1);
      }
      const Pt want = op.Map(heads[i], bx1, by1, bx2, by2);
      EXPECT_TRUE(Head(t) == want) << "head " << Head(t).x << "," << Head(t).y << ", not " << want.x << "," << want.y;
      EXPECT_EQ(t->flags & ~ZF_RESERVED, flags[i] & ~ZF_RESERVED);
    }
    ZugRec* t = TrainNr(b.trains[0]);
    switch (what) {
      case STOP: EXPECT_GE(GetHst(Head(t).x, Head(t).y, 0, nullptr), 0) << "the stop is not under the head"; break;
      case TP: EXPECT_GT(GetTpNr(Head(t).x, Head(t).y, 0), 0) << "the Tp is not under the head"; break;
      case DWX:
        EXPECT_EQ(GetDwx(Head(t).x, Head(t).y, 0, nullptr, nullptr, nullptr, nullptr), 0) << "the Dwx point is not under the head";
        break;
      case DEPOT: EXPECT_GT(FindDepAtPos(Head(t).x, Head(t).y, 0, nullptr), 0) << "the train left its depot track"; break;
      default: break;
    }
    if (what == COUNTER) {
      // Counted in as far as the train now reaches over the counter: never more than its vehicles.
      EXPECT_GE(AnlCount(b.anl), 1);
      EXPECT_LE(AnlCount(b.anl), 2);
    }

    // Saved and opened again, the layout is the same.
    LayoutsFolder f;
    const Bytes saved = LayoutBytes(f);
    ASSERT_FALSE(saved.empty());
    SetCurNetFileName(L"case.nt3");
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    NewLayout();
    ASSERT_EQ(DoLoadNetFile(L"case.nt3", 0, nullptr, nullptr), 0);
    {
      const NetBytes one = DecodeNetFile(f.Path(L"case.nt3"));
      SetCurNetFileName(L"again.nt3");
      ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
      const NetBytes two = DecodeNetFile(f.Path(L"again.nt3"));
      size_t at = 0;
      while (at < one.body.size() && at < two.body.size() && one.body[at] == two.body[at]) at++;
      std::string h;
      char buf[8];
      for (size_t k = at > 40 ? at - 40 : 0; k < at + 24 && k < two.body.size(); k++)
        snprintf(buf, 8, "%02x%s", two.body[k], k < one.body.size() && one.body[k] == two.body[k] ? " " : "*"), h += buf;
      h += " | ";
      for (size_t k = at > 40 ? at - 40 : 0; k < at + 24 && k < one.body.size(); k++) snprintf(buf, 8, "%02x ", one.body[k]), h += buf;
      EXPECT_TRUE(one.body == two.body) << "the layout opens otherwise than it was saved: from byte " << at << " of "
                                        << one.body.size() << "/" << two.body.size() << " " << h;
    }
    // The same operation on the same cells without trains or records, far off (after the save: its tiles stay).
    const int FX = 20000, FY = 20000;
    for (int y = by1, i = 0; y <= by2; y++)
      for (int x = bx1; x <= bx2; x++, i++)
        if (before[(size_t)i] != CC_EMPTY) SetNetz(x + FX, y + FY, 0, before[(size_t)i]);
    if (op.ratio) {
      ASSERT_EQ(StretchBlock(bx1 + FX, by1 + FY, 0, bx2 + FX, by2 + FY, 0, op.ratio->xNum, op.ratio->xDen,
                             op.ratio->yNum, op.ratio->yDen),
                STRETCH_OK);
    } else {
      ASSERT_EQ(MoveBlock(bx1 + FX, by1 + FY, 0, bx2 + FX, by2 + FY, 0, op.dx, op.dy, 0), MOVE_OK);
    }
    const std::vector<CellCode> got = Scan(ax1, ay1, ax2, ay2), want = Scan(ax1, ay1, ax2, ay2, FX, FY, true);
    const int w = ax2 - ax1 + 1;
    for (size_t i = 0; i < got.size(); i++)
      EXPECT_EQ(got[i], want[i]) << "cell " << ax1 + int(i % (size_t)w) << "," << ay1 + int(i / (size_t)w);
    for (int y = ay1 + FY; y <= ay2 + FY; y++)
      for (int x = ax1 + FX; x <= ax2 + FX; x++) ClrNetz(x, y, 0);

    if (!runOn) return;

    // It goes on: out of its depot, its dwell or its wait, on round the ring for a good way, meeting nothing it
    // stood at again, blocked by nothing of its own, giving back what it held.
    SetZugEventHook(RecordEvent);
    Events().clear();
    t = TrainNr(b.trains[0]);
    ASSERT_NE(t, nullptr);
    const Pt elem = op.Map(b.elem, bx1, by1, bx2, by2);
    if (what == TP) {
      EXPECT_TRUE(RunUntil([&] { return !(t->flags & ZF_STANDING); }, 600));
      EXPECT_EQ(Now(), 8 * 3600 + 5 * 60) << "the Tp lets the train go at its moment";
    }
    if (what == TWO) t->dwellMin = t->dwellMax = 10;
    const bool metAgain = what == STOP || what == TP || what == DWX || what == SIGNAL || what == COUNTER ||
                          what == TAILREL || what == SWITCH || what == TWO;
    int steps = 0, dwells = 0, pastRelease = b.anl && what != TAILREL ? -1 : 5;  // a tail release lies under the train
    Pt last = Head(t);
    bool again = false;
    const Pt release = op.Map(b.release, bx1, by1, bx2, by2);
    const bool moved = RunUntil(
        [&] {
          if (!(Head(t) == last)) {
            steps++;
            last = Head(t);
            again = again || (metAgain && last == elem);
            if (pastRelease >= 0) pastRelease++;
            if (last == release && pastRelease < 0) pastRelease = 0;
          }
          if ((t->flags & ZF_DWELL) && steps > 0) dwells++;
          // A good way on, and past the element that gives back what it holds.
          return steps >= 40 && pastRelease >= 5;
        },
        1800);
    EXPECT_TRUE(moved) << "the train went " << steps << " cells on, flags " << std::hex << t->flags;
    EXPECT_FALSE(again) << "the train met what it stood at again";
    EXPECT_EQ(dwells, 0) << "the train dwelt again";
    EXPECT_TRUE(std::find(Events().begin(), Events().end(), 6) == Events().end()) << "no way led on";
    if (b.anl) {
      EXPECT_EQ(AnlCount(b.anl), 0) << "the installation the train held stays occupied";
    }
    if (what == SWITCH) {
      EXPECT_NE(GetNetz(elem.x, elem.y, 0), t->marker) << "the switch stays held";
    }
    if (what == TWO) {
      ZugRec* u = TrainNr(2);
      const Pt from = Head(u);
      EXPECT_TRUE(RunUntil([&] { return !(Head(u) == from); }, 600)) << "the train behind never went on";
    }
  }
};

const int kOctagonDirs[8] = {E, SE, S, SW, W, NW, N, NE}, kRectangleDirs[4] = {E, S, W, N};

TEST_F(StretchTrainsCase, EveryTrainStandsOnItsTrackAtWhatItStoodAtAndGoesOn) {
  struct Case {
    What what;
    bool allRuns;  // each run of the ring in turn, else the first
  };
  const Case cases[] = {{PLAIN, true},    {CURVE, true},   {STOP, true},     {TP, true},       {DWX, true},
                        {SIGNAL, true},   {COUNTER, true}, {TAILREL, true},  {SWITCH, true},   {DEPOT, false},
                        {LEAVING, false}, {EDGE_W, false}, {EDGE_N, false},  {TWO, true}};
  for (const Case& k : cases)
    for (const Ratio& q : kRatios) {
      // Only 2:1 keeps every diagonal joined: unequal ratios cut them, and 3:2 rounds the two axes of a diagonal
      // step apart, with or without trains. Their rings have no diagonals; the cut is a case below.
      const bool octagon = q.xNum == 2 * q.xDen && q.yNum == 2 * q.yDen && k.what != EDGE_W && k.what != EDGE_N;
      const int runs = k.allRuns ? (octagon ? 8 : 4) : 1;
      for (int run = 0; run < runs; run++) {
        SCOPED_TRACE(std::string(kWhatName[k.what]) + ", heading " +
                     kDirName[octagon ? kOctagonDirs[run] : kRectangleDirs[run]] + ", " + q.name);
        Run(k.what, run, octagon, Op{&q, 0, 0}, false, true);
      }
    }
}

// Enlarged in x alone or by 3:2, a diagonal comes apart, with or without a train on it: the train keeps its head on
// its cell and its walk, and covers nothing where no track is left; the layout still saves and opens as it was.
TEST_F(StretchTrainsCase, ATrainOnADiagonalCutByTheStretchKeepsItsHeadAndItsWalk) {
  for (const Ratio* q : {&kRatios[0], &kRatios[3]})
    for (int run : {1, 3, 5, 7}) {
      SCOPED_TRACE(std::string("heading ") + kDirName[kOctagonDirs[run]] + ", " + q->name);
      Run(PLAIN, run, true, Op{q, 0, 0}, true, false);
    }
}

// The same trains moved with the whole layout: they go with it as they stood, at the raster's edges too, where a
// tail still inside its depot lies off the raster and stays so along the edge.
TEST_F(StretchTrainsCase, AMoveCarriesTheTrainsAsTheyStand) {
  const struct {
    What what;
    int dx, dy;
  } cases[] = {{PLAIN, 7, 5}, {STOP, 7, 5}, {SIGNAL, 7, 5}, {LEAVING, 7, 5}, {EDGE_W, 0, 4}, {EDGE_N, 4, 0}, {TWO, 7, 5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(kWhatName[k.what]);
    const bool octagon = k.what != EDGE_W && k.what != EDGE_N;
    Run(k.what, octagon ? 4 : 0, octagon, Op{nullptr, k.dx, k.dy}, false, true);
  }
}

}  // namespace
