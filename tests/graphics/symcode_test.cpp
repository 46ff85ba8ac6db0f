// Symbol-code mappings: slot ranges, display-flag and state gating, variants, overlays; the symbol table's slots.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "platform/mem.h"
#include "network/dispflags.h"

namespace {

// Kinds of the element symbols used below (class 0 codes unless noted).
const uint32_t kSound = 128, kDepGl = 136, kTp = 152, kPrell = 168, kLfst = 176, kRp = 192, kDwx = 200,
               kHst = 264, kSig10 = 392, kSig1 = 440, kSig4 = 456;

// The cases sit on the edges of the code ranges. Inside a range the slot follows the code at a
// fixed offset: 12800 - 4032 and 14599 - 5831 are both 8768, and 0xFFAB lies 9899 above 0xD900
// just as slot 15731 lies 9899 above 5832.
TEST(SymCode, RangeBoundaries) {
  static const struct {
    uint32_t code;
    int slot;
  } kCases[] = {
      {12800, 4032},  {14599, 5831},  {14600, -1},   {0x4000 | 12800, 4032},  // the flag is no part of the code
      {0xD900, 5832}, {0xFFAB, 15731}, {0xFFAC, -1}, {0xFFFF, -1},          {0x10000, -1},
      {0xC450, -1},   {0xC513, -1},    {0xC514, 1470}, {0xC000, 1808},      {0xD811, 1189},
      {0xD812, -1},   {0xBFFF, -1},
  };
  for (const auto& c : kCases) {
    // The two mapping functions split at 0xC000. The flagged code 0x4000 | 12800 is still below
    // that, so SymCodeToIndex itself has to drop the flag.
    int got = c.code >= 0xC000 ? GrSymCodeToIndex(c.code) : SymCodeToIndex(c.code, 0);
    EXPECT_EQ(got, c.slot) << std::hex << c.code;
  }
}

TEST(SymCode, SpecialRangesAreABijectionOntoTheSpecialSlots) {
  // Counting hits checks both directions at once: a 0 at the end is a slot that no code reaches, a
  // 2 is a slot shared by two codes. Codes without a slot inside the range are passed over.
  std::vector<int> hits(SYM_SPECIAL_SLOTS, 0);
  for (uint32_t code = 0xC000; code <= 0xD811; ++code) {
    int s = GrSymCodeToIndex(code);
    if (s < 0) continue;
    // Fatal on purpose, since s is used as an index into hits on the next step.
    ASSERT_LT(s, SYM_SPECIAL_SLOTS) << std::hex << code;
    ++hits[s];
  }
  for (int s = 0; s < SYM_SPECIAL_SLOTS; ++s) EXPECT_EQ(hits[s], 1) << "slot " << s;
}

TEST(SymCode, DisplayFlagsGateTheirSymbols) {
  // The flags are global state, so each is set explicitly before its check. Both are left at 1
  // when the test ends.
  SetShowLwx(0);
  EXPECT_EQ(SymCodeToIndex(kDwx, 0), -1);
  SetShowLwx(1);
  EXPECT_EQ(SymCodeToIndex(kDwx, 0), SYM_ELEM_FIRST + (int)kDwx);
  SetShowSigElemK(0);
  EXPECT_EQ(SymCodeToIndex(kSig10, 0), -1);
  SetShowSigElemK(1);
  EXPECT_EQ(SymCodeToIndex(kSig10, 0), SYM_ELEM_FIRST + (int)kSig10);
}

TEST(SymCode, StatesAndClasses) {
  // A slot is row * 512 + SYM_ELEM_FIRST + kind, with the kind in the low nine bits of the code.
  // 0x2000 | 100 is in row 3, so it gives 3 * 512 + SYM_ELEM_FIRST + 100. kPrell lands in row 1
  // for class 0 as well as class 1.
  static const struct {
    uint32_t code;
    int state, slot;
  } kCases[] = {
      {kHst, 99, SYM_ELEM_FIRST + 264},  {kHst, 100, -1},  {kRp, 101, -1},  {kLfst, 100, -1},
      {kSig1, 241, SYM_ELEM_FIRST + 440}, {kSig1, 242, -1}, {kSig4, 242, SYM_ELEM_FIRST + 456},
      {0x1C00 | kHst, 0, 2 * 512 + SYM_ELEM_FIRST + 264},  // class 2 keeps its own row
      {0x1000 | kHst, 0, SYM_ELEM_FIRST + 264},            // class 1 shares row 0
      {0x1000 | kPrell, 0, 512 + SYM_ELEM_FIRST + 168},    {kPrell, 0, 512 + SYM_ELEM_FIRST + 168},
      {0x2000 | 100, 0, 3 * 512 + SYM_ELEM_FIRST + 100},   {0x1000 | kDepGl, 0, SYM_ELEM_FIRST + 136},
      {95, 0, -1}, {280, 0, -1}, {480, 0, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(SymCodeToIndex(c.code, c.state), c.slot) << c.code << "/" << c.state;
}

TEST(SymCode, Variants) {
  // Several states can share one picture variant, and norm is the state that stands for the group:
  // kTp in state 15 gives variant 12 and norm 14, the same as state 14 itself.
  static const struct {
    uint32_t code;
    int state, variant, norm;
  } kCases[] = {
      {kHst, 1, 0, 0},     {kHst, 9, 8, 9},      {kHst, 11, 2, 3},    {kHst, 16, 11, 16},  {kHst, 17, 0, 17},
      {kHst, -1, 0, -1},   {kTp, 14, 12, 14},    {kTp, 15, 12, 14},   {kTp, 18, 11, 18},   {kTp, 19, 0, 19},
      {kSig10, 7, 2, 6},   {kSig4, 7, 3, 6},     {kSig1, 8, 2, 6},    {kSig1, 243, 243, 243},
      {kSound, 5, 2, 4},   {kDwx, 3, 1, 2},      {kPrell, 7, 1, 4},   {50, 2, 0, 0},       // a switch
      {100, 7, 7, 7},      {20000, 5, 5, 5},
  };
  for (const auto& c : kCases) {
    // No row expects -99, so a call that leaves norm unwritten fails the comparison.
    int norm = -99;
    EXPECT_EQ(GetSymVariant(c.code, c.state, &norm), c.variant) << c.code << "/" << c.state;
    EXPECT_EQ(norm, c.norm) << c.code << "/" << c.state;
  }
  // The normalised state is optional; without it the variant is the same 2 as in the table.
  EXPECT_EQ(GetSymVariant(kHst, 11, nullptr), 2);
}

TEST(SymCode, OverlaysOfSwitches) {
  // The first row is for state 1, the second for state 2, and the column is kind - 12.
  static const uint16_t kTab12[2][12] = {
      {0x1F8, 0x1F9, 0x1FC, 0x1FD, 0x1F8, 0x1FA, 0x1FB, 0x1F9, 0x1FC, 0x1FE, 0x1FF, 0x1FD},
      {0x1FA, 0x1FB, 0x1FE, 0x1FF, 0x1FA, 0x1F8, 0x1F9, 0x1FB, 0x1FE, 0x1FC, 0x1FD, 0x1FF},
  };
  // The class bits must survive into the overlay code: kind 12 in state 1 gives 0x1C00 | 0x1F8 =
  // 0x1DF8.
  const uint32_t hi = 0x1C00;
  for (uint32_t k = 12; k <= 23; ++k) {
    EXPECT_EQ(GetOverlayCode(hi | k, 1), hi | kTab12[0][k - 12]) << k;
    EXPECT_EQ(GetOverlayCode(hi | k, 2), hi | kTab12[1][k - 12]) << k;
    EXPECT_EQ(GetOverlayCode(hi | k, 0), 0xC000u) << k;
  }
  static const struct {
    uint32_t kind, s1, s2;
  } kKind1[] = {{48, 162, 0x1FC}, {53, 160, 0x1F8}, {63, 164, 0x1FE}, {64, 0x1F8, 0x1FB},
                {71, 0x1F9, 0x1FF}, {72, 0x1F8, 0x1FB}, {79, 0x1F9, 0x1FF}};
  for (const auto& c : kKind1) {
    // The 0x4000 flag is set on the input but absent from the expected result, so it must not leak
    // into the overlay code.
    EXPECT_EQ(GetOverlayCode(0x4000 | hi | c.kind, 1), hi | c.s1) << c.kind;
    EXPECT_EQ(GetOverlayCode(hi | c.kind, 2), hi | c.s2) << c.kind;
    EXPECT_EQ(GetOverlayCode(hi | c.kind, 3), 0xC000u) << c.kind;
  }
  EXPECT_EQ(GetOverlayCode(80, 1), 0xC000u);
  EXPECT_EQ(GetOverlayCode(89, 1), 160u + 1);  // kind 5: own when odd
  EXPECT_EQ(GetOverlayCode(89, 2), 0xC000u);
  EXPECT_EQ(GetOverlayCode(472, 1), 0xC000u);  // kind 2
}

TEST(SymCode, OverlaysOfBufferStopsAndOthers) {
  // The overlay depends on the state as well as the code: kHst gets 160 in state 101 but 0xC000 in
  // state 10. For kRp | 3 the low bits carry over, 160 + 3 = 163.
  static const struct {
    uint32_t code;
    int state;
    uint32_t overlay;
  } kCases[] = {
      {0x1000 | 168, 1, 0x1000 | 160}, {0x1000 | 168, 2, 0x1000 | 161}, {0x1000 | 169, 2, 0x1000 | 160},
      {0x1000 | 168, 4, 0xC000},       {0x1000 | 169, 3, 0xC006},       {0x1000 | 170, 7, 0x1100},
      {0x1000 | 173, 3, 0x1102},       {0x1000 | 174, 3, 0x1103},       {kHst, 101, 160},
      {kHst, 10, 0xC000},              {kTp, 15, 160},                  {kTp, 14, 0xC000},
      {0x1000 | 163, 0, 0x1000 | 163}, {12800, 1, 0xC000},              {0x7908, 1, 0xC000},
      {kRp | 3, 1, 163},
  };
  for (const auto& c : kCases) EXPECT_EQ(GetOverlayCode(c.code, c.state), c.overlay) << c.code << "/" << c.state;
}

TEST(SymCode, AlternativeSlots) {
  // Kinds 0 and 95 map to 1816 + kind. Other kinds share slots: 96, 137, 209 and 261 all land on
  // 1817.
  static const struct {
    uint32_t code;
    int slot;
  } kCases[] = {
      {0, 1816},    {95, 1911},   {209, 1817},  {0x1000 | 219, 1915}, {171, 1923}, {186, 1922},
      {137, 1817},  {0x1000 | 150, 1818}, {258, 1818}, {261, 1817},  {280, 1936}, {480, 1968},
      {497, 1841},  {505, 1841},  {96, 1817},   {98, 1816},   {100, 1818}, {102, 1819}, {12800, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(SymCodeToIndexAlt(c.code), c.slot) << c.code;
}

TEST(SymTable, FreeSlots) {
  ASSERT_EQ(AllocSymTab(), 0);
  // The result tells the cases apart: 3 for an empty slot, 1 for an index outside the table, 2 for
  // no table and 0 for a freed record.
  EXPECT_EQ(FreeSymSlot(5), 3);
  EXPECT_EQ(SymTab[5], nullptr);
  EXPECT_EQ(FreeSymSlot(-1), 1);
  EXPECT_EQ(FreeSymSlot(SYMTAB_SLOTS), 1);

  auto* rec = (SymRec*)MemAlloc(sizeof(SymRec));
  ASSERT_NE(rec, nullptr);
  rec->variantCount = 2;
  rec->variants = (SymVariant*)MemAlloc(2 * sizeof(SymVariant));
  ASSERT_NE(rec->variants, nullptr);
  // With the other pointers null, the picture allocated below is the only one in the record. It
  // sits in the last variant, so freeing has to get past the empty entries.
  for (int v = 0; v < 2; ++v)
    for (SymBlock& b : rec->variants[v].blocks)
      for (auto& part : b.pic)
        for (uint32_t*& p : part) p = nullptr;
  rec->variants[1].blocks[3].pic[2][1] = (uint32_t*)MemAlloc(16);
  SymTab[7] = rec;
  EXPECT_EQ(FreeSymSlot(7), 0);
  EXPECT_EQ(SymTab[7], nullptr);

  FreeSymTab();
  EXPECT_EQ(SymTab, nullptr);
  EXPECT_EQ(FreeSymSlot(0), 2);
  FreeSymTab();  // no table: nothing
}

}  // namespace
