// Locale numbers, times of day, random numbers and bit counting.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/numtime.h"

namespace {

/** The text with every ',' replaced by the user's decimal separator. */
std::wstring Local(const wchar_t* t) {
  // The tests write decimals with a comma; a copy is patched because the literals are read-only,
  // and without the swap they would hold only where the user's separator is a comma.
  std::wstring s(t);
  for (wchar_t& c : s)
    if (c == L',') c = GetDecimalSep();
  return s;
}

/** Sets the time separator for one test and restores it. */
class SepScope {
 public:
  // The initialiser list runs before the body, so the old separator is saved before the new one
  // replaces it.
  explicit SepScope(wchar_t sep) : saved_(GetZeitTrennz()) { SetZeitTrennz(sep); }
  // Runs on an early return from a failed ASSERT too, so the next test does not inherit this one's
  // separator.
  ~SepScope() { SetZeitTrennz(saved_); }

 private:
  wchar_t saved_;
};

// Places beyond the resolution are cut, not rounded: "1,005" is 100 hundredths but 1005
// thousandths, and "1,0005" is 1000 thousandths. Parsing stops at the first character that does
// not belong, so "12,x" still gives 12, while a text with no digits gives -1.
TEST(FixedPoint, ParseCentiAndMilli) {
  struct Case {
    const wchar_t* text;
    int centi, milli;
  } cases[] = {
      {L"12,5", 1250, 12500},   {L"12,05", 1205, 12050}, {L"12", 1200, 12000},   {L",5", 50, 500},
      {L"abc", -1, -1},         {L"", -1, -1},           {L"12,", 1200, 12000},  {L"12,x", 1200, 12000},
      {L" 7,25", 725, 7250},    {L"1,005", 100, 1005},   {L"1,0005", 100, 1000}, {L"1,5", 150, 1500},
      // Negative values keep their sign on the fraction too.
      {L"-12,5", -1250, -12500}, {L"-0,5", -50, -500},   {L"-,5", -50, -500},    {L"-3", -300, -3000},
      {L"-1,5", -150, -1500},
  };
  for (const Case& c : cases) {
    std::wstring t = Local(c.text);
    EXPECT_EQ(ParseCenti(t.c_str()), c.centi) << "centi of \"" << std::string(t.begin(), t.end()) << "\"";
    EXPECT_EQ(ParseMilli(t.c_str()), c.milli) << "milli of \"" << std::string(t.begin(), t.end()) << "\"";
  }
  // Only the first 10 (20) characters count; what does not fit an int is no number.
  EXPECT_EQ(ParseCenti(L"123456789012"), -1);
  // Eleven characters: the first ten are "123456789,", and 12345678900 hundredths do not fit an
  // int.
  EXPECT_EQ(ParseCenti(Local(L"123456789,5").c_str()), -1);
  // Exactly ten characters, so both decimals are still read.
  EXPECT_EQ(ParseCenti(Local(L"1234567,55").c_str()), 123456755);
  EXPECT_EQ(ParseCenti(nullptr), -1);
}

// Unlike ParseMilli, which takes "12,x" as 12000, the field reader answers -1 when anything but
// blanks surrounds the number. Blanks inside it ("6 0") refuse it too, but surplus decimals are
// still just cut.
TEST(FixedPoint, ParseMilliFieldTakesTheWholeField) {
  const struct {
    const wchar_t* text;
    int milli;
  } kCases[] = {
      {L" 60,5 ", 60500}, {L"60", 60000}, {L"1,0005", 1000}, {L"-,5", -500}, {L"60,00abc0", -1},
      {L"12,x", -1},      {L"60 km", -1}, {L"6 0", -1},      {L"fast", -1}, {L"", -1},
  };
  for (const auto& c : kCases) {
    const std::wstring t = Local(c.text);
    EXPECT_EQ(ParseMilliField(t.c_str()), c.milli) << std::string(t.begin(), t.end());
  }
  EXPECT_EQ(ParseMilliField(nullptr), -1);
}

TEST(FixedPoint, FormatNegativeAndPositive) {
  struct Case {
    int value;
    const wchar_t* centi;
    const wchar_t* milli;
  } cases[] = {
      {1205, L"12,05", L"1,205"},   {5, L"0,05", L"0,005"},      {0, L"0,00", L"0,000"},
      {-1205, L"-12,05", L"-1,205"}, {-5, L"-0,05", L"-0,005"},   {-100, L"-1,00", L"-0,100"},
      {INT_MIN, L"-21474836,48", L"-2147483,648"}, {INT_MAX, L"21474836,47", L"2147483,647"},
  };
  for (const Case& c : cases) {
    // The longest results, such as "-21474836,48", take 12 characters and a terminator. INT_MIN is
    // in the table because its positive counterpart does not fit an int, so a plain negation would
    // overflow.
    wchar_t buf[16];
    FormatCenti(buf, c.value);
    EXPECT_EQ(std::wstring(buf), Local(c.centi)) << c.value;
    FormatMilli(buf, c.value);
    EXPECT_EQ(std::wstring(buf), Local(c.milli)) << c.value;
  }
  // Every formatted value reads back as itself.
  for (int v = -200000; v <= 200000; v += 997) {
    // The step of 997 varies the last digits and covers both signs. The longest text here,
    // "-200,000", stays within the ten characters that ParseCenti reads, so no value is cut on its
    // way back.
    wchar_t buf[16];
    FormatCenti(buf, v);
    ASSERT_EQ(ParseCenti(buf), v);
    FormatMilli(buf, v);
    ASSERT_EQ(ParseMilli(buf), v);
  }
}

// With a separator the hour has no leading zero; with separator 0 each part takes two digits,
// since nothing else divides them. Seconds appear only when they are not zero: 3600 gives "1:00",
// 3661 gives "1:01:01". 45296 is 12 x 3600 + 34 x 60 + 56.
TEST(TimeText, WriteWithAndWithoutSeparator) {
  struct Case {
    wchar_t sep;
    int seconds;
    const wchar_t* want;
  } cases[] = {
      {L':', 3600, L"1:00"}, {L':', 3661, L"1:01:01"}, {L':', 0, L"0:00"}, {L':', 86399, L"23:59:59"},
      {L'.', 45296, L"12.34.56"}, {0, 3600, L"0100"}, {0, 3661, L"010101"}, {0, 0, L"0000"},
  };
  for (const Case& c : cases) {
    SepScope sep(c.sep);
    wchar_t buf[24];
    TimeToStr(buf, c.seconds);
    EXPECT_EQ(std::wstring(buf), c.want);
  }
}

// Without a separator the number of digits decides the split: "930" is 9 and 30, "93000" is 9, 30
// and 00, and "45" alone is minutes. The used count includes leading blanks but not a separator
// with nothing after it: "9:30:" uses 4.
TEST(TimeText, ParseParts) {
  enum { HMS, MS, HM };
  struct Case {
    wchar_t sep;
    const wchar_t* text;
    int ask;
    int h, m, s, used;
  } cases[] = {
      {0, L"930", HMS, 9, 30, 0, 3},       {0, L"93000", HMS, 9, 30, 0, 5},   {0, L"45", HMS, 0, 45, 0, 2},
      {0, L" 0930x", HMS, 9, 30, 0, 5},    {0, L"1230", MS, 0, 12, 30, 4},    {0, L"101530", MS, 0, 15, 30, 6},
      {0, L"x", HMS, 0, 0, 0, 0},          {0, L"", HMS, 0, 0, 0, 0},         {0, L"2359", HM, 23, 59, 0, 4},
      {L':', L"9:30:15", HMS, 9, 30, 15, 7}, {L':', L"9:30", HMS, 9, 30, 0, 4}, {L':', L"45", HMS, 0, 45, 0, 2},
      {L':', L"9:30:", HMS, 9, 30, 0, 4},  {L':', L"9 :30", HMS, 0, 9, 0, 1}, {L':', L"9: 30", HMS, 9, 30, 0, 5},
      {L':', L"5:30", MS, 0, 5, 30, 4},    {L':', L"9:30:15", HM, 9, 30, 0, 4}, {L':', L"  7", HMS, 0, 7, 0, 3},
      {L':', L":30", HMS, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SepScope sep(c.sep);
    // The odd start value shows up if a requested part is left unwritten; even unreadable text
    // must set the parts to 0.
    int h = -9, m = -9, s = -9;
    // A null pointer changes the reading as well as the output: "5:30" without an hour is 5
    // minutes 30 seconds, and "9:30:15" without seconds stops after 4 characters.
    int used = ParseTimeParts(c.text, c.ask == MS ? nullptr : &h, &m, c.ask == HM ? nullptr : &s);
    std::string t(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(used, c.used) << "\"" << t << "\"";
    if (c.ask != MS) {
      EXPECT_EQ(h, c.h) << "\"" << t << "\"";
    }
    EXPECT_EQ(m, c.m) << "\"" << t << "\"";
    if (c.ask != HM) {
      EXPECT_EQ(s, c.s) << "\"" << t << "\"";
    }
  }
}

// A number alone is minutes, so "90" gives 5400. The result 0 is ambiguous, and the used count
// tells the cases apart: "-1:00" gives 0 with 5 characters read, "abc" gives 0 with none.
TEST(TimeText, StrToTime) {
  SepScope sep(L':');
  struct Case {
    const wchar_t* text;
    int want, used;
  } cases[] = {
      {L" 1:30:05", 5405, 8}, {L"1:30", 5400, 4}, {L"90", 5400, 2}, {L"-1:00", 0, 5}, {L"abc", 0, 0}, {L"", 0, 0},
  };
  for (const Case& c : cases) {
    int used = -1;
    EXPECT_EQ(StrToTime(c.text, &used), c.want);
    EXPECT_EQ(used, c.used);
  }
}

// A negative argument sets the seed from its magnitude and answers -1; a positive one draws a
// number below it. After seed 7 the state is 7218, and 7218 % 100 is 18.
TEST(Random, LcgSeedAndSequence) {
  EXPECT_EQ(RandLcg(-7), -1);
  EXPECT_EQ(RandLcg(100), 18);  // 7 x 1031 + 1 = 7218
  // The largest seed: its step wraps to a negative 32-bit value, and the answer stays in range.
  EXPECT_EQ(RandLcg(INT_MIN), -1);
  for (int i = 0; i < 1000; i++) {
    int v = RandLcg(1000);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 1000);
  }
}

std::vector<int> Draw(int count, int n) {
  std::vector<int> v;
  // Each call moves the shared generator on, so two lists can be compared only if the seed is set
  // before each.
  for (int i = 0; i < count; i++) v.push_back(RandomN(n));
  return v;
}

TEST(Random, SeededGeneratorRepeatsItsSequence) {
  // Seed 7 gives the same first number, 18, as RandLcg does, yet the two keep separate states, as
  // the loop below shows.
  SetRandomSeed(7);
  EXPECT_EQ(GetRandomSeed(), 7);
  EXPECT_EQ(RandomN(100), 18);  // the layout's own sequence

  SetRandomSeed(12345);
  std::vector<int> first = Draw(200, 1000);
  SetRandomSeed(12345);
  std::vector<int> again;
  for (int i = 0; i < 200; i++) {
    // Neither bad sizes nor the drawing generator's reseeding disturb the sequence.
    EXPECT_EQ(RandomN(0), 0);
    EXPECT_EQ(RandomN(-3), 0);
    RandLcg(-i);
    again.push_back(RandomN(1000));
  }
  EXPECT_EQ(first, again);
  SetRandomSeed(54321);
  EXPECT_NE(Draw(200, 1000), first);

  SetRandomSeed(-1);
  EXPECT_EQ(GetRandomSeed(), -1);
  // Size 1 leaves 0 as the only legal result, and INT_MAX is the largest size an int can ask for.
  for (int n : {1, 2, 7, 32768, INT_MAX}) {
    for (int v : Draw(500, n)) {
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
    }
  }
}

// 0x80000001 checks that the top bit counts like the others; 0x00F0F000 has two groups of four set
// bits.
TEST(Bits, BitCount) {
  struct Case {
    unsigned v;
    int want;
  } cases[] = {{0, 0}, {1, 1}, {0xFFFFFFFFu, 32}, {0x80000001u, 2}, {0x00F0F000u, 8}};
  for (const Case& c : cases) EXPECT_EQ(BitCount(c.v), c.want);
}

}  // namespace
