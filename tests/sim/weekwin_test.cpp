// Week-time windows: membership, repetition, stepping and overlap.
#include <gtest/gtest.h>

#include "network/weekwin.h"
#include "sim/uhr.h"

namespace {

uint32_t WT(uint32_t days, uint32_t h, uint32_t m, uint32_t s = 0) { return days << 24 | h << 16 | m << 8 | s; }
uint32_t Day(int d) { return 1u << (d - 1); }
const uint32_t kAll = 127;

TEST(WeekWin, InTimeRangeCases) {
  static const struct {
    uint32_t t, from, to, want;
  } kCases[] = {
      // Sunday to Monday across the end of the week
      {WT(Day(7), 23, 0), WT(Day(7), 22, 0), WT(Day(1), 2, 0), WT(Day(7), 23, 0)},
      {WT(Day(1), 1, 0), WT(Day(7), 22, 0), WT(Day(1), 2, 0), WT(Day(1), 1, 0)},
      {WT(Day(1), 2, 0), WT(Day(7), 22, 0), WT(Day(1), 2, 0), 0},
      {WT(Day(3), 1, 0), WT(Day(7), 22, 0), WT(Day(1), 2, 0), 0},
      // every day over midnight: the answer carries day bit 1
      {WT(Day(4), 23, 0), WT(kAll, 22, 0), WT(kAll, 6, 0), WT(Day(1), 23, 0)},
      {WT(Day(4), 12, 0), WT(kAll, 22, 0), WT(kAll, 6, 0), 0},
      {WT(Day(2), 5, 59, 59), WT(kAll, 22, 0), WT(kAll, 6, 0), WT(Day(1), 5, 59, 59)},
      {WT(Day(2), 6, 0), WT(kAll, 22, 0), WT(kAll, 6, 0), 0},
      // from equal to to holds always
      {WT(Day(2), 3, 0), WT(kAll, 8, 0), WT(kAll, 8, 0), WT(Day(1), 3, 0)},
      {WT(Day(5), 3, 0), WT(Day(2), 8, 0), WT(Day(2), 8, 0), WT(Day(5), 3, 0)},
      // a to without a day: from's day when later, else the next day
      {WT(Day(3), 5, 0), WT(Day(2), 22, 0), WT(0, 6, 0), WT(Day(3), 5, 0)},
      {WT(Day(3), 7, 0), WT(Day(2), 22, 0), WT(0, 6, 0), 0},
      {WT(Day(2), 9, 0), WT(Day(2) | Day(4), 8, 0), WT(0, 10, 0), WT(Day(2), 9, 0)},
      {WT(Day(4), 9, 0), WT(Day(2) | Day(4), 8, 0), WT(0, 10, 0), WT(Day(4), 9, 0)},
      {WT(Day(3), 9, 0), WT(Day(2) | Day(4), 8, 0), WT(0, 10, 0), 0},
      // several days in t: the first one inside is answered
      {WT(Day(1) | Day(3), 9, 0), WT(Day(3), 8, 0), WT(Day(3), 10, 0), WT(Day(3), 9, 0)},
      // no day in from, or none in t
      {WT(Day(3), 9, 0), WT(0, 8, 0), WT(Day(3), 10, 0), 0},
      {WT(0, 9, 0), WT(Day(3), 8, 0), WT(Day(3), 10, 0), 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(InTimeRange(c.t, c.from, c.to), c.want) << std::hex << c.t << " in " << c.from << ".." << c.to;
}

TEST(WeekWin, AddWeekSeconds) {
  EXPECT_EQ(AddWeekSeconds(WT(Day(7), 23, 59, 30), 60), WT(Day(1), 0, 0, 30));
  EXPECT_EQ(AddWeekSeconds(WT(0, 23, 59, 30), 60), WT(0, 0, 0, 30));
  EXPECT_EQ(AddWeekSeconds(WT(kAll, 23, 0), 7200), WT(kAll, 1, 0));
  EXPECT_EQ(AddWeekSeconds(WT(Day(2) | Day(7), 12, 0), 2 * 86400), WT(Day(4) | Day(2), 12, 0));
  EXPECT_EQ(AddWeekSeconds(WT(Day(3), 10, 0), 604800), WT(Day(3), 10, 0));
  EXPECT_EQ(AddWeekSeconds(WT(Day(1), 0, 0, 5), -10), WT(Day(7), 23, 59, 55));
}

TEST(WeekWin, DayMasks) {
  EXPECT_EQ(DayOfMask(1), 1);
  EXPECT_EQ(DayOfMask(64), 7);
  EXPECT_EQ(DayOfMask(0), 0);
  EXPECT_EQ(DayOfMask(6), 0);
  EXPECT_EQ(LowestDayBit(0x6C), 4u);
  EXPECT_EQ(LowestDayBit(0x80), 0u);
}

TEST(WeekWin, RepeatedWindow) {
  // 08:00-10:00 every 30 minutes for 5 minutes; the last sub-window may start at to itself.
  uint32_t from = WT(Day(2), 8, 0), to = WT(Day(2), 10, 0);
  static const struct {
    uint32_t h, m;
    bool in;
    uint32_t startH, startM;
  } kCases[] = {{8, 3, true, 8, 0}, {9, 31, true, 9, 30}, {10, 2, true, 10, 0}, {8, 10, false, 0, 0},
                {10, 31, false, 0, 0}, {7, 59, false, 0, 0}};
  for (const auto& c : kCases) {
    uint32_t ws = 0, we = 0;
    uint32_t r = InRepTimeRange(WT(Day(2), c.h, c.m), from, to, 1800, 300, &ws, &we);
    EXPECT_EQ(r != 0, c.in) << c.h << ":" << c.m;
    if (c.in) {
      EXPECT_EQ(ws, WT(Day(2), c.startH, c.startM));
      EXPECT_EQ(we, AddWeekSeconds(ws, 300));
    }
  }
  // every day: each day is its own span
  EXPECT_NE(InRepTimeRange(WT(Day(5), 9, 32), WT(kAll, 8, 0), WT(kAll, 10, 0), 1800, 300, nullptr, nullptr), 0u);
  EXPECT_EQ(InRepTimeRange(WT(Day(5), 9, 40), WT(kAll, 8, 0), WT(kAll, 10, 0), 1800, 300, nullptr, nullptr), 0u);
  // length 0 and period 0 is the plain window; a length not below its period never holds
  EXPECT_NE(InRepTimeRange(WT(Day(2), 9, 40), from, to, 0, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(InRepTimeRange(WT(Day(2), 8, 3), from, to, 600, 600, nullptr, nullptr), 0u);
  // a single-day from needs a single-day to
  EXPECT_EQ(InRepTimeRange(WT(Day(2), 8, 3), from, WT(0, 10, 0), 1800, 300, nullptr, nullptr), 0u);
  // an empty sub-window holds nothing (it would otherwise read as the whole day)
  EXPECT_EQ(InRepeatedRange(WT(Day(2), 12, 0), from, to, 1800, 0, nullptr, nullptr), 0u);
}

TEST(WeekWin, RepeatedWindowOverTheWholeWeekEnds) {
  // from one second after to: the span never lets the walk leave it; the loop must still end.
  uint32_t from = WT(Day(1), 0, 0, 1), to = WT(Day(1), 0, 0, 0);
  EXPECT_EQ(InRepeatedRange(WT(Day(3), 0, 0, 0), from, to, 7200, 10, nullptr, nullptr), 0u);
  EXPECT_NE(InRepeatedRange(WT(Day(3), 0, 0, 3), from, to, 7200, 10, nullptr, nullptr), 0u);
}

TEST(WeekWin, FindRepMoment) {
  uint32_t m = 0, ws = 0, we = 0;
  // moments every 10 minutes from 07:55 on day 2: 08:25 is the first in a 08:20-08:30 window
  EXPECT_EQ(FindRepMoment(WT(Day(2), 7, 55), WT(Day(2), 9, 0), 600, WT(Day(2), 8, 20), WT(Day(2), 8, 30), 0, 0, &m,
                          &ws, &we),
            1);
  EXPECT_EQ(m, WT(Day(2), 8, 25));
  EXPECT_EQ(FindRepMoment(WT(Day(2), 7, 55), WT(Day(2), 8, 15), 600, WT(Day(2), 8, 20), WT(Day(2), 8, 30), 0, 0, &m,
                          &ws, &we),
            0);
  EXPECT_EQ(FindRepMoment(WT(Day(2), 8, 22), 0, 0, WT(Day(2), 8, 20), WT(Day(2), 8, 30), 0, 0, &m, &ws, &we), 1);
  EXPECT_EQ(FindRepMoment(WT(Day(2), 8, 22), 0, -5, WT(Day(2), 8, 20), WT(Day(2), 8, 30), 0, 0, &m, &ws, &we), 0);
  // multi-day from: the days are walked in order
  EXPECT_EQ(FindRepMoment(WT(Day(1) | Day(4), 8, 0), WT(0, 9, 0), 900, WT(Day(4), 8, 40), WT(Day(4), 8, 50), 0, 0,
                          &m, &ws, &we),
            1);
  EXPECT_EQ(m, WT(Day(4), 8, 45));
}

TEST(WeekWin, Overlaps) {
  // three stored windows on day 3: 08:00-09:00 plain, 12:00-14:00 every hour for 10 minutes, 20:00-22:00
  const uint32_t list[] = {WT(Day(3), 8, 0),  WT(Day(3), 9, 0),  0,
                           WT(Day(3), 12, 0), WT(Day(3), 14, 0), 3600u << 16 | 600,
                           WT(Day(3), 20, 0), WT(Day(3), 22, 0), 0};
  static const struct {
    uint32_t from, to, rep;
    int want;
  } kCases[] = {
      {WT(Day(3), 8, 30), WT(Day(3), 8, 45), 0, 1},   // inside the first
      {WT(Day(3), 7, 0), WT(Day(3), 8, 30), 0, 1},    // its end in the first
      {WT(Day(3), 9, 0), WT(Day(3), 10, 0), 0, 0},    // touching at 09:00
      {WT(Day(3), 7, 0), WT(Day(3), 8, 0), 0, 0},     // touching at 08:00
      {WT(Day(3), 12, 20), WT(Day(3), 12, 50), 0, 0}, // between two sub-windows
      {WT(Day(3), 12, 55), WT(Day(3), 13, 5), 0, 1},  // over the 13:00 sub-window
      {WT(Day(4), 8, 30), WT(Day(4), 8, 45), 0, 0},   // another day
      {WT(kAll, 21, 0), WT(kAll, 23, 0), 0, 1},       // every day meets day 3
      {WT(Day(3), 19, 0), WT(Day(3), 23, 0), 1800u << 16 | 300, 1},  // repeated given window reaches 20:00
  };
  for (const auto& c : kCases) {
    uint32_t oF = 0, oT = 0, wS = 0, wE = 0;
    EXPECT_EQ(RangeOverlapsAny(c.from, c.to, c.rep, list, 3, &oF, &oT, &wS, &wE), c.want)
        << std::hex << c.from << ".." << c.to;
  }
  uint32_t oF = 0, oT = 0, wS = 0, wE = 0;
  ASSERT_EQ(RangeOverlapsAny(WT(Day(3), 12, 55), WT(Day(3), 13, 5), 0, list, 3, &oF, &oT, &wS, &wE), 1);
  EXPECT_EQ(oF, WT(Day(3), 13, 0));
  EXPECT_EQ(oT, WT(Day(3), 13, 10));

  const uint32_t other[] = {WT(Day(5), 1, 0), WT(Day(5), 2, 0), 0, WT(Day(3), 21, 30), WT(Day(3), 21, 40), 0};
  EXPECT_EQ(ListsOverlap(other, 2, list, 3, &oF, &oT, &wS, &wE), 1);
  EXPECT_EQ(ListsOverlap(other, 1, list, 3, &oF, &oT, &wS, &wE), 0);

  EXPECT_EQ(RangeOverlapsList(WT(Day(3), 8, 30), WT(Day(3), 8, 45), list, 3), 1);
  EXPECT_EQ(RangeOverlapsList(WT(Day(3), 12, 55), WT(Day(3), 13, 5), list, 3), 0);  // repeated ones not tested
  EXPECT_EQ(RangeOverlapsList(WT(Day(3), 9, 0), WT(Day(3), 10, 0), list, 3), 0);
}

TEST(WeekWin, LastStepTime) {
  uint32_t r = 0;
  EXPECT_EQ(LastStepTime(WT(Day(1), 8, 0), WT(Day(1), 9, 0), 1500, &r), 0);
  EXPECT_EQ(r, WT(Day(1), 8, 50));
  EXPECT_EQ(LastStepTime(WT(Day(1), 8, 0), WT(Day(1), 9, 0), 3601, &r), 4);
  EXPECT_EQ(LastStepTime(WT(Day(1), 8, 0), WT(Day(1), 9, 0), 0, &r), 1);
  EXPECT_EQ(LastStepTime(WT(0, 8, 0), WT(Day(1), 9, 0), 60, &r), 2);
  EXPECT_EQ(LastStepTime(WT(Day(1), 8, 0), WT(0, 9, 0), 60, &r), 3);
  // several days in from: within the day, no day in the answer
  EXPECT_EQ(LastStepTime(WT(kAll, 22, 0), WT(kAll, 1, 0), 2520, &r), 0);
  EXPECT_EQ(r, WT(0, 0, 48));
  // over the end of the week: the last step before day 1 lies on day 7
  EXPECT_EQ(LastStepTime(WT(Day(7), 23, 50), WT(Day(1), 0, 5), 480, &r), 0);
  EXPECT_EQ(r, WT(Day(7), 23, 58));
}

TEST(WeekWin, NowFromTheClock) {
  UhrState saved, u;
  GetUhrState(&saved);
  u = saved;
  u.weekday = 3;
  u.hour = 23;
  u.minute = 30;
  u.second = 0;
  SetUhrState(&u);
  EXPECT_EQ(UhrWeekTime(), WT(Day(3), 23, 30));
  EXPECT_EQ(UhrInRange(WT(kAll, 22, 0), WT(kAll, 6, 0)), 1);
  EXPECT_EQ(UhrInRange(WT(kAll, 6, 0), WT(kAll, 22, 0)), 0);
  EXPECT_EQ(InRangeFromNow(WT(Day(4), 1, 0), WT(Day(4), 6, 0)), WT(Day(4), 1, 0));
  EXPECT_EQ(InRangeFromNow(WT(Day(4), 7, 0), WT(Day(4), 6, 0)), 0u);
  SetUhrState(&saved);
}

}  // namespace
