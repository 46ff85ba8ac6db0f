/**
 * @file hotkeys.cpp Keyboard routing and hot keys: the 159-entry hot-key table with its language
 * dependent defaults, the routing of keys of the main and edit windows, the two-key prefixes, the
 * built-in keys, the message-filter hook and the key texts. There is no accelerator table.
 */
#include "shell/hotkeys.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "dialogs/dlg_suche.h"
#include "files/bereichcmd.h"
#include "network/netz.h"
#include "objects/sound.h"
#include "platform/help.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "shell/command.h"
#include "ui/dialog.h"
#include "shell/editwnd.h"
#include "shell/pump.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "views/blockmark.h"
#include "sim/zugadmin.h"
#include "views/place.h"
#include "views/posmark.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

/** One binding: modifier bits and virtual key (0 none; -1 in binding 1: not set yet). */
struct Binding {
  int32_t mods;
  int32_t key;
};

struct HotKeyRec {
  int32_t cmd;  // fixed per entry
  Binding b1, b2;
};

/** The fixed command ids of the entries, entry 0 first. */
const int16_t kHotKeyCmd[HOTKEY_ENTRIES] = {
    257, 258, 266, 308, 321, 322, 323, 324, 311, 312,  //   0
    400, 401, 402, 403, 404, 408, 409, 410, 411, 412,  //  10
    414, 415, 497, 508, 509, 510, 511, 256, 259, 528,  //  20
    529, 530, 531, 607, 430, 384, 330, 331, 534, 535,  //  30
    536, 537, 538, 309, 310, 539, 338, 540, 541, 544,  //  40
    325, 327, 548, 560, 561, 341, 342, 562, 563, 564,  //  50
    565, 566, 567, 568, 569, 570, 571, 572, 573, 574,  //  60
    313, 314, 576, 577, 578, 579, 580, 581, 336, 337,  //  70
    593, 594, 597, 598, 595, 596, 605, 606, 545, 546,  //  80
    547, 556, 552, 553, 554, 549, 550, 551, 555, 315,  //  90
    316, 317, 318, 319, 320, 623, 635, 609, 610, 611,  // 100
    612, 613, 614, 615, 616, 617, 618, 619, 620, 621,  // 110
    622, 624, 625, 626, 627, 628, 629, 630, 631, 632,  // 120
    633, 634, 636, 637, 640, 641, 642, 638, 639, 643,  // 130
    644, 645, 646, 647, 648, 649, 650, 651, 652, 653,  // 140
    654, 655, 656, 373, 378, 506, 507, 512, 513,       // 150
};

// Stored default modifiers that take the key from a language text at the stored index.
const int kFrom920 = -1;   // Alt + the character of text 920
const int kFrom921 = -2;   // Ctrl + the character of text 921
const int kFrom2150 = -3;  // the character of text 2150 with the modifiers that type it

const int N = HK_NAMED;
const int C = HK_CTRL;
const int S = HK_SHIFT;
const int A = HK_ALT;

/** A default row: command, binding 1, binding 2. */
struct DefaultRow {
  int16_t cmd;
  Binding b1, b2;
};

