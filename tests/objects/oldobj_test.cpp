// Stops, slow-speed spots and buffer stops in the chunks of older layout files, and the conversions of
// the old stop and slow-speed cells. The chunks are written here by hand, as those versions wrote them.
#include <gtest/gtest.h>

#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"

namespace {

// A position in the form of the file's version.
void OldPos(ByteBuilder& b, uint16_t fv, int x, int y, int z = 0) {
  if (fv >= 0x3862) b.Pos(x, y, z);
  else if (fv >= 0x3840) b.U16(x).U16(y).U8(z & 0xFF);
  else if (fv >= 0x383C) b.U32(x).U32(y).U32((uint32_t)z);
  else if (fv >= 0x3835) b.U32(x).U32(y);
  else b.U16(x).U16(y);
}

// Saved in the newest form, read back and saved again: the same bytes, so the same records.
template <class Save, class Load, class Count>
void ExpectNewestRoundTrip(Save save, Load load, Count count, const char* what) {
  const int n = count();
  Bytes first = WriteWith(save);
  ASSERT_FALSE(first.empty()) << what;
  ASSERT_EQ(ReadWith(first, [&] { return load(0x3862); }), 0) << what;
  EXPECT_EQ(count(), n) << what;
  EXPECT_EQ(WriteWith(save), first) << what;
}

// The raster's extent as a load leaves it: the conversions walk it.
void KeepExtent() { UpdNetzExtent(0, 0, 65535, 65535); }

class OldObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    HstClear();
    LfstClear();
    PrellClear();
  }
  void TearDown() override {
    HstClear();
    LfstClear();
    PrellClear();
    NetzClear();
  }
};

//--- Stops

struct OldStop {
  int x;
  unsigned word;                 // the flags word (before 0x3835), or the oldest files' only word
  uint32_t mask, flags;          // from 0x3835
  unsigned dirs;                 // from 0x3757
  uint32_t speed;                // with the speed flag
  std::vector<uint32_t> cond;    // u16 words before 0x3835
  std::vector<unsigned> choice;  // pairs
  uint32_t form;                 // from 0x3808
};

Bytes OldHstp(uint16_t fv, const std::vector<OldStop>& stops) {
  ByteBuilder b;
  if (fv >= 0x3835) b.U32(0x50545348);
  else b.U16(0x5348);
  if (fv >= 0x3757) b.U32((uint32_t)stops.size());
  else if (fv >= 0x3506) b.U16((unsigned)stops.size());
  else b.U16(6 * (unsigned)stops.size());
  for (const OldStop& s : stops) {
    OldPos(b, fv, s.x, 5);
    uint32_t flags = s.flags;
    if (fv >= 0x3835) {
      b.U32(s.mask).U32(s.flags);
    } else {
      b.U16(s.word);
      flags = (fv >= 0x3757 && (s.word & 0xC0)) ? HSTF_SELECT : 0;
      if (fv >= 0x3757 && (s.word & 0x800)) flags |= HSTF_SPEED;
      if (fv >= 0x3757 && (s.word & 0x100)) flags |= HSTF_CHOICE;
    }
    if (fv >= 0x3757) b.U16(s.dirs);
    if (flags & HSTF_SPEED) fv >= 0x3835 ? (void)b.U32(s.speed) : (void)b.U16(s.speed);
    if (fv >= 0x3853) b.U32(77).U16('n').U16(0);  // signal element 77 and a name
    if (flags & (HSTF_SELECT | HSTF_EXEMPT)) {
      b.U32((uint32_t)s.cond.size());
      for (uint32_t w : s.cond) fv >= 0x3835 ? (void)b.U32(w) : (void)b.U16(w);
    }
    if (flags & HSTF_CHOICE) {
      b.U32((uint32_t)s.choice.size() / 2);
      for (unsigned u : s.choice) b.U16(u);
    }
    if (fv >= 0x3808) b.U32(s.form);
  }
  return b.b;
}

