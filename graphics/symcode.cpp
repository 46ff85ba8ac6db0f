/** @file symcode.cpp Symbol-code mappings: pure functions of the code, the state and the display flags. */
#include "graphics/symcode.h"

#include "graphics/symcodetab.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "network/dispflags.h"

namespace {
// Also a real special code, which GrSymCodeToIndex maps to slot 1808, so callers must compare with
// it before they look up a slot.
const uint32_t kNoOverlay = 0xC000;
const uint32_t kGrSetFirst = 12800, kGrSetEnd = 14600;
const uint32_t kUserFirst = 0xD900, kUserLast = 0xFFAB;

inline uint32_t Plain(uint32_t code) { return code & ~(uint32_t)CC_FLAG; }
inline bool In(uint32_t v, uint32_t lo, uint32_t hi) { return v >= lo && v <= hi; }

/** Stops, Rp points and slow-speed spots: drawn with their own symbol only below the display states. */
bool IsStateGatedSym(uint32_t c) {
  return IsHstSym(c, nullptr, nullptr) || IsRpSym(c, nullptr, nullptr) || IsLfstSym(c, nullptr, nullptr);
}

// The low state bit of these symbols picks no variant: GetSymVariant drops it, and GetOverlayCode
// turns it into the overlay.
bool IsPairedStateSym(uint32_t c) {
  return IsSoundPSym(c, nullptr, nullptr) || IsLfstSym(c, nullptr, nullptr) || IsRpSym(c, nullptr, nullptr) ||
         IsDwxSym(c, nullptr, nullptr);
}

int Variant(int v, int norm, int* normState) {
  if (normState) *normState = norm;
  return v;
}

template <int N>
int TableVariant(const SymVariantRow (&rows)[N], int state, int* normState) {
  // A state past the table, such as stop state 101, shows variant 0 but stays its own normalised
  // state.
  if (state < 0 || state >= N) return Variant(0, state, normState);
  return Variant(rows[state].variant, rows[state].norm, normState);
}
}  // namespace

int GetSymKlasse(uint32_t code) {
  const uint32_t k = code & CC_KIND_MASK;
  const int cls = GetCodeKlasse(code);
  const int shared = cls == 2 ? 2 : 0;  // only class 2 has element pictures of its own
  if (k < 96) return -1;
  // Apart from 0xC000 and 0xC006, GetOverlayCode returns only codes of these kinds, so overlays
  // are drawn from row 2 for class 2 and from row 0 for the other classes.
  if (In(k, 160, 167) || In(k, 256, 263) || In(k, 496, 511)) return shared;
  if (In(k, 184, 191) || In(k, 208, 210) || In(k, 216, 255)) return 0;
  switch (SigElemType((CellCode)k)) {
    case 10: return 0;
    case 1: case 2: case 3: case 4: return shared;
    default: break;
  }
  if (IsDepGlSym(code)) return 0;
  if (IsHstSym(code, nullptr, nullptr) || IsTpSym(code, nullptr, nullptr) || IsRpSym(code, nullptr, nullptr) ||
      IsLfstSym(code, nullptr, nullptr) || IsDwxSym(code, nullptr, nullptr))
    return shared;
  // Row 0 is never used for these symbols: class 0 moves to row 1, the others keep their own.
  if (IsPrellSym(code, nullptr, nullptr)) return cls == 0 ? 1 : cls;
  if (IsSoundPSym(code, nullptr, nullptr)) return shared;
  return cls;
}

int SymCodeToIndex(uint32_t code, int state) {
  const uint32_t c = Plain(code);
  if (In(c, kGrSetFirst, kGrSetEnd - 1)) return (int)(c - kGrSetFirst) + SYM_GRSET_FIRST;
  if (c >= kGrSetEnd) return -1;
  const uint32_t k = c & CC_KIND_MASK;
  // Kinds without an element symbol; SymCodeToIndexAlt still has slots for them.
  if (k <= 95 || In(k, 272, 303) || In(k, 472, 495)) return -1;
  const int cls = GetSymKlasse(code);
  if (cls < 0) return -1;
  // Class 2, kind 160 gives 2 * 512 + 1984 + 160 = 3168; class 3, kind 511 ends at 4031, just
  // before the graphic sets.
  const int slot = cls * 512 + SYM_ELEM_FIRST + (int)k;
  switch (SigElemType((CellCode)k)) {
    case 10: return GetShowSigElemK() ? slot : -1;
    case 4: return slot;
    case 1: case 2: case 3: return state < 242 ? slot : -1;
    default: break;
  }
  if (IsStateGatedSym(c)) return state < 100 ? slot : -1;
  if (IsDwxSym(c, nullptr, nullptr)) return GetShowLwx() ? slot : -1;
  return slot;
}

int SymCodeToIndexAlt(uint32_t code) {
  if (code >= kGrSetFirst) return -1;
  const uint32_t k = code & CC_KIND_MASK;
  // Slots 1816..1911, one for each kind; many higher kinds below reuse some of them instead of
  // having their own.
  if (k <= 95) return SYM_ALT_FIRST + (int)k;
  if (In(k, 208, 210)) return 1817;
  if (In(k, 216, 255)) return 1912 + (int)(code & 7);
  uint32_t j;
  if (IsDepGlSym(code)) {
    j = 136 + (code & 3);
  } else {
    if (In(k, 168, 175)) return 1920 + (int)(k - 168);
    if (In(k, 184, 191)) return 1920 + (int)(k - 184);
    if (In(k, 260, 263)) return 1817;
    // Kinds 256..259 are folded onto 136..139 and so share slots 1816..1819 with the codes
    // IsDepGlSym accepts.
    j = In(k, 256, 259) ? 136 + (code & 3) : k;
  }
  if (In(j, 136, 151)) return j <= 139 ? 1816 + (int)(j - 136) : -1;  // the depot-track kinds
  if (In(j, 272, 303)) return 1928 + (int)(j - 272);
  if (In(j, 472, 495)) return 1960 + (int)(j - 472);
  if (In(j, 496, 503)) return 1840 + (int)(j - 496);
  if (In(j, 504, 511)) return 1840 + (int)(j - 504);
  static const int kByPair[4] = {1817, 1816, 1818, 1819};
  // Bits 1 and 2 of the kind choose the slot and bit 0 is ignored: kinds 100 and 101 both give
  // index 2, slot 1818.
  return kByPair[(j & 6) >> 1];
}

