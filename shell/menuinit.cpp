/** @file menuinit.cpp The edit windows' popups set up when they open, their help pages, and the context menu. */
#include <windowsx.h>

#include <cwchar>

#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/info.h"
#include "objects/log.h"
#include "objects/strings.h"
#include "objects/tp.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "shell/editwnd.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/uhrwnd.h"
#include "shell/viewcmd.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "views/blockmark.h"
#include "views/poshist.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {
// Ties a popup's place in an edit window's menu bar to its help page. Positions count from 1:
// 0x203 is the third item of the second bar entry, 0x50F the 15th of the fifth. MenuHelpId finds
// the row by resolving each place to a handle, so the rows depend on the order of the menu.
struct HelpRow {
  int pos;  // popup index in the bar, or parent index x 256 + submenu index (from 1)
  int helpId;
};
// The five two-level places are the same ones that kPopupLabels in menus.cpp relabels, so a change
// of the menu's order concerns both tables.
const HelpRow kHelpRows[] = {{1, 40001},     {2, 40002},     {3, 40003},     {4, 40004},    {5, 40006},
                             {6, 40007},     {7, 40005},     {0x203, 40014}, {0x507, 40013}, {0x50F, 40015},
                             {0x510, 40012}, {0x108, 40011}};
// Set only while ContextMenu tracks its popup. That popup hangs in no menu bar, so MenuHelpId can
// recognise it by this handle alone.
HMENU gOpenContextMenu = nullptr;

/** The popup at a table position of a menu bar, null when there is none. */
HMENU PopupAt(HMENU bar, int pos) {
  if (!bar) return nullptr;
  // Below 256 the position is a bar entry. Otherwise the high part picks the parent and the low
  // byte the item: 0x203 takes index 1 of the bar, then index 2 of that popup.
  if (pos < 256) return NuGetSubMenu(bar, pos - 1);
  HMENU parent = NuGetSubMenu(bar, (pos >> 8) - 1);
  return parent ? NuGetSubMenu(parent, (pos & 255) - 1) : nullptr;
}

/** 1 when some edit-window slot is free. */
int SlotFree() {
  for (int w = 0; w < EDIT_SLOTS; w++)
    if (!GetEditWin(w)->hwnd) return 1;
  return 0;
}

int AnyLogPunkt() {
  int x = 0, y = 0, z = 0;
  return NextLogPunkt(&x, &y, &z, 1);
}

/** The text of a menu item for the window's present state; 0 for an item without a text. */
uint32_t ItemText(int id, const EditWin* e) {
  // Items whose wording follows the window's or program's state are decided here; the rest take a
  // fixed text from the spans below.
  switch (id) {
    case 338:
      return e->view->symbolsShown ? 1223 : 1222;
    case 339:
      return e->scrollBarsShown ? 1224 : 1225;
    case 384:
      return GetRunMode() ? 1301 : 1302;
    case 405:
      return FullWidthOpt ? 1087 : 1086;
    case 406:
      return hUhrWnd ? 1089 : 1088;
  }
  struct Span {
    int first, last;
    uint32_t text;  // of the first id; the others follow on
  };
  static const Span kSpans[] = {
      {256, 259, 1001}, {260, 260, 1010}, {261, 262, 1005}, {265, 265, 1011}, {266, 266, 1009},
      {480, 481, 1120}, {482, 483, 1122}, {304, 305, 1020}, {422, 422, 1067}, {307, 308, 1023},
      {498, 498, 1024}, {309, 310, 1037}, {499, 500, 1037}, {311, 315, 1025}, {316, 316, 1039},
      {317, 319, 1030}, {320, 320, 1040}, {321, 324, 1033}, {325, 331, 1181}, {336, 337, 1220},
      {340, 342, 1226}, {344, 361, 1230}, {368, 377, 1101}, {385, 389, 1303}, {390, 393, 1309},
      {394, 395, 1314}, {396, 397, 1318}, {398, 398, 1313}, {399, 399, 1325}, {432, 432, 1162},
      {433, 433, 1164}, {448, 449, 1201}, {450, 450, 1204}, {451, 451, 1203}, {464, 466, 1140},
      {400, 404, 1081}, {416, 416, 1061}, {417, 417, 1062}, {418, 418, 1060}, {419, 420, 1063},
      {421, 421, 1066}, {423, 430, 1068}, {496, 496, 1260}, {497, 497, 1280}, {501, 501, 1261},
      {503, 503, 1275}, {506, 507, 1268}, {508, 509, 1276}, {318, 318, 1031},
  };
  // The first matching row wins and the offset carries over: id 313 in {311, 315, 1025} gives text
  // 1027. An id in no row gives 0, which makes InitMenuItems leave the item as it is.
  for (const Span& s : kSpans)
    if (id >= s.first && id <= s.last) return s.text + (id - s.first);
  return 0;
}

