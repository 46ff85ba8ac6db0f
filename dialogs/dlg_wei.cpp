/** @file dlg_wei.cpp The switch dialogs: the type chooser (30), number and variant (31), the parts (32). */
#include "dialogs/dlg_wei.h"

#include <cwchar>

#include "dialogs/dlg_info.h"
#include "dialogs/deplists.h"
#include "dialogs/dlg_weilin.h"
#include "dialogs/dlg_weityp.h"
#include "dialogs/optdlg.h"
#include "network/wei.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "views/palette.h"

namespace {

int gDefVar = 0;
wchar_t gNrText[WEI_NR_TEXT_CAP];
WeiAddFn gAdder = nullptr;

const int kInfoBtn = 103;
// Cell sample flags of the engine: highlight colour, frame, connection pattern, small.
const uint8_t kHi = 1, kFrame = 2, kPattern = 4, kSmall = 8;

int Add(int x, int y, int z, uint32_t pos, const uint32_t* d, int32_t nr, int typ, int part) {
  return gAdder ? gAdder(x, y, z, pos, d[0], d[1], d[2], d[3], nr, typ, part)
                : AddWei(x, y, z, pos, d[0], d[1], d[2], d[3], nr, typ, part);
}

/** Makes v the default variant when it differs, redrawing the palette bar that shows it. */
void TakeDefault(int v) {
  if (v != gDefVar && SetWeiDefVar(v) == 0) DrawPaletteBar(nullptr);
}

void InfoButton(OptDesc& d, int x, int y, int z) { d.TextOn(kInfoBtn, GetInfoLen(x, y, z) > 0 ? 2200 : 2201); }

/** Pattern value: every connection, with the directions hi highlighted. */
uint32_t Pattern(const uint32_t* dirs, uint32_t hi) {
  return ((dirs[0] | dirs[1] | dirs[2] | dirs[3]) & 0xFF) | (hi & 0xFF) << 8;
}

const int kChooserTypes[9] = {1, 2, 3, 4, 21, 11, 12, 14, 15};

/** The button of dialog 30 focused first for the old type. */
int FocusOf(int oldTyp, bool three) {
  switch (oldTyp) {
    case 1: return 120;
    case 2: return 121;
    case 3: return 122;
    case 4: return three ? 123 : 121;
    case 11: return 125;
    case 12: return 126;
    case 14: return 127;
    case 15: return 128;
    case 21: case 22: case 23: case 31: case 32: return 124;
    default: return 120;
  }
}

}  // namespace

int GetWeiDefVar() { return gDefVar; }
int SetWeiDefVar(int v) { return v < 0 || v > 2 ? 1 : (gDefVar = v, 0); }
wchar_t* WeiNrText() { return gNrText; }

WeiAddFn SetWeiAdder(WeiAddFn fn) {
  WeiAddFn old = gAdder;
  gAdder = fn;
  return old;
}

//--- Dialog 31

int EditWeiNrVar(int x, int y, int z, int* variant, int32_t* nr, uint32_t code) {
  int lo = 0, hi = 0;
  WeiCodeKind((CellCode)code, &lo, &hi);
  int v = *variant < lo ? lo : *variant > hi ? hi : *variant;
  swprintf(gNrText, WEI_NR_TEXT_CAP, L"%i", int(*nr < 1 ? NewWeiNr() : *nr));
  int focus = -1;
  for (;;) {
    OptDesc d;
    d.Caption(21320, 41311, focus);
    d.Static(190, 21321);
    d.EditSpin(140, gNrText, WEI_NR_TEXT_CAP, 1, WEI_NR_MAX);
    d.Cell(100, 22, code, kHi | kFrame);
    d.Static(191, 21322);
    d.ValueBar(136, 16, 48, code, v, lo, hi);
    d.OkHelpCancel();
    InfoButton(d, x, y, z);
    const int rc = RunOptDialog(nullptr, 31, DlgF_Einfach, d.get());
    if (rc == 1) return 1;
    if (const uint8_t* item = DlgFindItem(d.get(), 340)) v = DlgItemAs<DlgPreviewValItem>(item).value;
    if (rc == kInfoBtn) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (rc != 2) return 1;
    const int n = ParseWeiNrField(gNrText, x, y, z);
    if (n < 1) {
      focus = 140;
      continue;
    }
    *nr = n;
    *variant = v;
    return 0;
  }
}

//--- Dialog 30

