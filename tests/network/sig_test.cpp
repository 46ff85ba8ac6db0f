// Signal installations and elements: the number space, names, the evaluator, aspects, requests and
// releases by trains, schedules and delayed reversals, blinking and the bell.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "objects/hst.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/dispflags.h"
#include "sim/uhr.h"

namespace {

// Cell codes of the element groups (low 9 bits = group * 8 + direction).
const CellCode kMainProceed = 55 * 8, kMainStop = 56 * 8;            // type 1
const CellCode kDistProceed = 53 * 8, kDistCaution = 54 * 8;         // type 2
const CellCode kComboProceed = 50 * 8, kComboCaution = 51 * 8, kComboStop = 52 * 8;  // type 3
const CellCode kBellOpen = 57 * 8, kBellStop = 58 * 8;               // type 4
const CellCode kTrigger = 49 * 8;                                    // type 10

struct Bell {
  int x, y, z, slot;
};
std::vector<Bell> gBells;
std::vector<int> gRedraws;
int gPartMask = 0;

void RecordBell(int x, int y, int z, int slot) { gBells.push_back({x, y, z, slot}); }
void RecordRedraw(int, int y, int, int flags) { gRedraws.push_back(y * 10 + flags); }
int PartMask(CellCode, int) { return gPartMask; }

class SigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(SigInit(), 0);
    GetUhrState(&saved_);
    SigHooks h{};
    h.bell = RecordBell;
    h.redraw = RecordRedraw;
    h.partMask = PartMask;
    SetSigHooks(&h);
    gBells.clear();
    gRedraws.clear();
    gPartMask = 0;
    SetSigBlink(1);
  }
  void TearDown() override {
    SigClear();
    NetzClear();
    SetSigHooks(nullptr);
    SetUhrState(&saved_);
  }

  static void Clock(int day, int h, int m, int s) {
    UhrState u;
    GetUhrState(&u);
    u.weekday = (uint8_t)day, u.hour = (uint8_t)h, u.minute = (uint8_t)m, u.second = (uint8_t)s;
    SetUhrState(&u);
  }

  /** A new installation; its number. */
  static uint32_t Anl(const wchar_t* name, int max = 1, int threshold = 1, const std::vector<uint8_t>& sched = {},
                      uint32_t hold = 0, uint8_t schedFlags = 1) {
    SigAnlData d{};
    d.name = name;
    d.max = max, d.threshold = threshold;
    d.schedLen = (int32_t)sched.size(), d.sched = sched.data(), d.hold = hold, d.schedFlags = schedFlags;
    uint32_t nr = 0;
    EXPECT_EQ(SetSigAnl(0, &d, &nr), 0) << name;
    return nr;
  }

  /** An element on a cell showing code, with its condition and lists; its record. */
  static SigElemRec* Elem(int x, CellCode code, const wchar_t* name, std::vector<uint32_t> tokens,
                          std::vector<int32_t> a = {}, std::vector<int32_t> b = {}, uint32_t flags = 0,
                          uint32_t link = 0, int32_t state = 0) {
    SetNetz(x, 10, 0, code);
    EXPECT_EQ(NewSigElem(x, 10, 0, state, code), 0);
    SigElemData d{};
    d.name = name;
    d.type = SigElemType(code);
    d.flags = flags;
    d.tokenCount = (int32_t)tokens.size(), d.tokens = tokens.data();
    d.listACount = (int32_t)a.size(), d.listA = a.data();
    d.listBCount = (int32_t)b.size(), d.listB = b.data();
    d.link = link;
    d.delayA = d.delayB = 30;
    EXPECT_EQ(SetSigElemData(x, 10, 0, &d), 0) << name;
    return FindSigElemAt(x, 10, 0);
  }

  /** Gives the element at (x, 10) a line condition and depot-track pairs with their flags. */
  static void Selects(int x, uint32_t flags, const std::vector<uint32_t>& lc, const std::vector<uint32_t>& pairs = {}) {
    SigElemData d{};
    ASSERT_NE(GetSigElemData(x, 10, 0, &d), 0);
    d.flags |= flags;
    d.linCondLen = (int32_t)lc.size(), d.linCond = lc.data();
    d.pairCount = (int32_t)pairs.size(), d.pairs = pairs.data();
    ASSERT_EQ(SetSigElemData(x, 10, 0, &d), 0);
  }

  UhrState saved_;
};

