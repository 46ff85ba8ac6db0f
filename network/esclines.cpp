/** @file esclines.cpp Escaped lines of the block text. */
#include "network/esclines.h"

namespace {

const int kFlushAt = 200;      // a line is written once it holds this many characters

bool NeedsEscape(wchar_t c) { return c < 32 || c == 0x2028 || c == 0x2029 || c == L'\\'; }

}  // namespace

// Any length: the section that carries the text names the length.
int EscapeLines(const wchar_t* text, int32_t n) {
  wchar_t line[kFlushAt + 8];
  int len = 0;
  for (int32_t i = 0; i < n; i++) {
    wchar_t c = i == n - 1 ? 0 : text[i];
    if (NeedsEscape(c)) {
      static const wchar_t kHex[] = L"0123456789abcdef";
      line[len++] = L'\\';
      for (int shift = 12; shift >= 0; shift -= 4) line[len++] = kHex[(unsigned(c) >> shift) & 15];
    } else {
      line[len++] = c;
    }
    if (len >= kFlushAt) {
      line[len] = 0;
      int rc = PutCopyLine(line);
      if (rc) return rc;
      len = 0;
    }
  }
  if (len > 0) {
    line[len] = 0;
    return PutCopyLine(line);
  }
  return 0;
}

int EscapeText(const wchar_t* text, int n) {
  if (!text || n < 1 || n > INFO_TEXT_MAX) return 5;
  return EscapeLines(text, n);
}

int UnescapeText(wchar_t* out, int n) {
  if (!out || n < 1 || n > INFO_TEXT_MAX) return 2;
  int got = 0;
  int rc = UnescapeLines(n, [&](wchar_t c) {
    out[got++] = c;
    return true;
  });
  if (rc) return rc;
  out[n - 1] = 0;
  return 0;
}
