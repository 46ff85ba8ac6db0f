/** @file palchoose.cpp The palette chooser dialog 13, its row list, and the list of all palette codes. */
#include "views/palchoose.h"

#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <new>

#include "network/netz.h"
#include "platform/cursors.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "views/palette.h"
#include "views/paltab.h"
#include "views/preview.h"

namespace {

const int kStyles = 23;
const TextId kLetters = 2150;

uint32_t Bit(int s) { return 1u << (s - 1); }

int StyleNumber(uint32_t mask) {
  for (int s = kStyles; s >= 1; --s)
    if (mask & Bit(s)) return s;
  return 1;
}

bool IsFirstOfPair(int s) { return s == 1 || s == 3 || s == 5 || s == 7 || s == 13 || s == 15 || s == 17 || s == 19 || s == 21; }
bool IsSecondOfPair(int s) { return s == 2 || s == 4 || s == 6 || s == 8 || s == 14 || s == 16 || s == 18 || s == 20 || s == 22; }

/** Whether built-in row r of group g allows style s. */
bool Allows(int g, int r, int s) {
  const PaletteRow* row = BuiltinPaletteRow(g, r);
  return row && (row->styleMask & Bit(s));
}

/** The hot-key letter unit of a row. */
wchar_t RowLetter(int g, int r) {
  int i = PAL_NO_KEY_LETTER;
  if (g < PAL_BUILTIN_GROUPS) i = BuiltinPaletteRow(g, r)->keyLetter;
  else if (r == PaletteGroupRow(g)) i = g == 3 ? 14 : 26;
  const int ch = PaletteHotKeyLetter(i);
  return ch ? wchar_t(ch) : wchar_t(PALLIST_NO_LETTER);
}

/** One row's entry at e (PALLIST_ENTRY units), its codes computed with the style mask. */
void PutEntry(wchar_t* e, int g, int r, uint32_t style) {
  int high = 0;
  wchar_t* k = e + 7;
  for (int key = 0; key < PAL_KEYS; key++, k += 6) {
    const uint32_t code = PaletteCodeAs(g, r, key, style);
    const int state = KindDefaultVariant(code);
    int h = GetSymIconHeight(code, state, 1);
    if (h < 0) h = -h;
    if (h > high) high = h;
    k[0] = L' ';
    k[1] = 5;  // the symbol as an icon with the rows above its cell
    k[2] = wchar_t(code & 0xFFFF);
    k[3] = wchar_t(code >> 16);
    k[4] = wchar_t(state);
    k[5] = 1;
  }
  e[0] = wchar_t(high + 2);
  e[1] = 2;  // highlight on; its three words tell row and group
  e[2] = wchar_t(r);
  e[3] = wchar_t(g);
  e[4] = 0;
  e[5] = RowLetter(g, r);
  e[6] = 2;  // highlight off
  e[PALLIST_ENTRY - 1] = 0;
}

/** The style mask a row of group 1 is listed with: the current one when it allows it. */
uint32_t SpecialRowStyle(int r, uint32_t style) {
  const int s = StyleNumber(style);
  if (Allows(1, r, s)) return style;
  return s >= 15 && s <= 23 ? style >> 14 : Bit(1);
}

int Entries(const wchar_t* list) {
  int n = 0;
  if (list)
    while (list[n * PALLIST_ENTRY]) n++;
  return n;
}

//--- The dialog

#pragma pack(push, 1)
struct ChooserDesc {
  DlgCaptionItem cap;
  DlgTextIdItem heading;
  DlgTextIdItem labels[5];
  DlgTextIdItem variant;
  DlgTextStrItem styleBtn[14];
  DlgButtonItem second;
  DlgByteItem ok, help, cancel, end;
};
#pragma pack(pop)

// The style buttons 121..134 show the style they choose (without the box ticked).
const wchar_t* const kStyleBtnText[14] = {L"1", L"3", L"5", L"7", L"15", L"17", L"19", L"21", L"13", L"9", L"10", L"11", L"12", L"23"};

struct Chooser {
  wchar_t* list = nullptr;
  int size = 0;
};
Chooser gChooser;
int gLastSel = 0;
// The entry chosen last, by its row: a style that lists other rows moves its index.
int gLastGroup = -1, gLastRow = -1;

HWND ListCtl(HWND hwnd) { return NuGetDlgItem(hwnd, PALCHOOSE_LIST); }

const wchar_t* SelEntry(HWND hwnd, int* index) {
  const int sel = (int)NuSendMessage(ListCtl(hwnd), LB_GETCURSEL, 0, 0);
  if (index) *index = sel;
  if (sel < 0 || sel >= Entries(gChooser.list)) return nullptr;
  return gChooser.list + sel * PALLIST_ENTRY;
}

void ShowTitle(HWND hwnd) {
  const wchar_t* e = SelEntry(hwnd, nullptr);
  wchar_t title[PAL_TITLE_CAP] = L"";
  int variant = 0;
  GetPaletteRow(nullptr, nullptr, &variant);
  if (e) PaletteTitle(title, e[3], e[2], 0, variant);
  NuSetDlgItemText(hwnd, PALCHOOSE_TITLE, title);
}

/** The index of the entry of row r of group g in the list, or fallback when the list does not hold it. */
int IndexOfRow(int g, int r, int fallback) {
  const int n = Entries(gChooser.list);
  for (int i = 0; i < n; i++)
    if (gChooser.list[i * PALLIST_ENTRY + 3] == g && gChooser.list[i * PALLIST_ENTRY + 2] == r) return i;
  return fallback;
}

/** Remembers the selected entry as the one to open at next time. */
void RememberSel(HWND hwnd) {
  const wchar_t* e = SelEntry(hwnd, &gLastSel);
  gLastGroup = e ? e[3] : -1;
  gLastRow = e ? e[2] : -1;
}

/** Fills list 590 from the list text and selects entry sel (the first when sel is past the end). */
void FillList(HWND hwnd, int sel) {
  HWND ctl = ListCtl(hwnd);
  if (!ctl) return;
  NuSendMessage(ctl, WM_SETREDRAW, FALSE, 0);
  NuSendMessage(ctl, LB_RESETCONTENT, 0, 0);
  const int n = Entries(gChooser.list);
  for (int i = 0; i < n; i++) {
    const wchar_t* e = gChooser.list + i * PALLIST_ENTRY;
    const LRESULT row = NuSendMessage(ctl, LB_ADDSTRING, 0, (LPARAM)e);
    if (row >= 0) NuSendMessage(ctl, LB_SETITEMHEIGHT, (WPARAM)row, (LPARAM)(uint16_t)e[0]);
  }
  if (sel < 0 || sel >= n) sel = 0;
  if (n > 0) NuSendMessage(ctl, LB_SETCURSEL, (WPARAM)sel, 0);
  NuSendMessage(ctl, WM_SETREDRAW, TRUE, 0);
  NuInvalidateRect(ctl, nullptr, TRUE);
  ShowTitle(hwnd);
}

/** Selects the next entry after the selection (cyclically) whose hot-key letter is ch. */
void SelectByLetter(HWND hwnd, int ch) {
  int sel = 0;
  SelEntry(hwnd, &sel);
  const int n = Entries(gChooser.list);
  if (n <= 0) return;
  if (sel < 0) sel = n - 1;
  const wchar_t want = wchar_t(towupper(wchar_t(ch)));
  for (int k = 1; k <= n; k++) {
    const int i = (sel + k) % n;
    if (gChooser.list[i * PALLIST_ENTRY + 5] != want) continue;
    NuSendMessage(ListCtl(hwnd), LB_SETCURSEL, (WPARAM)i, 0);
    ShowTitle(hwnd);
    return;
  }
}

/** A new style or variant: the palette takes it, and the list is built again in it. */
void Restyle(HWND hwnd, int style, int variant) {
  int row = 0, cur = 0, var = 0;
  const int g = GetPaletteRow(&row, &cur, &var);
  if (style == StyleNumber(uint32_t(cur)) && variant == var) return;
  SetPaletteRow(g, row, int(Bit(style)), variant);
  DrawPaletteBar(nullptr);
  int sel = 0;
  const wchar_t* e = SelEntry(hwnd, &sel);
  const int selGroup = e ? e[3] : -1, selRow = e ? e[2] : -1;
  BuildPaletteList(gChooser.list, gChooser.size);
  FillList(hwnd, IndexOfRow(selGroup, selRow, sel));
}

void Choose(HWND hwnd, int ending) {
  RememberSel(hwnd);
  const wchar_t* e = SelEntry(hwnd, nullptr);
  if (e) {
    int style = 0, variant = 0;
    GetPaletteRow(nullptr, &style, &variant);
    SetPaletteRow(e[3], e[2], style, variant);
    DrawPaletteBar(nullptr);
  }
  NuEndDialog(hwnd, ending);
}

/** The entry's row drawn as coded text (the row number in its highlight code is not drawn). */
void DrawEntry(const DRAWITEMSTRUCT* d) {
  if (!d->itemData || d->itemID == (UINT)-1) return;
  DlgListItem item = {};
  item.type = DLG_LIST;
  item.control = PALCHOOSE_LIST;
  item.flags = DLG_LIST_HEIGHTS;
  DrawListRow(d, reinterpret_cast<const uint8_t*>(&item));
}

}  // namespace