TEST_F(SigTest, EvaluatorTable) {
  uint32_t a = Anl(L"A"), b = Anl(L"B");
  ForceSigAnl(FindSigAnl(b), 1);  // A free, B occupied
  const uint32_t n5 = SIGT_NUMBER | 5, n7 = SIGT_NUMBER | 7, n0 = SIGT_NUMBER, n200 = SIGT_NUMBER | 200;
  struct Case {
    std::vector<uint32_t> t;
    uint32_t want;
  } cases[] = {
      {{}, 3},
      {{a}, 3},
      {{a, SIGT_AND, b}, 2},
      {{a, SIGT_OR, b}, 3},
      {{SIGT_NOT, a}, 2},
      {{SIGT_NOT, SIGT_OPEN, a, SIGT_AND, b, SIGT_CLOSE}, 3},
      {{SIGT_OPEN, a}, 0},                      // a missing ")"
      {{a, SIGT_CLOSE}, 0},                     // does not end at the end
      {{0x1000013}, 0},                         // an unknown token
      {{0x3FFFF}, 0},                           // a number that names nothing
      {{n5}, 0},                                // a number is no truth value
      {{n5, SIGT_LT, n7}, 3},
      {{n7, SIGT_LE, n5}, 2},
      {{n5, SIGT_EQ, n5}, 3},
      {{n5, SIGT_NE, n5}, 2},
      {{n7, SIGT_DIV, n0, SIGT_EQ, n0}, 0},     // 7 / 0
      {{n7, SIGT_MOD, n0, SIGT_EQ, n0}, 0},
      {{n200, SIGT_MUL, n200, SIGT_GT, n0}, 0}, // beyond 32767
      {{n5, SIGT_SUB, n7, SIGT_EQ, SIGT_MINUS, SIGT_NUMBER | 2}, 3},
      {{n5, SIGT_ADD, n7, SIGT_MUL, SIGT_NUMBER | 2, SIGT_EQ, SIGT_NUMBER | 19}, 3},
      {{a, SIGT_AND, n5}, 0},                   // a number where a truth value is needed
      {{SIGT_MINUS, a}, 0},
      {{a, SIGT_AND}, 0},                       // the list ends where an operand is needed
      {{SIGT_NOT, SIGT_NOT, a}, 0},             // one operator before a primary
      {{SIGT_MINUS, SIGT_MINUS, n5, SIGT_EQ, n5}, 0},
      {{SIGT_NOT, SIGT_MINUS, n5}, 0},
      {{0x1000000 | n5, SIGT_LT, n7}, 3},       // any token with the number bit is a number
  };
  for (const Case& c : cases) {
    std::wstring s;
    for (uint32_t t : c.t) s += std::to_wstring(t) + L" ";
    EXPECT_EQ(SigCondEval((int)c.t.size(), c.t.data()), c.want) << std::string(s.begin(), s.end());
  }
  int after = -1;
  const uint32_t expr[] = {SIGT_NUMBER | 3, SIGT_ADD, SIGT_NUMBER | 4, SIGT_CLOSE};
  EXPECT_EQ(SigCondExpr(expr, 0, 4, &after), SIGT_NUMBER | 7);
  EXPECT_EQ(after, 3);
}

TEST_F(SigTest, AspectTableGoldenValues) {
  struct Case {
    int type, state, want;
  } cases[] = {{1, 3, 2},  {1, 4, 10}, {1, 5, 6},   {1, 42, 1}, {1, 66, 2}, {2, 66, 1}, {3, 66, 1},
               {3, 48, 2}, {2, 60, 2}, {4, 3, 10},  {10, 7, 4}, {1, 243, 4}, {1, 195, 2}, {1, 242, 0},
               {1, 0, 1},  {4, 0, 1},  {10, 0, 0},  {1, 191, 6}, {3, 177, 1}};
  for (const Case& c : cases) EXPECT_EQ(SigAspect(c.type, c.state), c.want) << c.type << "," << c.state;
}

TEST_F(SigTest, TypesAndClassesOfCodes) {
  int lo, hi;
  EXPECT_EQ(SigElemType(kTrigger, &lo, &hi), 10);
  EXPECT_EQ(hi, 11);
  EXPECT_EQ(SigElemType(kMainStop | 0x1C00, &lo, &hi), 1);
  EXPECT_EQ(lo, 6);
  EXPECT_EQ(SigElemType(kMainStop | CC_FLAG), 0);  // the flag makes it no element code
  EXPECT_EQ(SigCodeAspect(kComboCaution), 4);
  EXPECT_EQ(SigCodeAspect(kBellStop + 3), 2);
  EXPECT_FALSE(IsSigElemCode(kTrigger));
}