const DefaultRow kDefaults[] = {
    {257, {N, VK_F3}, {}},
    {258, {N, VK_F2}, {}},
    {266, {A, 'X'}, {}},
    {308, {N, VK_SPACE}, {}},
    {321, {N | S, VK_DELETE}, {kFrom921, 17}},
    {322, {kFrom921, 15}, {N | C, VK_INSERT}},
    {323, {kFrom921, 16}, {N | S, VK_INSERT}},
    {324, {N | C, VK_DELETE}, {}},
    {311, {N, VK_F5}, {}},
    {312, {N | C, VK_F5}, {}},
    {400, {N | C, VK_F3}, {}},
    {401, {N | A, VK_F3}, {}},
    {402, {N, VK_F6}, {N | C, VK_TAB}},
    {403, {N | C, VK_F6}, {N | C | S, VK_TAB}},
    {404, {N | S, VK_F6}, {}},
    {408, {A, '0'}, {N | A, VK_NUMPAD0}},
    {409, {A, '1'}, {N | A, VK_NUMPAD1}},
    {410, {A, '2'}, {N | A, VK_NUMPAD2}},
    {411, {A, '3'}, {N | A, VK_NUMPAD3}},
    {412, {A, '4'}, {N | A, VK_NUMPAD4}},
    {414, {A, '5'}, {N | A, VK_NUMPAD5}},
    {415, {A, '6'}, {N | A, VK_NUMPAD6}},
    {497, {N | A, VK_RETURN}, {}},
    {508, {N | A, VK_F12}, {}},
    {509, {N | S, VK_F12}, {}},
    {510, {N, VK_F12}, {}},
    {511, {N | C, VK_F12}, {}},
    {528, {N, VK_F11}, {}},
    {529, {N, VK_F4}, {}},
    {530, {N | C, VK_F4}, {}},
    {531, {N | S, VK_F4}, {}},
    {607, {N, VK_F10}, {}},
    {430, {kFrom920, 0}, {}},
    {384, {kFrom920, 1}, {0, VK_PAUSE}},
    {330, {kFrom920, 2}, {}},
    {331, {kFrom920, 3}, {}},
    {534, {kFrom921, 0}, {}},
    {535, {kFrom921, 1}, {}},
    {536, {kFrom921, 2}, {}},
    {537, {kFrom921, 3}, {}},
    {538, {kFrom921, 4}, {}},
    {309, {kFrom921, 5}, {}},
    {310, {kFrom921, 6}, {}},
    {539, {kFrom921, 7}, {}},
    {338, {kFrom921, 8}, {}},
    {540, {kFrom921, 9}, {}},
    {541, {kFrom921, 10}, {}},
    {544, {kFrom921, 11}, {}},
    {325, {kFrom921, 12}, {}},
    {327, {kFrom921, 13}, {}},
    {548, {kFrom921, 14}, {}},
    {560, {C, 'K'}, {}},
    {561, {C, 'Q'}, {}},
    {341, {N | C, VK_PRIOR}, {}},
    {342, {N | C, VK_NEXT}, {}},
    {562, {N, VK_HOME}, {}},
    {563, {N, VK_LEFT}, {}},
    {564, {N, VK_RIGHT}, {}},
    {565, {N, VK_UP}, {}},
    {566, {N, VK_DOWN}, {}},
    {567, {N, VK_DELETE}, {N | C, VK_LEFT}},
    {568, {N, VK_END}, {N | C, VK_RIGHT}},
    {569, {N, VK_PRIOR}, {N | C, VK_UP}},
    {570, {N, VK_NEXT}, {N | C, VK_DOWN}},
    {571, {N | A, VK_LEFT}, {}},
    {572, {N | A, VK_RIGHT}, {}},
    {573, {N | A, VK_UP}, {}},
    {574, {N | A, VK_DOWN}, {}},
    {313, {N, VK_BACK}, {}},
    {314, {N | C, VK_BACK}, {}},
    {576, {N, VK_RETURN}, {}},
    {577, {N | C, VK_RETURN}, {}},
    {578, {N | S, VK_ADD}, {}},
    {579, {N | S, VK_SUBTRACT}, {}},
    {580, {N, VK_OEM_PLUS}, {N, VK_ADD}},
    {581, {N, VK_OEM_MINUS}, {N, VK_SUBTRACT}},
    {336, {N, VK_MULTIPLY}, {}},
    {337, {N, VK_DIVIDE}, {}},
    {593, {N, VK_F7}, {}},
    {594, {N, VK_F8}, {}},
    {597, {N | C, VK_F7}, {}},
    {598, {N | C, VK_F8}, {}},
    {595, {N, VK_F9}, {}},
    {596, {N | C, VK_F9}, {}},
    {605, {N | S, VK_F9}, {}},
    {606, {N | A, VK_F9}, {}},
    {623, {kFrom2150, 14}, {}},
    {635, {kFrom2150, 26}, {}},
    {609, {kFrom2150, 0}, {}},
    {610, {kFrom2150, 1}, {}},
    {611, {kFrom2150, 2}, {}},
    {612, {kFrom2150, 3}, {}},
    {613, {kFrom2150, 4}, {}},
    {614, {kFrom2150, 5}, {}},
    {615, {kFrom2150, 6}, {}},
    {616, {kFrom2150, 7}, {}},
    {617, {kFrom2150, 8}, {}},
    {618, {kFrom2150, 9}, {}},
    {619, {kFrom2150, 10}, {}},
    {620, {kFrom2150, 11}, {}},
    {621, {kFrom2150, 12}, {}},
    {622, {kFrom2150, 13}, {}},
    {624, {kFrom2150, 15}, {}},
    {625, {kFrom2150, 16}, {}},
    {626, {kFrom2150, 17}, {}},
    {627, {kFrom2150, 18}, {}},
    {628, {kFrom2150, 19}, {}},
    {629, {kFrom2150, 20}, {}},
    {630, {kFrom2150, 21}, {}},
    {631, {kFrom2150, 22}, {}},
    {632, {kFrom2150, 23}, {}},
    {633, {kFrom2150, 24}, {}},
    {634, {kFrom2150, 25}, {}},
};

