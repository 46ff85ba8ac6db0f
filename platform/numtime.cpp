/** @file numtime.cpp Locale numbers, times of day, random numbers and bit counting. */
#include "platform/str.h"
#include "platform/numtime.h"

#include <windows.h>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <ctime>

#include "platform/nu.h"

namespace {

wchar_t g_zeitTrennz = L':';


/**
 * Fixed-point reader behind `ParseCenti` and `ParseMilli`: looks at the first window characters, reads
 * the integer part before the decimal separator and up to digits fraction digits after it. A missing
 * part counts 0; both missing give -1. A leading minus applies to the fraction too.
 */
int ParseFixed(const wchar_t* text, int window, int digits, int scale) {
  if (!text) return -1;
  wchar_t buf[32];
  int n = 0;
  while (n < window && text[n]) buf[n] = text[n], n++;
  buf[n] = 0;
  wchar_t sep = GetDecimalSep();
  wchar_t* sp = wcschr(buf, sep);
  if (sp) *sp = 0;

  int k = 0, whole = 0;
  bool neg = false;
  bool wholeOk = StrReadInt(buf, k, whole, &neg);
  if (!wholeOk) {
    // A lone minus before the separator still gives the fraction its sign ("-,5").
    int j = 0;
    while (IsBlankCh(buf[j])) j++;
    neg = buf[j] == L'-' && buf[j + 1] == 0 && sp;
  }

  bool fracOk = false;
  long long frac = 0;
  if (sp) {
    int got = 0;
    for (const wchar_t* f = sp + 1; got < digits && IsDigitCh(*f); f++, got++) frac = frac * 10 + (*f - L'0');
    fracOk = got > 0;
    for (; got < digits; got++) frac *= 10;
  }
  if (!wholeOk && !fracOk) return -1;

  long long v = (wholeOk ? (long long)whole : 0) * scale;
  if (fracOk) v += neg ? -frac : frac;
  if (v < INT_MIN || v > INT_MAX) return -1;
  return (int)v;
}

/**
 * Where a fixed-point number that starts the text ends: blanks, a sign, digits, the decimal separator and
 * its digits (those past the last place are cut by the reader, but belong to the number).
 */
int FixedEnd(const wchar_t* text) {
  int i = 0;
  while (IsBlankCh(text[i])) i++;
  if (text[i] == L'-' || text[i] == L'+') i++;
  while (IsDigitCh(text[i])) i++;
  if (text[i] == GetDecimalSep())
    for (i++; IsDigitCh(text[i]);) i++;
  return i;
}

/** value / scale with digits fraction digits and the decimal separator; a negative value gets one leading minus. */
int FormatFixed(wchar_t* buf, int value, unsigned scale, int digits) {
  unsigned a = value < 0 ? 0u - (unsigned)value : (unsigned)value;
  return swprintf(buf, 16, L"%ls%u%lc%0*u", value < 0 ? L"-" : L"", a / scale, (wint_t)GetDecimalSep(), digits,
                  a % scale);
}

int g_lcgState = 1;

/** One step of the program's own generator: |s x 1031 + 1| in 32 bits. */
int LcgStep(int s) {
  unsigned v = (unsigned)s * 1031u + 1u;
  // The absolute value of -2^31 is itself; callers take the answer unsigned, so it stays non-negative.
  return (int)v < 0 ? (int)(0u - v) : (int)v;
}

/** The run-time library's formula (state x 214013 + 2531011, bits 16..30 as the value). */
unsigned CrtStep(unsigned s) { return s * 214013u + 2531011u; }

volatile LONG g_randomState = (LONG)(GetTickCount() ^ (unsigned)time(nullptr));
volatile LONG g_randomSeed = -1;

}  // namespace

wchar_t GetDecimalSep() {
  wchar_t buf[8];
  if (NuGetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) < 1 || buf[0] == 0) return L'.';
  return buf[0];
}

int FormatCenti(wchar_t* buf, int value) { return FormatFixed(buf, value, 100, 2); }

int ParseCenti(const wchar_t* text) { return ParseFixed(text, 10, 2, 100); }

int FormatMilli(wchar_t* buf, int value) { return FormatFixed(buf, value, 1000, 3); }

int ParseMilli(const wchar_t* text) { return ParseFixed(text, 20, 3, 1000); }

int ParseMilliField(const wchar_t* text) {
  if (!text || !StrRestBlank(text + FixedEnd(text))) return -1;
  return ParseMilli(text);
}

int FixedIsNegative(const wchar_t* text) {
  if (!text) return 0;
  while (IsBlankCh(*text)) text++;
  if (*text++ != L'-') return 0;
  if (*text == GetDecimalSep()) text++;
  return IsDigitCh(*text) ? 1 : 0;
}

wchar_t GetZeitTrennz() { return g_zeitTrennz; }

void SetZeitTrennz(wchar_t sep) { g_zeitTrennz = sep; }

