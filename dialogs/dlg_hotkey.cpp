/** @file dlg_hotkey.cpp The hot-key dialogs: every entry's two bindings in display order, and one binding edited. */
#include "dialogs/dlg_hotkey.h"

#include <cwchar>

#include "dialogs/dlg_opt.h"
#include "dialogs/optdlg.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "views/redraw.h"

namespace {

const int kEntries = HOTKEY_ROWS / 2;
// Modifier bits of a binding, as the key handler sets them.
const int kCtrl = 1, kShift = 2, kAlt = 4, kLeftWin = 8, kRightWin = 16;
const uint8_t S = 0x80;  // the special-key flag, as the key handler puts it into the modifiers

/** One entry of the display order: the hot-key entry and the text of its command's name. */
struct DisplayRow {
  uint8_t entry;
  uint16_t text;
};
const DisplayRow kDisplay[kEntries] = {
    {27, 17367}, {0, 17340}, {1, 17341}, {28, 17368}, {2, 17342}, {10, 17343}, {11, 17344}, {12, 17345},
    {13, 17346}, {14, 17347}, {15, 17348}, {16, 17349}, {17, 17350}, {18, 17351}, {19, 17352}, {20, 17353},
    {21, 17354}, {8, 17355}, {9, 17356}, {3, 17357}, {99, 17439}, {100, 17440}, {101, 17441}, {102, 17442},
    {103, 17443}, {104, 17444}, {4, 17358}, {5, 17359}, {6, 17360}, {7, 17361}, {23, 17362}, {24, 17363},
    {25, 17364}, {26, 17365}, {22, 17366}, {29, 17369}, {30, 17370}, {31, 17371}, {32, 17372}, {33, 17373},
    {34, 17374}, {35, 17375}, {36, 17376}, {37, 17377}, {43, 17378}, {44, 17379}, {50, 17380}, {51, 17381},
    {42, 17382}, {38, 17383}, {45, 17384}, {39, 17385}, {40, 17386}, {41, 17387}, {46, 17388}, {47, 17389},
    {48, 17390}, {49, 17391}, {88, 17428}, {89, 17429}, {90, 17430}, {96, 17436}, {92, 17432}, {93, 17433},
    {94, 17434}, {95, 17435}, {97, 17437}, {98, 17438}, {52, 17392}, {91, 17431}, {53, 17393}, {54, 17394},
    {55, 17395}, {56, 17396}, {57, 17397}, {58, 17398}, {59, 17399}, {60, 17400}, {61, 17401}, {62, 17402},
    {63, 17403}, {64, 17404}, {65, 17405}, {66, 17406}, {67, 17407}, {68, 17408}, {69, 17409}, {70, 17410},
    {71, 17411}, {155, 17332}, {156, 17333}, {157, 17334}, {158, 17335}, {72, 17412}, {73, 17413}, {74, 17414},
    {75, 17415}, {76, 17416}, {77, 17417}, {78, 17418}, {79, 17419}, {153, 17330}, {154, 17331}, {80, 17420},
    {81, 17421}, {82, 17422}, {83, 17423}, {84, 17424}, {85, 17425}, {86, 17426}, {87, 17427}, {107, 17445},
    {126, 17446}, {108, 17447}, {109, 17448}, {132, 17449}, {133, 17450}, {129, 17451}, {134, 17452},
    {135, 17453}, {136, 17454}, {137, 17455}, {138, 17456}, {130, 17457}, {139, 17458}, {110, 17459},
    {111, 17460}, {125, 17461}, {140, 17462}, {141, 17463}, {142, 17464}, {112, 17465}, {143, 17466},
    {144, 17467}, {131, 17468}, {127, 17469}, {113, 17470}, {145, 17471}, {114, 17472}, {115, 17473},
    {146, 17474}, {116, 17475}, {117, 17476}, {128, 17477}, {147, 17478}, {119, 17479}, {148, 17480},
    {121, 17481}, {149, 17482}, {120, 17484}, {150, 17485}, {122, 17486}, {151, 17487}, {152, 17488},
    {118, 17489}, {123, 17490}, {124, 17491}, {105, 17492}, {106, 17493},
};
/** Display positions from here on allow only Ctrl and Shift. */
const int kCtrlShiftOnlyFrom = 111;

/** The keys of dialog 185 in list order: virtual key and special-key flag. */
const struct {
  uint8_t vk, flag;
} kKeys[KEYLIST_ITEMS] = {
    // 0: no key
    {0x00, S},
    // 1..26: letters
    {'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}, {'E', 0}, {'F', 0}, {'G', 0}, {'H', 0}, {'I', 0}, {'J', 0},
    {'K', 0}, {'L', 0}, {'M', 0}, {'N', 0}, {'O', 0}, {'P', 0}, {'Q', 0}, {'R', 0}, {'S', 0}, {'T', 0},
    {'U', 0}, {'V', 0}, {'W', 0}, {'X', 0}, {'Y', 0}, {'Z', 0},
    // 27..36: digits
    {'0', 0}, {'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}, {'5', 0}, {'6', 0}, {'7', 0}, {'8', 0}, {'9', 0},
    // 37..60: F1..F24
    {0x70, S}, {0x71, S}, {0x72, S}, {0x73, S}, {0x74, S}, {0x75, S}, {0x76, S}, {0x77, S}, {0x78, S},
    {0x79, S}, {0x7A, S}, {0x7B, S}, {0x7C, S}, {0x7D, S}, {0x7E, S}, {0x7F, S}, {0x80, S}, {0x81, S},
    {0x82, S}, {0x83, S}, {0x84, S}, {0x85, S}, {0x86, S}, {0x87, S},
    // 61..70: keypad digits
    {0x60, S}, {0x61, S}, {0x62, S}, {0x63, S}, {0x64, S}, {0x65, S}, {0x66, S}, {0x67, S}, {0x68, S},
    {0x69, S},
    // 71..85: space, return, escape, tab, insert, delete, page up/down, home, end, pause, arrows
    {0x20, S}, {0x0D, S}, {0x1B, S}, {0x09, S}, {0x2D, S}, {0x2E, S}, {0x21, S}, {0x22, S}, {0x24, S},
    {0x23, S}, {0x13, S}, {0x25, S}, {0x27, S}, {0x26, S}, {0x28, S},
    // 86..91: keypad add, subtract, multiply, divide, separator, decimal
    {0x6B, S}, {0x6D, S}, {0x6A, S}, {0x6F, S}, {0x6C, S}, {0x6E, S},
    // 92..103: punctuation
    {0xBA, S}, {0xBB, S}, {0xBC, S}, {0xBD, S}, {0xBE, S}, {0xBF, S}, {0xC0, S}, {0xDB, S}, {0xDC, S},
    {0xDD, S}, {0xDE, S}, {0xDF, S},
};

/** Check boxes of dialog 185: control, text, modifier bit. */
const struct {
  int control;
  uint16_t text;
  int bit;
} kModBoxes[] = {{470, 17504, kShift}, {471, 17505, kCtrl}, {472, 17506, kAlt}, {473, 17507, kLeftWin},
                 {474, 17508, kRightWin}};

const int kList = 590;
const int kEditButton = 120;
const int kNameTab = 208;  // dialog units

int gRow = 0;  // the selected row of dialog 184, kept between openings

/** Display number (1..159) of an entry, 0 when it has none. */
int DisplayNumber(int entry) {
  for (int i = 0; i < kEntries; i++)
    if (kDisplay[i].entry == entry) return i + 1;
  return 0;
}

/** The binding of a row: first for even rows, second for odd ones (a key below 1 is none: 0). */
void RowBinding(int entry, int row, int* mods, int* key) {
  int m1 = 0, k1 = 0, k2 = 0, m2 = 0;
  if (GetOptAppHooks().getHotKey) GetOptAppHooks().getHotKey(entry, &m1, &k1, &k2, &m2);
  *mods = row % 2 ? m2 : m1;
  *key = row % 2 ? k2 : k1;
  if (*key < 1) *mods = *key = 0;
}

/** A second binding can be given only once the entry has a first one. */
bool RowEditable(int entry, int row) {
  int firstMods = 0, firstKey = 0;
  RowBinding(entry, row & ~1, &firstMods, &firstKey);
  return row % 2 == 0 || firstKey != 0;
}

/** The key list's item of a key: the one with the flag of the modifiers, else any with that key, else 0. */
int KeyIndex(int mods, int key) {
  int any = 0;
  for (int i = 1; i < KEYLIST_ITEMS && key; i++) {
    if (kKeys[i].vk != key) continue;
    if (kKeys[i].flag == (mods & S)) return i;
    if (!any) any = i;
  }
  return any;
}

/** The row's text for the list: "%3d: " name TAB binding, or for a second row TAB binding. */
void RowText(int pos, int second, wchar_t* buf, int cap) {
  const int entry = kDisplay[pos].entry;
  int mods = 0, key = 0;
  RowBinding(entry, pos * 2 + second, &mods, &key);
  wchar_t keyText[120] = L"";
  const OptAppHooks& app = GetOptAppHooks();
  if (key && (!app.hotKeyText || app.hotKeyText(mods, key, keyText, 1, 120) != 0)) keyText[0] = 0;
  if (second)
    _snwprintf(buf, cap, key ? L"\t%ls" : L"", keyText);
  else
    _snwprintf(buf, cap, L"%3d: %ls\t%ls", pos + 1, GetText(kDisplay[pos].text), key ? keyText : L"\u2014\u2014");
  buf[cap - 1] = 0;
}

}  // namespace

int GetHotKeyRow(int row, int* textId, int* allowed) {
  if (row < 0 || row >= HOTKEY_ROWS) return -1;
  const int pos = row / 2;
  if (textId) *textId = kDisplay[pos].text;
  if (allowed) *allowed = pos < kCtrlShiftOnlyFrom ? kCtrl | kShift | kAlt | kLeftWin | kRightWin : kCtrl | kShift;
  return kDisplay[pos].entry;
}

int FillHotKeyList(HWND dlg) {
  HWND list = NuGetDlgItem(dlg, kList);
  for (int row = 0; row < HOTKEY_ROWS; row++) {
    wchar_t text[251];  // at most 250 characters
    RowText(row / 2, row % 2, text, 251);
    const LRESULT r = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)text);
    if (r == LB_ERR || r == LB_ERRSPACE) return 1;
  }
  return 0;
}

