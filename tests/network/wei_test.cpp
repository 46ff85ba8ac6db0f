// Switches: the store, every type's choice, the look-ahead and the decision word, the question, the "WEIN"
// chunk and the repair of multi-part switches after a load.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "network/eventpost.h"
#include "network/lincond.h"
#include "network/linupk.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/numtime.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "netz_io.h"

namespace {

const uint16_t kVersion = 0x3862;
const uint32_t N = 1, S = 2, W = 4, E = 8;  // direction bits 0..3

uint32_t WT(uint32_t days, uint32_t h, uint32_t m, uint32_t s = 0) { return days << 24 | h << 16 | m << 8 | s; }

class ClockAt {
 public:
  ClockAt(int day, int h, int m, int s = 0) {
    GetUhrState(&saved_);
    UhrState u = saved_;
    u.weekday = uint8_t(day), u.hour = uint8_t(h), u.minute = uint8_t(m), u.second = uint8_t(s);
    SetUhrState(&u);
  }
  ~ClockAt() { SetUhrState(&saved_); }

 private:
  UhrState saved_;
};

class WeiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    WeiInit();
    WeiClear();
    SigClear();
    SetRandomSeed(77);
  }
  void TearDown() override {
    SetWeiAskHook(nullptr);
    WeiClear();
    SigClear();
    NetzClear();
    SetRandomSeed(-1);
  }
  // A single switch of the type at (x, 5, 0) on a switch symbol; three branches when three.
  static WeiRec* Single(int x, int typ, int nr, bool three = false) {
    SetNetz(x, 5, 0, three ? 72 : 48);
    EXPECT_EQ(AddWei(x, 5, 0, 0, W, E, N, three ? S : 0, nr, typ, 0), 0);
    return FindWeiAt(x, 5, 0, 0);
  }
  static int Route(int x, const WeiTrain& t) {
    uint32_t limit = 0;
    uint32_t d = WeiRoute(&t, x, 5, 0, &limit);
    WeiRec* r = FindWeiAt(x, 5, 0, 0);
    if (d == r->Ri1) return 1;
    if (d == r->Ri2) return 2;
    if (r->Ri3 && d == r->Ri3) return 3;
    return -(int)(d >> 30);
  }
  static int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SaveWei();
    int close = FileCloseWrite();
    return rc ? rc : close;
  }
  static int Load(const wchar_t* name, uint16_t fv = kVersion) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadWei(fv, 0);
    FileCloseRead();
    return rc;
  }
  // Saves in the newest form and loads again: the records come back equal.
  static void ExpectNewestRoundTrip(const char* what) {
    auto before = Snapshot();
    TempFolder tf;
    ASSERT_EQ(Save(L"old.tmp"), 0) << what;
    ASSERT_EQ(Load(L"old.tmp"), 0) << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }
  // Every record with its type data as bytes, in list order.
  static std::vector<std::vector<uint8_t>> Snapshot() {
    std::vector<std::vector<uint8_t>> out;
    for (const WeiRec* r = FirstWei(); r; r = r->next) {
      WeiRec c = *r;
      c.next = c.nextBucket = nullptr;
      std::vector<uint8_t> b((uint8_t*)&c, (uint8_t*)(&c + 1));
      size_t extra = r->typ == 11 ? sizeof(WeiTyp11) : r->typ == 12 ? sizeof(WeiTyp12) : r->typ == 14 ? sizeof(WeiTyp14)
                     : r->typ == 15 ? sizeof(WeiTyp15) : 0;
      if (WeiIsLinTyp(r->typ)) {
        const WeiTypLin* h = WeiTLin(r);
        extra = sizeof(WeiTypLin);
        for (int i = 0; i < 6; i++) extra += h->len[i] * sizeof(uint32_t);
      }
      const uint8_t* d = (const uint8_t*)WeiData(r);
      b.insert(b.end(), d, d + extra);
      out.push_back(b);
    }
    return out;
  }
};

TEST_F(WeiTest, SymbolKindsAndGeometry) {
  struct Case {
    CellCode code;
    int kind, hi;
    uint32_t r0, r1, r2, r3;
  } cases[] = {
      {48, 1, 2, W, E, 16, 0},        {72 | 0x4000, 1, 2, S, N, 32, 128}, {83, 1, 0, E, W, S, 0},
      {90, 5, 1, W, E, 16, 64},       {12, 4, 2, N, 32, S, 16},           {23, 3, 2, E, 64, W, 128},
      {480 + 3, 2, 0, W, E, 128, 16}, {95 | 0x200, 5, 1, 64, 128, N, W},
  };
  for (const Case& c : cases) {
    int lo = -1, hi = -1;
    EXPECT_EQ(WeiCodeKind(c.code, &lo, &hi), c.kind) << c.code;
    EXPECT_EQ(hi, c.hi) << c.code;
    uint32_t d[4];
    ASSERT_EQ(WeiCodeDirs(c.code, &d[0], &d[1], &d[2], &d[3]), 0) << c.code;
    EXPECT_EQ(d[0], c.r0) << c.code;
    EXPECT_EQ(d[1], c.r1) << c.code;
    EXPECT_EQ(d[2], c.r2) << c.code;
    EXPECT_EQ(d[3], c.r3) << c.code;
  }
  uint32_t d[4] = {9, 9, 9, 9};
  EXPECT_EQ(WeiCodeKind(0x3200), 0);
  EXPECT_EQ(WeiCodeKind(0x7908), 0);
  EXPECT_EQ(WeiCodeKind(40), 0);
  EXPECT_EQ(WeiCodeDirs(0x7908, &d[0], &d[1], &d[2], &d[3]), 1);
  EXPECT_EQ(d[0] | d[1] | d[2] | d[3], 0u);
}

TEST_F(WeiTest, NumbersAfterDeletions) {
  EXPECT_EQ(NewWeiNr(), 1);
  for (int nr : {1, 2, 4}) Single(nr, 2, nr);
  EXPECT_EQ(NewWeiNr(), 3);
  Single(3, 2, 3);
  EXPECT_EQ(NewWeiNr(), 5);
  EXPECT_EQ(DelWei(2, 5, 0, 0), 1);
  EXPECT_EQ(NewWeiNr(), 2);
  EXPECT_EQ(FindWeiNr(2), nullptr);
  EXPECT_EQ(GetWeiNr(3, 5, 0), 3);
  EXPECT_EQ(FindWeiAt(4, 5, 0, -1)->Nr, 4);
  EXPECT_EQ(DelWei(4, 5, 0, 5), 0);
  EXPECT_EQ(AddWei(9, 5, 0, 0, W, E, N, 0, 3, 2, 0), 2);  // 3 is used at another cell
  EXPECT_EQ(AddWei(9, 5, 0, 0, W, E, N, 0, WEI_NR_MAX + 1, 2, 0), 3);
  EXPECT_EQ(AddWei(3, 5, 0, 0, W, E, N, 0, 3, 99, 0), 1);  // not created: the old switch stays
  EXPECT_EQ(FindWeiAt(3, 5, 0, 0)->typ, 2);
  EXPECT_EQ(DoSetWeiNr(3, 5, 0, 10), 0);
  EXPECT_EQ(FirstWei()->next->next->Nr, 10);  // re-sorted behind 4
  EXPECT_EQ(GetWeiCount(), 3);
}