int ChooseWeiTyp(int x, int y, int z, int* variant, const uint32_t* dirs, int32_t* nr, int oldTyp, uint32_t code) {
  *variant = oldTyp ? (int)GetWeiState(x, y, z) : gDefVar;
  const bool three = dirs[3] != 0;
  int lo = 0, hi = 0;
  const bool ranged = WeiCodeKind((CellCode)code, &lo, &hi) && lo < hi;
  // The pictogram of each button row: the direction the type sends trains to, or every branch (not the entry).
  const uint32_t branches = Pattern(dirs, dirs[1] | dirs[2] | dirs[3]);
  const uint32_t rows[9] = {Pattern(dirs, dirs[0]),
                            Pattern(dirs, dirs[1]),
                            Pattern(dirs, dirs[2]),
                            three ? Pattern(dirs, dirs[3]) : 0,
                            branches,
                            branches,
                            branches,
                            branches,
                            branches};
  for (;;) {
    OptDesc d;
    d.Caption(21300, 41310, FocusOf(oldTyp, three));
    d.Static(190, 21301);
    for (int i = 0; i < 9; i++) {
      if (i == 3 && !three) d.TextOff(123, 21306);
      else d.TextOn(120 + i, uint16_t(21303 + i));
    }
    d.TextOn(129, ranged ? 21314 : 21315);
    InfoButton(d, x, y, z);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CANCEL);
    d.Cell(128, 10, code, kHi | kFrame);
    d.Preview(0, 152, 11, code, uint32_t(*variant));
    for (int i = 0; i < 9; i++) d.Cell(186, 32 + 16 * i, rows[i], kPattern | kSmall | kHi);
    d.Static(191, 21316);
    d.Static(192, three ? 21318 : 21319);
    d.Static(193, 21317);
    wchar_t numText[160];
    const wchar_t* label = GetText(21313);
    swprintf(numText, 160, L"%ls %d", label ? label : L"", int(*nr));
    d.StaticStr(194, numText);
    const int rc = RunOptDialog(nullptr, 30, DlgF_EditWeiTyp, d.get());
    if (rc == 129) {
      EditWeiNrVar(x, y, z, variant, nr, code);
      continue;
    }
    if (rc == kInfoBtn) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (rc >= 120 && rc <= 128 && (rc != 123 || three)) return kChooserTypes[rc - 120];
    return 0;
  }
}

namespace {

/** A line of single pixels from (x0, y0) to (x1, y1), both ends drawn. */
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
  const int dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    NuSetPixelV(dc, x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

}  // namespace

void DrawWeiTypDice(HDC dc, const RECT* r) {
  if (!dc || !r) return;
  const COLORREF c = DlgColour(8) & 0xFFFFFF;
  const int L = r->left, T = r->top, R = r->right, B = r->bottom;
  for (int die = 0; die < 2; die++) {
    const int x0 = L + (die ? (R - L) / 2 + 2 : 0), y0 = T + 1;
    const int w = (R - L - 1) / 2 - 2, h = B - T - 1;
    if (w < 4 || h < 6) return;
    const int xl = x0, xm = x0 + w / 2, xr = x0 + w - 1;
    const int yt = y0, y1 = y0 + h / 6, y2 = y0 + h / 3 + 1, yb = y0 + h, y3 = yb - h / 6;
    Line(dc, xl, y1, xl, y3, c);
    Line(dc, xm, y2, xm, yb, c);
    Line(dc, xr, y1, xr, y3, c);
    Line(dc, xl + 1, y1, xm, yt, c);
    Line(dc, xm + 1, yt, xr - 1, y1, c);
    Line(dc, xl + 1, y1, xm, y2, c);
    Line(dc, xm + 1, y2, xr - 1, y1, c);
    Line(dc, xl + 1, y3, xm, yb, c);
    Line(dc, xm + 1, yb, xr - 1, y3, c);
    const int pips[][2] = {{xm - w / 8, y1},         {xm + w / 8, y1},         {xm - w / 4 - 2, y2 + 1},
                           {xm - w / 4, y2 + 2},     {xm - w / 4 + 2, y2 + 3}, {xm - w / 4 - 2, y3 - 3},
                           {xm - w / 4, y3 - 2},     {xm - w / 4 + 2, y3 - 1}, {xm + w / 4 - 2, y2 + 2},
                           {xm + w / 4 + 2, y2 + 1}, {xm + w / 4 - 2, y3 - 2}, {xm + w / 4 + 2, y3 - 3}};
    for (const auto& p : pips) NuSetPixelV(dc, p[0], p[1], c);
  }
}

INT_PTR CALLBACK DlgF_EditWeiTyp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DlgF_Einfach(hwnd, msg, wp, lp);
  const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
  // Static 280 stays hidden and only gives the place: a visible one would paint over the dice after this.
  if (HWND st = NuGetDlgItem(hwnd, 280)) {
    RECT rc;
    NuGetWindowRect(st, &rc);
    POINT tl = {rc.left, rc.top}, br = {rc.right, rc.bottom};
    NuScreenToClient(hwnd, &tl);
    NuScreenToClient(hwnd, &br);
    rc = RECT{tl.x, tl.y, br.x, br.y};
    if (HDC dc = NuGetDC(hwnd)) {
      DrawWeiTypDice(dc, &rc);
      NuReleaseDC(hwnd, dc);
    }
  }
  return r;
}