HotKeyRec gHotKeys[HOTKEY_ENTRIES];
struct TableInit {
  TableInit() {
    for (int i = 0; i < HOTKEY_ENTRIES; i++) gHotKeys[i] = HotKeyRec{kHotKeyCmd[i], {0, -1}, {0, -1}};
  }
} gTableInit;

int gPrefix = 0;      // 1 after command 560 ("set"), 2 after 561 ("go to")
int gKeyCapture = 0;  // the hot-key edit dialog waits for a combination
HHOOK gFilterHook = nullptr;

bool Valid(int entry) { return entry >= 0 && entry < HOTKEY_ENTRIES; }

/**
 * Two bindings that one key press matches: the named-key flag is left aside, as the lookup leaves it, so
 * that a key with and without it (Pause of command 384's default and Pause picked in the dialog) cannot be
 * held by two entries of which only the first would ever run.
 */
bool Same(const Binding& a, const Binding& b) {
  return (a.mods & ~HK_NAMED) == (b.mods & ~HK_NAMED) && a.key == b.key;
}

/** Marks the active edit window's picture to be shown again. */
void TouchActiveWnd() {
  if (EditWin* e = GetEditWin(GetActiveEditWnd())) InterlockedExchange(&e->dirty, 1);
}

/** The window rules of the built-in and second keys: an edit window's key needs an active one, the main window's none. */
bool KeyWindowOk(int editWnd, int active) { return editWnd ? active >= 0 : active < 0; }

/** A default binding with its language text resolved; {0, 0} when the text gives none. */
Binding ResolveDefault(const Binding& d) {
  if (d.mods >= 0) return d;
  TextId text = d.mods == kFrom920 ? 920 : d.mods == kFrom921 ? 921 : 2150;
  const wchar_t* t = GetText(text);
  int len = GetTextLen(text) - 1;  // a missing text has none
  if (d.key < 0 || d.key >= len || !t || t[d.key] == L'-') return Binding{0, 0};
  wchar_t ch = t[d.key];
  if (d.mods == kFrom2150) {
    int mods = 0;
    UINT vk = NuCharToKey((wchar_t)towlower(ch), &mods);
    return vk ? Binding{mods, (int)vk} : Binding{0, 0};
  }
  // Letters and digits are their own virtual keys.
  wchar_t up = (wchar_t)towupper(ch);
  if (!((up >= L'A' && up <= L'Z') || (up >= L'0' && up <= L'9'))) return Binding{0, 0};
  return Binding{d.mods == kFrom920 ? HK_ALT : HK_CTRL, (int)up};
}

const DefaultRow* FindDefault(int cmd) {
  for (const DefaultRow& r : kDefaults)
    if (r.cmd == cmd) return &r;
  return nullptr;
}

