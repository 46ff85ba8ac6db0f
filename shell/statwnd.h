/** @file statwnd.h The main window: the low status strip with its fields, spin bars and tooltips. */
#pragma once
#include <windows.h>

/** Width of the low, strip-shaped main window. */
const int MAIN_WINDOW_WIDTH = 800;
// The number of status fields, `STATUS_FIELDS`, comes with their table (views/statusbar.h).

// The main window's handle and its full-width option are window slots (ui/wndslots.h).

/** The main window's own device context, 0 outside its life. */
extern HDC hMainDC;
/** The three spin bars on status fields 4, 7 and 39. */
extern HWND hSpinBar[3];
/** The tooltip window of the status fields, 0 when it could not be made. */
extern HWND hTipWnd;

LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Registers the main window's class; 0 on failure. */
int RegisterStatusClass(HINSTANCE inst);
/**
 * Creates the main window (800 wide, client 80 high, not resizable) and its three spin bars;
 * 0 on failure (nothing is left behind).
 */
HWND CreateStatusWindow(HINSTANCE inst, const wchar_t* caption);
/** Creates the tooltip window of the status fields; 0 when that fails (no tooltips then). */
HWND CreateFieldTipWindow(HINSTANCE inst);
/** Moves the spin bars onto their (rescaled) fields. */
void PlaceSpinBars();

/** A click on the status strip (mouse message, client x, y). */
void StatusClick(UINT msg, int x, int y);
/** The command of a status field, 0 when none. */
int FieldCommand(int field);
/** The tooltip text of a field; 0 ok, -1 no such field or no command, -2 text too long, -3 key text too long. */
int FieldTipText(int field, wchar_t* buf, int cap);
/** (Re)registers one tooltip tool per field; 1 when any failed or there is no tooltip window. */
int SetupFieldTips();
/** Paints the frame-rate field 41 (dc 0: the main window's own). */
void PaintFrameRate(HDC dc);
/** The field a spin-bar tool stands for at a point of the main window's client area; -1 for another tool. */
int SpinToolFieldAt(HWND tool, POINT p);
