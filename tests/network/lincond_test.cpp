// Line-condition lists: matching a train, applying the actions, the time lookahead, the word checks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "network/weekwin.h"
#include "network/lincond.h"
#include "platform/numtime.h"
#include "sim/uhr.h"

namespace {

using Words = std::vector<uint32_t>;

// Packs a week time into one word: weekday bits in the top byte, then one byte each for hour,
// minute and second, so WT(127, 8, 30) is 0x7F081E00. Nothing is range-checked.
uint32_t WT(uint32_t days, uint32_t h, uint32_t m, uint32_t s = 0) { return days << 24 | h << 16 | m << 8 | s; }
// Turns a weekday number from 1 to 7 into its bit, so Day(1) is 1 and Day(3) is 4. A 0 would shift
// by a negative amount, which is undefined.
uint32_t Day(int d) { return 1u << (d - 1); }
// The seven weekday bits 0 to 6 together.
const uint32_t kAll = 127;

// Appends one entry: its lines, its flags and the part words in storage order.
void Add(Words& list, std::initializer_list<uint32_t> lins, uint32_t flags, std::initializer_list<uint32_t> parts) {
  // The count word lets a reader find the flags word behind the line ids. The parts are copied
  // unchecked, so the caller must give them in storage order and in step with the flags; {3} with
  // no flags and no parts becomes the three words 1, 3, 0.
  list.push_back(uint32_t(lins.size()));
  list.insert(list.end(), lins);
  list.push_back(flags);
  list.insert(list.end(), parts);
}

// A train as the match sees it.
struct Train {
  uint32_t lin = 1, number = 0, fzg = 0, length = 0, count = 0, a = 0, b = 0, cat = 0, kind = 0;
};

// Returns the index of the matching entry's first action word, or -1. When given, end receives the
// end of the window that held.
int Match(const Words& l, const Train& t, uint32_t now, uint32_t* end = nullptr) {
  return MatchLinCond(l.data(), int(l.size()), t.lin, end, nullptr, t.fzg, t.length, t.count, t.a, t.b, t.cat, t.kind,
                      now, t.number);
}

// Sets the simulated clock for one test and restores it afterwards.
class ClockAt {
 public:
  // The day is the plain weekday number, not the bit that Day() makes.
  ClockAt(int day, int h, int m, int s = 0) {
    // The state is saved before anything changes, and the new one starts as a copy of it, so
    // fields other than weekday and time keep their values.
    GetUhrState(&saved_);
    UhrState u = saved_;
    u.weekday = uint8_t(day);
    u.hour = uint8_t(h);
    u.minute = uint8_t(m);
    u.second = uint8_t(s);
    SetUhrState(&u);
  }
  // Runs also when a failed ASSERT leaves the test early. With nested objects the inner one brings
  // back the outer one's time.
  ~ClockAt() { SetUhrState(&saved_); }

