/** @file cursors.h Mouse pointers: the pointer of each window and area, the pick mode, the mouse options. */
#pragma once
#include <windows.h>

/** Sets the pointer for a window; the special area the pointer is in (0 none). */
int SetWndCursor(HWND hwnd, int area);
/** 40 normal pointer mode, 41 pick mode; other values: nothing, the mode is returned. */
int SetCursorMode(int mode);
/** The mouse option bits (default 9). */
int GetMausOpt();
void SetMausOpt(int bits);
