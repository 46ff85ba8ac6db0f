/** @file weektime.cpp Week time arithmetic and weekly switching schedules (SaZeit). */
#include "platform/weektime.h"

#include <cstring>

namespace {

typedef unsigned char Byte;

const Byte END_HOUR = 254;   // ends an hour entry
const Byte END_GROUP = 255;  // ends a day group

int g_weekdayFrozen = 0;

/** Second bytes (and the range byte after an hour) have bit 7 set and are not one of the two end bytes. */
bool IsHighByte(Byte b) { return b >= 0x80 && b < END_HOUR; }

/** The entries of the first group whose mask holds dayBit (the byte after its mask), or null. */
const Byte* FindGroup(const Byte* s, int dayBit) {
  const Byte* p = s;
  while (*p) {
    Byte mask = *p++;
    if (mask & dayBit) return p;
    while (*p != END_GROUP) p++;
    p++;
  }
  return nullptr;
}

/** One hour entry h1..h2 with its minute entries [mins, end); end points at its 254. */
struct HourEntry {
  int h1, h2;
  const Byte* mins;
  const Byte* end;
};

/** Reads the hour entry at p (not at the group's 255). */
HourEntry ReadHourEntry(const Byte* p) {
  HourEntry e;
  e.h1 = *p++;
  e.h2 = e.h1;
  if (IsHighByte(*p)) e.h2 = *p++ & 0x7F;
  e.mins = p;
  while (*p != END_HOUR) p++;
  e.end = p;
  return e;
}

/** The end of the second bytes that follow the minute byte at q. */
const Byte* SecondsEnd(const Byte* q, const Byte* end) {
  const Byte* r = q + 1;
  while (r < end && IsHighByte(*r)) r++;
  return r;
}

/** A switching moment inside one day. */
struct Moment {
  int hour, minute, second, toB;
};

/** The first moment of a minute entry in the given hour: its first second byte, else second 0. */
Moment FirstOfMinute(const Byte* q, const Byte* end, int hour) {
  Moment m{hour, *q & 0x3F, 0, (*q & 0x40) ? 1 : 0};
  if (q + 1 < end && IsHighByte(q[1])) {
    m.second = q[1] & 0x3F;
    m.toB = (q[1] & 0x40) ? 1 : 0;
  }
  return m;
}

/** The next switching moment of a group's entries at or after hour:minute:second; false when none. */
bool NextInGroup(const Byte* g, int hour, int minute, int second, int inclusive, Moment* out) {
  const Byte* p = g;
  while (*p != END_GROUP) {
    HourEntry e = ReadHourEntry(p);
    p = e.end + 1;
    if (e.mins == e.end || hour > e.h2) continue;
    if (hour < e.h1) {
      *out = FirstOfMinute(e.mins, e.end, e.h1);
      return true;
    }
    for (const Byte* q = e.mins; q < e.end;) {
      const Byte* se = SecondsEnd(q, e.end);
      int mm = *q & 0x3F;
      if (mm > minute) {
        *out = FirstOfMinute(q, e.end, hour);
        return true;
      }
      if (mm == minute) {
        if (se == q + 1) {
          if (inclusive && second == 0) {
            *out = Moment{hour, mm, 0, (*q & 0x40) ? 1 : 0};
            return true;
          }
        } else {
          for (const Byte* r = q + 1; r < se; r++) {
            int ss = *r & 0x3F;
            if (ss > second || (inclusive && ss == second)) {
              *out = Moment{hour, mm, ss, (*r & 0x40) ? 1 : 0};
              return true;
            }
          }
        }
      }
      q = se;
    }
    if (hour < e.h2) {
      *out = FirstOfMinute(e.mins, e.end, hour + 1);
      return true;
    }
  }
  return false;
}

int SecondsOfWeek(int day, int hour, int minute, int second) {
  return (day - 1) * DAY_SECONDS + hour * 3600 + minute * 60 + second;
}

/** Mask byte of slot d (1..7). */
Byte* Slot(Byte* slots, int d) { return slots + (d - 1) * SAZEIT_SLOT; }

}  // namespace

void AddWeekTime(int day, int hour, int minute, int second, int offset, int* outDay, int* outHour,
                 int* outMinute, int* outSecond) {
  long long t = (long long)SecondsOfWeek(day, hour, minute, second) + offset;
  t %= WEEK_SECONDS;
  if (t < 0) t += WEEK_SECONDS;
  int s = (int)t;
  if (outDay) *outDay = s / DAY_SECONDS + 1;
  s %= DAY_SECONDS;
  if (outHour) *outHour = s / 3600;
  if (outMinute) *outMinute = s / 60 % 60;
  if (outSecond) *outSecond = s % 60;
}

int WeekTimeDiff(int day1, int hour1, int minute1, int second1, int day2, int hour2, int minute2,
                 int second2) {
  int d = SecondsOfWeek(day2, hour2, minute2, second2) - SecondsOfWeek(day1, hour1, minute1, second1);
  d %= WEEK_SECONDS;
  if (d < 0) d += WEEK_SECONDS;
  return d;
}

int SaZeitLen(const unsigned char* s) {
  const Byte* p = s;
  while (*p) {
    p++;
    while (*p != END_GROUP) p++;
    p++;
  }
  return (int)(p - s) + 1;
}

