/** @file dlg_replace.cpp The element variant chooser (dialog 12) and the symbol chooser (dialog 11). */
#include "dialogs/dlg_replace.h"

#include <vector>

#include "dialogs/optdlg.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "network/edflags.h"
#include "views/blockmark.h"
#include "views/palchoose.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

const int kIeeDlg = 11, kIebDlg = 12;
const int kIebMax = 5000, kIeeMax = 20000;
const int kPage = 10;  // chooser entries a page

struct Box {
  int x1, y1, z1, x2, y2, z2;
};
/** The options of one replacement: the variant chosen and what takes part. */
struct Repl {
  int type;  // signal element type
  int exact;
  uint32_t dirMask, code, classMask;
  int newV, oldV;
};

// The seven element kinds in the order the cell is tested.
int SigSym(uint32_t c, int* lo, int* hi) { return SigElemType((CellCode)c, lo, hi) != 0; }
int SigVariant(int x, int y, int z) {
  return SigElemType(GetCellCode(x, y, z)) == 10 ? GetSigElemState10(x, y, z) : GetSigElemState(x, y, z, nullptr, 1);
}
int SigReplace(const Box& b, const Repl& r) {
  return SetSigElemStatesInBox(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.type, r.exact, r.dirMask, (CellCode)r.code,
                               r.classMask, r.newV, r.oldV);
}
int HstKind(int x, int y, int z) { return GetHstKind(x, y, z, 1); }
int HstReplace(const Box& b, const Repl& r) {
  return ReplaceHstForms(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.exact, r.dirMask, r.code, r.classMask, r.oldV, r.newV);
}
int TpReplace(const Box& b, const Repl& r) {
  return ReplaceTpForms(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.exact, r.dirMask, r.code, r.classMask, r.oldV, r.newV);
}
int LfstKind(int x, int y, int z) { return GetLfstKind(x, y, z, 1); }
int LfstReplace(const Box& b, const Repl& r) {
  return ReplaceLfstForms(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.exact, r.dirMask, r.code, r.classMask, r.oldV, r.newV);
}
int RpKind(int x, int y, int z) { return GetRpKind(x, y, z, 1); }
int RpReplace(const Box& b, const Repl& r) {
  return SetRpKindInBlock(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.oldV, r.newV, r.exact, r.dirMask, r.code, r.classMask);
}
int SoundPReplace(const Box& b, const Repl& r) {
  return ReplaceSoundPForms(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.exact, r.dirMask, r.code, r.classMask, r.oldV, r.newV);
}
int PrellReplace(const Box& b, const Repl& r) {
  return SetPrellKindsInBox(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, r.exact, r.dirMask, r.code, r.classMask, r.newV, r.oldV);
}

struct ElemKind {
  int (*isSym)(uint32_t code, int* lo, int* hi);
  int (*variant)(int x, int y, int z);
  int (*replace)(const Box& b, const Repl& r);
};
const ElemKind kKinds[] = {
    {SigSym, SigVariant, SigReplace},         {IsHstSym, HstKind, HstReplace},
    {IsTpSym, GetTpPosVal, TpReplace},        {IsLfstSym, LfstKind, LfstReplace},
    {IsRpSym, RpKind, RpReplace},             {IsSoundPSym, GetSoundPKind, SoundPReplace},
    {IsPrellSym, GetPrellKind, PrellReplace},
};
const int kSigKind = 0;

// The class-mask boxes 470..473 and their bits.
const uint32_t kClassBox[4] = {IEB_CLASS0, IEB_CLASS1, IEB_CLASS3, IEB_CLASS2};

IebChoice gIeb = {};
uint32_t gIee = CC_EMPTY;

int NoReplace(int, int, int, int, int, int, uint32_t, uint32_t, int) { return 1; }
ReplaceCodesFn gReplaceCodes = NoReplace;

/** The active view, null when none. */
EditView* ActiveView() { return GetEditView(GetActiveView()); }

