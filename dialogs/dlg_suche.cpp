/** @file dlg_suche.cpp Finding layout texts and elements, the search history and the search options. */
#include "dialogs/dlg_suche.h"

#include <cstdint>
#include <cwchar>

#include "dialogs/optdlg.h"
#include "network/netz.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "views/palette.h"
#include "views/search.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {
const int kTextMax = 32;
wchar_t gHist[SUCH_HIST_MAX][kTextMax + 1];
unsigned gElemOpt = 1;
unsigned gTextOpt = STO_LAYOUT;
int gLastKind = 0;  // 1 text, 2 element

const int kTextDlg = 18, kElemDlg = 20;
const int kKeys = FIND_CODES;
// Where dialog 20 paints the previews of keys 0..9 (dialog units; the template leaves room below each box).
const int kPreviewX = 12, kPreviewDX = 28, kPreviewY = 34;

/** The active edit window and its view; false when none is active. */
bool ActiveWindow(int* w, EditView** v) {
  *w = GetActiveView();
  *v = GetEditView(*w);
  return *v != nullptr;
}

/**
 * Shows "not found" after a search that started at the beginning, or asks whether to search again
 * from there: true for that second search.
 */
bool AskFromStart(bool fromStart, int noteNo, uint32_t noteText, int askNo, uint32_t askText) {
  if (fromStart) {
    NoteBox(noteNo, noteText);
    return false;
  }
  return MsgDialog(GetText(askText), GetText(8020), askNo, MSG_QUESTION) == MSG_YES;
}

/** The text search flags of `StrStr2` from the option word. */
int TextSearchFlags(unsigned opt) {
  return (opt & STO_CASE ? 0 : SSTR_NOCASE) | (opt & STO_EQUIV ? SSTR_FOLD : 0) | (opt & STO_WORDS ? SSTR_WORD : 0);
}

/** Reads dialog 18; false when it was not ended with OK or the text is empty. */
bool AskSearchText() {
  wchar_t text[kTextMax + 1];
  wcscpy(text, gHist[0]);
  const wchar_t* entries[SUCH_HIST_MAX];
  int n = 0;
  for (auto& h : gHist)
    if (h[0]) entries[n++] = h;
  const unsigned opt = gTextOpt;
  OptDesc d;
  d.Caption(18540, 41021, 600);
  d.Static(190, 18541);
  d.Combo(600, text, kTextMax + 1, entries, n, n ? 0 : -1);
  d.Static(191, 18542);
  d.Button(DLG_RADIO, 400, 18543, (opt & STO_LAYOUT) != 0);
  d.Button(DLG_RADIO, 401, 18544, !(opt & STO_LAYOUT));
  d.Static(192, 18542);
  d.Button(DLG_RADIO, 402, 18546, !(opt & STO_FROM_START));
  d.Button(DLG_RADIO, 403, 18547, (opt & STO_FROM_START) != 0);
  d.Button(DLG_CHECK, 470, 18560, (opt & STO_CASE) != 0);
  d.Button(DLG_CHECK, 471, 18561, (opt & STO_EQUIV) != 0);
  d.Button(DLG_CHECK, 472, 18562, (opt & STO_WORDS) != 0);
  d.OkHelpCancel();
  if (RunOptDialog(nullptr, kTextDlg, DlgF_Einfach, d.get()) != 2) return false;
  gLastKind = 1;
  gTextOpt = (d.Checked(400) ? STO_LAYOUT : 2) | (d.Checked(403) ? STO_FROM_START : 0) | (d.Checked(470) ? STO_CASE : 0) |
             (d.Checked(471) ? STO_EQUIV : 0) | (d.Checked(472) ? STO_WORDS : 0);
  const wchar_t* t = text;
  for (int i = 0; i < kTextMax + 1 && *t >= 1 && *t <= 32; i++) t++;
  if (!*t) return false;
  AddSuchText(t);
  return true;
}

