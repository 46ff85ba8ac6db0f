/** @file info.cpp Info texts: the escaped text lines that carry free texts in the sections of the block text. */
#include "platform/str.h"
#include "objects/info.h"

#include "platform/clipbrd.h"

namespace {

const int kFlushAt = 200;     // a line is written once it holds this many characters
const int kReadLineMax = 210;  // longest escaped line read back

bool NeedsEscape(wchar_t c) { return c < 32 || c == 0x2028 || c == 0x2029 || c == L'\\'; }

}  // namespace

int EscapeText(const wchar_t* text, int n) {
  if (!text || n < 1 || n > INFO_TEXT_MAX) return 5;
  wchar_t line[kFlushAt + 8];
  int len = 0;
  for (int i = 0; i < n; i++) {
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

int UnescapeText(wchar_t* out, int n) {
  if (!out || n < 1 || n > INFO_TEXT_MAX) return 2;
  wchar_t line[kReadLineMax + 1];
  int pos = 0, got = 0;
  line[0] = 0;
  while (got < n) {
    if (!line[pos]) {
      // A cut line would lose characters unseen: taken as a format error.
      if (GetPasteLine(kReadLineMax + 1, line) != 0) return 2;
      pos = 0;
      continue;
    }
    wchar_t c = line[pos++];
    if (c == L'\\') {
      // Exactly four hexadecimal digits, on the same line: the writer never splits an escape.
      unsigned v = 0;
      for (int k = 0; k < 4; k++) {
        int d = HexDigitCh(line[pos]);
        if (d < 0) return 2;
        v = v * 16 + unsigned(d);
        pos++;
      }
      c = wchar_t(v);
    }
    out[got++] = c;
  }
  out[n - 1] = 0;
  return 0;
}
