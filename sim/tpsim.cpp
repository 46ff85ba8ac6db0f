/** @file tpsim.cpp Tp points in the running simulation: holding, releasing and the clock. */
#include <cstring>

#include "network/uhrstate.h"
#include "network/weekwin.h"
#include "network/lincond.h"
#include "network/netz.h"
#include "objects/tpint.h"
#include "network/eventpost.h"
#include "sim/zug.h"
#include "sim/zugdep.h"

using namespace tpint;

namespace {

struct Now {
  int day;       // weekday 1..7
  int dayBit;    // 1 << (day - 1)
  int h, m, s;
};

Now GetNow() {
  UhrState u;
  GetUhrState(&u);
  Now n{u.weekday, (u.weekday >= 1 && u.weekday <= 7) ? 1 << (u.weekday - 1) : 0, u.hour, u.minute, u.second};
  return n;
}

int WaitingCount(const TpRec* t) {
  int w = 0;
  for (int i = 0; i < t->count; i++)
    if (t->pos[i].zug.line) w++;
  return w;
}

// Runs the condition over copies of the words: 0 when no entry holds the train.
int HeldByCond(const TpRec* t, const TpZugWords& z) {
  TpZugWords c = z;
  LinCondVals v{};
  v.lin = &c.line;
  v.number = &c.number;
  v.stateA = &c.stateA;
  v.stateB = &c.stateB;
  v.kind = &c.kind;
  v.category = &c.category;
  v.fzgFlags = &c.fzgFlags;
  v.length = &c.length;
  v.count = &c.count;
  return EvalLinCond(t->cond.data(), (int)t->cond.size(), &v);
}

void ClearWaiting(TpPosRec& p) {
  p.zug = TpZugWords{};
  p.arrival = 0;
  p.order = 0;
}

// Releases the waiting trains at a switching moment, one train per moment; markB: the moment's to-B flag.
// Returns 1 when a train was released.
int ReleaseAtMoment(TpRec* t, int markB) {
  int released = 0;
  int sawOrder1 = 1;
  while (WaitingCount(t) > 0 && !released && sawOrder1) {
    sawOrder1 = 0;
    for (int i = 0; i < t->count && !released; i++) {
      TpPosRec& p = t->pos[i];
      if (p.order != 1) continue;
      sawOrder1 = 1;
      if (p.zug.line) {
        uint32_t arrival = (t->flags & TPF_ARRIVAL) ? p.arrival : 0;
        if (ReleaseStandingZug(p.x, p.y, p.z, p.sigElem, arrival, (t->flags & TPF_TURN) ? 1 : 0, markB) == 0)
          released = 1;
        p.zug = TpZugWords{};
        p.arrival = 0;
        CloseTpOrder(t, 1);
      }
      p.order = 0;
    }
  }
  return released;
}

// The line of the condition entry active now, for the switching-moment event: 0 when no entry or more than one
// is active, a window of it holds twice, or the active entry names several lines.
uint32_t ActiveCondLine(const TpRec* t) {
  const uint32_t* list = t->cond.data();
  const int len = (int)t->cond.size();
  uint32_t line = 0;
  bool found = false;
  for (int i = 0; i < len;) {
    LinCondParts p;
    int size = LinCondLayout(list + i, len - i, NV_CURRENT, 0, &p);
    if (size <= 0) break;
    int holding = 1;  // an entry without windows is always active
    if (p.times >= 0) {
      const uint32_t* w = list + i + p.times;
      holding = 0;
      for (uint32_t k = 0; k < w[0]; k++) holding += UhrInRange(w[1 + 3 * k], w[2 + 3 * k]);
    }
    if (holding) {
      if (found || holding > 1 || p.n != 1) return 0;
      found = true;
      line = list[i + 1];
    }
    i += size;
  }
  return line;
}

}  // namespace