/** The region of button 120: the block when it is shown, else the layout's extent. */
Box WideRegion() {
  Box b = {};
  if (BlockMode(3) == 1) GetBlock(&b.x1, &b.y1, &b.z1, &b.x2, &b.y2, &b.z2);
  else GetLayoutExtent(&b.x1, &b.y1, &b.z1, &b.x2, &b.y2, &b.z2, 0);
  return b;
}

/** The chooser's region: the cursor cell (OK) or the wide region (120). */
Box RegionFor(int rc, const EditView* v) {
  if (rc == 120) return WideRegion();
  return Box{v->cursorX, v->cursorY, v->level, v->cursorX, v->cursorY, v->level};
}

/** The button of the wide region with its text by whether the block is shown. */
void WideButton(OptDesc* d) { d->TextOn(120, BlockMode(3) == 1 ? 20410 : 20411); }

// Each preview names its symbol's picture file in a static beside it: the cursor's symbol in 201, the chosen
// one in 202 (one static for both would show the chosen symbol's name beside the cursor's symbol).
const int kCursorName = 201, kChosenName = 202;

/** The previews of a chooser: the cursor cell's symbol in its current state and the chooser over the entries. */
void ChooserPreviews(OptDesc* d, uint32_t c, uint32_t state, const std::vector<uint32_t>& entries, int sel) {
  d->Preview(540, 12, 20, c, state);
  d->PreviewName(540, kCursorName);
  d->Static(191, 20402);
  d->PreviewSel(340, 12, 60, 0, entries.data(), (int)entries.size(), sel, kPage);
  d->PreviewName(340, kChosenName);
}

}  // namespace

IebChoice GetIebChoice() { return gIeb; }
uint32_t GetIeeChoice() { return gIee; }
void ResetReplaceChoices() {
  gIeb = IebChoice{};
  gIee = CC_EMPTY;
}

ReplaceCodesFn SetReplaceCodesHook(ReplaceCodesFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  ReplaceCodesFn old = gReplaceCodes == NoReplace ? nullptr : gReplaceCodes;
  gReplaceCodes = fn ? fn : NoReplace;
  return old;
}

int WaehleElementIEB() {
  EditView* v = ActiveView();
  if (!v) return 2;
  const int x = v->cursorX, y = v->cursorY, z = v->level;
  const uint32_t c = GetCellCode(x, y, z);
  int kind = -1;
  for (int k = 0; k < (int)(sizeof kKinds / sizeof kKinds[0]) && kind < 0; k++)
    if (kKinds[k].isSym(c, nullptr, nullptr)) kind = k;
  if (kind < 0) return 1;
  const ElemKind& ek = kKinds[kind];
  const int current = ek.variant(x, y, z);
  const int type = kind == kSigKind ? SigElemType((CellCode)c) : 0;
  // A remembered choice carries over only to a symbol of the same kind and code class.
  const uint32_t r0 = gIeb.code;
  const bool keep = r0 && GetCodeKlasse(r0) == GetCodeKlasse(c) && ek.isSym(r0, nullptr, nullptr) &&
                    (kind != kSigKind || SigElemType((CellCode)r0) == type);
  uint32_t R = keep ? r0 : c;
  int V = keep ? gIeb.variant : current;

  int lo = 0, hi = -1;
  ek.isSym(R, &lo, &hi);
  std::vector<uint32_t> entries;
  for (long long k = lo; k <= hi; k++) {
    if ((int)entries.size() >= kIebMax) {
      TraceBox(L"DIALK.IEB.Ueberlauf?");
      break;
    }
    entries.push_back((uint32_t)k << 16 | R);
  }
  if (entries.empty()) entries.push_back((uint32_t)V << 16 | R);
  int sel = 0;
  for (size_t i = 0; i < entries.size(); i++)
    if (entries[i] == ((uint32_t)V << 16 | R)) sel = (int)i;

  OptDesc d;
  d.Caption(20420, 41213, 340);
  d.Static(190, 20401);
  d.Cell(36, 22, c);  // the cell as the track plan shows it, beside the symbol
  ChooserPreviews(&d, c, (uint32_t)current, entries, sel);
  d.Static(192, 20430);
  d.Button(DLG_RADIO, 400, 20431, gIeb.dirMask != 255);
  d.Button(DLG_RADIO, 401, 20432, gIeb.dirMask == 255);
  d.Static(193, 20440);
  d.Button(DLG_RADIO, 402, 20441, !gIeb.exact);
  d.Button(DLG_RADIO, 403, 20442, gIeb.exact != 0);
  d.Static(194, 20450);
  d.Button(DLG_RADIO, 407, 20451, gIeb.classMask == 0);
  d.Button(DLG_RADIO, 408, 20452, gIeb.classMask != 0);
  for (int i = 0; i < 4; i++) d.Button(DLG_CHECK, 470 + i, (uint16_t)(20456 + i), (gIeb.classMask & kClassBox[i]) != 0);
  d.StdButton(DLG_OK);
  WideButton(&d);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  const int rc = RunOptDialog(nullptr, kIebDlg, DlgF_Einfach, d.get());
  if (rc != 2 && rc != 120) return 0;

  int idx = d.PreviewIndex(340);
  if (idx < 0 || idx >= (int)entries.size()) idx = sel;
  R = entries[(size_t)idx] & 0xFFFF;
  V = (int)(entries[(size_t)idx] >> 16);
  gIeb.code = R;
  gIeb.variant = V;
  gIeb.dirMask = d.Checked(401) ? 255 : 1u << (R & 7);
  gIeb.exact = d.Checked(403) ? 1 : 0;
  gIeb.classMask = 0;
  if (!d.Checked(407))
    for (int i = 0; i < 4; i++)
      if (d.Checked(470 + i)) gIeb.classMask |= kClassBox[i];

  const Repl r = {type, gIeb.exact, gIeb.dirMask, R, gIeb.classMask, V, current};
  if (ek.replace(RegionFor(rc, v), r) <= 0) {
    NoteBox(566, 20021);
  } else {
    RedrawWindows(2);
    SetModified();
  }
  return 0;
}

