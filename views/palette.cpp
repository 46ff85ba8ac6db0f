/** @file palette.cpp The symbol palette: state, codes, commands and the palette bar. */
#include "views/palette.h"

#include <cwchar>

#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/cursors.h"
#include "platform/hookwire.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "views/elemvar.h"
#include "views/paltab.h"
#include "views/place.h"
#include "views/celltile.h"
#include "views/plancell.h"
#include "views/preview.h"
#include "views/statusbar.h"

namespace {
const int kStyles = 23;
// The counts bound the computed codes: nine symbols per row, two codes each, make 18 codes a row,
// so 550 rows run from 0xD900 to 0xFFAB and 100 rows from 0x3200 to 0x3907.
const int kRowCount[PAL_GROUPS] = {PAL_ROWS_TRACK, PAL_ROWS_SPECIAL, PAL_ROWS_LINE, 550, 100};
const uint32_t kUserBase = 0xD900, kGrBase = 0x3200;
const int kSlotW = 36;  // pixels of one slot in field 0

struct PaletteState {
  int group = 0;
  // Each group keeps its own row, so changing group and coming back finds the old place.
  int row[PAL_GROUPS] = {};
  uint32_t style = 1;  // one of bits 0..22: bit k - 1 = style k
  int variant = 0;
  int second = 0;      // the style was the second of a pair when 605/606 left group 0
  int slot = 0;
  int preview = 0;
  int form = 1;        // elevated-track form -3..4
};
PaletteState gPal;
PaletteHooks gHooks = {};

uint32_t Bit(int s) { return 1u << (s - 1); }

/** The style number of a mask: its highest style bit; 1 for none. */
int StyleOf(uint32_t mask) {
  for (int s = kStyles; s >= 1; --s)
    if (mask & Bit(s)) return s;
  return 1;
}

// The last term is the power-of-two test: mask 6 (styles 2 and 3) gives 6 & 5 = 4 and is refused,
// while mask 4 gives 4 & 3 = 0 and passes.
bool OneStyle(uint32_t mask) { return mask && !(mask & ~(uint32_t)PAL_STYLES) && !(mask & (mask - 1)); }

/** Whether row r of group g allows style s; the computed groups have no styles to forbid. */
bool Allows(int g, int r, int s) {
  const PaletteRow* row = BuiltinPaletteRow(g, r);
  return !row || (row->styleMask & Bit(s));
}

/** Groups whose rows limit the styles. */
bool StyledGroup(int g) { return g == 0 || g == 1; }

// The even styles up to 22 except 10 and 12, which count as no second of a pair.
bool IsSecondStyle(int s) { return s == 2 || s == 4 || s == 6 || s == 8 || s == 14 || s == 16 || s == 18 || s == 20 || s == 22; }

/** The next (d 1) or previous (d -1) style from s that row r of group g allows; s when none does. */
int NextAllowedStyle(int g, int r, int s, int d) {
  int t = s;
  for (int i = 0; i < kStyles; ++i) {
    // Styles are numbered from 1, so 23 steps forward to 1 and 1 steps back to 23. After 23 rounds
    // t is at s again, so the other styles are tried before s itself.
    t = d > 0 ? t % kStyles + 1 : (t == 1 ? kStyles : t - 1);
    if (Allows(g, r, t)) return t;
  }
  return s;
}

void Repaint() { DrawPaletteBar(nullptr); }

/** The raw code of a slot, before style, variant and form. */
uint32_t RawCode(int g, int r, int k) {
  // Slot 0 of a computed row is empty; slots 1..9 take every second code and leave bit 0 free for
  // the variant. In group 3, row 1, slot 1 gives 0xD900 + 2 * 9 = 0xD912.
  if (g >= 3) return k == 0 ? CC_EMPTY : (g == 3 ? kUserBase : kGrBase) + 2 * (9 * r + k - 1);
  return BuiltinPaletteRow(g, r)->codes[k];
}

/** Style 595 (d 1) / 596 (d -1). */
void StepStyle(int d) {
  const int g = gPal.group, r = gPal.row[g];
  const PaletteRow* row = BuiltinPaletteRow(g, r);
  // Rows of the computed groups (null here) and rows flagged PAL_VARIANT_ROW have no style to
  // step, so both directions toggle the variant.
  if (!row || (row->styleMask & PAL_VARIANT_ROW)) {
    gPal.variant ^= 1;
    return;
  }
  int s = NextAllowedStyle(g, r, StyleOf(gPal.style), d);
  // A paired row rests on the first style of a pair, so landing on an even style moves one
  // further: from 1 forward 2 becomes 3, from 3 back 2 becomes 1, and from 7 forward 8 becomes 9,
  // which wraps to 1.
  if ((row->styleMask & PAL_PAIRED) && (s == 2 || s == 4 || s == 6 || s == 8)) {
    s += d;
    if (s == 9) s = 1;
  }
  gPal.style = Bit(s);
}

/** Commands 605 and 606: between group 0 and its linked rows. */
void LinkedRows(int id) {
  const int s = StyleOf(gPal.style);
  if (gPal.group == 0) {
    // Styles 9..12 have no linked row and the command does nothing; 13 and 14 lead to row 0 of
    // group 2 and leave the style as it is.
    if (s >= 9 && s <= 14) {
      if (s <= 12) return;
      gPal.second = s == 14;
      gPal.group = 2, gPal.row[2] = 0;
      return;
    }
    // The linked row gets just the first style of the pair, so this flag is what lets the way back
    // restore the second. Style 18 is stored as second = 1 with style 3; 605 then returns with
    // style 4, and 606 with 3 + 14 + 1 = 18.
    gPal.second = IsSecondStyle(s);
    gPal.group = 1, gPal.row[1] = 3;
    const int n = s == 1 || s == 2 || s == 15 || s == 16   ? 1
                  : s == 3 || s == 4 || s == 17 || s == 18 ? 3
                  : s == 5 || s == 6 || s == 19 || s == 20 ? 5
                                                           : 7;
    gPal.style = Bit(n);
  } else if (gPal.group == 1 && gPal.row[1] == 3) {
    if (id == 605) {
      if (gPal.second && !IsSecondStyle(s) && s < kStyles) gPal.style = Bit(s + 1);
    } else {
      // Another style has no counterpart 14 higher, so 606 returns before the group changes.
      if (s != 1 && s != 3 && s != 5 && s != 7) return;
      gPal.style = Bit(s + 14 + (gPal.second ? 1 : 0));
    }
    gPal.group = 0;
  } else if (gPal.group == 2 && gPal.row[2] == 0) {
    gPal.group = 0;
    gPal.style = Bit(gPal.second ? 14 : 13);
  }
}

/** A row command: the first built-in row whose command is id. */
void RowCommand(int id) {
  for (int g = 0; g < PAL_BUILTIN_GROUPS; ++g)
    for (int r = 0; r < kRowCount[g]; ++r) {
      // The search ends at the first match, so a command shared by several rows reaches the first
      // of them; an id that no row has changes nothing.
      if (BuiltinPaletteRow(g, r)->command != id) continue;
      gPal.group = g, gPal.row[g] = r;
      const int s = StyleOf(gPal.style);
      // The style in effect may be forbidden in the new row, so it moves forward to the next one
      // allowed there.
      if (StyledGroup(g) && !Allows(g, r, s)) gPal.style = Bit(NextAllowedStyle(g, r, s, 1));
      return;
    }
}

void Fill(HDC dc, const RECT& r) {
  HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
  NuFillRect(dc, &r, b);
  NuDeleteObject(b);
}

/** Text centred at the top of a field in colour entry c with the variable status font. */
void CentredText(HDC dc, const RECT& f, const wchar_t* text, int c) {
  NuSetBkMode(dc, TRANSPARENT);
  NuSetTextColor(dc, GetFarbeTN(c));
  NuSetTextAlign(dc, TA_CENTER | TA_TOP);
  HGDIOBJ oldFont = NuSelectObject(dc, GetHFontVarS());
  NuExtTextOut(dc, (f.left + f.right) / 2, f.top, ETO_CLIPPED, &f, text, (UINT)wcslen(text));
  if (oldFont) NuSelectObject(dc, oldFont);
}

/** The command whose hot key field 2 shows; 0 none. */
int BarCommand() {
  // The computed groups have no row record to take a command from, so the commands that PaletteCmd
  // uses to enter them stand in.
  if (gPal.group == 3) return 623;
  if (gPal.group == 4) return 635;
  const PaletteRow* row = CurPaletteRow();
  return row ? row->command : 0;
}

void DrawBarFields(HDC dc) {
  const RECT f0 = StatusFieldRect(0), f1 = StatusFieldRect(1), f2 = StatusFieldRect(2);
  Fill(dc, f0);
  for (int k = 0; k < PAL_KEYS; ++k) DrawPaletteSlot(dc, k);
  Fill(dc, f1);
  const PaletteRow* row = CurPaletteRow();
  if (gPal.preview && row && row->preview < PAL_NO_PREVIEW) {
    // The row's own table codes, whatever the style: a styled code plus 4096 may leave the kinds' band.
    for (int k = 0; k < PAL_KEYS; ++k) {
      const uint32_t code = RawCode(gPal.group, gPal.row[gPal.group], k);
      // The bound is the end of the graphic symbols (0x3200 + 1800); it also keeps out empty
      // slots, whose code is 0xC000.
      if (code < 0x3908)
        DrawPlanCell(dc, PSEUDO_WND_FIRST, f1.left + 8 + kSlotW * k, f1.top, code + 4096, 0, GetFarbe(40),
                     GetFarbe(32), 0, 0, 0);
    }
  } else {
    wchar_t title[PAL_TITLE_CAP];
    PaletteTitle(title, -1, -1, 1, gPal.variant);
    CentredText(dc, f1, title, 34);
  }
  Fill(dc, f2);
  wchar_t key[381] = L"";
  const int cmd = BarCommand();
  if (!cmd) {
    wcscpy(key, L" ");
  } else if (!gHooks.cmdKeyText || gHooks.cmdKeyText(cmd, key, 381) < 0) {
    // A hook that fails may have written part of a text, so the buffer is emptied before it is
    // drawn.
    key[0] = 0;
  }
  CentredText(dc, f2, key, 41);
}

// The first kind that recognises the code wins and fills lo and hi. The remembered variant is
// passed on unchecked and may lie outside that range; KindDefaultVariant does the check.
bool KindRange(uint32_t code, int* lo, int* hi, int* remembered) {
  if (IsHstSym(code, lo, hi)) return *remembered = ElemVarHst(), true;
  if (IsTpSym(code, lo, hi)) return *remembered = ElemVarTp(), true;
  if (IsRpSym(code, lo, hi)) return *remembered = ElemVarRp(), true;
  if (IsDwxSym(code, lo, hi)) return *remembered = ElemVarDwx(), true;
  if (IsLfstSym(code, lo, hi)) return *remembered = ElemVarLfst(), true;
  if (IsPrellSym(code, lo, hi)) return *remembered = ElemVarPrell(), true;
  if (IsSoundPSym(code, lo, hi)) return *remembered = ElemVarSoundP(), true;
  if (WeiCodeKind(code, lo, hi)) return *remembered = ElemVarWei(), true;
  if (SigElemType(code, lo, hi)) return *remembered = ElemVarSigElem(code), true;
  return false;
}
}  // namespace

