/** @file upgcode.cpp Cell-code upgrade chain: one step per renumbering of the cell codes in old layout files. */
#include "network/upgcode.h"

#include "network/netver.h"
#include "platform/chunkstream.h"

namespace {

// The 0x3505 step turns the old bit 0x400 into FLAG_A and the old bit 0x800 into FLAG_B.
const uint16_t FLAG_A = 0x2000;
const uint16_t FLAG_B = 0x4000;

/** A skip word of the old raster forms: left alone by every step. */
inline bool IsSkip(uint16_t c) { return (c & 0xF000) == 0x8000; }

// Old codes 0..26.
const uint16_t kTabA[27] = {
    0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000,  // 0..5
    0x0089, 0x0089,                                  // 6, 7
    0x0000, 0x0001, 0x0020, 0xC000,                  // 8..11
    0x0008, 0x0009, 0x000A, 0x000B,                  // 12..15
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 16..23
    0x0002, 0x0003, 0x0021,                          // 24..26
};

// Old codes 512..686.
const uint16_t kTabB[175] = {
    0xC100, 0xC102, 0xC14D, 0xC14C, 0xC14E, 0xC14F, 0xC108, 0xC10A, 0xC113, 0xC112, 0xC114, 0xC115, 0xC116, 0xC118, 0xC11A, 0xC11B,  // 512..527
    0xC11C, 0xC11D, 0xC11F, 0xC11E, 0xC800, 0xC802, 0xC804, 0xC806, 0xC808, 0xC714, 0xC704, 0xC706, 0xC708, 0xC600, 0xC602, 0xC603,  // 528..543
    0xC604, 0xC605, 0xC900, 0xC606, 0xC608, 0xC60A, 0xC60B, 0xCB06, 0xCB04, 0xC000, 0xCB0C, 0xCB08, 0xCB0A, 0xCB0E, 0xCB10, 0xCB12,  // 544..559
    0xCB14, 0xCE00, 0xCE02, 0xCF00, 0xCF02, 0xCF04, 0xCF06, 0xCF08, 0xCD00, 0xC000, 0xC000, 0xC000, 0xD000, 0xD200, 0xD300, 0xD202,  // 560..575
    0xD302, 0xD304, 0xD204, 0xD100, 0xD102, 0xD104, 0xD106, 0xCD02, 0xD306, 0xD108, 0xD308, 0xD30A, 0xD30C, 0xD30E, 0xC000, 0xC000,  // 576..591
    0xD400, 0xD500, 0xD518, 0xD504, 0xD505, 0xC000, 0xC000, 0xC000, 0xD50E, 0xD50F, 0xC000, 0xC000, 0xD600, 0xD402, 0xD602, 0xD604,  // 592..607
    0xD606, 0xD608, 0xC000, 0xC000, 0xC500, 0xC502, 0xC501, 0xC503, 0xC000, 0xC000, 0xC000, 0xC000, 0xC504, 0xC506, 0xC505, 0xC507,  // 608..623
    0xC514, 0xC516, 0xC518, 0xC519, 0xC51A, 0xC51C, 0xC51B, 0xC51D, 0xC901, 0xCA00, 0xCA02, 0xCA01, 0xC902, 0xC904, 0xC905, 0xCA06,  // 624..639
    0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC120, 0xC122, 0xC124, 0xC126, 0xC000, 0xC000, 0xC000, 0xC000,  // 640..655
    0xC130, 0xC132, 0xC134, 0xC136, 0xC000, 0xC000, 0xC000, 0xC000, 0xC10C, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000, 0xC000,  // 656..671
    0xC700, 0xC702, 0xC70A, 0xC710, 0xC70E, 0xC70C, 0xC712, 0xC80A, 0xC80C, 0xC80E, 0xC810, 0xC812, 0xC814, 0xC816, 0xC818,          // 672..686
};
// High3505 indexes this table by c - 512 after testing only 512 and 686, so the table's size and
// those two bounds must change together.
static_assert(sizeof kTabB / sizeof kTabB[0] == 686 - 512 + 1, "table B covers 512..686");

// Old codes 750..761.
const uint16_t kTabC[12] = {
    0xD310, 0xD312, 0xD314, 0xD316, 0xD404, 0xD31A, 0xD31C, 0xD31E, 0xD320, 0xD322, 0xD324, 0xD326,
};

/** Old codes below 460 by ranges, first match: the shift and whether the range sets the variant mark. */
struct Range3505 {
  // Both ends belong to the range. They are compared after a flag bit is off and codes 200..399
  // are folded down by 200, so no range names 200..399.
  uint16_t lo, hi;
  int16_t add;
  bool variant;
};
// Without gap or overlap the ranges cover 27..199 and 400..459; kTabA takes the codes below 27.
const Range3505 kRanges3505[] = {
    {27, 35, +12, false},   {36, 43, -12, false},   {44, 75, +4, false},    {76, 95, +232, false},
    {96, 103, 0, false},    {104, 111, +120, false}, {112, 119, +16, false}, {120, 135, +208, false},
    {136, 143, +152, false}, {144, 151, +160, false}, {152, 183, +16, false}, {184, 191, +112, false},
    {192, 199, +8, false},  {400, 407, -264, true}, {408, 415, -304, true}, {416, 423, -256, true},
    {424, 427, -408, false}, {428, 443, -84, true},  {444, 459, -100, false},
};

/** The whole old code decides for codes of 460 and more (flag bits included). */
uint16_t High3505(uint16_t c) {
  // A flag bit makes a high code unknown: 0x0600 comes here because it is 512 without 0x400, but
  // as 1536 it matches nothing below and ends as 0xC000.
  if (c >= 512 && c <= 686) return kTabB[c - 512];
  if (c >= 750 && c <= 761) return kTabC[c - 750];
  if (c >= 768 && c <= 803) return (uint16_t)(0xD900 + 2 * (c - 768));
  switch (c) {
    case 696: return 0xCD04;
    case 708: return 0xC716;
    case 715: return 0xD10A;
    case 719: return 0xCC00;
  }
  return 0xC000;  // also 460..511, which no table names
}

/** Special symbols of the 0x3752 step: the lowest bit b travels along. */
uint16_t Special3752(uint16_t code) {
  const uint16_t b = code & 1;
  const uint16_t c = code & ~1;
  if (c == 0xCD42 || c == 0xCD44) return 0xCD40 + b;
  if (c == 0xCD50 || c == 0xCD52) return 0xCD4E + b;
  // c is even, so c - 0xC600 + b is the offset of the whole code. Offsets 0..5 have no case and
  // come back unchanged at the end.
  if (c >= 0xC600 && c <= 0xC60D) {
    switch (c - 0xC600 + b) {
      case 6: case 7: return 0x1CE0;
      case 8: case 9: return 0x1CE1;
      case 10: return 0x1CE2;
      case 11: return 0x1CE3;
      case 12: case 13: return 0x1CE8;
    }
  }
  // The offset modulo 4 picks the symbol: 0xC507 has offset 7, remainder 3, and gives 0x1CE6.
  if (c >= 0xC500 && c <= 0xC513) {
    static const uint16_t kMod4[4] = {0x1CE5, 0x1CE7, 0x1CE4, 0x1CE6};
    return kMod4[(c + b - 0xC500) % 4];
  }
  // Each block of 256 codes has its own base, 0x400 apart: 0xC116 is offset 22 of the first block
  // and gives 0x2000 + 224 = 0x20E0.
  if (c >= 0xC100 && c <= 0xC44F) {
    const unsigned e = c + b;
    unsigned base, off;
    if (e < 0xC200) base = 0x2000, off = e - 0xC100;
    else if (e < 0xC300) base = 0x2400, off = e - 0xC200;
    else if (e < 0xC400) base = 0x2800, off = e & 0xFF;
    else base = 0x2C00, off = e - 0xC400;
    // Offsets without a case, such as 23, keep their old code. The new kinds (224..232, 344..347,
    // 352..355) avoid 208..215 and 288..295, so the 0x3835 and 0x383F steps do not move them
    // again.
    switch (off) {
      case 22: return base + 224;
      case 24: return base + 225;
      case 26: return base + 226;
      case 27: return base + 227;
      case 28: return base + 231;
      case 29: return base + 229;
      case 30: return base + 228;
      case 31: return base + 230;
      case 32: return base + 344;
      case 34: return base + 345;
      case 36: return base + 346;
      case 38: return base + 347;
      case 48: return base + 352;
      case 50: return base + 353;
      case 52: return base + 354;
      case 54: return base + 355;
      case 70: return base + 232;
    }
  }
  return code;
}

}  // namespace

