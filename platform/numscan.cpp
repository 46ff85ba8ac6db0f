/** @file numscan.cpp Reading and writing the comma-separated number lines of the text formats quickly. */
#include "platform/numscan.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cwchar>

namespace {

const int kMaxFields = 32;

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

/**
 * One field of kind x, u, d or i at *p in the plain form; false when it is not, and swscanf must decide.
 * The digit runs are short enough that no value can overflow, and a run is always read to its end, as
 * swscanf reads it.
 */
bool PlainField(const wchar_t** p, char kind, uint32_t* out) {
  const wchar_t* s = *p;
  bool neg = false;
  if (*s == L'-') {
    if (kind == 'x' || kind == 'u') return false;
    neg = true;
    s++;
  }
  uint32_t v = 0;
  int n = 0;
  if (kind == 'x') {
    // "0x" is a base prefix to swscanf.
    if (s[0] == L'0' && (s[1] == L'x' || s[1] == L'X')) return false;
    for (int d; (d = HexDigit(s[n])) >= 0; n++) {
      if (n == 8) return false;
      v = v * 16 + uint32_t(d);
    }
  } else {
    // %i reads a leading 0 as octal or hexadecimal.
    if (kind == 'i' && s[0] == L'0' && (IsDigit(s[1]) || s[1] == L'x' || s[1] == L'X')) return false;
    for (; IsDigit(s[n]); n++) {
      if (n == 9) return false;
      v = v * 10 + uint32_t(s[n] - L'0');
    }
  }
  if (n == 0) return false;
  *out = neg ? uint32_t(0) - v : v;
  *p = s + n;
  return true;
}

/** Whether the format holds only the conversions the quick writer knows. */
bool PlainFormat(const wchar_t* f) {
  for (; *f; f++)
    if (*f == L'%') {
      f++;
      if (*f != L'x' && *f != L'u' && *f != L'd' && *f != L'i') return false;
    }
  return true;
}

/** `ScanNumbers` with its values' addresses in ap. */
int VScanNumbers(const wchar_t* text, const wchar_t* format, va_list ap) {
  uint32_t values[kMaxFields];
  int count = 0;
  bool plain = text != nullptr && format != nullptr;
  const wchar_t* t = text;
  for (const wchar_t* f = format; plain && *f;) {
    if (*f == L',') {
      if (*t != L',') plain = false;
      f++, t++;
    } else if (f[0] == L'%' && (f[1] == L'x' || f[1] == L'u' || f[1] == L'd' || f[1] == L'i') && count < kMaxFields) {
      plain = PlainField(&t, char(f[1]), &values[count++]);
      f += 2;
    } else {
      plain = false;
    }
  }
  int result;
  if (plain && count > 0) {
    for (int i = 0; i < count; i++) *static_cast<uint32_t*>(va_arg(ap, void*)) = values[i];  // %d and %i fill an int of the same size
    result = count;
  } else {
    result = vswscanf(text, format, ap);
  }
  return result;
}

}  // namespace

int ScanNumbers(const wchar_t* text, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int result = VScanNumbers(text, format, ap);
  va_end(ap);
  return result;
}

int ScanRecordNumbers(const wchar_t* text, const wchar_t* format, ...) {
  if (!NumbersFit(text, format)) return 0;
  va_list ap;
  va_start(ap, format);
  const int result = VScanNumbers(text, format, ap);
  va_end(ap);
  return result;
}

int NumbersFit(const wchar_t* text, const wchar_t* format) {
  if (!text || !format) return 1;
  const wchar_t* t = text;
  for (const wchar_t* f = format; *f;) {
    if (*f != L'%') {
      if (*t != *f) return 1;  // the line ends here for the scan as well
      f++, t++;
      continue;
    }
    const wchar_t kind = f[1];
    if (kind != L'x' && kind != L'u' && kind != L'd' && kind != L'i') return 1;
    f += 2;
    while (*t == L' ' || *t == L'\t') t++;
    const wchar_t* s = t;
    bool neg = false;
    if (*s == L'+' || *s == L'-') neg = *s++ == L'-';
    int base = kind == L'x' ? 16 : kind == L'i' ? 0 : 10;
    if ((base == 16 || base == 0) && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X') && HexDigit(s[2]) >= 0) {
      base = 16;
      s += 2;
    } else if (base == 0) {
      base = s[0] == L'0' ? 8 : 10;
    }
    // The magnitude, stopped as soon as it leaves what any field holds.
    uint64_t v = 0;
    const wchar_t* d = s;
    for (int k; (k = HexDigit(*d)) >= 0 && k < base; d++)
      if ((v = v * uint64_t(base) + uint64_t(k)) > 0xFFFFFFFFull) return 0;
    if (d == s) return 1;
    if (kind == L'd' || kind == L'i') {
      if (v > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    }
    t = d;
  }
  return 1;
}

int VFormatNumbers(wchar_t* out, int cap, const wchar_t* format, va_list ap) {
  if (!out || !format || cap < 0 || !PlainFormat(format)) return _vsnwprintf(out, size_t(cap), format, ap);
  int n = 0;
  auto put = [&](wchar_t c) {
    if (n < cap) out[n] = c;
    n++;
  };
  for (const wchar_t* f = format; *f; f++) {
    if (*f != L'%') {
      put(*f);
      continue;
    }
    const wchar_t kind = *++f;
    wchar_t digits[12];
    int k = 0;
    if (kind == L'x') {
      unsigned v = va_arg(ap, unsigned);
      do {
        digits[k++] = L"0123456789abcdef"[v & 15];
        v >>= 4;
      } while (v);
    } else {
      uint32_t v;
      bool neg = false;
      if (kind == L'u') {
        v = va_arg(ap, unsigned);
      } else {
        const int s = va_arg(ap, int);
        neg = s < 0;
        v = neg ? uint32_t(0) - uint32_t(s) : uint32_t(s);
      }
      do {
        digits[k++] = wchar_t(L'0' + v % 10);
        v /= 10;
      } while (v);
      if (neg) put(L'-');
    }
    while (k) put(digits[--k]);
  }
  if (n < cap) out[n] = 0;
  return n <= cap ? n : -1;
}

int FormatNumbers(wchar_t* out, int cap, const wchar_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int n = VFormatNumbers(out, cap, format, ap);
  va_end(ap);
  return n;
}
