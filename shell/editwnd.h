/** @file editwnd.h The edit windows: six slots, their per-window state, creation, tiling and input. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/nulock.h"
#include "shell/pump.h"

/** Number of edit-window slots. */
const int EDIT_SLOTS = 6;
/** Bytes of a window's position history (1024 entries of x, y, z). */
const int EDIT_HISTORY_BYTES = 12288;

/** The state of one edit window: its view and its drawing resources. */
struct EditWin {
  HWND hwnd;                  // null while the slot is free
  int viewMode;               // 1 cells, 2 track plan, 3 pixel map
  int showState;              // 1 normal, 2 minimised, 3 maximised
  HDC wndDC;                  // the window's own DC (the class keeps it)
  HBITMAP bitmap;             // client-size bitmap selected into memDC
  HGDIOBJ prevBitmap;         // memDC's initial bitmap, put back before bitmap is deleted
  HDC memDC;                  // the render passes draw here; copied to the window
  int32_t pixCount;           // words in pixBuf and dibCopy
  uint32_t* pixBuf;           // one pixel per word, client width x height, rows bottom-up
  uint32_t* dibCopy;          // the render thread's copy handed to SetDIBits
  volatile LONG ready;        // the buffer holds a complete picture
  volatile LONG dirty;        // the buffer holds something not yet shown
  int zoom;
  RECT normRect;              // last normal window rectangle, screen pixels
  int clientH, clientW;       // pixels
  int cellsY, cellsX;         // view size in cells
  int originX, originY;       // top-left cell shown
  int cursorX, cursorY;       // -1 no cursor
  int level;                  // -4..0
  int subX, subY;             // fine-scroll offsets, zoom-1 pixels
  uint32_t* history;          // position history block
  int histIndex, histEnd;     // in 32-bit words
  int symbolsShown;           // 1 graphic and user symbols drawn
  int scrollBarsShown;        // 0 hides both scroll bars at creation
  HANDLE renderThread;        // the frame threads' handles, kept here while they run
  HANDLE pacingThread;
  HANDLE frameSem;            // count 0, maximum 1: one frame wanted
  NuLock lockA;               // bitmap, memory DC, DIB copy
  NuLock lockB;               // pixel buffer, its size, the dirty flag
  BITMAPINFOHEADER bmi;       // width and height = the client size, 32 bits, bottom-up
  RGBQUAD bmiColour;          // the header's one colour entry
  FrameThreads frames;        // the pacing and render threads with their semaphores
};

/** The slot's state; null for an index outside 0..5. */
EditWin* GetEditWin(int w);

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
/** The next left-button message is consumed; with ignoreDrag, left-button drags are ignored until then. */
void SwallowNextClick(int ignoreDrag);
