/**
 * @file place.cpp Symbol placement, and the classifiers of elevated symbols. Until placement is built, a
 * pick only swallows the rest of its click and a digit key places nothing.
 */
#include "views/place.h"

#include <initializer_list>

#include "graphics/sympic.h"
#include "network/netz.h"
#include "platform/cursors.h"
#include "shell/wndslots.h"
#include "sim/edflags.h"
#include "views/anim.h"
#include "views/redraw.h"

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

int SetCellSym(int x, int y, int z, int redraw, uint32_t code) {
  if (code == CC_EMPTY) return 1;
  if (!SetNetz(x, y, z, (CellCode)code)) return 0;
  if (redraw) RedrawAround(x, y, z);
  SetModified();
  UpdNetzExtent(NETZ_EXT_GROW, x, y, z);
  return 1;
}

void ClearCellSym(int x, int y, int z, int redraw) {
  if (NetzIsEmpty()) return;
  int minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
  const bool hadExtent = GetLayoutExtent(&minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0) == 0;
  DelAnimCell(x, y, z);
  const int cleared = ClrNetz(x, y, z);
  // A cell inside the extent cannot shrink it; only a border cell (or a freed tile on a border level)
  // is worth the full scan.
  const bool onXY = x <= minX || x >= maxX || y <= minY || y >= maxY;
  const bool onZ = cleared == 0 && (z <= minZ || z >= maxZ);
  if (!hadExtent || onXY || onZ) {
    SetCursorMode(CUR_BUSY_BEGIN);
    UpdNetzExtent(0, 0, 0, 0);
    SetCursorMode(CUR_BUSY_END);
  }
  if (redraw) RedrawAround(x, y, z);
  SetModified();
}

namespace {
/** Codes that place in one direction (the low 9 bits of track codes, special codes by 0xC100 + low 8 bits). */
struct DirList {
  std::initializer_list<uint16_t> codes;
  int dir0, dir1;  // the direction in scheme 0 and in scheme 1; -1: the list is not used in that scheme
};

// Scheme 1 only, searched first in this order.
const DirList kScheme1Lists[] = {
    {{0xb, 0xc105, 0xc10f}, -1, 1},
    {{0xa, 0x19, 0x1a, 0x1f9, 0x1fa, 0x1f1, 0x1f2, 0xc106, 0xc110}, -1, 0},
    {{0x8, 0x9, 0x1c, 0x1d, 0x1fc, 0x1fd, 0x1f4, 0x1f5, 0xc104, 0xc107, 0xc10e, 0xc111}, -1, 2},
    {{0x18, 0x1e, 0x1f8, 0x1fe, 0x1f0, 0x1f6}, -1, 5},
    {{0x1f, 0x1ff, 0x1f7}, -1, 6},
    {{0x1b, 0x1fb, 0x1f3}, -1, 7},
};

// Both schemes, after the scheme-1 lists.
const DirList kBothLists[] = {
    {{0x89,  0x8d,  0x91,  0x95,  0x1,   0x8,   0x18,  0x1b,  0x34,  0x35,  0x36,  0x37,  0x1f8, 0x1fb, 0x1f0,
      0x1f3, 0x108, 0x109, 0xa0,  0xa1,  0x101, 0x104, 0x105, 0x106, 0x107, 0xd0,  0xd1,  0xd2,  0xd8,  0xd9,
      0xe0,  0xe1,  0xe8,  0xe9,  0xf0,  0xf1,  0xf8,  0xf9,  0x98,  0x99,  0x114, 0x115, 0x116, 0x117, 0x1c0,
      0x1c1, 0x1b0, 0x1b1, 0x198, 0x199, 0x1d0, 0x1d1, 0x188, 0x189, 0xa8,  0xa9,  0xb8,  0xb9,  0xb0,  0xb1,
      0xc0,  0xc1,  0xc8,  0xc9,  0xc102, 0xc104, 0xc10b, 0xc10c, 0xc10e, 0xc144, 0xc145},
     1, 0},
    {{0x9, 0xc103, 0xc107, 0xc111}, 0, 1},
    {{0x2,   0x1a,  0x1c,  0x1fa, 0x1fc, 0x1f2, 0x1f4, 0x8a,  0x8e,  0x92,  0x96,  0x10c, 0x10d, 0xa4,  0xa5,
      0x102, 0xdc,  0xdd,  0xe4,  0xe5,  0xec,  0xed,  0xf4,  0xf5,  0xfc,  0xfd,  0x9c,  0x9d,  0x118, 0x119,
      0x11a, 0x11b, 0x1c4, 0x1c5, 0x1b4, 0x1b5, 0x19c, 0x19d, 0x1d4, 0x1d5, 0x18c, 0x18d, 0xac,  0xad,  0xbc,
      0xbd,  0xb4,  0xb5,  0xc4,  0xc5,  0xcc,  0xcd,  0xc113, 0xc114, 0xc140, 0xc142, 0xc148, 0xc14a, 0xc14d,
      0xc14e},
     4, 5},
    {{0x3,   0x1d,  0x1fd, 0x1f5, 0x8b,  0x8f,  0x93,  0x97,  0x10e, 0x10f, 0xa6,  0xa7,  0x103, 0xde,  0xdf,
      0xe6,  0xe7,  0xee,  0xef,  0xf6,  0xf7,  0xfe,  0xff,  0x9e,  0x9f,  0x11c, 0x11d, 0x11e, 0x11f, 0x1c6,
      0x1c7, 0x1b6, 0x1b7, 0x19e, 0x19f, 0x1d6, 0x1d7, 0x18e, 0x18f, 0xae,  0xaf,  0xbe,  0xbf,  0xb6,  0xb7,
      0xc6,  0xc7,  0xce,  0xcf,  0xc112, 0xc115, 0xc141, 0xc143, 0xc149, 0xc14b, 0xc14c, 0xc14f},
     7, 6},
    {{0x19, 0x1f9, 0x1f1}, 6, 7},
};

bool InList(const DirList& l, uint32_t c) {
  for (uint16_t v : l.codes)
    if (v == c) return true;
  return false;
}
}  // namespace

int GetPlaceDir(uint32_t code) {
  uint32_t c = code;
  if (code < CC_GRAFIK) c = code & CC_KIND_MASK;
  else if (code >= CC_SPECIAL && code <= 0xC4FF) c = CC_SPECIAL + (code & 0xFF);
  const int scheme = GetSymCatMode() ? 1 : 0;
  // A category outside the eight directions would leave the cursor stuck: the tables decide then.
  const int cat = GetSymCategory(c, scheme);
  if (cat >= 0 && cat <= 7) return cat;
  if (scheme)
    for (const DirList& l : kScheme1Lists)
      if (InList(l, c)) return l.dir1;
  for (const DirList& l : kBothLists)
    if (InList(l, c)) return scheme ? l.dir1 : l.dir0;
  return scheme ? 2 : 3;
}
