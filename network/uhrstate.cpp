/** @file uhrstate.cpp The simulated clock's state record. */
#include "network/uhrstate.h"

namespace {

// Day 1, 00:00:00 at speed 15 and the default calibration: what a fresh program shows.
UhrState gUhr = {1, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 255, 0, 0, 15, 450, 0, 0, 0, 0, 0};

}  // namespace

UhrState& UhrStateRec() { return gUhr; }

void GetUhrState(UhrState* out) {
  if (!out) return;
  *out = gUhr;
  out->weekdayFrozen = GetWeekdayFrozen();
}

int UhrStateValid(const UhrState* u) {
  if (!u) return 0;
  bool alarm = u->alarmHour == 255 || (u->alarmHour <= 23 && u->alarmMinute <= 59);
  // The weekday is left out: a weekday outside 1..7 is shown blank and lies in no window.
  return u->hour <= 23 && u->minute <= 59 && u->second <= 59 &&
         u->hundredths <= 99 && alarm && u->alarmDay <= 7 && u->alarmRepeat >= 0 && u->speed >= 1 &&
         u->speed <= 20;
}

int SetUhrState(const UhrState* in) {
  if (!UhrStateValid(in)) return 1;
  gUhr = *in;
  // One frozen flag: the week-time module keeps it, the record only carries it.
  SetWeekdayFrozen(in->weekdayFrozen);
  return 0;
}

WeekTime UhrWeekTime() {
  // A weekday outside 1..7 gives no day bit: such a moment lies in no window.
  uint32_t day = (gUhr.weekday >= 1 && gUhr.weekday <= 7) ? (1u << (gUhr.weekday - 1)) : 0;
  return day << 24 | uint32_t(gUhr.hour) << 16 | uint32_t(gUhr.minute) << 8 | gUhr.second;
}

int GetDayNr() { return ((int32_t)gUhr.minuteCount - gUhr.hour * 60 - gUhr.minute) / 1440; }