TEST_F(SigTest, LinkedElementShowsCaution) {
  uint32_t i1 = Anl(L"I1"), i2 = Anl(L"I2");
  ForceSigAnl(FindSigAnl(i2), 1);
  SigElemRec* ahead = Elem(1, kMainStop, L"Ahead", {i2});
  SigElemRec* combo = Elem(2, kComboStop + 2, L"Combo", {i1}, {}, {}, 0, ahead->nr);
  // Its own condition holds, the element ahead shows stop: one group back, to caution, direction kept.
  EXPECT_EQ(GetNetz(2, 10, 0), kComboCaution + 2);
  ForceSigAnl(FindSigAnl(i2), 0);  // the element ahead clears, and with it the linked one
  EXPECT_EQ(GetNetz(1, 10, 0), kMainProceed);
  EXPECT_EQ(GetNetz(2, 10, 0), kComboProceed + 2);
  ForceSigAnl(FindSigAnl(i1), 1);
  EXPECT_EQ(GetNetz(2, 10, 0), kComboStop + 2);
  // A distant signal without a link always shows proceed; with one whose condition is false, caution.
  SigElemRec* dist = Elem(3, kDistCaution, L"Dist", {});
  EXPECT_EQ(GetNetz(3, 10, 0), kDistProceed);
  ForceSigAnl(FindSigAnl(i2), 1);
  SigElemData d{};
  ASSERT_EQ(GetSigElemData(3, 10, 0, &d), 2);
  d.link = ahead->nr;
  ASSERT_EQ(SetSigElemData(3, 10, 0, &d), 0);
  EXPECT_EQ(GetNetz(3, 10, 0), kDistCaution);
  EXPECT_EQ(CountSigElemLinks(ahead->nr), 2);
  (void)combo, (void)dist;
}

TEST_F(SigTest, RequestsAndReleases) {
  uint32_t nr = Anl(L"R", 3, 2);
  SigAnlRec* a = FindSigAnl(nr);
  a->count = 1;
  EXPECT_EQ(RequestSigAnl(a, 5), 6);
  EXPECT_EQ(a->count, 3);
  EXPECT_EQ(a->state, SIG_OCCUPIED);
  EXPECT_EQ(RequestSigAnl(a, 1), 12);
  EXPECT_EQ(ReleaseSigAnl(a, 1), 1);
  EXPECT_EQ(ReleaseSigAnl(a, 1), 0);
  EXPECT_EQ(ReleaseSigAnl(a, 1), 3);
  EXPECT_EQ(ReleaseSigAnl(a, 1), 12);
  EXPECT_EQ(a->count, 0);
  a->state = 1;
  EXPECT_EQ(RequestSigAnl(a, 1), 13);
}

TEST_F(SigTest, TrainsAgainstMaximumAndThreshold) {
  uint32_t blk = Anl(L"Block", 2, 2);
  SigElemRec* sig = Elem(1, kMainProceed, L"Sig", {blk});
  Elem(2, kTrigger, L"In", {}, {(int32_t)blk}, {-(int32_t)blk});
  SigZugIn train{};
  struct Step {
    int mode, n, want, count, state;
  } steps[] = {
      {STM_ELEM10 | STM_DIR_A, 1, 0, 1, SIG_FREE},      // first train enters: below the threshold
      {STM_ELEM10 | STM_DIR_A, 1, 0, 2, SIG_OCCUPIED},  // second train: occupied
      {STM_ELEM10 | STM_DIR_A, 1, 0, 2, SIG_OCCUPIED},  // a third is cut at the maximum
      {STM_ELEM10, 1, 0, 1, SIG_FREE},                  // one leaves through list B
      {STM_ELEM10, 3, 0, 0, SIG_FREE},                  // not counted: n is one
      {STM_ELEM10, 0, 1, 0, SIG_FREE},                  // nothing to do
      {STM_ELEM, 1, 0, 0, SIG_FREE},                    // the element at the cell has empty lists
      {STM_ELEM | STM_ELEM10, 1, 7, 0, SIG_FREE},       // there: the types 1..4 table, at x 2 none
  };
  int x = 2;
  for (const Step& s : steps) {
    if (s.mode == STM_ELEM) x = 1;
    EXPECT_EQ(TriggerSigAnl(x, 10, 0, &train, 0, s.n, s.mode), s.want) << s.mode << " " << s.n;
    EXPECT_EQ(FindSigAnl(blk)->count, s.count);
    EXPECT_EQ(FindSigAnl(blk)->state, s.state);
    x = 2;
  }
  EXPECT_EQ(GetNetz(1, 10, 0), kMainProceed);
  TriggerSigAnl(2, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A);
  TriggerSigAnl(2, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A);
  EXPECT_EQ(GetNetz(1, 10, 0), kMainStop);
  (void)sig;
}

