/**
 * @file statusbar.cpp The main window's strip: its field table, its painting, the cursor field and the
 * indicator letters, and the character-cell and coded-text drawing that fields and dialogs share.
 */
#include "views/statusbar.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "network/sig.h"
#include "objects/sound.h"
#include "platform/hookwire.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/wndslots.h"
#include "network/dispflags.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/celltile.h"
#include "views/palette.h"
#include "views/pixcolor.h"
#include "views/preview.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {
struct FieldRect {
  int16_t x, y, w, h;
};

// Laid out for the 800-pixel strip; painting and hit tests use the same table.
const FieldRect kFields[STATUS_FIELDS] = {
    {192, 0, 356, 64}, {192, 64, 356, 16}, {548, 64, 48, 16}, {0, 0, 0, 0},       // 0..3 palette
    {552, 8, 16, 16},  {552, 24, 16, 16},  {568, 48, 16, 16}, {552, 48, 16, 16},  // 4..7 spin bars
    {684, 0, 15, 16},  {700, 0, 15, 16},   {716, 0, 15, 16},  {732, 0, 15, 16},   // 8..11
    {748, 0, 15, 16},  {684, 16, 15, 16},  {700, 16, 15, 16}, {716, 16, 15, 16},  // 12..15
    {780, 0, 15, 16},  {684, 32, 15, 16},  {700, 32, 15, 16}, {716, 32, 15, 16},  // 16..19
    {732, 32, 15, 16}, {748, 32, 15, 16},  {0, 8, 56, 16},    {56, 8, 112, 16},   // 20..23
    {0, 24, 96, 16},   {0, 40, 168, 16},   {0, 56, 56, 16},   {64, 56, 112, 16},  // 24..27
    {720, 56, 24, 16}, {600, 8, 32, 16},   {600, 32, 32, 16}, {600, 56, 32, 16},  // 28..31
    {640, 8, 32, 16},  {640, 32, 32, 16},  {640, 56, 32, 16}, {732, 16, 15, 16},  // 32..35
    {748, 16, 15, 16}, {764, 0, 15, 16},   {764, 32, 15, 16}, {168, 4, 12, 12},   // 36..39
    {168, 16, 12, 12}, {112, 24, 48, 16},  {764, 16, 15, 16}, {780, 16, 15, 16},  // 40..43
};
StatusHooks gHooks = {};

/** Inline codes of a coded text. */
enum CodedTextCode {
  CT_SYM_TILE = 1,   // 1, symbol code (two words), one word: the symbol as a cell tile
  CT_HILITE = 2,     // toggles the highlight; three further words when it switches on
  CT_FZG = 3,        // 3, vehicle id (two words), one word: the vehicle facing left and right
  CT_INFO_MARK = 4,  // an empty cell with the info-text marker
  CT_SYM_ICON = 5,   // 5, symbol code (two words), state, one word: the symbol with its rows above
  CT_HILITE6 = 6,    // toggles the highlight like 2; five further words when it switches on
};
const int kFzgCols = 17;  // vehicle facing left (8 columns), a blank, facing right (8)
const int kTileCols = 4;

/** One entry of a coded text: its code (0 the end), its words and its 8-pixel columns. */
struct CodedEntry {
  int code, words, cols;
};

/**
 * The entry at text[i] with the highlight in the state hilite. An entry is whole: its further words are
 * data (a vehicle id, a symbol code, a cell) and may be 0, so only a 0 where an entry begins ends the text.
 */
CodedEntry NextEntry(const wchar_t* text, int i, bool hilite) {
  const int c = text[i];
  switch (c) {
    case 0: return {0, 1, 0};
    case CT_SYM_TILE: return {c, 4, kTileCols};
    case CT_HILITE: return {c, hilite ? 1 : 4, 0};
    case CT_FZG: return {c, 4, kFzgCols};
    case CT_INFO_MARK: return {c, 1, kTileCols};
    case CT_SYM_ICON: return {c, 5, kTileCols};
    case CT_HILITE6: return {c, hilite ? 1 : 6, 0};
    default: return {c, 1, 1};
  }
}

uint32_t Word32(const wchar_t* t) { return (uint32_t)(uint16_t)t[0] | (uint32_t)(uint16_t)t[1] << 16; }


void FillField(HDC dc, const RECT& r) {
  HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
  NuFillRect(dc, &r, b);
  NuDeleteObject(b);
}

