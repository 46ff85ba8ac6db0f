// The colour table with its partner rule, the base palette, the slot defaults and the day/night phase.
#include <gtest/gtest.h>

#include <vector>

#include "files/colours.h"
#include "graphics/farbdata.h"
#include "graphics/farben.h"
#include "sim/uhr.h"

namespace {

class Farben : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < FARB_COUNT; i++) SetFarbe(i, 0x010000u * (uint32_t)i + 7);  // all distinct
  }
  void TearDown() override { SetDefColours(); }
};

TEST_F(Farben, PartnerRule) {
  static const struct {
    int entry;
    uint32_t value;  // 0xFFFFFFFF: the value of entry `same`
    int same;
    int result;
    bool flipped;
  } kCases[] = {
      {9, 0xFFFFFFFF, 8, 2, true},     // equal to its partner: stored inverted
      {9, 0x123456, -1, 0, false},     // different: stored as it is
      {18, 0xFFFFFFFF, 17, 2, true},   // 18's second partner is 17
      {18, 0xFFFFFFFF, 16, 2, true},
      {17, 0xFFFFFFFF, 16, 0, false},  // 17's only partner is 18
      {32, 0xFFFFFFFF, 34, 2, true},
      {20, 0xFFFFFFFF, 19, 0, false},  // no partner
      {46, 0xFFFFFFFF, 0, 2, true},
  };
  for (const auto& c : kCases) {
    uint32_t v = c.value == 0xFFFFFFFF ? GetFarbe(c.same) : c.value;
    EXPECT_EQ(SetFarbe(c.entry, v), c.result) << c.entry;
    EXPECT_EQ(GetFarbe(c.entry), c.flipped ? v ^ 0xFFFFFF : v) << c.entry;
  }
  EXPECT_EQ(SetFarbe(228, 1), 1);
  EXPECT_EQ(SetFarbe(-1, 1), 1);
  SetFarbe(5, 0x7F112233);
  EXPECT_EQ(GetFarbeTN(5), 0x332211u);  // red low, top byte gone
  EXPECT_EQ(GetFarbe(300), GetFarbe(0));
}

/** Gives the entries of a group their values at once through `SetFarben`, the others kept. */
void SetGroup(const std::vector<int>& entries, const std::vector<uint32_t>& values, const std::vector<bool>& take) {
  uint32_t v[FARB_COUNT] = {};
  bool t[FARB_COUNT] = {};
  for (size_t i = 0; i < entries.size(); i++) v[entries[i]] = values[i], t[entries[i]] = take[i];
  SetFarben(v, t);
}

// One change must leave no entry equal to a partner. Entries 16, 18 and 47 given one colour: 47 ended equal
// to 18 (the train table's text on the list background). Then every way of giving a partner group the colours
// a, its inverse and b, each entry taken or kept from a change before.
TEST_F(Farben, OneChangeLeavesNoPartnerPairEqual) {
  const uint32_t a = 0x123456, kValues[3] = {a, a ^ 0xFFFFFF, 0x0A0B0C};
  SetGroup({16, 18, 47}, {a, a, a}, {true, true, true});
  EXPECT_EQ(GetFarbe(16), a);
  EXPECT_EQ(GetFarbe(18), a ^ 0xFFFFFF);  // of two equal new values the later one is inverted
  EXPECT_EQ(GetFarbe(47), a);

  static const std::vector<int> kGroups[] = {{16, 17, 18, 47}, {32, 33, 34, 40, 41}, {0, 46}};
  for (const auto& g : kGroups) {
    const size_t n = g.size();
    int combos = 1;
    for (size_t i = 0; i < n; i++) combos *= 6;
    for (int combo = 0; combo < combos; combo++) {
      // Per entry 0..2: takes that value now; 3..5: holds it from before and is not taken now.
      std::vector<uint32_t> before(n), now(n);
      std::vector<bool> take(n);
      for (size_t i = 0, c = (size_t)combo; i < n; i++, c /= 6) {
        before[i] = kValues[(c % 6) % 3], now[i] = kValues[c % 3], take[i] = c % 6 < 3;
      }
      SetGroup(g, before, std::vector<bool>(n, true));
      SetGroup(g, now, take);
      for (size_t i = 0; i < n; i++) {
        const uint32_t got = GetFarbe(g[i]);
        if (take[i]) EXPECT_TRUE(got == now[i] || got == (now[i] ^ 0xFFFFFF)) << g[i] << " combo " << combo;
        for (int16_t p : kFarbPartner[g[i]])
          if (p >= 0) EXPECT_NE(got, GetFarbe(p)) << g[i] << " and " << p << " combo " << combo;
      }
      if (HasFailure()) return;
    }
  }
}

