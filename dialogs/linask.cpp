/**
 * @file linask.cpp The question of the line import. Its small template is built in memory; the texts come
 * from the language file when the dialog starts.
 */
#include "dialogs/linask.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "platform/nu.h"
#include "platform/text.h"
#include "shell/statwnd.h"

namespace {

const WORD kTextId = 0xFFFF;  // the question's static text
const int kWidth = 260, kHeight = 62;  // dialog units

// Appends words for a dialog template; items start on a DWORD boundary.
struct Templ {
  std::vector<WORD> w;
  void Align() {
    if (w.size() % 2) w.push_back(0);
  }
  void Dword(DWORD v) {
    w.push_back(LOWORD(v));
    w.push_back(HIWORD(v));
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);  // extended style
    w.push_back(WORD(x));
    w.push_back(WORD(y));
    w.push_back(WORD(cx));
    w.push_back(WORD(cy));
    w.push_back(id);
    w.push_back(0xFFFF);  // a predefined class by atom
    w.push_back(cls);
    w.push_back(0);  // no text: set when the dialog starts
    w.push_back(0);  // no creation data
  }
};

std::vector<WORD> BuildTemplate() {
  Templ t;
  t.Dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Dword(0);
  t.w.push_back(5);  // items
  t.w.push_back(0);
  t.w.push_back(0);
  t.w.push_back(kWidth);
  t.w.push_back(kHeight);
  t.w.push_back(0);  // no menu
  t.w.push_back(0);  // the dialog class
  t.w.push_back(0);  // no caption: set when the dialog starts
  t.w.push_back(8);  // font size, then the face name
  for (const wchar_t* f = L"MS Shell Dlg"; *f; f++) t.w.push_back(WORD(*f));
  t.w.push_back(0);
  const WORD kStatic = 0x0082, kButton = 0x0080;
  t.Item(SS_LEFT | SS_NOPREFIX, 8, 8, kWidth - 16, 20, kTextId, kStatic);
  const short bw = 56, by = kHeight - 22;
  for (int i = 0; i < 4; i++)
    t.Item((i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, short(8 + i * (bw + 7)), by, bw, 14,
           WORD(LINASK_CREATE + i), kButton);
  return t.w;
}

INT_PTR CALLBACK AskProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      NuSetWindowText(dlg, GetText(12120));
      // Two language texts in one line: the first is copied before the second is fetched.
      wchar_t head[LANG_LINE_MAX + 1];
      _snwprintf(head, LANG_LINE_MAX, L"%ls", GetText(12125));
      head[LANG_LINE_MAX] = 0;
      wchar_t text[LANG_LINE_MAX + 64];
      _snwprintf(text, LANG_LINE_MAX + 63, L"%ls: %ls", head, reinterpret_cast<const wchar_t*>(lp));
      text[LANG_LINE_MAX + 63] = 0;
      NuSetDlgItemText(dlg, kTextId, text);
      for (int i = 0; i < 4; i++) NuSetDlgItemText(dlg, LINASK_CREATE + i, GetText(TextId(12121 + i)));
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id >= LINASK_CREATE && id <= LINASK_SKIP_ALL) {
        NuEndDialog(dlg, id);
        return TRUE;
      }
      if (id == IDCANCEL) {  // Escape and the close box
        NuEndDialog(dlg, LINASK_SKIP_CLOSED);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

int AskLinImport(const wchar_t* name) {
  static const std::vector<WORD> templ = BuildTemplate();
  INT_PTR rc = NuDialogBoxIndirectParam(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(templ.data()),
                                        hMainWnd, AskProc, reinterpret_cast<LPARAM>(name ? name : L""));
  return rc >= LINASK_CREATE && rc <= LINASK_SKIP_ALL ? int(rc) : LINASK_SKIP_CLOSED;
}