void Out(int* p, int v) {
  if (p) *p = v;
}

bool IsDigitKey(int vk) { return vk >= '0' && vk <= '9'; }

/** Appends a piece; false when it does not fit with the terminator. */
bool Append(wchar_t* buf, int cap, int* len, const wchar_t* s) {
  int n = (int)wcslen(s);
  if (*len + n >= cap) return false;
  wmemcpy(buf + *len, s, n);
  *len += n;
  buf[*len] = 0;
  return true;
}

wchar_t gKeyName[64];

void CopyName(const wchar_t* s) {
  wcsncpy(gKeyName, s, 63);
  gKeyName[63] = 0;
}

}  // namespace

//--- Message-filter hook and forwarded keys

LRESULT CALLBACK FilterFunc(int code, WPARAM wp, LPARAM lp) {
  if (code < 0) return NuCallNextHookEx(gFilterHook, code, wp, lp);
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  if (!m) return 0;
  if (m->message == WM_KEYDOWN && (code == MSGF_DIALOGBOX || code == MSGF_MENU)) {
    WPARAM k = m->wParam;
    bool forward = (k >= VK_F1 && k <= VK_F12) || k == VK_INSERT || k == VK_DELETE || k == VK_UP || k == VK_DOWN ||
                   k == VK_PRIOR || k == VK_NEXT || k == VK_HOME || (k >= 'A' && k <= 'Z');
    if (forward) return NuSendMessage(hMainWnd, WM_FORWARDED_KEY, (WPARAM)code, (LPARAM)k);
  }
  if (gKeyCapture && (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN)) {
    NuSendMessage(hMainWnd, WM_FORWARDED_KEY, (WPARAM)code, (LPARAM)m->wParam);
    return 1;
  }
  return 0;
}

int InstallKeyFilter() {
  if (gFilterHook) return 0;
  gFilterHook = NuSetWindowsHookEx(WH_MSGFILTER, FilterFunc, nullptr, GetCurrentThreadId());
  return gFilterHook ? 0 : 1;
}

void RemoveKeyFilter() {
  if (gFilterHook) NuUnhookWindowsHookEx(gFilterHook);
  gFilterHook = nullptr;
}

void SetKeyCapture(int on) { gKeyCapture = on ? 1 : 0; }

namespace {

/**
 * Ctrl+A in a dialog's text field takes its whole text, so that what the user types next replaces it; the
 * system's single-line field would leave the caret where it is and add the typed text to the old one.
 */
void SelectAllOfFocusedField() {
  HWND f = NuGetFocus();
  wchar_t cls[16] = L"";
  if (f && NuGetClassName(f, cls, 16) > 0 && !_wcsicmp(cls, L"Edit")) NuSendMessage(f, EM_SETSEL, 0, -1);
}

}  // namespace

LRESULT ForwardedKey(WPARAM code, LPARAM key) {
  HWND dlg = GetActiveDlg();
  if (gKeyCapture) {
    NuSendMessage(dlg, WM_DLG_KEY, (WPARAM)key, 0);
    return 1;
  }
  // The modifiers as they were when the dialog's or menu's loop took the key.
  bool ctrl = NuGetKeyState(VK_CONTROL) < 0;
  bool shift = NuGetKeyState(VK_SHIFT) < 0;
  if (key == VK_F1) {
    if (code == MSGF_DIALOGBOX) {
      if (ctrl)
        NuSendMessage(dlg, WM_COMMAND, 99, 0);
      else if (!shift)
        NuSendMessage(dlg, WM_COMMAND, 100, 0);
      else
        ShowHilfe(1);
      return 1;
    }
    if (code == MSGF_MENU) {
      ShowHilfe(shift ? 1 : 5);
      return 1;
    }
    return 0;
  }
  if (code != MSGF_DIALOGBOX) return 0;
  if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT)
    return NuSendMessage(dlg, WM_DLG_SPINKEY, (WPARAM)key, 0);
  if (key == 'A' && ctrl && NuGetKeyState(VK_MENU) >= 0) SelectAllOfFocusedField();
  NuSendMessage(dlg, WM_DLG_KEY, (WPARAM)key, 0);
  return 0;
}

