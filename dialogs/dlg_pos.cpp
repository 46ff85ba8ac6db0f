/** @file dlg_pos.cpp Go to position, the list of saved positions and the dialog of one position mark. */
#include "dialogs/dlg_pos.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_bau.h"
#include "dialogs/optdlg.h"
#include "network/netz.h"
#include "objects/strings.h"
#include "platform/hookwire.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "ui/dlgitems.h"
#include "network/edflags.h"
#include "views/blockmark.h"
#include "views/posmark.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

const int kGotoDlg = 25, kListDlg = 26, kMarkDlg = 27, kMenu = 3;
const int kList = 590, kRowHeight = 18;
// The context menu's commands act as buttons 120..122.
const int kMenuGoto = 768, kMenuSet = 769, kMenuEdit = 770;
const uint32_t kEveryDay = 127u << 24;

void DefaultStart(int* x, int* y, int* z) { *x = 32768, *y = 32768, *z = 0; }
int NoSetStart(int, int, int) { return 1; }
void NoMenuHelp(int) {}
PosListHooks gHooks = {DefaultStart, NoSetStart, NoMenuHelp};

// The remembered selection and top row of dialog 26.
int gSelRow = 0, gTopRow = 0;

/** What dialog 26 shows while it runs: the rows as drawn (row words made drawable) and the cursor. */
struct PosList {
  std::vector<wchar_t> shown;  // POSLIST_ROWS rows of POSLIST_ROW_LEN
  int cx = 0, cy = 0, cz = 0;
};
PosList* gList = nullptr;

/** The active view, null when no edit window is active. */
EditView* ActiveView(int* w) {
  *w = GetActiveView();
  return GetEditView(*w);
}

/** The layout text at a cell (its four characters), empty when none. */
void LayoutTextAt(int x, int y, int z, wchar_t* out) {
  StringCell c = {};
  out[0] = 0;
  if (GetStringCell(x, y, z, &c) == 0) {
    wcsncpy(out, c.ch, 4);
    out[4] = 0;
  }
}

/** Puts text into n characters at out, blank-filled. */
void PutField(wchar_t* out, int n, const wchar_t* text) {
  int i = 0;
  for (; i < n && text && text[i]; i++) out[i] = text[i];
  for (; i < n; i++) out[i] = L' ';
}

HWND ListCtl(HWND dlg) { return NuGetDlgItem(dlg, kList); }

int ListSel(HWND dlg) { return (int)NuSendMessage(ListCtl(dlg), LB_GETCURSEL, 0, 0); }

/**
 * The buttons as the row allows: edit and insert only on marks, moves within the marks, none to where the cursor is.
 * A new layout's marks stand where its cursor starts (32768, 32768, 0), so an unused mark greys Go to and Set to
 * cursor, before and after its Edit alike, until the cursor has moved.
 */
void UpdateButtons(HWND dlg, int row) {
  const bool mark = row >= 0 && row < POSLIST_MARKS;
  int x = -1, y = -1, z = -1;
  bool atCursor = true;
  if (gList && GetPosRowXYZ(row, &x, &y, &z) == 0)
    atCursor = x == gList->cx && y == gList->cy && z == gList->cz;
  NuEnableWindow(NuGetDlgItem(dlg, 122), mark);
  NuEnableWindow(NuGetDlgItem(dlg, 127), mark);
  NuEnableWindow(NuGetDlgItem(dlg, 125), row >= 1 && row < POSLIST_MARKS);
  NuEnableWindow(NuGetDlgItem(dlg, 126), row >= 0 && row < POSLIST_MARKS - 1);
  NuEnableWindow(NuGetDlgItem(dlg, 120), !atCursor);
  NuEnableWindow(NuGetDlgItem(dlg, 121), !atCursor);
}

void Remember(HWND dlg) {
  HWND list = ListCtl(dlg);
  gSelRow = ListSel(dlg);
  gTopRow = (int)NuSendMessage(list, LB_GETTOPINDEX, 0, 0);
  if (gSelRow < 0) gSelRow = gTopRow = 0;
}

