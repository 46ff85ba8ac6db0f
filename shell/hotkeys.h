/**
 * @file hotkeys.h Keyboard routing: keys of the main and edit windows, the hot-key table with its
 * defaults, texts and options form, the two-key prefixes, the built-in keys and the message-filter hook.
 */
#pragma once
#include <windows.h>

/** Entries of the hot-key table. */
const int HOTKEY_ENTRIES = 159;

/** Modifier bits of a key combination. */
const int HK_CTRL = 1;
const int HK_SHIFT = 2;
const int HK_ALT = 4;
const int HK_LWIN = 8;
const int HK_RWIN = 16;
/** The key is shown by its name, not as the character it types; ignored when matching. */
const int HK_NAMED = 128;

/** Messages of the keyboard routing. */
const UINT WM_FORWARDED_KEY = WM_USER + 1;  // to the main window: wParam hook code, lParam key
const UINT WM_DLG_KEY = WM_USER + 2;        // to the active dialog: wParam key
const UINT WM_DLG_SPINKEY = WM_USER + 3;    // to the active dialog: Up, Down, PgUp, PgDn

/** The message-filter hook procedure; non-zero consumes the message. */
LRESULT CALLBACK FilterFunc(int code, WPARAM wp, LPARAM lp);
/** Installs `FilterFunc` for the calling (GUI) thread: 0 done, 1 the system refused. */
int InstallKeyFilter();
/** Removes the hook; nothing when none is installed. */
void RemoveKeyFilter();
/** A key that the message-filter hook forwarded to the main window (hook code, key): the answer. */
LRESULT ForwardedKey(WPARAM code, LPARAM key);
/** Key capture for the hot-key edit dialog: while on, every key in a dialog goes to it. */
void SetKeyCapture(int on);

/** A key pressed in the main or an edit window; 0 used, 1 let default handling run. */
int KeyDown(HWND hwnd, UINT msg, WPARAM vk);
/** The modifier keys held now (asynchronous key state): Ctrl, Shift, Alt, left and right Windows key. */
int HeldModifiers();
/** Routes a key combination: a pending prefix, the hot-key table, the built-in keys; 1 used, 0 not. */
int HotKey(int vk, int mods, int editWnd);
/** The built-in keys: help, digits placing palette symbols, following the train; 1 used, 0 not. */
int BuiltinKey(int vk, int mods, int editWnd);
/** The key after a prefix (1 set, 2 go to); 1 used, 0 not (the click sounds). */
int SecondKey(int vk, int editWnd, int prefix);
/** The command bound to the combination, 0 none. */
int KeyToCommand(int mods, int vk);
/** The pending two-key prefix: 0 none, 1 set, 2 go to. */
int GetKeyPrefix();

/** Every entry unset (the default is taken later); -1 before the main window exists, else 0. */
int HotKeyClear();
/** Every entry still unset gets its default bindings; -1 before the main window exists, else 0. */
int ApplyHotKeyDefaults();
/** Nothing to free; -1 before the main window exists, else 0. */
int HotKeyExit();
/** The entry's command id and default bindings with the language texts resolved; -1 for a bad entry. */
int GetDefaultHotKey(int entry, int* mods1, int* key1, int* key2, int* mods2);
/** The entry's command id and current bindings; -1 for a bad entry. */
int GetHotKey(int entry, int* mods1, int* key1, int* key2, int* mods2);
/**
 * Sets binding 1 (first set, or binding 1 empty) or binding 2 of an entry; key 0 clears (clearing
 * binding 1 moves binding 2 up). -1 done; -2 bad entry or key; -3 no main window; an entry index
 * 0..158: refused, that entry already has this binding.
 */
int SetHotKey(int entry, int first, int mods, int key);
/** The hot-key entry of a command, -1 none. */
int FindHotKeyCmd(int cmd);
/** The text of a key combination; 0 ok, -1 no buffer, -2 too long. */
int HotKeyText(int mods, int key, wchar_t* buf, int longForm, int cap);
/** The name of a key, in a shared static buffer. */
const wchar_t* KeyName(int vk, int longForm);
/** The menus' source of key texts: 0 with the long text of the command's first binding. */
int MenuHotKeyText(int cmd, wchar_t* buf, int cap);

/**
 * The options-file line of binding 1 or 2 of an entry: the key "HtK%d_%03d" and the value of six
 * modifier letters "CASVLR" (a minus for a clear bit) and the key. 0 done, -1 bad entry or
 * binding, -2 a buffer too small.
 */
int FormatHotKeyOpt(int entry, int binding, wchar_t* key, int keyCap, wchar_t* value, int valueCap);
/**
 * Reads an options-file line written by `FormatHotKeyOpt` (also the older key "HtK_%03d", binding 1).
 * 0 with entry, binding, modifiers and key; 1 not a hot-key line; 2 a malformed or out-of-range value.
 */
int ParseHotKeyOpt(const wchar_t* key, const wchar_t* value, int* entry, int* binding, int* mods, int* vk);
