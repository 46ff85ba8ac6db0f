/** @file lincond.cpp Line-condition lists: the word format, matching a train, applying the actions, overlap tests. */
#include "network/lincond.h"

#include <climits>

#include "network/uhrstate.h"
#include "network/weekwin.h"
#include "platform/hookwire.h"
#include "platform/numtime.h"

namespace {

const uint32_t kRangeMark = 0xFFFFFFFFu;  // between two values of a value list: a range
const int kWeekSecs = 604800;

int (*gDepGlExists)(uint32_t depot, uint32_t track) = nullptr;

using Parts = LinCondParts;

// Lays out the entry at e within avail words. Strict: counts must lie within their bounds and no unknown
// flag may be set. Returns the entry's size, or -1 (with *why: 2 count, 3 past the end, 4 flags).
int Locate(const uint32_t* e, int avail, uint16_t fv, bool strict, Parts* p, int* why = nullptr) {
  int i = 0, bad = 0;
  auto fail = [&](int code) {
    if (why) *why = code;
    return -1;
  };
  if (avail < 1) return fail(3);
  uint32_t n = e[0];
  if (strict && (n < 1 || n > uint32_t(LINCOND_MAX_ITEMS))) return fail(2);
  if (avail < 2 || n > uint32_t(avail - 2)) return fail(3);  // n ids and the flags word must fit
  p->n = int(n);
  i = 1 + int(n);
  uint32_t f = e[i++];
  p->flags = f;
  if (strict && (f & ~(LCF_SELECTION | LCF_ACTIONS))) return fail(4);
  const int winWords = fv < NV_LINCOND_REPEAT ? 2 : 3;

  // A part of a count word and count groups of per words; minC..maxC when strict.
  auto counted = [&](int* off, uint32_t flag, int per, uint32_t minC, uint32_t maxC) {
    *off = -1;
    if (bad || !(f & flag)) return;
    if (i >= avail) {
      bad = 3;
      return;
    }
    uint32_t c = e[i];
    if (strict && (c < minC || c > maxC)) {
      bad = 2;
      return;
    }
    if (c > uint32_t((avail - i - 1) / per)) {  // cannot fit (checked before the product can overflow)
      bad = 3;
      return;
    }
    *off = i;
    i += 1 + int(c) * per;
  };
  auto fixed = [&](int* off, uint32_t flag, int words) {
    *off = -1;
    if (bad || !(f & flag)) return;
    *off = i;
    i += words;
    if (i > avail) bad = 3;
  };

  counted(&p->times, LCF_TIMES, winWords, 1, LINCOND_MAX_ITEMS);
  fixed(&p->chance, LCF_CHANCE, 2);
  counted(&p->values, LCF_VALUES, 1, 1, LINCOND_MAX_ITEMS);
  fixed(&p->kindMask, LCF_KIND_MASK, 1);
  fixed(&p->catMask, LCF_CAT_MASK, 1);
  fixed(&p->stateMask, LCF_STATE_MASK, 1);
  fixed(&p->countCmp, LCF_COUNT_CMP, 2);
  fixed(&p->lenCmp, LCF_LEN_CMP, 2);
  p->actions = i;
  fixed(&p->nextLin, LCF_NEXT_LIN, 1);
  fixed(&p->lenRange, LCF_LEN_RANGE, 1);
  fixed(&p->kind, LCF_KIND, 1);
  fixed(&p->cat, LCF_CAT, 1);
  fixed(&p->setting, LCF_SETTING, 1);
  p->numberAt = i;
  fixed(&p->number, LCF_NUMBER, 1);
  fixed(&p->rate1, LCF_RATE1, 1);
  fixed(&p->rate2, LCF_RATE2, 1);
  fixed(&p->sw08, LCF_SWITCH08, 1);
  fixed(&p->sw04, LCF_SWITCH04, 1);
  counted(&p->departures, LCF_DEPARTURES, 4, 0, LINCOND_MAX_ITEMS);
  counted(&p->trips, LCF_TRIPS, 4, 0, LINCOND_MAX_ITEMS);
  fixed(&p->vmax, LCF_VMAX, 1);
  fixed(&p->signedV, LCF_SIGNED, 1);
  fixed(&p->stopWait, LCF_STOP_WAIT, 1);
  fixed(&p->hold, LCF_HOLD, 1);
  p->depot = -1;
  if (!bad && (f & LCF_DEPOT)) {
    if (i >= avail) {
      bad = 3;
    } else {
      uint32_t w = e[i];
      p->depot = i;
      i += (w != 0 && (w & 4)) ? 3 : 1;
      if (i > avail) bad = 3;
    }
  }
  fixed(&p->decision, LCF_DECISION, 2);
  if (bad) return fail(bad);
  return i;
}

// The first entry that matches: its start index and layout, or -1.
int MatchEntry(const uint32_t* list, int len, uint32_t lin, uint32_t* winEnd, uint32_t fzgFlags, uint32_t length,
               uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t category, uint32_t kind, uint32_t now,
               uint32_t number, Parts* p) {
  if (!list || len < 1) return -1;
  int idx = 0;
  while (idx < len) {
    const uint32_t* e = list + idx;
    int size = Locate(e, len - idx, NV_CURRENT, true, p);
    if (size < 0) return -1;  // a damaged rest of the list selects nothing
    bool candidate = false;
    for (int k = 0; k < p->n && !candidate; k++) candidate = e[1 + k] == lin || e[1 + k] == 0;
    bool pass = candidate;
    uint32_t end = 0;
    if (pass && p->times >= 0) {
      uint32_t c = e[p->times];
      bool held = false;
      for (uint32_t w = 0; w < c && !held; w++) {
        const uint32_t* win = e + p->times + 1 + 3 * w;
        if (win[2] == 0) {
          held = InTimeRange(now, win[0], win[1]) != 0;
          end = win[1];
        } else {
          // A repeated window holds until the end of the sub-window that holds now, not to the span's end.
          uint32_t ws = 0, we = 0;
          held = InRepTimeRange(now, win[0], win[1], int32_t(win[2] >> 16), int32_t(win[2] & 0xFFFF), &ws, &we) != 0;
          end = we;
        }
      }
      pass = held;
    }
    if (pass && p->chance >= 0) pass = LinCondChance(e[p->chance], e[p->chance + 1]) != 0;
    if (pass && p->values >= 0 && number != 0) pass = LinCondInValList(e + p->values, number) != 0;
    if (pass && p->kindMask >= 0 && kind != 0) pass = LinCondMaskHas(e[p->kindMask], kind) != 0;
    if (pass && p->catMask >= 0 && category != 0) pass = LinCondMaskHas2(e[p->catMask], category) != 0;
    if (pass && p->stateMask >= 0) pass = LinCondStateTest(e[p->stateMask], stateB, stateA, fzgFlags) != 0;
    if (pass && p->countCmp >= 0) pass = LinCondCountCmp(e[p->countCmp], e[p->countCmp + 1], count) != 0;
    if (pass && p->lenCmp >= 0) pass = LinCondLengthCmp(e[p->lenCmp], e[p->lenCmp + 1], length) != 0;
    if (pass) {
      if (winEnd) *winEnd = p->times >= 0 ? end : 0;
      return idx;
    }
    idx += size;
  }
  return -1;
}

bool Compare(uint32_t op, uint32_t v, uint32_t a, uint32_t b) {
  switch (op) {
    case LCOP_EQ: return b == 0 ? v == a : (a <= v && v <= b);
    case LCOP_NE: return b == 0 ? v != a : (v < a || v > b);
    case LCOP_LT: return v < a;
    case LCOP_LE: return v <= a;
    case LCOP_GT: return v > a;
    case LCOP_GE: return v >= a;
    default: return false;
  }
}

uint32_t Round32(uint32_t v) { return (v + 31) & ~31u; }

// Calls fn(lo, hi) for every item of a value list part; stops and answers true when fn does.
template <class Fn>
bool ForEachValue(const uint32_t* part, Fn fn) {
  uint32_t c = part[0];
  for (uint32_t i = 1; i <= c;) {
    uint32_t lo = part[i], hi = lo;
    if (i + 2 <= c && part[i + 1] == kRangeMark) {
      hi = part[i + 2];
      i += 3;
    } else {
      i++;
    }
    if (fn(lo, hi)) return true;
  }
  return false;
}

// Both compares hold for one probe near the bounds of either (step 1 for counts, 32 for lengths). The
// probes come from both compares: probes from A's bounds alone call ">3" and "=5" apart, though 5 meets both.
template <class Cmp>
int CmpsOverlap(const uint32_t* cmpA, const uint32_t* cmpB, uint32_t step, Cmp cmp) {
  if (!cmpA || !cmpB) return 0;
  const uint32_t* sides[2] = {cmpA, cmpB};
  for (const uint32_t* s : sides) {
    uint32_t bounds[2] = {s[1] & 0xFFFF, s[1] >> 16};
    for (uint32_t x : bounds) {
      if (x == 0) continue;
      uint32_t probes[3] = {x, x > step ? x - step : 0, x + step};
      for (uint32_t v : probes) {
        if (v == 0) continue;
        if (cmp(cmpA[0], cmpA[1], v) && cmp(cmpB[0], cmpB[1], v)) return 1;
      }
    }
  }
  return 0;
}

// Seconds from moment a forward to moment b, both with one day bit.
int32_t SecsForward(uint32_t a, uint32_t b) {
  auto secs = [](uint32_t t) {
    return int32_t(DayOfMask((t >> 24) & 0x7F) - 1) * 86400 + int32_t((t >> 16) & 0xFF) * 3600 +
           int32_t((t >> 8) & 0xFF) * 60 + int32_t(t & 0xFF);
  };
  int32_t d = secs(b) - secs(a);
  return d < 0 ? d + kWeekSecs : d;
}

void Set(uint32_t* p, uint32_t v) {
  if (p) *p = v;
}
uint32_t Get(const uint32_t* p) { return p ? *p : 0; }

// One timed list (departures or trips) applied to the six slots.
void ApplyTimed(const uint32_t* part, uint32_t* times, uint32_t* depots, uint32_t* tracks) {
  if (!times || !depots || !tracks) return;
  uint32_t c = part[0];
  for (uint32_t g = 0; g < c; g++) {
    const uint32_t* grp = part + 1 + 4 * g;
    uint32_t h = (grp[0] >> 16) & 0xFF;
    // The slot word is 1..6, or 0 for every slot; taken apart unsigned, so no file value overflows.
    int32_t s = grp[3] == 0 ? -1 : grp[3] <= 6 ? int32_t(grp[3]) - 1 : 6;
    if (h == 24) {
      if (s >= 0 && s <= 5) {
        times[s] = depots[s] = tracks[s] = 0;
      } else if (s == -1) {
        for (int k = 0; k < 6; k++) times[k] = depots[k] = tracks[k] = 0;
      }
    } else if (h <= 23 && s >= 0 && s <= 5) {
      times[s] = grp[0] & ~0xFFu;
      depots[s] = grp[1];
      tracks[s] = grp[2];
    }
  }
}

}  // namespace

