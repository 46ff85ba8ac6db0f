/** @file celledit.cpp Cell edit dispatch: what a double click or the edit commands open at the cursor. */
#include "dialogs/celledit.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <initializer_list>

#include "dialogs/dlg_cell.h"
#include "dialogs/dlg_grafed.h"
#include "dialogs/dlg_info.h"
#include "dialogs/dlg_zug.h"
#include "dialogs/optdlg.h"
#include "graphics/grafik.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/info.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/prell.h"
#include "objects/soundp.h"
#include "objects/tp.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugres.h"
#include "views/anim.h"
#include "views/compose.h"
#include "views/place.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {
const CellEditHooks kDialogs = {EditZugAtCell, EditLogPunkt, EditSymGrafik};
CellEditHooks gHooks = kDialogs;

const uint32_t kGrLast = 0x3907;  // the last graphic symbol code
const MsgNo kReleaseMsg = 532, kLogMsg = 531, kReservedSwitchMsg = 534;

/** The active window's cursor cell; false without an active window or cursor. */
bool CursorCell(int* x, int* y, int* z, const EditView** view = nullptr) {
  const EditView* v = GetEditView(GetActiveView());
  if (!v || v->cursorX < 0 || v->cursorY < 0) return false;
  *x = v->cursorX, *y = v->cursorY, *z = v->level;
  if (view) *view = v;
  return true;
}

/** Offers to release the reservation on the cell (dialog 5); only button 120 releases it. */
void OfferRelease(int x, int y, int z, uint32_t code) {
  ZugRec* t = ZugReservingCell(x, y, z);
  wchar_t text[600];
  if (t) {
    wchar_t home[LIN_NAME_MAX + 1], cur[LIN_NAME_MAX + 1];
    GetLinName(t->homeLine, home, 0);
    GetLinName(t->curLine, cur, 0);
    swprintf(text, 600, L"%ls %ls \"%ls\"/%u. %ls \"%ls\"", GetText(2325), GetText(2327), home, (unsigned)t->number,
             GetText(2328), cur);
  } else {
    swprintf(text, 600, L"%ls %ls", GetText(2325), GetText(2326));
  }
  wchar_t title[MSG_TITLE_CAP];
  MsgTitle(GetText(8020), kReleaseMsg, 0, title, MSG_TITLE_CAP);
  OptDesc d;
  d.CaptionStr(title, MsgHelpId(kReleaseMsg), 1);
  d.StaticStr(190, text);
  d.TextOn(120, 2322);
  for (uint8_t b : {DLG_OK, DLG_HELP}) d.StdButton(b);
  if (RunOptDialog(nullptr, 5, DlgF_Einfach, d.get()) != 120) return;
  if (t) {
    ZugDropReserve(t);
    RedrawWindows(8);
  } else {
    // No train holds it: the flag is a leftover; a switch also forgets the route it had chosen.
    ResetWeiDecision(x, y, z);
    SetNetz(x, y, z, (CellCode)code);
    RedrawAt(x, y, z, RD_PLAN);
  }
  SetModified();
}

/**
 * While new signal elements join an installation automatically, the user may first stop that, or make the
 * element's own installation the current one (dialog 186). true: the element's dialog follows.
 */
bool AskInstallation(int x, int y, int z) {
  uint32_t cur = 0;
  if (!GetCurSigAnl(&cur)) return true;
  const uint32_t anl = cur ? cur : GetSigElemAnlAt(x, y, z);
  if (!anl) return true;
  wchar_t name[SIG_NAME_MAX + 2] = L"", second[80];
  if (!GetSigAnlName(anl, name)) name[0] = 0;
  swprintf(second, 80, L"(%ls\"%ls\")", GetText(2334), name);
  OptDesc d;
  d.Caption(cur ? 2332 : 2330, cur ? 50503 : 50504, 6);
  d.Static(190, cur ? 2333 : 2331);
  d.StaticStr(191, second);
  d.TextOn(120, 2335);
  for (uint8_t b : {DLG_YES, DLG_CANCEL, DLG_HELP}) d.StdButton(b);
  const int r = RunOptDialog(nullptr, 186, DlgF_Einfach, d.get());
  if (r == 120) return true;
  if (r == MSG_YES) SetCurSigAnl(1, cur ? 0 : anl);
  return false;
}

bool Elem(int (*is)(uint32_t, int*, int*), uint32_t code) { return is(code, nullptr, nullptr) != 0; }