void FillList(HWND dlg) {
  HWND list = ListCtl(dlg);
  if (!list || !gList) return;
  NuSendMessage(list, WM_SETREDRAW, FALSE, 0);
  NuSendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int r = 0; r < POSLIST_ROWS; r++)
    NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)&gList->shown[(size_t)r * POSLIST_ROW_LEN]);
  if (NuSendMessage(list, LB_SETCURSEL, (WPARAM)gSelRow, 0) == LB_ERR) {
    gSelRow = gTopRow = 0;
    NuSendMessage(list, LB_SETCURSEL, 0, 0);
  }
  NuSendMessage(list, LB_SETTOPINDEX, (WPARAM)gTopRow, 0);
  NuSendMessage(list, WM_SETREDRAW, TRUE, 0);
  NuInvalidateRect(list, nullptr, TRUE);
}

/** The list item used for drawing a row and choosing a row by its letter. */
DlgListItem DrawItem() {
  DlgListItem item = {};
  item.type = DLG_LIST;
  item.control = kList;
  return item;
}

/** The context menu at the keyboard's place (the selected row's left edge) or the pointer's row. */
void ContextMenu(HWND dlg, LPARAM lp) {
  HWND list = ListCtl(dlg);
  POINT pt = {(short)LOWORD(lp), (short)HIWORD(lp)};
  if (lp == -1) {
    RECT r = {};
    NuGetClientRect(list, &r);
    const int sel = ListSel(dlg), top = (int)NuSendMessage(list, LB_GETTOPINDEX, 0, 0);
    pt = {r.left, r.top + (sel - top) * kRowHeight};
    NuClientToScreen(list, &pt);
  } else {
    POINT in = pt;
    NuScreenToClient(list, &in);
    const LRESULT hit = NuSendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(in.x, in.y));
    if (!HIWORD(hit)) {
      NuSendMessage(list, LB_SETCURSEL, LOWORD(hit), 0);
      NuSendMessage(dlg, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), (LPARAM)list);
    }
  }
  ShowPosMenu(dlg, ListSel(dlg), pt.x, pt.y);
}

/** The fields of dialog 25 read: 0 all numbers in range, else the field to correct (message shown). */
int CheckGotoFields(const wchar_t* fx, const wchar_t* fy, const wchar_t* fz, int* x, int* y, int* z) {
  const wchar_t* fields[3] = {fx, fy, fz};
  int* vals[3] = {x, y, z};
  for (int i = 0; i < 3; i++) {
    if (!ReadFieldInt(fields[i], vals[i])) {
      ErrorBox(371, 8006);
      return 140 + i;
    }
  }
  if (*x < 0 || *x > NETZ_XY_MAX || *y < 0 || *y > NETZ_XY_MAX) {
    // A text of its own: the go-to range text 18009 speaks of the grid origin.
    ErrorBox(372, 18062);
    return *x < 0 || *x > NETZ_XY_MAX ? 140 : 141;
  }
  if (*z < NETZ_Z_MIN || *z > 0) {
    ErrorBox(373, 18055);
    return 142;
  }
  return 0;
}

/** Button 121: the row gets the cursor's position. */
void SetRowToCursor(int row, int x, int y, int z) {
  if (row < POSLIST_MARKS) {
    wchar_t name[POSMARK_NAME_MAX + 1];
    uint32_t alarm = 0;
    int ox, oy, oz;
    if (GetPosMark(row, &ox, &oy, &oz, name, &alarm) == 0 && SetPosMark(row, x, y, z, name, alarm) == 0) SetModified();
    return;
  }
  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  switch (row) {
    case POSLIST_START:
      if (gHooks.setStart(x, y, z) == 0) SetModified();
      break;
    case POSLIST_CORNER1: SetBlock(x, y, z, c[3], c[4], c[5], 1); break;
    case POSLIST_CORNER2: SetBlock(c[0], c[1], c[2], x, y, z, 1); break;
    default: SetBauLinieParam(x, y); break;
  }
}

}  // namespace

void SetPosListHooks(const PosListHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gHooks.getStart = hooks && hooks->getStart ? hooks->getStart : DefaultStart;
  gHooks.setStart = hooks && hooks->setStart ? hooks->setStart : NoSetStart;
  gHooks.setMenuHelp = hooks && hooks->setMenuHelp ? hooks->setMenuHelp : NoMenuHelp;
}