uint32_t PaletteCode(int g, int r, int k) { return PaletteCodeAs(g, r, k, gPal.style); }

int PaletteRowCount(int g) { return g >= 0 && g < PAL_GROUPS ? kRowCount[g] : 0; }

int PaletteGroupRow(int g) { return g >= 0 && g < PAL_GROUPS ? gPal.row[g] : -1; }

uint32_t PaletteCodeAs(int g, int r, int k, uint32_t style) {
  if (g == -1) g = gPal.group;
  if (g < 0 || g >= PAL_GROUPS) return CC_EMPTY;
  // The row default is resolved after the group default, because -1 means the row kept by the
  // group just chosen.
  if (r == -1) r = gPal.row[g];
  if (r < 0 || r >= kRowCount[g] || k < 0 || k >= PAL_KEYS) return CC_EMPTY;
  uint32_t code = RawCode(g, r, k);
  // Empty slots must leave before the variant step, which would otherwise turn 0xC000 into 0xC001.
  if (code == CC_EMPTY) return CC_EMPTY;
  const bool special = code >= 0xC100 && code <= 0xC513;
  // User and graphic symbols ignore the style; the variant flips bit 0 of their code.
  if (code >= 0x3200 && !special) return gPal.variant ? code ^ 1 : code;
  int s = StyleOf(style);
  if (special) {
    static const uint32_t kAdd[4] = {0, 256, 512, 768};
    // Two styles share one step of 256: style 3 gives t = 2 and adds 256, and every style from 7
    // up adds 768.
    const int t = (s + 1) / 2;
    return code + kAdd[t <= 3 ? t - 1 : 3];
  }
  // For these codes the long styles fold onto 1..8 before the offset is added: style 17 becomes 3
  // and adds 1024, not 9216.
  if (code >= 472 && code <= 495 && s >= 15 && s <= 22) s -= 14;
  const int elev = GetElevClass(code);
  if (elev == 1 || elev == 2) {
    int f = gPal.form;
    // The negative forms have a single code each (-1 is 208, -3 is 210), so a code with low bits
    // set falls back to form 0. Other forms keep the low three bits: form 2 with low bits 3 is 216
    // + 16 + 3 = 235.
    if (f < 0 && (code & 7)) f = 0;
    code = f >= 0 ? 216 + 8 * f + (code & 7) : 207 - f;
  }
  // Style 1 adds nothing, 2 adds 512 and 12 adds 5632. The offsets then jump: 13 starts at 7168,
  // and 23 reaches 12288.
  if (s >= 2 && s <= 12) code += 512 * (s - 1);
  else if (s >= 13) code += 7168 + 512 * (s - 13);
  return code;
}

