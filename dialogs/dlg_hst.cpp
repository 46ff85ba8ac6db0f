/** @file dlg_hst.cpp The stop dialog, its choice-list text, and the pieces the four element dialogs share. */
#include "dialogs/dlg_hst.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialogs/dlg_info.h"
#include "dialogs/dlg_tp.h"
#include "dialogs/optdlg.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/sig.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/palette.h"

namespace {
int gHst = 2, gLfst = 0, gSoundP = 0, gPrell = 0;

int Store(int* to, int v, int hi) {
  if (v < 0 || v > hi) return 1;
  *to = v;
  return 0;
}
}  // namespace

int GetHstDlgVar() { return gHst; }
int SetHstDlgVar(int v) { return Store(&gHst, v, 16); }
int GetLfstDlgVar() { return gLfst; }
int SetLfstDlgVar(int v) { return Store(&gLfst, v, 17); }
int GetSoundPDlgVar() { return gSoundP; }
int SetSoundPDlgVar(int v) { return Store(&gSoundP, v, 13); }
int GetPrellDlgVar() { return gPrell; }
int SetPrellDlgVar(int v) { return Store(&gPrell, v, 11); }

namespace {
int gStoreHst = 0;
}

int GetStoreHst() { return gStoreHst; }
void SetStoreHst(int on) { gStoreHst = on ? 1 : 0; }

//--- Shared pieces

void DirChoicePreviews(uint32_t code, uint32_t out[3]) {
  const uint32_t a = 1u << (code & 7), b = 1u << ((code & 7) ^ 1);
  out[0] = code;
  out[1] = (b << 8) | a | b;
  out[2] = ((a | b) << 8) | a | b;  // the third choice serves both directions: both are highlighted
}

void AddDirChoice(OptDesc* d, int firstRadio, uint32_t code, uint32_t dirs, int x, int y, uint32_t previews[3]) {
  const int on = firstRadio + (DirRadio(code, dirs) - 400);
  for (int r = firstRadio; r < firstRadio + 3; r++) d->Button(DLG_RADIO, r, 0, r == on);
  DirChoicePreviews(code, previews);
  // Small, one to a radio row of 10 dialog units: at full size they would lie over each other.
  d->Cell(x, y, previews[0], DLG_CELL_SMALL);
  d->Cell(x, y + 10, previews[1], DLG_CELL_MASK | DLG_CELL_SMALL);
  d->Cell(x, y + 20, previews[2], DLG_CELL_MASK | DLG_CELL_SMALL);
}

uint32_t DirChoiceBits(DlgDesc* d, int firstRadio, uint32_t code) {
  int radio = 400;
  for (int r = 0; r < 3; r++) {
    const uint8_t* item = DlgFindItem(d, firstRadio + r);
    if (item && (DlgItemAs<DlgButtonItem>(item).flags & DLG_BTN_CHECKED)) {
      radio = 400 + r;
      break;
    }
  }
  return DirBitsOfRadio(code, radio);
}

void SetInfoButton(DlgDesc* d, int x, int y, int z) {
  uint8_t* item = DlgFindItem(d, 103);
  if (item) DlgPutField(item, offsetof(DlgTextIdItem, textId), (uint16_t)(GetInfoLen(x, y, z) > 0 ? 2200 : 2201));
}

//--- Choice list

namespace {
const int kUnitText = 17180;
wchar_t UnitLetter() {
  const wchar_t* t = GetText(kUnitText);
  return t && t[0] ? t[0] : L's';
}
}  // namespace

int HstListToText(wchar_t* text, int capacity, const uint16_t* entries, int count) {
  if (!text || capacity < 1) return 1;
  text[0] = 0;
  if (count <= 0 || !entries) return 0;
  const wchar_t unit = UnitLetter();
  int used = 0;
  for (int i = 0; i < count; i++) {
    wchar_t one[32];
    const int n = swprintf(one, 32, i ? L",%u%lc:%u" : L"%u%lc:%u", (unsigned)entries[2 * i], (wint_t)unit,
                           (unsigned)entries[2 * i + 1]);
    if (n < 0 || used + n >= capacity) return 1;
    wcscpy(text + used, one);
    used += n;
  }
  return 0;
}

