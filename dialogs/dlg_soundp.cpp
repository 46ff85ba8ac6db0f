/** @file dlg_soundp.cpp The sound point dialog: what a passing train plays, for which trains and directions. */
#include "dialogs/dlg_soundp.h"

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
#include "objects/soundp.h"
#include "platform/msgbox.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/palette.h"

namespace {

// Turns a stored sound point into dialog controls and, once confirmed, turns the controls back
// into flags, condition words, directions and a kind. EditSoundP does this in one loop: a rejected
// input or a press of the info button runs the same descriptor again, so the entries made so far
// stay. The buffers of one call live in SoundPWork. gFlags outlives the call and serves both as
// the start values of a new point and as the old flags when looking for changes.
const int kHelpSoundP = 41011;
const int kCondCap = 4001;
// A stored point carries one of these two bits only together with a non-empty condition.
const uint32_t kCondFlags = SPF_LIN_SELECT | SPF_LIN_EXEMPT;

/** The flags a new sound point starts with: those of the last one opened or stored. */
uint32_t gFlags = SPF_FIRST;

// Two texts of 4001 wide characters make this too bulky for a local, so it sits on the heap and is
// freed on whichever return is taken.
struct SoundPWork {
  wchar_t cond[kCondCap] = L"", condShown[kCondCap] = L"";
  // Set when the stored words did not convert fully to text; parsing that text again would then
  // lose part of the condition.
  bool condCut = false;
  uint32_t oldWords[LINCOND_MAX] = {}, words[LINCOND_MAX] = {};
  int oldWordCount = 0;
  uint32_t oldDirs = 0;
  int oldKind = 0;
  bool exists = false;
  uint32_t previews[3] = {};
};

}  // namespace

int EditSoundP(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 13;
  if (!IsSoundPSym(code, &lo, &hi)) return 0;
  std::unique_ptr<SoundPWork> w(new (std::nothrow) SoundPWork);
  std::unique_ptr<OptDesc> d(new (std::nothrow) OptDesc);
  if (!w || !d) return 0;
  int kind = GetSoundPDlgVar();
  w->exists = FindSoundP(x, y, z) != nullptr;
  if (w->exists) {
    int len = 0;
    const uint32_t* cond = nullptr;
    gFlags = GetSoundP(x, y, z, &len, &cond, &w->oldDirs);
    kind = GetSoundPKind(x, y, z);
    // A length outside the array or a record with neither condition bit counts as no condition,
    // which also bounds the copy below.
    if (cond && len > 0 && len <= LINCOND_MAX && (gFlags & kCondFlags)) {
      w->oldWordCount = len;
      memcpy(w->oldWords, cond, sizeof(uint32_t) * (size_t)len);
      // The field is one line: the broken layout of the multi-line fields would show its breaks as glyphs.
      w->condCut = LinCondToText(w->cond, kCondCap, w->oldWords, 0, 1, len) != 0;
      if (w->condCut) wcscpy(w->condShown, w->cond);
    }
  }
  // The remembered kind may come from another symbol with a different range: with 0..13, a 20
  // becomes 13.
  if (kind < lo) kind = lo;
  if (kind > hi) kind = hi;
  w->oldKind = kind;
  const uint32_t f = gFlags;
  d->Caption(17260, kHelpSoundP, -1);
  d->Static(190, 17265);
  // The repeat bit is stored together with SPF_FIRST, so it must be tested first; otherwise 404
  // would come back as 403.
  const int g1 = (f & SPF_FIRST_REPEAT) ? 404 : (f & SPF_FIRST) ? 403 : 405;
  for (int r = 403; r <= 405; r++) d->Button(DLG_RADIO, r, (uint16_t)(17266 + r - 403), r == g1);
  d->Static(191, 17270);
  const int g2 = (f & SPF_SECOND) ? 406 : (f & SPF_SECOND_END) ? 407 : (f & SPF_SECOND_ONCE) ? 408 : 409;
  for (int r = 406; r <= 409; r++) d->Button(DLG_RADIO, r, (uint16_t)(17271 + r - 406), r == g2);
  d->Static(192, 17263);
  d->Edit(140, w->cond, kCondCap, DLG_EDIT_SPIN, SPIN_CONDITION, SPIN_CONDITION);
  d->Button(DLG_CHECK, 470, 17264, (f & SPF_LIN_EXEMPT) != 0);
  d->Static(193, 17261);
  AddDirChoice(d.get(), 400, code, w->oldDirs, 84, 116, w->previews);
  d->Static(194, 17262);
  d->ValueBar(212, 136, 64, code, kind, lo, hi);
  d->OkHelpCancel();
  d->TextOn(103, 2201);
  int focus = -1;
  for (;;) {
    // Done on each pass, since the info text may just have been edited.
    SetInfoButton(d->get(), x, y, z);
    d->SetFocus(focus);
    focus = -1;
    const int r = RunOptDialog(nullptr, 181, DlgF_Einfach, d->get());
    if (r == 103) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (r != 2) return 0;
    uint32_t flags = 0;
    if (DlgTicked(d->get(), 403)) flags |= SPF_FIRST;
    else if (DlgTicked(d->get(), 404)) flags |= SPF_FIRST | SPF_FIRST_REPEAT;
    if (DlgTicked(d->get(), 406)) flags |= SPF_SECOND;
    else if (DlgTicked(d->get(), 407)) flags |= SPF_SECOND_END;
    else if (DlgTicked(d->get(), 408)) flags |= SPF_SECOND_ONCE;
    // Must precede the condition bits: once they are in, flags would no longer be 0 when both
    // groups stand at "none".
    if (!flags) {
      ErrorBox(306, 18031);
      focus = 405;
      continue;
    }
    int wordCount = 0;
    // An untouched cut text keeps the original words; only an edited one is parsed.
    if (w->condCut && wcscmp(w->cond, w->condShown) == 0) {
      wordCount = w->oldWordCount;
      memcpy(w->words, w->oldWords, sizeof(uint32_t) * (size_t)wordCount);
    } else if ((wordCount = ParseLinCond(w->cond, w->words, 1, 0, 0, nullptr)) < 0) {
      focus = 140;
      continue;
    }
    if (wordCount > 0) flags |= DlgTicked(d->get(), 470) ? SPF_LIN_EXEMPT : SPF_LIN_SELECT;
    const uint32_t dirs = DirChoiceBits(d->get(), 400, code);
    const uint8_t* bar = DlgFindItem(d->get(), 340);
    const int newKind = bar ? DlgItemAs<DlgPreviewValItem>(bar).value : kind;
    if (newKind != GetSoundPDlgVar() && SetSoundPDlgVar(newKind) == 0) DrawPaletteBar(nullptr);
    // Only a sound point that stands may skip the store: a new one needs its record even with the starting values.
    if (w->exists && flags == gFlags && dirs == w->oldDirs && newKind == w->oldKind &&
        wordCount == w->oldWordCount && memcmp(w->words, w->oldWords, sizeof(uint32_t) * (size_t)wordCount) == 0)
      return 1;
    if (SetSoundP(x, y, z, wordCount, w->words, newKind, dirs, flags) > 0) {
      ErrorBox(307, 18030);
      return 0;
    }
    // The condition itself is not carried over to the next new point, so its bits are dropped too.
    gFlags = flags & ~kCondFlags;
    SetModified();
    return 1;
  }
}