int LoadOldHst(uint16_t fv, const std::vector<OldStop>& stops) {
  return ReadWith(OldHstp(fv, stops), [fv] { return LoadHst(fv); });
}

struct StopGot {
  int mask = -1;
  uint32_t flags = 0, dirs = 0, sig = 0;
  int32_t speed = 0;
  int form = -1, condLen = 0, choices = 0;
  std::vector<uint32_t> cond;
};

StopGot GetStop(int x) {
  StopGot g;
  g.cond.resize(HST_COND_MAX);
  uint16_t ch[2 * HST_CHOICE_MAX];
  HstOut out{&g.choices, ch, &g.condLen, g.cond.data(), &g.sig, &g.speed, &g.dirs, &g.flags};
  g.mask = GetHst(x, 5, 0, &out);
  g.cond.resize(g.mask < 0 ? 0 : (size_t)g.condLen);
  g.form = GetHstKind(x, 5, 0, 1);
  return g;
}

void ExpectHstRoundTrip(const char* what) {
  ExpectNewestRoundTrip(SaveHst, LoadHst, [] { return GetHstAnz(nullptr); }, what);
}

// The oldest files: a byte length for a count, one word per stop, the form from the old symbol.
TEST_F(OldObjTest, StopsOfTheOldestFiles) {
  SetNetz(1, 5, 0, 88);             // class 0, k = 0, direction 0
  SetNetz(2, 5, 0, 0x1000 | 97);    // class 1, k = 1, direction 1
  SetNetz(4, 5, 0, 0x4000 | 0x0200 | 119);
  std::vector<OldStop> stops = {
      {1, 0x0303}, {2, 0x0206}, {3, 0x0102} /* no stop symbol: dropped */, {4, 0x8005},
  };
  ASSERT_EQ(LoadOldHst(0x3500, stops), 0);
  ASSERT_EQ(GetHstAnz(nullptr), 3);
  static const struct {
    int x, mask, dirs, form;
    CellCode cell;
  } kWant[] = {
      {1, 1 | 4 | 16 | 32, 3, 11, 264},
      {2, 1 | 4 | 16 | 32 | 128, 2, 2, 0x1000 | 265},
      {4, 1 | 4, 0x80, 12, 0x4000 | 0x0200 | 271},
  };
  for (const auto& w : kWant) {
    StopGot g = GetStop(w.x);
    EXPECT_EQ(g.mask, w.mask) << w.x;
    EXPECT_EQ(g.flags, w.x == 2 ? (uint32_t)HSTF_OTHER : 0u) << w.x;
    EXPECT_EQ(g.dirs, (uint32_t)w.dirs) << w.x;
    EXPECT_EQ(g.form, w.form) << w.x;
    EXPECT_EQ(GetNetz(w.x, 5, 0), w.cell) << w.x;
  }
  ExpectHstRoundTrip("0x3500");
}