// Takes flag and variant off, renumbers the bare symbol, then puts both back. Old 0x08E6 is 0x800
// + 230: FLAG_B, variant, symbol 30; the first range makes it 42 (0x2A), the variant 0x122A, the
// flag 0x522A.
uint16_t UpgCode3505(uint16_t c) {
  if (c == 0) return 0xC000;
  // Must precede the test against 460, which would send 0x4000 to High3505 and bring back 0xC000.
  if (c == 0x4000) return 0xBF00;
  if ((c & 0xF000) == 0x8000 || (c & 0xF000) == 0xF000) return c;
  if ((c & ~0x0C00) >= 460) return High3505(c);

  uint16_t flag = 0;
  if (c & 0x800) flag = FLAG_B, c &= ~0x800;
  else if (c & 0x400) flag = FLAG_A, c &= ~0x400;
  bool variant = false;
  if (c >= 200 && c <= 399) c -= 200, variant = true;

  if (c <= 26) {
    c = kTabA[c];
    // An old empty symbol stays empty: a variant or flag on it would name some other symbol.
    if (c == 0xC000) return c;
  } else {
    const Range3505* hit = nullptr;
    for (const Range3505& r : kRanges3505)
      if (c >= r.lo && c <= r.hi) { hit = &r; break; }
    // Only a code that carried both 0x400 and 0x800 misses every range: nothing known stands there.
    if (!hit) return 0xC000;
    c = (uint16_t)(c + hit->add);
    variant = variant || hit->variant;
  }
  // The tables leave c at 359 at most, so adding 0x1200 sets bits 0x1000 and 0x200 without a carry
  // into the symbol number.
  if (variant) c += 0x1200;
  return c | flag;
}

