/** @file datefmt.cpp Dates and times of day in the user's own settings. */
#include "platform/datefmt.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

#include "platform/nu.h"

namespace {

// Longest pattern kept, without its terminator; buffers take one more, which makes 52 characters,
// as many as DATE_TEXT_MAX.
const int kPatternMax = 51;

// Stops at DATE_TEXT_MAX - 1 characters, so a slot stays free for the 0 that the caller writes
// once at the end.
void Append(wchar_t* buf, int* len, const wchar_t* s) {
  for (; *s && *len < DATE_TEXT_MAX - 1; s++) buf[(*len)++] = *s;
}

void CopyCut(wchar_t* dst, int cap, const wchar_t* src) {
  // wcsncpy writes no terminator when src fills the count, hence the explicit 0.
  wcsncpy(dst, src, (size_t)cap - 1);
  dst[cap - 1] = 0;
}

}  // namespace

// Walks an upper-cased copy, so literal letters come out in capitals too. "dd.mm.yyyy" with 5, 3,
// 2024 gives "05.03.2024"; a null pattern gives an empty text.
void FormatDatePattern(const wchar_t* pattern, int day, int month, int year, wchar_t* buf) {
  wchar_t p[kPatternMax + 1];
  CopyCut(p, kPatternMax + 1, pattern ? pattern : L"");
  for (wchar_t* c = p; *c; c++) *c = (wchar_t)towupper(*c);
  int len = 0;
  wchar_t num[16];
  for (const wchar_t* c = p; *c;) {
    if (*c == L'D' || *c == L'M') {
      const int v = *c == L'D' ? day : month;
      const bool two = c[1] == *c;
      _snwprintf(num, 15, two ? L"%02d" : L"%d", v);
      num[15] = 0;
      Append(buf, &len, num);
      c += two ? 2 : 1;
    } else if (*c == L'Y') {
      while (*c == L'Y') c++;
      // The run's length doesn't matter: "yy" and "yyyy" both print 2024 for 2024.
      _snwprintf(num, 15, L"%d", year);
      num[15] = 0;
      Append(buf, &len, num);
    } else {
      const wchar_t one[2] = {*c++, 0};
      Append(buf, &len, one);
    }
  }
  buf[len] = 0;
}

void FormatDate(int day, int month, int year, wchar_t* buf) {
  wchar_t pattern[kPatternMax + 1];
  NuGetProfileString(L"Intl", L"sShortDate", L"dd.mm.yyyy", pattern, kPatternMax + 1);
  pattern[kPatternMax] = 0;
  FormatDatePattern(pattern, day, month, year, buf);
}

void FormatClockStyled(const ClockStyle* s, int hour, int minute, int second, wchar_t* buf) {
  int h = hour;
  if (s->twelveHour) {
    // Midnight shows as 12 and 13 as 1; noon stays 12. The day-half text below is chosen by the
    // unreduced hour.
    if (h == 0) h = 12;
    else if (h > 12) h -= 12;
  }
  _snwprintf(buf, CLOCK_TEXT_MAX - 1, s->leadingZero ? L"%02u%ls%02u%ls%02u%ls" : L"%u%ls%02u%ls%02u%ls",
             (unsigned)h, s->sep, (unsigned)minute, s->sep, (unsigned)second,
             s->twelveHour ? (hour < 12 ? s->am : s->pm) : L"");
  // _snwprintf leaves a text that fills its count unterminated.
  buf[CLOCK_TEXT_MAX - 1] = 0;
}

// Starts from a zeroed style, so a failed query leaves 24 hours, no leading zero, ":" and empty
// day-half texts.
void GetClockStyle(ClockStyle* out) {
  wchar_t v[16];
  *out = ClockStyle{};
  if (NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ITIME, v, 16) > 0) out->twelveHour = v[0] == L'0';
  if (NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ITLZERO, v, 16) > 0) out->leadingZero = v[0] == L'1';
  if (NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STIME, out->sep, 8) <= 0) CopyCut(out->sep, 8, L":");
  out->sep[7] = 0;
  if (NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_S1159, out->am, 16) <= 0) out->am[0] = 0;
  if (NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_S2359, out->pm, 16) <= 0) out->pm[0] = 0;
  out->am[15] = out->pm[15] = 0;
}

void FormatClock(int hour, int minute, int second, wchar_t* buf) {
  ClockStyle s;
  GetClockStyle(&s);
  FormatClockStyled(&s, hour, minute, second, buf);
}