// From 0x3757 to 0x3834: one u16 word for mask and flags, u16 speed in whole units, u16 conditions.
TEST_F(OldObjTest, StopsWithTheSixteenBitWord) {
  SetNetz(1, 5, 0, 88);
  SetNetz(2, 5, 0, 96);
  SetNetz(3, 5, 0, 264);
  SetNetz(4, 5, 0, 0x1800 | 264);
  // 0x3758: the oldest condition form (line 3 with a window); 0x3760: entries with a flags word
  const std::vector<uint32_t> oldest = {0x8000 | 3, 0x0600, 0x063B}, flagged = {7, 0};
  std::vector<OldStop> early = {
      {1, 0x1F | 0x20 | 0x40 | 0x100 | 0x200 | 0x400 | 0x800, 0, 0, 0x11, 40, oldest, {5, 30, 10, 70}},
  };
  ASSERT_EQ(LoadOldHst(0x3758, early), 0);
  StopGot g = GetStop(1);
  EXPECT_EQ(g.mask, 1 | 4 | 16 | 32 | 128);
  EXPECT_EQ(g.flags, (uint32_t)(HSTF_OTHER | HSTF_SELECT | HSTF_CHOICE | HSTF_CLASS1 | HSTF_HELD | HSTF_DEPOT |
                                HSTF_SPEED));
  EXPECT_EQ(g.dirs, 0x11u);
  EXPECT_EQ(g.speed, 40000);
  EXPECT_EQ(g.choices, 2);
  EXPECT_EQ(g.form, 11);
  EXPECT_EQ(LinCondHasLin(g.cond.data(), g.condLen, 3), 1);
  EXPECT_EQ(LinCondCheck(g.cond.data(), g.condLen, 0x3862), 0);
  ExpectHstRoundTrip("0x3758");

  std::vector<OldStop> later = {
      {2, 0x80, 0, 0, 0x02, 0, flagged},  // exempts: the 0x40 bit is clear
      {3, 0x01, 0, 0, 0x01, 0, {}, {}, 0},
      {4, 0x01, 0, 0, 0x01, 0, {}, {}, 0},
  };
  ASSERT_EQ(LoadOldHst(0x3760, later), 0);
  g = GetStop(2);
  EXPECT_EQ(g.flags, (uint32_t)HSTF_EXEMPT);
  EXPECT_EQ(LinCondHasLin(g.cond.data(), g.condLen, 7), 1);
  EXPECT_EQ(g.form, 10);
  // Current stop symbols hold no old one: before 0x3808 their stops go.
  EXPECT_EQ(GetHstAnz(nullptr), 1);
  ExpectHstRoundTrip("0x3760");
}

// Stored forms: raised by 1 from 1 before 0x3822, fitted to the symbol before 0x3847, then kept.
TEST_F(OldObjTest, StopFormsByVersion) {
  SetNetz(1, 5, 0, 264);           // forms 0..16
  SetNetz(2, 5, 0, 0x1800 | 265);  // form 2 only
  static const struct {
    uint16_t fv;
    int x;
    uint32_t stored;
    int want;
  } kCases[] = {
      {0x3810, 1, 0, 0},  {0x3810, 1, 1, 2},   {0x3810, 1, 16, 0}, {0x3810, 2, 1, 2},  {0x3810, 2, 3, 2},
      {0x3822, 1, 1, 1},  {0x3830, 2, 0, 2},   {0x3840, 1, 17, 0}, {0x3840, 2, 5, 2},  {0x3847, 1, 17, 17},
      {0x3853, 2, 5, 5},
  };
  for (const auto& c : kCases) {
    OldStop s{c.x, 0x01, 1, 0, 0x01};
    s.form = c.stored;
    ASSERT_EQ(LoadOldHst(c.fv, {s}), 0) << std::hex << c.fv;
    EXPECT_EQ(GetHstKind(c.x, 5, 0, 1), c.want) << std::hex << c.fv << " " << c.stored;
  }
}

// From 0x3835: u32 words; the signal element from 0x3853; time windows grown before 0x3856.
TEST_F(OldObjTest, StopsOfTheU32Forms) {
  SetNetz(1, 5, 0, 264);
  SetNetz(2, 5, 0, 265);
  const std::vector<uint32_t> window = {1, 4, LCF_TIMES, 1, 0x7F060000, 0x7F070000};  // line 4, 06:00-07:00
  for (uint16_t fv : {0x3840, 0x3853}) {
    std::vector<OldStop> stops = {
        {1, 0, 0x3FF, HSTF_SELECT | HSTF_SPEED | HSTF_CHOICE, 0x22, 55000, window, {8, 1}, 3},
        {2, 0, 2, HSTF_SIGN, 0x02, 0, {}, {}, 4},
    };
    ASSERT_EQ(LoadOldHst(fv, stops), 0) << std::hex << fv;
    StopGot g = GetStop(1);
    EXPECT_EQ(g.mask, 0x3FF);
    EXPECT_EQ(g.speed, 55000);
    EXPECT_EQ(g.sig, fv >= 0x3853 ? 77u : 0u);
    EXPECT_EQ(LinCondCheck(g.cond.data(), g.condLen, 0x3862), 0);
    EXPECT_EQ((int)g.cond.size(), 7) << "the repetition word added";
    EXPECT_EQ(GetStop(2).flags, (uint32_t)HSTF_SIGN);
    ExpectHstRoundTrip(fv == 0x3840 ? "0x3840" : "0x3853");
  }
}