TEST_F(SigTest, RestrictedAndCountedElements) {
  uint32_t nr = Anl(L"Yard", 5, 3);
  Elem(3, kTrigger, L"Restr", {}, {(int32_t)nr}, {}, SEF_RESTRICTED);
  Elem(4, kTrigger, L"Count", {}, {(int32_t)nr}, {}, SEF_COUNTED);
  SigZugIn train{};
  EXPECT_EQ(TriggerSigAnl(3, 10, 0, &train, 0, 4, STM_ELEM10 | STM_DIR_A), 514);
  EXPECT_EQ(FindSigAnl(nr)->count, 0);
  EXPECT_EQ(TriggerSigAnl(3, 10, 0, &train, 0, 4, STM_ELEM10 | STM_DIR_A | STM_RESTRICTED), 512);
  EXPECT_EQ(FindSigAnl(nr)->count, 1);  // a restricted element acts for one unit
  EXPECT_EQ(TriggerSigAnl(4, 10, 0, &train, 0, 3, STM_ELEM10 | STM_DIR_A), 256);
  EXPECT_EQ(FindSigAnl(nr)->count, 4);
  EXPECT_EQ(FindSigAnl(nr)->state, SIG_OCCUPIED);
  EXPECT_EQ(TriggerSigAnl(4, 10, 0, &train, 0, 0, STM_ELEM10 | STM_DIR_A), 257);
  // A line condition that excludes a line: that line's trains pass by.
  Selects(4, SEF_LIN_EXCLUDE, {1, 77, 0});
  train.lin = 77;
  EXPECT_EQ(TriggerSigAnl(4, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A), 256 + 5);
  train.lin = 78;
  EXPECT_EQ(TriggerSigAnl(4, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A), 256);
  // Depot mode without depots: no such track.
  train.depGl = 1 | 2 << 16;
  EXPECT_EQ(TriggerSigAnl(0, 0, 0, &train, 0, 1, STM_LEAVE), 8);
}

// The line rows of the line list: a call with x of -1 continues the walk, and before any walk (the fixture
// has just cleared the module) it starts at the head.
TEST_F(SigTest, LineRowsWalkFromTheHead) {
  uint32_t nr = Anl(L"Block", 5, 5);
  Elem(6, kTrigger, L"E6", {}, {(int32_t)nr});
  Elem(7, kTrigger, L"E7", {}, {(int32_t)nr});
  Elem(8, kTrigger, L"E8", {}, {(int32_t)nr});
  Selects(6, SEF_LIN_SELECT, {1, 77, 0});
  Selects(8, SEF_LIN_SELECT, {1, 77, 0});
  auto next = [](int x1) {
    wchar_t name[SIG_NAME_MAX + 1] = L"";
    int x = 0, y = 0, z = 0;
    return FindNextSigByLin(77, x1, 0, -4, 100, 100, 0, name, &x, &y, &z) ? x : 0;
  };
  EXPECT_EQ(next(-1), 6);
  EXPECT_EQ(next(-1), 8);
  EXPECT_EQ(next(-1), 0);
  EXPECT_EQ(next(-1), 0);
  EXPECT_EQ(next(0), 6);  // any other x starts again
}

// "All lines but 77": once line 77 is deleted its list is empty, and the element excludes no line, as its
// report says, instead of ignoring every train. The same for the exclude box ticked with no line given.
TEST_F(SigTest, ExcludingAnEmptyLineConditionExcludesNoTrain) {
  uint32_t nr = Anl(L"Block", 5, 5);
  Elem(6, kTrigger, L"Excl", {}, {(int32_t)nr});
  Selects(6, SEF_LIN_EXCLUDE, {1, 77, 0});
  SigZugIn train{};
  train.lin = 78;
  EXPECT_EQ(TriggerSigAnl(6, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A), 0);
  DelSigLins(77);
  const SigElemRec* e = FindSigElemAt(6, 10, 0);
  ASSERT_EQ(e->linCondLen, 0);
  ASSERT_NE(e->flags & SEF_LIN_EXCLUDE, 0u);
  EXPECT_EQ(MatchSigElem(e, &train), 1);
  EXPECT_EQ(TriggerSigAnl(6, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A), 0);
  EXPECT_EQ(FindSigAnl(nr)->count, 2);
}

// "Line 5 only, not from depot track 1:1": once that track is deleted the element excludes no depot track,
// and its line condition still decides for a train from any other track.
TEST_F(SigTest, ExcludingNoDepotTrackLeavesTheLinesToDecide) {
  uint32_t nr = Anl(L"Gate", 5, 5);
  Elem(7, kTrigger, L"Dep", {}, {(int32_t)nr});
  Selects(7, SEF_LIN_SELECT | SEF_DEP_EXCLUDE, {1, 5, 0}, {1, 1});
  const SigElemRec* e = FindSigElemAt(7, 10, 0);
  SigZugIn train{};
  train.depGl = 2 | 3 << 16;
  const struct {
    uint32_t lin;
    int applies;
  } cases[] = {{5, 1}, {7, 0}};
  for (int round = 0; round < 2; round++) {
    for (const auto& c : cases) {
      train.lin = c.lin;
      EXPECT_EQ(MatchSigElem(e, &train), c.applies) << "line " << c.lin << (round ? " after the delete" : "");
    }
    DelSigDepGl(1, 1);
    ASSERT_EQ(e->pairCount, 0);
  }
  train.depGl = 1 | 1 << 16;  // the deleted track itself: nothing excludes it any more
  train.lin = 5;
  EXPECT_EQ(MatchSigElem(e, &train), 1);
}