void GetPaletteCodes(uint32_t* out) {
  for (int k = 0; k < PAL_KEYS; ++k) out[k] = PaletteCode(-1, -1, k);
}

const PaletteRow* CurPaletteRow() { return BuiltinPaletteRow(gPal.group, gPal.row[gPal.group]); }

int GetPaletteRow(int* row, int* style, int* variant) {
  if (row) *row = gPal.row[gPal.group];
  if (style) *style = (int)gPal.style;
  if (variant) *variant = gPal.variant;
  return gPal.group;
}

int SetPaletteRow(int g, int r, int style, int variant) {
  // All refusals come before the first assignment, so a nonzero result leaves the palette as it
  // was. Nothing is repainted here; that is up to the caller.
  if (g < 0 || g >= PAL_GROUPS) return 1;
  if (r == -1) r = gPal.row[g];
  if (r < 0 || r >= kRowCount[g]) return 2;
  uint32_t mask = (uint32_t)style;
  if (!OneStyle(mask)) return 3;  // a hand-edited options line may carry no style or several: no row could show it
  if (g == 1) {
    // The special symbols know styles 1..8: a long style in effect maps the new one down by 14.
    if (gPal.style & ~(Bit(15) - 1)) mask >>= 14;
    else if (!(gPal.style & (Bit(9) - 1))) mask = 1;
    // The shift turns style 17 (bit 16) into style 3 (bit 2), but pushes styles 1..14 out
    // altogether; style 1 then keeps the mask at exactly one bit.
    if (!mask) mask = 1;
  }
  if (StyledGroup(g)) {
    const int s = StyleOf(mask), start = r;
    while (!Allows(g, r, s)) {
      r = r == 0 ? kRowCount[g] - 1 : r - 1;
      if (r == start) {
        r = 0;
        break;
      }
    }
  }
  gPal.group = g;
  gPal.row[g] = r;
  gPal.style = mask;
  gPal.variant = variant ? 1 : 0;
  return 0;
}

