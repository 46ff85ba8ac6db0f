/** @file dlg_prell.cpp The buffer stop dialog: the wait a train reaching it gets, and its kind. */
#include "dialogs/dlg_prell.h"

#include <cwchar>

#include "dialogs/dlg_hst.h"
#include "dialogs/dlg_info.h"
#include "dialogs/optdlg.h"
#include "objects/prell.h"
#include "platform/msgbox.h"
#include "network/edflags.h"
#include "views/palette.h"

namespace {
const int kHelpPrell = 41018;
const int kWaitCap = 4, kWaitMax = 960;
// Room for any stored wait: one beyond 960 (an older or damaged file, a block text) is shown whole and refused
// on OK, instead of coming back cut (1200 as 120) and passing the check.
const int kWaitText = 16;
/** The wait text keeps what was last shown or typed: a new buffer stop starts with it. */
wchar_t gWait[kWaitText] = L"";
}  // namespace

int EditPrell(int x, int y, int z, uint32_t code) {
  int lo = 0, hi = 3;
  if (!IsPrellSym(code, &lo, &hi)) return 0;
  const int oldWait = GetPrellWait(x, y, z);
  const bool exists = HasPrell(x, y, z) != 0;  // an old file's wait of -1 belongs to a buffer stop too
  int kind = GetPrellDlgVar();
  if (exists) {
    kind = GetPrellKind(x, y, z);
    swprintf(gWait, kWaitText, L"%3d", oldWait);
  }
  // Compared with the stored kind, so that a kind outside the symbol's range is stored mended on OK.
  const int oldKind = kind;
  if (kind < lo || kind > hi) kind = 0;
  OptDesc d;
  d.Caption(18380, kHelpPrell, -1);
  d.Static(190, 18381);
  d.Edit(140, gWait, FieldCapFor(gWait, kWaitCap), DLG_EDIT_SPIN | DLG_EDIT_TRIM, 0, kWaitMax);
  d.Static(191, 18382);
  d.Static(192, 18383);
  d.ValueBar(134, 17, 48, code, kind, lo, hi);
  d.Cell(104, 20, code, 3);
  d.OkHelpCancel();
  d.TextOn(103, 2201);
  int focus = -1;
  for (;;) {
    SetInfoButton(d.get(), x, y, z);
    d.SetFocus(focus);
    focus = -1;
    const int r = RunOptDialog(nullptr, 53, DlgF_Einfach, d.get());
    if (r == 103) {
      EditInfoAtPos(x, y, z, 1);
      continue;
    }
    if (r != 2) return 0;
    int wait = 0;
    if (swscanf(gWait, L"%d", &wait) != 1) wait = 0;
    if (wait < 0 || wait > kWaitMax) {
      ErrorBox(385, 18003);
      focus = 140;
      continue;
    }
    const uint8_t* bar = DlgFindItem(d.get(), 340);
    const int newKind = bar ? DlgItemAs<DlgPreviewValItem>(bar).value : kind;
    if (newKind != GetPrellDlgVar() && SetPrellDlgVar(newKind) == 0) DrawPaletteBar(nullptr);
    if (exists && wait == oldWait && newKind == oldKind) return 1;
    if (SetPrell(x, y, z, newKind, wait) > 0) {
      ErrorBox(386, 8005);
      return 0;
    }
    SetModified();
    return 1;
  }
}
