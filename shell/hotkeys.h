/** @file hotkeys.h Keyboard routing: keys of the main and edit windows, hot keys, the message-filter hook. */
#pragma once
#include <windows.h>

/** A key pressed in the main or an edit window; 0 used, 1 let default handling run. */
int KeyDown(HWND hwnd, UINT msg, WPARAM vk);
/** The hot-key entry of a command, -1 none. */
int FindHotKeyCmd(int cmd);
/** The entry's command id and bindings; -1 for a bad entry. */
int GetHotKey(int entry, int* mods1, int* key1, int* key2, int* mods2);
/** The text of a key combination; 0 ok, -1 no buffer, -2 too long. */
int HotKeyText(int mods, int key, wchar_t* buf, int longForm, int cap);
/** A key that the message-filter hook forwarded to the main window (hook code, key). */
LRESULT ForwardedKey(WPARAM code, LPARAM key);
