/**
 * @file place.cpp Symbol placement, and the classifiers of elevated symbols. Until placement is built, a
 * pick only swallows the rest of its click and a digit key places nothing.
 */
#include "views/place.h"

#include "graphics/sympic.h"
#include "network/netz.h"
#include "shell/wndslots.h"

void PlaceSelectedSymbol() { SwallowNextClick(0); }
void PlaceFromPalette(int, int) {}

namespace {
const uint32_t kGrFirst = 0x3200, kGrEnd = 0x38F8;  // the graphic symbol codes
const int kGrGroup = 90;                              // graphic codes of one set
const uint32_t kSupport = 184;                        // support symbol kinds 184..191
const uint8_t kKindMask = 0x7F, kKindHigh = 0x80;

/** The attribute entries of a graphic symbol. */
struct Attrs {
  int n = -1;  // -1 no attribute list
  uint8_t dirs[8], kind[8], out[8], in[8];
  Attrs() = default;
  explicit Attrs(uint32_t code) { n = GetSymAttrEntries(code, dirs, kind, out, in); }
  bool Has(int k) const {
    for (int i = 0; i < n; ++i)
      if ((kind[i] & kKindMask) == k) return true;
    return false;
  }
};

/** The code without the cell's flag bit, for the codes that carry one; 0 above the flagged range. */
inline bool Flagged(uint32_t code, uint32_t* plain) {
  if (code >= CC_FLAG_LIMIT) return false;
  *plain = code & ~(uint32_t)CC_FLAG;
  return true;
}

/** Whether own entry i of the elevated symbol is met by one of the candidate's kind-3 entries. */
bool EntryMet(const Attrs& own, int i, const Attrs& cand) {
  for (int j = 0; j < cand.n; ++j) {
    if ((cand.kind[j] & kKindMask) != 3 || cand.dirs[j] != own.dirs[i]) continue;
    if ((cand.kind[j] & kKindHigh) != (own.kind[i] & kKindHigh)) continue;
    if ((own.kind[i] & kKindMask) == 2) {
      if (own.out[i] == cand.out[j] && own.in[i] == cand.in[j]) return true;
    } else if (own.in[i] == (cand.out[j] ^ 1) && own.out[i] == (cand.in[j] ^ 1)) {
      return true;
    }
  }
  return false;
}

/** The support of an elevated graphic symbol: the graphic symbol whose kind-3 entries carry it. */
uint32_t GraphicCompanion(uint32_t code) {
  const Attrs all(code);
  Attrs own;  // its entries of kind 1 or 2, in their order
  own.n = 0;
  for (int i = 0; i < all.n; ++i) {
    const int k = all.kind[i] & kKindMask;
    if (k != 1 && k != 2) continue;
    own.dirs[own.n] = all.dirs[i], own.kind[own.n] = all.kind[i];
    own.out[own.n] = all.out[i], own.in[own.n] = all.in[i];
    own.n++;
  }
  uint32_t lastEqual = CC_EMPTY, lastOther = CC_EMPTY;
  for (uint32_t c = kGrFirst; c < kGrEnd; ++c) {
    const Attrs cand(c);
    if (cand.n < 0) continue;
    int met = 0;
    while (met < own.n && EntryMet(own, met, cand)) met++;
    if (met < own.n) continue;
    int count = 0;
    for (int j = 0; j < cand.n; ++j) count += (cand.kind[j] & kKindMask) == 3;
    if (count != own.n) {
      lastOther = c;
      continue;
    }
    if ((c - kGrFirst) / kGrGroup == (code - kGrFirst) / kGrGroup) return c;
    lastEqual = c;
  }
  if (lastEqual != CC_EMPTY) return lastEqual;
  // Two entries of one direction, each passing straight through, in the two directions of one line:
  // a built-in support fits. Only in values that are directions (0..7) make a support kind.
  if (own.n == 2 && own.dirs[0] == own.dirs[1] && own.in[0] == own.out[0] && own.in[1] == own.out[1] &&
      (own.in[0] ^ own.in[1]) == 1 && own.in[0] < 8 && own.in[1] < 8 && !(own.kind[0] & kKindHigh)) {
    const uint32_t v = (own.kind[0] & kKindMask) == 2 ? own.in[0] : own.in[1];
    const uint32_t offset = own.dirs[0] == 1 ? 4096 : own.dirs[0] == 2 ? 7168 : own.dirs[0] == 4 ? 8192 : 0;
    return kSupport | v | offset;
  }
  return lastOther;
}
}  // namespace

int GetElevClass(uint32_t code) {
  uint32_t c;
  if (!Flagged(code, &c)) return 0;
  if (c >= kGrFirst) {
    const Attrs a(c);
    return a.Has(1) || a.Has(2) ? 3 : 0;
  }
  const uint32_t k = c & CC_KIND_MASK;
  if (k >= 216 && k <= 255) return 1;
  return k >= 208 && k <= 210 ? 2 : 0;
}

int IsElevCompanion(uint32_t code) {
  uint32_t c;
  if (!Flagged(code, &c)) return 0;
  if (c >= kGrFirst) return Attrs(c).Has(3) ? 2 : 0;
  const uint32_t k = c & CC_KIND_MASK;
  return k >= kSupport && k <= kSupport + 7 ? 1 : 0;
}

uint32_t ElevCompanionCode(uint32_t code) {
  // The cell's flag belongs to the cell, not to the symbol: the support never inherits it.
  const uint32_t c = code & ~(uint32_t)CC_FLAG;
  switch (GetElevClass(code)) {
    case 1: return (c & ~(uint32_t)CC_KIND_MASK) | kSupport | ((c & 7) ^ 1);
    case 2: return (c & ~(uint32_t)CC_KIND_MASK) | (kSupport + 1);
    case 3: return GraphicCompanion(c);
    default: return CC_EMPTY;
  }
}
