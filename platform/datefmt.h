/**
 * @file datefmt.h Dates and times of day in the user's own settings: the short-date pattern of the
 * profile and the locale's clock (12/24 hours, separator, day-half texts, leading zero).
 */
#pragma once

/** Characters of a date text, terminator included. */
const int DATE_TEXT_MAX = 52;
/** Characters of a clock text, terminator included. */
const int CLOCK_TEXT_MAX = 48;

/** The locale's clock settings that `FormatClock` uses. */
struct ClockStyle {
  int twelveHour;      // 1: hours 1..12 with a day-half text
  int leadingZero;     // 1: the hour with two digits
  wchar_t sep[8];      // between hours, minutes and seconds
  wchar_t am[16];      // appended to hours 0..11 in the twelve-hour form
  wchar_t pm[16];      // appended to hours 12..23
};

/**
 * The date by a pattern (upper-cased and walked: "DD" two-digit day, D the day, "MM" and M the month
 * likewise, any run of Y the year as given, any other character copied) into buf (DATE_TEXT_MAX characters).
 */
void FormatDatePattern(const wchar_t* pattern, int day, int month, int year, wchar_t* buf);
/** The date by the user's short-date pattern (profile "Intl", "sShortDate"; default "dd.mm.yyyy"). */
void FormatDate(int day, int month, int year, wchar_t* buf);
/** The time of day in the given clock style into buf (CLOCK_TEXT_MAX characters). */
void FormatClockStyled(const ClockStyle* style, int hour, int minute, int second, wchar_t* buf);
/** The locale's clock style of the user. */
void GetClockStyle(ClockStyle* out);
/** The time of day in the user's clock style. */
void FormatClock(int hour, int minute, int second, wchar_t* buf);