TEST_F(OldObjTest, DamagedOldStopChunks) {
  SetNetz(1, 5, 0, 88);
  const OldStop plain{1, 0x01, 1, 0, 0x01};
  OldStop longCond = plain, manyChoices = plain;
  longCond.word = 0x40;
  longCond.cond.assign(HST_COND_MAX + 1, 0);
  manyChoices.word = 0x100;
  manyChoices.choice.assign(2 * (HST_CHOICE_MAX + 1), 1);
  Bytes badTag = OldHstp(0x3760, {plain});
  badTag[0] = 'X';
  Bytes bigCount = OldHstp(0x3760, {plain});
  bigCount[2] = 0x61, bigCount[3] = 0xEA;  // 60001
  const struct {
    const char* name;
    uint16_t fv;
    Bytes bytes;
  } kCases[] = {
      {"tag", 0x3760, badTag},
      {"count", 0x3760, bigCount},
      {"condition length", 0x3760, OldHstp(0x3760, {longCond})},
      {"choice count", 0x3760, OldHstp(0x3760, {manyChoices})},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadWith(c.bytes, [&] { return LoadHst(c.fv); }), 3) << c.name;
    EXPECT_EQ(GetHstAnz(nullptr), 0) << c.name;
  }
}

// Old stop symbols (kinds 88..119) by their code: the form, and the code the cell gets.
TEST_F(OldObjTest, StopCellConversion) {
  static const struct {
    CellCode code;
    int form;
    CellCode after;
  } kCases[] = {
      {88, 11, 264},
      {0x4000 | 89, 11, 0x4000 | 265},
      {96, 10, 264},
      {0x0200 | 104, 2, 0x0200 | 264},
      {0x0200 | 119, 12, 0x0200 | 271},
      {0x1000 | 88, 7, 0x1000 | 264},
      {0x1000 | 97, 2, 0x1000 | 265},
      {0x1000 | 106, 6, 0x1000 | 266},
      {0x1600 | 112, 8, 0x1600 | 264},
      {0x1C00 | 100, 2, 0x1C00 | 268},
      {0x1800 | 100, 10, 0x1800 | 268},  // 0x1800..0x1BFF: the class-0 forms
      {87, -1, 87},
      {120, -1, 120},
      {264, -1, 264},
      {0x3258, -1, 0x3258},  // a graphic symbol
      {0x7958, -1, 0x7958},
      {0xBF01, -2, 0xBF01},  // a train marker without a train under it
  };
  for (const auto& c : kCases) {
    HstClear();
    ASSERT_EQ(SetNetz(1, 5, 0, c.code), 1);
    EXPECT_EQ(ConvHstCell(1, 5, 0), c.form) << std::hex << c.code;
    EXPECT_EQ(GetNetz(1, 5, 0), c.after) << std::hex << c.code;
    EXPECT_EQ(GetHstAnz(nullptr), 0) << std::hex << c.code;
  }
  // With create the cell gets a stop of its direction; the converted cell is no old symbol any more.
  ASSERT_EQ(SetNetz(1, 5, 0, 0x1000 | 106), 1);
  EXPECT_EQ(ConvHstCell(1, 5, 1), 6);
  StopGot g = GetStop(1);
  EXPECT_EQ(g.mask, 1);
  EXPECT_EQ(g.flags, 0u);
  EXPECT_EQ(g.dirs, 1u << 2);
  EXPECT_EQ(ConvHstCell(1, 5, 1), -1);
}

