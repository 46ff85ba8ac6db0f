/**
 * @file hotkeys.cpp Keyboard routing and hot keys. Until the hot-key table is built no key is taken:
 * every key gets the windows' default handling and no command has a hot key.
 */
#include "shell/hotkeys.h"

int KeyDown(HWND, UINT, WPARAM) { return 1; }
int FindHotKeyCmd(int) { return -1; }
int GetHotKey(int, int*, int*, int*, int*) { return -1; }
int HotKeyText(int, int, wchar_t* buf, int, int cap) {
  if (!buf) return -1;
  if (cap > 0) buf[0] = 0;
  return 0;
}
LRESULT ForwardedKey(WPARAM, LPARAM) { return 0; }