TEST_F(SigTest, TrainChecksByAspect) {
  uint32_t nr = Anl(L"T");
  SigElemRec* e = Elem(5, kMainProceed, L"Main", {nr}, {}, {}, SEF_EXTRA);
  SigZugIn train{};
  int32_t v = 0;
  EXPECT_EQ(SigElemTrainCheckNr(e->nr, &train, &v), 0);
  ForceSigAnl(FindSigAnl(nr), 1);
  e->extraValue = 123;
  EXPECT_EQ(SigElemTrainCheckNr(e->nr, &train, &v), 2);
  EXPECT_EQ(v, 123);
  EXPECT_EQ(SigElemTrainCheckNr(nr, &train, &v), 11);  // an installation's number is no element
  uint32_t flags = 0;
  EXPECT_EQ(SigElemAppliesAt(5, 10, 0, &train, &flags), 0);
  EXPECT_EQ(flags, (uint32_t)SEF_EXTRA);
  EXPECT_EQ(SigElemAppliesAt(6, 10, 0, &train, &flags), 11);
  EXPECT_EQ(SigElemValueAt(6, 10, 0, &train, &flags), -1);
}

TEST_F(SigTest, ScheduleAtEightWithHold) {
  Clock(1, 7, 0, 0);
  uint32_t nr = Anl(L"Sched", 1, 1, {127, 8, 0, 254, 255, 0}, 60);
  uint32_t plain = Anl(L"NoHold", 1, 1, {127, 8, 0, 254, 255, 0}, 0);
  struct Step {
    int h, m, s, state, plainState;
  } steps[] = {{7, 59, 59, SIG_FREE, SIG_FREE},
               {8, 0, 0, SIG_OCCUPIED, SIG_OCCUPIED},
               {8, 0, 59, SIG_OCCUPIED, SIG_OCCUPIED},
               {8, 1, 0, SIG_FREE, SIG_OCCUPIED}};
  for (const Step& s : steps) {
    Clock(1, s.h, s.m, s.s);
    SigSaZeitTick();
    EXPECT_EQ(GetSigAnlState(nr), s.state) << s.h << ":" << s.m << ":" << s.s;
    EXPECT_EQ(GetSigAnlState(plain), s.plainState);
  }
}

TEST_F(SigTest, ScheduleAtTheWeeksEndAndCoincidentMoments) {
  // Day 7 at 23:59:59 with a hold of 2 seconds: released on day 1 at 00:00:01.
  Clock(7, 23, 0, 0);
  uint32_t last = Anl(L"Last", 1, 1, {64, 23, 59, 0xC0 + 59, 254, 255, 0}, 2);
  // Moments at 08:00 and 08:01 with a hold of 60: at 08:01 the second moment and the hold's end meet.
  uint32_t both = Anl(L"Both", 1, 1, {127, 8, 0, 1, 254, 255, 0}, 60);
  Clock(7, 23, 59, 59);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(last), SIG_OCCUPIED);
  Clock(1, 0, 0, 1);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(last), SIG_FREE);
  Clock(1, 8, 0, 0);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(both), SIG_OCCUPIED);
  Clock(1, 8, 1, 0);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(both), SIG_OCCUPIED);  // coincident: nothing changes
  Clock(1, 8, 2, 0);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(both), SIG_FREE);
  // A schedule that releases at its moments (flags bit 0 clear) requests after the hold.
  FindSigAnl(both)->sched->flags = 0;
  Clock(2, 8, 1, 0);
  SigSaZeitRecalc();
  Clock(2, 8, 2, 0);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(both), SIG_OCCUPIED);
}

TEST_F(SigTest, DelayedReversal) {
  uint32_t nr = Anl(L"Delay", 2, 1);
  Elem(7, kTrigger, L"D", {}, {(int32_t)nr}, {}, SEF_DELAYED);
  SigZugIn train{};
  Clock(3, 10, 0, 0);
  EXPECT_EQ(TriggerSigAnl(7, 10, 0, &train, 0, 1, STM_ELEM10 | STM_DIR_A), 0);
  EXPECT_EQ(GetSigAnlState(nr), SIG_OCCUPIED);
  SigElemRec* e = FindSigElemAt(7, 10, 0);
  EXPECT_EQ(e->pendA.hour, 10);
  EXPECT_EQ(e->pendA.second, 30);
  EXPECT_EQ(e->pendCountA, 1);
  Clock(3, 10, 0, 29);
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(nr), SIG_OCCUPIED);
  Clock(5, 10, 0, 30);  // another day: only the time of day counts
  SigSaZeitTick();
  EXPECT_EQ(GetSigAnlState(nr), SIG_FREE);
  EXPECT_EQ(e->pendA.hour, 255);
  EXPECT_EQ(e->pendCountA, 0);
}