uint16_t UpgCode3750(uint16_t c) {
  // Without the two flag bits a word is either at most 0x1FFF or has bit 0x8000, so every word
  // with the top bit passes unchanged.
  if (IsSkip(c) || (c & ~(FLAG_A | FLAG_B)) >= 0x3908) return c;
  // If both flags are set, only FLAG_B is taken off; FLAG_A stays in c and so survives into the
  // result.
  uint16_t flag = (c & FLAG_B) ? FLAG_B : (c & FLAG_A);
  c &= ~flag;
  if (!(c >= 4096 && c <= 6143) && !(c & 0x200)) {
    const unsigned kind = c & 0x1FF;
    // These kinds keep their number and gain bit 0x200: 104 (0x068) becomes 0x268.
    if ((kind >= 104 && kind <= 111) || (kind >= 136 && kind <= 143) || (kind >= 160 && kind <= 167)) c |= 0x200;
    else if (kind >= 16 && kind <= 19) c = (uint16_t)((c - 8) | 0x200);
  }
  return c | flag;
}

uint16_t UpgCode3752(uint16_t c) {
  if (IsSkip(c)) return c;
  if ((c & ~(FLAG_A | FLAG_B)) >= 8192) return Special3752(c);
  uint16_t flag = (c & FLAG_B) ? FLAG_B : (c & FLAG_A);
  c &= ~flag;
  const unsigned kind = c & 0x1FF;
  unsigned nk = kind;
  // Twelve kinds, 212..223, fold onto the six kinds 138..143, so the old code cannot be recovered
  // from the new one.
  if (kind == 212 || kind == 214) nk = 138;
  else if (kind == 213 || kind == 215) nk = 139;
  else if (kind >= 216 && kind <= 219) nk = kind - 76;
  else if (kind == 220 || kind == 222) nk = 142;
  else if (kind == 221 || kind == 223) nk = 143;
  else if (kind >= 224 && kind <= 239 && flag == FLAG_A) flag = FLAG_B;
  c = (uint16_t)((c & ~0x1FF) | nk);
  return c | flag;
}