/** Whether an item is enabled; items without a condition are. */
int ItemEnabled(int id, const EditWin* e) {
  const EditView* v = e->view;
  switch (id) {
    case 313:
      return HistCanBack(EditWinIndex(e));
    case 314:
      return HistCanForward(EditWinIndex(e));
    case 321:
    case 322:
    case 324:
      return BlockMode(3) == 1;
    case 328:
    case 426:
      return GetSigAnlCount() > 0;
    case 329:
    case 427:
      return GetWeiCount() > 0;
    case 330:
      return GetInfoAnz(nullptr) > 0;
    case 331:
    case 429:
      return AnyLogPunkt();
    case 336:
      return CanZoom(v->viewMode, v->zoom, 1);
    case 337:
      return CanZoom(v->viewMode, v->zoom, 0);
    // These two keep the level within -4..0: at 0 only 342 is enabled, at -4 only 341, in between
    // both.
    case 341:
      return v->level < 0;
    case 342:
      return v->level > -4;
    case 369:
    case 370:
    case 371:
    case 372:
    case 377:
      return GetZugCount() > 0;
    case 400:
      return SlotFree();
    case 421:
      return GetDepAnz(nullptr) > 0;
    case 423:
      return GetTpAnz() > 0;
    case 424:
      return GetDwxAnz() > 0;
    case 428:
      return GetRpAnz() > 0;
  }
  return 1;
}
}  // namespace

int MenuHelpId(HWND hwnd, HMENU popup, int* pos) {
  // Cleared first, so that the context menu and unknown popups report position 0.
  if (pos) *pos = 0;
  // Must precede the next test: with no context menu open gOpenContextMenu is null too, and a null
  // popup would match it.
  if (!popup) return 0;
  if (popup == gOpenContextMenu) return 40030;
  HMENU bar = NuGetMenu(hwnd);
  for (const HelpRow& r : kHelpRows) {
    if (PopupAt(bar, r.pos) != popup) continue;
    if (pos) *pos = r.pos;
    return r.helpId;
  }
  return 0;
}

void InitMenuItems(HWND hwnd, HMENU popup) {
  int w = FindEditSlot(hwnd);
  const EditWin* e = GetEditWin(w);
  int pos;
  // The help table doubles as the list of popups handled here: one without a row returns 0 and
  // stays untouched. The call also fills pos, which is used further down.
  if (!e || !e->view || !MenuHelpId(hwnd, popup, &pos) || popup == gOpenContextMenu) return;
  int n = NuGetMenuItemCount(popup);
  for (int i = 0; i < n; i++) {
    int id = (int)NuGetMenuItemID(popup, i);
    // Ids that are not positive name no command. The recent-file entries are built by
    // FillRecentMenu and have no text id.
    if (id <= 0 || (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST)) continue;
    uint32_t text = ItemText(id, e);
    if (!text) continue;
    SetMenuText(popup, id, text);
    // Only disabling is needed, and only after SetMenuText, which always leaves the item enabled
    // and unchecked.
    if (!ItemEnabled(id, e)) EnableMenu(popup, id, 0);
  }
  // Has to follow the loop, since relabelling an item removes its check mark.
  if (pos == 3) CheckMenu(popup, ViewModeMenuId(e->view->viewMode, e->view->zoom), 1);
  if (pos == 1) FillRecentMenu(popup);
}

