// Rp points: the decision towards a train, the question under manual control, the store and the chunk.
#include <gtest/gtest.h>

#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/edflags.h"
#include "netz_io.h"

namespace {

const uint32_t kAction = 0x40;  // split vehicles off

class RpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    RpClear();
  }
  void TearDown() override { RpClear(); }
  // A point at (x, 5, 0) acting east (0x08) with the lists given.
  static void Put(int x, int type, uint32_t flags, std::vector<uint32_t> l1 = {}, std::vector<uint32_t> l2 = {},
                  std::vector<uint32_t> d1 = {}, std::vector<uint32_t> d2 = {}, int32_t count = 2) {
    ASSERT_EQ(SetRp(x, 5, 0, 1, 0x08, type), 0);
    std::vector<uint32_t> w;
    for (const auto* l : {&l1, &l2, &d1, &d2}) w.insert(w.end(), l->begin(), l->end());
    ASSERT_EQ(SetRpData(x, 5, 0, w.data(), flags, 30, 16, 15, 5, count, kAction, (int)d2.size(), (int)d1.size(),
                        (int)l2.size(), (int)l1.size()),
              0);
  }
  static RpZug Train(uint32_t lin, uint32_t state = 0) {
    RpZug t{};
    t.state = state;
    t.homeLine = 77, t.lin = lin, t.number = 12, t.kind = 1, t.category = 1, t.count = 4, t.length = 128;
    t.destDepot = 3, t.destTrack = 2;
    return t;
  }
  static uint32_t Eval(int x, const RpZug& t, uint32_t dir = 0x08, uint32_t* lin = nullptr, uint32_t* nr = nullptr) {
    uint32_t l = 0, n = 0;
    int32_t c, t2, t3, t1, w;
    uint32_t r = RpEval(&t, x, 5, dir, 0, &l, &n, &c, &t2, &t3, &t1, &w);
    if (lin) *lin = l;
    if (nr) *nr = n;
    return r;
  }
};

const std::vector<uint32_t> kLine4 = {1, 4, 0};
const std::vector<uint32_t> kAnyLine = {1, 0, 0};

TEST_F(RpTest, DecisionRules) {
  Put(1, RP_ALL, 0);
  Put(2, RP_SELECTED, 0);
  Put(3, RP_SELECTED, 0, kLine4, kLine4);                  // exclusion beats selection
  Put(4, RP_SELECTED, 0, kAnyLine, {}, {}, {3, 2});        // the depot list acts before the line lists
  Put(5, RP_ALL, 0, {}, {}, {3, 0});                       // excluded by depot (any track)
  Put(6, RP_SELECTED, 0, {}, {1, 4, LCF_NEXT_LIN, 9});     // selected with a new line
  Put(7, RP_SELECTED, 0, {}, kAnyLine);                    // selected, no new line
  const struct {
    int x;
    uint32_t dir, lin, state, want, outLin;
  } cases[] = {
      {1, 0x08, 4, 0, kAction | 1, 4},  // type 32, empty lists: every train
      {1, 0x04, 4, 0, 0, 0},            // another direction: never touched
      {2, 0x08, 4, 0, 0, 4},            // type 31, empty lists: no train
      {3, 0x08, 4, 0, 0, 4},
      {3, 0x08, 5, 0, 0, 4 + 1},        // neither list: type 31 does nothing
      {4, 0x08, 4, 1, kAction | 1, 4},  // heading for depot 3 track 2
      {4, 0x08, 4, 0, 0, 4},            // not heading for its depot: the line list excludes
      {5, 0x08, 4, 1, 0, 4},
      {6, 0x08, 4, 0, kAction | 1, 9},
      {7, 0x08, 0, 0, kAction | 1, 77}, // no line value: the base line
  };
  for (const auto& c : cases) {
    uint32_t lin = 0;
    RpZug t = Train(c.lin, c.state);
    EXPECT_EQ(Eval(c.x, t, c.dir, &lin), c.want) << c.x << " " << c.lin;
    if (c.want) {
      EXPECT_EQ(lin, c.outLin) << c.x;
    }
  }
}