int GetPosRowXYZ(int r, int* x, int* y, int* z) {
  if (r < 0 || r >= POSLIST_ROWS) return 1;
  if (r < POSLIST_MARKS) return GetPosMark(r, x, y, z, nullptr, nullptr);
  switch (r) {
    case POSLIST_START: gHooks.getStart(x, y, z); break;
    case POSLIST_CORNER1: GetBlockCorners(x, y, z, nullptr, nullptr, nullptr); break;
    case POSLIST_CORNER2: GetBlockCorners(nullptr, nullptr, nullptr, x, y, z); break;
    default:
      *x = GetBauLinieParam(y);
      *z = 0;
      break;
  }
  return 0;
}

int BuildPosRow(int r, wchar_t* out) {
  int x = 0, y = 0, z = 0;
  wchar_t name[POSMARK_NAME_MAX + 1] = L"";
  uint32_t alarm = 0;
  if (GetPosRowXYZ(r, &x, &y, &z)) return 1;
  if (r < POSLIST_MARKS) {
    GetPosMark(r, nullptr, nullptr, nullptr, name, &alarm);
    if (!name[0]) LayoutTextAt(x, y, z, name);
  } else {
    wcsncpy(name, GetText(18971 + 2 * (r - POSLIST_MARKS)), POSMARK_NAME_MAX);
    name[POSMARK_NAME_MAX] = 0;
  }
  wchar_t* p = out;
  *p++ = 2;
  *p++ = (wchar_t)(r & 0xFFFF);
  *p++ = (wchar_t)((unsigned)r >> 16);
  *p++ = 0;
  wchar_t label[16];
  if (r < POSLIST_MARKS) swprintf(label, 16, L"%3d:", r);
  else wcsncpy(label, GetText(18970 + 2 * (r - POSLIST_MARKS)), 15), label[15] = 0;
  PutField(p, 4, label);
  for (int i = 0; i < 4; i++)
    if (p[i] == 0) p[i] = L' ';
  p += 4;
  *p++ = 2;
  *p++ = L' ';
  wchar_t pos[32];
  if (r == POSLIST_LINE_END) swprintf(pos, 32, L"%5d %5d -- ", x, y);
  else swprintf(pos, 32, L"%5d %5d %+d ", x, y, z);
  PutField(p, 15, pos);
  p += 15;
  const uint32_t code = GetCellCode(x, y, z);
  *p++ = 1;
  *p++ = (wchar_t)(code & 0xFFFF);
  *p++ = (wchar_t)(code >> 16);
  *p++ = 1;
  *p++ = L' ';
  wchar_t at[8];
  if (alarm >> 24) swprintf(at, 8, L"%2d:%02d", (int)(alarm >> 16 & 0xFF), (int)(alarm >> 8 & 0xFF));
  else wcscpy(at, L"--:--");
  PutField(p, 5, at);
  p += 5;
  *p++ = L' ';
  PutField(p, POSMARK_NAME_MAX, name);
  p += POSMARK_NAME_MAX;
  *p = 0;
  return 0;
}

void GotoPosCmd() {
  int w;
  EditView* v = ActiveView(&w);
  if (!v) return;
  wchar_t fx[7], fy[7], fz[4];
  swprintf(fx, 7, L"%5d", v->cursorX);
  swprintf(fy, 7, L"%5d", v->cursorY);
  swprintf(fz, 4, L"%2d", v->level);
  OptDesc d;
  d.Caption(17560, 41013, 140);
  for (int i = 0; i < 3; i++) d.Static(190 + i, (uint16_t)(17561 + i));
  d.Edit(140, fx, 7, DLG_EDIT_TRIM | DLG_EDIT_SPIN, 0, NETZ_XY_MAX);
  d.Edit(141, fy, 7, DLG_EDIT_TRIM | DLG_EDIT_SPIN, 0, NETZ_XY_MAX);
  d.Edit(142, fz, 4, DLG_EDIT_TRIM | DLG_EDIT_SPIN, NETZ_Z_MIN, 0);
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(nullptr, kGotoDlg, DlgF_Einfach, d.get()) != 2) return;
    int x, y, z;
    const int bad = CheckGotoFields(fx, fy, fz, &x, &y, &z);
    if (!bad) {
      GotoPos(w, x, y, z);
      return;
    }
    d.SetFocus(bad);
  }
}

