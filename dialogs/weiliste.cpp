/** @file weiliste.cpp Go to switch (dialog 46), the switch list (47) and the Rp point list (48). */
#include "dialogs/weiliste.h"

#include <cstdlib>
#include <cwchar>
#include <string>

#include "dialogs/dlg_rp.h"
#include "dialogs/dlg_wei.h"
#include "dialogs/optdlg.h"
#include "graphics/farben.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/wei.h"
#include "platform/cursors.h"
#include "platform/mem.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/preview.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

// The number serves twice: as the control id of the list in dialogs 47 and 48, and as the result a
// double click ends them with, so both commands accept it next to 2.
const int kList = 590;
// The columns of a switch row (see WeiListRowText) under their headings: number with its part letter,
// the symbol, the type letter.
const DlgColHeading kWeiHeadings[] = {{190, 0, 7, 0}, {223, 7, 11, 32}, {224, 12, 13, 0}};
const int kHelpGoto = 41301, kHelpWeiList = 41306, kHelpRpList = 41307;
// Inline codes of the rows: the highlighted run, a symbol tile, a symbol with its rows above.
const wchar_t kHilite = 2, kTile = 1, kIcon = 5;
// The highlighted run's hidden words: never 0, which would end the row.
const wchar_t kHidden = 0x8000;

int gMode = 0;         // the switch list's filter mode, kept until the program ends
int gWeiRow = 0;       // row selected when the switch list closed
int gRpRow = 0;        // the same for the Rp list
// 0 means no pick. `WeiListeCmd` clears it before the dialog opens, and `PickSelected` fills it on
// the dialog's commands.
int32_t gPickNr = 0;   // switch picked in the list
// Points into the array that `RpListeCmd` allocates, so it is valid only until that array is
// freed.
const RpListEntry* gPickRp = nullptr;

/** Goes to the cell in the active edit window, if there is one. */
void GoThere(int x, int y, int z) {
  const int w = GetActiveView();
  if (w >= 0) GotoPos(w, x, y, z);
}

/** Whether the record belongs to filter group g of the mode (mode 0: one group of all). */
bool InGroup(const WeiRec* r, int mode, int g) {
  // The seven tests exclude each other, so a record gets at most one row in this mode. Their order
  // must match `byType` in `WeiListeCmd`.
  if (mode == 1) {
    switch (g) {
      case 0: return r->typ == 1;
      case 1: return r->typ >= 2 && r->typ <= 4;
      case 2: return r->typ >= 21 && r->typ <= 23;
      case 3: return r->typ == 11;
      case 4: return r->typ == 12;
      case 5: return r->typ == 14;
      default: return r->typ == 15;
    }
  }
  // Records with part 0 are split by Ri3 and then by kind 2, the others by the kind alone. With
  // part 0, Ri3 set and kind 2 a record falls into group 2; with part 1 and kind 5 into group 3.
  if (mode == 2) {
    const int kind = WeiCodeKind(GetCellCode(r->x, r->y, r->z));
    switch (g) {
      case 0: return r->part == 0 && !r->Ri3;
      case 1: return r->part == 0 && r->Ri3 && kind != 2;
      case 2: return r->part == 0 && r->Ri3 && kind == 2;
      case 3: return r->part != 0 && kind == 5;
      case 4: return r->part != 0 && kind == 3;
      default: return r->part != 0 && kind == 4;
    }
  }
  return true;
}

/** Row and colours of an owner-drawn list row; draws the coded text 8 pixels in. */
void DrawRow(const DRAWITEMSTRUCT* d, const wchar_t* text, bool fixedHeight) {
  DrawCodedRow(d, text, 8, MeasureCodedText(text, nullptr) / 8, fixedHeight ? CodedRowWidth(d, 8) : 0);
}

/** Picks the row the list's selection shows into the picked switch number. */
void PickSelected(HWND hwnd) {
  // Without a selection both the remembered row and the picked number stay as they were.
  const LRESULT sel = NuSendDlgItemMessage(hwnd, kList, LB_GETCURSEL, 0, 0);
  if (sel == LB_ERR) return;
  gWeiRow = (int)sel;
  gPickNr = UnpackWeiListItem((uint32_t)NuSendDlgItemMessage(hwnd, kList, LB_GETITEMDATA, (WPARAM)sel, 0), nullptr,
                              nullptr);
}