/** The indicator rows in their drawing order. */
struct IndicatorRow {
  int field;
  int text;
  int (*on)();
};
const IndicatorRow kIndicators[INDICATOR_COUNT] = {
    {8, 2340, [] { return GetAnimSetting() != 0 ? 1 : 0; }},
    {9, 2341, [] { return GetShowSigElemK(); }},
    {10, 2342, [] { return GetInfoMarkersOn(); }},
    {11, 2347, [] { return GetLogMarkersOn(); }},
    {12, 2346, [] { return GetSimDisplay() || GetSigBlink() ? 1 : 0; }},
    {13, 2348, [] { return GetSchotter(); }},
    {14, 2349, [] { return GetFwH2O(); }},
    {15, 2350, [] { return GetFwBus(); }},
    {16, 2353, [] { return GetShowLwx(); }},
    {37, 2356, [] { return GetShowRangp(); }},
    {35, 2354, [] { return GetShowTxte(); }},
    {36, 2355, [] { return GetZugTxte(nullptr) & 1 ? 1 : 0; }},
    {42, 2358, [] { return GetZugTxte(nullptr) & 2 ? 1 : 0; }},
    {43, 2359, [] { return GetZugTxte(nullptr) & 32 ? 1 : 0; }},
    {17, 2343, [] { return GetTagNachtOpt() & TN_DAYNIGHT ? 1 : 0; }},
    {18, 2344, [] {
       RasterGrid g;
       GetRasterGrid(&g);
       return g.shown ? 1 : 0;
     }},
    {19, 2345, [] { return BlockMode(3) == 1 ? 1 : 0; }},
    {20, 2351, [] { return GetSymCatMode() == 1 ? 1 : 0; }},
    {21, 2352, [] { return SoundOpt(SOUNDOPT_GET_ON, 0) ? 1 : 0; }},
    {38, 2357, [] { return gHooks.hgrShown && gHooks.hgrShown() ? 1 : 0; }},
};

/** The drawing set-up of the cursor field and the indicators; returns the former font. */
HGDIOBJ FieldSetup(HDC dc, UINT align) {
  NuSetBkMode(dc, TRANSPARENT);
  NuSetTextColor(dc, GetFarbeTN(34));
  NuSetTextAlign(dc, align);
  return NuSelectObject(dc, GetHFontVarS());
}

}  // namespace

void PaintFieldText(HDC dc, int field, const wchar_t* text) {
  HDC own;
  HDC d = StatusDC(dc, &own);
  if (!d) return;
  RECT r = StatusFieldRect(field);
  FillField(d, r);
  HGDIOBJ oldFont = FieldSetup(d, TA_LEFT | TA_TOP);
  const int n = (int)wcslen(text), room = r.right - r.left;
  SIZE all = {};
  NuGetTextExtentPoint32(d, text, n, &all);
  if (all.cx <= room) {
    NuExtTextOut(d, r.left, r.top, ETO_CLIPPED, &r, text, (UINT)n);
  } else {
    // Wider than its field (the cursor field's window number would go under the spin bar beside it):
    // the characters are set closer, each where its share of the field puts it.
    SIZE head = {};  // all but the last character, which ends at the field's right edge
    NuGetTextExtentPoint32(d, text, n - 1, &head);
    const int lastW = all.cx - head.cx;
    for (int i = 0; i < n; i++) {
      SIZE before = {};
      if (i) NuGetTextExtentPoint32(d, text, i, &before);
      const int x = head.cx > 0 ? (int)((int64_t)before.cx * (room - lastW) / head.cx) : 0;
      NuExtTextOut(d, r.left + x, r.top, ETO_CLIPPED, &r, text + i, 1);
    }
  }
  if (oldFont) NuSelectObject(d, oldFont);
  if (own) NuReleaseDC(hMainWnd, own);
}

void SetStatusHooks(const StatusHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : StatusHooks{};
}

HDC StatusDC(HDC dc, HDC* own) {
  *own = nullptr;
  if (dc) return dc;
  if (!hMainWnd) return nullptr;
  *own = NuGetDC(hMainWnd);
  return *own;
}

RECT StatusFieldRect(int f) {
  int y = 0, w = 0, h = 0;
  int x = GetStatusField(f, &y, &w, &h);
  return {x, y, x + w, y + h};
}

int GetStatusField(int n, int* y, int* w, int* h) {
  if (n < 0 || n >= STATUS_FIELDS) return -1;
  const FieldRect& f = kFields[n];
  if (y) *y = f.y;
  if (w) *w = f.w;
  if (h) *h = f.h;
  int x = f.x;
  RECT r;
  if (FullWidthOpt && hMainWnd && NuGetClientRect(hMainWnd, &r) && r.right >= 816) x = (x * r.right - 16) / 800 + 8;
  return x;
}

