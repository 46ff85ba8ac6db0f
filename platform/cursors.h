/**
 * @file cursors.h Mouse pointers: the pointer set, the pointer mode with its busy nesting, the pointer
 * of each window and area, the mouse option bits and the edge auto-scroll interval.
 */
#pragma once
#include <windows.h>

/** Pointer modes and busy requests of `SetCursorMode`. */
enum CursorModes { CUR_NORMAL = 40, CUR_PICK = 41, CUR_BUSY_BEGIN = 42, CUR_BUSY_END = 43 };
/** Pointer styles of `SetCursorStyle`: the program's own arrow, the system arrow. */
enum CursorStyles { CUR_STYLE_OWN = 51, CUR_STYLE_SYSTEM = 52 };

/** Indexes of the pointer set. */
enum CursorIndex {
  CUR_OWN_ARROW = 0,   // resource cursor 1
  CUR_PICK_PTR = 1,    // resource cursor 2
  CUR_SYS_ARROW = 2,   // the system arrow
  CUR_BUSY_PTR = 3,    // resource cursor 3
  CUR_SCROLL_LEFT = 4, // resource cursors 4..11: the scroll arrows
  CUR_SCROLL_RIGHT = 5,
  CUR_SCROLL_UP = 6,
  CUR_SCROLL_DOWN = 7,
  CUR_SCROLL_UP_LEFT = 8,
  CUR_SCROLL_DOWN_RIGHT = 9,
  CUR_SCROLL_DOWN_LEFT = 10,
  CUR_SCROLL_UP_RIGHT = 11,
  CUR_SIZE_WE = 12,    // the system's horizontal sizing arrow: left or right block edge
  CUR_SIZE_NS = 13,    // the system's vertical sizing arrow: top or bottom block edge
  CUR_NO = 14,         // the system's prohibition pointer: a dialog is open
  CUR_COUNT = 15
};
/** Number of the program's own pointers (resource cursors 1..11). */
const int CUR_OWN_COUNT = 11;

/** Loads the pointer set and sets mode 40: 0; 2 when the system has no mouse (nothing loaded). */
int InitCursor();
/** Destroys the program's own pointers (the system's are shared and stay). */
void ExitCursor();
/**
 * 40 normal, 41 pick, 42 busy begin, 43 busy end (nesting: only the outermost pair changes the
 * pointer). Answers the previous pointer's handle as the system gives it, as a number; 42 inside an
 * open busy section 0; 43 with busy sections still open their count; any other value, or no mouse,
 * the value passed.
 */
INT_PTR SetCursorMode(int mode);
/** 40 or 41. */
int GetCursorMode();
/** 51 the own arrow, 52 the system arrow; other values are ignored. */
void SetCursorStyle(int style);
/** 51 or 52. */
int GetCursorStyle();
/**
 * Sets the pointer for a window (WM_SETCURSOR, and the edit windows while dragging); area is the
 * block-edge drag in progress (2..5) or 0. Answers the special area the pointer is in: 0 none,
 * 1 an edge of the current edit window that scrolls, 2..5 the left, right, top, bottom block edge.
 */
int SetWndCursor(HWND hwnd, int area);
/** The mouse option bits (default 9). */
int GetMausOpt();
void SetMausOpt(int bits);
/** The edge auto-scroll interval in ms (10..100, default 55). */
int GetScrollDelay();
/** -1 sets the default 55; 10..100 set: 0; anything else is refused: 1, the interval stays. */
int SetScrollDelay(int ms);

/** What `SetWndCursor` needs of the windows above it. */
struct CursorHooks {
  int (*dialogOpen)();                 // a descriptor dialog is running; null: never
  HWND (*currentEditWnd)();            // the current edit window; null: none
  int (*blockRect)(HWND wnd, RECT* r); // 1 with the marked, shown block's pixel rectangle in wnd when
                                       // wnd's level lies within the block's levels; null: no block
  void (*paletteRepaint)();            // repaints the palette bar after the pick mode; null: nothing
};
/** Sets the hooks (copied; null: none). */
void SetCursorHooks(const CursorHooks* hooks);

/** The facts of one pointer choice. */
struct WndCursorFacts {
  int dialogOpen;       // a descriptor dialog is running
  int area;             // the block-edge drag in progress (2..5) or 0
  int isCurEdit;        // the window is the current edit window
  int mausOpt;          // the mouse option bits
  POINT pt;             // the pointer in the window's client pixels
  SIZE client;          // the window's client size
  int hasBlock;         // block is the marked block's pixel rectangle in the window
  RECT block;
};
/** Chooses the pointer: its index into *index (-1: the pointer of the current mode); the result of `SetWndCursor`. */
int ChooseWndCursor(const WndCursorFacts& f, int* index);

/** Whether the system has a mouse; tests put a stand-in in its place (null: the system metric). */
typedef int (*MousePresentFn)();
void SetMousePresentFn(MousePresentFn fn);