TEST_F(SigTest, BlinkPhasesAndTheBellOncePerCycle) {
  gPartMask = 8;
  Elem(8, kBellStop, L"Bell", {}, {}, {}, 0, 0, 5);
  Elem(9, kBellStop, L"Quiet", {}, {}, {}, 0, 0, 20);
  // Without a condition the bell opens at once; stop it again by hand.
  SetNetz(8, 10, 0, kBellStop);
  SetNetz(9, 10, 0, kBellStop);
  SigBlinkReset();
  SigElemRec* e = FindSigElemAt(8, 10, 0);
  EXPECT_EQ(e->blink, 9);
  gBells.clear();
  std::string phases;
  for (int i = 0; i < 20; i++) {
    SigBlinkTick();
    int phase = 0;
    GetSigElemState(8, 10, 0, &phase, 1);
    phases += char('0' + phase);
  }
  EXPECT_EQ(phases, "11114444411111444441");
  ASSERT_EQ(gBells.size(), 2u);  // once per second, only for the state below 16
  EXPECT_EQ(gBells[0].x, 8);
  EXPECT_EQ(gBells[0].slot, 10);
  // With the blink switch off nothing blinks or redraws.
  SetSigBlink(0);
  gRedraws.clear();
  int before = e->blink;
  SigBlinkTick();
  SigTimerTick();
  EXPECT_EQ(e->blink, before);
  EXPECT_TRUE(gRedraws.empty());
  SetSigBlink(1);
}

TEST_F(SigTest, TransitionTimerAndRedraws) {
  gPartMask = 2 | 4;
  uint32_t nr = Anl(L"Tr");
  Elem(11, kMainProceed, L"Timed", {nr});
  gRedraws.clear();
  ForceSigAnl(FindSigAnl(nr), 1);
  SigElemRec* e = FindSigElemAt(11, 10, 0);
  EXPECT_EQ(e->timer, 20);
  EXPECT_EQ(gRedraws, (std::vector<int>{103, 91, 81}));  // the cell and the two above it
  int phase = 0;
  GetSigElemState(11, 10, 0, &phase, 1);
  EXPECT_EQ(phase, 3);
  for (int i = 0; i < 10; i++) SigTimerTick();
  GetSigElemState(11, 10, 0, &phase, 1);
  EXPECT_EQ(phase, 2);
  for (int i = 0; i < 10; i++) SigTimerTick();
  EXPECT_EQ(e->timer, -1);
  GetSigElemState(11, 10, 0, &phase, 1);
  EXPECT_EQ(phase, 1);
  // A substitute state unless shown as it is.
  e->flags |= SEF_SUBSTITUTE;
  e->state = 5;
  EXPECT_EQ(GetSigElemState(11, 10, 0, nullptr, 0), 243);
  e->state = 4;
  EXPECT_EQ(GetSigElemState(11, 10, 0, nullptr, 0), 244);
  EXPECT_EQ(GetSigElemState(11, 10, 0, nullptr, 1), 4);
  SetShowSige(1);
  EXPECT_EQ(GetSigElemState(11, 10, 0, nullptr, 0), 4);
  SetShowSige(0);
}