TEST(Palette, SpotChecks) {
  SetDefColours();
  static const struct {
    int index;
    uint32_t want;
  } kCases[] = {
      {0, 0},
      {2, 0x00A800},
      {13, 0x00A0FC},                // FC A0 00 red low
      {64, 0x407CEC3C},              // class 0x40000000
      {75, 0x50484848},
      {78, 0x5148485C},
      {130, 0x4000A800},             // the colour of entry 2 with class 0x40000000
      {81, 0x607C7C44},              // entry 30's colour with class 0x60000000
      {113, 0x66143C58},             // 113 - 81 = 32
      {200, 0},
      {79, 0},
      {253, 0x80000100},
      {254, 0x80000000},
      {255, 0x80000001},
      {126, GetFarbeTN(131)},
      {-1, 0},
      {256, 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(GetPalColor(c.index), c.want) << c.index;
  EXPECT_EQ(GetPalColorDib(13), 0xFCA000u);
  EXPECT_EQ(GetPalColorDib(81), 0x60447C7Cu);
  for (int m = 253; m <= 255; m++) EXPECT_EQ(GetPalColorDib(m), GetPalColor(m)) << m;
}

TEST(Palette, SlotDefaults) {
  // From a black table, as at start: slot 8's default black must not be inverted by its partner 9.
  for (int i = 0; i < FARB_COUNT; i++) SetFarbe(i, 0);
  SetDefColours();
  for (int s = 0; s < FARB_COUNT; s++)
    if (s != 10 && s != 11) EXPECT_EQ(GetFarbe(s), GetPalColorDib(kFarbDefault[s])) << s;
  // The edit fields: the system's window text on its window colour (black on white, each other's inverse).
  EXPECT_EQ(GetFarbeTN(10), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(GetFarbeTN(11), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetFarbe(0), GetPalColorDib(7));   // A8 A8 A8
  EXPECT_EQ(GetFarbe(1), 0xFCFCFCu);
  EXPECT_EQ(GetFarbe(53), GetPalColorDib(40));
  // Slot 9 defaults to palette 7 and its partner 8 to black: no clash.
  EXPECT_EQ(GetFarbe(9), 0xA8A8A8u);
}

/** Sets the clock to hh:mm with the day-phase times 06:00, 18:00, 20:00, 05:00. */
void ClockAt(int hour, int minute) {
  UhrState u;
  GetUhrState(&u);
  u.hour = (uint8_t)hour, u.minute = (uint8_t)minute;
  const uint16_t times[4] = {0x0600, 0x1200, 0x1400, 0x0500};
  for (int i = 0; i < 4; i++) u.dayPhaseTimes[i] = times[i];
  SetUhrState(&u);
}

TEST(TagNacht, PhasesAndLights) {
  UhrState saved;
  GetUhrState(&saved);
  SetTagNachtOpt(TN_DAYNIGHT);
  static const struct {
    int hour, minute;
    uint32_t state;
    int minutes, length;
  } kCases[] = {
      {19, 0, TNS_EVENING | TNL_LIGHTS, 60, 120},  // 60 >= 30 but < 70: lights, no windows
      {19, 15, TNS_EVENING | TNL_LIGHTS | TNL_WINDOWS0 | TNL_WINDOWS1 | TNL_WINDOWS2, 75, 120},
      {2, 0, TNS_NIGHT | TNL_WINDOWS0 | TNL_LIGHTS, 360, 540},  // over midnight
      {20, 30, TNS_NIGHT | TNL_WINDOWS0 | TNL_WINDOWS1 | TNL_WINDOWS2 | TNL_LIGHTS, 30, 540},
      {4, 50, TNS_NIGHT | TNL_WINDOWS0 | TNL_WINDOWS1 | TNL_LIGHTS, 530, 540},  // m > 11L/12
      {5, 10, TNS_MORNING | TNL_WINDOWS0 | TNL_WINDOWS1 | TNL_WINDOWS2 | TNL_LIGHTS, 10, 60},
      {5, 50, TNS_MORNING, 50, 60},
      {12, 0, TNS_DAY, 50, 60},  // the day keeps the minutes and length it had
  };
  for (const auto& c : kCases) {
    ClockAt(c.hour, c.minute);
    CalcTagNacht();
    TagNachtRec t;
    GetTagNacht(&t);
    EXPECT_EQ(t.state, c.state) << c.hour << ":" << c.minute;
    EXPECT_EQ(t.minutes, c.minutes) << c.hour << ":" << c.minute;
    EXPECT_EQ(t.length, c.length) << c.hour << ":" << c.minute;
  }
  // What counts as a change: the state word; in the morning and evening also the minutes.
  ClockAt(12, 0);
  EXPECT_EQ(CalcTagNacht(), 0);
  ClockAt(19, 0);
  EXPECT_EQ(CalcTagNacht(), 1);
  ClockAt(19, 1);
  EXPECT_EQ(CalcTagNacht(), 1);
  ClockAt(2, 0);
  EXPECT_EQ(CalcTagNacht(), 1);
  ClockAt(2, 1);
  EXPECT_EQ(CalcTagNacht(), 0);  // night: only the minutes moved
  // Switched off: nothing changes.
  SetTagNachtOpt(0);
  ClockAt(12, 0);
  EXPECT_EQ(CalcTagNacht(), 0);
  TagNachtRec t;
  GetTagNacht(&t);
  EXPECT_EQ(t.state & TNS_PHASE, (uint32_t)TNS_NIGHT);
  SetUhrState(&saved);
}

}  // namespace