int WaehleElementIEE() {
  EditView* v = ActiveView();
  if (!v) return 2;
  const uint32_t c = GetCellCode(v->cursorX, v->cursorY, v->level);
  // The empty cell is no symbol to replace: every empty cell of the layout would be filled.
  if (!((c > CC_EMPTY && c <= 0xFFFF) || (c >= CC_GRAFIK && c <= 0x3907))) return 1;
  if (gIee == CC_EMPTY) gIee = c;
  std::vector<uint32_t> entries(kIeeMax);
  const int n = ListPaletteCodes(entries.data(), kIeeMax);
  if (n >= kIeeMax) TraceBox(L"DIALK.IEE.Ueberlauf?");
  entries.resize(n > 0 ? (size_t)n : 1, CC_EMPTY);
  int sel = 0;
  for (size_t i = 0; i < entries.size(); i++)
    if ((entries[i] & 0xFFFF) == (gIee & 0xFFFF)) {
      sel = (int)i;
      break;
    }
  OptDesc d;
  d.Caption(20400, 41212, 340);
  d.Static(190, 20401);
  ChooserPreviews(&d, c, 0, entries, sel);
  d.StdButton(DLG_OK);
  WideButton(&d);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  const int rc = RunOptDialog(nullptr, kIeeDlg, DlgF_Einfach, d.get());
  if (rc != 2 && rc != 120) return 0;
  int idx = d.PreviewIndex(340);
  if (idx < 0 || idx >= (int)entries.size()) idx = sel;
  gIee = entries[(size_t)idx];
  const Box b = RegionFor(rc, v);
  // The entry's high word is its preview variant, no part of the code. Anything but a replacement done
  // (nothing found, or a code the replacement refuses) changed nothing.
  if (gReplaceCodes(b.x1, b.y1, b.z1, b.x2, b.y2, b.z2, c, gIee & 0xFFFF, 0) != 0) NoteBox(553, 20021);
  return 0;
}

void ReplaceAtCursorCmd() {
  if (WaehleElementIEB() == 1) WaehleElementIEE();
}