int ParseHstList(const wchar_t* text, int capacity, uint16_t* entries) {
  const wchar_t unit = UnitLetter();
  wchar_t pattern[16];
  swprintf(pattern, 16, L"%%d%lc:%%d%%n", (wint_t)unit);
  // The text is read from a copy bounded by the capacity, so an unterminated field cannot be overrun.
  std::wstring rest(text ? text : L"", text ? wcsnlen(text, capacity > 0 ? (size_t)capacity : 0) : 0);
  const wchar_t* p = rest.c_str();
  int n = 0;
  for (;;) {
    while (*p >= 1 && *p <= 32) p++;
    if (!*p) break;
    if (n >= HST_CHOICE_MAX) {
      ErrorBox(350, 18033);
      return -1;
    }
    int value = 0, weight = 0, used = -1;
    if (swscanf(p, pattern, &value, &weight, &used) < 2 || used < 0) {
      ErrorBox(351, 18034);
      return -1;
    }
    if (value < 0 || value > 960) {
      ErrorBox(352, 18035);
      return -1;
    }
    if (weight < 1 || weight > 100) {
      ErrorBox(353, 18036);
      return -1;
    }
    for (int i = 0; i < n; i++) {
      if (entries[2 * i] == value) {
        wchar_t msg[300];
        swprintf(msg, 300, L"%ls: \"%u%lc\"", GetText(18037), (unsigned)value, (wint_t)unit);
        ErrorBoxText(354, msg);
        return -1;
      }
    }
    // Nothing but blanks may follow an entry before the next comma: text there ("30s:5 x") was typed for
    // a reason, and passing over it silently would store a list other than the one the user meant. It is
    // looked at where the entry's rest would be skipped, after the checks of the entry itself.
    p += used;
    while (*p >= 1 && *p <= 32) p++;
    if (*p && *p != L',') {
      ErrorBox(351, 18034);
      return -1;
    }
    entries[2 * n] = (uint16_t)value;
    entries[2 * n + 1] = (uint16_t)weight;
    n++;
    if (*p == L',') p++;
  }
  return n;
}

//--- The stop dialog

