// Slow-speed spots: the single-value invariant, the train query, form replacement and the chunk.
#include <gtest/gtest.h>

#include "network/lincond.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "objects/lfst.h"
#include "network/dispflags.h"

namespace {

struct Tables {
  int32_t a[LFST_CATS], b[LFST_CATS], c[LFST_CATS];
};

Tables Filled(int32_t a, int32_t b, int32_t c) {
  Tables t;
  for (int i = 0; i < LFST_CATS; i++) t.a[i] = a + i, t.b[i] = b + i, t.c[i] = c + i;
  return t;
}

class LfstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    LfstClear();
  }
  void TearDown() override { LfstClear(); }
  int Put(int x, uint32_t flags, const Tables& t, int condLen = 0, const uint32_t* cond = nullptr,
          uint32_t dirs = 0x1, int form = 2) {
    return SetLfst(x, 5, 0, condLen, cond, form, dirs, flags, t.c, t.b, t.a);
  }
};

TEST_F(LfstTest, SingleValueFlagFollowsTheTables) {
  Tables same = Filled(0, 0, 0);
  for (int i = 0; i < LFST_CATS; i++) same.a[i] = same.b[i] = same.c[i] = 30000;
  ASSERT_EQ(Put(1, 0, same), 0);
  EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, nullptr, nullptr), int(LFSTF_SINGLE));
  same.c[9] = 1;
  ASSERT_EQ(Put(1, LFSTF_SINGLE, same), 0);  // the flag fills every entry with the first
  EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, nullptr, nullptr), int(LFSTF_SINGLE));
  ASSERT_EQ(Put(1, 0, same), 0);  // one entry differs
  EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(GetLfstCount(), 1);
  EXPECT_EQ(DelLfst(1, 5, 0), 0);
  EXPECT_EQ(DelLfst(1, 5, 0), 1);
  EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST_F(LfstTest, CheckForZugOrderOfRules) {
  const uint32_t line4[] = {1, 4, 0};
  ASSERT_EQ(Put(1, LFSTF_EXEMPT, Filled(100, 200, 300), 3, line4, 0x01), 0);  // line 4 is spared
  ASSERT_EQ(Put(2, LFSTF_SELECT | LFSTF_C_DEPART, Filled(100, 200, 300), 3, line4, 0x01), 0);
  ASSERT_EQ(Put(3, LFSTF_SINGLE, Filled(700, 700, 700)), 0);
  const struct {
    int x;
    uint32_t dir, lin, state, kind, cat;
    int32_t want;
  } cases[] = {
      {9, 0x01, 4, 0, 1, 1, -1},       // no spot
      {1, 0x02, 4, 0, 1, 1, -2},       // the direction check comes before the exemption
      {1, 0x01, 4, 0, 1, 1, -3},       // spared
      {1, 0x01, 0, 0, 2, 3, 202},      // line 0: no condition check; kind 2 takes table B
      {1, 0x01, 5, 0, 3, 2, 301},      // kind 3 takes table C
      {1, 0x01, 5, 0, 0, 10, 109},     // kind 0 takes table A
      {1, 0x01, 5, 0, 1, 11, 100},     // a category past the tables reads as category 1
      {2, 0x01, 5, 0, 1, 1, -3},       // not selected
      {2, 0x01, 4, 0x8400, 1, 4, 303}, // flag 0x01 with state 0x0400 and 0x8000: table C
      {2, 0x01, 4, 0x0400, 1, 4, 103},
      {3, 0x01, 5, 0, 2, 5, 700},      // one value for all
  };
  for (const auto& c : cases) {
    LfstZug t{c.lin, 1, c.state, c.kind, c.cat, 0, 0, 64, 2};
    EXPECT_EQ(CheckLfstForZug(c.x, 5, 0, c.dir, &t), c.want) << c.x << " " << c.lin << " " << c.kind;
  }
}