//--- Routing

int KeyDown(HWND hwnd, UINT msg, WPARAM wp) {
  if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) return 1;
  int vk = (int)wp;
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LWIN || vk == VK_RWIN || vk == VK_APPS ||
      (vk >= VK_LSHIFT && vk <= VK_RMENU))
    return 1;
  return HotKey(vk, HK_NAMED | HeldModifiers(), hwnd != hMainWnd ? 1 : 0) ? 0 : 1;
}

int HeldModifiers() {
  auto down = [](int k) { return (NuGetAsyncKeyState(k) & 0x8000) != 0; };
  int mods = 0;
  if (down(VK_SHIFT)) mods |= HK_SHIFT;
  if (down(VK_CONTROL)) mods |= HK_CTRL;
  if (down(VK_MENU)) mods |= HK_ALT;
  if (down(VK_LWIN)) mods |= HK_LWIN;
  if (down(VK_RWIN)) mods |= HK_RWIN;
  return mods;
}

int HotKey(int vk, int mods, int editWnd) {
  if (gPrefix) {
    int prefix = gPrefix;
    gPrefix = 0;
    if (SecondKey(vk, editWnd, prefix)) return 1;
  }
  int cmd = KeyToCommand(mods, vk);
  if (cmd) {
    if ((cmd == 560 || cmd == 561) && editWnd && GetActiveEditWnd() >= 0) {
      gPrefix = cmd == 560 ? 1 : 2;
      return 1;
    }
    DoMenuCommand(cmd);
    TouchActiveWnd();
    return 1;
  }
  return BuiltinKey(vk, mods, editWnd);
}

int GetKeyPrefix() { return gPrefix; }

int KeyToCommand(int mods, int vk) {
  if (vk == VK_MENU && (mods & HK_NAMED)) return 0;
  if (vk <= 0) return 0;
  int want = mods & 31;
  auto match = [&](const Binding& b) { return b.key == vk && (b.mods & ~HK_NAMED) == want; };
  for (const HotKeyRec& r : gHotKeys)
    if (match(r.b1) || match(r.b2)) return r.cmd;
  return 0;
}

int BuiltinKey(int vk, int mods, int editWnd) {
  int active = GetActiveEditWnd();
  TouchActiveWnd();
  if (!KeyWindowOk(editWnd, active)) return 0;
  // Only the window that follows the train is held by a key; a key in another window leaves it following.
  if (GetFollowState() && GetFollowWnd() == active) {
    // The zoom and modifier keys keep the train in view; any other key holds the view until Esc. A key
    // with Alt and F10 go to the menu bar (Shift+F10 to the context menu): they move no view, and the
    // menu's commands keep following as the zoom keys do.
    static const int kKeep[] = {43, 45, 61, 42, 47, 107, 109, 187, 189, 106, 111, VK_SHIFT, VK_CONTROL, VK_MENU};
    bool keep = (mods & HK_ALT) || vk == VK_F10;
    for (int k : kKeep) keep = keep || vk == k;
    if (!keep && GetFollowState() == 1) SetFollowState(2);
    if (vk == VK_ESCAPE && GetFollowState() == 2) SetFollowState(1);
  }
  int used = 0;
  if (mods & HK_SHIFT) {
    if (vk == VK_F1) {
      ShowHilfe(1);
      used = 1;
    }
  } else if (!(mods & (HK_CTRL | HK_ALT | HK_LWIN | HK_RWIN))) {
    if (vk == VK_F1) {
      const EditView* v = GetEditView(active);
      int page = !editWnd ? 44000 : !v ? 44001 : v->viewMode == 3 ? 44003 : v->viewMode == 2 ? 44002 : 44001;
      ShowHilfe(page);
    } else if (IsDigitKey(vk) || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)) {
      int digit = IsDigitKey(vk) ? vk - '0' : vk - VK_NUMPAD0;
      PlaceFromPalette('0' + digit, 1);
      used = 1;
    }
  }
  if (NetzTilesChanged) {
    StampZugMarks(0);
    NetzTilesChanged = 0;
  }
  return used;
}