void PaintStatusBar() {
  if (!hMainWnd) return;
  PAINTSTRUCT ps;
  HDC dc = NuBeginPaint(hMainWnd, &ps);
  if (dc) {
    RECT r;
    NuGetClientRect(hMainWnd, &r);
    HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
    NuFillRect(dc, &r, b);
    NuDeleteObject(b);
    NuSetBkMode(dc, TRANSPARENT);
    NuSetTextAlign(dc, TA_LEFT | TA_TOP);
    HGDIOBJ oldFont = NuSelectObject(dc, GetHFontVarS());
    NuSetTextColor(dc, GetFarbeTN(33));
    static const int kLabels[][2] = {{22, 5100}, {24, 5101}, {25, 5103}, {26, 5104}};
    for (const auto& l : kLabels) {
      RECT f = StatusFieldRect(l[0]);
      int n = GetTextLen(l[1]) - 1;
      const wchar_t* t = GetText(l[1]);
      if (t && n > 0) NuExtTextOut(dc, f.left, f.top, ETO_CLIPPED, &f, t, (UINT)n);
    }
    if (oldFont) NuSelectObject(dc, oldFont);
    static const uint32_t kSamples[] = {1, 0x1001, 0x2001, 0x1C01, 0xC820};
    for (int i = 0; i < 5; i++) {
      RECT f = StatusFieldRect(29 + i);
      DrawSymIcon(dc, f.left, f.top, 32, kSamples[i], 0, 1, 0);
    }
    RECT u = StatusFieldRect(34);
    DrawSymTile(dc, u.left, u.top, 0xD900, 0, 0, 0, 0, 0xC000, 0, 0, PSEUDO_WND_FIRST);
    DrawPaletteBar(dc);
    ShowCursorPos(dc);
    if (gHooks.paintUhr) gHooks.paintUhr(dc);
    if (gHooks.paintWeckzeit) gHooks.paintWeckzeit(dc);
    if (gHooks.paintFrameRate) gHooks.paintFrameRate(dc);
    if (gHooks.paintEventIndicator) gHooks.paintEventIndicator(dc);
    ShowIndicators(dc);
  }
  NuEndPaint(hMainWnd, &ps);
}

void DrawCharCell(HDC dc, int x, int y, int ch, COLORREF fg, COLORREF bg) {
  if (!dc) return;
  if (ch == ' ') {
    if (bg == CELL_BG_NONE) return;
    RECT r = {x, y, x + 8, y + 16};
    HBRUSH b = NuCreateSolidBrush(bg & 0xFFFFFF);
    NuFillRect(dc, &r, b);
    NuDeleteObject(b);
    return;
  }
  NuSetTextColor(dc, fg);
  if (bg == CELL_BG_NONE) {
    NuSetBkMode(dc, TRANSPARENT);
  } else {
    NuSetBkMode(dc, OPAQUE);
    NuSetBkColor(dc, bg & 0xFFFFFF);
  }
  if (ch < 32) {
    if (ch >= 24) DrawSpecialGlyph(dc, x + 4, y, ch, fg, 1);
    return;
  }
  HGDIOBJ oldFont = NuSelectObject(dc, GetHFontFixS());
  NuSetTextAlign(dc, TA_CENTER | TA_TOP);
  wchar_t c = (wchar_t)ch;
  NuTextOut(dc, x + 4, y, &c, 1);
  if (oldFont) NuSelectObject(dc, oldFont);
}

