/** @file charconv.cpp Conversions between UTF-16, the ANSI code page and UTF-8. */
#include "platform/charconv.h"

#include <windows.h>
#include <cwchar>
#include <string>

// Converts strings between UTF-16 and ANSI, OEM or UTF-8 through the Windows conversion calls. The
// ANSI routines share the two page settings below, cut text that is too long at a character border
// and terminate it. The UTF-8 routines ignore those settings and return 0 instead of cutting.
int CP_AnsiUni = -1;
int CP_UniAnsi = -1;

static UINT RealPage(int cp) { return cp == -1 ? CP_ACP : (UINT)cp; }

bool CodePageNotConverted(int cp) { return cp == 65000 || cp == 65001 || cp >= 50000; }

int WideToAnsi(const wchar_t* w, char* a, int cap) {
  if (!w || !a) return w ? (int)wcslen(w) + 1 : 1;
  if (cap < 1) return 0;
  int n = (int)wcslen(w);
  if (n == 0 || CodePageNotConverted(CP_UniAnsi)) {
    a[0] = 0;
    return 1;
  }
  UINT cp = RealPage(CP_UniAnsi);
  // The length is passed explicitly, so the size excludes the terminator and is compared with cap
  // - 1.
  int need = WideCharToMultiByte(cp, 0, w, n, nullptr, 0, nullptr, nullptr);
  if (need > cap - 1) {
    // Too long for the buffer: keep the longest run of whole characters that fits.
    int lo = 0, hi = n;
    // Binary search for the longest prefix that fits. Rounding mid up lets lo = mid always
    // advance. With six single-byte characters and cap 4, mid runs 3, 5, 4 and lo ends at 3.
    while (lo < hi) {
      int mid = (lo + hi + 1) / 2;
      int k = mid;
      if (k > 0 && k < n && IS_HIGH_SURROGATE(w[k - 1])) k--;
      int sz = WideCharToMultiByte(cp, 0, w, k, nullptr, 0, nullptr, nullptr);
      if (sz <= cap - 1) lo = mid; else hi = mid - 1;
    }
    n = lo;
    // The search measures one unit less when mid splits a surrogate pair but still stores mid, so
    // n can end on a high half, dropped here.
    if (n > 0 && IS_HIGH_SURROGATE(w[n - 1])) n--;
  }
  int got = n ? WideCharToMultiByte(cp, 0, w, n, a, cap - 1, nullptr, nullptr) : 0;
  if (got < 0) got = 0;
  a[got] = 0;
  return got + 1;
}

int WideToAnsiSize(const wchar_t* w) {
  if (!w || !w[0] || CodePageNotConverted(CP_UniAnsi)) return 1;
  int need = WideCharToMultiByte(RealPage(CP_UniAnsi), 0, w, (int)wcslen(w), nullptr, 0, nullptr, nullptr);
  return need > 0 ? need + 1 : 1;
}

int AnsiToWide(const char* a, wchar_t* w, int cap) {
  if (!a || !w || cap < 1) return 0;
  int n = (int)strlen(a);
  if (n == 0 || CodePageNotConverted(CP_AnsiUni)) {
    w[0] = 0;
    return 1;
  }
  UINT cp = RealPage(CP_AnsiUni);
  int need = MultiByteToWideChar(cp, MB_PRECOMPOSED, a, n, nullptr, 0);
  if (need > cap - 1) {
    // Cut at a character border of the ANSI text.
    int bytes = 0;
    while (bytes < n) {
      // A lead byte is stepped over together with its trail byte, so the cut never separates them.
      int step = IsDBCSLeadByteEx(cp, (BYTE)a[bytes]) && bytes + 1 < n ? 2 : 1;
      if (MultiByteToWideChar(cp, MB_PRECOMPOSED, a, bytes + step, nullptr, 0) > cap - 1) break;
      bytes += step;
    }
    n = bytes;
  }
  int got = n ? MultiByteToWideChar(cp, MB_PRECOMPOSED, a, n, w, cap - 1) : 0;
  if (got < 0) got = 0;
  w[got] = 0;
  return got + 1;
}

int OemToWide(const char* o, wchar_t* w, int cap) {
  if (!o || !w || cap < 1) return 0;
  const size_t n = strlen(o);
  // OemToCharBuffA adds no terminator; the extra zero byte supplies it for AnsiToWide.
  std::string a(n + 1, '\0');
  if (n) OemToCharBuffA(o, &a[0], (DWORD)n);
  return AnsiToWide(a.c_str(), w, cap);
}

int WideToUtf8(const wchar_t* w, char* out, int cap) {
  if (!w) return 0;
  if (!out && cap != 0) return 0;
  if (out && cap < 1) return 0;
  // Length -1 includes the terminator, so need is compared with cap itself.
  int need = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return 0;
  if (!out) return need;
  if (need > cap) return 0;
  return WideCharToMultiByte(CP_UTF8, 0, w, -1, out, cap, nullptr, nullptr);
}

int Utf8ToWide(const char* u, wchar_t* out, int cap) {
  if (!u) return 0;
  if (!out && cap != 0) return 0;
  if (out && cap < 1) return 0;
  int need = MultiByteToWideChar(CP_UTF8, 0, u, -1, nullptr, 0);
  if (need <= 0) return 0;
  if (!out) return need;
  if (need > cap) return 0;
  return MultiByteToWideChar(CP_UTF8, 0, u, -1, out, cap);
}

// ASCII and continuation bytes give 0; 0xE2, for example, matches the 0xE0 pattern and gives 2.
int Utf8TrailCount(unsigned char b) {
  if (b < 0x80 || (b & 0xC0) == 0x80) return 0;
  if ((b & 0xE0) == 0xC0) return 1;
  if ((b & 0xF0) == 0xE0) return 2;
  if ((b & 0xF8) == 0xF0) return 3;
  return 2;  // 11111xxx: the old reader's answer
}
