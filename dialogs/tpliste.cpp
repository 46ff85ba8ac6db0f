/** @file tpliste.cpp The Tp point and Dwx point lists (menu commands 423 and 424). */
#include "dialogs/tpliste.h"

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/optdlg.h"
#include "objects/dwx.h"
#include "objects/tp.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

const wchar_t kCode = 6;  // opens and closes a highlighted run; the opening one carries the cell
const int kHelpTpList = 41349, kHelpDwxList = 41350;
const int kNameField = 16;
const int kFallbackSize = 5000;

struct Pick {
  int x = -1, y = 0, z = 0;
} gPick;
const uint8_t* gListItem = nullptr;  // list 590 of the running list dialog

/**
 * Drawing code 6 with the cell as its five parameter words. A 0 word would end the row (and the list),
 * so each word carries bit 15: x, y and z by their low 15 bits, their top bits in the fourth word.
 */
std::wstring CellCode(int x, int y, int z) {
  const unsigned ux = (uint16_t)x, uy = (uint16_t)y, uz = (uint16_t)(int16_t)z;
  std::wstring s(1, kCode);
  s += (wchar_t)(0x8000 | (ux & 0x7FFF));
  s += (wchar_t)(0x8000 | (uy & 0x7FFF));
  s += (wchar_t)(0x8000 | (uz & 0x7FFF));
  s += (wchar_t)(0x8000 | (ux >> 15) | (uy >> 15) << 1 | (uz >> 15) << 2);
  s += (wchar_t)0x8000;
  return s;
}

std::wstring Field(const wchar_t* text, size_t width) {
  std::wstring s = text;
  if (s.size() < width) s.append(width - s.size(), L' ');
  return s;
}

/** The first n characters of a text, blanks where it is shorter. */
std::wstring FirstChars(const wchar_t* text, size_t n) { return Field(std::wstring(text).substr(0, n).c_str(), n); }

/** Appends a row with its terminator when it fits before the list's final 0. */
bool PutRow(wchar_t* buf, int size, int* used, const std::wstring& row) {
  if (*used + (int)row.size() + 2 > size) return false;
  for (wchar_t c : row) buf[(*used)++] = c;
  buf[(*used)++] = 0;
  return true;
}

std::wstring UIntText(unsigned v, const wchar_t* fmt) {
  wchar_t t[16];
  swprintf(t, 16, fmt, v);
  return t;
}

/** Runs a list dialog on the list text and goes to the cell picked. */
void RunList(int templ, const wchar_t* caption, int help, const int* heads, int headCount, wchar_t* list) {
  OptDesc d;
  DlgCaptionItem c = {};
  c.type = DLG_CAPTION_STR;
  c.text = caption;
  c.help = (uint16_t)help;
  c.focus = -1;
  d.Put(c);
  for (int i = 0; i < headCount; i++) d.Static(190 + i, (uint16_t)heads[i]);
  DlgListItem l = {};
  l.type = DLG_LIST;
  l.control = 590;
  l.list = list;
  l.selection = 0;
  d.Put(l);
  d.Put((uint8_t)DLG_OK_ALT);
  d.Put((uint8_t)DLG_HELP);
  d.Put((uint8_t)DLG_CANCEL);
  gPick.x = -1;
  // The window to go to is the one active when the list opened: closing the dialog may hand the
  // activation to the main window before the choice is acted on.
  const int view = GetActiveView();
  const int r = RunOptDialog(nullptr, templ, DlgF_TpDwxListe, d.get());
  if ((r != 2 && r != 590) || gPick.x < 0) return;
  const int w = GetActiveView() >= 0 ? GetActiveView() : view;
  if (w >= 0) GotoPos(w, gPick.x, gPick.y, gPick.z);
}

/** Runs a list of n rows of at most perRow characters, with the fixed buffer when the large one cannot be had. */
void ListOf(int n, int perRow, void (*text)(wchar_t*, int), int templ, const wchar_t* caption, int help,
            const int* heads, int headCount) {
  static wchar_t fallback[kFallbackSize];
  std::vector<wchar_t> big;
  wchar_t* buf = fallback;
  int size = kFallbackSize;
  try {
    big.resize((size_t)n * (size_t)perRow);
    buf = big.data();
    size = (int)big.size();
  } catch (...) {
  }
  text(buf, size);
  RunList(templ, caption, help, heads, headCount, buf);
}

}  // namespace

int ListRowCell(const wchar_t* row, int* x, int* y, int* z) {
  if (!row || row[0] != kCode) return 1;
  for (int i = 1; i <= 5; i++)
    if (!(row[i] & 0x8000)) return 1;
  const unsigned top = row[4];
  *x = (int)((row[1] & 0x7FFF) | (top & 1) << 15);
  *y = (int)((row[2] & 0x7FFF) | (top >> 1 & 1) << 15);
  *z = (int16_t)(uint16_t)((row[3] & 0x7FFF) | (top >> 2 & 1) << 15);
  return 0;
}

int GetTpDwxListPick(int* x, int* y, int* z) {
  if (gPick.x < 0) return 1;
  *x = gPick.x, *y = gPick.y, *z = gPick.z;
  return 0;
}

