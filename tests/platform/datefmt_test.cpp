// Dates by a short-date pattern and times of day in twelve- and 24-hour clock styles.
#include <gtest/gtest.h>

#include <cwchar>

#include "platform/datefmt.h"

// Checks two formatters that write into a caller's buffer, each run through a table of cases: one
// fills a short-date pattern from day, month and year, the other builds a time of day from a
// ClockStyle and hour, minute and second.
TEST(DateFmt, PatternsAreWalkedUpperCased) {
  const struct {
    const wchar_t* pattern;
    const wchar_t* want;
  } cases[] = {
      {L"dd.mm.yyyy", L"05.03.2026"}, {L"d.M.yy", L"5.3.2026"}, {L"MM/DD/YYYY", L"03/05/2026"},
      {L"yyyy-MM-dd", L"2026-03-05"}, {L"", L""},                 {L"D x M", L"5 X 3"},
  };
  for (const auto& c : cases) {
    wchar_t buf[DATE_TEXT_MAX];
    FormatDatePattern(c.pattern, 5, 3, 2026, buf);
    EXPECT_STREQ(buf, c.want) << c.pattern;
  }
  // The pattern is cut to 51 characters, and so is the result.
  wchar_t buf[DATE_TEXT_MAX];
  // The dashes alone use up the 51 places. DATE_TEXT_MAX must therefore leave room for at least 52
  // characters, the terminator included.
  FormatDatePattern(L"-----------------------------------------------------------------dd", 5, 3, 2026, buf);
  EXPECT_EQ(wcslen(buf), 51u);
}

TEST(DateFmt, ClockInBothStyles) {
  // With this style hour 0 becomes 12 AM, 12 stays 12 PM, and 23 becomes 11 PM.
  ClockStyle twelve = {1, 0, L":", L"AM", L"PM"};
  ClockStyle day = {0, 1, L".", L"AM", L"PM"};
  const struct {
    const ClockStyle* style;
    int h, m, s;
    const wchar_t* want;
  } cases[] = {
      {&twelve, 0, 5, 9, L"12:05:09AM"}, {&twelve, 12, 0, 0, L"12:00:00PM"}, {&twelve, 23, 59, 1, L"11:59:01PM"},
      {&twelve, 9, 30, 0, L"9:30:00AM"}, {&day, 0, 5, 9, L"00.05.09"},      {&day, 23, 0, 0, L"23.00.00"},
  };
  for (const auto& c : cases) {
    wchar_t buf[CLOCK_TEXT_MAX];
    FormatClockStyled(c.style, c.h, c.m, c.s, buf);
    EXPECT_STREQ(buf, c.want) << c.h;
  }
}