TEST_F(SigTest, NamesAndLimits) {
  uint32_t a = Anl(L"Alpha");
  Anl(L"Beta");
  SigAnlData d{};
  d.max = 1, d.threshold = 1;
  d.name = L"  ALPHA";
  EXPECT_EQ(SetSigAnl(0, &d), 3);  // also when creating
  d.name = L"beta";
  EXPECT_EQ(SetSigAnl(a, &d), 3);
  Elem(12, kMainProceed, L"Sig12", {});
  d.name = L"sig12";
  EXPECT_EQ(SetSigAnl(a, &d), 4);
  d.name = L"Alpha";
  d.max = 2, d.threshold = 3;
  EXPECT_EQ(SetSigAnl(a, &d), 14);
  d.threshold = 1, d.count = 3;
  EXPECT_EQ(SetSigAnl(a, &d), 13);
  d.max = 0;
  EXPECT_EQ(SetSigAnl(a, &d), 11);
  d.max = 1, d.count = 0, d.threshold = 0;
  EXPECT_EQ(SetSigAnl(a, &d), 12);
  EXPECT_EQ(SetSigAnl(SIG_NR_MAX + 1, &d), 2);
  EXPECT_EQ(FindSigName(L"beta"), (int32_t)NextSigAnl(a));
  EXPECT_EQ(GetPrevSigAnl(NextSigAnl(a)), a);
  EXPECT_EQ(GetPrevSigAnl(a), 0u);
  EXPECT_LT(FindSigName(L"SIG12"), 0);

  // Default names: the letter of the type, then the next free number; a clash takes the long form.
  const wchar_t* letters = GetText(14140);
  ASSERT_GE(wcslen(letters), 6u);
  uint32_t next = NextFreeSigNr();
  wchar_t want[32], name[32];
  swprintf(want, 32, L"%c%u", letters[2], next);
  ASSERT_EQ(MakeSigElemName(name, 1), 0);
  EXPECT_STREQ(name, want);
  // An installation named for the number after the next takes the next one: that name is then in use.
  d = SigAnlData{};
  swprintf(want, 32, L"%c%u", letters[2], next + 1);
  d.name = want, d.max = d.threshold = 1;
  uint32_t taken = 0;
  ASSERT_EQ(SetSigAnl(0, &d, &taken), 0);
  EXPECT_EQ(taken, next);
  ASSERT_EQ(NextFreeSigNr(), next + 1);
  ASSERT_EQ(MakeSigElemName(name, 1), 0);
  wchar_t longForm[32];
  swprintf(longForm, 32, L"%c_%06u_00", letters[2], next + 1);
  EXPECT_STREQ(name, longForm);
}

TEST_F(SigTest, DeletingInstallationsAndElements) {
  uint32_t used = Anl(L"Used"), listed = Anl(L"Listed");
  Elem(13, kMainProceed, L"E13", {used}, {(int32_t)listed, (int32_t)used}, {-(int32_t)listed});
  EXPECT_EQ(DeleteSigAnl(used), 2);
  EXPECT_EQ(DeleteSigAnl(listed), 0);
  SigElemRec* e = FindSigElemAt(13, 10, 0);
  ASSERT_EQ(e->listACount, 1);
  EXPECT_EQ(e->listA[0], (int32_t)used);
  EXPECT_EQ(e->listBCount, 0);
  EXPECT_EQ(DeleteSigAnl(listed), 1);
  // A condition naming no installation is refused and changes nothing.
  SigElemData d{};
  ASSERT_EQ(GetSigElemData(13, 10, 0, &d), 1);
  const uint32_t dangling[] = {listed};
  d.tokens = dangling, d.tokenCount = 1;
  EXPECT_EQ(SetSigElemData(13, 10, 0, &d), 3);
  EXPECT_EQ(e->tokens[0], used);
  // Deleting the last element of the current installation deletes it too.
  ASSERT_EQ(SetCurSigAnl(1, used), 0);
  EXPECT_EQ(CountSigAnlUsers(used, nullptr, 0), 1);
  // A stop that consults the element loses the reference with it.
  ASSERT_EQ(SetHst(40, 10, 0, 0, nullptr, 0, nullptr, 0, e->nr, 0, 1, 0, 1), 0);
  EXPECT_EQ(DeleteSigElem(13, 10, 0), 0);
  uint32_t stopSig = 1;
  HstOut out{};
  out.sigElem = &stopSig;
  EXPECT_EQ(GetHst(40, 10, 0, &out), 1);
  EXPECT_EQ(stopSig, 0u);
  HstClear();
  EXPECT_EQ(FindSigAnl(used), nullptr);
  EXPECT_EQ(GetSigElemCount(), 0);
  EXPECT_EQ(SetCurSigAnl(1, used), 1);
}

TEST_F(SigTest, NumberTable) {
  // A number beyond the table grows it; the kinds do not mix.
  EXPECT_EQ(NewSigAnl(5000, 0), 5000u);
  EXPECT_EQ(NewSigAnl(5000, 0), 0u);
  EXPECT_EQ(FindSigAnl(7048), nullptr);
  EXPECT_EQ(FindSigAnl(7047), nullptr);
  EXPECT_EQ(FindSigElem(5000), nullptr);
  SetNetz(1, 1, 0, kMainStop);
  ASSERT_EQ(NewSigElem(1, 1, 0, 0, kMainStop), 0);
  uint32_t en = FindSigElemAt(1, 1, 0)->nr;
  EXPECT_EQ(FindSigAnl(en), nullptr);
  EXPECT_EQ(NewSigElem(2, 1, 0, 0, 0x0001), 3);
  EXPECT_EQ(FindSigName(L""), 0);
}

