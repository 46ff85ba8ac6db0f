// Cell-code upgrade chain: each step as a table of cases, and the chain as old files run it.
#include <gtest/gtest.h>

#include "netz_io.h"
#include "network/upgcode.h"

namespace {

struct StepCase {
  uint16_t in, out;
};

TEST(UpgCode, Step3505) {
  static const StepCase kCases[] = {
      // fixed codes, skip words and old user symbols
      {0, 0xC000}, {0x4000, 0xBF00}, {0x8123, 0x8123}, {0xF00F, 0xF00F},
      // table A, with the variant mark from 200 up; an empty symbol stays empty
      {10, 0x0020}, {6, 0x0089}, {8, 0x0000}, {26, 0x0021}, {3, 0xC000}, {203, 0xC000}, {210, 0x1220},
      // flags: 0x800 is flag B, else 0x400 flag A; both at once name nothing known
      {0x800 + 30, 0x402A}, {0x400 + 30, 0x202A}, {0x400 + 210, 0x3220}, {0xC00 + 30, 0xC000},
      // the ranges
      {27, 39}, {36, 24}, {44, 48}, {76, 308}, {96, 96}, {103, 103}, {104, 224}, {112, 128}, {120, 328}, {136, 288},
      {144, 304}, {152, 168}, {183, 199}, {184, 296}, {192, 200}, {230, 0x122A},
      {400, 0x1288}, {408, 0x1268}, {416, 0x12A0}, {424, 16}, {427, 19}, {428, 0x1358}, {444, 344}, {459, 359},
      // codes from 460: the whole code decides
      {512, 0xC100}, {565, 0xCF04}, {686, 0xC818}, {696, 0xCD04}, {708, 0xC716}, {715, 0xD10A}, {719, 0xCC00},
      {750, 0xD310}, {754, 0xD404}, {761, 0xD326}, {768, 0xD900}, {803, 0xD946}, {470, 0xC000}, {700, 0xC000},
      {0x400 + 512, 0xC000},
  };
  for (const auto& c : kCases) EXPECT_EQ(UpgCode3505(c.in), c.out) << c.in;
}

TEST(UpgCode, Step3750) {
  static const StepCase kCases[] = {
      {0x0068, 0x0268}, {0x008F, 0x028F}, {0x00A0, 0x02A0}, {0x0010, 0x0208}, {0x0013, 0x020B}, {0x2068, 0x2268},
      {0x4010, 0x4208}, {0x1068, 0x1068}, {0x0268, 0x0268}, {0x0014, 0x0014}, {0x3908, 0x3908}, {0x8068, 0x8068},
  };
  for (const auto& c : kCases) EXPECT_EQ(UpgCode3750(c.in), c.out) << std::hex << c.in;
}

TEST(UpgCode, Step3752) {
  static const StepCase kCases[] = {
      // track codes
      {0x00D4, 0x008A}, {0x02D7, 0x028B}, {0x00D8, 0x008C}, {0x00DE, 0x008E}, {0x00DF, 0x008F},
      {0x20E0, 0x40E0}, {0x40E0, 0x40E0}, {0x00E0, 0x00E0}, {0x20F0, 0x20F0}, {0x80D4, 0x80D4},
      // special symbols, the lowest bit carried along
      {0xCD42, 0xCD40}, {0xCD45, 0xCD41}, {0xCD52, 0xCD4E}, {0xC607, 0x1CE0}, {0xC609, 0x1CE1}, {0xC60A, 0x1CE2},
      {0xC60B, 0x1CE3}, {0xC60D, 0x1CE8}, {0xC605, 0xC605}, {0xC500, 0x1CE5}, {0xC513, 0x1CE6}, {0xC116, 0x20E0},
      {0xC11B, 0x20E3}, {0xC11C, 0x20E7}, {0xC21D, 0x24E5}, {0xC31E, 0x28E4}, {0xC41F, 0x2CE6}, {0xC120, 0x2158},
      {0xC130, 0x2160}, {0xC346, 0x28E8}, {0xC117, 0xC117}, {0xC450, 0xC450}, {0x3201, 0x3201}, {0x8D42, 0x8D42},
  };
  for (const auto& c : kCases) EXPECT_EQ(UpgCode3752(c.in), c.out) << std::hex << c.in;
}

TEST(UpgCode, LaterSteps) {
  static const StepCase k3835[] = {
      {0x10D2, 0x1092}, {0x00D2, 0x008A}, {0x40D2, 0x408A}, {0x20D2, 0x208A}, {0x00CF, 0x00CF}, {0x3908, 0x3908},
      {0x80D2, 0x80D2},
  };
  for (const auto& c : k3835) EXPECT_EQ(UpgCode3835(c.in), c.out) << std::hex << c.in;
  EXPECT_EQ(UpgCode3839(0xCDB6), 0xCDB3);
  EXPECT_EQ(UpgCode3839(0xCDB7), 0xCDB7);

  static const struct { uint16_t in, fv, out; } kVersioned[] = {
      {0x0122, 0x3836, 0x018A}, {0x0122, 0x3809, 0x0122}, {0x4127, 0x3836, 0x418F}, {0x0128, 0x3836, 0x0128},
  };
  for (const auto& c : kVersioned) EXPECT_EQ(UpgCode383F(c.in, c.fv), c.out) << std::hex << c.in;
  static const struct { uint16_t in, fv, out; } kUser[] = {
      {0xE000, 0x3840, 0xD900}, {0xE048, 0x3840, 0xD95A}, {0xE047, 0x3840, 0xD947}, {0xFC1F, 0x3840, 0xFC15},
      {0xFC20, 0x3840, 0xFC20}, {0xF000, 0x3508, 0xF000}, {0xEFFF, 0x3508, 0xECEF}, {0xF000, 0x3509, 0xECF0},
      {0xDFFF, 0x3840, 0xDFFF},
  };
  for (const auto& c : kUser) EXPECT_EQ(UpgCode3845(c.in, c.fv), c.out) << std::hex << c.in;
}

TEST(UpgCode, ChainAsOldFilesRunIt) {
  ASSERT_EQ(FileInit(), 0);
  static const struct { uint16_t word, fv, out; } kCases[] = {
      {210, 0x3400, 0x1220},     // 200 + 10: table A gives 0x20, the variant mark 0x1200
      {0x81E, 0x3400, 0x402A},   // 0x800 + 30: 42 with flag B
      {0, 0x3400, 0x8000},       // a zero word skips one cell in files before 0x3505
      {0, 0x3505, 0x0000},
      {0x80FF, 0x3400, 0x80FF},  // skip words pass every step
      {12, 0x3400, 0x0008},
      {0x10D2, 0x3830, 0x1092},  // kind 210 in 4096..6143 becomes 146
      {0x00D4, 0x3751, 0x008A},  // 0x3752 gives 138, which 0x3835 leaves
      {0x00D4, 0x3760, 0x008C},  // 0x3835 alone: 212 - 72
      {0xE048, 0x383F, 0xD95A},  // user symbol bank 1, index 0
      {0xE048, 0x3844, 0xD95A},
      {0xE048, 0x3845, 0xE048},
      {0x0122, 0x3836, 0x018A},
  };
  for (const auto& c : kCases) {
    uint16_t w = 0x1111;
    EXPECT_EQ(ReadWith(ByteBuilder().U16(c.word).b, [&] { return UpgCellCode(&w, c.fv); }), 0);
    EXPECT_EQ(w, c.out) << std::hex << c.word << " fv " << c.fv;
  }
  uint16_t w = 0x1111;
  EXPECT_EQ(ReadWith(ByteBuilder().U16(5).b, [&] { return UpgCellCode(&w, 0x3853); }), 3);  // current codes
  EXPECT_EQ(ReadWith(Bytes{5}, [&] { return UpgCellCode(&w, 0x3400); }), 1);  // end of file
  EXPECT_EQ(UpgCellCode(nullptr, 0), 0);  // reset reads nothing
}

}  // namespace