/** Reads dialog 20 with the ten key symbols; false unless it ended with OK. */
bool AskSearchElement(const uint32_t* codes) {
  const unsigned opt = gElemOpt;
  OptDesc d;
  d.Caption(18552, 41044, 1);
  d.Static(190, 18553);
  for (int k = 0; k < kKeys; k++)
    d.Button(DLG_CHECK, 470 + k, (uint16_t)(18530 + k), (opt >> k & 1) && codes[k] != CC_EMPTY);
  // Each key's symbol as the palette shows it: state 0 lies outside the range of some element symbols.
  for (int k = 0; k < kKeys; k++)
    d.Preview(540 + k, kPreviewX + k * kPreviewDX, kPreviewY, codes[k], (uint32_t)KindDefaultVariant(codes[k]));
  d.Static(191, 18542);
  d.Button(DLG_RADIO, 400, 18546, !(gTextOpt & STO_FROM_START));
  d.Button(DLG_RADIO, 401, 18547, (gTextOpt & STO_FROM_START) != 0);
  d.Button(DLG_CHECK, 480, 18556, (opt & FIND_ANY_VARIANT) != 0);
  d.Button(DLG_CHECK, 481, 18557, !(opt & FIND_STATE));
  d.Button(DLG_CHECK, 482, 18558, (opt & FIND_ANY_BIT0) != 0);
  d.Button(DLG_CHECK, 483, 18559, (opt & FIND_ONE_LEVEL) != 0);
  d.OkHelpCancel();
  if (RunOptDialog(nullptr, kElemDlg, DlgF_Einfach, d.get()) != 2) return false;
  gLastKind = 2;
  unsigned word = 0;
  for (int k = 0; k < kKeys; k++)
    if (d.Checked(470 + k) && codes[k] != CC_EMPTY) word |= 1u << k;
  if (d.Checked(480)) word |= FIND_ANY_VARIANT;
  if (!d.Checked(481)) word |= FIND_STATE;
  if (d.Checked(482)) word |= FIND_ANY_BIT0;
  if (d.Checked(483)) word |= FIND_ONE_LEVEL;
  gElemOpt = word;
  gTextOpt = (gTextOpt & ~(unsigned)STO_FROM_START) | (d.Checked(401) ? STO_FROM_START : 0);
  return true;
}

}  // namespace

void SucheText(int mode) {
  int w;
  EditView* v;
  if (!ActiveWindow(&w, &v)) return;
  if (mode == 1 && !AskSearchText()) return;
  bool fromStart = mode == 1 && (gTextOpt & STO_FROM_START);
  const wchar_t* text = gHist[0];
  if (!*text) return;
  const int flags = TextSearchFlags(gTextOpt);
  for (;;) {
    int x = v->cursorX, y = v->cursorY, z = v->level;
    if (fromStart) x = -1, y = 0, z = 0;
    InfoBoxOpen(GetText(18548), GetText(18540), 5, 1);
    const int found = gTextOpt & STO_LAYOUT ? FindNextText(&x, &y, &z, flags, text) : InfoSearchText(&x, &y, &z, flags, text);
    InfoBoxClose();
    if (found) {
      GotoPos(w, x, y, z);
      return;
    }
    if (!AskFromStart(fromStart, 375, 18550, 374, 18551)) return;
    fromStart = true;
  }
}

void SucheElement(int mode) {
  int w;
  EditView* v;
  if (!ActiveWindow(&w, &v)) return;
  uint32_t codes[kKeys];
  GetPaletteCodes(codes);
  if (mode == 1 && !AskSearchElement(codes)) return;
  bool fromStart = mode == 1 && (gTextOpt & STO_FROM_START);
  for (;;) {
    int x = v->cursorX, y = v->cursorY, z = v->level;
    if (fromStart) x = -1, y = 0, z = gElemOpt & FIND_ONE_LEVEL ? v->level : 0;
    InfoBoxOpen(GetText(18548), GetText(18552), 5, 1);
    const int found = FindNextSym(&x, &y, &z, (int)gElemOpt, codes);
    InfoBoxClose();
    if (found) {
      GotoPos(w, x, y, z);
      return;
    }
    if (!AskFromStart(fromStart, 399, 18554, 398, 18555)) return;
    fromStart = true;
  }
}

void SucheWeiter() {
  if (gLastKind == 1) SucheText(2);
  else if (gLastKind == 2) SucheElement(2);
}

int GetSuchKind() { return gLastKind; }

const wchar_t* GetSuchText(int n) { return n >= 0 && n < SUCH_HIST_MAX ? gHist[n] : nullptr; }

void AddSuchText(const wchar_t* text) {
  if (!text) {
    for (auto& e : gHist) e[0] = 0;
    return;
  }
  for (int i = 0; i < 33 && *text >= 1 && *text <= 32; i++) text++;
  if (!*text) return;
  int k = SUCH_HIST_MAX - 1;  // no equal entry: the last one drops out
  for (int i = 0; i < SUCH_HIST_MAX; i++) {
    if (gHist[i][0] && StrCmpEx(gHist[i], text, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0) {
      k = i;
      break;
    }
  }
  for (int i = k; i > 0; i--) wcscpy(gHist[i], gHist[i - 1]);
  wcsncpy(gHist[0], text, kTextMax);
  gHist[0][kTextMax] = 0;
}

unsigned GetSuchElemOpt() { return gElemOpt; }
void SetSuchElemOpt(unsigned word) { gElemOpt = word; }
unsigned GetSuchTextOpt() { return gTextOpt; }
void SetSuchTextOpt(unsigned bits) { gTextOpt = bits; }