void TpListText(wchar_t* buf, int size) {
  if (!buf || size < 1) return;
  int used = 0;
  const int n = GetTpAnz();
  wchar_t name[TP_NAME_MAX + 1] = L"", next[TP_NAME_MAX + 1];
  bool full = false;
  for (int i = 0; i < n && !full; i++) {
    if (size - used <= 38) {
      NoteBox(840, 8005);
      break;
    }
    StepTpName(name, next, 1);
    wcscpy(name, next);
    int px = 0, py = 0, pz = 0, posM1 = 0, nr = 0, cap = 0, count = 0;
    uint32_t flags = 0;
    if (GetTpPosByName(name, &px, &py, &pz)) continue;
    GetTp(px, py, pz, nullptr, nullptr, nullptr, &posM1, &nr, nullptr, nullptr, nullptr, &cap, &count, nullptr, &flags,
          nullptr);
    for (int k = 0; k <= posM1 && !full; k++) {
      int x = 0, y = 0, z = 0, order = 0;
      if (GetTpPos(nr, k, &x, &y, &z, &order)) break;
      std::wstring row = CellCode(x, y, z);
      if (k == 0) {
        const wchar_t* shown = name;
        while (IsBlankCh(*shown)) shown++;
        row += Field(shown, kNameField);
        row += kCode;
        row += L' ';
        row += order ? UIntText((unsigned)order, L"%u") : L" ";
        row += L"  ";
        row += count ? UIntText((unsigned)count, L"%2u") : FirstChars(GetText(cap ? 21251 : 21249), 2);
        row += L"  ";
        const TextId opt = (flags & TPF_NO_EVENT) ? ((flags & TPF_A_NO32) ? 21258 : 21256)
                                                  : ((flags & TPF_A_NO32) ? 21255 : 21257);
        row += FirstChars(GetText(opt), 1);
      } else {
        wchar_t label[40];
        swprintf(label, 40, L"%ls%u", GetText(21280), (unsigned)(k + 1));
        row += Field(label, kNameField);
        row += kCode;
        row += L' ';
        if (order) row += UIntText((unsigned)order, L"%u");
        row += L"       ";
      }
      full = !PutRow(buf, size, &used, row);
    }
  }
  buf[used < size ? used : size - 1] = 0;
}

void DwxListText(wchar_t* buf, int size) {
  if (!buf || size < 1) return;
  // A missing text gives the marker "?@F21748", which is long enough: its length is asked of the table.
  const wchar_t* marks = GetText(21748);
  const bool own = GetTextLen(21748) >= 3;  // two characters and the terminator
  const wchar_t withCond = own ? marks[0] : L'X', without = own ? marks[1] : L' ';
  int used = 0;
  const int n = GetDwxAnz();
  wchar_t name[DWX_NAME_MAX + 1] = L"", next[DWX_NAME_MAX + 1];
  for (int i = 0; i < n; i++) {
    if (size - used <= 32) {
      NoteBox(844, 8005);
      break;
    }
    StepDwxName(name, next, 1);
    wcscpy(name, next);
    int x = 0, y = 0, z = 0, count = 0;
    if (GetDwxPos(name, &x, &y, &z)) continue;
    GetDwx(x, y, z, nullptr, &count, nullptr, nullptr);
    std::wstring row = CellCode(x, y, z) + Field(name, kNameField);
    row += kCode;
    row += L"  ";
    row += count > 0 ? withCond : without;
    if (!PutRow(buf, size, &used, row)) break;
  }
  buf[used < size ? used : size - 1] = 0;
}

void CmdTpListe() {
  const int n = GetTpAnz();
  if (n == 0) return;
  wchar_t caption[120];
  swprintf(caption, 120, L"%ls %u)", GetText(21240), (unsigned)n);
  static const int kHeads[] = {21241, 21242, 21243, 21245, 21246, 21247, 21248, 21250,
                               21251, 21252, 21253, 21254, 21255, 21256, 21257, 21258};
  ListOf(n, 320, TpListText, 49, caption, kHelpTpList, kHeads, 16);
}

void CmdDwxListe() {
  const int n = GetDwxAnz();
  if (n == 0) return;
  wchar_t caption[120];
  swprintf(caption, 120, L"%ls %d)", GetText(21745), n);
  static const int kHeads[] = {21746, 21747};
  ListOf(n, 34, DwxListText, 50, caption, kHelpDwxList, kHeads, 2);
}

INT_PTR CALLBACK DlgF_TpDwxListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      DlgDesc* desc = reinterpret_cast<DlgDesc*>(lp);
      DlgInit(hwnd, desc);
      gListItem = DlgFindItem(desc, 590);
      return 1;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != 590) break;
      mi->itemHeight = 18;
      return 1;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != 590 || !gListItem) break;
      DrawListRow(di, gListItem);
      return 1;
    }
    case WM_CHARTOITEM:
      if (gListItem) DlgListSelChar(hwnd, gListItem, LOWORD(wp));
      return -2;
    case WM_COMMAND: {
      const LRESULT sel = NuSendDlgItemMessage(hwnd, 590, LB_GETCURSEL, 0, 0);
      if (sel != LB_ERR && gListItem) {
        int x, y, z;
        if (ListRowCell(DlgListEntry(gListItem, (int)sel), &x, &y, &z) == 0) gPick.x = x, gPick.y = y, gPick.z = z;
      }
      if (LOWORD(wp) == 590) {
        if (HIWORD(wp) == LBN_DBLCLK) NuEndDialog(hwnd, 590);
        return 1;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}