//--- EditWei

namespace {

/** The type dialog of a chosen type beyond 1..4: 0 written, 1 cancelled, other failures. */
int RunTypDialog(int typ, int x, int y, int z, int variant, const uint32_t* dirs, int32_t nr, uint32_t code,
                 int part) {
  switch (typ) {
    case 11: return EditWeiTyp11(x, y, z, dirs, nr, part);
    case 12: return EditWeiTyp12(x, y, z, dirs, nr, part);
    case 14: return EditWeiTyp14(x, y, z, dirs, nr, part);
    case 15: return EditWeiTyp15(x, y, z, dirs, nr, part);
    default: return EditWeiLinCond(x, y, z, variant, dirs, nr, code, part);
  }
}

}  // namespace

int EditWei(int x, int y, int z, uint32_t newCode, uint32_t oldCode, int part) {
  uint32_t d[4] = {};
  int oldTyp = 0;
  int32_t nr = 0;
  const WeiRec* r = FindWeiAt(x, y, z, part);
  if (!r) r = FindWeiAt(x, y, z, -1);
  const bool found = r != nullptr;
  const bool foundAsPart = r && r->part >= 1;
  if (r) {
    oldTyp = r->typ, nr = r->Nr;
    d[0] = r->Ri0, d[1] = r->Ri1, d[2] = r->Ri2, d[3] = r->Ri3;
  }
  const int oldVar = found ? (int)GetWeiState(x, y, z) : gDefVar;
  if (!found) nr = NewWeiNr();
  // A code without switch geometry gives a switch no directions: the cell stays as it is.
  if (part == 0 && WeiCodeDirs((CellCode)newCode, &d[0], &d[1], &d[2], &d[3])) return found ? 1 : 0;
  bool wasMulti = false;
  if (found && foundAsPart && part == 0) {
    // A multi-part switch gives way to a single-part symbol: the part entered where the symbol is keeps its data.
    int keep = 0;
    for (int p = 1; p <= 4 && !keep; p++)
      if (const WeiRec* q = FindWeiAt(x, y, z, p))
        if (q->Ri0 == d[0]) keep = p;
    for (int p = 1; p <= 4; p++)
      if (p != keep) DelWei(x, y, z, p);
    oldTyp = 0;
    if (keep) {
      if (SetWeiPart(x, y, z, d[0], d[1], d[2], d[3], 0, keep)) DelWei(x, y, z, keep);
      else if (const WeiRec* q = FindWeiAt(x, y, z, 0)) oldTyp = q->typ;
    }
    wasMulti = true;
  }
  const int32_t oldNr = nr;
  int variant = oldVar;
  const int typ = ChooseWeiTyp(x, y, z, &variant, d, &nr, oldTyp, newCode);
  if (typ && variant != gDefVar) TakeDefault(variant);
  // The switch stores a variant its symbol has (the default may be one of another symbol).
  int lo = 0, hi = 0;
  WeiCodeKind((CellCode)newCode, &lo, &hi);
  const int stored = variant < lo ? lo : variant > hi ? hi : variant;
  auto store = [&]() {
    if ((int)GetWeiState(x, y, z) != stored) SetWeiState(x, y, z, uint32_t(stored));
  };
  // Cancelled: a switch reduced to its single part goes, so the cell empties; else the cell stays as it was.
  auto cancelled = [&]() -> int {
    if (wasMulti) {
      DelWei(x, y, z, 0);
      return 3;
    }
    return oldTyp ? 1 : 0;
  };
  // A switch that could not be made: the store left the old one as it was.
  auto failed = [&]() -> int {
    if (wasMulti) {
      DelWei(x, y, z, 0);
      return 3;
    }
    if (!oldTyp) return 0;
    if (FindWeiAt(x, y, z, part)) return 1;
    if (Add(x, y, z, uint32_t(stored), d, nr, oldTyp, part) == 0) return 1;
    ErrorBoxText(802, L"???");
    return 3;
  };
  if (!typ) return cancelled();
  if (typ >= 11) {
    const int rc = RunTypDialog(typ, x, y, z, variant, d, nr, newCode, part);
    if (rc == 0) {
      if (typ < 21) {
        if (variant != oldVar) TakeDefault(variant);
        store();
      }
      return 2;
    }
    if (rc != 1) return failed();
    if (wasMulti || !oldTyp) return cancelled();
    if (nr != oldNr) SetWeiNr(x, y, z, nr);
    return 1;
  }
  if (typ == oldTyp && newCode == oldCode) {
    if (nr != oldNr) SetWeiNr(x, y, z, nr);
    if (variant != oldVar) TakeDefault(variant);
    store();
    return 2;
  }
  if (Add(x, y, z, uint32_t(stored), d, nr, typ, part) == 0) {
    TakeDefault(variant);
    return 2;
  }
  ErrorBox(801, 8005);
  return failed();
}