/** The element editor or cell dialog for the code (without its flag). */
void OpenEditor(int x, int y, int z, uint32_t code, bool reserved) {
  const PlaceEditors& e = GetPlaceEditors();
  const bool element = code < CC_FLAG_LIMIT;
  const int wk = element ? WeiCodeKind((CellCode)code) : 0;
  if (wk >= 1 && wk <= 5) {
    // A switch on a reserved way must keep its parts while the train relies on them.
    if (reserved) {
      ErrorBox(kReservedSwitchMsg, 2111);
    } else {
      // The cell ends as a whole switch or as no switch: when the dialog deleted the switch (result 3, or 1
      // for the multi-part one), or was cancelled on a symbol that had no record (result 0, the dialog of a new
      // switch), the symbol goes, as placing does, so that no switch symbol stands without its record.
      if (wk <= 2)
        e.wei(x, y, z, code, code, 0);
      else
        e.weiMulti(x, y, z, code, code);
      // Under a train the raster holds the train's marker and the symbol is the code the train covers. That code
      // cannot be made empty (an entry covering 0xC000 holds no cell, and its marker would stay behind for good),
      // so the symbol stays with the train, which stays drawn on its way and gives it back with the cell.
      const CellCode raw = GetNetz(x, y, z);
      const bool underTrain = raw >= CC_ZUG_FIRST && raw <= CC_ZUG_LAST;
      if (!underTrain && !FindWeiAt(x, y, z, -1)) {
        ClearCellSym(x, y, z, 1);
        SetModified();
      }
    }
  } else if (element && Elem(IsRpSym, code)) {
    e.rp(x, y, z, code);
  } else if (element && Elem(IsTpSym, code)) {
    e.tp(x, y, z, code);
  } else if (element && Elem(IsDwxSym, code)) {
    e.dwx(x, y, z, code);
  } else if (element && SigElemType((CellCode)code)) {
    if (AskInstallation(x, y, z)) e.sigElem(x, y, z, code);
  } else if (element && Elem(IsHstSym, code)) {
    e.hst(x, y, z, code);
  } else if (element && IsDepGlSym(code)) {
    e.depGl(x, y, z, code);
  } else if (element && Elem(IsLfstSym, code)) {
    e.lfst(x, y, z, code);
  } else if (code >= CC_USER_FIRST && code <= CC_USER_LAST) {
    EditSymCell(x, y, z);
  } else if (element && (GetElevClass(code) == 1 || GetElevClass(code) == 2)) {
    EditElevForm(x, y, z);
  } else if (element && Elem(IsPrellSym, code)) {
    e.prell(x, y, z, code);
  } else if (element && Elem(IsSoundPSym, code)) {
    e.soundP(x, y, z, code);
  } else if (code >= CC_GRAFIK && code <= kGrLast) {
    EditSymCell(x, y, z);
  } else {
    EditPlainCell(x, y, z, code);
  }
}
}  // namespace

void SetCellEditHooks(const CellEditHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks = hooks ? *hooks : kDialogs;
}

void EditObjAtCursor(int flags) {
  int x, y, z;
  if (!CursorCell(&x, &y, &z)) return;
  uint32_t code = GetNetz(x, y, z);
  const bool reserved = code < CC_FLAG_LIMIT && (code & CC_FLAG);
  // A released click (flag 4) takes the flag off and notes the reservation too: after a log point's "No"
  // it still reaches the element's dialog, which must see the element's own code and must not open a
  // switch that a train's way relies on.
  if (reserved) {
    code &= ~(uint32_t)CC_FLAG;
    if (!(flags & 4) && (flags & 1)) {
      OfferRelease(x, y, z, code);
      return;
    }
  }
  if (code >= CC_ZUG_FIRST && code <= CC_ZUG_LAST) {
    if (flags & 1) {
      gHooks.zug(x, y, z);
      return;
    }
    code = GetZugCellCode(x, y, z, (CellCode)code);
    // The code a train covers carries the train's own reservation flag. The editors take the element's code
    // without it, as on a reserved cell: flagged, a signal element or a graphic symbol would open the plain
    // cell's dialog. The cell dialogs read the cell again and keep the flag when they store.
    if (code < CC_FLAG_LIMIT) code &= ~(uint32_t)CC_FLAG;
  }
  if ((flags & 3) == 1 && FindLog(x, y, z)) {
    const int a = MsgDialog(GetText(2324), GetText(8020), kLogMsg, MSG_QUESTION);
    if (a == MSG_YES) {
      gHooks.logPunkt(x, y, z);
      return;
    }
    if (a != MSG_NO) return;
    flags &= ~4;
  }
  if (flags & 4) return;
  OpenEditor(x, y, z, code, reserved);
  RedrawAround(x, y, z);
}

void EditCellGraphic() {
  int x, y, z;
  const EditView* v = nullptr;
  if (!CursorCell(&x, &y, &z, &v)) return;
  uint32_t code = GetCellCode(x, y, z);
  int state = 0, block = 0, variant = 0;
  if (const LogRec* l = FindLog(x, y, z)) code = (l->flags & 16) ? 0xC005 : 0xC004;  // the log-point markers
  else if (GetInfoLen(x, y, z) >= 1) code = 0xC003;                                  // the info-text marker
  else if (code == CC_EMPTY) return;
  if (code >= CC_FLAG_LIMIT) {
    variant = AnimSymPhase(x, y, z, code, nullptr);
    block = GetSymOrient(x, y, code);
  } else {
    state = GetElemState(x, y, z, code, &block);
  }
  const int zoom = std::min(GetMaxZoom(), v->viewMode == 1 ? v->zoom : 1);
  gHooks.grafik((int)code, state, block, zoom, variant);
}