TEST_F(OldObjTest, StopCellsOfALayout) {
  EXPECT_EQ(ConvHstCells(), 0);  // an empty raster
  SetNetz(100, 7, 0, 88);
  SetNetz(40000, 900, 0, 0x1000 | 113);
  SetNetz(41, 900, 0, 264);   // a current stop symbol
  SetNetz(42, 900, -1, 88);   // below the ground level
  KeepExtent();
  EXPECT_EQ(ConvHstCells(), 2);
  EXPECT_EQ(GetHstAnz(nullptr), 2);
  EXPECT_EQ(GetHstKind(100, 7, 0, 1), 11);
  EXPECT_EQ(GetHstKind(40000, 900, 0, 1), 8);
  EXPECT_EQ(GetNetz(42, 900, -1), 88);
  EXPECT_EQ(ConvHstCells(), 0);
}

//--- Slow-speed spots

struct OldSpot {
  int x;
  unsigned first;                // up to 0x3752: non-zero is the single value
  std::vector<uint32_t> values;  // seven (before 0x3835) or thirty
  uint32_t flags, dirs, form;
  std::vector<uint32_t> cond;
};

Bytes OldLfst(uint16_t fv, const std::vector<OldSpot>& spots) {
  ByteBuilder b;
  if (fv >= 0x3835) b.U32(0x5453464C);
  else b.U16(0x464C);
  if (fv >= 0x3801) b.U32((uint32_t)spots.size());
  else if (fv >= 0x3506) b.U16((unsigned)spots.size());
  else b.U16(6 * (unsigned)spots.size());
  for (const OldSpot& s : spots) {
    OldPos(b, fv, s.x, 5);
    uint32_t flags = s.flags;
    if (fv < 0x3753) b.U16(s.first);
    if (fv < 0x3753 && s.first) {
      flags = 0;
    } else if (fv < 0x3835) {
      for (uint32_t v : s.values) fv < 0x3806 ? (void)b.U16(v) : (void)b.U32(v);
      b.U16(s.flags);
      if (fv >= 0x3753) b.U16(s.dirs);
    } else {
      for (uint32_t v : s.values) b.U32(v);
      b.U32(s.flags).U16(s.dirs);
    }
    if (fv >= 0x3808) b.U32(s.form);
    if (flags & (LFSTF_SELECT | LFSTF_EXEMPT)) {
      b.U32((uint32_t)s.cond.size());
      for (uint32_t w : s.cond) b.U32(w);
    }
  }
  return b.b;
}

int LoadOldLfst(uint16_t fv, const std::vector<OldSpot>& spots) {
  return ReadWith(OldLfst(fv, spots), [fv] { return LoadLfst(fv); });
}

void ExpectLfstRoundTrip(const char* what) {
  ExpectNewestRoundTrip(SaveLfst, LoadLfst, GetLfstCount, what);
}

// The speed a kind 1..3 train of a category gets at the spot, for every one of the 30 entries.
std::vector<int32_t> Speeds(int x) {
  std::vector<int32_t> out;
  for (uint32_t kind = 1; kind <= 3; kind++)
    for (uint32_t cat = 1; cat <= LFST_CATS; cat++) {
      LfstZug t{};
      t.kind = kind, t.category = cat;
      out.push_back(CheckLfstForZug(x, 5, 0, 0xFF, &t));
    }
  return out;
}

