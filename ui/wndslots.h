/**
 * @file wndslots.h The shell's window slots as the presentation code sees them: the main window,
 * the current edit window, the one-shot mouse flags of the edit windows and the window titles.
 * The window procedures and the window machinery live above; they fill these slots and set the hooks.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/nulock.h"

struct EditView;

/** The main (status) window; null before it is created. */
extern HWND hMainWnd;
/** 1 when the main window spans the screen width: the status fields are spread over it. */
extern int FullWidthOpt;

//--- Edit windows

/**
 * What a render thread does with one frame, each called on the render thread with the
 * window's context. None of them may send a message to the GUI thread or wait for it.
 */
struct FrameHooks {
  /** 1 when a frame is wanted (window shown, not minimised, pixel buffer ready and dirty). May be null. */
  int (*wanted)(void* ctx);
  /** Under lock A and lock B: copy the pixel buffer into the DIB copy and clear the dirty flag. */
  void (*copy)(void* ctx);
  /** Under lock A only: write the bitmap, draw the overlays and copy it to the window. */
  void (*present)(void* ctx);
};

/** The frame threads of one edit window; kept by the window, started and stopped here. */
struct FrameThreads {
  int index;             // window slot 0..5
  NuLock* lockA;         // bitmap and device context (the window's)
  NuLock* lockB;         // pixel buffer (the window's)
  FrameHooks hooks;
  void* ctx;
  HANDLE pacing;         // pacing semaphore: one frame per release (max 1)
  HANDLE stop;           // released when the threads are asked to end
  HANDLE render;         // render thread
  HANDLE pacer;          // pacing thread
  volatile LONG ending;  // set when the threads are asked to end
  int pacerHeld;         // the pacing thread is suspended by SuspendWorkers
  int lockAHeld;         // the GUI thread holds lock A for SuspendWorkers
  volatile LONG results[4];  // the render thread's frames counted by their result (`FrameResult`)
};

/** Number of edit-window slots. */
const int EDIT_SLOTS = 6;
/** Bytes of a window's position history (1024 entries of x, y, z). */
const int EDIT_HISTORY_BYTES = 12288;

/** The state of one edit window: its view and its drawing resources. */
struct EditWin {
  HWND hwnd;                  // null while the slot is free
  EditView* view;             // what the window shows (owned by the views)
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
  RECT normRect;              // last normal window rectangle, screen pixels
  int clientH, clientW;       // pixels
  int scrollBarsShown;        // 0 hides both scroll bars at creation
  HANDLE renderThread;        // the frame threads' handles, kept here while they run
  HANDLE pacingThread;
  HANDLE frameSem;            // count 0, maximum 1: one frame wanted
  NuLock lockA;               // bitmap, memory DC, DIB copy
  NuLock lockB;               // pixel buffer, its size, the dirty flag
  BITMAPINFOHEADER bmi;       // width and height = the client size, 32 bits, bottom-up
  RGBQUAD bmiColour;          // the header's one colour entry
  FrameThreads frames;        // the pacing and render threads with their semaphores
  int leftPressed;            // the left button went down in the client area and its release may still come there
};

/** The slot's state; null for an index outside 0..5. Each slot's view is linked by the views from the start. */
EditWin* GetEditWin(int w);
/** The index of a slot's state, -1 for anything else. */
int EditWinIndex(const EditWin* e);
/** The slot of the edit window that has the focus, -1 none (the edit windows keep it current). */
int GetActiveView();
void SetActiveView(int w);
/** The slot that was active before the active one (or before none was), -1 while no other ever was. */
int GetPrevActiveView();
/** The current edit window: the active one; 0 when none is active. */
HWND CurrentEditWnd();

/** Refreshes the window titles (which: -1 all, 0 the main window, 1 the edit windows). */
typedef void (*WndTitlesFn)(int which);
/** Sets the title refresher; returns the former hook. */
WndTitlesFn SetWndTitlesHook(WndTitlesFn fn);
/** Refreshes the titles through the hook; nothing when none is set. */
void RefreshWndTitles(int which);

/**
 * The edit windows swallow the next left-button message; with ignoreDrag they also ignore mouse
 * moves with the left button held until then (a dialog that a click on one of its lists ended).
 */
void SwallowNextClick(int ignoreDrag);
/** 1 once when a left-button message is to be swallowed (the flag is cleared). */
int TakeSwallowedClick();
/** 1 while left-button drags are ignored. */
int IsDragIgnored();
/** Clears the ignore-drag flag (at the next left-button message). */
void ClearDragIgnore();
/** Clears both flags. */
void ClearClickFlags();
/**
 * No edit window waits for the release of its left press any more: a dialog opened or ended since, and the release
 * went to the dialog or comes long after, as no click.
 */
void ForgetLeftPresses();