TEST_F(RpTest, OneShotFlags) {
  Put(1, RP_ALL, RPF_SKIP);
  Put(2, RP_SELECTED, RPF_FORCE);
  RpZug t = Train(4);
  EXPECT_EQ(Eval(1, t, 0x01), 0u);  // a wrong direction does not use the flag up
  EXPECT_EQ(Eval(1, t), 0u);
  EXPECT_EQ(Eval(1, t), kAction | 1);
  EXPECT_EQ(Eval(2, t), kAction | 1);
  EXPECT_EQ(Eval(2, t), 0u);
  uint32_t flags = 0, dirs = 0;
  int x = 1, y = 5, z = 0;
  EXPECT_EQ(IterRp(&x, &y, &z, &flags, &dirs), RP_ALL);
  EXPECT_EQ(flags & (RPF_SKIP | RPF_FORCE), 0u);
  EXPECT_EQ(dirs, 0x08u);
}

int gAnswer = 0;
RpAskInfo gAsked{};
int Scripted(const RpAskInfo* info) {
  gAsked = *info;
  return gAnswer;
}

TEST_F(RpTest, QuestionUnderManualControl) {
  Put(1, RP_ALL, 0);
  Put(2, RP_ALL, 0, {}, {}, {}, {}, 2);
  RpAskFn old = SetRpAskHook(Scripted);
  const struct {
    int answer;
    uint32_t vehicles, want;
  } cases[] = {
      {RP_ASK_NONE, 4, 0},
      {RP_ASK_LIGHT, 4, 0x101},
      {RP_ASK_LIGHT, 1, kAction},  // the split is blocked: the action word itself
      {RP_ASK_ACT, 4, kAction},
      {0, 4, kAction | 1},         // closed: the automatic decision
  };
  for (const auto& c : cases) {
    gAnswer = c.answer;
    RpZug t = Train(4, 0x200);
    t.count = c.vehicles;
    EXPECT_EQ(Eval(1, t), c.want) << c.answer << " " << c.vehicles;
    EXPECT_EQ(gAsked.actEnabled, c.vehicles > 1 ? 1 : 0);
    EXPECT_EQ(gAsked.focus, c.vehicles > 1 ? RP_ASK_ACT : RP_ASK_LIGHT);
  }
  SetRunMode(2);
  gAnswer = RP_ASK_STOP;
  EXPECT_EQ(Eval(1, Train(4, 0x200)), uint32_t(RP_USER_STOP));
  EXPECT_EQ(GetRunMode(), 0);
  SetRpAskHook(old);
}