void DrawCodedText(HDC dc, int x, int y, const wchar_t* text, COLORREF colour, COLORREF hiColour, COLORREF bg, int n,
                   int fieldW, int rowH) {
  if (!text || n < 1) return;
  int mark0 = GetFwH2O(), mark1 = GetFwBus();
  SetFwH2O(1);
  SetFwBus(1);
  int full = 8 * n;
  int wide = fieldW > full ? fieldW : full;
  auto at = [&](int p) { return x + (int)((int64_t)p * wide / full); };
  int p = 0, cols = n, i = 0;
  bool hilite = false;
  while (cols >= 1) {
    CodedEntry e = NextEntry(text, i, hilite);
    if (!e.code) break;
    const wchar_t* t = text + i;
    switch (e.code) {
      case CT_SYM_TILE:
        DrawSymTile(dc, at(p), y, Word32(t + 1), 0, 0, 0, 0, 0xC000, 0, 0, PSEUDO_WND_FIRST);
        break;
      case CT_HILITE:
      case CT_HILITE6:
        hilite = !hilite;
        break;
      case CT_FZG:
        DrawFzgIcon(dc, at(p), y, 2, 1, Word32(t + 1), 8);
        DrawCharCell(dc, at(p + 64), y, ' ', colour, bg);
        DrawFzgIcon(dc, at(p + 72), y, 2, 1, Word32(t + 1), 4);
        break;
      case CT_INFO_MARK:
        DrawSymTile(dc, at(p), y, 0xC000, 0, 0, 0, 1, 0xC000, 0, 0, PSEUDO_WND_FIRST);
        break;
      case CT_SYM_ICON: {
        uint32_t code = Word32(t + 1);
        int state = (uint16_t)t[3];
        int y0 = GetSymIconHeight(code, state, 1) < 0 ? y - 16 : y;
        DrawSymIcon(dc, at(p), y0 + rowH - 16, 0, code, state, 1, 0);
        break;
      }
      default:
        DrawCharCell(dc, at(p), y, e.code, hilite ? hiColour : colour, bg);
        break;
    }
    p += 8 * e.cols;
    cols -= e.cols;
    i += e.words;
  }
  for (; cols >= 1; cols--, p += 8) DrawCharCell(dc, at(p), y, ' ', colour, bg);
  SetFwH2O(mark0);
  SetFwBus(mark1);
}

int MeasureCodedText(const wchar_t* text, int* words) {
  int cols = 0, i = 0;
  bool hilite = false;
  if (text) {
    for (;;) {
      CodedEntry e = NextEntry(text, i, hilite);
      if (!e.code) break;
      if (e.code == CT_HILITE || e.code == CT_HILITE6) hilite = !hilite;
      cols += e.cols;
      i += e.words;
    }
  }
  if (words) *words = i + 1;
  return 8 * cols;
}

int DrawNarrowText(HDC dc, int x, int y, const wchar_t* text, int n) {
  for (int i = 0; text && i < n && text[i]; i++) {
    NuTextOut(dc, x, y, text + i, 1);
    x += text[i] == ':' ? 4 : 6;
  }
  return x;
}

int DrawFixedText(HDC dc, int x, int y, const wchar_t* text, int n) {
  for (int i = 0; text && i < n && text[i]; i++, x += 8) NuTextOut(dc, x, y, text + i, 1);
  return x;
}

void CursorPosText(int w, wchar_t* buf, int cap) {
  const EditView* v = w >= 0 ? GetEditView(w) : nullptr;
  if (v) swprintf(buf, cap, L"%5d %5d %+2d[%1d]", v->cursorX, v->cursorY, v->level, w + 1);
  else swprintf(buf, cap, L"----- ----- [0]");
}

void ShowCursorPos(HDC dc) {
  int w = GetActiveView();
  EditWin* e = GetEditWin(w);
  wchar_t text[48];
  CursorPosText(e && e->hwnd ? w : -1, text, 48);
  PaintFieldText(dc, 23, text);
}

int GetIndicator(int r, int* field, int* textId, int* on) {
  if (r < 0 || r >= INDICATOR_COUNT) return -1;
  const IndicatorRow& row = kIndicators[r];
  int isOn = row.on();
  if (field) *field = row.field;
  if (textId) *textId = row.text;
  if (on) *on = isOn;
  // The first character shows the switch on, the second off; a one-character text shows nothing off.
  const wchar_t* t = GetText(row.text);
  if (!t || !t[0]) return 0;
  return isOn ? t[0] : t[1];
}

void ShowIndicators(HDC dc) {
  HDC own;
  HDC d = StatusDC(dc, &own);
  if (!d) return;
  HGDIOBJ oldFont = FieldSetup(d, TA_CENTER | TA_TOP);
  for (int i = 0; i < INDICATOR_COUNT; i++) {
    int field;
    wchar_t ch = (wchar_t)GetIndicator(i, &field, nullptr, nullptr);
    RECT r = StatusFieldRect(field);
    FillField(d, r);
    if (ch) NuExtTextOut(d, r.left + (r.right - r.left) / 2, r.top, ETO_CLIPPED, &r, &ch, 1);
  }
  if (oldFont) NuSelectObject(d, oldFont);
  if (own) NuReleaseDC(hMainWnd, own);
}