int SaZeitCheck(const unsigned char* s, int size) {
  if (!s || size < 1) return -1;
  int i = 0;
  // Every read goes through at(): a byte beyond the bounds reads as -1 and fails the check.
  auto at = [&](int k) { return k < size ? (int)s[k] : -1; };
  for (;;) {
    int b = at(i);
    if (b == 0) return i + 1;
    if (b < 0 || b > 127) return -1;
    i++;
    int prevHour = -1;
    for (;;) {
      b = at(i);
      if (b == END_GROUP) {
        i++;
        break;
      }
      if (b < 0 || b > 23 || b <= prevHour) return -1;
      int h1 = b, h2 = b;
      b = at(++i);
      if (b >= 0 && IsHighByte((Byte)b)) {
        h2 = b & 0x7F;
        if (h2 < h1 || h2 > 23 || b > 0x80 + 23) return -1;
        i++;
      }
      prevHour = h2;
      int prevMinute = -1;
      for (;;) {
        b = at(i);
        if (b == END_HOUR) {
          i++;
          break;
        }
        if (b < 0 || b >= 0x80) return -1;
        int mm = b & 0x3F;
        if (mm > 59 || mm <= prevMinute) return -1;
        prevMinute = mm;
        i++;
        int prevSecond = -1;
        while ((b = at(i)) >= 0 && IsHighByte((Byte)b)) {
          int ss = b & 0x3F;
          if (ss > 59 || ss <= prevSecond) return -1;
          prevSecond = ss;
          i++;
        }
      }
    }
  }
}

int SaZeitState(const unsigned char* s, int dayBit, int hour, int minute, int second) {
  if (!s) return 0;
  const Byte* p = FindGroup(s, dayBit);
  if (!p) return 0;
  while (*p != END_GROUP) {
    HourEntry e = ReadHourEntry(p);
    p = e.end + 1;
    if (e.h1 > hour) return 0;
    if (hour > e.h2) continue;
    for (const Byte* q = e.mins; q < e.end;) {
      const Byte* se = SecondsEnd(q, e.end);
      if ((*q & 0x3F) == minute) {
        if (se == q + 1) {
          if (second != 0) return 0;
          return (*q & 0x40) ? 2 : 1;
        }
        for (const Byte* r = q + 1; r < se; r++)
          if ((*r & 0x3F) == second) return (*r & 0x40) ? 2 : 1;
        return 0;
      }
      q = se;
    }
    return 0;
  }
  return 0;
}

WeekTime SaZeitNext(const unsigned char* s, int dayBit, int hour, int minute, int second, int inclusive,
                    int* toB) {
  if (toB) *toB = 0;
  if (!s || s[0] == 0 || (s[0] == 127 && s[1] == END_GROUP)) return 0;
  int d = dayBit;
  for (int moves = 0;;) {
    const Byte* g = FindGroup(s, d);
    Moment m;
    if (g && NextInGroup(g, hour, minute, second, inclusive, &m)) {
      if (toB) *toB = m.toB;
      return MakeWeekTime((unsigned)d, (unsigned)m.hour, (unsigned)m.minute, (unsigned)m.second);
    }
    if (g_weekdayFrozen) {
      // Every day is the same day: only the start of that day is left to search.
      if (inclusive && hour == 0 && minute == 0 && second == 0) return 0;
    } else {
      d <<= 1;
      if (d >= 128) d = 1;
    }
    if (++moves > 7) return 0;
    hour = minute = second = 0;
    inclusive = 1;
  }
}

int SaZeitCmpDay(const unsigned char* a, const unsigned char* b) {
  int la = SaZeitLen(a), lb = SaZeitLen(b);
  if (la != lb || memcmp(a + 1, b + 1, (size_t)la - 1) != 0) return 2;
  return a[0] == b[0] ? 0 : 1;
}

void SaZeitSplit(const unsigned char* s, unsigned char* slots) {
  for (int d = 1; d <= 7; d++) {
    Byte* slot = Slot(slots, d);
    slot[0] = (Byte)(1 << (d - 1));
    slot[1] = END_GROUP;
    slot[2] = 0;
    // The first group holding the day is the one the schedule answers with, as in SaZeitState.
    const Byte* g = s ? FindGroup(s, 1 << (d - 1)) : nullptr;
    if (!g) continue;
    const Byte* e = g;
    while (*e != END_GROUP) e++;
    size_t n = (size_t)(e - g) + 1;
    if (n + 2 > (size_t)SAZEIT_SLOT) continue;
    memcpy(slot + 1, g, n);
    slot[1 + n] = 0;
  }
}

int SaZeitMerge(unsigned char* slots, unsigned char* out) {
  for (int d = 1; d <= 7; d++) *Slot(slots, d) = (Byte)(1 << (d - 1));
  for (int d = 2; d <= 7; d++) {
    for (int e = 1; e < d; e++) {
      if (*Slot(slots, e) == 0 || SaZeitCmpDay(Slot(slots, e), Slot(slots, d)) >= 2) continue;
      *Slot(slots, e) |= (Byte)(1 << (d - 1));
      *Slot(slots, d) = 0;
      break;
    }
  }
  int pos = 0;
  for (int d = 1; d <= 7; d++) {
    Byte* slot = Slot(slots, d);
    if (*slot == 0) continue;
    int n = SaZeitLen(slot) - 1;
    memcpy(out + pos, slot, (size_t)n);
    pos += n;
  }
  out[pos++] = 0;
  for (int d = 1; d <= 7; d++) *Slot(slots, d) = (Byte)(1 << (d - 1));
  return pos;
}

void SetWeekdayFrozen(int frozen) { g_weekdayFrozen = frozen ? 1 : 0; }

int GetWeekdayFrozen() { return g_weekdayFrozen; }