void StepPaletteRow(int d) {
  const int g = gPal.group, n = kRowCount[g], s = StyleOf(gPal.style);
  int r = gPal.row[g];
  // One full cycle at most: a group where no row allows the style keeps its row.
  for (int i = 0; i < n; ++i) {
    // The remainder of a negative number is negative in C++, hence the added n: from row 0 with d
    // = -1 the result is n - 1.
    r = ((r + d) % n + n) % n;
    if (!StyledGroup(g) || Allows(g, r, s)) {
      gPal.row[g] = r;
      return;
    }
  }
}

void PaletteCmd(int id) {
  if (id < 592 || id > 656) return;
  switch (id) {
    case 593: StepPaletteRow(1); break;
    case 594: StepPaletteRow(-1); break;
    case 595: StepStyle(1); break;
    case 596: StepStyle(-1); break;
    case 597:
    case 598: {
      // Adding 4 modulo 5 is one step back without a negative remainder: group 0 goes to 4.
      const int g = (gPal.group + (id == 597 ? 1 : PAL_GROUPS - 1)) % PAL_GROUPS;
      if (gPal.row[g] < 0 || gPal.row[g] >= kRowCount[g]) gPal.row[g] = 0;
      gPal.group = g;
      break;
    }
    case 605:
    case 606: LinkedRows(id); break;
    case 607:
    case 608: gPal.preview ^= 1; break;
    case 623: gPal.group = 3; break;
    case 635: gPal.group = 4; break;
    default: RowCommand(id); break;
  }
  Repaint();
}

