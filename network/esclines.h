/**
 * @file esclines.h Escaped lines: how free texts (info, line, installation and train texts) travel in the
 * sections of the block text. Characters below 32, U+2028, U+2029 and the backslash are written as a backslash
 * and four lowercase hexadecimal digits; a line is cut after 200 characters, never inside an escape.
 */
#pragma once
#include <cstdint>

#include "platform/clipbrd.h"
#include "platform/str.h"

/** Most characters, the final 0 included, of a line, installation or train text written or read as escaped lines. */
const int INFO_TEXT_MAX = 10001;
/** Longest escaped line read back. */
const int ESC_LINE_READ_MAX = 210;

/** Writes the n characters of text (character n - 1 as the final 0) as escaped lines of any length; 0 or the line error. */
int EscapeLines(const wchar_t* text, int32_t n);

/** Reads escaped lines of any length: put(c) takes each of the n characters; 0, or 2 on a read or format error. */
template <class Put>
int UnescapeLines(int32_t n, Put put) {
  wchar_t line[ESC_LINE_READ_MAX + 1];
  int pos = 0;
  int32_t got = 0;
  line[0] = 0;
  while (got < n) {
    if (!line[pos]) {
      // A cut line would lose characters unseen: taken as a format error.
      if (GetPasteLine(ESC_LINE_READ_MAX + 1, line) != 0) return 2;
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
    if (!put(c)) return 2;
    got++;
  }
  return 0;
}

/**
 * Writes the n characters of text (character n - 1 is written as the final 0) as escaped lines to the
 * copy buffer: characters below 32, U+2028, U+2029 and the backslash as a backslash and four lowercase
 * hexadecimal digits. 0, the line error, or 5 for n outside 1..10001 or no text.
 */
int EscapeText(const wchar_t* text, int n);
/**
 * Reads escaped lines from the paste buffer until n characters are collected into out (n characters;
 * out[n - 1] is set to 0). 0, or 2 on a read or format error (also for n outside 1..10001).
 */
int UnescapeText(wchar_t* out, int n);