int GrSymCodeToIndex(uint32_t code) {
  // The last user code 0xFFAB lands on slot 15731, the end of the SYMTAB_SLOTS table.
  if (In(code, kUserFirst, kUserLast)) return SYM_USER_FIRST + (int)(code - kUserFirst);
  for (const SymCodeRange& r : kSymCodeRanges)
    if (In(code, r.first, r.last)) return r.slot + (int)(code - r.first);
  return -1;
}

int GetSymVariant(uint32_t code, int state, int* normState) {
  const uint32_t c = Plain(code);
  if (c >= kGrSetEnd) return Variant(state, state, normState);
  switch (SigElemType((CellCode)c)) {
    // Three states in a row share a picture: state 7 gives variant 2 and normalised state 6.
    case 10: return Variant(state / 3, state / 3 * 3, normState);
    case 4: return Variant(state >> 1, state & ~1, normState);
    case 1: case 2: case 3:
      return state < 242 ? Variant(state / 3, state / 3 * 3, normState) : Variant(state, state, normState);
    default: break;
  }
  if (IsSoundPSym(c, nullptr, nullptr)) return Variant(state >> 1, state & ~1, normState);
  // States that share a row here can still look different through the overlay: stop states 2 and
  // 10 both show variant 1, but only 2 gets one.
  if (IsHstSym(c, nullptr, nullptr)) return TableVariant(kHstVariants, state, normState);
  if (IsTpSym(c, nullptr, nullptr)) return TableVariant(kTpVariants, state, normState);
  if (IsPairedStateSym(c)) return Variant(state >> 1, state & ~1, normState);
  // Switches keep one picture in every state; their position shows only through GetOverlayCode.
  if (WeiCodeKind((CellCode)c)) return Variant(0, 0, normState);
  // The two low bits are left to the overlay: state 7 gives variant 1, normalised state 4, and
  // overlay case 3.
  if (IsPrellSym(c, nullptr, nullptr)) return Variant(state >> 2, state & ~3, normState);
  return Variant(state, state, normState);
}

uint32_t GetOverlayCode(uint32_t code, int state) {
  if (code >= CC_FLAG_LIMIT) return kNoOverlay;
  const uint32_t c = Plain(code);
  if (c >= kGrSetFirst) return kNoOverlay;
  const uint32_t k = c & CC_KIND_MASK, hi = c & ~(uint32_t)CC_KIND_MASK;
  // Both keep the class bits of the code; kind 125 gives 165 as its own overlay and 164, the other
  // of the pair, as mirror.
  const uint32_t own = hi | (160 + (k & 7)), mirror = hi | (160 + ((k ^ 1) & 7));
  if (int type = SigElemType((CellCode)c)) {
    const int a = SigAspect(type, state);
    // When both aspect bits are set, bit 4 wins.
    return (a & 4) ? own : (a & 8) ? mirror : kNoOverlay;
  }
  // These kinds serve as overlays themselves, so they return their own code whatever the state.
  if (In(k, 160, 167) || In(k, 256, 259) || In(k, 496, 511)) return c;
  const int wei = WeiCodeKind((CellCode)c);
  if (IsPairedStateSym(c) || wei == 5) return (state & 1) ? own : kNoOverlay;
  if (IsHstSym(c, nullptr, nullptr))
    return In(state, 1, 9) || In(state, 14, 16) || state == 101 ? own : kNoOverlay;
  if (IsTpSym(c, nullptr, nullptr)) return In(state, 1, 9) || In(state, 15, 18) ? own : kNoOverlay;
  if (IsPrellSym(c, nullptr, nullptr)) {
    switch (state & 3) {
      case 1: return own;
      case 2: return mirror;
      case 3: {
        static const uint32_t kEnd[4] = {0, 0x100, 0x102, 0x103};
        // With both low bits set the pair of kinds decides: k & 7 = 4 gives e = 2 and kind 0x102.
        // Pair 0 has no such kind and takes special code 0xC006, without class bits.
        const uint32_t e = (k & 7) >> 1;
        return e == 0 ? 0xC006 : hi | kEnd[e];
      }
      default: return kNoOverlay;
    }
  }
  // The switch tables have rows for states 1 and 2 only, so this test also keeps s within 0..1.
  if (state != 1 && state != 2) return kNoOverlay;
  const int s = state - 1;
  if ((wei == 3 || wei == 4) && In(k, 12, 23)) return hi | kWeiOverlay12[s][k - 12];
  if (wei == 1 && In(k, 48, 63)) return hi | kWeiOverlay48[s][k - 48];
  // Kinds 72..79 repeat the row of 64..71: kind 73 in state 1 reads entry 1, 0x1FA.
  if (wei == 1 && In(k, 64, 79)) return hi | kWeiOverlay64[s][(k - 64) & 7];
  return kNoOverlay;
}