 private:
  UhrState saved_;
};

TEST(LinCond, FirstMatchAndFallThrough) {
  Words l;
  // The entry takes eight words: line count, line, flags, window count, from, to, repetition and
  // the next line. A match on it therefore gives index 7, where 50 stands.
  Add(l, {3}, LCF_TIMES | LCF_NEXT_LIN, {1, WT(kAll, 8, 0), WT(kAll, 9, 0), 0, 50});
  Add(l, {3, 7}, LCF_NEXT_LIN, {60});
  // Line id 0 selects any line.
  Add(l, {0}, LCF_NEXT_LIN, {70});
  Add(l, {5}, LCF_NEXT_LIN, {80});  // behind an any-line entry: never reached
  static const struct {
    uint32_t lin, now, next;
  } kCases[] = {
      {3, WT(Day(2), 8, 30), 50},  // first entry, window holds
      {3, WT(Day(2), 10, 0), 60},  // window does not hold: falls through
      {7, WT(Day(2), 8, 30), 60},  // second of two line ids
      {5, WT(Day(2), 8, 30), 70},  // any line wins before the later entry
  };
  for (const auto& c : kCases) {
    Train t;
    t.lin = c.lin;
    int idx = Match(l, t, c.now);
    // ASSERT rather than EXPECT, because a result of -1 must not be used as an index in the next
    // statement.
    ASSERT_GE(idx, 0) << c.lin;
    EXPECT_EQ(l[idx], c.next) << c.lin;
  }
  Train t;
  // With length 0 the result must be -1 although the words behind the pointer would match.
  EXPECT_EQ(MatchLinCond(l.data(), 0, 3, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, WT(Day(1), 8, 30), 0), -1);
  Words only;
  // An entry without actions gives index 3, which equals the list's size. Such an index points one
  // past the end and must not be read.
  Add(only, {3}, 0, {});
  t.lin = 4;
  EXPECT_EQ(Match(only, t, WT(Day(1), 1, 0)), -1);
  t.lin = 3;
  EXPECT_EQ(Match(only, t, WT(Day(1), 1, 0)), 3);  // index of (the place of) the first action part
}

TEST(LinCond, TimeWindows) {
  Words night, rep;
  // To lies before from, so the window runs over midnight. Its end is exclusive: 5:59 still
  // matches and 6:00 does not.
  Add(night, {0}, LCF_TIMES, {1, WT(kAll, 22, 0), WT(kAll, 6, 0), 0});
  // The repetition word holds the period in its high half and the duration in its low half, in
  // seconds: every 30 minutes for 5 minutes. 9:31 lies in 9:30-9:35 and 8:10 in no sub-window.
  // 10:02 still matches, so the sub-window that starts at the span's own end counts too.
  Add(rep, {0}, LCF_TIMES, {1, WT(Day(2), 8, 0), WT(Day(2), 10, 0), 1800u << 16 | 300});
  static const struct {
    const Words* list;
    uint32_t now;
    bool match;
  } kCases[] = {
      {&night, WT(Day(4), 23, 30), true},     {&night, WT(Day(4), 5, 59), true},
      {&night, WT(Day(4), 6, 0), false},      {&night, WT(Day(4), 12, 0), false},
      {&rep, WT(Day(2), 8, 3), true},         {&rep, WT(Day(2), 9, 31), true},
      {&rep, WT(Day(2), 10, 2), true},        {&rep, WT(Day(2), 8, 10), false},
      {&rep, WT(Day(3), 8, 3), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(Match(*c.list, Train(), c.now) >= 0, c.match) << std::hex << c.now;

  uint32_t end = 0;
  ASSERT_GE(Match(night, Train(), WT(Day(4), 23, 30), &end), 0);
  // The end comes back as the stored word with its seven day bits, not narrowed to the next
  // morning's weekday.
  EXPECT_EQ(end, WT(kAll, 6, 0));
  ASSERT_GE(Match(rep, Train(), WT(Day(2), 9, 31), &end), 0);
  EXPECT_EQ(end, WT(Day(2), 9, 35));  // the sub-window's end, not the span's
  Words none;
  Add(none, {0}, 0, {});
  // A value other than 0, to show that a match without a time part writes the 0 itself.
  end = 99;
  ASSERT_GE(Match(none, Train(), WT(Day(2), 9, 31), &end), 0);
  EXPECT_EQ(end, 0u);
  // a repetition whose duration is not below its period never holds
  Words bad;
  Add(bad, {0}, LCF_TIMES, {1, WT(Day(2), 8, 0), WT(Day(2), 10, 0), 600u << 16 | 600});
  EXPECT_EQ(Match(bad, Train(), WT(Day(2), 8, 3)), -1);
}

TEST(LinCond, ValuesMasksAndCompares) {
  Words vals;
  // The first word counts the four that follow. 0xFFFFFFFF between two values marks a range, so
  // the list reads 5 and 10 to 20. Number 0 is not in it but passes as unknown.
  Add(vals, {0}, LCF_VALUES, {4, 5, 10, 0xFFFFFFFF, 20});
  static const struct {
    uint32_t number;
    bool match;
  } kNumbers[] = {{5, true}, {10, true}, {15, true}, {20, true}, {6, false}, {21, false}, {0, true}};
  for (const auto& c : kNumbers) {
    Train t;
    t.number = c.number;
    EXPECT_EQ(Match(vals, t, WT(Day(1), 0, 0)) >= 0, c.match) << c.number;
  }

  // The low half of the value is the lower bound and the high half the upper one, 0 when there is
  // no range. 5 << 16 | 3 thus means 3 to 5: EQ holds for 3, 4 and 5, NE for 2 or 6.
  static const struct {
    uint32_t op, value, probe;
    int want;
  } kCounts[] = {
      {LCOP_EQ, 5u << 16 | 3, 3, 1}, {LCOP_EQ, 5u << 16 | 3, 4, 1}, {LCOP_EQ, 5u << 16 | 3, 5, 1},
      {LCOP_EQ, 5u << 16 | 3, 2, 0}, {LCOP_EQ, 5u << 16 | 3, 6, 0}, {LCOP_NE, 3, 3, 0},
      {LCOP_NE, 3, 2, 1},            {LCOP_NE, 3, 4, 1},            {LCOP_NE, 5u << 16 | 3, 4, 0},
      {LCOP_NE, 5u << 16 | 3, 6, 1}, {LCOP_LT, 3, 2, 1},            {LCOP_LT, 3, 3, 0},
      {LCOP_LE, 3, 3, 1},            {LCOP_GT, 3, 3, 0},            {LCOP_GE, 3, 3, 1},
      {LCOP_EQ, 3, 0, 1},            {0x1000005, 3, 3, 0},  // an unknown count passes; an unknown operator never holds
  };
  for (const auto& c : kCounts) EXPECT_EQ(LinCondCountCmp(c.op, c.value, c.probe), c.want) << c.op << " " << c.probe;
  // Lengths are compared after rounding up to a multiple of 32, so 50 becomes 64 and is not below
  // 64. Length 0 is unknown and passes even a GT test.
  EXPECT_EQ(LinCondLengthCmp(LCOP_LT, 64, 50), 0);  // 50 rounds up to 64
  EXPECT_EQ(LinCondLengthCmp(LCOP_LT, 64, 30), 1);  // 30 rounds up to 32
  EXPECT_EQ(LinCondLengthCmp(LCOP_EQ, 64, 33), 1);
  EXPECT_EQ(LinCondLengthCmp(LCOP_GT, 64, 0), 1);

  // the same compares through a whole entry
  Words cmp;
  // Each compare takes two words, the operator and then the value. Both must hold: length 30
  // rounds to 32 and passes, while 50 rounds to 64 and fails the entry although the count still
  // fits.
  Add(cmp, {0}, LCF_COUNT_CMP | LCF_LEN_CMP, {LCOP_EQ, 5u << 16 | 3, LCOP_LT, 64});
  Train t;
  t.count = 4;
  t.length = 30;
  EXPECT_GE(Match(cmp, t, 0), 0);
  t.length = 50;
  EXPECT_EQ(Match(cmp, t, 0), -1);

  // kind 2 and categories 1 and 10; 0 is not tested
  Words masks;
  // Bit n - 1 stands for kind or category n, so 0x201 holds categories 1 and 10. The masks are
  // tested one by one: an unknown kind does not save category 5.
  Add(masks, {0}, LCF_KIND_MASK | LCF_CAT_MASK, {0x2, 0x201});
  static const struct {
    uint32_t kind, cat;
    bool match;
  } kMasks[] = {{2, 1, true}, {2, 10, true}, {1, 1, false}, {2, 5, false}, {0, 0, true}, {0, 5, false}};
  for (const auto& c : kMasks) {
    Train m;
    m.kind = c.kind;
    m.cat = c.cat;
    EXPECT_EQ(Match(masks, m, 0) >= 0, c.match) << c.kind << "/" << c.cat;
  }

  // The bits come in pairs. 0x01 and 0x02 need 0x0400 in a, without and with 0x8000; 0x04 and 0x08
  // do the same for 0x0001. 0x10 and 0x20 ask whether b has 4, and 0x40 and 0x80 whether v has
  // 0x10. An empty bit holds for nothing.
  static const struct {
    uint32_t bit, a, b, v;
    int want;
  } kStates[] = {
      {0x01, 0x0400, 0, 0, 1}, {0x01, 0x8400, 0, 0, 0}, {0x02, 0x8400, 0, 0, 1}, {0x04, 0x0001, 0, 0, 1},
      {0x04, 0x8001, 0, 0, 0}, {0x08, 0x8001, 0, 0, 1}, {0x10, 0, 4, 0, 1},      {0x10, 0, 0, 0, 0},
      {0x20, 0, 0, 0, 1},      {0x40, 0, 0, 0x10, 1},   {0x80, 0, 0, 0x10, 0},   {0x00, 0xFFFF, 4, 0x10, 0},
  };
  // The function takes b before a, the reverse of the table's columns.
  for (const auto& c : kStates) EXPECT_EQ(LinCondStateTest(c.bit, c.b, c.a, c.v), c.want) << c.bit;
}

TEST(LinCond, Chance) {
  Words always, half;
  // The first word is the base and the second the hits, so 7 out of 5 must hold on every draw and
  // 1 out of 2 on about half.
  Add(always, {0}, LCF_CHANCE, {5, 7});
  Add(half, {0}, LCF_CHANCE, {2, 1});
  for (int i = 0; i < 20; i++) EXPECT_GE(Match(always, Train(), 0), 0);
  // The seed is shared by the whole process, so it is put back at the end to leave other tests'
  // draws alone.
  int saved = GetRandomSeed();
  auto draw = [&](int seed) {
    SetRandomSeed(seed);
    std::vector<bool> r;
    for (int i = 0; i < 400; i++) r.push_back(Match(half, Train(), 0) >= 0);
    return r;
  };
  std::vector<bool> a = draw(77), b = draw(77);
  EXPECT_EQ(a, b);  // a fixed seed gives the same draws
  EXPECT_NE(a, draw(78));
  int hits = 0;
  for (bool x : a) hits += x;
  // For 400 even draws 200 hits are expected with a standard deviation of 10, so the bounds leave
  // wide room. The seed is fixed, so the count is the same in each run.
  EXPECT_GT(hits, 120);
  EXPECT_LT(hits, 280);
  SetRandomSeed(saved);
}

TEST(LinCond, EvalAppliesEachAction) {
  Words l;
  // The action words stand in the order of the checks below. A departure or trip group is a count
  // and then four words each: time, depot, track, slot. Hour 24 clears a slot, and slot 0 means
  // all six.
  Add(l, {4}, LCF_NEXT_LIN | LCF_LEN_RANGE | LCF_KIND | LCF_CAT | LCF_SETTING | LCF_NUMBER | LCF_RATE1 |
                  LCF_RATE2 | LCF_SWITCH08 | LCF_SWITCH04 | LCF_DEPARTURES | LCF_TRIPS | LCF_VMAX | LCF_SIGNED |
                  LCF_STOP_WAIT | LCF_DECISION,
      {9, 20u << 16 | 3, 2, 7, 4, 0x40000005, 150, 75, 1, 1,
       2, WT(kAll, 7, 30, 12), 3, 0x8002, 2, 24u << 16, 0, 0, 4,  // departures: slot 2 set, slot 4 cleared
       1, 24u << 16, 0, 0, 0,                                     // trips: all six cleared
       120000, uint32_t(-5), 600, 1, 1});
  uint32_t lin = 4, number = 33, a = 0, b = 0x08, kind = 1, cat = 1, lenFrom = 0, lenTo = 0, setting = 0, rate1 = 0,
           rate2 = 0, vmax = 0, wait = 0, decision = 2;
  int32_t sv = 0;
  // Non-zero start values tell a cleared slot from one left alone: slot 4 must become 0 and slot 1
  // must keep its 1.
  uint32_t depT[6] = {1, 2, 3, 4, 5, 6}, depD[6] = {1, 1, 1, 1, 1, 1}, depK[6] = {1, 1, 1, 1, 1, 1};
  uint32_t tripT[6] = {1, 2, 3, 4, 5, 6}, tripD[6] = {1, 1, 1, 1, 1, 1}, tripK[6] = {1, 1, 1, 1, 1, 1};
  LinCondVals v = {};
  v.lin = &lin, v.number = &number, v.stateA = &a, v.stateB = &b, v.kind = &kind, v.category = &cat;
  v.lenFrom = &lenFrom, v.lenTo = &lenTo, v.setting = &setting, v.rate1 = &rate1, v.rate2 = &rate2;
  v.vmax = &vmax, v.signedValue = &sv, v.stopWait = &wait, v.decision = &decision;
  v.depTime = depT, v.depDepot = depD, v.depTrack = depK, v.tripTime = tripT, v.tripDepot = tripD, v.tripTrack = tripK;
  // The result is 1 for a match, 0 for none and 2 for an empty list.
  ASSERT_EQ(EvalLinCond(l.data(), int(l.size()), &v), 1);
  EXPECT_EQ(lin, 9u);
  EXPECT_EQ(lenFrom, 3u);
  EXPECT_EQ(lenTo, 20u);
  EXPECT_EQ(kind, 2u);
  EXPECT_EQ(cat, 7u);
  EXPECT_EQ(setting, 4u);
  EXPECT_EQ(number, 0x40000005u);
  EXPECT_EQ(rate1, 150u);
  EXPECT_EQ(rate2, 75u);
  // The two switches work in opposite ways: the word 1 clears 0x08 but sets 0x04.
  EXPECT_EQ(b, 0x04u);  // 0x08 cleared by the first switch, 0x04 set by the second
  EXPECT_EQ(vmax, 120000u);
  EXPECT_EQ(sv, -5);
  EXPECT_EQ(wait, 600u);
  EXPECT_EQ(decision, 1u);
  EXPECT_EQ(depT[1], WT(kAll, 7, 30));  // seconds dropped
  EXPECT_EQ(depD[1], 3u);
  EXPECT_EQ(depK[1], 0x8002u);          // marker kept
  EXPECT_EQ(depT[3], 0u);
  EXPECT_EQ(depT[0], 1u);
  for (int k = 0; k < 6; k++) EXPECT_EQ(tripT[k] | tripD[k] | tripK[k], 0u);

  // no number part: the caller is told to keep the number; no match writes nothing
  Words keep;
  Add(keep, {4}, LCF_RATE1, {99});
  lin = 4;
  number = 33;
  ASSERT_EQ(EvalLinCond(keep.data(), int(keep.size()), &v), 1);
  EXPECT_EQ(number, 0u);
  lin = 5;
  number = 33;
  EXPECT_EQ(EvalLinCond(keep.data(), int(keep.size()), &v), 0);
  EXPECT_EQ(number, 33u);
  EXPECT_EQ(EvalLinCond(keep.data(), 0, &v), 2);
}

int gDepGlCalls = 0;
// Stands behind the existence question of the depot setting: depot 3 has tracks 1 and 2 and
// nothing else exists.
int DepGlExistsForTest(uint32_t depot, uint32_t track) {
  gDepGlCalls++;
  return depot == 3 && (track == 1 || track == 2);
}

TEST(LinCond, HoldAndDepotSettings) {
  SetLinCondDepGlTest(DepGlExistsForTest);
  static const struct {
    // In the first word 1 turns the setting on, 2 asks for the start flag and 4 says that a depot
    // and a track word follow. 7, 3, 2 is therefore depot 3, track 2 with the start flag.
    Words parts;
    uint32_t flag, a0, a1, dest;
  } kCases[] = {
      {{1}, LCF_HOLD, 0x0001, 0x0001, 0},         // to depot: hold changes nothing
      {{3}, LCF_HOLD, 0, 0x8400, 0},              // hold with start flag
      {{1}, LCF_HOLD, 0x8000, 0x0400, 0},         // hold without: start flag cleared
      {{0}, LCF_HOLD, 0x8400, 0, 0},              // release
      {{0}, LCF_DEPOT, 0, 0, 0},                  // not going to a depot: nothing
      {{0}, LCF_DEPOT, 0x8001, 0, 0},             // call back
      {{1}, LCF_DEPOT, 0x8400, 0x0001, 3 << 8 | 1},  // home track: hold ends
      {{7, 3, 2}, LCF_DEPOT, 0, 0x8001, 3 << 8 | 2},  // own depot track with start flag
      {{5, 9, 9}, LCF_DEPOT, 0, 0, 0},            // a depot track that does not exist: nothing
  };
  for (const auto& c : kCases) {
    Words l = {1, 0, c.flag};
    l.insert(l.end(), c.parts.begin(), c.parts.end());
    // The home is depot 3, track 1, which is what a depot setting without its own track must lead
    // to. The destination starts at 0, so 0 afterwards means that nothing was written.
    uint32_t lin = 1, a = c.a0, homeD = 3, homeT = 1, destD = 0, destT = 0;
    LinCondVals v = {};
    v.lin = &lin, v.stateA = &a, v.homeDepot = &homeD, v.homeTrack = &homeT, v.destDepot = &destD,
    v.destTrack = &destT;
    ASSERT_EQ(EvalLinCond(l.data(), int(l.size()), &v), 1);
    EXPECT_EQ(a, c.a1) << c.flag << " " << c.parts[0];
    EXPECT_EQ(destD << 8 | destT, c.dest) << c.flag << " " << c.parts[0];
  }
  // The hook is global and would otherwise stay in place for later tests.
  SetLinCondDepGlTest(nullptr);
}

TEST(LinCond, FindWithATime) {
  Words night, multi, chain, always;
  Add(night, {0}, LCF_TIMES, {1, WT(kAll, 22, 0), WT(kAll, 6, 0), 0});
  // two weekdays at 22:00: the stored to carries no day
  Add(multi, {0}, LCF_TIMES, {1, WT(Day(1) | Day(3), 22, 0), WT(0, 6, 0), 0});
  // Two windows that meet at 9:00 in one entry, for the walk from one window into the next.
  Add(chain, {0}, LCF_TIMES, {2, WT(Day(3), 8, 0), WT(Day(3), 9, 0), 0, WT(Day(3), 9, 0), WT(Day(3), 10, 0), 0});
  Add(always, {0}, 0, {});
  ClockAt clock(3, 23, 30);
  static const struct {
    const Words* list;
    uint32_t t;
    int want;
    uint32_t stop;
  } kCases[] = {
      {&night, WT(Day(4), 5, 0), 1, 0},
      {&night, WT(Day(4), 7, 0), 0, WT(Day(4), 6, 0)},  // stops holding on the next morning
      {&multi, WT(Day(4), 5, 0), 1, 0},
      {&multi, WT(Day(4), 7, 0), 0, WT(Day(4), 6, 0)},
      {&multi, WT(Day(6), 1, 0), 0, WT(Day(4), 6, 0)},
      {&always, WT(Day(2), 23, 0), 1, 0},  // holds all week: the walk ends
      {&always, WT(0, 3, 0), 1, 0},        // a time without a day: still ends
  };
  for (const auto& c : kCases) {
    // The call writes to the time when the entry stops holding before it, so each case works on a
    // copy.
    uint32_t t = c.t;
    EXPECT_EQ(FindLinCond(c.list->data(), int(c.list->size()), 1, &t, 0, 0, 0, 0, 0, 0, 0, 0), c.want)
        << std::hex << c.t;
    // On failure the time is set to the moment the entry first stops. For Day(6) 1:00 that is
    // still Day(4) 6:00, not a later gap.
    if (c.want == 0) {
      EXPECT_EQ(t, c.stop) << std::hex << c.t;
    }
  }
  // Without a time the clock's current time alone decides: 23:30 lies in the night window and
  // outside both windows of the chain.
  EXPECT_EQ(FindLinCond(night.data(), int(night.size()), 1, nullptr, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(FindLinCond(chain.data(), int(chain.size()), 1, nullptr, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  {
    ClockAt morning(3, 8, 30);
    uint32_t t = WT(Day(3), 9, 30);
    EXPECT_EQ(FindLinCond(chain.data(), int(chain.size()), 1, &t, 0, 0, 0, 0, 0, 0, 0, 0), 1);  // across the border
    t = WT(Day(3), 10, 30);
    EXPECT_EQ(FindLinCond(chain.data(), int(chain.size()), 1, &t, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(t, WT(Day(3), 10, 0));
  }
}

TEST(LinCond, EntrySizesAndChecks) {
  Words l;
  // Four words for the count, two lines and flags, seven for two windows with their count, two for
  // one value, and three for the depot setting, whose 5 contains the 4 that announces depot and
  // track.
  Add(l, {1, 2}, LCF_TIMES | LCF_VALUES | LCF_DEPOT, {2, 1, 2, 0, 3, 4, 0, 1, 7, 5, 3, 4});
  // The trips stand before the depot setting, and the setting 1 lacks the 4, so it takes a single
  // word.
  Add(l, {0}, LCF_DEPOT | LCF_TRIPS, {1, 1, 2, 3, 4, 1});
  EXPECT_EQ(LinCondEntrySize(l.data(), NV_CURRENT), 4 + 7 + 2 + 3);
  EXPECT_EQ(LinCondEntryEnd(l.data(), 0, NV_CURRENT), 16);
  EXPECT_EQ(LinCondEntrySize(l.data() + 16, NV_CURRENT), 3 + 5 + 1);
  EXPECT_EQ(LinCondCheck(l.data(), int(l.size()), NV_CURRENT), 0);
  // two-word windows before repetition words
  Words old;
  // In this version a window has no repetition word, so two windows take 5 words with their count,
  // and the next entry starts at 9 instead of 11.
  Add(old, {1}, LCF_TIMES | LCF_NEXT_LIN, {2, 1, 2, 3, 4, 9});
  Add(old, {2}, 0, {});
  EXPECT_EQ(LinCondEntrySize(old.data(), 0x3855), 3 + 5 + 1);
  EXPECT_EQ(LinCondEntryIndex(old.data(), 1), 9);
  EXPECT_EQ(LinCondCheck(old.data(), int(old.size()), 0x3855), 0);

  // 2 is a count out of bounds, 3 an entry that runs past the end and 4 an unknown flag. A length
  // below 0 or above 1500 gives 1.
  static const struct {
    Words w;
    int want;
  } kBad[] = {
      {{0, LCF_NEXT_LIN, 5}, 2},               // no line ids
      {{41}, 2},                               // too many line ids
      {{1, 3, LCF_TIMES, 0}, 2},               // no windows
      {{1, 3, LCF_TIMES, 41}, 2},              // too many windows
      {{1, 3, LCF_VALUES, 2, 5}, 3},           // the values run past the end
      {{1, 3}, 3},                             // no flags word
      {{1, 3, LCF_DEPOT, 4, 1}, 3},            // depot and track missing
      {{1, 3, 0x20000000}, 4},                 // unknown flag
      {{1, 3, LCF_TRIPS, 0xFFFFFFFF}, 2},      // a count far out of bounds
  };
  for (const auto& c : kBad) {
    EXPECT_EQ(LinCondCheck(c.w.data(), int(c.w.size()), NV_CURRENT), c.want) << c.w.size();
    // Matching must refuse a damaged list as a whole, not read on with a wrong count.
    EXPECT_EQ(MatchLinCond(c.w.data(), int(c.w.size()), 3, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
  }
  // The list has just 25 words, so the length has to be refused before any word is read by it.
  EXPECT_EQ(LinCondCheck(l.data(), 1501, NV_CURRENT), 1);
  EXPECT_EQ(LinCondCheck(l.data(), -1, NV_CURRENT), 1);
}

TEST(LinCond, Overlaps) {
  // The lists read 5 and 10 to 20, then 21, then 15 and 30. 15 falls into the range, so a and c
  // overlap. An empty list gives 2, a result of its own.
  const uint32_t a[] = {4, 5, 10, 0xFFFFFFFF, 20}, b[] = {1, 21}, c[] = {2, 15, 30}, empty[] = {0};
  EXPECT_EQ(LinCondValListsOverlap(a, b), 0);
  EXPECT_EQ(LinCondValListsOverlap(a, c), 1);
  EXPECT_EQ(LinCondValListsOverlap(a, empty), 2);
  static const struct {
    uint32_t a0, a1, b0, b1;
    int want;
  } kCounts[] = {
      {LCOP_EQ, 5, LCOP_GT, 3, 1},
      {LCOP_GT, 3, LCOP_EQ, 5, 1},  // the probe lies at B's bound
      {LCOP_LT, 3, LCOP_GT, 3, 0},
      {LCOP_NE, 3, LCOP_NE, 5, 1},
      {LCOP_EQ, 6u << 16 | 4, LCOP_EQ, 9u << 16 | 6, 1},
      {LCOP_EQ, 6u << 16 | 4, LCOP_EQ, 9u << 16 | 7, 0},
  };
  // EQ 4 to 6 and EQ 6 to 9 share the 6, while 7 to 9 leaves nothing in common.
  for (const auto& k : kCounts) {
    const uint32_t ca[] = {k.a0, k.a1}, cb[] = {k.b0, k.b1};
    EXPECT_EQ(LinCondCountCmpsOverlap(ca, cb), k.want) << k.a0 << " " << k.b0;
  }
  // Lengths move in steps of 32, so nothing lies above 32 and below 64. With GE the 32 itself fits
  // both.
  const uint32_t la[] = {LCOP_LT, 64}, lb[] = {LCOP_GT, 32}, lc[] = {LCOP_GE, 32};
  EXPECT_EQ(LinCondLengthCmpsOverlap(la, lb), 0);
  EXPECT_EQ(LinCondLengthCmpsOverlap(la, lc), 1);
}

TEST(LinCond, ListKinds) {
  EXPECT_EQ(LinCondKindActions(LCK_PLAIN), 0u);
  EXPECT_EQ(LinCondKindActions(LCK_DWX), LCF_ACTIONS);
  EXPECT_EQ(LinCondKindActions(LCK_TP) & (LCF_HOLD | LCF_DEPOT | LCF_DECISION), 0u);
  EXPECT_NE(LinCondKindActions(LCK_TP) & LCF_TRIPS, 0u);
  EXPECT_EQ(LinCondKindActions(LCK_RP), uint32_t(LCF_NEXT_LIN | LCF_NUMBER));
  // An unknown list kind allows no action.
  EXPECT_EQ(LinCondKindActions(9), 0u);
}

}  // namespace
