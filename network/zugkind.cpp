/** @file zugkind.cpp Train kinds and categories as letters, and as old files gave them. */
#include "network/zugkind.h"

#include "platform/text.h"

// Splits an old type value into category and kind, and takes the letters of both from the language
// texts. The first matching bit test wins, so 0x03 must come before 0x02: 3 gives category 3, 2
// gives category 5.
void OldKindBits(uint32_t bits, uint32_t* category, uint32_t* kind) {
  uint32_t c = 1, k = 1;
  if (bits == 0) {
    c = 0;
    k = 0;
  } else if ((bits & 0x03) == 0x03) {
    c = 3;
  } else if (bits & 0x02) {
    c = 5;
  } else if (bits & 0x08) {
    c = 6;
  } else if (bits & 0x10) {
    c = 8;
  } else if (bits & 0x04) {
    k = 2;
  } else if (bits & 0x20) {
    k = 3;
  }
  if (category) *category = c;
  if (kind) *kind = k;
}

wchar_t ZugArtChar(uint32_t kind) {
  if (kind == 0) return L'*';
  if (kind > 3) return L'?';
  // Kinds 1 to 3 read texts 19615 to 19617; an empty text shows as '?'.
  wchar_t c = GetText(19614 + kind)[0];
  return c ? c : L'?';
}

wchar_t ZugKatChar(uint32_t category) {
  if (category == 0) return L'*';
  if (category > 10) return L'?';
  wchar_t c = GetText(19599 + category)[0];
  return c ? c : L'?';
}
