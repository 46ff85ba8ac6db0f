// The classifiers of elevated symbols, the support symbol that belongs under each, the cursor advance
// after placing, and the two cell stores.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/gzg.h"
#include "graphics/symcodetab.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "sim/edflags.h"
#include "views/fakesym.h"
#include "views/place.h"

namespace {

const uint32_t kGr = 0x3200;  // first graphic symbol code

struct Entry {
  uint8_t dirs, kind, out, in;
};
struct GrSym {
  uint32_t code;
  std::vector<Entry> entries;
  bool hasList = true;
  int cat0 = -1, cat1 = -1;  // placement categories of scheme 0 and 1; -1 none
};

/** Every graphic slot emptied for the test's time, then the given symbols put in. */
class GraphicSyms {
 public:
  explicit GraphicSyms(const std::vector<GrSym>& syms) {
    for (int s = 0; s < kSlots; ++s) kept_.push_back(SymTab[SYM_GRSET_FIRST + s]), SymTab[SYM_GRSET_FIRST + s] = nullptr;
    recs_.resize(syms.size());
    vars_.resize(syms.size());
    for (size_t i = 0; i < syms.size(); ++i) {
      SymVariant& v = vars_[i];
      v.blockCount = 1;
      SymBlock& b = v.blocks[0];
      b.flags = syms[i].hasList ? SYMF_ATTRS : 0;
      if (syms[i].cat0 >= 0) b.flags |= SYMF_CATEGORY, b.category[0] = (uint8_t)syms[i].cat0, b.category[1] = (uint8_t)syms[i].cat1;
      b.attrCount = (uint8_t)syms[i].entries.size();
      for (size_t e = 0; e < syms[i].entries.size(); ++e) {
        const Entry& en = syms[i].entries[e];
        b.attrDirs[e] = en.dirs, b.attrKind[e] = en.kind, b.attrOut[e] = en.out, b.attrIn[e] = en.in;
      }
      recs_[i].variantCount = 1;
      recs_[i].variants = &v;
      SymTab[SYM_GRSET_FIRST + (syms[i].code - kGr)] = &recs_[i];
    }
  }
  ~GraphicSyms() {
    for (int s = 0; s < kSlots; ++s) SymTab[SYM_GRSET_FIRST + s] = kept_[s];
  }