int CheckTpForZug(int x, int y, int z, uint32_t* moment, int query, const TpZugIn* in, uint32_t* sideBits,
                  int32_t* speed) {
  int idx;
  TpRec* t = FindTpAtPos(x, y, z, &idx);
  if (!t) return 0;
  TpPosRec& p = t->pos[idx];
  if (!(p.dirs & in->dirs)) return 1;
  if (speed) *speed = (t->flags & TPF_SPEED) ? t->speed : -1;
  if (sideBits) {
    *sideBits = 0;
    if (!(t->flags & TPF_NO_SIDE)) {
      int k = (int)(GetCellCode(x, y, z) & 7);
      uint32_t b = 1u << k, partner = (k % 2 == 0) ? b << 1 : b >> 1;
      if (in->dirs & b) *sideBits |= 0x200000;
      if (in->dirs & partner) *sideBits |= 0x40000;
    }
  }
  LinCondVals& v = *in->vals;
  auto word = [](const uint32_t* w) { return w ? *w : 0u; };
  uint32_t stateA = word(v.stateA);
  uint32_t mark = (t->flags & TPF_MARK) ? 64 : 0;
  if ((stateA & 0x0001) && (stateA & 0x8000)) return mark ? 67 : 1;
  // The words as they were before the condition's actions.
  TpZugWords before{word(v.lin),    word(v.number), word(v.category), word(v.kind),    word(v.stateB),
                    stateA,         word(v.count),  word(v.length),   word(v.fzgFlags)};
  // Every action the condition holds goes into the caller's values, which the train then takes over.
  if (EvalLinCond(t->cond.data(), (int)t->cond.size(), &v) == 0) {
    if (t->flags & TPF_PASS3) return (int)(3 | mark);
    if (t->flags & TPF_PASS4) return (int)(4 | mark);
    if (t->flags & TPF_PASS5) return (int)(5 | mark);
    return (int)(1 | mark);
  }
  if (query) return 2;
  if (p.zug.line) {
    // The train that waited here gives up its place, and its words go with it: a train that leaves at
    // once on a list-A moment would else leave them behind with an order another train now holds.
    CloseTpOrder(t, p.order);
    ClearWaiting(p);
  }
  if (t->aCount > 0) {
    uint32_t m = t->listA[0];
    memmove(t->listA, t->listA + 1, sizeof(uint32_t) * (TP_A_MAX - 1));
    t->listA[TP_A_MAX - 1] = 0xFFFFFFFFu;
    t->aCount--;
    if (t->aCount == 0) MarkTpLabels();
    int toB = 0;
    if (m != 0xFFFFFFFFu && (m & 0x10000000u)) {
      toB = 1;
      m &= ~0x10000000u;
    }
    if (moment) *moment = m;
    int code = toB ? 80 : 16;
    if (!(t->flags & TPF_A_NO3)) code += 3;
    if (!(t->flags & TPF_A_NO32)) code += 32;
    return code;
  }
  Now n = GetNow();
  p.zug = before;
  p.arrival = (uint32_t)n.day << 24 | (uint32_t)n.h << 16 | (uint32_t)n.m << 8 | (uint32_t)n.s;
  p.order = WaitingCount(t);
  return (t->flags & TPF_TURN) ? 130 : 2;
}

int ReleaseTpPos(int x, int y, int z) {
  int idx;
  TpRec* t = FindTpAtPos(x, y, z, &idx);
  if (!t) return -1;
  TpPosRec& p = t->pos[idx];
  if (!p.zug.line) return -2;
  CloseTpOrder(t, p.order);
  ClearWaiting(p);
  return ((t->flags & TPF_MARK) ? 1 : 0) | ((t->flags & TPF_TURN) ? 2 : 0);
}