TEST_F(OldObjTest, SlowSpeedSpotsOfSixteenBitFiles) {
  SetNetz(1, 5, 0, 176 | 3);           // direction 3
  SetNetz(2, 5, 0, 0x1C00 | 181);      // above 0x1BFF: form 0
  SetNetz(4, 5, 0, 0x4000 | 176 | 6);
  const std::vector<uint32_t> seven = {1, 3, 5, 6, 8, 20, 30};
  std::vector<OldSpot> spots = {
      {1, 25},                        // a single value in whole units
      {2, 0, seven, 0x01 | 0x04},     // tables; bit 0x01 stands for both train states
      {3, 25},                        // no slow-speed symbol: read, not kept
      {4, 0, seven, 0},
  };
  ASSERT_EQ(LoadOldLfst(0x3700, spots), 0);
  ASSERT_EQ(GetLfstCount(), 3);
  int32_t first = 0;
  uint32_t dirs = 0;
  EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, &first, &dirs), (int)LFSTF_SINGLE);
  EXPECT_EQ(first, 25000);
  EXPECT_EQ(dirs, 1u << 3);
  EXPECT_EQ(GetLfstKind(1, 5, 0, 1), 4);
  EXPECT_EQ(GetLfst(2, 5, 0, nullptr, nullptr, nullptr, &dirs),
                    (int)(LFSTF_C_DEPART | LFSTF_C_DEPOT | LFSTF_ALT_SIGN));
  EXPECT_EQ(dirs, 1u << 5);
  EXPECT_EQ(GetLfstKind(2, 5, 0, 1), 0);
  std::vector<int32_t> want;
  for (uint32_t a : {1, 1, 3, 3, 5, 6, 6, 8, 8, 8}) want.push_back((int32_t)a * 1000);
  want.insert(want.end(), LFST_CATS, 20000);
  want.insert(want.end(), LFST_CATS, 30000);
  EXPECT_EQ(Speeds(2), want);
  EXPECT_EQ(GetNetz(4, 5, 0), 0x4000 | 176 | 6);
  ExpectLfstRoundTrip("0x3700");

  // From 0x3753 no first word but a direction mask; from 0x3806 u32 speeds as stored.
  for (uint16_t fv : {0x3753, 0x3806}) {
    std::vector<uint32_t> vals = seven;
    if (fv >= 0x3806)
      for (uint32_t& v : vals) v *= 1000;
    ASSERT_EQ(LoadOldLfst(fv, {{1, 0, vals, 0, 0x30}}), 0) << std::hex << fv;
    EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, nullptr, &dirs), 0);
    EXPECT_EQ(dirs, 0x30u);
    std::vector<int32_t> got = Speeds(1);
    EXPECT_EQ(std::vector<int32_t>(got.begin(), got.begin() + LFST_CATS),
              std::vector<int32_t>(want.begin(), want.begin() + LFST_CATS)) << std::hex << fv;
    ExpectLfstRoundTrip(fv == 0x3753 ? "0x3753" : "0x3806");
  }
}

// From 0x3808 the form is stored; conditions are grown to the current time windows before 0x3856.
TEST_F(OldObjTest, SlowSpeedSpotsWithForms) {
  SetNetz(1, 5, 0, 176);
  SetNetz(2, 5, 0, 0x3300);  // no slow-speed symbol: from 0x3808 the spot stays
  const std::vector<uint32_t> window = {1, 4, LCF_TIMES, 1, 0x7F060000, 0x7F070000};
  const std::vector<uint32_t> seven = {10, 10, 10, 10, 10, 10, 10};
  std::vector<uint32_t> thirty(30, 9);
  thirty[29] = 12;
  ASSERT_EQ(LoadOldLfst(0x3810, {{1, 0, seven, LFSTF_SELECT, 1, 13, window}, {2, 0, seven, 0, 0, 5}}), 0);
  ASSERT_EQ(GetLfstCount(), 2);
  int len = 0;
  std::vector<uint32_t> cond(LINCOND_MAX);
  EXPECT_EQ(GetLfst(1, 5, 0, &len, cond.data(), nullptr, nullptr), (int)(LFSTF_SELECT | LFSTF_SINGLE));
  EXPECT_EQ(len, 7);
  EXPECT_EQ(LinCondCheck(cond.data(), len, 0x3862), 0);
  EXPECT_EQ(GetLfstKind(1, 5, 0, 1), 13);
  EXPECT_EQ(GetLfstKind(2, 5, 0, 1), 5);
  ExpectLfstRoundTrip("0x3810");
  ASSERT_EQ(LoadOldLfst(0x3840, {{1, 0, thirty, 0, 1, 3}}), 0);
  EXPECT_EQ(Speeds(1).back(), 12);
  ExpectLfstRoundTrip("0x3840");
}