int VerwaltePosCmd() {
  int w;
  EditView* v = ActiveView(&w);
  if (!v) return 1;
  PosList list;
  list.shown.resize((size_t)POSLIST_ROWS * POSLIST_ROW_LEN);
  int rc = 1;
  for (;;) {
    list.cx = v->cursorX, list.cy = v->cursorY, list.cz = v->level;
    for (int r = 0; r < POSLIST_ROWS; r++) {
      wchar_t* row = &list.shown[(size_t)r * POSLIST_ROW_LEN];
      BuildPosRow(r, row);
      // The row is taken by its place in the list, so its opening code needs no number; and the typed-letter
      // search ends a code at a 0 word (a packed list's row ends there), which would hide the label from it.
      row[1] = row[2] = row[3] = 1;
    }
    wchar_t cursor[40];
    swprintf(cursor, 40, L"(%5d,%5d,%+d)", list.cx, list.cy, list.cz);
    OptDesc d;
    d.Caption(18960, 41028, kList);
    for (int i = 0; i < 5; i++) d.Static(190 + i, (uint16_t)(18961 + i));
    d.List(kList, DLG_LIST_OWNFILL, gSelRow);
    d.TextOn(120, 18980);
    d.TextOn(121, 18981);
    d.StaticStr(195, cursor);
    d.TextOn(122, 18982);
    d.StdButton(DLG_HELP);
    d.StdButton(DLG_CLOSE);
    d.TextOn(125, 18983);
    d.TextOn(126, 18984);
    d.TextOn(127, 18985);
    gList = &list;
    rc = RunOptDialog(nullptr, kListDlg, DlgF_VerwaltePos, d.get());
    gList = nullptr;
    if (rc == kList) rc = 120;
    const int row = d.Selection(kList);
    if (rc < 120 || rc > 127 || row < 0 || row >= POSLIST_ROWS) return rc;
    gSelRow = row;
    int x, y, z;
    GetPosRowXYZ(row, &x, &y, &z);
    switch (rc) {
      case 120:
        GotoPos(w, x, y, z);
        return rc;
      case 121: SetRowToCursor(row, list.cx, list.cy, list.cz); break;
      case 122:
        if (row < POSLIST_MARKS) EditPosMark(row);
        break;
      case 125:
        if (row >= 1 && row < POSLIST_MARKS && MovePosMark(row, row - 1) == 0) gSelRow = row - 1;
        break;
      case 126:
        if (row < POSLIST_MARKS - 1 && MovePosMark(row, row + 1) == 0) gSelRow = row + 1;
        break;
      case 127:
        if (row < POSLIST_MARKS) InsertPosMark(row, list.cx, list.cy, list.cz);
        break;
      default: break;
    }
  }
}