void TpClockTick() {
  Now n = GetNow();
  if (!n.dayBit) return;
  uint32_t d = (uint32_t)n.dayBit << 24, tm = (uint32_t)n.h << 16 | (uint32_t)n.m << 8 | (uint32_t)n.s;
  for (size_t ti = 0; ti < gTps.size(); ti++) {
    TpRec* t = gTps[ti];
    if (t->aCount > 0)
      for (WeekTime r : t->reset)
        if ((r & d) && (r & 0xFFFFFF) == tm) {
          t->aCount = 0;
          MarkTpLabels();
          break;
        }
    if (t->due && t->due == (d | tm)) {
      int b = t->dueB;
      t->due = NextDue(t, &t->dueB);
      if (!ReleaseAtMoment(t, b)) {
        if (t->aCount < t->maxA) {
          t->listA[t->aCount++] = (uint32_t)(n.h * 3600 + n.m * 60 + n.s) | (b ? 0x10000000u : 0);
          if (t->aCount == 1) MarkTpLabels();
        } else if (t->maxA > 0) {
          PostEvent(27, t->pos[0].x, t->pos[0].y, t->pos[0].z, 0, 0, 0, 0xFFFFFFFFu);
        }
        // A kind the user ignores comes back ignored from the log.
        if (!(t->flags & TPF_NO_EVENT))
          PostEvent(13, t->pos[0].x, t->pos[0].y, t->pos[0].z, ActiveCondLine(t), 0, 0,
                   (uint32_t)(n.h * 3600 + n.m * 60 + n.s));
      }
    }
    for (int i = 0; i < t->count; i++) {
      TpPosRec& p = t->pos[i];
      if (!p.zug.line || !p.zug.number) continue;
      TpZugWords w = p.zug;
      CellCode raw = GetNetz(p.x, p.y, p.z);
      if ((!w.count || !w.length) && raw >= CC_ZUG_FIRST && raw <= CC_ZUG_LAST) {
        uint32_t length = 0;
        uint32_t count = (uint32_t)GetZugLenAtCell(p.x, p.y, p.z, &length, raw);
        if (!w.count) w.count = count;
        if (!w.length) w.length = length;
      }
      if (HeldByCond(t, w) != 0) continue;
      uint32_t arrival = (t->flags & TPF_ARRIVAL) ? p.arrival : 0;
      ReleaseStandingZug(p.x, p.y, p.z, p.sigElem, arrival, (t->flags & TPF_TURN) ? 1 : 0,
                         (t->flags & TPF_MARK) ? 1 : 0);
      CloseTpOrder(t, p.order);
      p.zug.line = 0;
      p.order = 0;
    }
  }
}

void CalcTpDueTimes() {
  for (TpRec* t : gTps) t->due = NextDue(t, &t->dueB);
}

WeekTime GetTpDepTime(int x, int y, int z, int* source) {
  if (source) *source = 0;
  int idx;
  TpRec* t = FindTpAtPos(x, y, z, &idx);
  if (!t || t->pos[idx].order < 1) return 0;
  const int k = t->pos[idx].order;
  Now n = GetNow();
  if (!n.dayBit) return 0;
  const WeekTime kWeekStart = MakeWeekTime(1, 0, 0, 0);  // stands for "no moment" in the window tests
  int dayBit = n.dayBit, h = n.h, m = n.m, s = n.s;
  WeekTime e = 0;
  int src = 0;
  for (int j = 1; j <= k && !src; j++) {
    int toB;
    WeekTime next = t->sched.empty() ? 0 : SaZeitNext(t->sched.data(), dayBit, h, m, s, 0, &toB);
    e = next;
    for (int i = 0; i < t->count; i++) {
      const TpPosRec& p = t->pos[i];
      if (p.order != j) continue;
      TpZugWords w = p.zug;
      const ZugRec* zr = FindZugAtCell(p.x, p.y, p.z, nullptr, CC_EMPTY);
      if (zr) {
        if (!w.count) w.count = zr->vehicleCount;
        if (!w.length) w.length = zr->length;
        if (zr->flags & ZF_STANDING)
          for (WeekTime trip : zr->tripTime)
            if (trip && InRangeFromNow(trip, e ? e : kWeekStart)) {
              e = trip;
              src = 1;
            }
      }
      if (w.line && !t->cond.empty()) {
        WeekTime at = e ? e : kWeekStart;
        if (FindLinCond(t->cond.data(), (int)t->cond.size(), w.line, &at, w.fzgFlags, w.length, w.count, w.stateA,
                        w.stateB, w.category, w.kind, w.number) == 0) {
          e = at;
          if (!src) src = 2;
        }
      }
    }
    if (src) break;
    if (!next) return 0;
    dayBit = (int)(next >> 24);
    h = (int)((next >> 16) & 0xFF);
    m = (int)((next >> 8) & 0xFF);
    s = (int)(next & 0xFF);
  }
  if (source) *source = src;
  return e;
}