int PaletteHotKeyLetter(int i) {
  if (i < 0 || i == PAL_NO_KEY_LETTER) return 0;
  const wchar_t* t = GetText(kLetters);
  if (!t || i >= int(wcslen(t)) || t[i] == L'-') return 0;
  return int(towupper(t[i]));
}

int BuildPaletteList(wchar_t* buf, int size) {
  if (!buf || size < 1) return 0;
  int style = 0;
  GetPaletteRow(nullptr, &style, nullptr);
  const int s = StyleNumber(uint32_t(style));
  int n = 0;
  for (int g = 0; g < PAL_GROUPS; g++) {
    for (int r = 0; r < PaletteRowCount(g); r++) {
      if (g == 0 && !Allows(0, r, s)) continue;
      if ((n + 1) * PALLIST_ENTRY + 1 > size) break;
      PutEntry(buf + n * PALLIST_ENTRY, g, r, g == 1 ? SpecialRowStyle(r, uint32_t(style)) : uint32_t(style));
      n++;
    }
  }
  buf[n * PALLIST_ENTRY] = 0;
  return n;
}

int ListPaletteCodes(uint32_t* out, int max) {
  if (!out || max < 1) return 0;
  int n = 0;
  out[n++] = CC_EMPTY;
  for (int g = 1; g < PAL_GROUPS; g++)
    for (int r = 0; r < PaletteRowCount(g); r++)
      for (int k = 0; k < PAL_KEYS; k++) {
        const uint32_t code = PaletteCode(g, r, k);
        if (code == CC_EMPTY) continue;
        const uint32_t v = uint32_t(KindDefaultVariant(code)) << 16;
        const bool pair = (code >= 0xC600 && code <= 0xFFFF) || (code >= 0x3200 && code <= 0x3907);
        // The list ends where the next code no longer fits whole: a later, shorter one never
        // takes the place of a pair left out.
        if (n + (pair ? 2 : 1) > max) return n;
        if (!pair) {
          out[n++] = v | code;
        } else {
          out[n++] = v | (code & ~1u);
          out[n++] = v | code | 1;
        }
      }
  return n;
}

