/** @file weekwin.cpp Time windows in the simulated week: membership, repetition, stepping and overlap. */
#include "network/weekwin.h"

#include "network/uhrstate.h"

namespace {

const int32_t kDaySecs = DAY_SECONDS;
const int32_t kWeekSecs = WEEK_SECONDS;
const uint32_t kEveryDay = 0x7F;

uint32_t DayByte(WeekTime t) { return (t >> 24) & 0x7F; }
uint32_t TimeOfDay(WeekTime t) { return t & 0xFFFFFF; }
int32_t DaySecs(WeekTime t) {
  return int32_t((t >> 16) & 0xFF) * 3600 + int32_t((t >> 8) & 0xFF) * 60 + int32_t(t & 0xFF);
}
bool SingleDay(uint32_t days) { return days != 0 && (days & (days - 1)) == 0; }
int NextDay(int d) { return d % 7 + 1; }

// [f, e) on a cyclic scale: a window whose start is not below its end runs over the wrap (or is whole).
bool InCyclic(int32_t u, int32_t f, int32_t e) { return f < e ? (f <= u && u < e) : (u >= f || u < e); }

// The to of one day d of a multi-day window: the same day when it lies later on that day, else the next.
uint32_t ToOnDay(int d, WeekTime from, WeekTime to) {
  int e = TimeOfDay(from) < TimeOfDay(to) ? d : NextDay(d);
  return (1u << (e - 1)) << 24 | TimeOfDay(to);
}

uint32_t RepPeriod(uint32_t rep) { return rep >> 16; }
uint32_t RepLength(uint32_t rep) { return rep & 0xFFFF; }

// Walks the moments f, f + step, ... while they lie in [f, e + 1 s), looking for one inside the window.
int WalkMoments(uint32_t f, uint32_t e, int32_t step, WeekTime wFrom, WeekTime wTo, int32_t period,
                int32_t length, WeekTime* moment, WeekTime* winStart, WeekTime* winEnd) {
  uint32_t end1 = AddWeekSeconds(e, 1);
  uint32_t m = f;
  // A span covering the whole week never lets the walk leave it: a week of steps is the most there is.
  for (int32_t k = 0; k <= kWeekSecs / step + 1; k++) {
    if (InRepTimeRange(m, wFrom, wTo, period, length, winStart, winEnd)) {
      if (moment) *moment = m;
      return 1;
    }
    m = AddWeekSeconds(m, step);
    if (!InTimeRange(m, f, end1)) return 0;
  }
  return 0;
}

// One direction of the overlap test: a moment of window A (a, b, ra) lying in window B (from, to, rb).
// Out: A's (sub-)window in aFrom/aTo, B's in bFrom/bTo.
int MomentOfAInB(uint32_t a, uint32_t b, uint32_t ra, WeekTime from, WeekTime to, uint32_t rb,
                 uint32_t* aFrom, uint32_t* aTo, uint32_t* bFrom, uint32_t* bTo) {
  int32_t pb = RepPeriod(rb), lb = RepLength(rb);
  uint32_t ws = 0, we = 0;
  if (ra) {
    uint32_t m = 0;
    if (FindRepMoment(a, b, RepPeriod(ra), from, to, pb, lb, &m, &ws, &we)) {
      *aFrom = m;
      *aTo = AddWeekSeconds(m, RepLength(ra));
      *bFrom = ws;
      *bTo = we;
      return 1;
    }
    return 0;
  }
  // A's start inside B, or A's end strictly after the start of B's (sub-)window it falls in. The end is
  // compared with that sub-window's start, not with B's from: A holds no moment at its end, so an A that
  // ends just as a later sub-window begins only touches it; an A that covers an earlier sub-window is
  // found the other way round, by that sub-window's start lying in A.
  if (InRepTimeRange(a, from, to, pb, lb, &ws, &we) ||
      (InRepTimeRange(b, from, to, pb, lb, &ws, &we) && TimeOfDay(b) != TimeOfDay(ws))) {
    *aFrom = a;
    *aTo = b;
    *bFrom = ws;
    *bTo = we;
    return 1;
  }
  return 0;
}

void Put(uint32_t* out, uint32_t v) {
  if (out) *out = v;
}

}  // namespace

