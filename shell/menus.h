/**
 * @file menus.h Menu texts and states, the list of recently used layout files, the menu help number,
 * and the captions of the main window, the clock window and the edit windows.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Entries of the recent-file list and their size (a path of at most 259 characters). */
const int RECENT_FILES = 32;
const int RECENT_PATH = 260;
/** Menu commands of the recent files: 272 = newest. */
const int CMD_RECENT_FIRST = 272;
const int CMD_RECENT_LAST = 303;
/** Longest menu entry text in characters. */
const int MENU_TEXT_MAX = 460;

/**
 * Gives the entry of the command its language text, followed by a TAB and the name of the hot key
 * bound to the command; the entry becomes a plain, enabled, unchecked text entry.
 */
void SetMenuText(HMENU menu, int command, uint32_t textId);
/** Relabels the popup entries of an edit window's menu bar (slot 0..5) and redraws the bar. */
void SetPopupTexts(int slot);
/** The same for the menu bar of the window given. */
void SetPopupTextsOf(HWND wnd);
/** Enables (enable non-zero) or greys the entry of the command; nothing for a null menu. */
void EnableMenu(HMENU menu, int command, int enable);
/** Sets or removes the check mark of the entry of the command; nothing for a null menu. */
void CheckMenu(HMENU menu, int command, int check);

/** The key text of the hot key bound to a command: 0 with the text, non-zero when it has none. */
typedef int (*MenuHotKeyFn)(int command, wchar_t* buf, int cap);
/** Sets where menu texts find the hot keys (null: no hot keys shown). */
void SetMenuHotKeySource(MenuHotKeyFn fn);

/**
 * Puts the path on top of the recent-file list, dropping an equal entry (ignoring case and leading
 * blanks) or the oldest one; null empties the list. 0 done, 1 path of 260 characters or more refused.
 */
int AddRecentFile(const wchar_t* path);
/** Replaces the recent-file entries of the menu by the list's shown entries (commands 272..303). */
void FillRecentMenu(HMENU menu);
/** Copies the path of the command's entry (buf of 260 characters); 1 when the command is outside 272..303 or the entry is empty, else 0. */
int GetRecentFile(wchar_t* buf, int command);
/** Entry i of the list (0 newest), empty when unused; null for an index outside 0..31. */
const wchar_t* GetRecentEntry(int i);
/** Sets how many entries the menu shows (0..32; the options' recent-file count). */
void SetRecentFileCount(int n);
/** How many entries the menu shows. */
int GetRecentFileCount();

/** The menu help number: 0 when no menu is open. */
int GetMenuHelpId();
void SetMenuHelpId(int n);

/** What the captions show; the modules that own it fill it in (see `SetWndTitleSource`). */
struct WndTitleState {
  int secondInstance;          ///< 1: every caption carries "(2)"
  const wchar_t* layoutPath;   ///< path of the layout (null: empty)
  int modified;                ///< 1: the layout has unsaved changes
  const wchar_t* logFile;      ///< name of the log file being written, null when none
  HWND mainWnd;
  HWND uhrWnd;
  HWND editWnd[6];             ///< 0 for free slots
  int viewMode[6];             ///< 1 cells, 2 track plan, 3 pixel map
  int zoom[6];
  int followSlot;              ///< the slot of the window that follows a train, -1 none
  const wchar_t* followText;   ///< description of the followed train
};
/**
 * Completes the caption state after the shell has filled in what it knows (main, clock and edit
 * windows, views, the window that follows a train, the second-instance mark, the modified flag):
 * the layout's path, the log file and the followed train's text come from their modules through this.
 */
typedef void (*WndTitleSourceFn)(WndTitleState* st);
void SetWndTitleSource(WndTitleSourceFn fn);
/** The caption state: the windows' own part, then the source's. */
void GetWndTitleState(WndTitleState* st);

/** Caption of the main window; the length written. */
int FormatMainTitle(const WndTitleState* st, wchar_t* buf, int cap);
/** Caption of edit window slot 0..5; the length written. */
int FormatEditTitle(const WndTitleState* st, int slot, wchar_t* buf, int cap);
/** Caption of the clock window; the length written. */
int FormatUhrTitle(const WndTitleState* st, wchar_t* buf, int cap);
/** Sets the main window's caption from the state. */
void SetMainWndTitle(HWND wnd, const WndTitleState* st);
/** Sets an edit window's caption (slot 0..5) from the state. */
void SetEditWndTitle(HWND wnd, int slot, const WndTitleState* st);
/** Sets the clock window's caption. */
void SetUhrWndTitle(HWND wnd, const WndTitleState* st);
/** Refreshes captions: -1 all windows, -2 only the clock window, 0 only the main window, n (1..6) edit window n. */
void SetWndTitles(int which);

/** The help id of an opening popup, 0 when it is not one of the menu bar's. */
int MenuHelpId(HWND hwnd, HMENU popup, int* pos);
/** Sets the texts and states of an opening popup. */
void InitMenuItems(HWND hwnd, HMENU popup);
/** Shows the context menu of the active (else the last-active) edit window; -1 at the cursor cell. */
void ContextMenu(HWND hwnd, int pos);
/** Sets the context menu's texts and enabled states from the cell under window w's cursor. */
void SetupContextMenu(HMENU popup, int w);
/** Where the context menu of window w opens: the screen point pos (x low, y high word), or the cursor cell for -1; 1 no window. */
int ContextMenuPoint(int w, int pos, POINT* pt);
