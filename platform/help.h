/**
 * @file help.h The HTML help: help numbers turned into pages of the help file beside the program,
 * the help windows, and the help control's start, end and message pre-translation.
 */
#pragma once
#include <windows.h>

/** Capacity of the help file's name (the options key "Hilfe"), terminator included. */
const int HILFE_NAME_CAP = 260;
/** Number of pairs in the remap table, the closing pair with from-number 0 included. */
const int HILFE_MAP_PAIRS = 194;

/** One pair of the remap table: help number `from` shows the page of `to`. */
struct HilfeMapPair {
  unsigned short from, to;
};
/** The remap table: HILFE_MAP_PAIRS pairs by rising from-number, the last one {0, 0}. */
extern const HilfeMapPair kHilfeMap[HILFE_MAP_PAIRS];

/** Starts the help control with the main window and keeps its cookie; returns 1. */
int InitHilfe();
/** Ends the help control with the kept cookie. */
void ExitHilfe();
/**
 * The help action for n: 6 closes every help window, 1 opens the index, 3 shows the trace box
 * "HLP F11?", 5 opens the page of the open menu (40050 when none), any other number opens its page
 * through the remap table. Answers 1 when the help control gave a window (3: the box's result), else 0.
 */
int ShowHilfe(int n);
/** The number whose page n shows: the to-number of the first pair with from-number n, else n. */
int MapHilfeId(int n);
/** The page name of a help number, "html\%05i.html", into buf (cap characters); the length written. */
int HilfePageName(int n, wchar_t* buf, int cap);
/** Offers a message to the help control before it is translated; 1 when the control took it. */
int HilfePreTranslate(MSG* m);

/** The help file's name inside the program folder (default "zorv.chm"). */
const wchar_t* GetHilfeName();
/**
 * Takes a help file name when that file exists in the program folder: 0 taken, 1 refused (empty,
 * too long, leaving the folder or missing); the name in force stays on refusal.
 */
int SetHilfeName(const wchar_t* name);

/** What the help needs of the windows above it: the main window and the open menu's help number. */
struct HilfeHooks {
  HWND (*mainWnd)();   // null: no window
  int (*menuHelpId)(); // null: no menu open
};
/** Sets the hooks (copied; null: none). */
void SetHilfeHooks(const HilfeHooks* hooks);

/** The help control's call, as `NuHtmlHelp`; tests put a recorder in its place. */
typedef HWND (*HtmlHelpFn)(HWND hwnd, const wchar_t* file, UINT command, DWORD_PTR data);
/** Replaces the help control's call (null: `NuHtmlHelp`); returns the former one. */
HtmlHelpFn SetHtmlHelpFn(HtmlHelpFn fn);
