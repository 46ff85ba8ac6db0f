/**
 * @file standins.h Minimal stand-ins for functions of modules that are not built yet.
 *
 * The main, clock and edit windows call these by their owners' names and arguments, so the real
 * modules plug in unchanged: when a module lands, its entries here and in standins.cpp go (the
 * linker reports a duplicate for any that stays). Each stand-in does the least that keeps the
 * windows usable and testable; none of them is a feature of its own.
 */
#pragma once
#include <windows.h>

#include <cstdint>

// Modules that have landed and that the windows call: the block mark and the run mode.
#include "views/blockmark.h"
#include "views/edflags.h"

//--- Mouse pointers and help
/** Sets the pointer for a window; the special area the pointer is in (0 none). */
int SetWndCursor(HWND hwnd, int area);
/** 40 normal pointer mode, 41 pick mode; other values: nothing, the mode is returned. */
int SetCursorMode(int mode);
/** The mouse option bits (default 9). */
int GetMausOpt();
void SetMausOpt(int bits);
/** The help action for a help number. */
int ShowHilfe(int n);

//--- Dialog engine, menus, window titles, keys
// IsModal, SetWndTitles, SetPopupTexts and the menu help number are the dialog engine's and the menus'.
#include "shell/dialog.h"
#include "shell/menus.h"
/** The help id of an opening popup, 0 when it is not one of the menu bar's. */
int MenuHelpId(HWND hwnd, HMENU popup, int* pos);
/** Sets the texts and states of an opening popup. */
void InitMenuItems(HWND hwnd, HMENU popup);
/** Shows the context menu of the active (else the last-active) edit window; -1 at the cursor cell. */
void ContextMenu(HWND hwnd, int pos);
/** A key pressed in the main or an edit window; 0 used, 1 let default handling run. */
int KeyDown(HWND hwnd, UINT msg, WPARAM vk);
/** The hot-key entry of a command, -1 none. */
int FindHotKeyCmd(int cmd);
/** The entry's command id and bindings; -1 for a bad entry. */
int GetHotKey(int entry, int* mods1, int* key1, int* key2, int* mods2);
/** The text of a key combination; 0 ok, -1 no buffer, -2 too long. */
int HotKeyText(int mods, int key, wchar_t* buf, int longForm, int cap);

//--- Message-filter hook
/** A key that the message-filter hook forwarded to the main window (hook code, key). */
LRESULT ForwardedKey(WPARAM code, LPARAM key);

//--- Layout files and settings
/** Asks whether to save a modified layout; 0 the user cancelled, else go on. */
int AskSaveChanges();

//--- Trains and clock
/** Refreshes the train cell pointers into the raster. */
void StampZugMarks(int stamp);
/** 0 no train followed, 1 followed, 2 following suspended by user input. */
int GetFollowMode();
/** Sets the follow state (1 following, 2 suspended by user input). */
void SetFollowState(int state);
/** Stops following the followed train. */
void EndFollowZug();
/** Plays a sound request of the main window's queue. */
void PlayWav(WPARAM wp, LPARAM lp);
/** Closes a sound device after its end notification. */
void CloseSoundDevice(UINT device);

//--- Graphics
/** A colour-table entry as a system colour, through the day/night transform. */
COLORREF GetFarbeTN(int entry);
/** The font of the FontVarS setting. */
HFONT GetHFontVarS();

//--- Edit-window views, status strip, palette, block mark
void PaintStatusBar();
void ShowCursorPos(int dummy);
void ShowIndicators(int dummy);
void PaletteCmd(int id);
void SelectPaletteKey(int slot);
int GetPaletteRow(int* row, int* style, int* variant);
int SetPaletteRow(int group, int row, int style, int variant);
void DrawPaletteBar(HDC dc);
int GotoPos(int w, int x, int y, int z);
void SetCursorXY(int w, int x, int y);
void StepCursor(int w, int dx, int dy);
void CursorLeft(int w);
void CursorRight(int w);
void CursorUp(int w);
void CursorDown(int w);
void PageLeft(int w, int grid);
void PageRight(int w, int grid);
void PageUp(int w, int grid);
void PageDown(int w, int grid);
int ScrollSubCell(int w, int dx, int dy);
void ScrollPixLeft(int w, int n);
void ScrollPixRight(int w, int n);
void ScrollPixUp(int w, int n);
void ScrollPixDown(int w, int n);
int LevelUp(int w);
int LevelDown(int w);
void EditObjAtCursor(int flags);
void PlaceSelectedSymbol();
/** Redraws a pixel rectangle (inclusive) of an edit window into its pixel buffer. */
void RedrawWinArea(int w, int left, int top, int right, int bottom);
/** Answers WM_PAINT of an edit window. */
void PaintEditWnd(int w);