uint32_t LinCondKindActions(int kind) {
  switch (kind) {
    case LCK_PLAIN: return 0;
    case LCK_TP: return LCF_ACTIONS & ~(LCF_HOLD | LCF_DEPOT | LCF_DECISION);
    case LCK_DWX: return LCF_ACTIONS;
    case LCK_RP: return LCF_NEXT_LIN | LCF_NUMBER;
    default: return 0;
  }
}

int LinCondLayout(const uint32_t* entry, int avail, uint16_t fv, int strict, LinCondParts* out) {
  if (!entry || !out) return -1;
  return Locate(entry, avail, fv, strict != 0, out);
}

int LinCondEntrySize(const uint32_t* entry, uint16_t fv) {
  if (!entry) return 0;
  Parts p;
  int size = Locate(entry, INT_MAX / 2, fv, false, &p);
  return size < 0 ? 0 : size;
}

int LinCondEntryEnd(const uint32_t* list, int index, uint16_t fv) {
  return index + LinCondEntrySize(list + index, fv);
}

int LinCondEntryIndex(const uint32_t* list, int n) {
  int idx = 0;
  for (int k = 0; k < n; k++) idx = LinCondEntryEnd(list, idx, NV_U32_TAGS);
  return idx;
}

int CheckStoredLinCond(const uint32_t* list, size_t len, int max) {
  if (len > (size_t)max) return 3;
  return LinCondCheck(list, (int)len, NV_CURRENT) ? 3 : 0;
}