void UpdateHotKeyButton(HWND dlg, int row) {
  const int entry = GetHotKeyRow(row, nullptr, nullptr);
  HWND button = NuGetDlgItem(dlg, kEditButton);
  if (entry < 0 || !button) return;
  int mods = 0, key = 0;
  RowBinding(entry, row, &mods, &key);
  NuSetWindowText(button, GetText(key ? 17303 : 17304));
  NuEnableWindow(button, RowEditable(entry, row));
}

int KeyListCode(int index) {
  if (index < 0 || index >= KEYLIST_ITEMS) return -1;
  return kKeys[index].vk | kKeys[index].flag << 16;
}

int FillKeyList(HWND dlg, int mods, int key) {
  HWND list = NuGetDlgItem(dlg, kList);
  const OptAppHooks& app = GetOptAppHooks();
  for (int i = 0; i < KEYLIST_ITEMS; i++) {
    const wchar_t* name = app.keyName ? app.keyName(kKeys[i].vk, 1) : nullptr;
    const LRESULT r = NuSendMessage(list, LB_ADDSTRING, 0, (LPARAM)(name ? name : L"?"));
    if (r == LB_ERR || r == LB_ERRSPACE) return -1;
  }
  return KeyIndex(mods, key);
}

int EditHotKeyRow(HWND dlg, int row) {
  int textId = 0, allowed = 0;
  const int entry = GetHotKeyRow(row, &textId, &allowed);
  if (entry < 0) return -1;
  int mods = 0, key = 0;
  RowBinding(entry, row, &mods, &key);

  OptDesc d;
  d.Caption(17500, 41035, kList);
  d.Static(190, 17501);
  d.List(kList, DLG_LIST_OWNFILL, KeyIndex(mods, key));
  d.Static(191, 17502);
  d.Static(192, (uint16_t)textId);
  d.Static(193, 17503);
  for (const auto& b : kModBoxes) {
    d.Button(DLG_CHECK, b.control, b.text, (mods & b.bit) != 0);
    if (!(allowed & b.bit)) {
      uint8_t* item = DlgFindItem(d.get(), b.control);
      DlgPutField(item, offsetof(DlgButtonItem, flags), (uint8_t)(DlgItemAs<DlgButtonItem>(item).flags | DLG_BTN_OFF));
    }
  }
  d.OkHelpCancel();
  for (;;) {
    if (RunOptDialog(dlg, 185, DlgF_EditHotKey, d.get()) != 2) return 1;
    const int code = KeyListCode(d.Selection(kList));
    int newMods = 0, newKey = 0;
    // The no-key item (key 0, with the special-key flag) clears the modifiers as well.
    if (code > 0 && (code & 0xFFFF) != 0) {
      newKey = code & 0xFFFF;
      newMods = (code >> 16) & S;
      for (const auto& b : kModBoxes)
        if (d.Checked(b.control)) newMods |= b.bit;
    }
    if (newMods == mods && newKey == key) return 1;
    const OptAppHooks& app = GetOptAppHooks();
    const int rc = app.setHotKey ? app.setHotKey(entry, row % 2 ? 0 : 1, newMods, newKey) : -2;
    if (rc == -1) return 0;
    if (rc >= 0) {
      int otherText = 0;
      const int number = DisplayNumber(rc);
      GetHotKeyRow((number - 1) * 2, &otherText, nullptr);
      wchar_t text[300];
      _snwprintf(text, 300, L"%ls %3d: %ls", GetText(18048), number, number ? GetText((uint32_t)otherText) : L"");
      text[299] = 0;
      ErrorBoxText(370, text);
    } else {
      ErrorBox(369, 18047);
    }
    d.SetFocus(kList);
  }
}