INT_PTR CALLBACK DlgF_VerwaltePos(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      // The rows and the remembered selection go in before the engine's set-up: it focuses the list, whose
      // notification is remembered as the row, and on a list still empty that would be row 0.
      FillList(hwnd);
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      UpdateButtons(hwnd, gSelRow);
      return r;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList) break;
      const DlgListItem item = DrawItem();
      DrawListRow(di, reinterpret_cast<const uint8_t*>(&item));
      return TRUE;
    }
    case WM_CHARTOITEM: {
      if ((HWND)lp != ListCtl(hwnd)) break;
      const DlgListItem item = DrawItem();
      DlgListSelChar(hwnd, reinterpret_cast<const uint8_t*>(&item), LOWORD(wp));
      NuSendMessage(hwnd, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), lp);
      return -2;
    }
    case WM_CONTEXTMENU:
      if ((HWND)wp != ListCtl(hwnd)) return FALSE;
      ContextMenu(hwnd, lp);
      return TRUE;
    case WM_COMMAND: {
      Remember(hwnd);
      UpdateButtons(hwnd, gSelRow);
      const int id = LOWORD(wp);
      if (id == kList) {
        if (HIWORD(wp) == LBN_DBLCLK) NuEndDialog(hwnd, kList);
        return TRUE;
      }
      if (id >= kMenuGoto && id <= kMenuEdit) {
        return DlgF_Einfach(hwnd, msg, MAKEWPARAM(id - kMenuGoto + 120, BN_CLICKED), (LPARAM)NuGetDlgItem(hwnd, id - kMenuGoto + 120));
      }
      break;
    }
    default: break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void ShowPosMenu(HWND dlg, int row, int x, int y) {
  HMENU menu = NuLoadMenu(NuGetModuleHandle(nullptr), MAKEINTRESOURCEW(kMenu));
  if (!menu) return;
  HMENU popup = NuGetSubMenu(menu, 0);
  static const int kTexts[3][2] = {{kMenuGoto, 18980}, {kMenuSet, 18981}, {kMenuEdit, 18982}};
  for (const auto& t : kTexts) NuModifyMenu(popup, (UINT)t[0], MF_BYCOMMAND | MF_STRING, (UINT_PTR)t[0], GetText((TextId)t[1]));
  int px = -1, py = -1, pz = 0;
  const bool here = gList && GetPosRowXYZ(row, &px, &py, &pz) == 0 && px == gList->cx && py == gList->cy;
  const UINT grey = MF_BYCOMMAND | MF_GRAYED;
  if (here) {
    NuEnableMenuItem(popup, kMenuGoto, grey);
    NuEnableMenuItem(popup, kMenuSet, grey);
  }
  if (row >= POSLIST_MARKS) NuEnableMenuItem(popup, kMenuEdit, grey);
  SetMenuContextHelpId(popup, 41030);
  // F1 in the menu opens the program's menu help number: the menu's own page while it is open.
  gHooks.setMenuHelp(41030);
  NuTrackPopupMenuEx(popup, TPM_RIGHTBUTTON, x, y, dlg, nullptr);
  gHooks.setMenuHelp(0);
  NuDestroyMenu(menu);
}

int EditPosMark(int mark) {
  int x, y, z;
  wchar_t name[POSMARK_NAME_MAX + 1];
  uint32_t alarm = 0;
  if (GetPosMark(mark, &x, &y, &z, name, &alarm)) return 1;
  const std::wstring stored = name;
  if (!name[0]) LayoutTextAt(x, y, z, name);
  wchar_t hour[4] = L"", minute[4] = L"";
  if (alarm) {
    swprintf(hour, 4, L"%2d", (int)(alarm >> 16 & 0xFF));
    swprintf(minute, 4, L"%02d", (int)(alarm >> 8 & 0xFF));
  }
  wchar_t caption[LANG_LINE_MAX + 16];
  swprintf(caption, sizeof caption / sizeof caption[0], L"%ls%u", GetText(18940), (unsigned)mark);
  OptDesc d;
  d.CaptionStr(caption, 41029, 142);
  d.Static(192, 18943);
  d.Edit(142, name, POSMARK_NAME_MAX + 1);
  d.Static(193, 18941);
  d.Static(190, 18461);
  d.Edit(140, hour, 4, DLG_EDIT_TRIM | DLG_EDIT_SPIN, 0, 23);
  d.Static(191, 18462);
  d.Edit(141, minute, 4, DLG_EDIT_TRIM | DLG_EDIT_SPIN, 0, 59);
  d.Static(194, 18942);
  d.OkHelpCancel();
  for (;;) {
    const int rc = RunOptDialog(nullptr, kMarkDlg, DlgF_Einfach, d.get());
    if (rc != 2) return rc;
    uint32_t t = 0;
    if (hour[0]) {
      const int bad = ParseZeit(hour, minute, nullptr, 0, 1, nullptr, &t);
      if (bad > 0) {
        d.SetFocus(139 + bad);
        continue;
      }
      t = kEveryDay | (t & 0x00FFFF00u);
    }
    // A mark given back its own name and alarm is not stored again: that would only mark the layout changed.
    if (stored == name && t == alarm) return rc;
    SetPosMark(mark, x, y, z, name, t);
    SetModified();
    return rc;
  }
}
