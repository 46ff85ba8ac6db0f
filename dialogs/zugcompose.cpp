/** @file zugcompose.cpp The composition dialog, composition operations and the strip and preview painting. */
#include "dialogs/zugcompose.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "dialogs/fzgsatz.h"
#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "graphics/fonts.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafik.h"
#include "objects/sound.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "sim/zugstat.h"
#include "views/preview.h"
#include "views/statusbar.h"

namespace {

const UINT kDlgKey = WM_USER + 2;  // keys the keyboard filter forwards to the running dialog

// The accepted composition. ComposeZug replaces it only when its dialog is confirmed, so a
// cancelled dialog leaves it as it was.
Composition gDlgComp = {};
// The composition being edited. It keeps its contents between dialog runs, even after a cancel,
// and the Compose functions below change this one only.
Composition gWork = {};
// The selected vehicle. It belongs together with gTurn: choosing a different vehicle sets gTurn
// back to 0.
uint32_t gSelFzg = 0;
int gTurn = 0;
int gListPos = 0;
// Borrowed from ComposeZug, which owns the buffer. It is valid only while the dialog runs and is
// null, with gListEntries 0, at other times.
wchar_t* gList = nullptr;  // the entries of the running dialog's list box
int gListEntries = 0;

const int kHelpCompose = 43013;
// Orientation bit in the second word of a pair (id, flags). The low flag bits describe the vehicle
// unturned, so code that asks about its ends has to look at this bit too.
const uint32_t kReversed = 0x8000;

// Rounds a length up to whole cells of 32: 32 gives 1, 33 gives 2, and 0 stays 0.
int CellsOf(uint32_t len) { return (int)((len + 31) / 32); }

COLORREF Tn(int i) { return GetFarbeTN(i); }
// The mask clears the top byte, because a COLORREF with a non-zero top byte is not read as a plain
// RGB value.
COLORREF Pal(int i) { return (COLORREF)(GetPalColor(i) & 0xFFFFFF); }

void FillRectColour(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Draws with an opaque background, so a repaint covers the text already there, and puts the
// alignment back to top left for whatever draws next on the same DC.
void TextAt(HDC dc, int x, int y, const wchar_t* text, COLORREF fg, COLORREF bg, UINT align = TA_LEFT) {
  SetTextColor(dc, fg);
  SetBkColor(dc, bg);
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, align | TA_TOP);
  NuTextOut(dc, x, y, text, (int)wcslen(text));
  SetTextAlign(dc, TA_LEFT | TA_TOP);
}

/** Draws a composition (the working one in the composition dialog, else the dialog composition) into frame 288. */
void PaintStrip(HDC dc, HWND dlg, const Composition& c, bool composeDlg) {
  RECT f;
  if (GetCtlRect(dlg, 288, &f) != 0) return;
  FillRectColour(dc, f, Tn(0));
  HFONT font = GetHFontFixS();
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  // The clamp keeps the loops inside pairs and inside the two position arrays below, which have
  // COMPOSE_MAX elements.
  const int n = c.count < 0 ? 0 : c.count > COMPOSE_MAX ? COMPOSE_MAX : c.count;
  if (n == 0) TextAt(dc, f.left + 32, f.top + 8, GetText(19340), Tn(46), Tn(0));
  // 12 pixels on the left are kept for the row marks and one cell takes 32 pixels, so a frame 652
  // pixels wide holds 640 / 32 = 20 cells.
  const int capacity = (f.right - f.left - 12) / 32;
  const int cells = FzgLenCells(c.pairs, n);
  const int shown = cells < capacity ? cells : capacity;
  const int noteY = composeDlg ? f.top + 40 : f.top - 16;
  if (cells > capacity) {
    TextAt(dc, f.right - 8, noteY, GetText(19024), Pal(15), Pal(4), TA_RIGHT);
  } else if (composeDlg) {
    // Refills the note's band once the composition fits, so that a note drawn for a longer one
    // does not stay.
    RECT b = {f.left + 8, noteY, f.right - 8, noteY + 16};
    FillRectColour(dc, b, Tn(0));
  }
  DrawCharCell(dc, f.left, f.top + 2, 31, Tn(8), Tn(9));
  DrawCharCell(dc, f.left, f.top + 20, 30, Tn(8), Tn(9));
  wchar_t buf[32];
  RECT r;
  // Each count stands right of its label: the label's static would paint over it.
  if (GetCtlRect(dlg, composeDlg ? 192 : 235, &r) == 0) {
    swprintf(buf, 32, L"%3d/%3d", n, CountMarkedFzg(c.pairs, n));
    TextAt(dc, r.right + 4, r.top, buf, Tn(46), Tn(0));
  }
  if (GetCtlRect(dlg, composeDlg ? 193 : 236, &r) == 0) {
    swprintf(buf, 32, L"%3d", cells);
    TextAt(dc, r.right + 4, r.top, buf, Tn(46), Tn(0));
  }
  if (old) SelectObject(dc, old);
  if (shown == 0) return;
  // Vehicles past the capacity are clipped by the frame.
  HRGN clip = CreateRectRgn(f.left, f.top, f.right, f.bottom);
  SelectClipRgn(dc, clip);
  int upper[COMPOSE_MAX], lower[COMPOSE_MAX];
  ComposeStripPositions(c.pairs, n, upper, lower);
  const int x0 = f.left + 12;
  for (int i = 0; i < n; i++) {
    const uint32_t id = c.pairs[2 * i], rev = c.pairs[2 * i + 1] & kReversed;
    const int vc = CellsOf(GetFzgLen(id));
    // In the upper row a vehicle starting past the visible cells is skipped. The lower row runs
    // from right to left, so its first vehicles are the ones that may lie outside, and there the
    // clip region alone cuts them off.
    if (upper[i] < shown * 32) DrawFzgIcon(dc, x0 + upper[i], f.top, vc, 1, id, (int)(4 | rev));
    DrawFzgIcon(dc, x0 + lower[i], f.top + 19, vc, 1, id, (int)(8 | rev));
  }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

// Draws straight into the dialog without invalidating it. It therefore serves both after a change
// and in WM_PAINT, where it has to come after the controls' own painting.
void RepaintAll(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  DrawComposeStrip(dc, hwnd);
  DrawFzgPreview(dc, hwnd, gSelFzg, 2, gTurn);
  DrawFzgInfo(dc, hwnd, gSelFzg);
  ReleaseDC(hwnd, dc);
}

/** A list entry's vehicle id (words 1..2). */
uint32_t EntryId(const wchar_t* e) { return (uint32_t)(uint16_t)e[1] | (uint32_t)(uint16_t)e[2] << 16; }

// Choosing the same vehicle again returns early, which keeps its orientation and avoids a repaint.
void SelectFzg(HWND hwnd, uint32_t id) {
  if (id == gSelFzg) return;
  gSelFzg = id;
  gTurn = 0;
  RepaintAll(hwnd);
}

// With no row selected the remembered position becomes 0 but the selected vehicle stays. The check
// against gListEntries keeps the read inside gList.
void SelectListRow(HWND hwnd) {
  HWND list = GetDlgItem(hwnd, 590);
  const int row = list ? (int)NuSendMessage(list, LB_GETCURSEL, 0, 0) : -1;
  gListPos = row >= 0 ? row : 0;
  if (row >= 0 && row < gListEntries) SelectFzg(hwnd, EntryId(gList + row * FZG_ENTRY_WORDS));
}

void DoAppend(HWND hwnd) {
  if (ComposeAppend() == 0) RepaintAll(hwnd);
  else PlayClick();
}

// Serves buttons 121 to 126 and the forwarded keys. An operation that refuses has changed nothing,
// so it is answered by a click sound instead of a repaint.
void DoCommand(HWND hwnd, int id) {
  switch (id) {
    case 121: gTurn ^= 1; RepaintAll(hwnd); break;
    case 122: DoAppend(hwnd); break;
    case 123:
      if (ComposeRemoveLast()) PlayClick();
      else RepaintAll(hwnd);
      break;
    case 124: gWork.count = 0; RepaintAll(hwnd); break;
    case 125:
      if (ComposeReverseAll()) PlayClick();
      else RepaintAll(hwnd);
      break;
    case 126:
      if (ComposeTake()) PlayClick();
      else RepaintAll(hwnd);
      break;
  }
}

void DrawListEntry(const DRAWITEMSTRUCT* d) {
  // An owner-drawn list box without items sends -1 to have just the focus drawn; as an index it
  // would point far outside gList.
  if (d->itemID == (UINT)-1) return;
  RECT r = d->rcItem;
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  // Palette 250 is the selection's background, 249 its text, as in every coded list row.
  const COLORREF bg = selected ? Pal(250) : DlgColour(18);
  const COLORREF fg = selected ? Pal(249) : DlgColour(16);
  const COLORREF hi = selected ? fg : DlgColour(17);
  FillRectColour(d->hDC, r, bg);
  if ((int)d->itemID < gListEntries) {
    const int w = r.right - r.left - 8;
    if (w >= 8) DrawCodedText(d->hDC, r.left + 4, r.top, gList + d->itemID * FZG_ENTRY_WORDS, fg, hi, bg, w / 8, w,
                              r.bottom - r.top);
  }
  if (d->itemState & ODS_FOCUS) DrawFocusFrame(d->hDC, &r);
}

}  // namespace

Composition* GetDlgComposition() { return &gDlgComp; }
Composition* GetWorkComposition() { return &gWork; }
uint32_t GetSelFzg(int* turn) {
  if (turn) *turn = gTurn;
  return gSelFzg;
}
// The orientation is reduced to 0 or 1 because button 121 flips it with an exclusive or.
void SetSelFzg(uint32_t id, int turn) {
  gSelFzg = id;
  gTurn = turn ? 1 : 0;
}
int GetComposeListPos() { return gListPos; }
// Only the lower bound is checked here; the upper one depends on the list and is checked when the
// dialog opens.
void SetComposeListPos(int pos) { gListPos = pos < 0 ? 0 : pos; }

uint32_t SumComposeLen(const uint32_t* pairs, int n) {
  uint32_t sum = 0;
  for (int i = 0; pairs && i < n; i++) sum += GetFzgLen(pairs[2 * i]);
  return sum;
}
// Rounds the sum, not each vehicle: two vehicles of length 48 make 96 and take 3 cells, where
// rounding them singly would give 4.
int FzgLenCells(const uint32_t* pairs, int n) { return CellsOf(SumComposeLen(pairs, n)); }

// Returns 1 as soon as a vehicle has length 0, and 2 if none has but some id carries bit 30. The
// order matters: 1 wins even when a bit 30 id came earlier. An empty composition gives 0.
int CheckComposition(const uint32_t* pairs, int n) {
  int r = 0;
  for (int i = 0; pairs && i < n; i++) {
    if (GetFzgLen(pairs[2 * i]) == 0) return 1;
    if (pairs[2 * i] & 0x40000000u) r = 2;
  }
  return r;
}

int CountMarkedFzg(const uint32_t* pairs, int n) {
  int k = 0;
  for (int i = 0; pairs && i < n; i++)
    if (pairs[2 * i + 1] & 0x10) k++;
  return k;
}
int CountMarkedComposeFzg() { return CountMarkedFzg(gWork.pairs, gWork.count); }

// Adds the selected vehicle at the end of the working composition. Results 1 to 4 are refusals
// that leave it unchanged: 1 for the last vehicle's rear end, 2 for the new one's front end, 3 for
// the vehicle count and 4 for the length in cells.
int ComposeAppend() {
  const uint32_t flags = GetFzgFlags(gSelFzg) | (gTurn ? kReversed : 0);
  if (gWork.count > 0) {
    const uint32_t last = gWork.pairs[2 * gWork.count - 1];
    // Flag 2 closes the front end of an unturned vehicle and flag 4 its rear end; turning swaps
    // the two. A vehicle with flag 2 alone is refused unturned behind another one, but accepted
    // when turned, and then nothing more can follow it. The first vehicle is not tested, as it has
    // no neighbour.
    if (((last & 4) && !(last & kReversed)) || ((last & 2) && (last & kReversed))) return 1;
    if (((flags & 2) && !(flags & kReversed)) || ((flags & 4) && (flags & kReversed))) return 2;
  }
  if (gWork.count + 1 > COMPOSE_MAX) return 3;
  const uint32_t len = SumComposeLen(gWork.pairs, gWork.count) + GetFzgLen(gSelFzg);
  if (CellsOf(len) > COMPOSE_CELLS_MAX) return 4;
  gWork.pairs[2 * gWork.count] = gSelFzg;
  gWork.pairs[2 * gWork.count + 1] = flags;
  gWork.count++;
  return 0;
}

// Swaps the pairs from the outside inwards and flips each orientation bit. The same two ends meet
// at each joint afterwards, so joints that ComposeAppend allowed stay allowed, and a second call
// restores the composition.
int ComposeReverseAll() {
  const int n = gWork.count;
  if (n <= 0) return 1;
  for (int i = 0; 2 * i < n; i++) {
    const int j = n - 1 - i;
    uint32_t id = gWork.pairs[2 * i], fl = gWork.pairs[2 * i + 1];
    gWork.pairs[2 * i] = gWork.pairs[2 * j];
    gWork.pairs[2 * i + 1] = gWork.pairs[2 * j + 1] ^ kReversed;
    gWork.pairs[2 * j] = id;
    gWork.pairs[2 * j + 1] = fl ^ kReversed;
    if (i == j) gWork.pairs[2 * i + 1] = fl ^ kReversed;  // the middle vehicle is turned once
  }
  return 0;
}

int ComposeRemoveLast() {
  if (gWork.count <= 0) return 1;
  gWork.count--;
  return 0;
}

// Copies the accepted composition over the working one, whose vehicles are lost. An empty source
// is refused, so this cannot be used to clear the working one.
int ComposeTake() {
  if (gDlgComp.count <= 0) return 1;
  gWork = gDlgComp;
  return 0;
}

// Picks one of four letters from the text: index 0 for no zoom graphic, 1 for zoom 2 only, 2 for
// zoom 4 only, 3 for both. A graphic above the installation's maximum zoom counts as absent, and a
// text shorter than four letters gives a question mark.
wchar_t FzgZoomLetter(uint32_t id) {
  const wchar_t* t = GetText(19099);
  if (wcslen(t) < 4) return L'?';
  const int maxZoom = GetMaxZoom();
  bool z2 = false, z4 = false;
  if (maxZoom >= 2) {
    z2 = GetFzgZoomInfo(id, 2) != nullptr;
    z4 = maxZoom >= 4 && GetFzgZoomInfo(id, 4) != nullptr;
  }
  return t[(z2 ? 1 : 0) + (z4 ? 2 : 0)];
}

// Writes words 0 to 16 of a row. The positions are fixed: EntryId reads the id from words 1 and 2,
// and the type-ahead reads the count from words 8 to 12. Word 7 is zero and an id half may be too,
// so the row cannot be handled as a zero-terminated string.
void MakeFzgListEntry(uint32_t id, wchar_t out[FZG_ENTRY_WORDS]) {
  out[0] = 3;
  out[1] = (wchar_t)(id & 0xFFFF);
  out[2] = (wchar_t)(id >> 16);
  out[3] = 3;
  out[4] = 2;
  out[5] = out[1];
  out[6] = out[2];
  out[7] = 0;
  const int uses = CountFzgUse(id);
  wchar_t n[8];
  // Either form is exactly five characters, which the copy below relies on: 37 becomes three
  // blanks and "37", and 10000 becomes ">9999".
  if (uses > 9999) wcscpy(n, L">9999");
  else swprintf(n, 8, L" %4u", (unsigned)(uses < 0 ? 0 : uses));
  for (int i = 0; i < 5; i++) out[8 + i] = n[i];
  out[13] = 2;
  out[14] = L' ';
  out[15] = FzgZoomLetter(id);
  out[16] = 0;
}

// Writes the rows of one vehicle set after another, followed by two zero words, and returns the
// number of rows. A set that does not fit is left out whole and ends the list; the rows before it
// stay usable. Ids of 0 are skipped, so the result can be below the sum of the counts.
int BuildFzgList(wchar_t* buf, int size, int messages) {
  if (!buf || size < 2) return 0;
  int used = 0, entries = 0;
  for (uint32_t set = GetFirstFzgSatz(); set;) {
    int count = 0;
    uint32_t next = 0;
    wchar_t name[33];
    if (!GetFzgSatzInfo(set, &count, &next, name)) break;
    // Reckoned at 21 words a vehicle, so the two closing words always stay free.
    if (count < 0 || count * 21 + used >= size) {
      if (messages) NoteBox(492, 8005);
      break;
    }
    for (int i = 0; i < count; i++) {
      const uint32_t id = GetFzgIdByIndex(set, i);
      if (!id) continue;
      MakeFzgListEntry(id, buf + used);
      used += FZG_ENTRY_WORDS;
      entries++;
    }
    set = next;
  }
  buf[used] = 0;
  buf[used + 1] = 0;
  return entries;
}

// Gives the left edge of each vehicle in both rows. The upper row adds up lengths from the left;
// the lower one shows the train from its other side, with the first vehicle at the right. Either
// array may be null, and with n at 0 or below neither is written.
void ComposeStripPositions(const uint32_t* pairs, int n, int* upper, int* lower) {
  if (!pairs || n <= 0) return;
  const int total = (int)SumComposeLen(pairs, n);
  const int lastLen = (int)GetFzgLen(pairs[2 * (n - 1)]);
  int before = 0;
  // Pictures are whole cells wide, and in the lower row the unused part lies on the left. The
  // padding of the last vehicle is added up front so that it starts at exactly 0: lengths 32 and
  // 48 give a start of 80 + 16 = 96 and lower positions 64 and 0.
  int start = total + (32 - lastLen % 32) % 32;
  for (int i = 0; i < n; i++) {
    const int len = (int)GetFzgLen(pairs[2 * i]);
    if (upper) upper[i] = before;
    if (lower) lower[i] = start - len - (32 - len % 32) % 32;
    before += len;
    start -= len;
  }
}

void DrawZugStrip(HWND dlg) {
  // A vehicle without a length cannot be placed, so the whole accepted composition is emptied.
  // Painting can thus change gDlgComp.
  if (CheckComposition(gDlgComp.pairs, gDlgComp.count) == 1) gDlgComp.count = 0;
  HDC dc = GetDC(dlg);
  if (!dc) return;
  PaintStrip(dc, dlg, gDlgComp, false);
  ReleaseDC(dlg, dc);
}

void DrawComposeStrip(HDC dc, HWND dlg) { PaintStrip(dc, dlg, gWork, true); }

namespace {

/**
 * The inside of a framed panel: what is drawn straight into the dialog on a selection must leave the
 * frame control's line standing.
 */
int PanelRect(HWND dlg, int control, RECT* f) {
  const int rc = GetCtlRect(dlg, control, f);
  if (rc == 0) InflateRect(f, -1, -1);
  return rc;
}

}  // namespace

// Shows both sides of the vehicle one above the other and then its two ends, with s as the scale.
// Id 0 leaves the panel with its marks and texts but no pictures.
void DrawFzgPreview(HDC dc, HWND dlg, uint32_t id, int s, int turned) {
  RECT f;
  if (PanelRect(dlg, 280, &f) != 0 || s < 1) return;
  FillRectColour(dc, f, Tn(0));
  const uint32_t fzgFlags = GetFzgFlags(id);
  const int cells = CellsOf(GetFzgLen(id));
  const int capacity = (f.right - f.left - 16) / (32 * s);
  HFONT font = GetHFontFixS();
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  if (cells >= capacity) TextAt(dc, f.right - 4, f.bottom - 18, GetText(19024), Pal(15), Pal(4), TA_RIGHT);
  // A flags value of all ones means there are no flags for the id; taken literally it would switch
  // on every mark below.
  const uint32_t flags = (fzgFlags == 0xFFFFFFFFu ? 0 : fzgFlags) | (turned ? kReversed : 0);
  const int rowH = 16 * s + 3;
  const int x0 = f.left + 12, y0 = f.top + 4;
  DrawCharCell(dc, f.left + 2, y0, 31, Tn(8), Tn(9));
  DrawCharCell(dc, f.left + 2, y0 + rowH, 30, Tn(8), Tn(9));
  const int picW = (cells < capacity ? cells : capacity) * 32 * s;
  const int endX = x0 + picW + 8;
  DrawCharCell(dc, endX, y0, 29, Tn(8), Tn(9));
  DrawCharCell(dc, endX + 16 * s + 8, y0, 28, Tn(8), Tn(9));
  const int textX = endX + 2 * (16 * s + 8);
  TextAt(dc, textX, y0, GetText((flags & 0x10) ? 19322 : 19323), Tn(46), Tn(0));
  if (flags & 6) {
    // Turning exchanges the two texts: flag 2 alone gives 19320 unturned and 19321 turned, flag 4
    // alone the reverse.
    const bool one = ((flags & 2) != 0) != (turned != 0);
    TextAt(dc, textX, y0 + 16, GetText(one ? 19320 : 19321), Tn(46), Tn(0));
  }
  // Without flag 8 both direction marks appear, 31 and then 30. With it a single one is left, 31
  // unturned or 30 turned.
  DrawCharCell(dc, textX, y0 + 34, ((flags & 8) && turned) ? 30 : 31, Tn(46), Tn(0));
  DrawCharCell(dc, textX + 8, y0 + 34, (flags & 8) ? ' ' : 30, Tn(46), Tn(0));
  if (old) SelectObject(dc, old);
  if (!id) return;
  HRGN clip = CreateRectRgn(f.left, f.top, f.right, f.bottom);
  SelectClipRgn(dc, clip);
  const int rev = turned ? (int)kReversed : 0;
  DrawFzgIcon(dc, x0, y0 + 16, cells, s, id, 4 | rev);
  DrawFzgIcon(dc, x0, y0 + 16 + rowH, cells, s, id, 8 | rev);
  DrawFzgEndIcon(dc, endX, y0 + 16 + rowH, s, id, 1 | rev);
  DrawFzgEndIcon(dc, endX + 16 * s + 8, y0 + 16 + rowH, s, id, 2 | rev);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

namespace {

bool ExtIsNfz(const wchar_t* name) {
  const wchar_t* dot = wcsrchr(name, L'.');
  if (!dot) return false;
  const wchar_t* e = dot + 1;
  while (*e == L' ') e++;
  return _wcsicmp(e, L"nfz") == 0;
}

// The block is laid out for the given number of slots even if fewer lines are drawn, and a null
// line leaves its slot blank. With 120 pixels, 6 slots and a line height of 16, the step is 20 and
// the first line starts (120 - 100 - 16) / 2 = 2 pixels down.
void CentredLines(HDC dc, const RECT& f, const wchar_t* const* lines, int n, int slots) {
  FillRectColour(dc, f, Tn(0));
  if (slots < 1) slots = 1;
  // Lines a font's height apart at least, the block centred in the panel.
  SIZE line = {0, 0};
  // Measures the font selected in the DC, so the caller has to select it first, as DrawFzgInfo
  // does.
  NuGetTextExtentPoint32(dc, L"M", 1, &line);
  const int inner = f.bottom - f.top;
  const int step = std::max<int>(inner / slots, line.cy);
  const int top = f.top + std::max<int>(0, (inner - step * (slots - 1) - (int)line.cy) / 2);
  for (int i = 0; i < n; i++)
    if (lines[i]) TextAt(dc, (f.left + f.right) / 2, top + i * step, lines[i], Tn(54), Tn(0), TA_CENTER);
}

void ZoomFrame(HDC dc, HWND dlg, uint32_t id, int control, int zoom) {
  RECT f;
  if (PanelRect(dlg, control, &f) != 0) return;
  wchar_t line1[400] = L"", note[300] = L"";
  const wchar_t* line2 = nullptr;
  // Ids with bit 30 get a single message; no file name is built for them and the second line stays
  // null.
  if (id & 0x40000000u) {
    wcscpy(line1, GetText(19364));
  } else {
    wchar_t name[260] = L"";
    MakeFzgGrafikName(id, name, zoom);
    const uint32_t flags = GetFzgFlags(id);
    const wchar_t* info = GetFzgZoomInfo(id, zoom);
    const uint32_t bundle = zoom == 2 ? 0x2000 : 0x4000;
    if (info && flags != 0xFFFFFFFFu && !(flags & 0x1000))
      swprintf(note, 300, L"(%ls)", (flags & bundle) ? (zoom == 2 ? L"zorv.fz2" : L"zorv.fz4") : GetText(19367));
    swprintf(line1, 400, L"%ls \"%ls\" %ls", GetText(zoom == 2 ? 19362 : 19368), name, note);
    // A maximum zoom below this panel's is reported first, whether or not the vehicle has a
    // graphic for it.
    if (GetMaxZoom() < zoom) line2 = GetText(zoom == 2 ? 19366 : 19369);
    else line2 = info ? info : GetText(19363);
  }
  const wchar_t* lines[2] = {line1, line2};
  CentredLines(dc, f, lines, 2, 2);
}

}  // namespace

void DrawFzgInfo(HDC dc, HWND dlg, uint32_t id) {
  RECT f;
  HFONT font = GetHFontFixS();
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  if (PanelRect(dlg, 281, &f) == 0) {
    const wchar_t* texts[5] = {};
    GetFzgTexte(id, texts);
    wchar_t source[400];
    if (id & 0x80000000u) {
      // The set number is taken from the id: 0x80000150 without its top bit is 336, shifted by 4
      // it is 21, and 21 / 10 + 1 = 3. The file name is asked for with 3, while the text shows 2.
      const unsigned n = ((id & 0x7FFFFFFFu) >> 4) / 10 + 1;
      wchar_t file[300] = L"";
      GetFzgSetFileName((int)n, file);
      swprintf(source, 400, ExtIsNfz(file) ? L"%ls%u \"%ls\"+\".uzz\"" : L"%ls%u \"%ls\"", GetText(19361), n - 1,
               file);
    } else if (id & 0x40000000u) {
      wcscpy(source, GetText(19365));
    } else {
      swprintf(source, 400, L"%ls: \"%ls\"", GetText(19360), L"zorv.fzg");
    }
    const wchar_t* lines[6] = {texts[0], texts[1], texts[2], texts[3], texts[4], source};
    CentredLines(dc, f, lines, 6, 6);
  }
  ZoomFrame(dc, dlg, id, 282, 2);
  ZoomFrame(dc, dlg, id, 283, 4);
  if (old) SelectObject(dc, old);
}

INT_PTR CALLBACK DlgF_EditZugg(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgF_Einfach(hwnd, msg, wp, lp);
      HWND list = GetDlgItem(hwnd, 590);
      if (list) {
        NuSendMessage(list, LB_RESETCONTENT, 0, 0);
        // The rows are added as empty strings because drawing and selection find their data in
        // gList by row index. The list box must therefore keep exactly the order of gList.
        for (int i = 0; i < gListEntries; i++) NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)L"");
        int pos = gListPos;
        if (pos < 0 || pos >= gListEntries) pos = 0;
        if (gListEntries > 0) {
          NuSendMessage(list, LB_SETCURSEL, (WPARAM)pos, 0);
          gListPos = pos;
          // The remembered row decides the selection, even over a vehicle selected before. The
          // orientation survives only if both are the same vehicle.
          uint32_t id = EntryId(gList + pos * FZG_ENTRY_WORDS);
          if (id != gSelFzg) gSelFzg = id, gTurn = 0;
        }
      }
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == 590) {
        if (code == LBN_DBLCLK) DoAppend(hwnd);
        else if (code == LBN_SELCHANGE) SelectListRow(hwnd);
        return TRUE;
      }
      // These ids go to the common handler. Button 120 is among them because ComposeZug deals with
      // it after the dialog has ended.
      if (id == 1 || id == 2 || id == 120 || id == 100) return DlgF_Einfach(hwnd, msg, wp, lp);
      if (id >= 121 && id <= 126) DoCommand(hwnd, id);
      return TRUE;
    }
    case kDlgKey:
      if (wp == VK_INSERT) DoAppend(hwnd);
      else if (wp == VK_DELETE) DoCommand(hwnd, 123);
      else if (wp == VK_F9) DoCommand(hwnd, 121);
      return TRUE;
    case WM_PAINT: {
      // The common handler has to paint first; the strip, preview and texts are drawn over the
      // dialog afterwards.
      DlgF_Einfach(hwnd, msg, wp, lp);
      RepaintAll(hwnd);
      return TRUE;
    }
    case WM_CHARTOITEM: {
      HWND list = GetDlgItem(hwnd, 590);
      if ((HWND)lp != list || gListEntries <= 0) break;
      // Type-ahead over what a row shows first: its count of uses.
      const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
      const int row = NextRowByLetter(gListEntries, sel, (wchar_t)LOWORD(wp), [](int r) {
        const wchar_t* e = gList + r * FZG_ENTRY_WORDS + 8;
        int i = 0;
        while (i < 5 && e[i] == L' ') i++;
        // Leading blanks are passed over, so a row showing "   37" is found by typing 3.
        return i < 5 ? e[i] : L'\0';
      });
      if (row >= 0) {
        NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
        SelectListRow(hwnd);
      }
      // -2 tells the list box that the selection has been dealt with, so it does no search of its
      // own.
      return (INT_PTR)-2;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (m && m->CtlID == 590) {
        m->itemHeight = 17;
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d && d->CtlID == 590) {
        DrawListEntry(d);
        return TRUE;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

// Runs the composition dialog until it is confirmed or cancelled. Returns 1 after the working
// composition was copied into the accepted one, otherwise 0 with the accepted one unchanged.
int ComposeZug() {
  if (CheckComposition(gWork.pairs, gWork.count) == 1) gWork.count = 0;
  if (CountFzgSaetze(nullptr, nullptr, nullptr) == 0) {
    wchar_t caption[MSG_TITLE_CAP];
    wcsncpy(caption, GetText(8020), MSG_TITLE_CAP - 1);
    caption[MSG_TITLE_CAP - 1] = 0;
    if (MsgDialog(GetText(19071), caption, 429, MSG_QUESTION) != MSG_YES) return 0;
    CmdFzgSatzWahl();
    if (CountFzgSaetze(nullptr, nullptr, nullptr) == 0) return 0;
  }
  for (;;) {
    // Counted anew on each pass, because the set choice behind button 120 can change the vehicles.
    // 100 vehicles give 101 * 21 + 2 = 2123 words.
    const int vehicles = CountFzgSaetze(nullptr, nullptr, nullptr);
    int size = (vehicles + 1) * 21 + 2;
    wchar_t* buf = static_cast<wchar_t*>(MemAlloc((int32_t)((size_t)size * sizeof(wchar_t))));
    wchar_t fallback[FZG_LIST_FALLBACK];
    if (!buf) {
      // If the allocation fails, a buffer on the stack takes over and the list may end early. It
      // must not reach MemFree, hence the comparison after the dialog.
      buf = fallback;
      size = FZG_LIST_FALLBACK;
    }
    gListEntries = BuildFzgList(buf, size, 1);
    gList = buf;
    if (gListEntries > 0) {
      bool found = false;
      for (int i = 0; i < gListEntries && !found; i++) found = EntryId(buf + i * FZG_ENTRY_WORDS) == gSelFzg;
      if (!found) gSelFzg = EntryId(buf), gTurn = 0;
    }
    OptDesc d;
    d.Caption(19440, kHelpCompose, -1);
    d.Static(190, 19441);
    d.Static(191, 19442);
    d.Static(192, 19451);
    d.Static(193, 19452);
    d.TextOn(120, 19443);
    d.TextOn(121, 19445);
    d.TextOn(122, 19446);
    d.TextOn(123, 19447);
    d.TextOn(124, 19448);
    d.TextOn(125, 19449);
    if (gDlgComp.count > 0) d.TextOn(126, 19450);
    else d.TextOff(126, 19450);
    d.OkHelpCancel();
    const int r = RunOptDialog(nullptr, 107, DlgF_EditZugg, d.get());
    // Cleared before the buffer is released, so that no later drawing or selection reaches freed
    // memory.
    gList = nullptr;
    gListEntries = 0;
    if (buf != fallback) MemFree(buf);
    if (r == 1) return 0;  // Cancel
    if (r == 120) {
      // After a changed choice the old row number may stand for another vehicle, so the list
      // starts at the top again.
      if (CmdFzgSatzWahl()) gListPos = 0;
      continue;
    }
    // Here 2 confirms and 1 cancels, the reverse of the Windows values IDOK and IDCANCEL. Other
    // results reopen the dialog with the working composition kept.
    if (r != 2) continue;
    if (gWork.count == 0) {
      wchar_t caption[MSG_TITLE_CAP];
      wcsncpy(caption, GetText(8020), MSG_TITLE_CAP - 1);
      caption[MSG_TITLE_CAP - 1] = 0;
      if (MsgDialog(GetText(19074), caption, 467, MSG_QUESTION) != MSG_YES) continue;
      // Agreeing to the question takes the selected vehicle as the whole composition; if it is
      // refused, the dialog opens again.
      if (ComposeAppend() != 0) {
        PlayClick();
        continue;
      }
    }
    // Without a vehicle that has flag 0x10 the composition is accepted only after a question; any
    // answer but yes returns to the dialog.
    if (CountMarkedComposeFzg() == 0 && AskBox(468, GetText(19044), 0) != MSG_YES) continue;
    gDlgComp = gWork;
    return 1;
  }
}
