/** @file dlg_lfst.cpp The slow-speed spot dialog: a simple form with one speed and a full form with a table. */
#include "dialogs/dlg_lfst.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_info.h"
#include "dialogs/optdlg.h"
#include "network/condtxt.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "objects/lfst.h"
#include "platform/msgbox.h"
#include "platform/str.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/palette.h"

namespace {

const int kHelpFull = 41022, kHelpSimple = 41047;
const int kCondCap = 4001, kSpeedCap = 4, kSpeedMax = 600;
// Room for any stored speed: one beyond 600 (an older or damaged file, a block text) is shown whole and refused
// on OK, instead of coming back cut (1000 as 100) and passing the check.
const int kSpeedText = 16;
const int kFields = 3 * LFST_CATS;
const uint32_t kCondFlags = LFSTF_SELECT | LFSTF_EXEMPT;
// Bits that a spot in the simple form may carry: any other asks for the full form.
const uint32_t kSimpleFlags = LFSTF_ALT_SIGN | LFSTF_SELECT | LFSTF_EXEMPT | LFSTF_SINGLE;

/** The speed tables of the spot last opened or stored (thousandths), by train kind 1..3 and category 1..10. */
int32_t gTab[3][LFST_CATS] = {};

/** The working copy of one `EditLfst` call. */
struct LfstWork {
  wchar_t speed[kFields][kSpeedText] = {};
  // What each speed field was filled with and the stored speed behind it: a field left so gives back that
  // speed exactly, where the field shows only whole units (12,500 as 12) or a value past its range.
  wchar_t filled[kFields][kSpeedText] = {};
  int32_t filledSpeed[kFields] = {};
  bool fromStore[kFields] = {};
  wchar_t cond[kCondCap] = L"", condShown[kCondCap] = L"";
  bool condCut = false;
  uint32_t oldWords[LINCOND_MAX] = {}, words[LINCOND_MAX] = {};
  int oldWordCount = 0;
  int32_t oldTab[3][LFST_CATS] = {}, tab[3][LFST_CATS] = {};
  uint32_t oldFlags = 0, flags = 0, oldDirs = 0;
  int oldKind = 0;
  bool exists = false;
  uint32_t previews[3] = {};
};

void AddKindBar(OptDesc* d, int x, int y, uint32_t code, int kind, int lo, int hi) {
  d->ValueBar(x, y, 48, code, kind, lo, hi);
}

int BarValue(DlgDesc* d) {
  const uint8_t* item = DlgFindItem(d, 340);
  return item ? DlgItemAs<DlgPreviewValItem>(item).value : 0;
}

/** Carries the controls both forms have from one descriptor to the other. */
void CopyStates(DlgDesc* from, DlgDesc* to) {
  static const int kShared[] = {400, 401, 402, 472, 489};
  for (int c : kShared) {
    uint8_t* item = DlgFindItem(to, c);
    if (item) DlgPutField(item, offsetof(DlgButtonItem, flags), (uint8_t)(DlgTicked(from, c) ? DLG_BTN_CHECKED : 0));
  }
  uint8_t* bar = DlgFindItem(to, 340);
  if (bar) DlgPutField(bar, offsetof(DlgPreviewValItem, value), (uint8_t)BarValue(from));
}

void BuildFull(OptDesc* d, LfstWork* w, uint32_t code, int kind, int lo, int hi) {
  d->Caption(18220, kHelpFull, -1);
  static const uint16_t kStatics[5] = {18221, 18222, 18226, 18227, 18228};
  for (int i = 0; i < 5; i++) d->Static(190 + i, kStatics[i]);
  for (int c = 0; c < LFST_CATS; c++) d->Static(195 + c, (uint16_t)(18235 + c));
  for (int i = 0; i < kFields; i++) d->Edit(140 + i, w->speed[i], kSpeedCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, 0, kSpeedMax);
  d->Button(DLG_CHECK, 470, 18229, (w->oldFlags & LFSTF_C_DEPART) != 0);
  d->Button(DLG_CHECK, 471, 18230, (w->oldFlags & LFSTF_C_DEPOT) != 0);
  d->Static(209, 18245);
  d->Edit(170, w->cond, kCondCap, DLG_EDIT_SPIN, SPIN_CONDITION, SPIN_CONDITION);
  d->Button(DLG_CHECK, 489, 18246, (w->oldFlags & LFSTF_EXEMPT) != 0);
  d->Static(205, 18231);
  AddDirChoice(d, 400, code, w->oldDirs, 80, 286, w->previews);
  d->Static(206, 18232);
  AddKindBar(d, 204, 296, code, kind, lo, hi);
  d->Button(DLG_CHECK, 472, 18225, (w->oldFlags & LFSTF_ALT_SIGN) != 0);
  d->OkHelpCancel();
  d->TextOn(120, 18233);
  d->TextOn(121, 18234);
  d->TextOn(103, 2201);
}

void BuildSimple(OptDesc* d, LfstWork* w, uint32_t code, int kind, int lo, int hi) {
  d->Caption(18220, kHelpSimple, -1);
  d->Static(190, 18221);
  d->Static(191, 18222);
  d->Static(195, 18223);
  d->Edit(140, w->speed[0], kSpeedCap, DLG_EDIT_SPIN | DLG_EDIT_TRIM, 0, kSpeedMax);
  d->Static(209, 18245);
  d->Edit(170, w->cond, kCondCap, DLG_EDIT_SPIN, SPIN_CONDITION, SPIN_CONDITION);
  d->Button(DLG_CHECK, 489, 18246, (w->oldFlags & LFSTF_EXEMPT) != 0);
  d->Static(205, 18231);
  uint32_t previews[3];
  AddDirChoice(d, 400, code, w->oldDirs, 80, 86, previews);
  d->Static(206, 18232);
  AddKindBar(d, 204, 96, code, kind, lo, hi);
  d->Button(DLG_CHECK, 472, 18225, (w->oldFlags & LFSTF_ALT_SIGN) != 0);
  d->OkHelpCancel();
  d->TextOn(121, 18224);
  d->TextOn(103, 2201);
}

bool AllEqual(const int32_t t[3][LFST_CATS]) {
  for (int k = 0; k < 3; k++)
    for (int c = 0; c < LFST_CATS; c++)
      if (t[k][c] != t[0][0]) return false;
  return true;
}

/**
 * A speed field as a whole number 0..600: 1 read, 0 blank, -1 no whole number or out of range. Only a
 * blank field may stand for the row above: text such as "40k" is refused, never dropped for that speed.
 */
int ReadSpeed(const wchar_t* text, int32_t* out) {
  if (StrRestBlank(text)) return 0;
  int v = 0;
  if (!ReadFieldInt(text, &v) || v < 0 || v > kSpeedMax) return -1;
  *out = v * 1000;
  return 1;
}

/** A speed field still as it was filled: its stored speed into out. */
bool KeptSpeed(const LfstWork* w, int i, int32_t* out) {
  if (!w->fromStore[i] || !FieldAsFilled(w->speed[i], w->filled[i])) return false;
  *out = w->filledSpeed[i];
  return true;
}

/** The speeds of the form shown into w->tab: 0, else the field to focus. */
int ReadSpeeds(LfstWork* w, bool simple) {
  if (simple) {
    int32_t v = 0;
    if (!KeptSpeed(w, 0, &v) && ReadSpeed(w->speed[0], &v) != 1) return 140;
    for (auto& row : w->tab)
      for (int32_t& s : row) s = v;
    return 0;
  }
  for (int c = 0; c < LFST_CATS; c++) {
    for (int k = 0; k < 3; k++) {
      const int i = 3 * c + k;
      if (KeptSpeed(w, i, &w->tab[k][c])) continue;
      const int rc = ReadSpeed(w->speed[i], &w->tab[k][c]);
      if (rc < 0) return 140 + i;
      if (rc > 0) continue;
      // A blank field repeats the row above; in the first row the kind before it.
      if (c > 0) w->tab[k][c] = w->tab[k][c - 1];
      else if (k > 0) w->tab[k][0] = w->tab[k - 1][0];
      else return 140;
    }
  }
  return 0;
}

void ShowSpeeds(LfstWork* w) {
  for (int c = 0; c < LFST_CATS; c++) {
    for (int k = 0; k < 3; k++) {
      const int i = 3 * c + k;
      swprintf(w->speed[i], kSpeedText, L"%3d", (int)(gTab[k][c] / 1000));
      wcscpy(w->filled[i], w->speed[i]);
      w->filledSpeed[i] = gTab[k][c];
      w->fromStore[i] = true;
    }
  }
}

/** Fits the speed fields of a form to their texts before it is shown (a copied or reset text changes them). */
void FitSpeedFields(DlgDesc* d, const LfstWork* w, int fields) {
  for (int i = 0; i < fields; i++)
    if (uint8_t* item = DlgFindItem(d, 140 + i))
      DlgPutField(item, offsetof(DlgEditItem, capacity), (int32_t)FieldCapFor(w->speed[i], kSpeedCap));
}

}  // namespace

