// Stops: the store, the decision towards a train, the form replacement, the line hooks and the chunk.
#include <gtest/gtest.h>

#include <vector>

#include "network/modules.h"
#include "network/netz.h"
#include "objects/hst.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/numtime.h"
#include "network/dispflags.h"
#include "network/edflags.h"

namespace {

const uint32_t kLin7[] = {1, 7, 0};  // one entry: line 7, no selection

// Defaults fit the stop that Put stores by default: category 1 is bit 0 of the category mask, and
// direction bit 1 is set on both sides. Cases fill the fields by position, so {0, 1, 1, 7, 2}
// changes only dirs; reordering the fields would silently change what the cases test.
struct Train {
  uint32_t stateA = 0;
  uint32_t kind = 1;
  uint32_t category = 1;
  uint32_t lin = 7;
  uint32_t dirs = 1;
};

// Each test starts with an empty net and an empty stop store, plus one stop symbol at (10, 20, 0),
// the cell that Put and Check work on.
class HstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    HstClear();
    // The low bits of the symbol number carry the direction, so the tests below write 264 | 1 or
    // 264 | 2 to turn the same symbol.
    SetNetz(10, 20, 0, 264);  // stop symbol, direction 0
  }
  void TearDown() override {
    HstClear();
    NetzClear();
    // ChoiceListDrawsByWeight sets a fixed seed, which must not carry over into later tests.
    SetRandomSeed(-1);
  }
  // Form 3, no signal element and speed 50000 are fixed here. choiceCount counts pairs, so choice
  // holds twice as many values, while condLen counts single values. A stop already on the cell is
  // replaced.
  static int Put(uint32_t flags, uint32_t catMask = 1, uint32_t dirs = 1, int condLen = 0,
                 const uint32_t* cond = nullptr, int choiceCount = 0, const uint16_t* choice = nullptr) {
    return SetHst(10, 20, 0, choiceCount, choice, condLen, cond, 3, 0, 50000, dirs, flags, catMask);
  }
  // The result is -1 when the train stops and 0 when it passes; with a choice list it is the drawn
  // value, which may itself be 0. side and speed may be left null.
  static int Check(const Train& t, uint32_t* side = nullptr, int32_t* speed = nullptr) {
    return CheckHstForZug(10, 20, 0, side, speed, 0, 100, 2, t.stateA, 0, t.kind, t.category, 1, t.lin, t.dirs);
  }
};

// Category n is looked up as bit n - 1 of the mask, so category 3 needs mask 4. Kind 2 stops even
// with an empty mask, so the mask does not apply to it. In the state, 0x0001 marks depot-bound and
// 0x0400 held; 0x8000 beside either makes a kind 1 train need flag 0x40.
TEST_F(HstTest, KindCategoryAndStateDecideWhoStops) {
  static const struct {
    const char* what;
    uint32_t flags, catMask;
    Train t;
    int want;
  } kCases[] = {
      {"kind 1 category 3 with mask bit 2", 0, 4, {0, 1, 3}, -1},
      {"kind 1 category 3 with mask bit 0 only", 0, 1, {0, 1, 3}, 0},
      {"kind 2 without flag 0x40", 0, 0xFFFF, {0, 2, 1}, 0},
      {"kind 2 with flag 0x40, empty mask", HSTF_OTHER, 0, {0, 2, 1}, -1},
      {"depot-bound with 0x8000 counts as kind 3", HSTF_OTHER, 1, {0x8001, 1, 1}, -1},
      {"depot-bound with 0x8000, no flag 0x40", 0, 1, {0x8001, 1, 1}, 0},
      {"held with 0x8000 counts as kind 3", 0, 1, {0x8400, 1, 1}, 0},
      {"flags 4: a normal train passes", HSTF_HELD, 1, {0, 1, 1}, 0},
      {"flags 4: a depot-bound train passes", HSTF_HELD, 1, {0x0001, 1, 1}, 0},
      {"flags 4: a held train stops", HSTF_HELD, 1, {0x0400, 1, 1}, -1},
      {"flags 8: a depot-bound train stops", HSTF_DEPOT, 1, {0x0001, 1, 1}, -1},
      {"flags 8: a held train passes", HSTF_DEPOT, 1, {0x0400, 1, 1}, 0},
      {"flags 0xC: a normal train passes", HSTF_HELD | HSTF_DEPOT, 1, {0, 1, 1}, 0},
      {"flags 0xC: depot-bound and held stop", HSTF_HELD | HSTF_DEPOT, 1, {0x0401, 1, 1}, -1},
      {"flags 4: depot-bound with 0x8000 is not turned away", HSTF_HELD | HSTF_OTHER, 1, {0x8001, 1, 1}, -1},
      {"another direction", 0, 1, {0, 1, 1, 7, 2}, 0},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Put(c.flags, c.catMask), 0);
    EXPECT_EQ(Check(c.t), c.want) << c.what;
  }
}

