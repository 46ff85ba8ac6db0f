/** @file dlg_datafiles.cpp The list dialogs of the data-file tables: their rows and their procedure. */
#include "dialogs/dlg_datafiles.h"

#include <cwchar>

#include "platform/nu.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"

namespace {

const wchar_t kHilite = 2;  // the highlight code: on with three data words, off alone
const int kRowHeight = 16;

int gRow = -1;

uint8_t* ListItem(HWND hwnd) {
  auto* desc = reinterpret_cast<DlgDesc*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  return desc ? DlgFindItem(desc, DATALIST_LIST) : nullptr;
}

/**
 * Remembers the selected row and lets button 121 act only on a row that names a file, and button 120 only
 * on a row: without one it would only show the list again.
 */
void TakeSelection(HWND hwnd) {
  HWND list = NuGetDlgItem(hwnd, DATALIST_LIST);
  if (!list) return;
  const int sel = (int)NuSendMessage(list, LB_GETCURSEL, 0, 0);
  gRow = sel < 0 ? -1 : sel;
  const wchar_t* row = nullptr;
  if (sel >= 0) {
    const LRESULT data = NuSendMessage(list, LB_GETITEMDATA, (WPARAM)sel, 0);
    if (data != LB_ERR) row = reinterpret_cast<const wchar_t*>(data);
  }
  if (HWND remove = NuGetDlgItem(hwnd, DATALIST_REMOVE)) NuEnableWindow(remove, DataRowFlag(row) == 1);
  if (HWND choose = NuGetDlgItem(hwnd, DATALIST_CHOOSE)) NuEnableWindow(choose, sel >= 0);
}

}  // namespace

int MakeDataRow(wchar_t* row, int width, const wchar_t* label, int index, int hasFile, const wchar_t* name) {
  if (!row || !label || index < 0 || index > 0xFFFD) return 1;
  const int labelLen = (int)wcslen(label);
  if (width < 5 + labelLen) return 1;
  int p = 0;
  // The three data words are kept one above their values (index + 1; flag 2 with a file, 1 without; 1 for
  // the closing 0): a 0 inside the row would end it for the list box, which holds the rows as strings.
  row[p++] = kHilite;
  row[p++] = (wchar_t)(index + 1);
  row[p++] = (wchar_t)(hasFile ? 2 : 1);
  row[p++] = 1;
  wmemcpy(row + p, label, labelLen);
  p += labelLen;
  row[p++] = kHilite;
  for (const wchar_t* s = name ? name : L""; *s && p < width; s++) row[p++] = *s;
  while (p < width) row[p++] = L' ';
  row[p] = 0;
  return 0;
}

int DataRowIndex(const wchar_t* row) {
  if (!row || row[0] != kHilite || !row[1] || !row[2] || !row[3]) return -1;
  return (int)(uint16_t)row[1] - 1;
}

int DataRowFlag(const wchar_t* row) { return DataRowIndex(row) >= 0 && row[2] == 2 ? 1 : 0; }

const wchar_t* DataRowName(const wchar_t* row) {
  if (DataRowIndex(row) < 0) return L"";
  const wchar_t* end = wcschr(row + 4, kHilite);
  return end ? end + 1 : L"";
}

int GetDateiListeRow() { return gRow; }

void SetDateiListeRow(int row) { gRow = row < 0 ? -1 : row; }

INT_PTR CALLBACK DlgF_DateiListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(hwnd, DWLP_USER, lp);
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);  // fills the rows and selects the remembered one
      TakeSelection(hwnd);
      return r;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != (UINT)DATALIST_LIST) break;
      mi->itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != (UINT)DATALIST_LIST) break;
      DrawListRow(di, ListItem(hwnd));
      return TRUE;
    }
    case WM_VKEYTOITEM:
      return -1;  // the list's own key handling
    case WM_CHARTOITEM: {
      if ((HWND)lp != NuGetDlgItem(hwnd, DATALIST_LIST)) break;
      DlgListSelChar(hwnd, ListItem(hwnd), LOWORD(wp));
      TakeSelection(hwnd);
      return -2;  // handled: the list does nothing more with the key
    }
    case WM_COMMAND:
      if (LOWORD(wp) != DATALIST_LIST) break;
      if (HIWORD(wp) == LBN_SELCHANGE) TakeSelection(hwnd);
      if (HIWORD(wp) == LBN_DBLCLK && NuGetDlgItem(hwnd, DATALIST_CHOOSE)) {
        TakeSelection(hwnd);
        NuEndDialog(hwnd, DATALIST_CHOOSE);
      }
      return TRUE;
    default:
      break;
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}