 private:
  static const int kSlots = 1800;
  std::vector<SymRec*> kept_;
  std::vector<SymRec> recs_;
  std::vector<SymVariant> vars_;
};

// The elevated symbol of every graphic case: set 1 (codes 0x325A..0x32B3), two entries of kinds 2 and 1.
const uint32_t kOwn = kGr + 95;
const std::vector<Entry> kOwnEntries = {{1, 2, 3, 5}, {2, 0x81, 2, 6}};
// Kind-3 entries that meet both: the same values for kind 2, swapped and bit 0 flipped for kind 1.
const std::vector<Entry> kFits = {{1, 3, 3, 5}, {2, 0x83, 7, 3}};
const std::vector<Entry> kFitsPlusOne = {{1, 3, 3, 5}, {2, 0x83, 7, 3}, {4, 3, 1, 1}};

TEST(ElevClassifiers, ByCode) {
  SymTabHeld held;
  ASSERT_TRUE(held.ok());
  GraphicSyms syms({{kGr + 1, {{1, 1, 0, 0}}},
                    {kGr + 2, {{1, 0x82, 0, 0}}},
                    {kGr + 3, {{1, 3, 0, 0}}},
                    {kGr + 4, {{1, 1, 0, 0}}, false}});
  struct Case {
    uint32_t code;
    int elev, companion;
  } cases[] = {
      {0x00D8, 1, 0}, {0x40FF, 1, 0}, {0x1ED8, 1, 0}, {0x00D0, 2, 0}, {0x00D2, 2, 0}, {0x00D3, 0, 0},
      {0x00D7, 0, 0}, {0x00B8, 0, 1}, {0x40BF, 0, 1}, {0x00C0, 0, 0}, {0x7908, 0, 0}, {0xC100, 0, 0},
      {kGr + 1, 3, 0}, {kGr + 2, 3, 0}, {kGr + 3, 0, 2}, {kGr + 4, 0, 0}, {0x4000 | (kGr + 1), 3, 0},
      {kGr + 5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetElevClass(c.code), c.elev) << std::hex << c.code;
    EXPECT_EQ(IsElevCompanion(c.code), c.companion) << std::hex << c.code;
  }
}

TEST(ElevCompanionCode, TrackKeepsItsVariant) {
  struct Case {
    uint32_t code, support;
  } cases[] = {
      {0x00DA, 0x00BB},  // 218: kind 184 + (2 XOR 1)
      {0x02DB, 0x02BA},  // the style's variant bits stay
      {0x40D8, 0x00B9},  // the cell's flag does not go below
      {0x00D1, 0x00B9},  // elevated track ends: 185
      {0x1E00 | 0xD0, 0x1E00 | 0xB9},
      {0x0001, 0xC000},
      {0xC000, 0xC000},
  };
  for (const Case& c : cases) EXPECT_EQ(ElevCompanionCode(c.code), c.support) << std::hex << c.code;
}

TEST(ElevCompanionCode, GraphicCandidates) {
  SymTabHeld held;
  ASSERT_TRUE(held.ok());
  struct Case {
    const char* what;
    std::vector<GrSym> others;
    std::vector<Entry> own;
    uint32_t support;
  } cases[] = {
      {"an equal match in the own set wins over earlier and later ones",
       {{kGr + 10, kFits}, {kGr + 100, kFits}, {kGr + 120, kFits}, {kGr + 400, kFits}}, kOwnEntries, kGr + 100},
      {"else the last equal match",
       {{kGr + 10, kFits}, {kGr + 400, kFits}, {kGr + 500, kFitsPlusOne}}, kOwnEntries, kGr + 400},
      {"else the last match with another count",
       {{kGr + 10, kFitsPlusOne}, {kGr + 20, kFitsPlusOne}}, kOwnEntries, kGr + 20},
      {"bit 7 of the kind must agree",
       {{kGr + 10, {{1, 3, 3, 5}, {2, 3, 7, 3}}}}, kOwnEntries, 0xC000},
      {"kind 2 needs the same values",
       {{kGr + 10, {{1, 3, 5, 3}, {2, 0x83, 7, 3}}}}, kOwnEntries, 0xC000},
      {"a candidate without a list never matches",
       {{kGr + 10, kFits, false}}, kOwnEntries, 0xC000},
      {"two straight entries of one line: a built-in support, second in value",
       {}, {{2, 1, 4, 4}, {2, 2, 5, 5}}, 7168 | 184 | 5},
      {"the same with a first entry of kind 2: its own in value",
       {}, {{4, 2, 5, 5}, {4, 1, 4, 4}}, 8192 | 184 | 5},
      {"direction mask 1", {}, {{1, 1, 2, 2}, {1, 1, 3, 3}}, 4096 | 184 | 3},
      {"another mask adds nothing", {}, {{8, 1, 2, 2}, {8, 1, 3, 3}}, 184 | 3},
      {"a first entry with bit 7 gets none", {}, {{2, 0x81, 4, 4}, {2, 1, 5, 5}}, 0xC000},
      {"in values that are no direction get none", {}, {{2, 1, 0xFE, 0xFE}, {2, 1, 0xFF, 0xFF}}, 0xC000},
      {"a matching candidate wins over the built-in support",
       {{kGr + 10, {{2, 3, 4, 4}, {2, 3, 5, 5}}}}, {{2, 1, 4, 4}, {2, 1, 5, 5}}, kGr + 10},
  };
  for (const Case& c : cases) {
    std::vector<GrSym> syms = c.others;
    syms.push_back({kOwn, c.own});
    GraphicSyms held2(syms);
    EXPECT_EQ(GetElevClass(kOwn), 3) << c.what;
    EXPECT_EQ(ElevCompanionCode(kOwn), c.support) << c.what;
  }
}

/** Sets the placement scheme for the test's time. */
class SchemeHeld {
 public:
  explicit SchemeHeld(int scheme) : kept_(GetSymCatMode()) { SetSymCatMode(scheme); }
  ~SchemeHeld() { SetSymCatMode(kept_); }