int EditLfst(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 17;
  if (!IsLfstSym(code, &lo, &hi)) return 0;
  std::unique_ptr<LfstWork> w(new (std::nothrow) LfstWork);
  std::unique_ptr<OptDesc> full(new (std::nothrow) OptDesc), simple(new (std::nothrow) OptDesc);
  if (!w || !full || !simple) return 0;
  const int flags = GetLfst(x, y, z, &w->oldWordCount, w->oldWords, nullptr, &w->oldDirs);
  w->exists = HasLfst(x, y, z) != 0;  // flags with bit 31 (a file, a block text) read negative
  int kind = GetLfstDlgVar();
  if (w->exists) {
    w->oldFlags = (uint32_t)flags;
    if (w->oldWordCount < 0 || w->oldWordCount > LINCOND_MAX || !(w->oldFlags & kCondFlags)) w->oldWordCount = 0;
    int32_t stored[3][LFST_CATS] = {};
    GetLfstTab(x, y, z, stored);
    for (int k = 0; k < 3; k++) {
      for (int c = 0; c < LFST_CATS; c++) {
        LfstZug t{};
        t.kind = (uint32_t)k + 1;
        t.category = (uint32_t)c + 1;
        const int32_t v = CheckLfstForZug(x, y, z, w->oldDirs, &t);
        // A spot serving no direction (a block paste can make one) answers no train: its own table is read,
        // so that editing it keeps the table rather than its first speed for all 30.
        gTab[k][c] = v >= 0 ? v : stored[k][c];
      }
    }
    kind = GetLfstKind(x, y, z, 1);
    // The stored kind, not the one the bar shows: a kind outside the symbol's range is then stored mended.
    w->oldKind = kind;
    if (w->oldFlags & kCondFlags) {
      w->condCut = LinCondToText(w->cond, kCondCap, w->oldWords, LinCondTextOpt(0), 1, w->oldWordCount) != 0;
      if (w->condCut) wcscpy(w->condShown, w->cond);
    }
  } else {
    w->oldWordCount = 0;
  }
  if (kind < lo) kind = lo;
  if (kind > hi) kind = hi;
  memcpy(w->oldTab, gTab, sizeof gTab);
  w->flags = w->oldFlags;
  ShowSpeeds(w.get());
  BuildFull(full.get(), w.get(), code, kind, lo, hi);
  BuildSimple(simple.get(), w.get(), code, kind, lo, hi);
  DlgDesc* fd = full->get();
  // Asked by the simple form's button for one showing; also held by a table refused on OK, which comes back
  // as the table: the simple form would hide the field to put right and store its one speed for all 30.
  bool askFull = false;
  int focus = -1;
  for (;;) {
    const bool useSimple = !askFull && !(w->flags & ~kSimpleFlags) && AllEqual(gTab);
    askFull = false;
    int r;
    if (useSimple) {
      CopyStates(fd, simple->get());
      FitSpeedFields(simple->get(), w.get(), 1);
      SetInfoButton(simple->get(), x, y, z);
      simple->SetFocus(focus);
      r = RunOptDialog(nullptr, 23, DlgF_Einfach, simple->get());
      CopyStates(simple->get(), fd);
    } else {
      FitSpeedFields(fd, w.get(), kFields);
      SetInfoButton(fd, x, y, z);
      full->SetFocus(focus);
      r = RunOptDialog(nullptr, 22, DlgF_Einfach, fd);
    }
    focus = -1;
    if (r == 103) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (r == 120) {
      for (auto& s : w->speed) wcscpy(s, L"  0");
      for (bool& f : w->fromStore) f = false;  // set by the user: 0, whatever the field showed before
      continue;
    }
    if (r == 121) {
      if (useSimple) askFull = true;
      else {
        // A copy of the first field left as filled carries its stored speed (12,500 shown as "12" stays
        // 12,500 in all 30, so the table stays equal); one the field could not take (beyond 600) is the
        // user's, read as the text it shows and checked as typed, as every other copy.
        int32_t kept = 0;
        const bool carry = KeptSpeed(w.get(), 0, &kept) && kept >= 0 && kept <= kSpeedMax * 1000;
        for (int i = 1; i < kFields; i++) {
          wcscpy(w->speed[i], w->speed[0]);
          wcscpy(w->filled[i], w->speed[0]);
          w->filledSpeed[i] = kept;
          w->fromStore[i] = carry;
        }
      }
      continue;
    }
    if (r != 2) return 0;
    const uint32_t dirs = DirChoiceBits(fd, 400, code);
    int wordCount = 0;
    // A condition longer than its field was shown cut: read back, the cut text would drop the words past
    // the cut, so while the user leaves it as shown the stored words stand; an edited text is read as typed.
    if (w->condCut && wcscmp(w->cond, w->condShown) == 0) {
      wordCount = w->oldWordCount;
      memcpy(w->words, w->oldWords, sizeof(uint32_t) * (size_t)wordCount);
    } else if ((wordCount = ParseLinCond(w->cond, w->words, 1, 0, 0, nullptr)) < 0) {
      focus = 170;
      askFull = !useSimple;
      continue;
    }
    w->flags &= ~kCondFlags;
    if (wordCount > 0) w->flags |= DlgTicked(fd, 489) ? LFSTF_EXEMPT : LFSTF_SELECT;
    if (DlgTicked(fd, 472)) w->flags |= LFSTF_ALT_SIGN;
    else w->flags &= ~LFSTF_ALT_SIGN;
    if ((focus = ReadSpeeds(w.get(), useSimple)) != 0) {
      ErrorBox(377, 18017);
      askFull = !useSimple;
      continue;
    }
    focus = -1;
    if (!useSimple) {
      w->flags = DlgTicked(fd, 470) ? w->flags | LFSTF_C_DEPART : w->flags & ~LFSTF_C_DEPART;
      w->flags = DlgTicked(fd, 471) ? w->flags | LFSTF_C_DEPOT : w->flags & ~LFSTF_C_DEPOT;
    }
    const int newKind = BarValue(fd);
    if (newKind != GetLfstDlgVar() && SetLfstDlgVar(newKind) == 0) DrawPaletteBar(nullptr);
    // Only a spot that stands may skip the store: a new one needs its record even with the starting values.
    const bool same = w->exists && memcmp(w->tab, w->oldTab, sizeof w->tab) == 0 &&
                      (w->flags & ~LFSTF_SINGLE) == (w->oldFlags & ~LFSTF_SINGLE) && dirs == w->oldDirs &&
                      newKind == w->oldKind && wordCount == w->oldWordCount &&
                      memcmp(w->words, w->oldWords, sizeof(uint32_t) * (size_t)wordCount) == 0;
    if (same) return 1;
    memcpy(gTab, w->tab, sizeof gTab);
    if (SetLfst(x, y, z, wordCount, w->words, newKind, dirs, w->flags & ~LFSTF_SINGLE, w->tab[2], w->tab[1],
                w->tab[0]) > 0) {
      ErrorBox(378, 18016);
      return 0;
    }
    SetModified();
    return 1;
  }
}
