// Week-time arithmetic and weekly switching schedules.
#include <gtest/gtest.h>

#include <vector>

#include "platform/weektime.h"
#include "platform/fullday.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Day 1, hours 8 to 9: minute 30 to A, minute 45 to B.
const Bytes kS1 = {1, 8, 0x80 + 9, 30, 0x40 + 45, 254, 255, 0};
// Day 1, hour 10: minute 30 with seconds 15 (to A) and 40 (to B).
const Bytes kSec = {1, 10, 30, 0x80 + 15, 0xC0 + 40, 254, 255, 0};
// Every day at midnight to A.
const Bytes kMidnight = {127, 0, 0, 254, 255, 0};
// Day 7 at 23:59:59 to B: the last second of the week.
const Bytes kLastSecond = {64, 23, 59, 0xC0 + 59, 254, 255, 0};
// Day 1 has a group without hours; day 2 switches at 12:00.
const Bytes kEmptyDay = {1, 255, 2, 12, 0, 254, 255, 0};
// Day 1: an hour entry without minutes (5), then 06:10.
const Bytes kNoMinutes = {1, 5, 254, 6, 10, 254, 255, 0};

int Bit(int day) { return 1 << (day - 1); }

TEST(SaZeit, StateAtAMoment) {
  struct Case {
    const Bytes* s;
    int day, h, m, sec, want;
  } cases[] = {
      {&kS1, 1, 9, 45, 0, 2},  {&kS1, 1, 9, 30, 0, 1},  {&kS1, 1, 8, 30, 0, 1},  {&kS1, 1, 10, 30, 0, 0},
      {&kS1, 2, 9, 30, 0, 0},  {&kS1, 1, 9, 30, 1, 0},  {&kS1, 1, 7, 30, 0, 0},  {&kSec, 1, 10, 30, 0, 0},
      {&kSec, 1, 10, 30, 15, 1}, {&kSec, 1, 10, 30, 40, 2}, {&kSec, 1, 10, 30, 41, 0}, {&kMidnight, 5, 0, 0, 0, 1},
      {&kMidnight, 5, 0, 0, 1, 0}, {&kLastSecond, 7, 23, 59, 59, 2}, {&kEmptyDay, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaZeitState(c.s->data(), Bit(c.day), c.h, c.m, c.sec), c.want)
        << "day " << c.day << " " << c.h << ":" << c.m << ":" << c.sec;
}

TEST(SaZeit, NextSwitchingMoment) {
  struct Case {
    const Bytes* s;
    int day, h, m, sec, incl;
    WeekTime want;
    int toB;
  } cases[] = {
      // Wraps through days 2..7 to day 1 of the next week.
      {&kS1, 1, 9, 50, 0, 0, MakeWeekTime(1, 8, 30, 0), 0},
      {&kS1, 1, 8, 30, 0, 1, MakeWeekTime(1, 8, 30, 0), 0},
      {&kS1, 1, 8, 30, 0, 0, MakeWeekTime(1, 8, 45, 0), 1},
      {&kS1, 1, 8, 45, 0, 0, MakeWeekTime(1, 9, 30, 0), 0},
      {&kS1, 1, 3, 0, 0, 0, MakeWeekTime(1, 8, 30, 0), 0},
      {&kS1, 4, 12, 0, 0, 0, MakeWeekTime(1, 8, 30, 0), 0},
      {&kSec, 1, 10, 30, 0, 1, MakeWeekTime(1, 10, 30, 15), 0},
      {&kSec, 1, 10, 30, 15, 0, MakeWeekTime(1, 10, 30, 40), 1},
      {&kSec, 1, 10, 30, 40, 1, MakeWeekTime(1, 10, 30, 40), 1},
      {&kSec, 1, 10, 29, 59, 0, MakeWeekTime(1, 10, 30, 15), 0},
      // Switching exactly at midnight: the next day, and day 7 wraps to day 1.
      {&kMidnight, 3, 23, 59, 59, 0, MakeWeekTime(Bit(4), 0, 0, 0), 0},
      {&kMidnight, 7, 23, 59, 59, 0, MakeWeekTime(1, 0, 0, 0), 0},
      {&kMidnight, 3, 0, 0, 0, 1, MakeWeekTime(Bit(3), 0, 0, 0), 0},
      {&kMidnight, 3, 0, 0, 0, 0, MakeWeekTime(Bit(4), 0, 0, 0), 0},
      // The last second of the week, found from the start and again a full week on.
      {&kLastSecond, 1, 0, 0, 0, 1, MakeWeekTime(64, 23, 59, 59), 1},
      {&kLastSecond, 7, 23, 59, 59, 1, MakeWeekTime(64, 23, 59, 59), 1},
      {&kLastSecond, 7, 23, 59, 59, 0, MakeWeekTime(64, 23, 59, 59), 1},
      // An empty day is passed over; an hour without minutes has no moment.
      {&kEmptyDay, 1, 10, 0, 0, 0, MakeWeekTime(Bit(2), 12, 0, 0), 0},
      {&kNoMinutes, 1, 0, 0, 0, 1, MakeWeekTime(1, 6, 10, 0), 0},
  };
  for (const Case& c : cases) {
    int toB = -1;
    EXPECT_EQ(SaZeitNext(c.s->data(), Bit(c.day), c.h, c.m, c.sec, c.incl, &toB), c.want)
        << "day " << c.day << " " << c.h << ":" << c.m << ":" << c.sec << " incl " << c.incl;
    EXPECT_EQ(toB, c.toB);
  }
}

TEST(SaZeit, NoNextMoment) {
  const Bytes none[] = {{0}, {127, 255, 0}, {1, 255, 0}, {1, 5, 254, 255, 0}};
  for (const Bytes& s : none) EXPECT_EQ(SaZeitNext(s.data(), 1, 0, 0, 0, 1, nullptr), 0u);
}

TEST(SaZeit, FrozenWeekdaySearchesTheSameDay) {
  SetWeekdayFrozen(1);
  EXPECT_EQ(SaZeitNext(kS1.data(), 1, 9, 50, 0, 0, nullptr), MakeWeekTime(1, 8, 30, 0));
  EXPECT_EQ(SaZeitNext(kMidnight.data(), Bit(3), 12, 0, 0, 0, nullptr), MakeWeekTime(Bit(3), 0, 0, 0));
  // Day 2 only switches on day 2; a frozen day 1 never gets there.
  EXPECT_EQ(SaZeitNext(kEmptyDay.data(), 1, 10, 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(SaZeitNext(kEmptyDay.data(), 1, 0, 0, 0, 1, nullptr), 0u);
  SetWeekdayFrozen(0);
}

TEST(WeekTime, AddAndDiffWrapAtTheEndOfTheWeek) {
  struct Add {
    int d, h, m, s, off, wd, wh, wm, ws;
  } adds[] = {
      {7, 23, 59, 50, 20, 1, 0, 0, 10},   {1, 0, 0, 5, -10, 7, 23, 59, 55}, {3, 12, 0, 0, WEEK_SECONDS, 3, 12, 0, 0},
      {3, 12, 0, 0, -WEEK_SECONDS, 3, 12, 0, 0}, {2, 23, 0, 0, 3600, 3, 0, 0, 0}, {1, 0, 0, 0, -1, 7, 23, 59, 59},
  };
  for (const Add& a : adds) {
    int d, h, m, s;
    AddWeekTime(a.d, a.h, a.m, a.s, a.off, &d, &h, &m, &s);
    EXPECT_EQ((std::vector<int>{d, h, m, s}), (std::vector<int>{a.wd, a.wh, a.wm, a.ws})) << "offset " << a.off;
  }
  struct Diff {
    int d1, h1, m1, s1, d2, h2, m2, s2, want;
  } diffs[] = {
      {7, 23, 0, 0, 1, 1, 0, 0, 7200},
      {1, 0, 0, 0, 1, 0, 0, 0, 0},
      {1, 0, 0, 1, 1, 0, 0, 0, WEEK_SECONDS - 1},
      {1, 0, 0, 0, 7, 23, 59, 59, WEEK_SECONDS - 1},
  };
  for (const Diff& d : diffs) EXPECT_EQ(WeekTimeDiff(d.d1, d.h1, d.m1, d.s1, d.d2, d.h2, d.m2, d.s2), d.want);
}

TEST(SaZeit, SplitAndMergeEqualDays) {
  // Days 1..5 at 08:00 (A), day 6 at 09:15 (A), day 7 at 10:30 (B).
  const Bytes s = {31, 8, 0, 254, 255, 32, 9, 15, 254, 255, 64, 10, 0x40 + 30, 254, 255, 0};
  Bytes slots(7 * SAZEIT_SLOT);
  SaZeitSplit(s.data(), slots.data());
  const unsigned char* d1 = &slots[0];
  EXPECT_EQ(SaZeitCmpDay(d1, d1), 0);
  EXPECT_EQ(SaZeitCmpDay(d1, &slots[SAZEIT_SLOT]), 1);
  EXPECT_EQ(SaZeitCmpDay(d1, &slots[5 * SAZEIT_SLOT]), 2);
  EXPECT_EQ(Bytes(d1, d1 + 5), (Bytes{1, 8, 0, 254, 255}));
  EXPECT_EQ(slots[5], 0);
  Bytes out(7 * SAZEIT_SLOT);
  int n = SaZeitMerge(slots.data(), out.data());
  ASSERT_EQ(n, (int)s.size());
  EXPECT_EQ(Bytes(out.begin(), out.begin() + n), s);
  EXPECT_EQ(slots[SAZEIT_SLOT], 2);  // the slots keep their own masks

  // An empty week merges into the empty schedule; empty days share one group.
  const Bytes empty = {127, 255, 0};
  SaZeitSplit(empty.data(), slots.data());
  n = SaZeitMerge(slots.data(), out.data());
  EXPECT_EQ(Bytes(out.begin(), out.begin() + n), empty);
  const Bytes weekdays = {31, 8, 0, 254, 255, 0};
  SaZeitSplit(weekdays.data(), slots.data());
  n = SaZeitMerge(slots.data(), out.data());
  EXPECT_EQ(Bytes(out.begin(), out.begin() + n), (Bytes{31, 8, 0, 254, 255, 96, 255, 0}));
}

TEST(SaZeit, TheLargestDayFitsItsSlot) {
  Bytes s = FullDay(1);
  ASSERT_EQ((int)s.size(), SAZEIT_SLOT);
  EXPECT_EQ(SaZeitCheck(s.data(), (int)s.size()), SAZEIT_SLOT);
  Bytes slots(7 * SAZEIT_SLOT);
  SaZeitSplit(s.data(), slots.data());
  EXPECT_EQ(Bytes(slots.begin(), slots.begin() + SAZEIT_SLOT), s);
  EXPECT_EQ((Bytes(slots.begin() + SAZEIT_SLOT, slots.begin() + SAZEIT_SLOT + 3)), (Bytes{2, 255, 0}));
  EXPECT_EQ(SaZeitState(s.data(), 1, 23, 59, 59), 2);
  EXPECT_EQ(SaZeitNext(s.data(), 1, 23, 59, 58, 0, nullptr), MakeWeekTime(1, 23, 59, 59));
}

TEST(SaZeit, MalformedScheduleRefused) {
  struct Case {
    Bytes s;
    int size;  // -1: the bytes' own size
    int want;
  } cases[] = {
      {{0}, -1, 1},
      {{127, 255, 0}, -1, 3},
      {kS1, -1, (int)kS1.size()},
      {kSec, -1, (int)kSec.size()},
      {kS1, (int)kS1.size() - 1, -1},               // final 0 beyond the bounds
      {kS1, 0, -1},                                  // nothing to read
      {{1, 8, 30, 254, 255}, -1, -1},                // no final 0 at all
      {{0x80, 255, 0}, -1, -1},                      // mask out of range
      {{1, 24, 0, 254, 255, 0}, -1, -1},             // hour 24
      {{1, 8, 60, 254, 255, 0}, -1, -1},             // minute 60
      {{1, 8, 30, 0x80 + 60, 254, 255, 0}, -1, -1},  // second 60
      {{1, 9, 0x80 + 8, 0, 254, 255, 0}, -1, -1},    // range ends before it starts
      {{1, 8, 0x80 + 24, 0, 254, 255, 0}, -1, -1},   // range beyond hour 23
      {{1, 8, 30, 20, 254, 255, 0}, -1, -1},         // minutes falling
      {{1, 8, 30, 30, 254, 255, 0}, -1, -1},         // minute twice
      {{1, 8, 30, 0x85, 0x85, 254, 255, 0}, -1, -1}, // second twice
      {{1, 8, 0, 254, 8, 5, 254, 255, 0}, -1, -1},   // hour twice
      {{1, 8, 0x80 + 10, 0, 254, 9, 5, 254, 255, 0}, -1, -1},  // hour inside the range above
      {{1, 8, 0x85, 254, 255, 0}, -1, -1},           // second byte without a minute
      {{1, 8, 30, 255, 0}, -1, -1},                  // group ends inside an hour entry
      {{1, 8, 30, 254, 0}, -1, -1},                  // schedule ends inside a group
  };
  for (const Case& c : cases) {
    int size = c.size < 0 ? (int)c.s.size() : c.size;
    EXPECT_EQ(SaZeitCheck(c.s.data(), size), c.want) << "case of " << c.s.size() << " bytes, size " << size;
  }
  EXPECT_EQ(SaZeitCheck(nullptr, 10), -1);
  EXPECT_EQ(SaZeitLen(kS1.data()), (int)kS1.size());
}

}  // namespace