uint16_t UpgCode3835(uint16_t c) {
  if (IsSkip(c)) return c;
  const uint16_t base = c & ~FLAG_B;
  if (base >= 0x3908) return c;
  const unsigned kind = base & 0x1FF;
  if (kind < 208 || kind > 215) return c;
  // 0x00D0 (kind 208) becomes 0x0088, while 0x10D0 in the 4096..6143 block becomes 0x1090.
  const unsigned nk = (base >= 4096 && base <= 6143) ? kind - 64 : kind - 72;
  return (uint16_t)((c & ~0x1FF) | nk);
}

uint16_t UpgCode3839(uint16_t c) { return c == 0xCDB6 ? 0xCDB3 : c; }

uint16_t UpgCode383F(uint16_t c, uint16_t fv) {
  // The version test matters because the 0x3505 step itself makes kinds 288..295 (old 136 + 152 =
  // 288); in files that old they must not be shifted again.
  if (fv < NV_CODES_383F_FROM || IsSkip(c)) return c;
  const uint16_t base = c & ~FLAG_B;
  if (base >= 0x3908) return c;
  const unsigned kind = base & 0x1FF;
  if (kind < 288 || kind > 295) return c;
  return (uint16_t)((c & ~0x1FF) | (kind + 104));
}

uint16_t UpgCode3845(uint16_t c, uint16_t fv) {
  if (c < 0xE000 || c > 0xFC1F) return c;
  if (fv < NV_USER72 && c >= 0xF000) return c;  // no user symbols there yet: left as they stand
  const unsigned d = c - 0xE000u;
  // Spreads banks of 72 to a stride of 90, keeping the place in the bank: 0xE048 is d = 72, bank
  // 1, place 0, and gives 0xD95A. Results can lie above 0xE000 again, so a code must pass this
  // step only once.
  return (uint16_t)(0xD900 + 90 * (d / 72) + d % 72);
}

int UpgCellCode(uint16_t* word, uint16_t fv) {
  if (fv == 0) return 0;  // reset: the chain keeps no state between words
  // Refused before the read, so the stream does not advance and *word stays as it was.
  if (fv >= NV_QU32) return 3;
  uint16_t c;
  int rc = FileReadU16(&c);
  if (rc) return rc;
  if (fv < NV_LIN_NAME12 && c == 0) c = 0x8000;  // old files: 0 skips one cell
  *word = UpgOldCode(c, fv);
  return 0;
}

uint16_t UpgOldZugCode(uint16_t c, uint16_t fv) {
  if (fv < NV_LIN_NAME12) c = UpgCode3505(c);
  if (fv < NV_CODES_3750) c = UpgCode3750(c);
  // Must run before the 0x3835 step, which also moves kinds 212..215: run first, it would take 212
  // to 140 or 148 instead of 138.
  if (fv < NV_CODES_3752) c = UpgCode3752(c);
  // Before NV_CODES_3822 nothing changed.
  if (fv < NV_U32_TAGS) c = UpgCode3835(c);
  if (fv < NV_CODES_383F) c = UpgCode383F(c, fv);
  return c;
}

// Adds the two steps that a code under a train does not get, the 0x3839 rename and the 0x3845 user
// banks.
uint16_t UpgOldCode(uint16_t c, uint16_t fv) {
  c = UpgOldZugCode(c, fv);
  // The 0x3839 step renames one special symbol, which the 0x383F step never makes nor changes: it may follow it.
  if (fv < NV_LIN_TEXT) c = UpgCode3839(c);
  if (fv < NV_USER90) c = UpgCode3845(c, fv);
  return c;
}