 private:
  int kept_;
};

TEST(GetPlaceDir, ByTablesAndScheme) {
  SymTabHeld held;
  ASSERT_TRUE(held.ok());
  GraphicSyms syms({{kGr + 7, {}, true, 6, 5}, {kGr + 8, {}, true, 9, 9}});
  struct Case {
    int scheme;
    uint32_t code;
    int dir;
  } cases[] = {
      {0, 0x89, 1},   {1, 0x89, 0},   // A
      {0, 0xC107, 0}, {1, 0xC107, 2}, // B, in scheme 1 first found in "left"
      {0, 0x09, 0},   {1, 0x09, 2},
      {0, 0xC103, 0}, {1, 0xC103, 1},
      {0, 0x02, 4},   {1, 0x02, 5},   // C
      {0, 0x03, 7},   {1, 0x03, 6},   // D
      {0, 0x19, 6},   {1, 0x19, 0},   // E; scheme 1 finds it in "up" first
      {0, 0x0B, 3},   {1, 0x0B, 1},   // the scheme-1 lists count in scheme 1 only
      {1, 0x18, 5},   {1, 0x1F, 6},   {1, 0x1B, 7},  {0, 0x1B, 1},
      {0, 0x00, 3},   {1, 0x00, 2},   // in no table
      {0, 0xC202, 1}, {0, 0xC444, 1}, // 0xC1xx..0xC4xx by the low 8 bits
      {0, 0xC502, 3},                 // beyond that range unchanged
      {0, 0x1E89, 1}, {1, 0x0E02, 5}, // track codes by the low 9 bits
      {0, kGr + 7, 6}, {1, kGr + 7, 5}, // the symbol's own category
      {0, kGr + 8, 3}, {0, kGr + 9, 3}, // a category that is no direction, no symbol at all
  };
  for (const Case& c : cases) {
    SchemeHeld scheme(c.scheme);
    EXPECT_EQ(GetPlaceDir(c.code), c.dir) << std::hex << c.code << " scheme " << c.scheme;
  }
}

struct Box {
  int minX, minY, minZ, maxX, maxY, maxZ;
};
Box Extent() {
  Box b = {-9, -9, -9, -9, -9, -9};
  GetLayoutExtent(&b.minX, &b.minY, &b.minZ, &b.maxX, &b.maxY, &b.maxZ, 0);
  return b;
}
void ExpectBox(const Box& b, int minX, int minY, int minZ, int maxX, int maxY, int maxZ) {
  EXPECT_EQ(b.minX, minX);
  EXPECT_EQ(b.minY, minY);
  EXPECT_EQ(b.minZ, minZ);
  EXPECT_EQ(b.maxX, maxX);
  EXPECT_EQ(b.maxY, maxY);
  EXPECT_EQ(b.maxZ, maxZ);
}

class CellSym : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, NetzInit());
    NetzClear();
    UpdNetzExtent(0, 0, 0, 0);
    ClearModified();
  }
  void TearDown() override {
    NetzClear();
    UpdNetzExtent(0, 0, 0, 0);
    ClearModified();
  }
};

TEST_F(CellSym, SetStoresAndGrowsTheExtent) {
  EXPECT_EQ(SetCellSym(100, 200, 0, 0, 0x0089), 1);
  EXPECT_EQ(SetCellSym(140, 180, -2, 0, 0x3201), 1);
  EXPECT_EQ(GetNetz(100, 200, 0), 0x0089);
  EXPECT_EQ(GetNetz(140, 180, -2), 0x3201);
  EXPECT_EQ(IsModified(), 1);
  ExpectBox(Extent(), 100, 180, -2, 140, 200, 0);
}

TEST_F(CellSym, SetOfTheEmptyCodeDoesNothing) {
  EXPECT_EQ(SetCellSym(100, 200, 0, 1, 0xC000), 1);
  EXPECT_EQ(NetzIsEmpty(), 1);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(SetCellSym(70000, 0, 0, 0, 0x0089), 0);  // outside the raster: refused, nothing marked
  EXPECT_EQ(IsModified(), 0);
}

TEST_F(CellSym, ClearOnAnEmptyRasterDoesNothing) {
  ClearCellSym(100, 200, 0, 1);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(NetzIsEmpty(), 1);
}

TEST_F(CellSym, ClearingABorderCellShrinksTheExtent) {
  SetCellSym(100, 200, 0, 0, 0x0001);
  SetCellSym(110, 205, 0, 0, 0x0001);
  SetCellSym(105, 202, 0, 0, 0x0001);
  SetCellSym(2000, 202, -3, 0, 0x0001);  // alone in its tile and on the lowest level
  ClearModified();
  ClearCellSym(105, 202, 0, 0);  // inside: the extent stays
  EXPECT_EQ(GetNetz(105, 202, 0), 0xC000);
  EXPECT_EQ(IsModified(), 1);
  ExpectBox(Extent(), 100, 200, -3, 2000, 205, 0);
  ClearCellSym(2000, 202, -3, 0);
  ExpectBox(Extent(), 100, 200, 0, 110, 205, 0);
  ClearCellSym(110, 205, 0, 1);
  ExpectBox(Extent(), 100, 200, 0, 100, 200, 0);
}

}  // namespace
