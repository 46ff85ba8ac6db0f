/** @file uhrwnd.h The clock window: a small always-on-top tool window with the simulated weekday and time. */
#pragma once
#include <windows.h>

/** The clock window, 0 while it is closed. */
extern HWND hUhrWnd;

/** Registers the clock window's class; 0 on failure. */
int RegisterUhrClass(HINSTANCE inst);
LRESULT CALLBACK UhrWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/**
 * The clock window's control: 0 query (x, y, width, height out), 1 close and remember closed,
 * 2 close and keep the open state, 3 open, 4 toggle, 5 store x, y, width, height (-1 width 140,
 * -1 height 60) then as 0. Returns the state: 1 closed, 3 open; 1 when creation failed.
 */
int UhrWndCtl(int op, int* x, int* y, int* height, int* width);
/** Paints the simulated weekday and time into the clock window (dc 0: its own). */
void PaintUhrWnd(HDC dc);
/** Repaints the weekday, hour, minute, second and speed fields (dc: the main window's, or 0), the title-bar clocks and the clock window. */
void PaintUhrAll(HDC dc);
/** Repaints the clock fields of the bits (`UhrPaintBits`), in their order; the clock's paint step. */
void PaintUhrFields(int bits);
/** The clock window's text for the current simulated time; a single blank without a weekday. */
void FormatUhrText(wchar_t* buf, int cap);