WeekTime InTimeRange(WeekTime t, WeekTime from, WeekTime to) {
  uint32_t fromDays = DayByte(from), tDays = DayByte(t);
  if (fromDays == kEveryDay || tDays == kEveryDay) {
    // Days do not matter: compare the times of day (bit 31 stays, as the values carry it).
    const uint32_t kDayBits = 0x7F000000;
    int32_t f = int32_t(from & ~kDayBits), e = int32_t(to & ~kDayBits), u = int32_t(t & ~kDayBits);
    if (!InCyclic(u, f, e)) return 0;
    uint32_t bit = fromDays == kEveryDay ? 1 : LowestDayBit(fromDays);
    return TimeOfDay(t) | bit << 24;
  }
  if (fromDays == 0) return 0;
  // Internal form: the day number in the top byte, so signed comparison orders moments in the week.
  uint32_t toDays = DayByte(to);
  int32_t toFixed = 0;
  if (toDays) toFixed = int32_t(uint32_t(DayOfMask(LowestDayBit(toDays))) << 24 | TimeOfDay(to));
  for (int d = 1; d <= 7; d++) {
    if (!(fromDays & (1u << (d - 1)))) continue;
    int32_t f = int32_t(uint32_t(d) << 24 | TimeOfDay(from));
    int32_t e = toFixed;
    if (!toDays) {
      int ed = TimeOfDay(from) < TimeOfDay(to) ? d : NextDay(d);
      e = int32_t(uint32_t(ed) << 24 | TimeOfDay(to));
    }
    for (int k = 1; k <= 7; k++) {
      if (!(tDays & (1u << (k - 1)))) continue;
      int32_t u = int32_t(uint32_t(k) << 24 | TimeOfDay(t));
      if (InCyclic(u, f, e)) return TimeOfDay(t) | (1u << (k - 1)) << 24;
    }
  }
  return 0;
}

int UhrInRange(WeekTime from, WeekTime to) { return InTimeRange(UhrWeekTime(), from, to) ? 1 : 0; }

WeekTime InRangeFromNow(WeekTime t, WeekTime to) { return InTimeRange(t, UhrWeekTime(), to); }

WeekTime AddWeekSeconds(WeekTime t, int32_t n) {
  if (n < 0) n = n % kWeekSecs + kWeekSecs;  // backwards is forwards by the rest of the week
  uint32_t days = DayByte(t);
  uint32_t sec = (t & 0xFF) + uint32_t(n), min = (t >> 8) & 0xFF, hour = (t >> 16) & 0xFF;
  if (sec >= 60) {
    min += sec / 60;
    sec %= 60;
  }
  if (min >= 60) {
    hour += min / 60;
    min %= 60;
  }
  if (hour >= 24) {
    uint32_t whole = (hour / 24) % 7;
    hour %= 24;
    if (days) days = ((days << whole) | (days >> (7 - whole))) & 0x7F;
  }
  return (t & 0x80000000u) | days << 24 | hour << 16 | min << 8 | sec;
}

WeekTime InRepeatedRange(WeekTime t, WeekTime from, WeekTime to, int32_t period, int32_t length,
                         WeekTime* winStart, WeekTime* winEnd) {
  if (period == 0) {
    Put(winStart, from);
    Put(winEnd, to);
    return InTimeRange(t, from, to);
  }
  // An empty sub-window would read as a whole cycle ([s, s) holds always): it holds nothing.
  if (period < 0 || length <= 0) return 0;
  uint32_t end1 = AddWeekSeconds(to, 1);
  uint32_t s = from;
  // Bounded: a span that covers the whole week would never let s leave it.
  for (int32_t k = 0; k <= kWeekSecs / period + 1; k++) {
    uint32_t e = AddWeekSeconds(s, length);
    uint32_t m = InTimeRange(t, s, e);
    if (m) {
      Put(winStart, s);
      Put(winEnd, e);
      return m;
    }
    s = AddWeekSeconds(s, period);
    if (!InTimeRange(s, from, end1)) return 0;
  }
  return 0;
}

WeekTime InRepTimeRange(WeekTime t, WeekTime from, WeekTime to, int32_t period, int32_t length,
                        WeekTime* winStart, WeekTime* winEnd) {
  if (length != 0 && !(length > 0 && length < period && period < kWeekSecs)) return 0;
  uint32_t fromDays = DayByte(from);
  if (!fromDays) return 0;
  if (SingleDay(fromDays)) {
    if (!SingleDay(DayByte(to))) return 0;
    return InRepeatedRange(t, from, to, period, length, winStart, winEnd);
  }
  for (int d = 1; d <= 7; d++) {
    if (!(fromDays & (1u << (d - 1)))) continue;
    uint32_t f = (1u << (d - 1)) << 24 | TimeOfDay(from);
    uint32_t m = InRepeatedRange(t, f, ToOnDay(d, from, to), period, length, winStart, winEnd);
    if (m) return m;
  }
  return 0;
}