/** The next row after the selected one (wrapping) whose switch number starts with ch: -2 selected, -1 none. */
INT_PTR TypeAhead(HWND list, wchar_t ch) {
  // The result is the answer to WM_CHARTOITEM: -2 tells the list box that the selection is already
  // done, -1 leaves the key to its default handling.
  const LRESULT sel = NuSendMessage(list, LB_GETCURSEL, 0, 0);
  const LRESULT n = NuSendMessage(list, LB_GETCOUNT, 0, 0);
  if (sel == LB_ERR || n <= 0) return -1;
  // The selected row is tried last: a digit that only its number starts with is a match that keeps it selected.
  for (LRESULT k = 1; k <= n; k++) {
    // With row 3 of 5 selected the order is 4, 0, 1, 2, 3.
    const LRESULT row = (sel + k) % n;
    const uint32_t item = (uint32_t)NuSendMessage(list, LB_GETITEMDATA, (WPARAM)row, 0);
    wchar_t t[16];
    swprintf(t, 16, L"%d", int(UnpackWeiListItem(item, nullptr, nullptr)));
    if (t[0] == ch) {
      // LB_SETCURSEL sends no LBN_SELCHANGE, so the picked number follows only with the next
      // WM_COMMAND, such as the one of the OK button.
      NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
      return -2;
    }
  }
  return -1;
}

/** Selects the remembered row, 0 when it is out of range. */
void SelectRow(HWND list, int row) {
  const LRESULT n = NuSendMessage(list, LB_GETCOUNT, 0, 0);
  // The remembered row can lie past the end when the list has become shorter since the last use.
  if (row < 0 || row >= n) row = 0;
  NuSendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
}

void CaptionStr(OptDesc& d, const wchar_t* text, uint16_t help) { d.CaptionStr(text, help, -1); }

}  // namespace

uint32_t PackWeiListItem(int32_t nr, int typ, int part) {
  // Bits 0 to 22 hold the number, 24 to 28 the type, 29 to 31 the part; bit 23 stays 0. Number 12,
  // type 21, part 2 give 0x5500000C. Larger values are cut by the masks, so a number must stay
  // below 8388608 and a type below 32.
  return ((uint32_t)nr & 0x7FFFFF) | ((uint32_t)typ & 0x1F) << 24 | ((uint32_t)part & 7) << 29;
}

int32_t UnpackWeiListItem(uint32_t item, int* typ, int* part) {
  // Either pointer may be null when the caller wants only the number. The item is unsigned, so the
  // shift by 29 brings in zeros and a part of 4 or more comes out positive.
  if (typ) *typ = (int)(item >> 24 & 0x1F);
  if (part) *part = (int)(item >> 29);
  return (int32_t)(item & 0x7FFFFF);
}

int GetWeiListeMode() { return gMode; }

//--- Dialog 46

void GotoWeiNr() {
  int focus = -1;
  wchar_t* text = WeiNrText();
  for (;;) {
    // The description is built anew on each pass, because the focus moves to field 140 after the
    // first OK. The text buffer is the same throughout, so a refused entry is still there to
    // correct.
    OptDesc d;
    d.Caption(21800, kHelpGoto, focus);
    d.Static(190, 21801);
    d.EditSpin(140, text, WEI_NR_TEXT_CAP, 1, WEI_NR_MAX);
    d.Static(191, 21802);
    d.OkHelpCancel();
    if (RunOptDialog(nullptr, 46, DlgF_Einfach, d.get()) != 2) return;
    focus = 140;
    unsigned nr = 0;
    // The whole field is the number, blanks around it aside: "12x" names no switch, where "%u" alone would go
    // to switch 12, which the user did not type.
    if (!ReadFieldUnsigned(text, &nr)) {
      ErrorBox(870, 8006);
      continue;
    }
    // The range is checked while the number is still unsigned, so that a huge entry cannot turn
    // negative in the cast to int32_t below.
    if (nr < 1 || nr > (unsigned)WEI_NR_MAX) {
      ErrorBox(871, 21002);
      continue;
    }
    int x, y, z;
    if (!GetWeiPos((int32_t)nr, &x, &y, &z)) {
      ErrorBox(872, 21004);
      continue;
    }
    GoThere(x, y, z);
    return;
  }
}

//--- Dialog 47