void SetupContextMenu(HMENU popup, int w) {
  // The whole popup describes the cell under the window's cursor, not the point where the mouse
  // was clicked.
  const EditView* v = GetEditView(w);
  if (!popup || !v) return;
  int x = v->cursorX, y = v->cursorY, z = v->level;
  CellCode code = GetNetzChecked(x, y, z);  // a train marker stays a marker here
  SetMenuText(popup, 496, 1260);
  SetMenuText(popup, 497, 1280);
  EnableMenu(popup, 497, code != CC_EMPTY);
  SetMenuText(popup, 498, IsStringAt(x, y, z) ? 1263 : 1262);
  SetMenuText(popup, 499, GetInfoLen(x, y, z) > 0 ? 1265 : 1264);
  if (const LogRec* log = FindLog(x, y, z)) {
    wchar_t item[LOG_NAME_MAX + 128];
    _snwprintf(item, LOG_NAME_MAX + 127, L"%ls \"%ls\"...", GetText(1267), log->name);
    // _snwprintf writes no terminator when the text is cut, so the last place is set by hand.
    item[LOG_NAME_MAX + 127] = 0;
    // The item quotes the record's own name, so it cannot go through SetMenuText, which takes only
    // a text id.
    NuModifyMenu(popup, 500, MF_BYCOMMAND | MF_STRING | MF_ENABLED | MF_UNCHECKED, 500, item);
  } else {
    SetMenuText(popup, 500, 1266);
  }

  uint32_t flags = 0;
  // ZugAtCell is asked only for codes in the marker range and answers 0 when it found the train;
  // flags counts only if train is true.
  bool train = code >= 0xBF00 && code <= 0xBFFF && !ZugAtCell(x, y, z, &flags, nullptr, nullptr, code);
  bool followed = train && (flags & ZF_FOLLOWED);
  ZugRec* fz = GetFollowZug();
  bool following = fz != nullptr;
  // On a train its own flags decide, elsewhere those of the followed train, so following can also
  // be changed from a cell without a train.
  bool manual = train ? (flags & ZF_MANUAL) != 0 : (fz && (fz->flags & ZF_MANUAL));
  bool followHere = train ? followed : following;
  SetMenuText(popup, 501, 1261);
  // A train stopped at once (503) stands as a halted one does: 502 lets it go on.
  SetMenuText(popup, 502, train && (flags & (ZF_HALTED | ZF_COUPLE_WAIT)) ? 1271 : 1270);
  SetMenuText(popup, 503, 1275);
  for (int id : {501, 502, 503}) EnableMenu(popup, id, train);
  // Text 1274 marks the mode in force. With a followed train not under ZF_MANUAL and the cursor on
  // empty track, 504 shows 1274 and 505 shows 1273. On another, unfollowed train they show 1272
  // and 1273.
  SetMenuText(popup, 504, followHere && !manual ? 1274 : 1272);
  SetMenuText(popup, 505, followHere && manual ? 1274 : 1273);
  EnableMenu(popup, 504, train || following);
  EnableMenu(popup, 505, train || following);

  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  SetMenuText(popup, 506, 1268);
  SetMenuText(popup, 507, 1269);
  // A corner that already lies on this cell cannot be set again; c[0..2] is compared for 506,
  // c[3..5] for 507.
  EnableMenu(popup, 506, !(c[0] == x && c[1] == y && c[2] == z));
  EnableMenu(popup, 507, !(c[3] == x && c[4] == y && c[5] == z));
  SetMenuText(popup, 508, 1276);
  SetMenuText(popup, 509, 1277);
  SetMenuText(popup, 318, 1283);
}

int ContextMenuPoint(int w, int pos, POINT* pt) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd) return 1;
  // Windows passes -1 when the menu was asked for by keyboard. The menu then opens at the cursor
  // cell, converted from grid to client pixels and then to the screen.
  if (pos == -1) {
    const EditView* v = e->view;
    *pt = {v->cursorX, v->cursorY};
    GridToPixel(w, pt);
    NuClientToScreen(e->hwnd, pt);
  } else {
    // The mouse position is already in screen coordinates. These macros keep the sign, which
    // matters on a monitor left of or above the primary one.
    pt->x = GET_X_LPARAM(pos);
    pt->y = GET_Y_LPARAM(pos);
  }
  return 0;
}

void ContextMenu(HWND hwnd, int pos) {
  if (GetActiveDlg()) return;
  int w = GetActiveEditWnd();
  // Falls back to the last edit window when none is active or its window is gone; ContextMenuPoint
  // refuses if that one has no window either.
  if (w < 0 || !GetEditWin(w)->hwnd) w = GetLastEditWnd();
  POINT pt;
  if (ContextMenuPoint(w, pos, &pt)) return;
  HMENU menu = NuLoadMenu(GetAppInstance(), MAKEINTRESOURCEW(2));
  if (!menu) return;
  HMENU popup = NuGetSubMenu(menu, 0);
  SetupContextMenu(popup, w);
  // Tracking returns only after the menu has closed, so help requests in between find the handle.
  // It is cleared before the menu is destroyed, so that a stale handle can never match a later
  // popup.
  gOpenContextMenu = popup;
  NuTrackPopupMenuEx(popup, TPM_RIGHTBUTTON, pt.x, pt.y, hwnd, nullptr);
  gOpenContextMenu = nullptr;
  NuDestroyMenu(menu);
}
