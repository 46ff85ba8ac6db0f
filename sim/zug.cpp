/** @file zug.cpp Train-module services the layout modules ask for. */
#include "sim/zug.h"

#include "platform/text.h"

void CountLinZug(uint32_t, uint32_t* homed, uint32_t* homedInDepot, uint32_t* foreignOnLine,
                 uint32_t* homedElsewhere) {
  // No trains yet: every count is 0.
  if (homed) *homed = 0;
  if (homedInDepot) *homedInDepot = 0;
  if (foreignOnLine) *foreignOnLine = 0;
  if (homedElsewhere) *homedElsewhere = 0;
}

int CountLinZugBox(const int* lins, int n, int* counts, int, int, int, int, int, int) {
  if (n < 1 || !lins || !counts) return -1;
  return 0;  // no trains yet: nothing to add
}

void SortZugList() {}  // no trains yet: nothing to sort

void ZugNopHook() {}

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
  wchar_t c = GetText(19614 + kind)[0];
  return c ? c : L'?';
}

wchar_t ZugKatChar(uint32_t category) {
  if (category == 0) return L'*';
  if (category > 10) return L'?';
  wchar_t c = GetText(19599 + category)[0];
  return c ? c : L'?';
}

// Trains keep no cell pointers yet.
void StampZugMarks(int) {}

void SetZugCellCode(int, int, int, uint16_t) {}  // no trains yet: no cell has a code under a train

void ZugFreeAheadInBlock(int, int, int, int, int, int) {}  // no trains yet: no reservations
