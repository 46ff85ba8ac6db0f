/** @file uhr.cpp The simulated clock's state record. */
#include "sim/uhr.h"

namespace {

// Day 1, 00:00:00 at speed 15 and the default calibration: what a fresh program shows.
UhrState gUhr = {1, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, 0, 255, 0, 0, 15, 450, 0, 0, 0, 0, 0};

}  // namespace

void GetUhrState(UhrState* out) {
  if (out) *out = gUhr;
}

void SetUhrState(const UhrState* in) {
  if (in) gUhr = *in;
}

WeekTime UhrWeekTime() {
  // A weekday outside 1..7 gives no day bit: such a moment lies in no window.
  uint32_t day = (gUhr.weekday >= 1 && gUhr.weekday <= 7) ? (1u << (gUhr.weekday - 1)) : 0;
  return day << 24 | uint32_t(gUhr.hour) << 16 | uint32_t(gUhr.minute) << 8 | gUhr.second;
}