TEST_F(LfstTest, KindAndFormReplacement) {
  SetNetz(1, 5, 0, 176);           // slow-speed symbol, direction 0, forms 0..17
  SetNetz(2, 5, 0, 0x1000 | 177);  // class 1, direction 1, forms 4..17
  ASSERT_EQ(Put(1, LFSTF_ALT_SIGN, Filled(1, 1, 1), 0, nullptr, 1, 5), 0);
  ASSERT_EQ(Put(2, 0, Filled(1, 1, 1), 0, nullptr, 2, 4), 0);
  EXPECT_EQ(GetLfstKind(1, 5, 0, 0), 101);
  EXPECT_EQ(GetLfstKind(1, 5, 0, 1), 5);
  SetShowLfst(1);
  EXPECT_EQ(GetLfstKind(1, 5, 0, 0), 5);
  SetShowLfst(0);
  // Forms 4 and 5 become 6 and 7 wherever the symbol is of class 1 or of the plain group.
  EXPECT_EQ(ReplaceLfstForms(0, 0, -4, 10, 10, 0, 0, 0xFF, 0, 0x2, 4, 6), 1);
  EXPECT_EQ(GetLfstKind(2, 5, 0, 1), 6);
  EXPECT_EQ(ReplaceLfstForms(0, 0, -4, 10, 10, 0, 1, 0xFF, 176, 0, 5, 6), 1);
  EXPECT_EQ(GetLfstKind(1, 5, 0, 1), 6);
  EXPECT_EQ(ReplaceLfstForms(0, 0, -4, 10, 10, 0, 1, 0xFE, 176, 0, 6, 7), 0);  // direction 0 not asked
  EXPECT_EQ(ReplaceLfstForms(0, 0, -4, 10, 10, 0, 1, 0xFF, 0x3908, 0, 6, 7), -1);
}

TEST_F(LfstTest, ChunkRoundTripAndDamage) {
  const uint32_t cond[] = {1, 4, 0};
  ASSERT_EQ(Put(1, LFSTF_SELECT, Filled(100, 200, 300), 3, cond, 0x11, 3), 0);
  ASSERT_EQ(Put(2, 0, Filled(50, 50, 50)), 0);
  for (int i = 0; i < LFST_CATS; i++) ASSERT_EQ(Put(3 + i % 2, LFSTF_SINGLE, Filled(8, 8, 8)), 0);
  Bytes saved = WriteWith(SaveLfst);
  LfstClear();
  ASSERT_EQ(ReadWith(saved, [] { return LoadLfst(0x3862); }), 0);
  EXPECT_EQ(GetLfstCount(), 4);
  int len = 0;
  uint32_t got[LINCOND_MAX], dirs = 0;
  EXPECT_EQ(GetLfst(1, 5, 0, &len, got, nullptr, &dirs), int(LFSTF_SELECT));
  EXPECT_EQ(len, 3);
  EXPECT_EQ(dirs, 0x11u);
  EXPECT_EQ(WriteWith(SaveLfst), saved);

  auto one = [](uint32_t count, uint32_t condLen) {
    ByteBuilder b;
    b.Tag("LFST").U32(count).Pos(1, 1, 0).U32(LFSTF_SINGLE | LFSTF_SELECT).U32(9).U16(1).U32(0).U32(condLen);
    return b.b;
  };
  EXPECT_EQ(ReadWith(one(LFST_MAX + 1, 0), [] { return LoadLfst(0x3862); }), 3);
  EXPECT_EQ(ReadWith(one(1, LINCOND_MAX + 1), [] { return LoadLfst(0x3862); }), 3);
  EXPECT_EQ(ReadWith(one(1, 0), [] { return LoadLfst(0x3862); }), 0);
  EXPECT_EQ(GetLfstCount(), 1);
}

TEST_F(LfstTest, LineHooksDropEmptiedConditions) {
  const uint32_t cond[] = {1, 4, 0};
  ASSERT_EQ(Put(1, LFSTF_EXEMPT, Filled(1, 1, 1), 3, cond), 0);
  int lins[1] = {4}, counters[1] = {0};
  CountLfstLinRefs(lins, 1, counters, 0, 0, -4, 10, 10, 0);
  EXPECT_EQ(counters[0], 1);
  int x = 0, y = 0, z = 0;
  EXPECT_EQ(FindNextLfstByLin(4, 0, 0, -4, 10, 10, 0, nullptr, &x, &y, &z), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(FindNextLfstByLin(4, -1, 0, 0, 0, 0, 0, nullptr, &x, &y, &z), 0);
  DelLfstLins(4);
  int len = -1;
  EXPECT_EQ(GetLfst(1, 5, 0, &len, nullptr, nullptr, nullptr), 0);  // the exemption went with its list
  EXPECT_EQ(len, 0);
}

}  // namespace