TEST_F(HstTest, ConditionSelectsOrExempts) {
  static const struct {
    uint32_t flags;
    uint32_t lin;
    int want;
  } kCases[] = {
      {HSTF_SELECT, 7, -1}, {HSTF_SELECT, 8, 0}, {HSTF_EXEMPT, 7, 0}, {HSTF_EXEMPT, 8, -1},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Put(c.flags, 1, 1, 3, kLin7), 0);
    Train t;
    t.lin = c.lin;
    EXPECT_EQ(Check(t), c.want) << c.flags << " line " << c.lin;
  }
}

TEST_F(HstTest, SideBitsAndSpeed) {
  SetNetz(10, 20, 0, 264 | 2);  // direction 2; its partner is direction 3
  // The direction mask 0xFF accepts both trains, so only the side can differ: dirs 4 is direction
  // 2, the symbol's own, and dirs 8 is direction 3, its partner.
  ASSERT_EQ(Put(HSTF_SPEED, 1, 0xFF), 0);
  uint32_t side = 9;
  int32_t speed = 0;
  Train t;
  t.dirs = 4;
  EXPECT_EQ(Check(t, &side, &speed), -1);
  EXPECT_EQ(side, 0x200000u);
  EXPECT_EQ(speed, 50000);
  t.dirs = 8;
  EXPECT_EQ(Check(t, &side, &speed), -1);
  EXPECT_EQ(side, 0x40000u);
  // Without HSTF_SPEED the stored 50000 is not reported and speed becomes -1. Both outputs still
  // hold values from the call before, so the checks also prove that they are rewritten.
  ASSERT_EQ(Put(HSTF_NO_SIDE, 1, 0xFF), 0);
  EXPECT_EQ(Check(t, &side, &speed), -1);
  EXPECT_EQ(side, 0u);
  EXPECT_EQ(speed, -1);
}

TEST_F(HstTest, ChoiceListDrawsByWeight) {
  static const struct {
    uint16_t pairs[4];
    int first, second;  // expected share in percent of pairs[0] and pairs[2]
  } kCases[] = {
      {{5, 30, 10, 70}, 30, 70},
      {{0, 50, 8, 50}, 50, 50},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Put(HSTF_CHOICE, 1, 1, 0, nullptr, 2, c.pairs), 0);
    SetRandomSeed(1234);
    int n1 = 0, n2 = 0, other = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; i++) {
      int r = Check(Train());
      if (r == c.pairs[0]) n1++;
      else if (r == c.pairs[2]) n2++;
      else other++;
    }
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(n1 * 100.0 / draws, c.first, 4) << c.pairs[0];
    EXPECT_NEAR(n2 * 100.0 / draws, c.second, 4) << c.pairs[2];
  }
  const uint16_t zero[] = {5, 0, 10, 0};
  ASSERT_EQ(Put(HSTF_CHOICE, 1, 1, 0, nullptr, 2, zero), 0);
  EXPECT_EQ(Check(Train()), -1);  // all weights 0: the train stops, no value drawn
}

// GetHst returns the category mask, or -1 where no stop is, so the masks 5, 6 and 9 tell which of
// the stops is stored.
TEST_F(HstTest, StoreReplacesAndRefusesWithoutLosingTheOldStop) {
  EXPECT_EQ(GetHst(10, 20, 0, nullptr), -1);
  EXPECT_EQ(DelHst(10, 20, 0), 1);
  ASSERT_EQ(Put(0, 5), 0);
  ASSERT_EQ(Put(0, 6), 0);
  EXPECT_EQ(GetHstAnz(nullptr), 1);
  EXPECT_EQ(GetHst(10, 20, 0, nullptr), 6);
  std::vector<uint16_t> tooMany(2 * (HST_CHOICE_MAX + 1), 1);
  EXPECT_EQ(Put(HSTF_CHOICE, 9, 1, 0, nullptr, HST_CHOICE_MAX + 1, tooMany.data()), 1);
  EXPECT_EQ(GetHst(10, 20, 0, nullptr), 6);  // the refused replacement left the old stop
  // Storing the stops may have set the mark already; clearing it ties the next check to DelHst
  // alone.
  ClearModified();
  EXPECT_EQ(DelHst(10, 20, 0), 0);
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(GetHstAnz(nullptr), 0);
}