void SelectPaletteSlot(int k) {
  if (k < 0 || k >= PAL_KEYS) return;
  const int old = gPal.slot;
  // The new slot must be stored before the repaints, since DrawPaletteSlot compares with it to
  // decide on the frame: the old slot then loses its frame and the new one gains it.
  gPal.slot = k;
  DrawPaletteSlot(nullptr, old);
  DrawPaletteSlot(nullptr, k);
}

int GetPaletteSlot() { return gPal.slot; }

void DrawPaletteBar(HDC dc) {
  HDC own;
  HDC d = StatusDC(dc, &own);
  if (!d) return;
  DrawBarFields(d);
  // own is set when StatusDC had to fetch a context itself; a context handed in by the caller is
  // not released here.
  if (own) NuReleaseDC(hMainWnd, own);
}

void DrawPaletteSlot(HDC dc, int k) {
  if (k < 0 || k >= PAL_KEYS) return;
  HDC own;
  HDC d = StatusDC(dc, &own);
  if (!d) return;
  const RECT f = StatusFieldRect(0);
  const int left = f.left + kSlotW * k;
  // The slot's own column is cleared first, so that a frame left by a former selection goes.
  Fill(d, RECT{left, f.top, left + kSlotW < f.right ? left + kSlotW : f.right, f.bottom});
  const uint32_t code = PaletteCode(-1, -1, k);
  const int var = KindDefaultVariant(code);
  const int h = GetSymIconHeight(code, var, 1);  // as the icon is drawn, whatever the display options
  const int ah = h < 0 ? -h : h;
  DrawSymIcon(d, left, f.top + (h >= 0 ? 48 : 32), h >= 0 ? 80 : 64, code, var, 1, 0);
  // The digit sits just above the icon, so a height of 32 puts it 16 pixels below the field's top.
  // From 64 up there is no room above, and it moves to the top left.
  if (ah < 64) DrawCharCell(d, left + 12, f.top + 48 - ah, '0' + k, GetFarbeTN(33), CELL_BG_NONE);
  else DrawCharCell(d, left - 8, f.top, '0' + k, GetFarbeTN(33), CELL_BG_NONE);
  // The frame marks the target of mouse placing, so it appears in the pick cursor mode alone.
  if (k == gPal.slot && GetCursorMode() == CUR_PICK) {
    HBRUSH b = NuCreateSolidBrush(GetPalColor(15) & 0xFFFFFF);
    // A picture taller than the field: the frame stops at the field's top rather than reach above the strip.
    const RECT frame = {left, ah < 64 ? f.top + 64 - ah : f.top, left + 32, f.top + 64};
    NuFrameRect(d, &frame, b);
    NuDeleteObject(b);
  }
  if (own) NuReleaseDC(hMainWnd, own);
}