int LinCondCheck(const uint32_t* list, int len, uint16_t fv) {
  if (len < 0 || len > LINCOND_MAX || (len > 0 && !list)) return 1;
  int idx = 0;
  while (idx < len) {
    Parts p;
    int why = 3;
    int size = Locate(list + idx, len - idx, fv, true, &p, &why);
    if (size < 0) return why;
    idx += size;
  }
  return 0;
}

int MatchLinCond(const uint32_t* list, int len, uint32_t lin, WeekTime* winEnd, uint32_t* flagsOut, uint32_t fzgFlags,
                 uint32_t length, uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t category, uint32_t kind,
                 WeekTime now, uint32_t number) {
  Parts p;
  int idx =
      MatchEntry(list, len, lin, winEnd, fzgFlags, length, count, stateA, stateB, category, kind, now, number, &p);
  if (idx < 0) return -1;
  if (flagsOut) *flagsOut = p.flags;
  return idx + p.actions;
}

int FindLinCond(const uint32_t* list, int len, uint32_t lin, WeekTime* time, uint32_t fzgFlags, uint32_t length,
                uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t category, uint32_t kind,
                uint32_t number) {
  uint32_t now = UhrWeekTime();
  auto match = [&](uint32_t at, uint32_t* end) {
    return MatchLinCond(list, len, lin, end, nullptr, fzgFlags, length, count, stateA, stateB, category, kind, at,
                        number) >= 0;
  };
  int nowDay = DayOfMask((now >> 24) & 0x7F);
  if (!time || nowDay == 0) {
    // Without a time (or a clock without a weekday, which no window walk can follow) only now is asked.
    if (match(now, nullptr)) return 1;
    if (time) *time = now;
    return 0;
  }
  const uint32_t target = *time;
  int32_t walked = 0;
  // Follow the matching windows from border to border. Every step moves on by at least a second, and after a
  // whole week of holding windows the condition holds at every moment: the walk always ends.
  for (;;) {
    uint32_t e = 0;
    if (!match(now, &e)) {
      *time = now;
      return 0;
    }
    uint32_t eDays = (e >> 24) & 0x7F;
    if (DayOfMask(eDays) == 0) {
      // An end without one day (none, or every day) is the next such moment after now: today when it lies
      // later today, else tomorrow. That also carries an overnight window's end onto the right weekday.
      int d = DayOfMask((now >> 24) & 0x7F);
      int ed = (e & 0xFFFFFF) > (now & 0xFFFFFF) ? d : d % 7 + 1;
      e = (1u << (ed - 1)) << 24 | (e & 0xFFFFFF);
    }
    if (InTimeRange(target, now, e)) return 1;
    int32_t step = SecsForward(now, e);
    walked += step == 0 ? kWeekSecs : step;
    if (walked >= kWeekSecs) return 1;
    now = e;
  }
}

