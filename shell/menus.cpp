/**
 * @file menus.cpp Menu texts with hot-key names, the recent-file list and its menu entries, the menu
 * help number and the window captions.
 */
#include "shell/menus.h"
#include "platform/hookwire.h"
#include "ui/wndslots.h"
#include "views/viewrec.h"

#include <cwchar>
#include <string>

#include "platform/nu.h"
#include "platform/str.h"
#include "platform/text.h"
#include "shell/editwnd.h"
#include "shell/pump.h"
#include "shell/startup.h"
#include "shell/statwnd.h"
#include "shell/uhrwnd.h"
#include "network/edflags.h"
#include "viewer/viewer.h"

namespace {

// Newest first; an empty string is a free place. Index i belongs to command CMD_RECENT_FIRST + i,
// and RECENT_PATH includes the terminator.
wchar_t g_recent[RECENT_FILES][RECENT_PATH];
// Limits only what FillRecentMenu shows; entries beyond it stay stored.
int g_recentShown = 20;
int g_menuHelpId = 0;
// While null, menu items carry their text without a key name.
MenuHotKeyFn g_hotKeyFn = nullptr;
WndTitleSourceFn g_titleFn = nullptr;

/** Popup entries of an edit window's menu bar: (menu bar entry, item) from 1, bar entry 0 = the bar itself. */
struct PopupLabel {
  int menu, item;
  uint32_t text;
};
// Addressed by position because an entry that opens a popup has no command id to find it by: {2,
// 3, 1022} is the third item of the second bar entry.
const PopupLabel kPopupLabels[12] = {{0, 1, 901}, {0, 2, 902}, {0, 3, 907},  {0, 4, 904},  {0, 5, 905},  {0, 6, 903},
                                     {0, 7, 906}, {2, 3, 1022}, {5, 7, 1308}, {5, 15, 1316}, {5, 16, 1317}, {1, 8, 1007}};

/** Equal paths ignoring case and leading blanks. */
bool SamePath(const wchar_t* a, const wchar_t* b) { return StrCmpEx(a, b, SCMP_NOCASE | SCMP_SKIPBLANKS) == 0; }

/** Relabels one entry by position, keeping its submenu or command. */
void LabelByPosition(HMENU menu, int pos, const wchar_t* text) {
  MENUITEMINFOW mi = {};
  mi.cbSize = sizeof mi;
  // With only the type in the mask, Windows leaves the entry's submenu, id and state alone.
  mi.fMask = MIIM_TYPE;
  mi.fType = MFT_STRING;
  mi.dwTypeData = const_cast<wchar_t*>(text);
  mi.cch = (UINT)wcslen(text);
  NuSetMenuItemInfo(menu, (UINT)pos, TRUE, &mi);
}

std::wstring ProgramName(const WndTitleState* st) {
  // A second instance that is not the viewer gives "ZORV(2)"; the viewer puts a slash and text
  // 8126 before that suffix.
  std::wstring s = L"ZORV";
  if (IsViewer) {
    s += L'/';
    s += GetText(8126);
  }
  if (st->secondInstance) s += L"(2)";
  return s;
}

int Emit(const std::wstring& s, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 0;
  // cap includes the terminator: "ZORV 1" with cap 5 is cut to "ZORV" and returns 4.
  size_t n = s.size() < (size_t)cap - 1 ? s.size() : (size_t)cap - 1;
  wmemcpy(buf, s.data(), n);
  buf[n] = 0;
  return (int)n;
}

const wchar_t* OrEmpty(const wchar_t* s) { return s ? s : L""; }

const int kTitleCap = 1200;

}  // namespace

//--- Menu entries

void SetMenuText(HMENU menu, int command, uint32_t textId) {
  if (!menu) return;
  const wchar_t* t = GetText(textId);
  size_t len = wcslen(t);
  // A text that is too long leaves the item unchanged instead of being cut.
  if (len > MENU_TEXT_MAX) return;
  wchar_t buf[MENU_TEXT_MAX + 1];
  wmemcpy(buf, t, len);
  wchar_t key[64];
  // The key name goes behind a TAB while at least two places remain.
  if (g_hotKeyFn && g_hotKeyFn(command, key, 64) == 0 && key[0] && len < MENU_TEXT_MAX - 2) {
    buf[len++] = L'\t';
    for (const wchar_t* k = key; *k && len < MENU_TEXT_MAX - 2; k++) buf[len++] = *k;
  }
  buf[len] = 0;
  // This replaces the item's state as well, so callers must grey or check an item after setting
  // its text, not before.
  NuModifyMenu(menu, (UINT)command, MF_BYCOMMAND | MF_STRING | MF_ENABLED | MF_UNCHECKED, (UINT_PTR)command, buf);
}