TEST_F(OldObjTest, DamagedOldSlowSpeedChunks) {
  SetNetz(1, 5, 0, 176);
  Bytes bigCount = OldLfst(0x3810, {{1, 0, std::vector<uint32_t>(7, 1), 0, 1, 0}});
  bigCount[2] = 0x91, bigCount[3] = 0x5F, bigCount[4] = 0x01;  // 90001
  OldSpot longCond{1, 0, std::vector<uint32_t>(7, 1), LFSTF_EXEMPT, 1, 0, std::vector<uint32_t>(LINCOND_MAX + 1, 0)};
  Bytes badTag = OldLfst(0x3700, {{1, 25}});
  badTag[1] = 'X';
  const struct {
    const char* name;
    uint16_t fv;
    Bytes bytes;
  } kCases[] = {
      {"count", 0x3810, bigCount},
      {"condition length", 0x3810, OldLfst(0x3810, {longCond})},
      {"tag", 0x3700, badTag},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadWith(c.bytes, [&] { return LoadLfst(c.fv); }), 3) << c.name;
    EXPECT_EQ(GetLfstCount(), 0) << c.name;
  }
}

TEST_F(OldObjTest, SlowSpeedCellConversion) {
  static const struct {
    CellCode code;
    int create, form;
    CellCode after;
  } kCases[] = {
      {176, 0, 4, 176},
      {0x4000 | 0x0200 | 183, 0, 4, 0x4000 | 0x0200 | 183},
      {0x1C00 | 180, 0, 0, 0x1C00 | 180},
      {184, 0, -1, 184},
      {184 | 5, 1, 6, 176 | 5},
      {0x4000 | 0x1C00 | 190, 1, 2, 0x4000 | 0x1C00 | 182},
      {176, 1, -1, 176},
      {0x3200 | 184, 1, -1, 0x3200 | 184},  // a graphic symbol
      {0x7908, 0, -1, 0x7908},
      {0xBF01, 1, -2, 0xBF01},
  };
  for (const auto& c : kCases) {
    LfstClear();
    ASSERT_EQ(SetNetz(1, 5, 0, c.code), 1);
    EXPECT_EQ(ConvLfstCell(1, 5, c.create), c.form) << std::hex << c.code;
    EXPECT_EQ(GetNetz(1, 5, 0), c.after) << std::hex << c.code;
    EXPECT_EQ(GetLfstCount(), c.create && c.form >= 0 ? 1 : 0) << std::hex << c.code;
  }
  ASSERT_EQ(SetNetz(1, 5, 0, 184 | 6), 1);
  EXPECT_EQ(ConvLfstCell(1, 5, 1), 6);
  uint32_t dirs = 0;
  int32_t first = -1;
  EXPECT_EQ(GetLfst(1, 5, 0, nullptr, nullptr, &first, &dirs), (int)LFSTF_SINGLE);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(dirs, 1u << 6);
}

TEST_F(OldObjTest, ReplLafaOverALayout) {
  EXPECT_EQ(ReplLafa(), 0);
  SetNetz(3, 3, 0, 185);
  SetNetz(30000, 60000, 0, 0x1C00 | 191);
  SetNetz(4, 3, 0, 177);  // already a slow-speed symbol
  KeepExtent();
  EXPECT_EQ(ReplLafa(), 2);
  EXPECT_EQ(GetLfstKind(3, 3, 0, 1), 6);
  EXPECT_EQ(GetLfstKind(30000, 60000, 0, 1), 2);
  EXPECT_EQ(GetLfstCount(), 2);
  // A full store: the conversion fails, which fails the load.
  SetNetz(5, 3, 0, 186);
  KeepExtent();
  static const int32_t zero[LFST_CATS] = {};
  for (int i = GetLfstCount(); i < LFST_MAX; i++)
    ASSERT_EQ(CreateLfst(i % 60000, 9 + i / 60000, -1, 0, nullptr, 0, 1, 0, zero, zero, zero), 0);
  EXPECT_EQ(ReplLafa(), -1);
}

