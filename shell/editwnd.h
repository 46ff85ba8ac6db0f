/** @file editwnd.h The edit windows: six slots, their per-window state, creation, tiling and input. */
#pragma once
#include <windows.h>

#include <cstdint>

struct EditWin;

// The slots themselves (`EditWin`, `GetEditWin`) are window slots (ui/wndslots.h).


/** Empties all six slots (state 1, default view) and sets the active and last-active indexes to -1. */
void InitEditSlots();
/** Registers the edit-window class; 0 on failure. */
int RegisterEditClass(HINSTANCE inst);

/** Opens an edit window (view 0 keep, 1 cells zoom 1, 2 cells zoom 2); 0 ok, 1 creation failed, 2 no free slot, 3 no memory. */
int CreateEditWnd(int view);
/** Claims the first free slot for a window under creation; the index, -2 no free slot, -1 no semaphore or thread. */
int AddEditWndSlot(HWND hwnd);
/** Destroys a slot's window; 0 ok, 1 slot empty, 2 bad index. */
int CloseEditWnd(int w);
/** The slot of a window, -1 when it is no edit window. */
int FindEditSlot(HWND hwnd);
/** (Re)makes the memory DC, bitmap, pixel buffer and DIB copy for a client size; 0 ok, 1 out of resources. */
int ResizeEditBuffers(int w, int width, int height, int redraw);
/** A size change of a window; 0 ok, 1 no window, 2 out of resources. */
int OnEditResize(int w, int width, int height);
/** 0..5 that slot, -1 the main window, -2 next, -3 previous, -4 an edit window when none is active. */
void ActivateEditWnd(int target);
/**
 * A rectangle of a window's placement (workspace coordinates: from the work area of the monitor, which a taskbar
 * at the top or left moves off the screen's corner) in screen pixels, given that monitor's rectangle and work area.
 */
RECT WorkspaceToScreen(const RECT& r, const RECT& monitor, const RECT& work);
/** Places the main window and tiles the edit windows below it. */
void ArrangeWindows(int keepY, int repaint);
/** Flips the symbols-shown flag of the active window and redraws it. */
void ToggleSymbolsShown();
/** Mouse handling in the active edit window; 0 handled, 1 let default handling run. */
int EditMouse(UINT msg, int x, int y, int dragArea, WPARAM keys);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** Starts the slot's render thread and then its pacing thread; 0 ok, 1 a semaphore or thread could not be made. */
int StartEditWinThreads(EditWin* win);
/** Asks the slot's pacing and render threads to end and waits for them; never kills a thread. */
void StopEditWinThreads(EditWin* win);

/** The edit window that has the focus, -1 none. */
int GetActiveEditWnd();
/** The edit window that was active before, -1 none. */
int GetLastEditWnd();
/** The main window was activated: the active window becomes the last-active one. */
void MainWndActivated();
/** The drag area: 0, or 2..5 while a block edge is dragged. */
int GetDragArea();