//--- EditWeiMulti

namespace {

/** Target directions of a part: entry, branch 1, branch 2 (branch 3 is always 0). */
struct PartDirs {
  uint32_t d[4];
  bool used;
};

/** The target directions of parts 1..4 of a symbol of kind 3, 4 or 5 from its directions d0..d3. */
int TargetParts(int kind, const uint32_t* s, PartDirs* t) {
  static const int kKind4[4][3] = {{2, 0, 1}, {3, 1, 0}, {0, 2, 3}, {1, 3, 2}};
  static const int kKind5[2][3] = {{0, 1, 2}, {1, 0, 3}};
  static const int kKind3[2][3] = {{2, 0, 3}, {3, 1, 2}};
  const int(*tab)[3] = kind == 4 ? kKind4 : kind == 5 ? kKind5 : kKind3;
  const int n = kind == 4 ? 4 : 2;
  for (int k = 0; k < 4; k++) t[k] = PartDirs{{0, 0, 0, 0}, k < n};
  for (int k = 0; k < n; k++) t[k].d[0] = s[tab[k][0]], t[k].d[1] = s[tab[k][1]], t[k].d[2] = s[tab[k][2]];
  return n;
}

/** The first used target part (1-based) whose entry is e, 0 none. */
int TargetWithEntry(const PartDirs* t, uint32_t e) {
  for (int k = 0; k < 4; k++)
    if (t[k].used && t[k].d[0] == e) return k + 1;
  return 0;
}

/** Pictogram and text of a part by its type (an absent part: nothing drawn, text 21534). */
void PartLook(int x, int y, int z, int k, uint32_t* pict, uint16_t* text) {
  const WeiRec* r = FindWeiAt(x, y, z, k);
  const uint32_t own[4] = {r ? r->Ri0 : 0, r ? r->Ri1 : 0, r ? r->Ri2 : 0, 0};
  const uint32_t both = own[1] | own[2];
  const int typ = r ? r->typ : 0;
  uint32_t hi = both;
  *text = 21534;
  switch (typ) {
    case 1: hi = 0, *text = 21527; break;
    case 2: hi = own[1], *text = 21528; break;
    case 3: hi = own[2], *text = 21528; break;
    case 11: *text = 21529; break;
    case 12: *text = 21530; break;
    case 14: *text = 21531; break;
    case 15: *text = 21532; break;
    case 21: hi = own[1], *text = 21533; break;
    case 22: hi = own[2], *text = 21533; break;
    default: break;
  }
  *pict = r ? Pattern(own, hi) : 0;
}

void DelParts(int x, int y, int z) {
  for (int p = 0; p <= 4; p++) DelWei(x, y, z, p);
}

}  // namespace