void CmdHotKeys() {
  OptDesc d;
  d.Caption(17300, 41034, kList);
  d.Static(190, 17301);
  d.Static(191, 17302);
  d.List(kList, DLG_LIST_OWNFILL, gRow);
  d.TextOn(kEditButton, 17303);
  d.StdButton(DLG_HELP);
  d.StdButton(DLG_CLOSE);
  RunOptDialog(nullptr, 184, DlgF_VerwalteHotKeys, d.get());
}

INT_PTR CALLBACK DlgF_VerwalteHotKeys(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND list = NuGetDlgItem(hwnd, kList);
  switch (msg) {
    case WM_INITDIALOG: {
      const INT_PTR r = DlgF_Einfach(hwnd, msg, wp, lp);
      const int tabs[1] = {kNameTab};
      NuSendMessage(list, LB_SETTABSTOPS, 1, (LPARAM)tabs);
      FillHotKeyList(hwnd);
      NuSendMessage(list, LB_SETCURSEL, (WPARAM)gRow, 0);
      UpdateHotKeyButton(hwnd, gRow);
      return r;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == kList && code == LBN_SELCHANGE) {
        const LRESULT sel = NuSendMessage(list, LB_GETCURSEL, 0, 0);
        if (sel >= 0) gRow = (int)sel;
        UpdateHotKeyButton(hwnd, gRow);
        return TRUE;
      }
      if ((id == kList && code == LBN_DBLCLK) || (id == kEditButton && code == BN_CLICKED)) {
        const LRESULT sel = NuSendMessage(list, LB_GETCURSEL, 0, 0);
        if (sel < 0) return TRUE;
        gRow = (int)sel;
        // A double click stands for the button, so it is refused where the button is disabled: the key
        // picked for an empty second row would otherwise become the entry's first binding.
        if (!RowEditable(GetHotKeyRow(gRow, nullptr, nullptr), gRow)) return TRUE;
        if (EditHotKeyRow(hwnd, gRow) == 0) {
          NuSendMessage(list, LB_RESETCONTENT, 0, 0);
          FillHotKeyList(hwnd);
          NuSendMessage(list, LB_SETCURSEL, (WPARAM)gRow, 0);
          UpdateHotKeyButton(hwnd, gRow);
          RedrawWindows(1);
        }
        return TRUE;
      }
      break;
    }
  }
  return DlgF_Einfach(hwnd, msg, wp, lp);
}

INT_PTR CALLBACK DlgF_EditHotKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    const DlgDesc* desc = reinterpret_cast<DlgDesc*>(lp);
    const uint8_t* item = desc ? DlgFindItem(const_cast<DlgDesc*>(desc), kList) : nullptr;
    FillKeyList(hwnd, 0, 0);
    if (item) NuSendMessage(NuGetDlgItem(hwnd, kList), LB_SETCURSEL, (WPARAM)DlgItemAs<DlgListItem>(item).selection, 0);
    return DlgF_Einfach(hwnd, msg, wp, lp);
  }
  // A double-click on a key confirms it; the selection is read back when the dialog ends.
  if (msg == WM_COMMAND && LOWORD(wp) == kList && HIWORD(wp) == LBN_DBLCLK)
    return DlgF_Einfach(hwnd, msg, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return DlgF_Einfach(hwnd, msg, wp, lp);
}