void PaletteTitle(wchar_t* text, int g, int r, int bar, int variant) {
  text[0] = 0;
  if (g == -1) g = gPal.group;
  if (g < 0 || g >= PAL_GROUPS) return;
  if (r == -1) r = gPal.row[g];
  if (r < 0 || r >= kRowCount[g]) return;
  if (g < PAL_BUILTIN_GROUPS) {
    const int t = BuiltinPaletteRow(g, r)->title, s = StyleOf(gPal.style);
    // Bit 7 of the title number marks a row with two titles: 133 gives text 2005, or 2006 in
    // styles 9..12.
    const TextId id = t & 128 ? 2000 + (t & 127) + (s >= 9 && s <= 12 ? 1 : 0) : 2000 + t;
    swprintf(text, PAL_TITLE_CAP, L"%ls", GetText(id));
    return;
  }
  // Five rows of 18 codes fill a set of 90. Row 7 starts at 126, which is set 1, index 36, and its
  // nine symbols in steps of two end at 52; the variant shifts both ends by one. Sets are shown
  // from 0, but their files are numbered from 1.
  const int set = 18 * r / 90, i = 18 * r % 90 + (variant ? 1 : 0);
  const wchar_t* d = GetText(i % 2 ? 2084 : 2083);
  wchar_t name[260] = L"";
  PaletteSymFile(g, set + 1, name);
  if (name[0])
    swprintf(text, PAL_TITLE_CAP, L"%ls %02i: \"%ls\" %02i..%02i %ls", GetText(2082), set, name, i, i + 16, d);
  else
    swprintf(text, PAL_TITLE_CAP, L"%ls %ls %02i: %02i..%02i %ls", GetText((g == 3 ? 2080 : 2081) + (bar == 1 ? 10 : 0)),
             GetText(2082), set, i, i + 16, d);
}

int GetPalPreview() { return gPal.preview; }
int SetPalPreview(int v) {
  if (v != 0 && v != 1) return 1;
  gPal.preview = v;
  return 0;
}

int GetBauformTunn() { return gPal.form; }
int SetBauformTunn(int f) {
  // PaletteCodeAs computes codes straight from the form, so this range keeps them within 208..255.
  if (f < -3 || f > 4) return 1;
  gPal.form = f;
  return 0;
}

int KindDefaultVariant(uint32_t code) {
  int lo = 0, hi = 0, v = 0;
  if (!KindRange(code, &lo, &hi, &v)) return 0;
  return v >= lo && v <= hi ? v : lo;
}

uint32_t KindVariantRange(uint32_t code) {
  int lo = 0, hi = 0, v = 0;
  if (!KindRange(code, &lo, &hi, &v)) return 0;
  return (uint32_t)hi << 16 | (uint32_t)lo;
}

int FormatPaletteOpt(wchar_t* buf, int cap) {
  // Group 0, row 3, style 3 without the variant is written as "0,3,4,k": the style goes out as its
  // mask, not its number.
  const int n = swprintf(buf, cap, L"%u,%u,%X,%lc", (unsigned)gPal.group, (unsigned)gPal.row[gPal.group], gPal.style,
                         gPal.variant ? L'S' : L'k');
  return n < 0 || n >= cap ? 1 : 0;
}

int ParsePaletteOpt(const wchar_t* value) {
  unsigned g = 0, r = 0, style = 0;
  wchar_t v = 0;
  if (!value || swscanf(value, L"%u,%u,%X,%lc", &g, &r, &style, &v) != 4 || (v != L'S' && v != L'k')) return 1;
  // The fields are unsigned, so a "-1" in the text becomes a huge number and is refused here; it
  // cannot reach SetPaletteRow, where -1 means the current row. The group is tested first because
  // it indexes kRowCount.
  if (g >= PAL_GROUPS || r >= (unsigned)kRowCount[g]) return 1;
  return SetPaletteRow((int)g, (int)r, (int)style, v == L'S') ? 1 : 0;
}

void SetPaletteHooks(const PaletteHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : PaletteHooks{};
}

int PaletteSymFile(int g, int n, wchar_t* buf) {
  buf[0] = 0;
  int (*file)(int, wchar_t*) = g == 3 ? gHooks.userSymFile : g == 4 ? gHooks.grSymFile : nullptr;
  if (!file || file(n, buf)) {
    buf[0] = 0;
    return 1;
  }
  // A hook that reports success but leaves the name empty counts as no file.
  return buf[0] ? 0 : 1;
}