namespace {

const int kHelpHst = 41002;
const int kCondCap = 4001, kChoiceCap = 4001, kWaitCap = 4, kSigCap = 21;
const int kWaitText = 12;  // room for the seconds of any stored wait
const uint32_t kListFlags = HSTF_CHOICE | HSTF_SELECT | HSTF_EXEMPT;
// The order in which the bar offers the kinds of the full range.
const int kKindOrder[17] = {1, 10, 2, 11, 3, 12, 4, 13, 5, 6, 7, 8, 9, 14, 15, 16, 0};

/** The last confirmed values, which a new stop starts with while "Store_Hst" is on. */
struct HstMemo {
  uint32_t mask = 0, flags = 0, sigElem = 0;
  int32_t wait = 0;
};
HstMemo gMemo;

/** The working copy of one `EditHst` call. */
struct HstWork {
  wchar_t cond[kCondCap] = L"", condShown[kCondCap] = L"";
  bool condCut = false;
  wchar_t choice[kChoiceCap] = L"", choiceShown[kChoiceCap] = L"";
  bool choiceCut = false;
  wchar_t wait[kWaitText] = L"", sig[kSigCap] = L"";
  int waitCap = kWaitCap;
  uint32_t oldWords[LINCOND_MAX] = {}, words[LINCOND_MAX] = {};
  int oldWordCount = 0;
  uint16_t oldPairs[2 * HST_CHOICE_MAX] = {}, pairs[2 * HST_CHOICE_MAX] = {};
  int oldPairCount = 0;
  uint32_t oldMask = 0, oldFlags = 0, oldDirs = 0, oldSig = 0;
  int32_t oldWait = 0;
  int preKind = 2;
  bool exists = false;
  uint32_t bar[17] = {};
  int barCount = 0;
  uint32_t previews[3] = {};
};

/** Reads the stop at the cell (or the values a new one starts with) into the working copy. */
void LoadHst(HstWork* w, int x, int y, int z) {
  HstOut out{&w->oldPairCount, w->oldPairs, &w->oldWordCount, w->oldWords, &w->oldSig, &w->oldWait, &w->oldDirs,
             &w->oldFlags};
  const int mask = GetHst(x, y, z, &out);
  w->exists = HasHst(x, y, z) != 0;  // a mask with bit 31 (a file, a block text) reads negative
  if (w->exists) {
    w->oldMask = (uint32_t)mask;
    gMemo.mask = w->oldMask, gMemo.flags = w->oldFlags, gMemo.wait = w->oldWait, gMemo.sigElem = w->oldSig;
    w->preKind = GetHstKind(x, y, z, 1);
  } else {
    w->oldPairCount = w->oldWordCount = 0;
    w->oldDirs = 0;
    if (!gStoreHst) gMemo = HstMemo();
    w->oldMask = gMemo.mask, w->oldFlags = gMemo.flags & ~kListFlags, w->oldWait = gMemo.wait;
    w->oldSig = gMemo.sigElem;
    w->preKind = gHst;
  }
  if (w->oldPairCount < 0 || w->oldPairCount > HST_CHOICE_MAX) w->oldPairCount = 0;
  if (w->oldWordCount < 0 || w->oldWordCount > LINCOND_MAX) w->oldWordCount = 0;
  if (!(w->oldFlags & (HSTF_SELECT | HSTF_EXEMPT))) w->oldWordCount = 0;
  if (!(w->oldFlags & HSTF_CHOICE)) w->oldPairCount = 0;
}

void BuildHstDesc(OptDesc* d, HstWork* w, uint32_t code, int lo, int hi) {
  d->Caption(17200, kHelpHst, -1);
  d->Static(190, 17201);
  const bool noCategory = w->oldMask == 0 && !(w->oldFlags & HSTF_OTHER);
  for (int i = 0; i < 10; i++)
    d->Button(DLG_CHECK, 470 + i, (uint16_t)(17202 + i), (w->oldMask & (1u << i)) != 0 || (noCategory && i == 0));
  d->Button(DLG_CHECK, 480, 17220, (w->oldFlags & HSTF_OTHER) != 0);
  d->Button(DLG_CHECK, 481, 17221, (w->oldFlags & HSTF_HELD) != 0);
  d->Button(DLG_CHECK, 482, 17222, (w->oldFlags & HSTF_DEPOT) != 0);
  d->Static(191, 17223);
  d->Edit(140, w->cond, kCondCap, DLG_EDIT_SPIN, SPIN_CONDITION, SPIN_CONDITION);
  d->Button(DLG_CHECK, 483, 17224, (w->oldFlags & HSTF_EXEMPT) != 0);
  const int cls = (w->oldFlags & HSTF_CLASS1) ? 401 : (w->oldFlags & HSTF_CLASS2) ? 402 : 400;
  for (int r = 400; r <= 402; r++) d->Button(DLG_RADIO, r, (uint16_t)(17227 + r - 400), r == cls);
  d->Static(192, 17225);
  AddDirChoice(d, 403, code, w->oldDirs, 176, 162, w->previews);
  d->Static(193, 17226);
  // Only the full range has its fixed order; a narrower range is offered in ascending order.
  const bool fixedOrder = lo == 0 && hi == 16;
  w->barCount = hi - lo + 1;
  int index = 0;
  for (int i = 0; i < w->barCount; i++) {
    const int k = fixedOrder ? kKindOrder[i] : lo + i;
    w->bar[i] = (uint32_t)k << 16 | (code & 0xFFFF);
    if (k == w->preKind) index = i;
  }
  d->PreviewSel(340, 244, 172, 48, w->bar, w->barCount, index, 5);
  d->Button(DLG_CHECK, 484, 17237, !(w->oldFlags & HSTF_NO_SIDE));
  d->Button(DLG_CHECK, 485, 17230, (w->oldFlags & HSTF_SIGN) != 0);
  for (int i = 0; i < 3; i++) d->Static(194 + i, (uint16_t)(17231 + i));
  d->Edit(141, w->wait, w->waitCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, 0, 600);
  d->Static(200, 17240);
  d->Edit(150, w->sig, kSigCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, SPIN_SIG_ELEM, SPIN_SIG_ELEM);
  d->Static(197, 17234);
  d->Edit(142, w->choice, kChoiceCap);
  d->Static(198, 17235);
  d->Static(199, 17236);
  d->OkHelpCancel();
  d->TextOn(103, 2201);
}

void FillTexts(HstWork* w) {
  const bool noCategory = w->oldMask == 0 && !(w->oldFlags & HSTF_OTHER);
  // A condition or list longer than its field stays as stored while the field is left as shown.
  if (!noCategory && (w->oldFlags & (HSTF_SELECT | HSTF_EXEMPT))) {
    w->condCut = LinCondToText(w->cond, kCondCap, w->oldWords, LinCondTextOpt(0), 1, w->oldWordCount) != 0;
    if (w->condCut) wcscpy(w->condShown, w->cond);
  }
  if (w->oldSig && GetSigElemName(w->oldSig, w->sig) != 0) {
    w->sig[0] = 0;
    w->oldSig = 0;
  }
  w->sig[kSigCap - 1] = 0;
  if (w->oldFlags & HSTF_CHOICE) {
    w->choiceCut = HstListToText(w->choice, kChoiceCap, w->oldPairs, w->oldPairCount) != 0;
    if (w->choiceCut) wcscpy(w->choiceShown, w->choice);
  }
  if (w->oldFlags & HSTF_SPEED) {
    // An older layout keeps whole seconds up to 65535: a longer wait is shown whole, not cut to three digits.
    swprintf(w->wait, kWaitText, L"%i", (int)(w->oldWait / 1000));
    w->waitCap = FieldCapFor(w->wait, kWaitCap);
  }
}

void ForgetLists() { gMemo.flags &= ~kListFlags; }

/** The OK steps; 0 when all passed, else the control to focus. */
int CheckHst(HstWork* w, DlgDesc* d, uint32_t code, uint32_t* mask, uint32_t* flags, uint32_t* dirs, int* wordCount,
             int32_t* wait, uint32_t* sig, int* kind, int* pairCount) {
  *mask = 0, *flags = 0;
  for (int i = 0; i < 10; i++)
    if (DlgTicked(d, 470 + i)) *mask |= 1u << i;
  if (DlgTicked(d, 480)) *flags |= HSTF_OTHER;
  if (*mask == 0 && !(*flags & HSTF_OTHER)) {
    ErrorBox(349, 18006);
    return 470;
  }
  if (DlgTicked(d, 481)) *flags |= HSTF_HELD;
  if (DlgTicked(d, 482)) *flags |= HSTF_DEPOT;
  *dirs = DirChoiceBits(d, 403, code);
  // A condition longer than its field was shown cut: read back, the cut text would drop the words past
  // the cut, so while the user leaves it as shown the stored words stand; an edited text is read as typed.
  if (w->condCut && wcscmp(w->cond, w->condShown) == 0) {
    *wordCount = w->oldWordCount;
    memcpy(w->words, w->oldWords, sizeof(uint32_t) * (size_t)w->oldWordCount);
  } else {
    *wordCount = ParseLinCond(w->cond, w->words, 1, 0, 0, nullptr);
    if (*wordCount < 0) return 140;
  }
  if (*wordCount > 0) *flags |= DlgTicked(d, 483) ? HSTF_EXEMPT : HSTF_SELECT;
  if (DlgTicked(d, 401)) *flags |= HSTF_CLASS1;
  else if (DlgTicked(d, 402)) *flags |= HSTF_CLASS2;
  if (!DlgTicked(d, 484)) *flags |= HSTF_NO_SIDE;
  if (DlgTicked(d, 485)) *flags |= HSTF_SIGN;
  *wait = 0;
  if (w->wait[0]) {
    int v = 0;
    if (!ReadFieldInt(w->wait, &v) || v < 0 || v > 600) {
      ErrorBox(355, 18038);
      return 141;
    }
    *flags |= HSTF_SPEED;
    *wait = v * 1000;
  }
  *sig = 0;
  if (w->sig[0]) {
    const int32_t n = FindSigName(w->sig);
    const int type = n < 0 ? GetSigElemTypeNr((uint32_t)-n) : 0;
    if (type != 1 && type != 3 && type != 4) {
      wchar_t msg[300];
      swprintf(msg, 300, L"%ls: \"%ls\"", GetText(18046), w->sig);
      ErrorBoxText(312, msg);
      return 150;
    }
    *sig = (uint32_t)-n;
  }
  const DlgPreviewSelItem bar = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
  const int index = bar.index >= 0 && bar.index < w->barCount ? bar.index : 0;
  *kind = (int)(w->bar[index] >> 16);
  if (w->choiceCut && wcscmp(w->choice, w->choiceShown) == 0) {
    *pairCount = w->oldPairCount;
    memcpy(w->pairs, w->oldPairs, sizeof(uint16_t) * 2 * (size_t)w->oldPairCount);
  } else {
    *pairCount = ParseHstList(w->choice, kChoiceCap, w->pairs);
    if (*pairCount < 0) return 142;
  }
  if (*pairCount > 0) *flags |= HSTF_CHOICE;
  return 0;
}

}  // namespace