TEST_F(WeiTest, MultiPartNumberMovesAllParts) {
  SetNetz(7, 7, 0, 16);
  Single(1, 2, 5);
  for (int p = 1; p <= 4; p++) ASSERT_EQ(AddWei(7, 7, 0, 2, N, 16, S, 32, 3, 21, p), 0);
  ASSERT_EQ(DoSetWeiNr(7, 7, 0, 8), 0);
  const WeiRec* r = FirstWei();
  EXPECT_EQ(r->Nr, 5);
  for (int p = 1; p <= 4; p++) {
    r = r->next;
    EXPECT_EQ(r->Nr, 8);
    EXPECT_EQ(r->part, p);
  }
  EXPECT_EQ(SetWeiState(7, 7, 0, 1), 0);
  for (int p = 1; p <= 4; p++) EXPECT_EQ(FindWeiAt(7, 7, 0, p)->pos, 1u);
  EXPECT_EQ(SetWeiPart(7, 7, 0, N, 16, S, 32, 2, 1), 2);
}

TEST_F(WeiTest, TypeDataSetters) {
  Single(1, 11, 1);
  EXPECT_EQ(SetWeiTyp11Dat(1, 5, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0), 3);
  EXPECT_EQ(SetWeiTyp11Dat(1, 5, 0, 0, 3, 0, 2, 5, 0, 0, 0, 0, 0, 0), 3);
  EXPECT_EQ(SetWeiTyp11Dat(1, 5, 0, 0, 3, 0, 2, 0, WT(1, 6, 0), 0, 0, 5, 0, 0), 3);  // a reset outside the cycle
  EXPECT_EQ(SetWeiTyp11Dat(1, 5, 0, 0, 3, 0, 2, 4, WT(1, 6, 0), 0, 0, 2, 0, 0), 0);
  int c1, c2, c3, p, r1, r2, r3;
  uint32_t t1, t2, t3;
  ASSERT_EQ(GetWeiTyp11Dat(1, 5, 0, 0, &c1, &c2, &c3, &p, &t1, &t2, &t3, &r1, &r2, &r3), 0);
  EXPECT_EQ(p, 4);
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(SetWeiTyp12Dat(1, 5, 0, 0, 1, 1, 0), 2);
  EXPECT_EQ(SetWeiTyp11Dat(1, 5, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  Single(2, 15, 2);
  const int bad[3] = {0, 201, 0};
  const uint32_t* toks[3] = {nullptr, nullptr, nullptr};
  EXPECT_EQ(SetWeiTyp15Dat(2, 5, 0, 0, bad, toks, 0), 3);
}

// Every type's choice, with the look-ahead before each train equal to what the train then gets.
TEST_F(WeiTest, RouteOfEveryType) {
  WeiTrain t{};
  t.category = 3, t.kind = 1, t.lin = 7;
  for (int typ : {1, 2, 3, 4}) {
    Single(typ, typ, typ, true);
    EXPECT_EQ(Route(typ, t), typ == 1 ? 1 : typ - 1) << typ;
  }
  Single(11, 11, 11);
  ASSERT_EQ(SetWeiTyp11Dat(11, 5, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  std::vector<int> got;
  for (int i = 0; i < 6; i++) {
    uint32_t peek = WeiQueryExit(&t, 11, 5, 0, 1);
    EXPECT_EQ(WeiQueryExit(&t, 11, 5, 0, 1), peek);  // a look-ahead changes nothing
    int b = Route(11, t);
    EXPECT_EQ(peek, b == 1 ? E : N);
    got.push_back(b);
  }
  EXPECT_EQ(got, (std::vector<int>{1, 1, 2, 1, 1, 2}));

  Single(12, 12, 12, true);
  ASSERT_EQ(SetWeiTyp12Dat(12, 5, 0, 0, 0, 5, 5), 0);
  int seen[4] = {};
  for (int i = 0; i < 200; i++) {
    uint32_t peek = WeiQueryExit(&t, 12, 5, 0, 1);
    int b = Route(12, t);
    EXPECT_EQ(peek, b == 2 ? N : S);
    seen[b]++;
  }
  EXPECT_EQ(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);

  Single(14, 14, 14);
  uint32_t words[12] = {};
  words[4 + 0] = 1u << 2;  // branch 2 takes kind-1 trains of category 3
  ASSERT_EQ(SetWeiTyp14Dat(14, 5, 0, 0, words), 0);
  EXPECT_EQ(Route(14, t), 2);
  WeiTrain other = t;
  other.category = 9;
  uint32_t peek = WeiQueryExit(&other, 14, 5, 0, 1);
  EXPECT_TRUE(peek & WEI_MAY_CHANGE);
  EXPECT_GT(Route(14, other), 0);  // nothing selects: a branch at random, without the flag
  words[4 + 3] = 8;                // branch 2 takes trains heading home without the departure flag
  words[0] = 1u << 8;
  ASSERT_EQ(SetWeiTyp14Dat(14, 5, 0, 0, words), 0);
  other.state = 0x1;
  EXPECT_EQ(Route(14, other), 2);
}

TEST_F(WeiTest, SignalControlledChoice) {
  SigAnlData busy{};
  busy.name = L"Busy", busy.max = busy.threshold = busy.count = 1;
  uint32_t nr = 0;
  ASSERT_EQ(SetSigAnl(0, &busy, &nr), 0);
  WeiTrain t{};
  Single(1, 15, 1, true);
  const int none[3] = {0, 0, 0};
  const uint32_t* noTok[3] = {nullptr, nullptr, nullptr};
  ASSERT_EQ(SetWeiTyp15Dat(1, 5, 0, 0, none, noTok, 2), 0);
  for (int i = 0; i < 10; i++) EXPECT_EQ(Route(1, t), 2);
  const int one[3] = {1, 1, 1};
  const uint32_t* busyTok[3] = {&nr, &nr, &nr};
  ASSERT_EQ(SetWeiTyp15Dat(1, 5, 0, 0, one, busyTok, 2), 0);
  uint32_t limit = 9;
  EXPECT_EQ(WeiRoute(&t, 1, 5, 0, &limit), WEI_MAY_CHANGE);  // no condition holds: the train waits
  EXPECT_EQ(limit, 0u);
  EXPECT_EQ(WeiQueryExit(&t, 1, 5, 0, 1), WEI_MAY_CHANGE);
  EXPECT_EQ(CountWeiSigAnlRefs(nr), 1);
  int counter = 0;
  CountWeiSigAnlInBlock(&nr, 1, &counter, 0, 0, -4, 100, 100, 0);
  EXPECT_EQ(counter, 3);
  DelWeiSigAnl(nr);
  EXPECT_EQ(CountWeiSigAnlRefs(nr), 0);
  EXPECT_EQ(Route(1, t), 2);  // emptied conditions hold again
}

TEST_F(WeiTest, LineConditionChoiceAndDecisionWord) {
  ClockAt at(2, 8, 30);
  Single(1, 22, 1, true);
  WeiTrain t{};
  t.lin = 7;
  EXPECT_EQ(Route(1, t), 2);  // empty lists: the type's branch
  // Branch 3 takes line 7 between 8:00 and 9:00; branch 1 takes line 5 at any time.
  std::vector<uint32_t> l1 = {1, 5, 0};
  std::vector<uint32_t> l3 = {1, 7, LCF_TIMES, 1, WT(127, 8, 0), WT(127, 9, 0), 0};
  const uint32_t* lists[6] = {l1.data(), nullptr, l3.data(), nullptr, nullptr, nullptr};
  const int lens[6] = {3, 0, 7, 0, 0, 0};
  ASSERT_EQ(SetWeiLinLists(1, 5, 0, 0, lists, lens), 0);
  EXPECT_EQ(Route(1, t), 3);
  t.lin = 5;
  EXPECT_EQ(Route(1, t), 1);
  t.lin = 7;
  {
    ClockAt later(2, 9, 30);
    EXPECT_EQ(Route(1, t), 2);
  }
  // Reserve, walk, pass: the same branch even when the condition stops holding in between.
  EXPECT_EQ(WeiQueryExit(&t, 1, 5, 0, 1), S);
  {
    ClockAt later(2, 9, 30);
    EXPECT_EQ(WeiQueryExit(&t, 1, 5, 0, 2), S);
    EXPECT_EQ(Route(1, t), 3);
  }
  EXPECT_EQ(WeiTLin(FindWeiAt(1, 5, 0, 0))->decision, 0u);
  WeiQueryExit(&t, 1, 5, 0, 1);
  EXPECT_EQ(ResetWeiDecision(1, 5, 0), 0);
  EXPECT_EQ(WeiTLin(FindWeiAt(1, 5, 0, 0))->decision, 0u);
  EXPECT_EQ(ResetWeiDecision(2, 5, 0), 1);

  // Line hooks see the lists.
  int lins[2] = {7, 9}, counts[2] = {};
  EXPECT_EQ(CountWeiLinRefs(lins, 2, counts, 0, 0, -4, 10, 10, 0), 0);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 0);
  int x = 0, y = 0, z = 0;
  EXPECT_EQ(FindNextWeiByLin(7, 0, 0, -4, 10, 10, 0, nullptr, &x, &y, &z), 1);
  EXPECT_EQ(FindNextWeiByLin(7, -1, 0, 0, 0, 0, 0, nullptr, &x, &y, &z), 0);
  EXPECT_EQ(CopyWeiLin(7, 9), 0);
  counts[0] = counts[1] = 0;
  CountWeiLinRefs(lins, 2, counts, 0, 0, -4, 10, 10, 0);
  EXPECT_EQ(counts[1], 1);
  DelWeiLins(7);
  DelWeiLins(9);
  const uint32_t* l = nullptr;
  EXPECT_EQ(GetWeiLinList(1, 5, 0, 0, 1, &l), 3);
  EXPECT_EQ(GetWeiLinList(1, 5, 0, 0, 3, &l), 0);
}

TEST_F(WeiTest, DepotTrackListGoesFirst) {
  Single(1, 21, 1);
  WeiTrain t{};
  t.state = 0x1, t.destDepot = 4, t.destTrack = 2, t.lin = 5;
  std::vector<uint32_t> l1 = {1, 5, 0}, d2 = {4, 2, 6, 0};
  const uint32_t* lists[6] = {l1.data(), nullptr, nullptr, nullptr, d2.data(), nullptr};
  const int lens[6] = {3, 0, 0, 0, 4, 0};
  ASSERT_EQ(SetWeiLinLists(1, 5, 0, 0, lists, lens), 0);
  EXPECT_EQ(Route(1, t), 2);
  RenumWeiDepGl(4, 2, 3);
  EXPECT_EQ(Route(1, t), 1);
  t.destTrack = 3;
  EXPECT_EQ(Route(1, t), 2);
  DelWeiDepGl(4, 0);
  EXPECT_EQ(Route(1, t), 1);
  const uint32_t* l = nullptr;
  EXPECT_EQ(GetWeiLinList(1, 5, 0, 0, 5, &l), 2);
  EXPECT_EQ(l[0], 6u);
}

TEST_F(WeiTest, CounterResetsAtItsMinuteOnly) {
  Single(1, 11, 1);
  // Reset to cycle position 2 (branch 2 next) on Tuesdays at 8:00, and at 9:00:30, which never fires.
  ASSERT_EQ(SetWeiTyp11Dat(1, 5, 0, 0, 2, 1, 0, 0, WT(2, 8, 0), WT(2, 9, 0, 30), 0, 2, 2, 0), 0);
  WeiTrain t{};
  {
    ClockAt at(2, 9, 0);
    WeiMinuteTick();
    EXPECT_EQ(Route(1, t), 1);
  }
  {
    ClockAt at(3, 8, 0);
    WeiMinuteTick();
    EXPECT_EQ(Route(1, t), 1);  // another day
  }
  {
    ClockAt at(2, 8, 0);
    WeiMinuteTick();
    EXPECT_EQ(Route(1, t), 2);
  }
}

TEST_F(WeiTest, MultiPartRouteAndLimits) {
  SetNetz(3, 3, 0, 88);
  ASSERT_EQ(AddWei(3, 3, 0, 0, N, S, 64, 0, 4, 3, 1), 0);
  ASSERT_EQ(AddWei(3, 3, 0, 0, S, N, 32, 0, 4, 2, 2), 0);
  WeiTrain t{};
  uint32_t limit = 0;
  EXPECT_EQ(DkwRoute(&t, 3, 3, 0, &limit, S), 64u);  // moving south it enters through the north side
  EXPECT_EQ(DkwRoute(&t, 3, 3, 0, &limit, N), N);
  EXPECT_EQ(DkwRoute(&t, 3, 3, 0, &limit, E), 0u);   // no part faces it
  WeiRec* r = Single(1, 2, 1, true);
  for (int i = 0; i < 6; i++) r->limit[i] = 10 + i;
  EXPECT_EQ(WeiRoute(&t, 1, 5, 0, &limit), E);
  EXPECT_EQ(limit, 10u);
  EXPECT_EQ(GetWeiTrailLimit(1, 5, 0, W), 11u);  // moving west it comes off branch 1
  EXPECT_EQ(GetWeiTrailLimit(1, 5, 0, N), 15u);  // moving north it comes off branch 3 (south side)
  EXPECT_EQ(GetWeiTrailLimit(1, 5, 0, 16), 0u);
}

// The question under manual control, answered by script.
int gAnswer = 0;
WeiAskInfo gAsked{};
int ScriptedAnswer(const WeiAskInfo* info) {
  gAsked = *info;
  return gAnswer;
}

TEST_F(WeiTest, QuestionUnderManualControl) {
  Single(1, 2, 1, true);
  Single(2, 11, 2);
  ASSERT_EQ(SetWeiTyp11Dat(2, 5, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0), 0);  // branch 2 next
  SetWeiAskHook(ScriptedAnswer);
  WeiTrain t{};
  t.state = 0x200;
  struct Case {
    int x, answer;
    int want;
  } cases[] = {
      {1, 0, 1},                        // fixed switches are not asked
      {2, 0, 2},                        // closed: the automatic choice
      {2, WEI_ASK_B1, 1},
      {2, WEI_ASK_B3, 2},               // no third branch: the automatic choice
      {2, WEI_ASK_PLAIN_FOLLOW, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetWeiTyp11Dat(2, 5, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0), 0);
    gAnswer = c.answer;
    EXPECT_EQ(Route(c.x, t), c.want) << c.x << " " << c.answer;
  }
  EXPECT_EQ(gAsked.preselected, 2);
  EXPECT_EQ(gAsked.Ri1, E);
  SetRunMode(2);
  gAnswer = WEI_ASK_STOP;
  uint32_t limit = 5;
  EXPECT_EQ(WeiRoute(&t, 2, 5, 0, &limit), WEI_USER_STOP);
  EXPECT_EQ(GetRunMode(), 0);
  SetWeiAskHook(nullptr);
  ASSERT_EQ(SetWeiTyp11Dat(2, 5, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(Route(2, t), 1);  // without a window layer the question counts as closed
}

TEST_F(WeiTest, ChunkRoundTripOfEveryType) {
  int x = 0;
  for (int typ : {1, 2, 3, 4, 11, 12, 14, 15, 21, 22, 23}) {
    ++x;
    WeiRec* r = Single(x, typ, x + 10, typ % 2 == 1);
    for (int i = 0; i < 6; i++) r->limit[i] = r->Ri3 || i < 4 ? 100 * x + i : 0;
  }
  // An unused slot's value is not written: it is given so that it is stored as 0.
  ASSERT_EQ(SetWeiTyp11Dat(5, 5, 0, 0, 2, 0, 3, 1, WT(3, 7, 15), 0, WT(64, 23, 59), 1, 5, 4), 0);
  ASSERT_EQ(SetWeiTyp12Dat(6, 5, 0, 0, 3, 4, 0), 0);
  uint32_t words[12];
  for (int i = 0; i < 12; i++) words[i] = 0x100u * i + 1;
  ASSERT_EQ(SetWeiTyp14Dat(7, 5, 0, 0, words), 0);
  const uint32_t c1[] = {5, SIGT_OR, 6}, c3[] = {SIGT_NOT, 9};
  const int lens[3] = {3, 0, 2};
  const uint32_t* toks[3] = {c1, nullptr, c3};
  ASSERT_EQ(SetWeiTyp15Dat(8, 5, 0, 0, lens, toks, 0x41), 0);
  std::vector<uint32_t> l1 = {1, 5, 0}, d3 = {4, 2, 6, 0};
  const uint32_t* lists[6] = {l1.data(), l1.data(), nullptr, nullptr, nullptr, d3.data()};
  const int ll[6] = {3, 3, 0, 0, 0, 4};
  ASSERT_EQ(SetWeiLinLists(10, 5, 0, 0, lists, ll), 0);
  WeiTrain t{};
  t.lin = 5;
  WeiQueryExit(&t, 10, 5, 0, 1);  // a cached choice travels with the file
  SetNetz(20, 5, 0, 16);
  for (int p = 1; p <= 4; p++) ASSERT_EQ(AddWei(20, 5, 0, 1, N, 16, S, 32, 50, 23, p), 0);
  auto before = Snapshot();
  TempFolder tf;
  ASSERT_EQ(Save(L"wein.tmp"), 0);
  WeiClear();
  ASSERT_EQ(Load(L"wein.tmp"), 0);
  auto after = Snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); i++) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(WeiTest, DamagedListLengthRefused) {
  TempFolder tf;
  Single(1, 21, 1);
  Single(2, 2, 2);
  static uint32_t big[LINCOND_MAX + 1] = {};
  ASSERT_NE(SetWeiDat(FindWeiAt(1, 5, 0, 0), 0, LINCOND_MAX + 1, 0, 0, 0, 0, 0, big), nullptr);
  ASSERT_EQ(Save(L"bad.bin"), 0);
  EXPECT_EQ(Load(L"bad.bin"), 3);
}

TEST_F(WeiTest, LoadMendsNumbersAndCounters) {
  TempFolder tf;
  Single(1, 2, 1);
  Single(2, 2, 3);
  Single(3, 2, 4);
  FindWeiAt(2, 5, 0, 0)->Nr = 0;
  FindWeiAt(3, 5, 0, 0)->Nr = 0;
  Single(4, 11, 5);
  ASSERT_EQ(SetWeiTyp11Dat(4, 5, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  WeiT11(FindWeiAt(4, 5, 0, 0))->counter = 99;  // outside the cycle of 3
  ASSERT_EQ(Save(L"zero.bin"), 0);
  ASSERT_EQ(Load(L"zero.bin"), 0);
  EXPECT_EQ(GetWeiNr(2, 5, 0), 2);
  EXPECT_EQ(GetWeiNr(3, 5, 0), 3);
  EXPECT_EQ(FirstWei()->next->Nr, 2);
  EXPECT_EQ(WeiT11(FindWeiAt(4, 5, 0, 0))->counter, 1);  // the cycle starts anew
}

// A reset value outside the counting cycle, as a damaged file holds it: the load starts the cycle anew there,
// so the reset leaves a two-branch switch its branches.
TEST_F(WeiTest, ResetValueOutsideTheCycleLoadsAsTheCycleStart) {
  TempFolder tf;
  Single(1, 11, 1);
  ASSERT_EQ(SetWeiTyp11Dat(1, 5, 0, 0, 1, 1, 0, 0, WT(2, 8, 0), WT(2, 9, 0), 0, 0, 0, 0), 0);
  WeiTyp11* d = WeiT11(FindWeiAt(1, 5, 0, 0));
  d->resetVal[0] = 0;
  d->resetVal[1] = 7;
  ASSERT_EQ(Save(L"reset.bin"), 0);
  ASSERT_EQ(Load(L"reset.bin"), 0);
  d = WeiT11(FindWeiAt(1, 5, 0, 0));
  EXPECT_EQ(d->resetVal[0], 2);
  EXPECT_EQ(d->resetVal[1], 2);
  WeiTrain t{};
  ClockAt at(2, 8, 0);
  WeiMinuteTick();
  EXPECT_EQ(Route(1, t), 1);
  EXPECT_EQ(Route(1, t), 2);
}

// Lists as an old program left them; the repair must end and leave one number per cell.
TEST_F(WeiTest, RepairEnds) {
  struct Rec {
    int x, nr, part;
  };
  struct Case {
    const char* name;
    std::vector<Rec> recs;
    int count;  // records left
  } cases[] = {
      {"part after single", {{1, 3, 0}, {1, 3, 1}}, 1},
      {"two numbers on one cell", {{2, 4, 1}, {2, 4, 2}, {8, 5, 0}, {2, 6, 3}}, 4},
      {"two numbers, the parts in a row", {{1, 1, 0}, {2, 4, 1}, {2, 5, 2}, {3, 4, 0}}, 4},
      {"missing middle part", {{3, 5, 1}, {3, 5, 3}}, 2},
      {"part 1 sharing a number", {{4, 7, 0}, {5, 7, 1}, {5, 7, 2}}, 3},
      {"parts apart", {{6, 2, 1}, {7, 2, 2}, {6, 2, 2}}, 3},
      // Seen only once the list is sorted: the file's order hid them from a repair on the list as read.
      {"later part numbered as another cell", {{1, 1, 0}, {2, 2, 0}, {0, 3, 0}, {3, 7, 1}, {3, 2, 2}}, 5},
      {"later part below its part 1", {{1, 1, 0}, {2, 2, 0}, {0, 3, 0}, {3, 900, 1}, {3, 7, 2}}, 5},
      {"single after a later part", {{3, 7, 2}, {3, 7, 0}}, 1},
      {"parts without their part 1", {{1, 1, 0}, {2, 2, 2}, {2, 2, 3}}, 3},
  };
  for (const Case& c : cases) {
    WeiClear();
    WeiRec* last = nullptr;
    for (const Rec& d : c.recs) {
      SetNetz(d.x, 9, 0, 16);
      WeiRec t{};
      t.x = d.x, t.y = 9, t.Nr = d.nr, t.part = d.part, t.typ = 2, t.Ri0 = N, t.Ri1 = S;
      ASSERT_EQ(DoCreateWei(last, &t, &last), 0);
    }
    WeiRepairAndSort(0);
    EXPECT_EQ(GetWeiCount(), c.count) << c.name;
    const WeiRec* p = nullptr;
    for (const WeiRec* r = FirstWei(); r; p = r, r = r->next) {
      if (p) {
        EXPECT_FALSE(r->Nr < p->Nr || (r->Nr == p->Nr && r->part < p->part)) << c.name;
      }
      EXPECT_EQ(r->Nr, GetWeiNr(r->x, r->y, r->z)) << c.name;
    }
    // What the repair leaves is what the next load reads: it must find nothing more to do.
    EXPECT_EQ(WeiRepairAndSort(0), 0) << c.name << ": repaired again";
  }
}

// Every tenth switch lacks its part 1: the repair leaves the numbers as they were, in one pass.
TEST_F(WeiTest, RepairKeepsTheNumbersOfSwitchesLackingAPart) {
  const int n = 1000;
  WeiRec* last = nullptr;
  for (int i = 1; i <= n; i++) {
    const int parts[2] = {i % 10 == 0 ? 2 : 0, 3};
    for (int k = 0; k < (parts[0] ? 2 : 1); k++) {
      WeiRec t{};
      t.x = i, t.y = 9, t.Nr = i, t.part = parts[k], t.typ = 2, t.Ri0 = N, t.Ri1 = S;
      ASSERT_EQ(DoCreateWei(last, &t, &last), 0);
    }
  }
  EXPECT_EQ(WeiRepairAndSort(0), 0);
  int i = 0, moved = 0;
  for (const WeiRec* r = FirstWei(); r; r = r->next)
    if (r->part != 3 && r->Nr != ++i) moved++;
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(i, n);
  EXPECT_EQ(GetWeiCount(), n + n / 10);
}

// Switch chunks as the programs of older versions wrote them: records on row y = 5, level 0.
struct OldWei {
  int x, nr, typ;
  Bytes data;  // the type data in that version's form
  uint32_t ri[4];
  uint32_t pos;
  int part;
};

Bytes OldWein(uint16_t fv, const std::vector<OldWei>& recs) {
  ByteBuilder b;
  b.U16(0x4557);  // "WE"
  if (fv >= 0x375A) b.U32((uint32_t)recs.size());
  else b.U16((unsigned)recs.size());
  for (const OldWei& r : recs) {
    b.U16((unsigned)r.x).U16(5);
    if (fv >= 0x3801) b.U32((uint32_t)r.nr);
    else b.U16((unsigned)r.nr);
    b.U8((unsigned)r.typ);
    if (fv < 0x3502) {
      b.U8(0);
    } else {
      for (uint32_t d : r.ri) b.U16(d);
      if (fv >= 0x3808) b.U32(r.pos);
      if (fv >= 0x375A) b.U16((unsigned)r.part);
    }
    b.Raw(r.data);
  }
  return b.b;
}

int LoadOld(uint16_t fv, const std::vector<OldWei>& recs) {
  return ReadWith(OldWein(fv, recs), [fv] { return LoadWei(fv, 0); });
}

Bytes U16s(const std::vector<unsigned>& words) {
  ByteBuilder b;
  for (unsigned w : words) b.U16(w);
  return b.b;
}

// Files up to 0x3502: geometry from the symbol, old type numbers, Rp points, numbering at load.
TEST_F(WeiTest, OldestFileTypesGeometryAndNumbers) {
  RpClear();
  const uint16_t fv = 0x3500;
  SetNetz(1, 5, 0, 48);
  SetNetz(3, 5, 0, 72);
  SetNetz(4, 5, 0, 48);
  SetNetz(5, 5, 0, 195);  // an Rp symbol facing east
  SetNetz(7, 5, 0, 48);
  std::vector<OldWei> recs = {
      {1, 0, 1, {}},
      {2, 0, 1, {}},                                    // no symbol: dropped
      {3, 0, 4, U16s({1, 0x21, 5})},                    // 21; one entry, line 5 (its decision word 0x21)
      {4, 0, 6, {2, 1, 0, 0}},                          // 11, no counter stored
      {5, 0, 132, U16s({1, 0x0007, 0xFFFE, 0x2003})},  // Rp 31: count -2, depot 3 in depot list 1
      {6, 0, 133, U16s({0, 0, 0})},                     // no Rp symbol: dropped, its data still read
      {7, 2, 1, {}},
  };
  ASSERT_EQ(LoadOld(fv, recs), 0);
  ASSERT_EQ(GetWeiCount(), 4);
  EXPECT_EQ(FindWeiAt(2, 5, 0, -1), nullptr);
  struct Want {
    int x, nr, typ;
    uint32_t r0, r1, r2, r3;
  } want[] = {{1, 0, 1, W, E, 16, 0}, {3, 0, 21, S, N, 32, 128}, {4, 0, 11, W, E, 16, 0}, {7, 2, 1, W, E, 16, 0}};
  // The unnumbered ones get 1, 3 and 4 in list order: 2 is in use.
  int numbers = 0;
  for (const Want& w : want) {
    const WeiRec* r = FindWeiAt(w.x, 5, 0, 0);
    ASSERT_NE(r, nullptr) << w.x;
    if (w.nr) {
      EXPECT_EQ(r->Nr, w.nr) << w.x;
    }
    numbers |= 1 << r->Nr;
    EXPECT_EQ(r->typ, w.typ) << w.x;
    EXPECT_EQ(r->Ri0, w.r0) << w.x;
    EXPECT_EQ(r->Ri1, w.r1) << w.x;
    EXPECT_EQ(r->Ri2, w.r2) << w.x;
    EXPECT_EQ(r->Ri3, w.r3) << w.x;
  }
  EXPECT_EQ(numbers, 0x1E);
  const WeiTypLin* h = WeiTLin(FindWeiAt(3, 5, 0, 0));
  EXPECT_EQ(h->decision, 0x21u);
  EXPECT_EQ(h->len[0], 0);  // a line-condition switch of these files kept its lines in list 2
  EXPECT_GT(h->len[1], 0);
  EXPECT_EQ(LinCondHasLin(WeiLinWords(FindWeiAt(3, 5, 0, 0)), h->len[1], 5), 1);
  EXPECT_EQ(WeiT11(FindWeiAt(4, 5, 0, 0))->counter, 1);  // a valid cycle starts
  ASSERT_EQ(GetRpAnz(), 1);
  uint32_t dirs = 0, flags = 0;
  int x = 5, y = 5, z = 0;
  EXPECT_EQ(IterRp(&x, &y, &z, &flags, &dirs), RP_SELECTED);
  EXPECT_EQ(dirs, E);
  int32_t count = 0;
  uint32_t action = 0;
  const uint32_t* list = nullptr;
  EXPECT_EQ(GetRpData(5, 5, 0, nullptr, nullptr, nullptr, nullptr, &count, &action, &list, RP_D1), 2);
  EXPECT_EQ(count, -2);
  EXPECT_EQ(action, 0x0007u);
  EXPECT_EQ(list[0], 3u);
  // The file has no Rp chunk: the points of the switch chunk stay.
  EXPECT_EQ(ReadWith(Bytes(), [] { return LoadRp(0x3500, 0); }), 0);
  EXPECT_EQ(GetRpAnz(), 1);
  ExpectNewestRoundTrip("0x3500");
  RpClear();
}

// Files 0x3502..0x3759: stored geometry, six list counts, type 14 selection words, the Rp times.
TEST_F(WeiTest, OldListsSelectionWordsAndRpTimes) {
  RpClear();
  SetNetz(1, 5, 0, 72);
  SetNetz(2, 5, 0, 72);
  SetNetz(3, 5, 0, 195);
  SetNetz(4, 5, 0, 72);
  // old selection word -> kind-1, kind-2, kind-3 masks, state bits
  struct Sel {
    uint16_t w;
    uint32_t k1, k2, k3, st;
  } sel[] = {{0x0001, 0x003, 0, 0, 0}, {0x001E, 0x3FC, 0, 0, 0}, {0x0020, 0, 0x3FF, 0, 0},
             {0x0040, 0, 0, 0x3FF, 0}, {0x0F00, 0, 0, 0, 0xF},   {0x0561, 0x003, 0x3FF, 0x3FF, 0x5}};
  const uint32_t ri[4] = {S, N, 32, 128};
  std::vector<OldWei> recs = {
      {1, 5, 14, U16s({sel[0].w, sel[1].w, sel[2].w, 0, 0}), {ri[0], ri[1], ri[2], ri[3]}},
      {2, 6, 14, U16s({sel[3].w, sel[4].w, sel[5].w, 0, 0}), {ri[0], ri[1], ri[2], ri[3]}},
      // Rp 32: no line entries, two depot lists of one pair each; action, count, time 1, times 2 and 3, wait
      {3, 0, 32, U16s({0, 0, 0, 1, 1, 0, 0x9, 0x40, 0xFFFD, 45, 20, 7, 0, 12, 14}), {0, E, 0, 0}},
      // 22: e1 = 1 (line 5 with a time window), p3 = 1 (depot 4)
      {4, 3, 22, U16s({1, 0, 0, 0, 0, 1, 0x12, 0x8005, 0x0600, 0x0700, 4}), {ri[0], ri[1], ri[2], ri[3]}},
  };
  ASSERT_EQ(LoadOld(0x3600, recs), 0);
  ASSERT_EQ(GetWeiCount(), 3);
  for (int i = 0; i < 6; i++) {
    const WeiTyp14* d = WeiT14(FindWeiAt(1 + i / 3, 5, 0, 0));
    const uint32_t* w = d->w + 4 * (i % 3);
    EXPECT_EQ(w[0], sel[i].k1) << i;
    EXPECT_EQ(w[1], sel[i].k2) << i;
    EXPECT_EQ(w[2], sel[i].k3) << i;
    EXPECT_EQ(w[3], sel[i].st) << i;
  }
  const WeiRec* r = FindWeiAt(4, 5, 0, 0);
  const WeiTypLin* h = WeiTLin(r);
  EXPECT_GT(h->len[0], 0);
  EXPECT_EQ(h->len[5], 2);
  EXPECT_EQ(WeiLinWords(r)[h->len[0]], 4u);
  EXPECT_EQ(LinCondCheck(WeiLinWords(r), h->len[0], 0x3862), 0);
  int32_t t1 = 0, t2 = 0, t3 = 0, wait = 0, count = 0;
  uint32_t action = 0;
  const uint32_t* list = nullptr;
  EXPECT_EQ(GetRpData(3, 5, 0, &t1, &t3, &t2, &wait, &count, &action, &list, RP_D2), 2);
  EXPECT_EQ(list[0], 14u);
  EXPECT_EQ(action, 0x40u);
  EXPECT_EQ(count, -3);
  EXPECT_EQ(t1, 45);
  EXPECT_EQ(t2, 20);
  EXPECT_EQ(t3, 20);
  EXPECT_EQ(wait, 7);
  EXPECT_EQ(ReadWith(Bytes(), [] { return LoadRp(0x3600, 0); }), 0);
  EXPECT_EQ(GetRpAnz(), 1);
  ExpectNewestRoundTrip("0x3600");
  RpClear();
}

// Files 0x375A..0x3834: parts, two-word lists, type-11 reset slots, positions fitted to the symbol.
TEST_F(WeiTest, OldPartsSlotsAndPositions) {
  SetNetz(1, 5, 0, 16);
  SetNetz(2, 5, 0, 90);
  SetNetz(3, 5, 0, 48);
  SetNetz(4, 5, 0, 48);
  std::vector<OldWei> recs = {
      {1, 4, 2, {}, {N, 16, S, 32}, 1, 1},
      {1, 4, 2, {}, {N, 16, S, 32}, 0, 2},
      {2, 8, 2, {}, {W, E, 16, 64}, 2, 0},  // position 2 beyond the symbol's 0..1
      {1, 6, 2, {}, {N, 16, S, 32}, 0, 3},  // a second number at the first cell
      {3, 9, 11, U16s({2, 3, 0, 4, 0x0630, 6, 0xFF00, 0x0715, 1}), {W, E, 16, 0}, 0, 0},
      // 21: e1 = 1 (line 5), p1 = 1 (depot 3, track 9 dropped)
      {4, 10, 21, U16s({1, 0, 0, 1, 0, 0, 0, 5, 0, 3, 9}), {W, E, 16, 0}, 0, 0},
  };
  ASSERT_EQ(LoadOld(0x3810, recs), 0);
  ASSERT_EQ(GetWeiCount(), 6);
  for (int part = 2; part <= 3; part++) {
    EXPECT_EQ(FindWeiAt(1, 5, 0, part)->Nr, FindWeiAt(1, 5, 0, 1)->Nr) << part;
    EXPECT_EQ(FindWeiAt(1, 5, 0, part)->pos, 1u) << part;  // parts take part 1's position
  }
  EXPECT_EQ(FindWeiAt(2, 5, 0, 0)->pos, 0u);
  const WeiTyp11* c = WeiT11(FindWeiAt(3, 5, 0, 0));
  EXPECT_EQ(c->counter, 4);
  EXPECT_EQ(c->resetTime[0], 0x7F063000u);
  EXPECT_EQ(c->resetVal[0], 5);  // 6 lies beyond the cycle of 5: the cycle starts anew
  EXPECT_EQ(c->resetTime[1], 0u);
  EXPECT_EQ(c->resetTime[2], 0x7F071500u);
  EXPECT_EQ(c->resetVal[2], 1);
  const WeiRec* r = FindWeiAt(4, 5, 0, 0);
  const WeiTypLin* h = WeiTLin(r);
  EXPECT_EQ(h->len[3], 2);
  EXPECT_EQ(WeiLinWords(r)[h->len[0]], 3u);
  EXPECT_EQ(WeiLinWords(r)[h->len[0] + 1], 0u);  // any track
  ExpectNewestRoundTrip("0x3810");
}

// Files that keep the list order put the parts of a switch as written: two numbers at one cell, the parts in
// a row or a later part ahead of its part 1, load with part 1's number.
TEST_F(WeiTest, PartsWithTwoNumbersAtOneCellLoadWithPartOnesNumber) {
  SetNetz(1, 5, 0, 16);
  const uint32_t ri[4] = {N, 16, S, 32};
  const struct {
    const char* what;
    std::vector<OldWei> recs;
  } kCases[] = {
      {"in a row", {{1, 4, 2, {}, {N, 16, S, 32}, 0, 1}, {1, 5, 2, {}, {N, 16, S, 32}, 0, 2}}},
      {"part 1 last", {{1, 5, 2, {}, {N, 16, S, 32}, 0, 2}, {1, 6, 2, {}, {N, 16, S, 32}, 0, 3},
                       {1, 4, 2, {}, {N, 16, S, 32}, 0, 1}}},
  };
  for (const auto& c : kCases) {
    for (uint16_t fv : {uint16_t(0x375A), kVersion}) {
      SCOPED_TRACE(c.what);
      WeiClear();
      if (fv == kVersion) {
        // The newest form, written in the list order the file holds.
        WeiRec* last = nullptr;
        for (const OldWei& o : c.recs) {
          WeiRec t{};
          t.x = o.x, t.y = 5, t.Nr = o.nr, t.part = o.part, t.typ = 2;
          t.Ri0 = ri[0], t.Ri1 = ri[1], t.Ri2 = ri[2], t.Ri3 = ri[3];
          ASSERT_EQ(DoCreateWei(last, &t, &last), 0);
        }
        TempFolder tf;
        ASSERT_EQ(Save(L"two.tmp"), 0);
        ASSERT_EQ(Load(L"two.tmp"), 0);
      } else {
        ASSERT_EQ(LoadOld(fv, c.recs), 0);
      }
      ASSERT_EQ(GetWeiCount(), (int)c.recs.size()) << std::hex << fv;
      for (const WeiRec* r = FirstWei(); r; r = r->next) EXPECT_EQ(r->Nr, 4) << std::hex << fv << " part " << r->part;
      EXPECT_EQ(FirstWei()->part, 1) << std::hex << fv;  // the parts lie together in part order
    }
  }
}

// A record the store cannot keep (a type none of the eleven, a part above 4, an Rp point of a file whose Rp
// chunk follows) is dropped alone and a number beyond the number space is given a free one: the chunk reads on.
TEST_F(WeiTest, RecordsTheStoreCannotKeepAreDroppedAlone) {
  for (int x = 1; x <= 6; x++) SetNetz(x, 5, 0, x == 5 ? 16 : 48);
  const uint32_t ri[4] = {W, E, N, 0};
  std::vector<OldWei> recs = {
      {1, 1, 2, {}, {W, E, N, 0}, 0, 0},
      {2, 2, 13, {}, {W, E, N, 0}, 0, 0},
      // six list counts, the decision word, the Rp action, count, times and wait, a dropped word
      {3, 3, 31, U16s({0, 0, 0, 0, 0, 0, 0, 0, 1, 30, 15, 0, 0}), {0, E, 0, 0}, 0, 0},
      {4, 0x40000, 2, {}, {W, E, N, 0}, 0, 0},
      {5, 5, 2, {}, {N, 16, S, 32}, 0, 5},
      {6, 6, 12, U16s({1, 2, 0, 1, 0, 0}), {W, E, N, 0}, 0, 0},
  };
  for (uint16_t fv : {uint16_t(0x3810), kVersion}) {
    WeiClear();
    if (fv == kVersion) {
      // The newest form: the records written as they stand, an Rp record has no place there.
      WeiRec* last = nullptr;
      for (const OldWei& o : recs) {
        if (o.typ == 31) continue;
        WeiRec t{};
        t.x = o.x, t.y = 5, t.Nr = 1, t.part = o.part ? 1 : 0, t.typ = o.typ == 13 ? 2 : o.typ;
        t.Ri0 = ri[0], t.Ri1 = ri[1], t.Ri2 = ri[2], t.Ri3 = ri[3];
        ASSERT_EQ(DoCreateWei(last, &t, &last), 0);
        last->Nr = o.nr, last->part = o.part, last->typ = o.typ;
      }
      ASSERT_EQ(SetWeiTyp12Dat(6, 5, 0, 0, 1, 2, 0), 0);
      TempFolder tf;
      ASSERT_EQ(Save(L"foreign.tmp"), 0);
      ASSERT_EQ(Load(L"foreign.tmp"), 0);
    } else {
      ASSERT_EQ(LoadOld(fv, recs), 0);
    }
    SCOPED_TRACE(fv);
    EXPECT_EQ(GetWeiCount(), 3);
    EXPECT_EQ(GetWeiNr(1, 5, 0), 1);
    EXPECT_EQ(GetWeiNr(4, 5, 0), 2);  // the lowest free number
    ASSERT_NE(FindWeiAt(6, 5, 0, 0), nullptr);
    EXPECT_EQ(FindWeiAt(6, 5, 0, 0)->Nr, 6);
    int w1 = 0, w2 = 0, w3 = 0;
    ASSERT_EQ(GetWeiTyp12Dat(6, 5, 0, 0, &w1, &w2, &w3), 0);
    EXPECT_EQ(w1 * 10 + w2, 12);
  }
}

// Damaged older lists: too many words, counts beyond the words, a depot count beyond a list.
TEST_F(WeiTest, OldListsRefused) {
  SetNetz(1, 5, 0, 48);
  // counts e1..p3 and the decision word, then words
  auto list = [](std::vector<unsigned> head, int n, std::vector<unsigned> word) {
    for (int i = 0; i < n; i++) head.insert(head.end(), word.begin(), word.end());
    return U16s(head);
  };
  struct Case {
    const char* name;
    uint16_t fv;
    Bytes data;
  } cases[] = {
      {"over 2400 words", 0x3760, list({1300, 0, 0, 0, 0, 0, 0}, 1300, {5, 0})},
      {"oldest over 2400 words", 0x3600, list({2500, 0, 0, 0, 0, 0, 0}, 2500, {5})},
      {"depot list beyond a list", 0x3760, list({0, 0, 0, 751, 0, 0, 0}, 751, {3, 0})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LoadOld(c.fv, {{1, 1, 21, c.data, {W, E, 16, 0}}}), 3) << c.name;
  }
}

TEST(RpOld, ChunkOf0x3760) {
  ASSERT_EQ(NetzInit(), 0);
  NetzClear();
  RpClear();
  SetNetz(2, 5, 0, 195);
  ByteBuilder b;
  b.U16(0x5052).U32(1);
  b.U16(2).U16(5).U16(0).U8(32).U16(0).U16(0).U16(0);  // position, dropped, type, three dropped
  // e1 = 1, e2 = 1, p1 = 0, p2 = 1, dropped, action 0x40, count -1, time 1, times 2 and 3, wait, dropped
  b.Raw(U16s({1, 1, 0, 1, 0, 0x40, 0xFFFF, 40, 25, 3, 0}));
  b.Raw(U16s({5, 0, 6, 0x4000, 2, 8, 11}));  // line 5; line 6 with one more word; depot 8 track 11
  ASSERT_EQ(ReadWith(b.b, [] { return LoadRp(0x3760, 0); }), 0);
  ASSERT_EQ(GetRpAnz(), 1);
  int x = -1, y = 0, z = 0;
  uint32_t dirs = 0;
  EXPECT_EQ(IterRp(&x, &y, &z, nullptr, &dirs), RP_ALL);
  EXPECT_EQ(dirs, E);
  int32_t t1 = 0, t2 = 0, t3 = 0, wait = 0, count = 0;
  uint32_t action = 0;
  const uint32_t* list = nullptr;
  EXPECT_EQ(GetRpData(2, 5, 0, &t1, &t3, &t2, &wait, &count, &action, &list, RP_D2), 2);
  EXPECT_EQ(list[0], 8u);
  EXPECT_EQ(list[1], 0u);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(t1, 40);
  EXPECT_EQ(t2, 25);
  EXPECT_EQ(t3, 25);
  EXPECT_EQ(wait, 3);
  const int l1 = GetRpData(2, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L1);
  EXPECT_EQ(LinCondHasLin(list, l1, 5), 1);
  const int l2 = GetRpData(2, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L2);
  EXPECT_EQ(LinCondHasLin(list, l2, 6), 1);
  EXPECT_EQ(LinCondCheck(list, l2, 0x3862), 0);
  // Saved in the newest form and read again, the point is the same.
  Bytes saved = WriteWith([] { return SaveRp(); });
  RpClear();
  ASSERT_EQ(ReadWith(saved, [] { return LoadRp(0x3862, 0); }), 0);
  EXPECT_EQ(GetRpData(2, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L2), l2);
  EXPECT_EQ(GetRpData(2, 5, 0, &t1, &t3, &t2, &wait, &count, &action, &list, RP_D2), 2);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(action, 0x40u);
  // A wrong tag is refused.
  Bytes bad = b.b;
  bad[0] = 'X';
  EXPECT_EQ(ReadWith(bad, [] { return LoadRp(0x3760, 0); }), 3);
  RpClear();
  NetzClear();
}

// A train passing a fixed switch without manual control is logged (event 8) with its own line first and the
// line it runs on second, as the movement engine's own events are.
int gPosted[8];
int RecordPost(int kind, int x, int y, int z, uint32_t line, uint32_t line2, uint32_t number, uint32_t ref) {
  const int got[8] = {kind, x, y, z, (int)line, (int)line2, (int)number, (int)ref};
  memcpy(gPosted, got, sizeof got);
  return 0;
}

TEST_F(WeiTest, PassingAFixedSwitchLogsTheOwnLineFirst) {
  Single(3, 1, 1);
  SetEventPostHook(RecordPost);
  memset(gPosted, 0, sizeof gPosted);
  WeiTrain t{};
  t.category = 3, t.kind = 1, t.number = 42, t.lin = 2, t.homeLine = 1;
  EXPECT_EQ(Route(3, t), 1);
  SetEventPostHook(nullptr);
  const int want[8] = {8, 3, 5, 0, 1, 2, 42, 0};
  for (int i = 0; i < 8; i++) EXPECT_EQ(gPosted[i], want[i]) << i;
}

}  // namespace

// The lowest free number and the place of a new record are remembered between appends: after numbers
// taken, gaps made and filled, the list stays sorted and the number is the walk's.
TEST_F(WeiTest, FreeNumberAndOrderThroughAppendsAndGaps) {
  auto lowestFree = [] {
    std::vector<bool> used(64);
    for (const WeiRec* r = FirstWei(); r; r = r->next)
      if (r->Nr < 64) used[(size_t)r->Nr] = true;
    int32_t n = 1;
    while (used[(size_t)n]) n++;
    return n;
  };
  auto sorted = [] {
    for (const WeiRec* r = FirstWei(); r && r->next; r = r->next)
      if (r->next->Nr < r->Nr || (r->next->Nr == r->Nr && r->next->part < r->part)) return false;
    return true;
  };
  for (int x = 1; x <= 6; x++) {
    const int32_t nr = NewWeiNr();
    ASSERT_EQ(nr, lowestFree());
    ASSERT_EQ(AddWei(x, 5, 0, 0, W, E, N, 0, nr, 2, 0), 0);
  }
  // A four-part switch appended, then a gap in the middle, filled by the next new switch.
  for (int p = 1; p <= 4; p++) ASSERT_EQ(AddWei(20, 5, 0, 0, W, E, N, 0, 7, 2, p), 0);
  EXPECT_EQ(NewWeiNr(), 8);
  EXPECT_EQ(DelWei(3, 5, 0, 0), 1);
  EXPECT_EQ(NewWeiNr(), 3);
  ASSERT_EQ(AddWei(30, 5, 0, 0, W, E, N, 0, 3, 2, 0), 0);
  EXPECT_EQ(NewWeiNr(), lowestFree());
  EXPECT_TRUE(sorted());
  // The last record deleted and a number far behind added: the new tail takes records after it.
  EXPECT_EQ(DelWei(20, 5, 0, 4), 1);
  ASSERT_EQ(AddWei(31, 5, 0, 0, W, E, N, 0, 12, 2, 0), 0);
  ASSERT_EQ(AddWei(32, 5, 0, 0, W, E, N, 0, 13, 2, 0), 0);
  ASSERT_EQ(AddWei(33, 5, 0, 0, W, E, N, 0, 9, 2, 0), 0);
  EXPECT_TRUE(sorted());
  EXPECT_EQ(NewWeiNr(), lowestFree());
  EXPECT_EQ(NewWeiNr(), 8);
  WeiClear();
  EXPECT_EQ(NewWeiNr(), 1);
}