void SetPopupTextsOf(HWND wnd) {
  HMENU bar = wnd ? NuGetMenu(wnd) : nullptr;
  if (!bar) return;
  for (const PopupLabel& p : kPopupLabels) {
    HMENU m = p.menu == 0 ? bar : NuGetSubMenu(bar, p.menu - 1);
    // Menus with fewer entries than the table expects are passed over.
    if (m && p.item <= GetMenuItemCount(m)) LabelByPosition(m, p.item - 1, GetText(p.text));
  }
  // Windows does not repaint a changed menu bar by itself.
  NuDrawMenuBar(wnd);
}

void SetPopupTexts(int slot) {
  if (slot < 0 || slot > 5) return;
  WndTitleState st;
  GetWndTitleState(&st);
  // A slot without a window yields null, which SetPopupTextsOf ignores.
  SetPopupTextsOf(st.editWnd[slot]);
}

void EnableMenu(HMENU menu, int command, int enable) {
  if (menu) NuEnableMenuItem(menu, (UINT)command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void CheckMenu(HMENU menu, int command, int check) {
  if (menu) NuCheckMenuItem(menu, (UINT)command, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

void SetMenuHotKeySource(MenuHotKeyFn fn) { HookNoteSet(__func__, fn != nullptr); g_hotKeyFn = fn; }

//--- Recent files

int AddRecentFile(const wchar_t* path) {
  // A null path empties the whole list.
  if (!path) {
    for (auto& e : g_recent) e[0] = 0;
    return 0;
  }
  size_t len = wcsnlen(path, RECENT_PATH);
  // wcsnlen stops at RECENT_PATH, so a path without room for its terminator is refused with 1 and
  // the list stays as it was.
  if (len >= RECENT_PATH) return 1;
  int drop = RECENT_FILES - 1;  // no equal entry: the last one is lost
  for (int i = 0; i < RECENT_FILES - 1; i++) {
    if (SamePath(g_recent[i], path)) {
      drop = i;
      break;
    }
  }
  // Moves entries down from the back so that none is overwritten before it is copied. Reopening C
  // in A, B, C has drop 2 and gives C, A, B. If the path is already first, nothing moves and only
  // its spelling is renewed.
  for (int i = drop; i > 0; i--) wmemcpy(g_recent[i], g_recent[i - 1], RECENT_PATH);
  wmemcpy(g_recent[0], path, len);
  g_recent[0][len] = 0;
  return 0;
}

void FillRecentMenu(HMENU menu) {
  if (!menu) return;
  // The popup is refilled at each opening, so old entries go first. The full id range is removed
  // because the shown count may have shrunk since.
  for (int cmd = CMD_RECENT_FIRST; cmd <= CMD_RECENT_LAST; cmd++) NuRemoveMenu(menu, (UINT)cmd, MF_BYCOMMAND);
  int shown = g_recentShown;
  for (int i = 0; i < shown && i < RECENT_FILES; i++) {
    // A free place is skipped without renumbering, so number and command id still lead
    // GetRecentFile to the same index.
    if (!g_recent[i][0]) continue;
    wchar_t head[8];
    // Only 0 to 9 get an access key, which is a single character; from 10 on the number is plain.
    if (i < 10)
      swprintf(head, 8, L"&%lc ", (wchar_t)(L'0' + i));
    else
      swprintf(head, 8, L"%d ", i);
    std::wstring t = head;
    t += g_recent[i];
    // Every '&' after the first character is doubled so that it shows; at most 267 characters.
    wchar_t buf[268];
    size_t n = 0;
    // The first character is spared because it may be the access-key mark: "&0 A&B" becomes "&0
    // A&&B".
    for (size_t k = 0; k < t.size() && n < 267; k++) {
      buf[n++] = t[k];
      if (k > 0 && t[k] == L'&' && n < 267) buf[n++] = L'&';
    }
    buf[n] = 0;
    NuAppendMenu(menu, MF_STRING, (UINT_PTR)(CMD_RECENT_FIRST + i), buf);
  }
}

int GetRecentFile(wchar_t* buf, int command) {
  if (command < CMD_RECENT_FIRST || command > CMD_RECENT_LAST) return 1;
  const wchar_t* e = g_recent[command - CMD_RECENT_FIRST];
  if (!e[0]) return 1;
  // A null buf only tests whether the entry exists; otherwise it must hold up to RECENT_PATH
  // characters.
  if (buf) wcscpy(buf, e);
  return 0;
}

const wchar_t* GetRecentEntry(int i) { return i >= 0 && i < RECENT_FILES ? g_recent[i] : nullptr; }

void SetRecentFileCount(int n) {
  // A count out of range is ignored and the old one stays; 0 hides the list.
  if (n >= 0 && n <= RECENT_FILES) g_recentShown = n;
}

int GetRecentFileCount() { return g_recentShown; }

//--- Menu help number

int GetMenuHelpId() { return g_menuHelpId; }
void SetMenuHelpId(int n) { g_menuHelpId = n; }

//--- Captions

void SetWndTitleSource(WndTitleSourceFn fn) { HookNoteSet(__func__, fn != nullptr); g_titleFn = fn; }

void GetWndTitleState(WndTitleState* st) {
  *st = WndTitleState{};
  st->secondInstance = IsSecondInstance();
  st->mainWnd = hMainWnd;
  st->uhrWnd = hUhrWnd;
  for (int k = 0; k < EDIT_SLOTS && k < 6; k++) {
    EditWin* w = GetEditWin(k);
    st->editWnd[k] = w ? w->hwnd : nullptr;
    // Without a window record, mode 1 and zoom 1 stand in, which FormatEditTitle would show as
    // 1:1.
    st->viewMode[k] = w ? w->view->viewMode : 1;
    st->zoom[k] = w ? w->view->zoom : 1;
  }
  st->followSlot = GetFollowWnd();
  st->modified = IsModified();
  // The layout's path, the log file and the followed train's text come from their modules.
  if (g_titleFn) g_titleFn(st);
}

int FormatMainTitle(const WndTitleState* st, wchar_t* buf, int cap) {
  std::wstring s = ProgramName(st);
  s += L' ';
  s += GetText(8120);
  s += L' ';
  s += OrEmpty(st->layoutPath);
  s += L' ';
  // The separating blanks are added even when a part is missing, so an unmodified layout leaves
  // two in a row.
  if (st->modified) s += GetText(8123);
  s += L' ';
  if (st->logFile) {
    s += GetText(8124);
    s += st->logFile;
  }
  return Emit(s, buf, cap);
}

int FormatEditTitle(const WndTitleState* st, int slot, wchar_t* buf, int cap) {
  if (slot < 0 || slot > 5) return Emit(std::wstring(), buf, cap);
  // A zoom below 1 counts as 1, so the scale never contains a zero.
  int zoom = st->zoom[slot] > 0 ? st->zoom[slot] : 1;
  unsigned a = 1, b = 1;
  // Modes 2 and 3 reduce, the others enlarge: mode 2 with zoom 3 gives 1:6, mode 3 with zoom 2
  // gives 1:64, mode 1 with zoom 4 gives 4:1.
  switch (st->viewMode[slot]) {
    case 2:
      b = 2u * zoom;
      break;
    case 3:
      b = 32u * zoom;
      break;
    default:
      a = (unsigned)zoom;
      break;
  }
  wchar_t num[48];
  std::wstring s = ProgramName(st);
  s += L' ';
  s += GetText(8121);
  swprintf(num, 48, L"%u", (unsigned)slot + 1);
  s += num;
  s += L' ';
  s += OrEmpty(st->layoutPath);
  s += L' ';
  s += GetText(8122);
  swprintf(num, 48, L" %u:%u ", a, b);
  s += num;
  // Only the window that follows the train names it.
  if (st->followSlot == slot && st->followText) s += st->followText;
  return Emit(s, buf, cap);
}

int FormatUhrTitle(const WndTitleState* st, wchar_t* buf, int cap) {
  std::wstring s = ProgramName(st);
  s += L' ';
  s += GetText(8125);
  return Emit(s, buf, cap);
}

namespace {
/**
 * A caption set only when it changes: setting one repaints the window's frame, menu bar and scroll bars, which
 * the followed train's window would otherwise do at every step of the train for all windows.
 */
void SetCaption(HWND wnd, const wchar_t* text) {
  // One place larger than a title buffer, so a longer caption cut on reading cannot pass for an
  // equal one.
  wchar_t now[kTitleCap + 1];
  if (NuGetWindowText(wnd, now, kTitleCap + 1) >= 0 && wcsncmp(now, text, kTitleCap + 1) == 0) return;
  NuSetWindowText(wnd, text);
}
}  // namespace

void SetMainWndTitle(HWND wnd, const WndTitleState* st) {
  if (!wnd) return;
  wchar_t buf[kTitleCap];
  FormatMainTitle(st, buf, kTitleCap);
  SetCaption(wnd, buf);
}

void SetEditWndTitle(HWND wnd, int slot, const WndTitleState* st) {
  if (!wnd) return;
  wchar_t buf[kTitleCap];
  FormatEditTitle(st, slot, buf, kTitleCap);
  SetCaption(wnd, buf);
}

void SetUhrWndTitle(HWND wnd, const WndTitleState* st) {
  if (!wnd) return;
  wchar_t buf[kTitleCap];
  FormatUhrTitle(st, buf, kTitleCap);
  SetCaption(wnd, buf);
}

void SetWndTitles(int which) {
  WndTitleState st;
  GetWndTitleState(&st);
  // -1 renews every caption, -2 only that of uhrWnd, 0 the main window, and 1 to 6 the edit window
  // in slot which - 1. Windows that do not exist are skipped by the setters.
  if (which == -1 || which == -2) SetUhrWndTitle(st.uhrWnd, &st);
  if (which == -2) return;
  if (which == -1 || which == 0) SetMainWndTitle(st.mainWnd, &st);
  for (int k = 0; k < 6; k++)
    if (which == -1 || which == k + 1) SetEditWndTitle(st.editWnd[k], k, &st);
}