// The number table's size follows the highest number, not the order numbers came in: a layout loaded
// again from its own save holds the same memory.
TEST_F(SigTest, NumberTableSizeDoesNotHangOnTheOrder) {
  auto bytesFor = [](std::vector<uint32_t> order) {
    SigClear();
    for (uint32_t nr : order) EXPECT_EQ(NewSigAnl(nr, 0), nr);
    int32_t bytes = 0;
    MemStatus(nullptr, nullptr, nullptr, &bytes, nullptr, nullptr);
    return bytes;
  };
  EXPECT_EQ(bytesFor({5, 100}), bytesFor({100, 5}));
  EXPECT_EQ(bytesFor({2047, 3000, 9}), bytesFor({9, 3000, 2047}));
}

TEST_F(SigTest, NumberSpaceWrapsWhenFull) {
  // Fill every number: none is left; one freed is found again across the end of the space.
  while (GetSigAnlCount() + GetSigElemCount() < (int)SIG_NR_MAX) ASSERT_NE(NewSigAnl(0, 0), 0u);
  EXPECT_EQ(NextFreeSigNr(), 0u);
  EXPECT_EQ(NewSigAnl(0, 0), 0u);
  EXPECT_NE(FindSigAnl(SIG_NR_MAX), nullptr);
  ASSERT_EQ(DeleteSigAnl(5), 0);
  EXPECT_EQ(NextFreeSigNr(), 5u);
  EXPECT_EQ(NewSigAnl(0, 0), 5u);
  SigClear();
  EXPECT_EQ(FindSigAnl(5), nullptr);
  EXPECT_NE(NextFreeSigNr(), 0u);
}

}  // namespace

namespace {

/** The walk the name lookup used to do: the first installation, then the first element of that name. */
int32_t WalkSigName(const wchar_t* name) {
  if (IsBlankStr(name)) return 0;
  for (SigAnlRec* a = FirstSigAnl(); a; a = a->next)
    if (StrCmpEx(a->name, name, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return (int32_t)a->nr;
  for (SigElemRec* e = FirstSigElem(); e; e = e->next)
    if (StrCmpEx(e->name, name, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) return -(int32_t)e->nr;
  return 0;
}

template <class R>
bool SortedByName(R* r) {
  for (; r && r->next; r = r->next)
    if (StrCmpEx(r->next->name, r->name, SCMP_NOCASE | SCMP_SKIPBLANKS) < 0) return false;
  return true;
}

}  // namespace

// Names are looked up and inserted without a walk of the lists: the results must stay those of the walk,
// through names given, changed and deleted in any order, in any case and with leading blanks.
TEST_F(SigTest, NameLookupAndOrderMatchTheWalk) {
  const wchar_t* kNames[] = {L"b7", L"A1", L"  a2", L"Zed", L"m", L"B7x", L"", L"k 3", L"K3", L"\u00C4", L"a",
                             L"ZED2", L"c", L"  ", L"x9", L"Q"};
  const int n = (int)(sizeof kNames / sizeof kNames[0]);
  for (int i = 0; i < n; i++) {
    if (i % 4 == 0) {
      SigAnlData d{};
      d.name = kNames[i];
      d.max = d.threshold = 1;
      SetSigAnl(0, &d);  // a clash with an element is refused; the walk must agree on that too
    } else {
      SetNetz(100 + i, 10, 0, kMainProceed);
      ASSERT_EQ(NewSigElem(100 + i, 10, 0, 0, kMainProceed), 0);
      SigElemData d{};
      d.name = kNames[i];
      d.type = 1;
      SetSigElemData(100 + i, 10, 0, &d);
    }
  }
  // Renamed elements move in the list; deleted ones leave it.
  for (int i = 1; i < n; i += 3) {
    SigElemData d{};
    d.name = kNames[(i * 7) % n];
    d.type = 1;
    SetSigElemData(100 + i, 10, 0, &d);
  }
  DeleteSigElem(102, 10, 0);
  DeleteSigElem(109, 10, 0);
  wchar_t fresh[SIG_NAME_MAX + 2];
  ASSERT_EQ(MakeSigElemName(fresh, 1), 0);
  EXPECT_EQ(WalkSigName(fresh), 0);

  EXPECT_TRUE(SortedByName(FirstSigAnl()));
  EXPECT_TRUE(SortedByName(FirstSigElem()));
  for (const wchar_t* probe : kNames) {
    std::wstring upper = probe, blank = std::wstring(L" ") + probe;
    for (wchar_t& c : upper) c = (wchar_t)towupper(c);
    for (const std::wstring& q : {std::wstring(probe), upper, blank, std::wstring(probe) + L"~"})
      EXPECT_EQ(FindSigName(q.c_str()), WalkSigName(q.c_str())) << "\"" << q << "\"";
  }
}