//--- Buffer stops

Bytes OldPrlb(uint16_t fv, const std::vector<std::vector<uint32_t>>& recs) {  // x, wait, kind
  ByteBuilder b;
  if (fv >= 0x3835) b.U32(0x424C5250);
  else b.U16(0x4250);
  b.U32((uint32_t)recs.size());
  for (const auto& r : recs) {
    OldPos(b, fv, (int)r[0], 5);
    fv >= 0x3835 ? (void)b.U32(r[1]) : (void)b.U16(r[1]);
    if (fv >= 0x3809) b.U32(r[2]);
  }
  return b.b;
}

int LoadOldPrell(uint16_t fv, const std::vector<std::vector<uint32_t>>& recs) {
  return ReadWith(fv >= 0x3756 ? OldPrlb(fv, recs) : Bytes(), [fv] { return LoadPrell(fv); });
}

TEST_F(OldObjTest, BufferStopsByVersion) {
  SetNetz(1, 5, 0, 170);
  SetNetz(2, 5, 0, 0x1400 | 171);
  SetNetz(3, 5, 0, 0x1A00 | 172);
  SetNetz(4, 5, 0, 0x4000 | 170);  // above 0x3907: no old kind, no record of its own
  SetNetz(5, 5, 0, 0x3300);
  KeepExtent();
  const std::vector<std::vector<uint32_t>> recs = {{1, 9, 1}, {2, 0xFFFF, 2}, {5, 3, 1}};
  // version, then per x 1..5: wait and kind (-2: no record)
  static const struct {
    uint16_t fv;
    int wait[5], kind[5];
  } kCases[] = {
      {0x3700, {0, 0, 0, -1, -1}, {0, 4, 0, 0, 0}},     // no chunk: every buffer-stop cell gets a record
      {0x3800, {9, -1, 0, -1, 3}, {0, 4, 0, 0, 0}},     // kinds from the cells
      {0x380A, {9, -1, 0, -1, 3}, {1, 6, 0, 0, 1}},     // 4 added in 0x1000..0x17FF
      {0x3830, {9, -1, -1, -1, 3}, {1, 6, 0, 0, 1}},    // no repair from 0x3826
      {0x3840, {9, 0xFFFF, -1, -1, 3}, {1, 2, 0, 0, 1}},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(LoadOldPrell(c.fv, recs), 0) << std::hex << c.fv;
    for (int x = 1; x <= 5; x++) {
      EXPECT_EQ(GetPrellWait(x, 5, 0), c.wait[x - 1]) << std::hex << c.fv << " x " << x;
      EXPECT_EQ(GetPrellKind(x, 5, 0), c.kind[x - 1]) << std::hex << c.fv << " x " << x;
    }
    ExpectNewestRoundTrip(SavePrell, LoadPrell, GetPrellCount, "buffer stops");
  }
}

TEST_F(OldObjTest, DamagedOldBufferStopChunks) {
  SetNetz(1, 5, 0, 170);
  KeepExtent();
  Bytes bigCount = OldPrlb(0x3800, {{1, 0, 0}});
  bigCount[2] = 0x41, bigCount[3] = 0x9C;  // 40001
  Bytes badTag = OldPrlb(0x3800, {{1, 0, 0}});
  badTag[0] = 'X';
  for (const Bytes& b : {bigCount, badTag}) {
    EXPECT_EQ(ReadWith(b, [] { return LoadPrell(0x3800); }), 3);
    EXPECT_EQ(GetPrellCount(), 0);
  }
  // The repair cannot add a record to a full store.
  for (int i = 0; i < PRELL_MAX; i++) ASSERT_EQ(AddPrell(i, 9, -1, 0, 0), 0);
  EXPECT_EQ(PrellRepairCells(), 4);
}

}  // namespace
