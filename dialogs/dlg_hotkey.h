/** @file dlg_hotkey.h The hot-key dialogs: the list of all bindings (184) and one binding (185). */
#pragma once
#include <windows.h>

/** Rows of dialog 184: two for each of the 159 entries. */
const int HOTKEY_ROWS = 318;
/** Items of the key list of dialog 185. */
const int KEYLIST_ITEMS = 104;

/** Menu 398: the list of all hot keys. */
void CmdHotKeys();
/**
 * The hot-key entry of a row 0..317 (rows 2n and 2n+1 belong to display position n), -1 for any other
 * row; textId gets the command's name, allowed the modifier bits the entry may use (either may be null).
 */
int GetHotKeyRow(int row, int* textId, int* allowed);
/** Fills list 590 of dialog 184 with every row; 1 when the list refuses a row, else 0. */
int FillHotKeyList(HWND dlg);
/** Button 120 for the row: "change" or "assign"; disabled on a second row whose first binding is empty. */
void UpdateHotKeyButton(HWND dlg, int row);
/** Item index of the key list: the virtual key | special-key flag << 16 (0x800000 when flagged); -1 past the end. */
int KeyListCode(int index);
/**
 * Fills list 590 of dialog 185 with the key names; returns the index of the key (with the special-key
 * flag of the modifier byte), 0 when it is not listed, -1 when the list refuses an item.
 */
int FillKeyList(HWND dlg, int mods, int key);
/** Dialog 185 for the binding of a row: 0 a binding changed, 1 nothing changed, -1 a bad row. */
int EditHotKeyRow(HWND dlg, int row);

INT_PTR CALLBACK DlgF_VerwalteHotKeys(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_EditHotKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