// With a last argument of 1 GetHstKind gives the stored form; with 0 it gives the form to show,
// which for a HSTF_SIGN stop is a substitute (3 gives 101, 10 gives 100) until SetShowAnzHst(1) is
// set. An empty cell answers 2.
TEST_F(HstTest, KindsSymbolsAndSignalReference) {
  ASSERT_EQ(SetHst(10, 20, 0, 0, nullptr, 0, nullptr, 3, 44, 0, 1, HSTF_SIGN, 1), 0);
  EXPECT_EQ(GetHstKind(10, 20, 0, 0), 101);
  EXPECT_EQ(GetHstKind(10, 20, 0, 1), 3);
  SetShowAnzHst(1);
  EXPECT_EQ(GetHstKind(10, 20, 0, 0), 3);
  SetShowAnzHst(0);
  EXPECT_EQ(SetHstKind(10, 20, 0, 10), 0);
  EXPECT_EQ(GetHstKind(10, 20, 0, 0), 100);
  EXPECT_EQ(GetHstKind(11, 20, 0, 0), 2);
  uint32_t sig = 0;
  HstOut out{};
  out.sigElem = &sig;
  // Only a matching number is cleared: 43 leaves the reference to 44 alone, and 44 then sets it to
  // 0 while the stop stays.
  ClearHstSigRef(43);
  GetHst(10, 20, 0, &out);
  EXPECT_EQ(sig, 44u);
  ClearHstSigRef(44);
  GetHst(10, 20, 0, &out);
  EXPECT_EQ(sig, 0u);
  int lo, hi;
  EXPECT_EQ(IsHstSym(0x1800 | 266, &lo, &hi), 1);
  // Packs both bounds into one number: 202 means forms 2 to 2, and 16 means 0 to 16.
  EXPECT_EQ(lo * 100 + hi, 202);
  EXPECT_EQ(IsHstSym(0x4000 | 0x0200 | 271, &lo, &hi), 1);
  EXPECT_EQ(lo * 100 + hi, 16);
  EXPECT_EQ(IsHstSym(272, nullptr, nullptr), 0);
  EXPECT_EQ(IsHstSym(0x7908 | 264, nullptr, nullptr), 0);
}

TEST_F(HstTest, ReplaceFormsByPairGroupAndRange) {
  SetNetz(11, 20, 0, 0x0200 | 264);  // the mirrored group of 264
  SetNetz(12, 20, 0, 0x1800 | 264);  // forms 2..2 only
  SetNetz(13, 20, 0, 264 | 1);       // direction 1
  for (int x = 10; x <= 13; x++) ASSERT_EQ(SetHst(x, 20, 0, 0, nullptr, 0, nullptr, 2, 0, 0, 1, 0, 1), 0);
  SetHstKind(11, 20, 0, 10);
  // Not exact: 2 and 10 form a pair, going to 3 and 11.
  EXPECT_EQ(ReplaceHstForms(0, 0, -4, 100, 100, 0, 0, 0x01, 264, 0, 2, 3), 2);
  EXPECT_EQ(GetHstKind(10, 20, 0, 1), 3);
  EXPECT_EQ(GetHstKind(11, 20, 0, 1), 11);
  EXPECT_EQ(GetHstKind(12, 20, 0, 1), 2);  // another group
  EXPECT_EQ(GetHstKind(13, 20, 0, 1), 2);  // another direction
  // By class: class 1 is 0x1000..0x17FF, none here; class 0 takes the rest.
  EXPECT_EQ(ReplaceHstForms(0, 0, -4, 100, 100, 0, 1, 0xFF, 0, 1u << 1, 2, 4), 0);
  // Cells 12 and 13 both still hold form 2, but only 13 is counted, because the symbol on 12 has
  // no form 4.
  EXPECT_EQ(ReplaceHstForms(0, 0, -4, 100, 100, 0, 1, 0xFF, 0, 1u << 0, 2, 4), 1);
  EXPECT_EQ(GetHstKind(13, 20, 0, 1), 4);
  // A symbol that is not accepted gives -1, distinct from the 0 for a search that changed nothing.
  EXPECT_EQ(ReplaceHstForms(0, 0, -4, 100, 100, 0, 1, 0xFF, 0x3908, 0, 2, 4), -1);
}