int SecondKey(int vk, int editWnd, int prefix) {
  int w = GetActiveEditWnd();
  TouchActiveWnd();
  if (!KeyWindowOk(editWnd, w)) return 0;
  // Letters arrive as their virtual keys, upper-case already; 0x61..0x7A are the numpad and F1..F11.
  const EditView* v = GetEditView(w);
  if (prefix == 2) {
    int x, y, z;
    if (IsDigitKey(vk)) {
      if (GetPosMark(vk - '0', &x, &y, &z, nullptr, nullptr) == 0) GotoPos(w, x, y, z);
      return 1;
    }
    if (vk == 'F') {
      SucheText(1);
      return 1;
    }
    if (vk == 'B' || vk == 'K') {
      int c[6];
      GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
      int* p = vk == 'B' ? c : c + 3;
      GotoPos(w, p[0], p[1], p[2]);
      return 1;
    }
  } else if (prefix == 1) {
    bool shown = BlockMode(3) == 1;
    if (IsDigitKey(vk)) {
      // A window without a cursor has no cell to remember. The mark gets no alarm: its alarm is a week time
      // in which 0 means none (65535, the none of an older file form, would read as a time without weekday).
      if (v && v->cursorX >= 0 && v->cursorY >= 0) SetPosMark(vk - '0', v->cursorX, v->cursorY, v->level, L"", 0);
      return 1;
    }
    switch (vk) {
      case 'H':
        BlockMode(2);
        return 1;
      case 'V':
        MoveBereichCmd(shown ? 1 : 0);
        return 1;
      case 'C':
        if (shown) CopyBereichCmd();
        return 1;
      case 'B':
      case 'K': {
        int c[6];
        GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
        if (v && v->cursorX >= 0 && v->cursorY >= 0) {
          int* p = vk == 'B' ? c : c + 3;
          p[0] = v->cursorX, p[1] = v->cursorY, p[2] = v->level;
          // The corner just set is shown, as the context menu's corner items show it.
          SetBlock(c[0], c[1], c[2], c[3], c[4], c[5], 1);
        }
        return 1;
      }
    }
  }
  PlayClick();
  return 0;
}

//--- The table

int HotKeyClear() {
  if (!hMainWnd) return -1;
  for (HotKeyRec& r : gHotKeys) r.b1 = r.b2 = Binding{0, -1};
  return 0;
}

int ApplyHotKeyDefaults() {
  if (!hMainWnd) return -1;
  for (int i = 0; i < HOTKEY_ENTRIES; i++) {
    if (gHotKeys[i].b1.key != -1) continue;
    int m1, k1, k2, m2;
    GetDefaultHotKey(i, &m1, &k1, &k2, &m2);
    // A default that another entry holds is refused: a stored binding and a lower entry win.
    SetHotKey(i, 1, m1, k1);
    if (k2) SetHotKey(i, 0, m2, k2);
  }
  return 0;
}

int HotKeyExit() { return hMainWnd ? 0 : -1; }

int GetDefaultHotKey(int entry, int* mods1, int* key1, int* key2, int* mods2) {
  if (!Valid(entry)) return -1;
  const DefaultRow* d = FindDefault(gHotKeys[entry].cmd);
  Binding b1 = d ? ResolveDefault(d->b1) : Binding{0, 0};
  Binding b2 = d ? ResolveDefault(d->b2) : Binding{0, 0};
  Out(mods1, b1.mods), Out(key1, b1.key), Out(key2, b2.key), Out(mods2, b2.mods);
  return gHotKeys[entry].cmd;
}

int GetHotKey(int entry, int* mods1, int* key1, int* key2, int* mods2) {
  if (!Valid(entry)) return -1;
  const HotKeyRec& r = gHotKeys[entry];
  Out(mods1, r.b1.mods), Out(key1, r.b1.key), Out(key2, r.b2.key), Out(mods2, r.b2.mods);
  return r.cmd;
}