int FindRepMoment(WeekTime from, WeekTime to, int32_t step, WeekTime wFrom, WeekTime wTo, int32_t period,
                  int32_t length, WeekTime* moment, WeekTime* winStart, WeekTime* winEnd) {
  if (step == 0) {
    if (!InRepTimeRange(from, wFrom, wTo, period, length, winStart, winEnd)) return 0;
    Put(moment, from);
    return 1;
  }
  uint32_t fromDays = DayByte(from);
  if (step < 0 || !fromDays) return 0;
  if (SingleDay(fromDays)) {
    if (!SingleDay(DayByte(to))) return 0;
    return WalkMoments(from, to, step, wFrom, wTo, period, length, moment, winStart, winEnd);
  }
  for (int d = 1; d <= 7; d++) {
    if (!(fromDays & (1u << (d - 1)))) continue;
    uint32_t f = (1u << (d - 1)) << 24 | TimeOfDay(from);
    if (WalkMoments(f, ToOnDay(d, from, to), step, wFrom, wTo, period, length, moment, winStart, winEnd)) return 1;
  }
  return 0;
}

int RangeOverlapsAny(WeekTime from, WeekTime to, uint32_t repeat, const uint32_t* list, int count,
                     WeekTime* overlapFrom, WeekTime* overlapTo, WeekTime* winStart, WeekTime* winEnd) {
  if (!list) return 0;
  for (int i = 0; i < count; i++) {
    uint32_t a = list[3 * i], b = list[3 * i + 1], r = list[3 * i + 2];
    uint32_t oF = 0, oT = 0, wS = 0, wE = 0;
    // A moment of the stored window inside the given one, or the other way round.
    if (MomentOfAInB(a, b, r, from, to, repeat, &oF, &oT, &wS, &wE) ||
        MomentOfAInB(from, to, repeat, a, b, r, &wS, &wE, &oF, &oT)) {
      Put(overlapFrom, oF);
      Put(overlapTo, oT);
      Put(winStart, wS);
      Put(winEnd, wE);
      return 1;
    }
  }
  return 0;
}

int ListsOverlap(const uint32_t* list1, int count1, const uint32_t* list2, int count2, WeekTime* overlapFrom,
                 WeekTime* overlapTo, WeekTime* winStart, WeekTime* winEnd) {
  if (!list1 || !list2) return 0;
  for (int i = 0; i < count1; i++) {
    if (RangeOverlapsAny(list1[3 * i], list1[3 * i + 1], list1[3 * i + 2], list2, count2, overlapFrom, overlapTo,
                         winStart, winEnd))
      return 1;
  }
  return 0;
}

int RangeOverlapsList(WeekTime from, WeekTime to, const uint32_t* list, int count) {
  if (!list) return 0;
  for (int i = 0; i < count; i++) {
    uint32_t a = list[3 * i], b = list[3 * i + 1];
    if (list[3 * i + 2]) continue;  // repeated windows are not this test's
    if (InTimeRange(a, from, to) || (InTimeRange(b, from, to) && TimeOfDay(b) != TimeOfDay(from)) ||
        InTimeRange(from, a, b))
      return 1;
  }
  return 0;
}

int LastStepTime(WeekTime from, WeekTime to, int32_t step, WeekTime* result) {
  if (step < 1 || step >= kWeekSecs) return 1;
  uint32_t fromDays = DayByte(from);
  if (!fromDays) return 2;
  int32_t f = DaySecs(from), e = DaySecs(to), cycle = kDaySecs;
  bool oneDay = SingleDay(fromDays);
  if (oneDay) {
    uint32_t toDays = DayByte(to);
    if (!SingleDay(toDays)) return 3;
    f += DayOfMask(fromDays) * kDaySecs;
    e += DayOfMask(toDays) * kDaySecs;
    cycle = kWeekSecs;
  }
  int32_t span = e - f;
  if (span < 0) span += cycle;
  if (span / step < 1) return 4;
  int32_t r = e - span % step;
  if (r < 0) r += cycle;
  // Day numbers run 1..7: a moment before day 1 belongs to day 7 of the week before.
  if (oneDay && r < kDaySecs) r += kWeekSecs;
  int32_t day = r / kDaySecs, s = r % kDaySecs;
  uint32_t dayBit = (oneDay && day >= 1 && day <= 7) ? 1u << (day - 1) : 0;
  Put(result, dayBit << 24 | uint32_t(s / 3600) << 16 | uint32_t(s / 60 % 60) << 8 | uint32_t(s % 60));
  return 0;
}

int DayOfMask(uint32_t mask) {
  mask &= 0x7F;
  if (!SingleDay(mask)) return 0;
  int d = 1;
  while (!(mask & 1)) {
    mask >>= 1;
    d++;
  }
  return d;
}

uint32_t LowestDayBit(uint32_t mask) {
  mask &= 0x7F;
  return mask & (~mask + 1);
}