TEST_F(HstTest, LineHooks) {
  const uint32_t two[] = {2, 7, 9, 0};
  ASSERT_EQ(SetHst(10, 20, 0, 0, nullptr, 3, kLin7, 0, 0, 0, 1, HSTF_SELECT, 1), 0);
  ASSERT_EQ(SetHst(30, 20, 0, 0, nullptr, 4, two, 0, 0, 0, 1, HSTF_EXEMPT, 1), 0);
  ASSERT_EQ(SetHst(50, 20, 0, 0, nullptr, 3, kLin7, 0, 0, 0, 1, 0, 1), 0);  // no flag: no condition
  const int lins[] = {7, 9};
  int counters[2] = {};
  EXPECT_EQ(CountHstLinRefs(lins, 2, counters, 0, 0, -4, 100, 100, 0), 0);
  EXPECT_EQ(counters[0], 2);
  EXPECT_EQ(counters[1], 1);
  int x, y, z, found = 0;
  // The first call sets the box and starts the search; -1 as the first bound continues it, and the
  // zeros after it are not used as a box. The position is kept between calls, so no other search
  // may run in between.
  for (int r = FindNextHstByLin(7, 0, 0, -4, 100, 100, 0, nullptr, &x, &y, &z); r == 1;
       r = FindNextHstByLin(7, -1, 0, 0, 0, 0, 0, nullptr, &x, &y, &z))
    found++;
  EXPECT_EQ(found, 2);
  EXPECT_EQ(CopyHstLin(9, 12), 0);
  int c12[1] = {};
  const int l12[] = {12};
  CountHstLinRefs(l12, 1, c12, 0, 0, -4, 100, 100, 0);
  EXPECT_EQ(c12[0], 1);
  DelHstLins(7);
  uint32_t flags = 0;
  // Starts at -1 so that the 0 expected below must come from GetHst.
  int len = -1;
  HstOut out{};
  out.flags = &flags;
  out.condLen = &len;
  GetHst(10, 20, 0, &out);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(flags & (HSTF_SELECT | HSTF_EXEMPT), 0u);  // an emptied condition takes its flag along
  GetHst(30, 20, 0, &out);
  EXPECT_GT(len, 0);
  EXPECT_EQ(flags, (uint32_t)HSTF_EXEMPT);
}

class HstFileTest : public HstTest {
 protected:
  TempFolder tmp_;
  // The file is closed even when SaveHst fails, and the code of SaveHst wins over that of the
  // close. -1 means the file did not open.
  static int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SaveHst();
    int close = FileCloseWrite();
    return rc ? rc : close;
  }
  // Coded reading must match the coded writing in Save and WriteStops, and has to be switched on
  // before LoadHst reads.
  static int Load(const wchar_t* name) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadHst(0x3862);
    FileCloseRead();
    return rc;
  }
};