TEST_F(RpTest, StoreQueries) {
  Put(1, RP_ALL, RPF_MARKER, kLine4, {}, {}, {3, 2, 4, 0});
  ASSERT_EQ(SetRpKind(1, 5, 0, 3), 0);
  EXPECT_EQ(GetRpKind(1, 5, 0, 0), 101);
  EXPECT_EQ(GetRpKind(1, 5, 0, 1), 3);
  EXPECT_EQ(GetRpKind(9, 5, 0, 1), 0);
  const uint32_t* list = nullptr;
  int32_t t1 = 0, t3 = 0, count = 0;
  EXPECT_EQ(GetRpData(1, 5, 0, &t1, &t3, nullptr, nullptr, &count, nullptr, &list, RP_D2), 4);
  EXPECT_EQ(list[2], 4u);
  EXPECT_EQ(t1, 30);
  EXPECT_EQ(t3, 16);
  EXPECT_EQ(GetRpData(9, 5, 0, &t1, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L1), 0);  // no point
  EXPECT_EQ(GetRpData(1, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, 3), 0);
  EXPECT_EQ(SetRpData(9, 5, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 2);
  ASSERT_EQ(SetRp(2, 5, 0, 0, 1, 5), 0);
  EXPECT_EQ(SetRpData(2, 5, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 3);
  EXPECT_EQ(SetRpData(1, 5, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, LINCOND_MAX + 1), 1);
  // Depot track 3:2 goes: its pair leaves and the list closes up.
  DelRpDepGl(3, 2);
  EXPECT_EQ(GetRpData(1, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_D2), 2);
  EXPECT_EQ(list[0], 4u);
  // The line-rows hook answers 2 itself and 1 through the module table.
  int x, y, z;
  EXPECT_EQ(FindNextRpByLin(4, 0, 0, -4, 10, 10, 0, nullptr, &x, &y, &z), 2);
  EXPECT_EQ(ModGetProcs(MOD_RP)->findNextByLin(4, 0, 0, -4, 10, 10, 0, nullptr, &x, &y, &z), 1);
  EXPECT_EQ(ModGetProcs(MOD_RP)->findNextByLin(4, -1, 0, 0, 0, 0, 0, nullptr, &x, &y, &z), 0);
  DelRpLins(4);
  EXPECT_EQ(GetRpData(1, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L1), 0);
  EXPECT_EQ(DelRpAt(1, 5, 0), 1);
  EXPECT_EQ(DelRpAt(1, 5, 0), 0);
}

// Copying a line grows the lists of the points that name it; a grown point is rebuilt with its pairs and
// values and goes to the tail, as after any change of its lists.
TEST_F(RpTest, CopiedLineGrowsThePointsThatNameIt) {
  Put(1, RP_SELECTED, 0, {}, kLine4, {3, 2}, {}, 5);
  Put(2, RP_ALL, 0);
  Put(3, RP_SELECTED, 0, kLine4);
  auto order = [] {
    std::vector<int> xs;
    int x = -1, y = 0, z = 0;
    while (IterRp(&x, &y, &z, nullptr, nullptr)) {
      xs.push_back(x);
      x = -2;
    }
    return xs;
  };
  for (int round = 0; round < 2; round++) {  // the second finds line 9 named already
    EXPECT_EQ(CopyRpLin(4, 9), 0);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3})) << round;
  }
  const uint32_t* list = nullptr;
  int32_t count = 0;
  const int l2 = GetRpData(1, 5, 0, nullptr, nullptr, nullptr, nullptr, &count, nullptr, &list, RP_L2);
  EXPECT_EQ(LinCondHasLin(list, l2, 9), 1);
  EXPECT_EQ(LinCondHasLin(list, l2, 4), 1);
  EXPECT_EQ(count, 5);
  ASSERT_EQ(GetRpData(1, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_D1), 2);
  EXPECT_EQ((std::vector<uint32_t>{list[0], list[1]}), (std::vector<uint32_t>{3, 2}));
  EXPECT_EQ(GetRpData(1, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L1), 0);
  const int l1 = GetRpData(3, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &list, RP_L1);
  EXPECT_EQ(LinCondHasLin(list, l1, 9), 1);
}

TEST_F(RpTest, KindChangeInBlock) {
  SetNetz(1, 5, 0, 192 | 3);   // facing east: direction 3
  SetNetz(2, 5, 0, 0x1000 | 192);
  Put(1, RP_ALL, 0);  // kind 1
  Put(2, RP_ALL, 0);
  ASSERT_EQ(SetRpKind(2, 5, 0, 0), 0);
  // Kinds 0 and 1 become 2 and 3 on the plain group; the class-1 symbol stays.
  EXPECT_EQ(SetRpKindInBlock(0, 0, -4, 10, 10, 0, 0, 2, 0, 0xFF, 192, 0), 1);
  EXPECT_EQ(GetRpKind(1, 5, 0, 1), 3);
  EXPECT_EQ(SetRpKindInBlock(0, 0, -4, 10, 10, 0, 0, 2, 1, 0xFF, 0, 0x2), 1);
  EXPECT_EQ(GetRpKind(2, 5, 0, 1), 2);
  EXPECT_EQ(SetRpKindInBlock(0, 0, -4, 10, 10, 0, 3, 0, 1, 0xF7, 192, 0), 0);  // direction 3 not asked
  EXPECT_EQ(SetRpKindInBlock(0, 0, -4, 10, 10, 0, 3, 0, 1, 0xFF, 14600, 0), -1);
}