int TimeToStr(wchar_t* buf, int seconds) {
  unsigned a = seconds < 0 ? 0u - (unsigned)seconds : (unsigned)seconds;
  unsigned h = a / 3600, m = a % 3600 / 60, s = a % 60;
  const wchar_t* sign = seconds < 0 ? L"-" : L"";
  wchar_t sep = GetZeitTrennz();
  if (sep) {
    if (s == 0) return swprintf(buf, 24, L"%ls%u%lc%02u", sign, h, (wint_t)sep, m);
    return swprintf(buf, 24, L"%ls%u%lc%02u%lc%02u", sign, h, (wint_t)sep, m, (wint_t)sep, s);
  }
  if (s == 0) return swprintf(buf, 24, L"%ls%02u%02u", sign, h, m);
  return swprintf(buf, 24, L"%ls%02u%02u%02u", sign, h, m, s);
}

int ParseTimeParts(const wchar_t* text, int* hours, int* minutes, int* seconds) {
  if (hours) *hours = 0;
  if (minutes) *minutes = 0;
  if (seconds) *seconds = 0;
  if (!text) return 0;
  int i = 0;
  while (IsBlankCh(text[i])) i++;
  wchar_t sep = GetZeitTrennz();

  if (sep) {
    int a, b, c;
    if (!StrReadInt(text, i, a)) return 0;
    int j = i;
    if (text[j] == sep && StrReadInt(text, ++j, b)) {
      int k = j;
      if (hours && minutes && seconds && text[k] == sep && StrReadInt(text, ++k, c)) {
        *hours = a, *minutes = b, *seconds = c;
        return k;
      }
      if (hours) {
        *hours = a;
        if (minutes) *minutes = b;
      } else {
        if (minutes) *minutes = a;
        if (seconds) *seconds = b;
      }
      return j;
    }
    if (minutes) *minutes = a;
    return i;
  }

  // Without a separator the number of digits tells the parts: mm, hhmm (mmss), hhmmss.
  int start = i;
  long long v = 0;
  for (; IsDigitCh(text[i]); i++)
    if (v < 1000000000000LL) v = v * 10 + (text[i] - L'0');
  int n = i - start;
  if (n == 0) return 0;
  auto clamp = [](long long x) { return x > INT_MAX ? INT_MAX : (int)x; };
  if (n <= 2) {
    if (minutes) *minutes = (int)v;
  } else if (n <= 4) {
    if (hours) {
      *hours = (int)(v / 100);
      if (minutes) *minutes = (int)(v % 100);
    } else {
      if (minutes) *minutes = (int)(v / 100);
      if (seconds) *seconds = (int)(v % 100);
    }
  } else {
    if (hours) *hours = clamp(v / 10000);
    if (minutes) *minutes = (int)(v / 100 % 100);
    if (seconds) *seconds = (int)(v % 100);
  }
  return i;
}

int StrToTime(const wchar_t* text, int* used) {
  if (used) *used = 0;
  if (!text) return 0;
  int i = 0;
  while (IsBlankCh(text[i])) i++;
  int h, m, s;
  int n = ParseTimeParts(text + i, &h, &m, &s);
  if (n == 0) return 0;
  if (used) *used = i + n;
  if (h < 0 || m < 0 || s < 0) return 0;
  long long t = ((long long)h * 60 + m) * 60 + s;
  return t > INT_MAX ? 0 : (int)t;
}

int RandLcg(int n) {
  if (n < 1) {
    g_lcgState = (int)(0u - (unsigned)n);
    return -1;
  }
  g_lcgState = LcgStep(g_lcgState);
  return (int)((unsigned)g_lcgState % (unsigned)n);
}

int RandomN(int n) {
  if (n < 1) return 0;
  // One state for the whole program, advanced atomically so that every thread draws from one sequence. It is
  // not the state of RandLcg: the drawing reseeds that for every cell, which would tie a seeded run to redraws.
  for (;;) {
    LONG old = g_randomState;
    bool fixed = g_randomSeed >= 0;
    LONG next = fixed ? (LONG)LcgStep((int)old) : (LONG)CrtStep((unsigned)old);
    if (InterlockedCompareExchange(&g_randomState, next, old) != old) continue;
    unsigned v = fixed ? (unsigned)next : ((unsigned)next >> 16) & 0x7FFF;
    return (int)(v % (unsigned)n);
  }
}

void SetRandomSeed(int seed) {
  if (seed < 0) {
    unsigned now = (unsigned)time(nullptr);
    InterlockedExchange(&g_randomSeed, -1);
    InterlockedExchange(&g_randomState, (LONG)(now ^ GetTickCount()));
    srand(now);
    return;
  }
  InterlockedExchange(&g_randomState, seed);
  InterlockedExchange(&g_randomSeed, seed);
  srand((unsigned)seed);
}

int GetRandomSeed() { return (int)g_randomSeed; }

int BitCount(unsigned value) {
  int n = 0;
  for (; value; value &= value - 1) n++;
  return n;
}