int EditWeiMulti(int x, int y, int z, uint32_t newCode, uint32_t oldCode) {
  int lo = 0, hi = 0;
  const int kind = WeiCodeKind((CellCode)newCode, &lo, &hi);
  if (kind < 3 || kind > 5) return 0;
  uint32_t s[4];
  if (WeiCodeDirs((CellCode)newCode, &s[0], &s[1], &s[2], &s[3])) return 0;
  PartDirs t[4];
  const int count = TargetParts(kind, s, t);
  int32_t nr = 0;
  // The parts of one switch share its number: a part left without part 1 hands its number on. A fresh number
  // for the parts made again below would renumber the parts that stay, and whatever names the switch by its
  // number would lose it.
  for (int k = 1; k <= 4 && !nr; k++)
    if (const WeiRec* r = FindWeiAt(x, y, z, k)) nr = r->Nr;
  bool changed = false;
  const bool hadPart1 = FindWeiAt(x, y, z, 1) != nullptr;
  bool hadSingle = false;
  if (!hadPart1) {
    if (const WeiRec* r = FindWeiAt(x, y, z, 0)) {
      hadSingle = true;
      nr = r->Nr;
      const int k = TargetWithEntry(t, r->Ri0);
      if (!k || SetWeiPart(x, y, z, t[k - 1].d[0], t[k - 1].d[1], t[k - 1].d[2], 0, k, 0)) {
        DelWei(x, y, z, 0);
        changed = true;
      }
    }
  } else if ((oldCode & 0x1FF) != (newCode & 0x1FF)) {
    // Another symbol: parts that enter nowhere on it go; the others move to the part entered from their side.
    // They pass through part numbers beyond 4 first, so that a mirrored symbol keeps every part's settings.
    for (int k = 1; k <= 4; k++)
      if (const WeiRec* r = FindWeiAt(x, y, z, k))
        if (!TargetWithEntry(t, r->Ri0)) changed |= DelWei(x, y, z, k) == 1;
    int moved[4] = {};
    for (int k = 1; k <= 4; k++) {
      const WeiRec* r = FindWeiAt(x, y, z, k);
      if (!r) continue;
      const int j = TargetWithEntry(t, r->Ri0);
      if (SetWeiPart(x, y, z, r->Ri0, r->Ri1, r->Ri2, r->Ri3, 4 + j, k)) {
        changed |= DelWei(x, y, z, k) == 1;
        continue;
      }
      moved[j - 1] = 1;
    }
    for (int j = 1; j <= 4; j++)
      if (moved[j - 1] && SetWeiPart(x, y, z, t[j - 1].d[0], t[j - 1].d[1], t[j - 1].d[2], 0, j, 4 + j)) {
        if (WeiRec* r = FindWeiAt(x, y, z, 4 + j)) FreeWei(r);  // beyond the part numbers DelWei takes
        changed = true;
      }
  }
  if (!nr) nr = NewWeiNr();
  if (!nr) {
    ErrorBox(879, 21062);
    return changed ? 1 : 0;
  }
  int variant = (hadPart1 || hadSingle) ? (int)GetWeiState(x, y, z) : gDefVar;
  variant = variant < lo ? lo : variant > hi ? hi : variant;  // one the symbol has
  for (int k = 1; k <= count; k++) {
    if (FindWeiAt(x, y, z, k)) continue;
    if (Add(x, y, z, uint32_t(variant), t[k - 1].d, nr, 1, k)) {
      ErrorBox(899, 8005);
      DelParts(x, y, z);
      return 1;
    }
  }
  const int captions[3][2] = {{21521, 21536}, {21520, 21537}, {21535, 21536}};  // kinds 3, 4, 5
  int focus = 120;
  for (;;) {
    const wchar_t* a = GetText(captions[kind - 3][0]);
    const wchar_t* b = GetText(captions[kind - 3][1]);
    wchar_t caption[240];
    swprintf(caption, 240, L"%ls %i %ls", a ? a : L"", int(nr), b ? b : L"");
    OptDesc d;
    d.CaptionStr(caption, 41304, focus);
    d.Static(190, 21522);
    for (int k = 0; k < 4; k++) {
      if (k >= count) d.TextOff(120 + k, uint16_t(21523 + k));
      else d.TextOn(120 + k, uint16_t(21523 + k));
    }
    d.TextOn(124, 21538);
    InfoButton(d, x, y, z);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CLOSE);
    // Highlighted, as the chooser and dialog 31 show the same code.
    d.Cell(96, 10, newCode, kHi | kFrame);
    d.Preview(0, 128, 11, newCode, uint32_t(variant));
    for (int k = 0; k < 4; k++) {
      uint32_t pict = 0;
      uint16_t text = 0;
      PartLook(x, y, z, k + 1, &pict, &text);
      d.Cell(92, 36 + 20 * k, pict, kPattern | kHi);
      d.Static(191 + k, text);
    }
    const int rc = RunOptDialog(nullptr, 32, DlgF_Einfach, d.get());
    if (rc == kInfoBtn) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (rc >= 120 && rc < 120 + count) {
      focus = rc;
      EditWei(x, y, z, newCode, oldCode, rc - 119);
      if (const WeiRec* r = FindWeiAt(x, y, z, rc - 119)) nr = r->Nr;
      variant = (int)GetWeiState(x, y, z);
      continue;
    }
    if (rc == 124) {
      int v = variant;
      int32_t n = nr;
      if (EditWeiNrVar(x, y, z, &v, &n, newCode) == 0) {
        if (SetWeiState(x, y, z, uint32_t(v)) == 0) {
          variant = v;
          TakeDefault(v);
        }
        if (n != nr && SetWeiNr(x, y, z, n) == 0) nr = n;
      }
      continue;
    }
    return 2;
  }
}
