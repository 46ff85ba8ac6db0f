/** @file statwnd.h The main (status) window. */
#pragma once
#include <windows.h>

/** Width of the low, strip-shaped main window. */
const int MAIN_WINDOW_WIDTH = 800;

/** The main window, 0 before it exists. */
extern HWND hMainWnd;

LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Registers the main window's class; 0 on failure. */
int RegisterStatusClass(HINSTANCE inst);
/** Creates the main window; 0 on failure. */
HWND CreateStatusWindow(HINSTANCE inst, const wchar_t* caption);