void FillWeiList(HWND dlg, int listId) {
  HWND list = NuGetDlgItem(dlg, listId);
  if (!list) return;
  // One pass over all records per group puts the rows in group order, and within a group in the
  // order of the record chain. The counts 7 and 6 must match the cases of `InGroup`, whose default
  // stands for the last group.
  const int groups = gMode == 1 ? 7 : gMode == 2 ? 6 : 1;
  for (int g = 0; g < groups; g++)
    for (const WeiRec* r = FirstWei(); r; r = r->next) {
      if (!InGroup(r, gMode, g)) continue;
      // The string stays empty: a row is only its packed item data, from which `WeiListRowText`
      // makes the text at drawing time.
      const LRESULT row = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)L"");
      if (row == LB_ERR || row == LB_ERRSPACE ||
          NuSendMessage(list, LB_SETITEMDATA, (WPARAM)row, (LPARAM)PackWeiListItem(r->Nr, r->typ, r->part)) ==
              LB_ERR) {
        NoteBox(839, 8005);
        return;
      }
    }
}

std::wstring WeiListRowText(uint32_t item) {
  int typ = 0, part = 0;
  const int32_t nr = UnpackWeiListItem(item, &typ, &part);
  int x = 0, y = 0, z = 0;
  // The position is looked up at each call, as the item holds no cell. A number that is no longer
  // found shows asterisks of the same width, so the columns stay in line.
  const bool found = GetWeiPos(nr, &x, &y, &z) != 0;
  std::wstring t = {kHilite, kHidden, kHidden, kHidden};
  wchar_t num[16];
  swprintf(num, 16, L"%6d", int(nr));
  t += found ? num : L"******";
  // Part 1 gives a, part 4 gives d; part 0 and parts above 4 give a blank, which keeps the symbol
  // in its column.
  t += part >= 1 && part <= 4 ? wchar_t(L'a' + part - 1) : L' ';
  t += kHilite;
  const uint32_t code = found ? (uint32_t)GetCellCode(x, y, z) : 0xC000;
  t += kTile;
  // A wchar_t has 16 bits on Windows, so the cell code goes in as two characters, the low word
  // first.
  t += wchar_t(code & 0xFFFF);
  t += wchar_t(code >> 16);
  t += wchar_t(1);
  t += L' ';
  t += WeiTypChar(typ);
  return t;
}

void DrawWeiListRow(const DRAWITEMSTRUCT* d) {
  // Windows sends item -1 to draw the focus of an empty list; there is no item data to read then.
  if (d && d->itemID != (UINT)-1) DrawRow(d, WeiListRowText((uint32_t)d->itemData).c_str(), true);
}

void WeiListeCmd() {
  int c[WEIC_COUNT] = {};
  const int n = CountWei(&c[WEIC_T1], &c[WEIC_T2_4], &c[WEIC_T11], &c[WEIC_T12], &c[WEIC_T14], &c[WEIC_T15],
                         &c[WEIC_T21_23], &c[WEIC_SINGLE2], &c[WEIC_SINGLE3], &c[WEIC_MULTI4], &c[WEIC_MULTI3],
                         &c[WEIC_MULTI5]);
  if (n <= 0) return;
  wchar_t caption[160];
  const wchar_t* head = GetText(21160);
  // The format adds only the closing bracket; the opening one has to come from the language text.
  swprintf(caption, 160, L"%ls %d)", head ? head : L"", n);
  OptDesc d;
  CaptionStr(d, caption, kHelpWeiList);
  d.Static(190, 21161);
  d.Static(223, 21162);
  d.Static(224, 21163);
  d.List(kList, DLG_LIST_OWNFILL, gWeiRow);
  d.Static(191, 21164);
  for (int i = 0; i < 7; i++) d.Static(192 + i, uint16_t(21166 + i));
  // The order is that of the groups in `InGroup` for mode 1, not that of the numbers: types 21 to
  // 23 come before type 11.
  const int byType[7] = {c[WEIC_T1], c[WEIC_T2_4], c[WEIC_T21_23], c[WEIC_T11], c[WEIC_T12], c[WEIC_T14], c[WEIC_T15]};
  // The first five are the counts by part and kind, the sixth is their sum.
  const int byKind[6] = {c[WEIC_SINGLE2], c[WEIC_SINGLE3], c[WEIC_MULTI5], c[WEIC_MULTI3], c[WEIC_MULTI4],
                         c[WEIC_SINGLE2] + c[WEIC_SINGLE3] + c[WEIC_MULTI5] + c[WEIC_MULTI3] + c[WEIC_MULTI4]};
  wchar_t counts[13][12];
  for (int i = 0; i < 7; i++) {
    swprintf(counts[i], 12, L"%d", byType[i]);
    d.StaticStr(202 + i, counts[i]);
  }
  for (int i = 0; i < 7; i++) d.Static(209 + i, uint16_t(21173 + i));
  for (int i = 0; i < 6; i++) {
    swprintf(counts[7 + i], 12, L"%d", byKind[i]);
    d.StaticStr(216 + i, counts[7 + i]);
  }
  d.Static(222, 21150);
  for (int i = 0; i < 3; i++) d.Button(DLG_RADIO, 400 + i, uint16_t(21151 + i), gMode == i);
  d.StdButton(DLG_OK_ALT);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  gPickNr = 0;
  const int rc = RunOptDialog(nullptr, 47, DlgF_WeiListe, d.get());
  // Only OK (2) and a double click (the list's id) move the cursor. Any other way out still keeps
  // the row and the filter mode for the next opening.
  if ((rc != 2 && rc != kList) || !gPickNr) return;
  int x, y, z;
  if (GetWeiPos(gPickNr, &x, &y, &z)) GoThere(x, y, z);
}