int SetHotKey(int entry, int first, int mods, int key) {
  if (!Valid(entry) || key < 0 || key > 255) return -2;
  if (!hMainWnd) return -3;
  HotKeyRec& r = gHotKeys[entry];
  if (r.b1.key == -1) r.b1 = r.b2 = Binding{0, 0};
  if (key == 0) {
    if (first) r.b1 = r.b2;
    r.b2 = Binding{0, 0};
    return -1;
  }
  Binding nb{mods, key};
  for (int i = 0; i < HOTKEY_ENTRIES; i++) {
    if (i != entry && (Same(gHotKeys[i].b1, nb) || Same(gHotKeys[i].b2, nb))) return i;
  }
  if (first || r.b1.key == 0)
    r.b1 = nb;
  else
    r.b2 = nb;
  if (Same(r.b1, r.b2)) r.b2 = Binding{0, 0};
  return -1;
}

int FindHotKeyCmd(int cmd) {
  for (int i = 0; i < HOTKEY_ENTRIES; i++)
    if (gHotKeys[i].cmd == cmd) return i;
  return -1;
}

//--- Texts

const wchar_t* KeyName(int vk, int longForm) {
  if (!longForm && vk > 32 && vk <= 0xFFFF) {
    wchar_t s[2] = {(wchar_t)vk, 0};
    CopyName(s);
    return gKeyName;
  }
  static const struct {
    int vk;
    TextId text;
  } kNamed[] = {{VK_BACK, 8402},  {VK_TAB, 8403},    {VK_RETURN, 8404}, {VK_SHIFT, 8405}, {VK_CONTROL, 8406},
                {VK_MENU, 8407},  {VK_ESCAPE, 8408}, {VK_SPACE, 8409},  {VK_PRIOR, 8410}, {VK_NEXT, 8411},
                {VK_END, 8412},   {VK_HOME, 8413},   {VK_LEFT, 8414},   {VK_UP, 8415},    {VK_RIGHT, 8416},
                {VK_DOWN, 8417},  {VK_INSERT, 8418}, {VK_DELETE, 8419}, {0, 8420},        {VK_LWIN, 8421},
                {VK_RWIN, 8422},  {VK_PAUSE, 8423}};
  if ((vk >= 'A' && vk <= 'Z') || IsDigitKey(vk)) {
    wchar_t s[2] = {NuKeyToChar((UINT)vk), 0};
    CopyName(s);
    return gKeyName;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) {
    static const wchar_t kPad[] = L"0123456789*+,-./";
    wchar_t ch[2] = {kPad[vk - VK_NUMPAD0], 0};
    _snwprintf(gKeyName, 63, L"%ls%ls%ls", GetText(8380), ch, GetText(8381));
    gKeyName[63] = 0;
    return gKeyName;
  }
  if (vk >= VK_F1 && vk <= VK_F24) {
    _snwprintf(gKeyName, 63, L"%ls%d", GetText(8401), vk - VK_F1 + 1);
    gKeyName[63] = 0;
    return gKeyName;
  }
  for (const auto& n : kNamed) {
    if (n.vk == vk) {
      CopyName(GetText(n.text));
      return gKeyName;
    }
  }
  if ((vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 223)) {
    wchar_t s[2] = {(wchar_t)towupper(NuKeyToChar((UINT)vk)), 0};
    CopyName(s);
    return gKeyName;
  }
  _snwprintf(gKeyName, 63, L"%04xh", (unsigned)vk);
  gKeyName[63] = 0;
  return gKeyName;
}