TEST_F(HstFileTest, RoundTripKeepsEveryFieldAndTheOrder) {
  const uint16_t pairs[] = {5, 30, 10, 70};
  ASSERT_EQ(SetHst(10, 20, 0, 2, pairs, 3, kLin7, 7, 99, 40000, 0x11, HSTF_SPEED | HSTF_CHOICE | HSTF_SELECT, 0x3FF),
            0);
  ASSERT_EQ(SetHst(300, 65535, -4, 0, nullptr, 0, nullptr, 1, 0, 0, 0xFF, HSTF_CLASS2 | HSTF_SIGN, 1), 0);
  ASSERT_EQ(SetHst(44, 5, -1, 0, nullptr, 0, nullptr, 2, 0, 0, 2, HSTF_CHOICE, 1), 0);  // an empty list
  ASSERT_EQ(Save(L"hst.bin"), 0);
  // Emptied so that everything checked below comes from the file.
  HstClear();
  ASSERT_EQ(Load(L"hst.bin"), 0);
  EXPECT_EQ(GetHstAnz(nullptr), 3);
  int n = 0, len = 0;
  uint16_t ch[2 * HST_CHOICE_MAX] = {};
  uint32_t cond[HST_COND_MAX] = {}, sig = 0, dirs = 0, flags = 0;
  int32_t speed = 0;
  HstOut out{&n, ch, &len, cond, &sig, &speed, &dirs, &flags};
  EXPECT_EQ(GetHst(10, 20, 0, &out), 0x3FF);
  EXPECT_EQ(std::vector<uint16_t>(ch, ch + 2 * n), std::vector<uint16_t>(pairs, pairs + 4));
  EXPECT_EQ(std::vector<uint32_t>(cond, cond + len), std::vector<uint32_t>(kLin7, kLin7 + 3));
  EXPECT_EQ(sig, 99u);
  EXPECT_EQ(speed, 40000);
  EXPECT_EQ(dirs, 0x11u);
  EXPECT_EQ(GetHstKind(10, 20, 0, 1), 7);
  EXPECT_EQ(GetHst(300, 65535, -4, &out), 1);
  EXPECT_EQ(flags, (uint32_t)(HSTF_CLASS2 | HSTF_SIGN));
  // Saving the loaded store again and comparing bytes also covers the order of the stops and the
  // one at (44, 5, -1), which no check above reads back.
  ASSERT_EQ(Save(L"hst2.bin"), 0);
  EXPECT_EQ(tmp_.Get(L"hst.bin"), tmp_.Get(L"hst2.bin"));
}

// One stop written by hand: the count, the flags, the condition length and the choice count given.
void WriteStops(uint32_t count, uint32_t flags, uint32_t condLen, uint32_t choiceCount) {
  // A failed ASSERT_EQ leaves only this helper, not the test that calls it. The writes below must
  // keep the field order LoadHst expects, with the condition and choice blocks present only when
  // their flags are set.
  ASSERT_EQ(FileOpenWrite(L"bad.bin", 0, DIR_DATA), 0);
  FileCodedWrite();
  FileWriteU32(0x50545348);
  FileWriteU32(count);
  // One stop is written whatever count says, which is how a count of 2 runs into the end of the
  // file.
  WriteXYZ(10, 20, 0);
  FileWriteU32(1);      // category mask
  FileWriteU32(flags);
  FileWriteU16(1);      // directions
  FileWriteU32(0);      // signal element
  FileWriteU16(0);      // name
  if (flags & (HSTF_SELECT | HSTF_EXEMPT)) {
    FileWriteU32(condLen);
    // Capped at the three values of kLin7, so an oversized condLen is only claimed and never read
    // past the array.
    for (uint32_t i = 0; i < condLen && i < 3; i++) FileWriteU32(kLin7[i]);
  }
  if (flags & HSTF_CHOICE) {
    FileWriteU32(choiceCount);
    // Value and weight are both 1. The cap of 60 keeps the file small for a claimed 0xFFFFFFFF,
    // while the accepted case gets all of its 50 pairs.
    for (uint32_t i = 0; i < choiceCount && i < 60; i++) FileWriteU16(1), FileWriteU16(1);
  }
  FileWriteU32(0);      // form
  ASSERT_EQ(FileCloseWrite(), 0);
}

TEST_F(HstFileTest, DamagedCountsRefused) {
  static const struct {
    uint32_t count, flags, condLen, choiceCount;
    int want;
  } kCases[] = {
      {HST_MAX + 1, 0, 0, 0, 3},
      {1, HSTF_SELECT, HST_COND_MAX + 1, 0, 3},
      {1, HSTF_CHOICE, 0, HST_CHOICE_MAX + 1, 3},
      {1, HSTF_CHOICE, 0, 0xFFFFFFFF, 3},
      {2, 0, 0, 0, 1},  // the second stop is missing: the stream's code
      {1, HSTF_SELECT | HSTF_CHOICE, 3, 50, 0},
  };
  for (const auto& c : kCases) {
    WriteStops(c.count, c.flags, c.condLen, c.choiceCount);
    EXPECT_EQ(Load(L"bad.bin"), c.want) << c.count << " " << c.condLen << " " << c.choiceCount;
    // With a count of 2 the first stop is complete, yet the failed load must leave the store
    // empty.
    EXPECT_EQ(GetHstAnz(nullptr), c.want ? 0 : 1);  // nothing half-read stays
  }
}

}  // namespace