INT_PTR CALLBACK DlgF_WeiListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgDesc* desc = reinterpret_cast<DlgDesc*>(lp);
      const int focusSet = DlgInit(hwnd, desc);
      // Every row has the columns of any one: the headings go over them as DrawRow stretches them.
      const int cols = MeasureCodedText(WeiListRowText(0).c_str(), nullptr) / 8;
      PlaceListHeadings(hwnd, kList, 8, cols, ListRowWidth(hwnd, kList, 8), kWeiHeadings,
                        sizeof kWeiHeadings / sizeof kWeiHeadings[0]);
      SetCursorMode(CUR_BUSY_BEGIN);
      FillWeiList(hwnd, kList);
      SetCursorMode(CUR_BUSY_END);
      // The selection comes after the filling, since an empty list has no row to select.
      SelectRow(NuGetDlgItem(hwnd, kList), gWeiRow);
      return focusSet;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)kList) break;
      mi->itemHeight = 18;
      return 1;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList) break;
      DrawWeiListRow(di);
      return 1;
    }
    case WM_CHARTOITEM:
      // WM_CHARTOITEM is one of the messages whose result a dialog procedure returns directly.
      return TypeAhead((HWND)lp, (wchar_t)LOWORD(wp));
    case WM_COMMAND: {
      // Done before the id is looked at, so that OK and the double click find the pick up to date
      // when the dialog ends.
      PickSelected(hwnd);
      const int id = LOWORD(wp);
      if (id >= 400 && id <= 402) {
        const int mode = NuIsDlgButtonChecked(hwnd, 402) ? 2 : NuIsDlgButtonChecked(hwnd, 401) ? 1 : 0;
        if (mode != gMode) {
          gMode = mode;
          // `FillWeiList` only appends, so the old rows must go first.
          NuSendDlgItemMessage(hwnd, kList, LB_RESETCONTENT, 0, 0);
          SetCursorMode(CUR_BUSY_BEGIN);
          FillWeiList(hwnd, kList);
          SetCursorMode(CUR_BUSY_END);
          // The old row index means nothing in the new order, so the first row is selected. As
          // this sends no notification, `PickSelected` is called by hand.
          NuSendDlgItemMessage(hwnd, kList, LB_SETCURSEL, 0, 0);
          PickSelected(hwnd);
        }
        break;
      }
      if (id == kList && HIWORD(wp) == LBN_DBLCLK) {
        NuEndDialog(hwnd, kList);
        return 1;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

//--- Dialog 48

namespace {
RpListEntry* gRpEntries = nullptr;
// Capacity of the entry array; `FillRpList` stops there even if the iteration would yield more
// points.
int gRpCount = 0;
}  // namespace

void FillRpList(HWND dlg, int listId, RpListEntry* entries) {
  HWND list = NuGetDlgItem(dlg, listId);
  if (!list || !entries) return;
  int i = 0;
  int x = -1, y = 0, z = 0;
  // x is both input and output: -1 starts the iteration, -2 asks for the next point. It must be
  // set again before each further call, because the call has put the cell's x into it.
  for (int t = IterRp(&x, &y, &z, nullptr, nullptr); t && i < gRpCount;
       x = -2, t = IterRp(&x, &y, &z, nullptr, nullptr)) {
    // The row's item data is the address of this entry, so the array must neither move nor be
    // freed while the dialog is open.
    entries[i] = RpListEntry{x, y, z};
    const LRESULT row = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)L"");
    if (row == LB_ERR || row == LB_ERRSPACE ||
        NuSendMessage(list, LB_SETITEMDATA, (WPARAM)row, (LPARAM)&entries[i]) == LB_ERR) {
      NoteBox(829, 8005);
      return;
    }
    // The icon height may come back negative, so its absolute value counts: -16 and 16 both give a
    // row of 18 pixels.
    const int h = std::abs(GetSymIconHeight(GetCellCode(x, y, z), GetRpKind(x, y, z, 1), 1)) + 2;
    NuSendMessage(list, LB_SETITEMHEIGHT, (WPARAM)row, (LPARAM)h);
    i++;
  }
}