int HotKeyText(int mods, int key, wchar_t* buf, int longForm, int cap) {
  if (!buf) return -1;
  if (cap < 1) return -2;
  buf[0] = 0;
  int len = 0;
  static const struct {
    int bit;
    TextId name;       // long form: the key's name and "+"
    const wchar_t* s;  // short form
  } kParts[] = {{HK_LWIN, 8421, L"L"}, {HK_RWIN, 8422, L"R"}, {HK_SHIFT, 8405, L""}, {HK_CTRL, 8406, L"^"},
                {HK_ALT, 8407, L"A"}};
  for (const auto& p : kParts) {
    if (!(mods & p.bit)) continue;
    if (longForm) {
      if (!Append(buf, cap, &len, GetText(p.name)) || !Append(buf, cap, &len, L"+")) return -2;
    } else if (!Append(buf, cap, &len, p.s)) {
      return -2;
    }
  }
  if (!Append(buf, cap, &len, KeyName(key, longForm || (mods & HK_NAMED)))) return -2;
  if (!longForm) {
    bool up = (mods & HK_SHIFT) != 0;
    for (int i = 0; i < len; i++) buf[i] = (wchar_t)(up ? towupper(buf[i]) : towlower(buf[i]));
  }
  return 0;
}

int MenuHotKeyText(int cmd, wchar_t* buf, int cap) {
  int m1 = 0, k1 = 0;
  if (GetHotKey(FindHotKeyCmd(cmd), &m1, &k1, nullptr, nullptr) < 0 || k1 <= 0) return 1;
  return HotKeyText(m1, k1, buf, 1, cap) == 0 ? 0 : 1;
}

//--- Options-file form

namespace {
/** The modifier letters in their places. */
const struct {
  wchar_t letter;
  int bit;
} kOptLetters[6] = {{L'C', HK_CTRL}, {L'A', HK_ALT}, {L'S', HK_SHIFT}, {L'V', HK_NAMED}, {L'L', HK_LWIN}, {L'R', HK_RWIN}};
}  // namespace

int FormatHotKeyOpt(int entry, int binding, wchar_t* key, int keyCap, wchar_t* value, int valueCap) {
  if (!Valid(entry) || (binding != 1 && binding != 2)) return -1;
  if (!key || !value || keyCap < 9 || valueCap < 15) return -2;
  const Binding& b = binding == 1 ? gHotKeys[entry].b1 : gHotKeys[entry].b2;
  int vk = b.key > 0 ? b.key : 0;  // an unset binding is written as none
  wchar_t letters[7];
  for (int i = 0; i < 6; i++) letters[i] = (vk && (b.mods & kOptLetters[i].bit)) ? kOptLetters[i].letter : L'-';
  letters[6] = 0;
  _snwprintf(key, keyCap, L"HtK%d_%03d", binding, entry);
  _snwprintf(value, valueCap, L"\"%ls\", %04x", letters, (unsigned)vk);
  return 0;
}

int ParseHotKeyOpt(const wchar_t* key, const wchar_t* value, int* entry, int* binding, int* mods, int* vk) {
  if (!key) return 1;
  int b = 0, e = -1, n = 0;
  if (swscanf(key, L"HtK%1d_%3d%n", &b, &e, &n) == 2 && key[n] == 0 && (b == 1 || b == 2)) {
  } else if (swscanf(key, L"HtK_%3d%n", &e, &n) == 1 && key[n] == 0) {
    b = 1;  // the older form names binding 1 only
  } else {
    return 1;
  }
  if (!Valid(e)) return 1;
  if (!value || value[0] != L'"' || wcslen(value) < 8 || value[7] != L'"') return 2;
  int m = 0;
  for (int i = 0; i < 6; i++) {
    wchar_t c = value[1 + i];
    if (c == kOptLetters[i].letter)
      m |= kOptLetters[i].bit;
    else if (c != L'-')
      return 2;
  }
  const wchar_t* p = value + 8;
  if (*p == L',') p++;
  while (*p == L' ') p++;
  wchar_t* end = nullptr;
  unsigned long k = wcstoul(p, &end, 16);
  if (end == p || k > 255) return 2;
  while (*end == L' ') end++;
  if (*end) return 2;
  Out(entry, e), Out(binding, b), Out(mods, m), Out(vk, (int)k);
  return 0;
}