int EvalLinCond(const uint32_t* list, int len, LinCondVals* v) {
  if (len < 1) return 2;
  if (!v) return 0;
  Parts p;
  int idx = MatchEntry(list, len, Get(v->lin), nullptr, Get(v->fzgFlags), Get(v->length), Get(v->count),
                       Get(v->stateA), Get(v->stateB), Get(v->category), Get(v->kind), UhrWeekTime(), Get(v->number),
                       &p);
  if (idx < 0) return 0;
  const uint32_t* e = list + idx;
  if (p.nextLin >= 0) Set(v->lin, e[p.nextLin]);
  if (p.lenRange >= 0) {
    Set(v->lenFrom, e[p.lenRange] & 0xFFFF);
    Set(v->lenTo, e[p.lenRange] >> 16);
  }
  if (p.kind >= 0) Set(v->kind, e[p.kind]);
  if (p.cat >= 0) Set(v->category, e[p.cat]);
  if (p.setting >= 0) Set(v->setting, e[p.setting]);
  // No number part hands the caller 0: keep the train's number.
  Set(v->number, p.number >= 0 ? e[p.number] : 0);
  if (p.rate1 >= 0) Set(v->rate1, e[p.rate1]);
  if (p.rate2 >= 0) Set(v->rate2, e[p.rate2]);
  if (p.sw08 >= 0 && v->stateB) {
    if (e[p.sw08] != 0)
      *v->stateB &= ~0x08u;
    else
      *v->stateB |= 0x08u;
  }
  if (p.sw04 >= 0 && v->stateB) {
    if (e[p.sw04] == 1)
      *v->stateB |= 0x04u;
    else
      *v->stateB &= ~0x04u;
  }
  if (p.departures >= 0) ApplyTimed(e + p.departures, v->depTime, v->depDepot, v->depTrack);
  if (p.trips >= 0) ApplyTimed(e + p.trips, v->tripTime, v->tripDepot, v->tripTrack);
  if (p.vmax >= 0) Set(v->vmax, e[p.vmax]);
  if (p.signedV >= 0 && v->signedValue) *v->signedValue = int32_t(e[p.signedV]);
  if (p.stopWait >= 0) Set(v->stopWait, e[p.stopWait]);
  if (p.hold >= 0 && v->stateA) {
    uint32_t w = e[p.hold];
    uint32_t& a = *v->stateA;
    if (w == 0) {
      if (a & 0x0400) a &= ~0x8400u;
    } else if ((w & 1) && !(a & 0x0001)) {
      a |= 0x0400;
      if (w & 2)
        a |= 0x8000;
      else
        a &= ~0x8000u;
    }
  }
  if (p.depot >= 0 && v->stateA) {
    uint32_t w = e[p.depot];
    uint32_t& a = *v->stateA;
    if (w == 0) {
      if (a & 0x0001) a &= ~0x8001u;
    } else if (w & 1) {
      uint32_t d = Get(v->homeDepot), t = Get(v->homeTrack);
      if ((w & 4) && e[p.depot + 1] != 0) {
        d = e[p.depot + 1];
        t = e[p.depot + 2];
      }
      // A depot track that no longer exists leaves the train's depot state as it is.
      if (gDepGlExists && gDepGlExists(d, t)) {
        if (a & 0x0400) a &= ~0x8400u;
        a |= 0x0001;
        Set(v->destDepot, d);
        Set(v->destTrack, t);
        if (w & 2)
          a |= 0x8000;
        else
          a &= ~0x8000u;
      }
    }
  }
  if (p.decision >= 0) Set(v->decision, e[p.decision + 1]);
  return 1;
}