void DrawRpListRow(const DRAWITEMSTRUCT* d) {
  if (!d || d->itemID == (UINT)-1 || !d->itemData) return;
  const RpListEntry& e = *reinterpret_cast<const RpListEntry*>(d->itemData);
  const uint32_t code = (uint32_t)GetCellCode(e.x, e.y, e.z);
  std::wstring t = {kHilite, kHidden, kHidden, kHidden};
  t += L"**** ";
  t += kHilite;
  t += kIcon;
  t += wchar_t(code & 0xFFFF);
  t += wchar_t(code >> 16);
  t += wchar_t(GetRpKind(e.x, e.y, e.z, 1));
  t += wchar_t(1);
  t += L' ';
  uint32_t w1 = 0;
  int32_t a, b, c, dd, f;
  const uint32_t* list = nullptr;
  GetRpData(e.x, e.y, e.z, &a, &b, &c, &dd, &f, &w1, &list, RP_L1);
  const wchar_t* marks = GetText(21185);
  // Bit 64 wins over bit 128: a value of 192 takes the second mark. Neither bit takes the first,
  // and a language text too short for the index gives a blank.
  const int k = (w1 & 64) ? 1 : (w1 & 128) ? 2 : 0;
  t += marks && (int)wcslen(marks) > k ? marks[k] : L' ';
  DrawRow(d, t.c_str(), false);
}

void RpListeCmd() {
  const int n = GetRpAnz();
  if (n <= 0) return;
  RpListEntry* entries = (RpListEntry*)MemAlloc(int32_t(n) * (int32_t)sizeof(RpListEntry));
  if (!entries) {
    ErrorBox(744, 8005);
    return;
  }
  wchar_t caption[160];
  const wchar_t* head = GetText(21180);
  swprintf(caption, 160, L"%ls %u)", head ? head : L"", unsigned(n));
  OptDesc d;
  CaptionStr(d, caption, kHelpRpList);
  d.Static(190, 21181);
  d.List(kList, DLG_LIST_OWNFILL, gRpRow);
  d.Static(191, 21182);
  for (int i = 0; i < 6; i++) d.Static(192 + i, uint16_t(21186 + i));
  d.StdButton(DLG_OK_ALT);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CANCEL);
  gPickRp = nullptr;
  // Set before the dialog runs, because WM_INITDIALOG fills the list from them inside
  // `RunOptDialog`.
  gRpEntries = entries, gRpCount = n;
  const int rc = RunOptDialog(nullptr, 48, DlgF_RpListe, d.get());
  // The pick is read before the array it points into is freed.
  if ((rc == 2 || rc == kList) && gPickRp) GoThere(gPickRp->x, gPickRp->y, gPickRp->z);
  gPickRp = nullptr;
  gRpEntries = nullptr, gRpCount = 0;
  MemFree(entries);
}

INT_PTR CALLBACK DlgF_RpListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgDesc* desc = reinterpret_cast<DlgDesc*>(lp);
      const int focusSet = DlgInit(hwnd, desc);
      SetCursorMode(CUR_BUSY_BEGIN);
      FillRpList(hwnd, kList, gRpEntries);
      SetCursorMode(CUR_BUSY_END);
      SelectRow(NuGetDlgItem(hwnd, kList), gRpRow);
      return focusSet;
    }
    case WM_MEASUREITEM:
      // No height is given here; `FillRpList` sets one for each row once its symbol is known.
      return 0;
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)kList) break;
      DrawRpListRow(di);
      return 1;
    }
    case WM_COMMAND: {
      const LRESULT sel = NuSendDlgItemMessage(hwnd, kList, LB_GETCURSEL, 0, 0);
      if (sel != LB_ERR) {
        gRpRow = (int)sel;
        const LRESULT data = NuSendDlgItemMessage(hwnd, kList, LB_GETITEMDATA, (WPARAM)sel, 0);
        if (data != LB_ERR) gPickRp = reinterpret_cast<const RpListEntry*>(data);
      }
      if (LOWORD(wp) == kList) {
        if (HIWORD(wp) == LBN_DBLCLK) NuEndDialog(hwnd, kList);
        // Notifications of the list end here; those of the buttons go on to `DlgF_Einfach`, with
        // the pick already stored above.
        return 0;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}