int PalChooserStyle(int id, int ticked, int style) {
  if (id >= 121 && id <= 124) return 1 + 2 * (id - 121) + (ticked ? 1 : 0);
  if (id >= 125 && id <= 128) return 15 + 2 * (id - 125) + (ticked ? 1 : 0);
  if (id == 129) return ticked ? 14 : 13;
  if (id >= 130 && id <= 133) return 9 + (id - 130);
  if (id == 134) return 23;
  if (id == PALCHOOSE_SECOND) {
    if (ticked && IsFirstOfPair(style)) return style + 1;
    if (!ticked && IsSecondOfPair(style)) return style - 1;
  }
  return style;
}

int PalChooserLastSel() { return gLastSel; }

INT_PTR CALLBACK DlgF_GrSymAuswahl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      FillList(hwnd, IndexOfRow(gLastGroup, gLastRow, gLastSel));
      return r;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (!mi || mi->CtlID != PALCHOOSE_LIST) break;
      const wchar_t* e = reinterpret_cast<const wchar_t*>(mi->itemData);
      mi->itemHeight = e && e[0] ? e[0] : 18;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!di || di->CtlID != PALCHOOSE_LIST) break;
      DrawEntry(di);
      return TRUE;
    }
    case WM_CHARTOITEM:
      if ((HWND)lp != ListCtl(hwnd)) break;
      SelectByLetter(hwnd, LOWORD(wp));
      return -2;  // handled: the list box does nothing more
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == PALCHOOSE_LIST) {
        if (code == LBN_SELCHANGE) ShowTitle(hwnd);
        if (code == LBN_DBLCLK) Choose(hwnd, PALCHOOSE_LIST);  // the edit windows then swallow the click
        return TRUE;
      }
      if (code != BN_CLICKED) break;
      if (id == 1) {
        Choose(hwnd, 1);
        return TRUE;
      }
      if (id == 2 || id == 8) {
        RememberSel(hwnd);
        NuEndDialog(hwnd, id);
        return TRUE;
      }
      int row = 0, style = 0, variant = 0;
      GetPaletteRow(&row, &style, &variant);
      const int s = StyleNumber(uint32_t(style));
      const int ticked = NuSendMessage(NuGetDlgItem(hwnd, PALCHOOSE_SECOND), BM_GETCHECK, 0, 0) == BST_CHECKED;
      if (id == 120) {
        Restyle(hwnd, s, variant ^ 1);
        return TRUE;
      }
      if ((id >= 121 && id <= 134) || id == PALCHOOSE_SECOND) {
        Restyle(hwnd, PalChooserStyle(id, ticked, s), variant);
        return TRUE;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

void ChoosePaletteRow() {
  wchar_t* list = new (std::nothrow) wchar_t[PALLIST_UNITS];
  if (!list) {
    NoteBox(508, 8005);
    return;
  }
  int style = 0;
  GetPaletteRow(nullptr, &style, nullptr);
  ChooserDesc d = {};
  d.cap.type = DLG_CAPTION_ID;
  d.cap.textId = 2500;
  d.cap.help = 46001;
  d.cap.focus = PALCHOOSE_LIST;
  d.heading = {DLG_STATIC_ID, 0, 190, 2501};
  const uint16_t kLabel[5][2] = {{192, 2503}, {193, 2504}, {194, 2505}, {195, 2506}, {196, 2512}};
  for (int i = 0; i < 5; i++) d.labels[i] = {DLG_STATIC_ID, 0, kLabel[i][0], kLabel[i][1]};
  d.variant = {DLG_TEXT_ON, 0, 120, 2502};
  for (int i = 0; i < 14; i++) {
    d.styleBtn[i].type = DLG_STATIC_STR;
    d.styleBtn[i].control = uint16_t(121 + i);
    d.styleBtn[i].text = kStyleBtnText[i];
  }
  d.second = {DLG_CHECK, 0, PALCHOOSE_SECOND, 2507, uint8_t(IsSecondOfPair(StyleNumber(uint32_t(style))) ? DLG_BTN_CHECKED : 0), 0};
  d.ok.type = DLG_OK;
  d.help.type = DLG_HELP;
  d.cancel.type = DLG_CANCEL;
  d.end.type = DLG_END;
  gChooser.list = list;
  gChooser.size = PALLIST_UNITS;
  SetCursorMode(CUR_BUSY_BEGIN);
  BuildPaletteList(list, PALLIST_UNITS);
  SetCursorMode(CUR_BUSY_END);
  RunDialog(nullptr, PALCHOOSE_TEMPLATE, DlgF_GrSymAuswahl, reinterpret_cast<DlgDesc*>(&d));
  gChooser = Chooser{};
  delete[] list;
}