int LinCondChance(uint32_t q, uint32_t p) {
  if (q < 1 || p < 1) return 0;
  if (p >= q) return 1;
  // The program's one generator: a layout with a fixed seed draws the same chances on every run.
  return uint32_t(RandomN(q > uint32_t(INT_MAX) ? INT_MAX : int(q))) < p ? 1 : 0;
}

int LinCondInValList(const uint32_t* part, uint32_t value) {
  if (!part || part[0] == 0) return 2;
  return ForEachValue(part, [&](uint32_t lo, uint32_t hi) { return lo <= value && value <= hi; }) ? 1 : 0;
}

int LinCondMaskHas(uint32_t mask, uint32_t k) { return (k >= 1 && k <= 32 && (mask >> (k - 1)) & 1) ? 1 : 0; }

int LinCondMaskHas2(uint32_t mask, uint32_t k) { return (k >= 1 && k <= 32 && (mask >> (k - 1)) & 1) ? 1 : 0; }

int LinCondStateTest(uint32_t mask, uint32_t stateB, uint32_t stateA, uint32_t fzgFlags) {
  bool late = (stateA & 0x8000) != 0;
  bool holds = ((mask & 0x01) && (stateA & 0x0400) && !late) || ((mask & 0x02) && (stateA & 0x0400) && late) ||
               ((mask & 0x04) && (stateA & 0x0001) && !late) || ((mask & 0x08) && (stateA & 0x0001) && late) ||
               ((mask & 0x10) && (stateB & 0x0004)) || ((mask & 0x20) && !(stateB & 0x0004)) ||
               ((mask & 0x40) && (fzgFlags & 0x0010)) || ((mask & 0x80) && !(fzgFlags & 0x0010));
  return holds ? 1 : 0;
}

int LinCondCountCmp(uint32_t op, uint32_t value, uint32_t count) {
  if (int32_t(count) < 1) return 1;  // an unknown count excludes no train
  return Compare(op, count, value & 0xFFFF, value >> 16) ? 1 : 0;
}

int LinCondLengthCmp(uint32_t op, uint32_t value, uint32_t length) {
  if (int32_t(length) < 1) return 1;  // an unknown length excludes no train
  return Compare(op, Round32(length), Round32(value & 0xFFFF), Round32(value >> 16)) ? 1 : 0;
}

int LinCondValListsOverlap(const uint32_t* partA, const uint32_t* partB) {
  if (!partA || !partB || partA[0] == 0 || partB[0] == 0) return 2;
  bool hit = ForEachValue(partA, [&](uint32_t alo, uint32_t ahi) {
    return ForEachValue(partB, [&](uint32_t blo, uint32_t bhi) { return alo <= bhi && blo <= ahi; });
  });
  return hit ? 1 : 0;
}

int LinCondCountCmpsOverlap(const uint32_t* cmpA, const uint32_t* cmpB) {
  return CmpsOverlap(cmpA, cmpB, 1, LinCondCountCmp);
}

int LinCondLengthCmpsOverlap(const uint32_t* cmpA, const uint32_t* cmpB) {
  return CmpsOverlap(cmpA, cmpB, 32, LinCondLengthCmp);
}

void SetLinCondDepGlTest(int (*exists)(uint32_t depot, uint32_t track)) {
  HookNoteSet(__func__, exists != nullptr);
  gDepGlExists = exists;
}