TEST_F(RpTest, ChunkRoundTripAndDamage) {
  Put(60000, RP_SELECTED, RPF_MARKER | RPF_SKIP, kLine4, {1, 4, LCF_NEXT_LIN, 9}, {3, 2}, {}, -2);
  Put(1, RP_ALL, 0);
  Bytes saved = WriteWith(SaveRp);
  RpClear();
  ASSERT_EQ(ReadWith(saved, [] { return LoadRp(0x3862, 0); }), 0);
  EXPECT_EQ(GetRpAnz(), 2);
  int32_t count = 0;
  EXPECT_EQ(GetRpData(60000, 5, 0, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, RP_L2), 4);
  EXPECT_EQ(count, -2);
  EXPECT_EQ(WriteWith(SaveRp), saved);

  auto one = [](uint32_t n, uint8_t type, uint32_t l1) {
    ByteBuilder b;
    b.Tag("RNGP").U32(n).Pos(1, 1, 0).U8(type).U16(1).U32(0).U32(l1).U32(0).U32(0).U32(0);
    for (int i = 0; i < 7; i++) b.U32(0);
    return b.b;
  };
  const struct {
    Bytes bytes;
    int want;
  } cases[] = {
      {one(RP_MAX + 1, RP_ALL, 0), 3},
      {one(1, RP_ALL, LINCOND_MAX + 1), 3},
      {one(1, 30, 0), 3},
      {one(1, RP_ALL, 0), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWith(c.bytes, [] { return LoadRp(0x3862, 0); }), c.want);
  EXPECT_EQ(GetRpAnz(), 1);
  // Files before the chunk keep the points the switch chunk made.
  EXPECT_EQ(ReadWith(Bytes(), [] { return LoadRp(0x3600, 0); }), 0);
  EXPECT_EQ(GetRpAnz(), 1);
}

// Files before 0x3856: once a point has any list word, an empty list 2 of a splitting point becomes the entry for
// any line that hands over the keyword number; a list read whole but not convertible is 4, a longer one 3.
TEST_F(RpTest, OldListsOfASplittingPoint) {
  SetNetz(2, 5, 0, 195);
  // A point of a 0x3760 file: e1, e2, p1, p2, dropped, action, count, times, wait, dropped, then the words.
  auto old = [](unsigned e1, unsigned p2, unsigned action, const std::vector<unsigned>& words) {
    ByteBuilder b;
    b.U16(0x5052).U32(1);
    b.U16(2).U16(5).U16(0).U8(RP_SELECTED).U16(0).U16(0).U16(0);
    for (unsigned w : {e1, 0u, 0u, p2, 0u, action, 2u, 30u, 15u, 0u, 0u}) b.U16(w);
    for (unsigned w : words) b.U16(w);
    return b.b;
  };
  auto list2 = [] {
    const uint32_t* l = nullptr;
    int n = GetRpData(2, 5, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &l, RP_L2);
    return std::vector<uint32_t>(l, l + n);
  };
  const std::vector<uint32_t> handsOver = {1, 0, LCF_NUMBER, 0x200003E7};
  const struct {
    const char* what;
    Bytes bytes;
    std::vector<uint32_t> l2;
  } cases[] = {
      {"line list 1 read", old(1, 0, kAction, {5, 0}), handsOver},
      {"a depot pair read", old(0, 1, kAction, {8, 0}), handsOver},
      {"no split", old(1, 0, 0x02, {5, 0}), {}},
      {"no list word", old(0, 0, kAction, {}), {}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ReadWith(c.bytes, [] { return LoadRp(0x3760, 0); }), 0) << c.what;
    EXPECT_EQ(list2(), c.l2) << c.what;
  }
  // 260 entries with a time window: 1040 words read, 1560 once converted.
  std::vector<unsigned> windows;
  for (int i = 0; i < 260; i++) windows.insert(windows.end(), {5, 0x8000, 0x0600, 0x0700});
  EXPECT_EQ(ReadWith(old(260, 0, kAction, windows), [] { return LoadRp(0x3760, 0); }), 4);
  windows.insert(windows.end(), 341 * 4, 0x8000);  // 601 entries: more than 2400 words
  EXPECT_EQ(ReadWith(old(601, 0, kAction, windows), [] { return LoadRp(0x3760, 0); }), 3);
}

}  // namespace