int EditHst(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 16;
  if (!IsHstSym(code, &lo, &hi)) return 0;
  std::unique_ptr<HstWork> w(new (std::nothrow) HstWork);
  std::unique_ptr<OptDesc> d(new (std::nothrow) OptDesc);
  if (!w || !d) return 0;
  LoadHst(w.get(), x, y, z);
  FillTexts(w.get());
  BuildHstDesc(d.get(), w.get(), code, lo, hi);
  int focus = -1;
  for (;;) {
    SetInfoButton(d->get(), x, y, z);
    d->SetFocus(focus);
    focus = -1;
    const int r = RunOptDialog(nullptr, 21, DlgF_Einfach, d->get());
    if (r == 103) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (r != 2) {
      ForgetLists();
      return 0;
    }
    uint32_t mask = 0, flags = 0, dirs = 0, sig = 0;
    int wordCount = 0, kind = 0, pairCount = 0;
    int32_t wait = 0;
    focus = CheckHst(w.get(), d->get(), code, &mask, &flags, &dirs, &wordCount, &wait, &sig, &kind, &pairCount);
    if (focus) continue;
    if (kind != gHst && SetHstDlgVar(kind) == 0) DrawPaletteBar(nullptr);
    const bool same = mask == w->oldMask && flags == w->oldFlags && dirs == w->oldDirs && wait == w->oldWait &&
                      kind == w->preKind && wordCount == w->oldWordCount && pairCount == w->oldPairCount &&
                      sig == w->oldSig &&
                      memcmp(w->words, w->oldWords, sizeof(uint32_t) * (size_t)wordCount) == 0 &&
                      memcmp(w->pairs, w->oldPairs, sizeof(uint16_t) * 2 * (size_t)pairCount) == 0;
    // Only a stop that stands may skip the store: a new one needs its record even with the starting values.
    if (same && w->exists) {
      gMemo.flags = flags & ~kListFlags;
      return 1;
    }
    if (SetHst(x, y, z, pairCount, w->pairs, wordCount, w->words, kind, sig, wait, dirs, flags, mask) > 0) {
      ErrorBox(347, 18014);
      return 0;
    }
    gMemo.mask = mask, gMemo.flags = flags & ~kListFlags, gMemo.wait = wait, gMemo.sigElem = sig;
    SetModified();
    return 1;
  }
}
