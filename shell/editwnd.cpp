/** @file editwnd.cpp The edit windows: six slots, their per-window state, creation, tiling and input. */
#include "shell/editwnd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/filecmd.h"
#include "network/netz.h"
#include "platform/cursors.h"
#include "platform/mem.h"
#include "platform/nu.h"
#include "platform/nulock.h"
#include "ui/classes.h"
#include "shell/closegate.h"
#include "shell/command.h"
#include "ui/dialog.h"
#include "shell/hotkeys.h"
#include "shell/menus.h"
#include "shell/pump.h"
#include "shell/statwnd.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "views/blockmark.h"
#include "dialogs/celledit.h"
#include "views/frame.h"
#include "sim/zugadmin.h"
#include "views/pixmap.h"
#include "views/place.h"
#include "views/render.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

RECT WorkspaceToScreen(const RECT& r, const RECT& monitor, const RECT& work) {
  const LONG dx = work.left - monitor.left, dy = work.top - monitor.top;
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

namespace {
int gActive = -1;      // the edit window with the focus
int gLast = -1;        // the one active before it
int gDragArea = 0;     // 2..5 while a block edge is dragged
POINT gPress = {-1, -1};
HINSTANCE gInst = nullptr;

/** The active edit window changes here only: the views keep the same index. */
void SetActive(int w) {
  gActive = w;
  SetActiveView(w);
}

bool Exists(int w) { return w >= 0 && w < EDIT_SLOTS && GetEditWin(w)->hwnd; }

int FirstFreeSlot() {
  for (int i = 0; i < EDIT_SLOTS; i++)
    if (!GetEditWin(i)->hwnd) return i;
  return -1;
}

RECT WorkArea() {
  RECT wa = {0, 0, NuGetSystemMetrics(SM_CXSCREEN), NuGetSystemMetrics(SM_CYSCREEN)};
  NuSystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
  return wa;
}

/**
 * A window placed where the system chose starts below the main window's status strip, which it would otherwise
 * cover (the system's default spot is the top of the screen, where the strip stands); it shrinks to stay on the
 * work area.
 */
void KeepBelowStrip(HWND hwnd, const RECT& wa) {
  RECT mr, r;
  if (!hMainWnd || !NuGetWindowRect(hMainWnd, &mr) || !NuGetWindowRect(hwnd, &r)) return;
  if (r.top >= mr.bottom || r.right <= mr.left || r.left >= mr.right) return;
  const int top = mr.bottom, h = std::max(100, std::min((int)(r.bottom - r.top), (int)(wa.bottom - top)));
  NuMoveWindow(hwnd, r.left, top, r.right - r.left, h, TRUE);
}

/**
 * A window placed where the system chose steps down and right by a caption's height from every other edit
 * window that stands at the same spot, as Windows cascades its default places (not every system does, and
 * windows opened one after another would lie exactly over each other); back at the top-left of the work area
 * below the strip when a step would take it off the work area.
 */
void CascadeFromOthers(HWND hwnd, const RECT& wa) {
  RECT r, mr = {wa.left, wa.top, wa.left, wa.top};
  if (!NuGetWindowRect(hwnd, &r)) return;
  if (hMainWnd) NuGetWindowRect(hMainWnd, &mr);
  const int step = NuGetSystemMetrics(SM_CYCAPTION) + NuGetSystemMetrics(SM_CYSIZEFRAME);
  const int w = r.right - r.left, h = r.bottom - r.top;
  int x = r.left, y = r.top;
  for (int tries = 0; tries <= EDIT_SLOTS; tries++) {
    bool taken = false;
    for (int i = 0; i < EDIT_SLOTS && !taken; i++) {
      RECT o;
      HWND other = GetEditWin(i)->hwnd;
      taken = other && other != hwnd && NuGetWindowRect(other, &o) && o.left == x && o.top == y;
    }
    if (!taken) break;
    x += step, y += step;
    if (x + 100 > wa.right || y + 100 > wa.bottom) x = wa.left + (int)(tries + 1) * step / 2, y = std::max((int)wa.top, (int)mr.bottom);
  }
  if (x == r.left && y == r.top) return;
  NuMoveWindow(hwnd, x, y, std::min(w, (int)(wa.right - x)), std::min(h, (int)(wa.bottom - y)), TRUE);
}

/** The slot's default view, as a newly started program has it. */
void DefaultSlot(EditWin& e) {
  EditView* v = GetEditView(EditWinIndex(&e));
  memset(&e, 0, sizeof e);
  e.view = v;
  DefaultEditView(v);
  e.showState = 1;
  e.scrollBarsShown = 1;
}

//--- The slot's two threads

// One frame in three steps, as the frame threads call them: asked for, copied under both locks,
// shown under lock A. None of them sends a message or waits for the GUI thread.

int FrameWanted(void* ctx) { return EditFrameWanted(static_cast<EditWin*>(ctx)); }

void FrameCopy(void* ctx) { EditFrameCopy(static_cast<EditWin*>(ctx)); }

/** Under lock A: the DIB copy into the bitmap, the passes (from the window's frame snapshot) and the bitmap onto the window. */
void FramePresent(void* ctx) { EditFramePresent(static_cast<EditWin*>(ctx)); }

const FrameHooks kFrameHooks = {FrameWanted, FrameCopy, FramePresent};

/** Gives a claimed slot back after a failed creation step. */
void ReleaseSlot(EditWin& e) {
  StopEditWinThreads(&e);
  NuDeleteLock(&e.lockA);
  NuDeleteLock(&e.lockB);
  e.hwnd = nullptr;
}

/** The cell under a client point of the active window, clamped to the raster. */
POINT CellAt(const EditWin& e, int px, int py) {
  int z = e.view->zoom > 0 ? e.view->zoom : 1;
  long x, y;
  if (e.view->viewMode == 2) {
    x = (px * z - e.view->subX) / 16 + e.view->originX;
    y = (py * z - e.view->subY) / 16 + e.view->originY;
  } else if (e.view->viewMode == 3) {
    x = (long)px * z + e.view->originX;
    y = (long)py * z + e.view->originY;
  } else {
    x = ((px / z) - e.view->subX) / 32 + e.view->originX;
    y = ((py / z) - e.view->subY) / 16 + e.view->originY;
  }
  POINT c = {std::clamp(x, 0L, 65535L), std::clamp(y, 0L, 65535L)};
  return c;
}

int Sign(int v) { return (v > 0) - (v < 0); }

/** Dragging with the left button moves the view with the pointer. */
void DragView(int w, EditWin& e, POINT cell, int px, int py) {
  int z = e.view->zoom > 0 ? e.view->zoom : 1;
  if (e.view->viewMode == 3) {
    int dx = (e.view->cursorX - cell.x) / z, dy = (e.view->cursorY - cell.y) / z;
    if (dx > 0) ScrollPixRight(w, dx);
    else if (dx < 0) ScrollPixLeft(w, -dx);
    if (dy > 0) ScrollPixDown(w, dy);
    else if (dy < 0) ScrollPixUp(w, -dy);
  } else if (e.view->viewMode == 2) {
    // The cursor may stand far outside the view: steps beyond a view's size would only redraw it again.
    int dx = std::clamp(e.view->cursorX - (int)cell.x, -e.view->cellsX, e.view->cellsX);
    int dy = std::clamp(e.view->cursorY - (int)cell.y, -e.view->cellsY, e.view->cellsY);
    while (dx || dy) {
      int sx = Sign(dx), sy = Sign(dy);
      ScrollSubCell(w, 32 * sx, 16 * sy);
      dx -= sx;
      dy -= sy;
    }
  } else {
    if (gPress.x < 0) return;
    for (;;) {
      int sx = std::clamp(px - (int)gPress.x, -32 * z, 32 * z) / 4 * 4;
      int sy = std::clamp(py - (int)gPress.y, -16 * z, 16 * z) / 4 * 4;
      if (!sx && !sy) break;
      ScrollSubCell(w, -sx / z, -sy / z);
      gPress.x += sx;
      gPress.y += sy;
    }
  }
}

/** A block edge follows the pointer's cell while it is dragged. */
void DragBlockEdge(int area, POINT cell) {
  int x1, y1, z1, x2, y2, z2;
  GetBlockCorners(&x1, &y1, &z1, &x2, &y2, &z2);
  int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
  if (area == 2) (x1 <= x2 ? x1 : x2) = cell.x;
  else if (area == 3) (x1 >= x2 ? x1 : x2) = cell.x;
  else if (area == 4) (y2 <= y1 ? y2 : y1) = cell.y;
  else if (area == 5) (y2 >= y1 ? y2 : y1) = cell.y;
  if (x1 != ox1 || y1 != oy1 || x2 != ox2 || y2 != oy2) SetBlock(x1, y1, z1, x2, y2, z2, 1);
}

/** Edge-scroll bits of a non-client hit-test code. */
int NcEdgeBits(int hit) {
  switch (hit) {
    case HTCAPTION:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTTOP:
      return 4;
    case HTSYSMENU:
    case HTTOPLEFT:
      return 4 | 1;
    case HTHSCROLL:
    case HTBOTTOM:
      return 8;
    case HTVSCROLL:
    case HTRIGHT:
      return 2;
    case HTLEFT:
      return 1;
    case HTTOPRIGHT:
    case HTCLOSE:
      return 4 | 2;
    case HTBOTTOMLEFT:
      return 8 | 1;
    case HTBOTTOMRIGHT:
      return 8 | 2;
  }
  return 0;
}

void EndEdgeScroll(HWND hwnd) {
  SetEdgeScroll(0);
  if (GetCapture() == hwnd) NuReleaseCapture();
}

void StoreNormalRect(EditWin& e) {
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (!NuGetWindowPlacement(e.hwnd, &wp)) return;
  // The placement counts from the work area of the window's monitor; the window is created from the kept
  // rectangle in screen pixels, so with a taskbar at the top or left it would open shifted at every start.
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  HMONITOR m = MonitorFromRect(&wp.rcNormalPosition, MONITOR_DEFAULTTOPRIMARY);
  e.normRect = m && GetMonitorInfoA(m, &mi) ? WorkspaceToScreen(wp.rcNormalPosition, mi.rcMonitor, mi.rcWork)
                                            : wp.rcNormalPosition;
}

void OnScroll(int w, UINT msg, int code, int pos) {
  EditWin& e = *GetEditWin(w);
  if (w != gActive || e.showState == 2) return;
  bool h = msg == WM_HSCROLL;
  switch (code) {
    case SB_LINEUP:  // SB_LINELEFT
      h ? CursorLeft(w) : CursorUp(w);
      break;
    case SB_LINEDOWN:  // SB_LINERIGHT
      h ? CursorRight(w) : CursorDown(w);
      break;
    case SB_PAGEUP:
      h ? PageLeft(w, 0) : PageUp(w, 0);
      break;
    case SB_PAGEDOWN:
      h ? PageRight(w, 0) : PageDown(w, 0);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      h ? GotoPos(w, pos, e.view->cursorY, e.view->level) : GotoPos(w, e.view->cursorX, pos, e.view->level);
      break;
    case SB_TOP:
      h ? GotoPos(w, 0, e.view->cursorY, e.view->level) : GotoPos(w, e.view->cursorX, 0, e.view->level);
      break;
    case SB_BOTTOM:
      h ? GotoPos(w, 65535, e.view->cursorY, e.view->level) : GotoPos(w, e.view->cursorX, 65535, e.view->level);
      break;
  }
}

void OnWheel(int w, WPARAM wp) {
  EditWin& e = *GetEditWin(w);
  if (w != gActive || e.showState == 2 || IsModal()) return;
  int delta = (short)HIWORD(wp);
  if (!delta) return;
  // One cell per message, whatever the wheel reports.
  if (LOWORD(wp) & MK_CONTROL) delta > 0 ? CursorRight(w) : CursorLeft(w);
  else delta > 0 ? CursorUp(w) : CursorDown(w);
}

void OnActivate(int w, WPARAM wp) {
  EditWin& e = *GetEditWin(w);
  e.dirty = 1;
  // A window left with the button down gets no release: that goes to the window the user went to.
  if (LOWORD(wp) == WA_INACTIVE) {
    e.leftPressed = 0;
    return;
  }
  if (gLast == gActive || gActive < 0) {
    SetActive(w);
  } else {
    gLast = gActive;
    SetActive(w);
  }
  NuSetFocus(e.hwnd);
  ShowCursorPos(0);
}

void OnDestroy(HWND hwnd) {
  EndEdgeScroll(hwnd);
  int w = FindEditSlot(hwnd);
  if (w < 0) return;
  EditWin& e = *GetEditWin(w);
  e.dirty = 0;
  e.ready = 0;
  // Holding lock B, no frame can be in its buffer copy; the threads are asked to end, never killed.
  NuEnterLock(&e.lockB);
  StopEditWinThreads(&e);
  MemFree(e.view->history);
  e.view->history = nullptr;
  e.view->histIndex = e.view->histEnd = 0;
  e.hwnd = nullptr;
  if (gLast == w) gLast = -1;
  if (gActive == w) SetActive(-1);  // a window gone cannot stay active: commands would reach an empty slot
  int fw = GetFollowWnd();
  if (GetFollowMode() && !Exists(fw)) EndFollowZug();
  MemFree(e.pixBuf);
  MemFree(e.dibCopy);
  e.pixBuf = e.dibCopy = nullptr;
  e.pixCount = 0;
  if (e.memDC && e.prevBitmap) NuSelectObject(e.memDC, e.prevBitmap);
  if (e.bitmap) NuDeleteObject(e.bitmap);
  if (e.memDC) NuDeleteDC(e.memDC);
  e.bitmap = nullptr;
  e.memDC = nullptr;
  e.prevBitmap = nullptr;
  FreeFrameSnaps(w);  // its render thread has ended
  NuDeleteLock(&e.lockA);
  NuLeaveLock(&e.lockB);
  NuDeleteLock(&e.lockB);
  e.wndDC = nullptr;
}

void OnClose(HWND hwnd) {
  if (CloseMustWait(hwnd)) return;
  int w = FindEditSlot(hwnd);
  for (int i = 0; i < EDIT_SLOTS; i++) {
    if (i != w && GetEditWin(i)->hwnd) {
      NuDestroyWindow(hwnd);
      return;
    }
  }
  // The last edit window: closing it ends the program.
  if (!AskSaveChanges()) return;
  NuDestroyWindow(hMainWnd ? hMainWnd : hwnd);
}

void OnMinMaxInfo(MINMAXINFO* mi) {
  int fx = 2 * NuGetSystemMetrics(SM_CXDLGFRAME);
  int fy = 2 * NuGetSystemMetrics(SM_CYDLGFRAME);
  int bars = NuGetSystemMetrics(SM_CYMENU) + NuGetSystemMetrics(SM_CYCAPTION);
  mi->ptMinTrackSize = {128 + fx, 64 + fy + bars};
  mi->ptMaxTrackSize = {8191 + fx, 8191 + fy + bars};
  // The maximised size and place stay the system's (the work area of the window's monitor), not 8191 x 8191: a
  // window that large would put its scroll bars and most of its view off the screen, out of the user's reach, and
  // make a pixel buffer many times the screen's. Either way the maximised window covers the main window's strip,
  // as a window the main window owns stays above it. Only a window the user drags larger goes up to 8191.
}

/** Right button in the client area: near a border, the view scrolls until the button goes up. */
bool StartBorderScroll(HWND hwnd, int w, int x, int y, WPARAM keys) {
  if (!(GetMausOpt() & 1)) return false;
  const EditWin& e = *GetEditWin(w);
  int bits = x < 16 ? 1 : x >= e.clientW - 16 ? 2 : 0;
  bits |= y < 12 ? 4 : y >= e.clientH - 12 ? 8 : 0;
  if (!bits) return false;
  EditMouse(0, x, y, gDragArea, keys);
  NuSetCapture(hwnd);
  SetEdgeScroll(bits);
  return true;
}
}  // namespace

int GetActiveEditWnd() { return gActive; }
int GetLastEditWnd() { return gLast; }
int GetDragArea() { return gDragArea; }

void MainWndActivated() {
  // Only an edit window that was really active becomes the fallback; a second activation of the
  // main window must not wipe it out.
  if (gActive >= 0 && gActive != gLast) gLast = gActive;
  SetActive(-1);
}

void InitEditSlots() {
  for (int w = 0; w < EDIT_SLOTS; w++) DefaultSlot(*GetEditWin(w));
  SetActive(-1);
  gLast = -1;
  gDragArea = 0;
  gPress = {-1, -1};
  ClearClickFlags();
  SetEdgeScroll(0);
}

int RegisterEditClass(HINSTANCE inst) {
  gInst = inst;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_BYTEALIGNWINDOW | CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = EditWndProc;
  wc.hInstance = inst;
  wc.hIcon = NuLoadIcon(inst, MAKEINTRESOURCEW(2));
  wc.hIconSm = NuLoadIcon(inst, MAKEINTRESOURCEW(11));
  wc.lpszMenuName = MAKEINTRESOURCEW(1);
  wc.lpszClassName = ZORV_CLASS_EDIT;
  return NuRegisterClassEx(&wc) != 0;
}

int StartEditWinThreads(EditWin* win) {
  int w = EditWinIndex(win);
  if (StartFrameThreads(&win->frames, w, &win->lockA, &win->lockB, &kFrameHooks, win) != 0) return 1;
  win->renderThread = win->frames.render;
  win->pacingThread = win->frames.pacer;
  win->frameSem = win->frames.pacing;
  return 0;
}

void StopEditWinThreads(EditWin* win) {
  StopFrameThreads(&win->frames);
  win->renderThread = win->pacingThread = win->frameSem = nullptr;
}

int AddEditWndSlot(HWND hwnd) {
  int w = FirstFreeSlot();
  if (w < 0) return -2;
  EditWin& e = *GetEditWin(w);
  e.hwnd = hwnd;
  e.showState = 1;
  e.leftPressed = 0;  // a press in the slot's last window is not this one's
  NuInitLock(&e.lockA);
  NuInitLock(&e.lockB);
  // A failed pacing thread fails the creation too: the slot is freed here, before a window exists to destroy.
  if (StartEditWinThreads(&e) != 0) {
    ReleaseSlot(e);
    return -1;
  }
  return w;
}

int FindEditSlot(HWND hwnd) {
  if (!hwnd) return -1;
  for (int i = 0; i < EDIT_SLOTS; i++)
    if (GetEditWin(i)->hwnd == hwnd) return i;
  return -1;
}

int CloseEditWnd(int w) {
  if (w < 0 || w >= EDIT_SLOTS) return 2;
  if (!GetEditWin(w)->hwnd) return 1;
  NuDestroyWindow(GetEditWin(w)->hwnd);
  return 0;
}

int CreateEditWnd(int view) {
  int w = FirstFreeSlot();
  if (w < 0) return 2;
  EditWin& e = *GetEditWin(w);
  RECT wa = WorkArea();
  const RECT& r = e.normRect;
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
  bool tile = false;
  if (r.right > r.left && r.left + 100 < wa.right && r.top + 100 < wa.bottom && r.right >= wa.left + 100 &&
      r.bottom >= wa.top + 100) {
    x = r.left;
    y = r.top;
    cx = r.right - r.left;
    cy = r.bottom - r.top;
  } else {
    tile = w == 0;
  }
  HWND hwnd = NuCreateWindowEx(0, ZORV_CLASS_EDIT, L"",
                               WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x,
                               y, cx, cy, hMainWnd, nullptr, gInst ? gInst : GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) return 1;
  e.view->history = static_cast<uint32_t*>(MemAlloc(EDIT_HISTORY_BYTES));
  e.view->histIndex = e.view->histEnd = 0;
  if (!e.view->history) {
    NuDestroyWindow(hwnd);
    return 3;
  }
  if (view == 1 || view == 2) {
    e.view->viewMode = 1;
    e.view->zoom = view;
  }
  if (tile) ArrangeWindows(0, 1);
  else if (x == CW_USEDEFAULT) KeepBelowStrip(hwnd, wa), CascadeFromOthers(hwnd, wa);
  RECT c;
  NuGetClientRect(hwnd, &c);
  if (ResizeEditBuffers(w, c.right + 1, c.bottom + 1, 0)) {
    NuDestroyWindow(hwnd);
    return 3;
  }
  SetWndTitles(w + 1);
  SetPopupTexts(w);
  if (!e.scrollBarsShown) NuShowScrollBar(hwnd, SB_BOTH, FALSE);
  NuShowWindow(hwnd, SW_SHOW);
  GotoPos(w, e.view->cursorX, e.view->cursorY, e.view->level);
  return 0;
}

int ResizeEditBuffers(int w, int width, int height, int redraw) {
  if (!Exists(w)) return 0;
  EditWin& e = *GetEditWin(w);
  // An empty client, or one whose buffer the allocator's 32-bit byte count cannot hold, is out of resources.
  if (width < 1 || height < 1 || (int64_t)width * height > INT32_MAX / 4) return 1;
  bool remake = width != e.clientW || height != e.clientH || !e.pixBuf || !e.dibCopy;
  NuEnterLock(&e.lockA);
  NuEnterLock(&e.lockB);
  uint32_t* oldPix = e.pixBuf;
  uint32_t* oldDib = e.dibCopy;
  e.pixBuf = e.dibCopy = nullptr;
  e.pixCount = 0;
  int z = e.view->zoom > 0 ? e.view->zoom : 1;
  if (e.view->viewMode == 2) {
    e.view->cellsX = (width * z + 15) / 16;
    e.view->cellsY = (height * z + 15) / 16;
  } else if (e.view->viewMode == 3) {
    e.view->cellsX = width * z;
    e.view->cellsY = height * z;
  } else {
    e.view->cellsX = (width / z + 31) / 32;
    e.view->cellsY = (height / z + 15) / 16;
  }
  e.clientW = width;
  e.clientH = height;
  HDC ref = hMainDC ? hMainDC : e.wndDC;
  if (!e.memDC) e.memDC = NuCreateCompatibleDC(ref);
  HBITMAP bm = e.memDC ? NuCreateCompatibleBitmap(ref ? ref : e.memDC, width, height) : nullptr;
  uint32_t* pix = nullptr;
  uint32_t* dib = nullptr;
  if (remake) {
    pix = static_cast<uint32_t*>(MemAlloc(width * height * 4));
    dib = static_cast<uint32_t*>(MemAlloc(width * height * 4));
  }
  if (!bm || (remake && (!pix || !dib))) {
    // The window stays without buffers (nothing is drawn) until a later resize succeeds; the
    // detached buffers are freed rather than lost.
    if (bm) NuDeleteObject(bm);
    MemFree(pix);
    MemFree(dib);
    e.ready = 0;
    NuLeaveLock(&e.lockB);
    NuLeaveLock(&e.lockA);
    MemFree(oldPix);
    MemFree(oldDib);
    return 1;
  }
  e.ready = 0;
  if (e.prevBitmap) NuSelectObject(e.memDC, e.prevBitmap);
  if (e.bitmap) NuDeleteObject(e.bitmap);
  e.bitmap = bm;
  e.bmi = {};
  e.bmi.biSize = sizeof(BITMAPINFOHEADER);
  e.bmi.biWidth = width;
  e.bmi.biHeight = height;
  e.bmi.biPlanes = 1;
  e.bmi.biBitCount = 32;
  e.bmi.biCompression = BI_RGB;
  e.bmi.biXPelsPerMeter = 600;
  e.bmi.biYPelsPerMeter = 600;
  HGDIOBJ initial = NuSelectObject(e.memDC, bm);
  if (!e.prevBitmap) e.prevBitmap = initial;
  e.pixBuf = remake ? pix : oldPix;
  e.dibCopy = remake ? dib : oldDib;
  e.pixCount = width * height;
  NuLeaveLock(&e.lockB);
  if (redraw) RedrawWinArea(w, 0, 0, width - 1, height - 1);
  NuLeaveLock(&e.lockA);
  if (remake) {
    MemFree(oldPix);
    MemFree(oldDib);
  }
  return 0;
}

int OnEditResize(int w, int width, int height) {
  if (!Exists(w)) return 1;
  EditWin& e = *GetEditWin(w);
  int oldW = e.clientW, oldH = e.clientH;
  if (ResizeEditBuffers(w, width, height, 1)) return 2;
  // A larger view must still end at the raster's last cell.
  if (width > oldW) e.view->originX = std::max(0, std::min(e.view->originX, 65536 - e.view->cellsX));
  if (height > oldH) e.view->originY = std::max(0, std::min(e.view->originY, 65536 - e.view->cellsY));
  e.view->subX = e.view->subY = 0;
  GotoPos(w, e.view->cursorX, e.view->cursorY, e.view->level);
  return 0;
}

void ActivateEditWnd(int target) {
  int t;
  if (target >= 0 && target < EDIT_SLOTS) {
    if (!Exists(target)) return;
    t = target;
  } else if (target == -1) {
    t = -1;
  } else if (target == -2) {
    t = -1;
    for (int i = gActive + 1; i < EDIT_SLOTS; i++)
      if (Exists(i)) {
        t = i;
        break;
      }
  } else if (target == -3) {
    t = -1;
    for (int i = (gActive < 0 ? EDIT_SLOTS : gActive) - 1; i >= 0; i--)
      if (Exists(i)) {
        t = i;
        break;
      }
  } else if (target == -4) {
    if (gActive >= 0) return;
    t = -1;
    if (Exists(gLast)) {
      t = gLast;
    } else {
      for (int i = 0; i < EDIT_SLOTS; i++)
        if (Exists(i)) {
          t = i;
          break;
        }
    }
    if (t < 0) return;
  } else {
    return;
  }
  if (t == gActive) return;
  HWND hwnd = t < 0 ? hMainWnd : GetEditWin(t)->hwnd;
  if (hwnd) NuSetActiveWindow(hwnd);
}

void ArrangeWindows(int keepY, int repaint) {
  if (!hMainWnd) return;
  if (repaint) NuShowWindow(hMainWnd, SW_SHOWNORMAL);
  RECT wa = WorkArea();
  int W = wa.right - wa.left + 1, H = wa.bottom - wa.top + 1;
  RECT mr;
  NuGetWindowRect(hMainWnd, &mr);
  int mh = mr.bottom - mr.top;
  int top = keepY ? mr.top : wa.top;
  if (FullWidthOpt) NuMoveWindow(hMainWnd, wa.left, top, std::max(W, MAIN_WINDOW_WIDTH), mh, repaint);
  else NuMoveWindow(hMainWnd, wa.left + std::max(0, (W - MAIN_WINDOW_WIDTH) / 2), top, MAIN_WINDOW_WIDTH, mh, repaint);
  PlaceSpinBars();
  SetupFieldTips();
  if (keepY) return;
  int slots[EDIT_SLOTS], n = 0;
  for (int i = 0; i < EDIT_SLOTS; i++)
    if (GetEditWin(i)->hwnd) slots[n++] = i;
  if (!n) return;
  int Hs = H - mh, a = W / 3, b = W - 2 * a - 1, half = W / 2, hh = Hs / 2;
  struct Cell {
    int x, y, w, h;
  };
  // Columns of a row: two halves or three thirds (a, b, a).
  auto halves = [&](Cell* c, int y, int h) {
    c[0] = {0, y, half, h};
    c[1] = {half, y, half, h};
  };
  auto thirds = [&](Cell* c, int y, int h) {
    c[0] = {0, y, a, h};
    c[1] = {a, y, b, h};
    c[2] = {a + b, y, a, h};
  };
  Cell cells[EDIT_SLOTS];
  switch (n) {
    case 1: cells[0] = {0, 0, W, Hs}; break;
    case 2: halves(cells, 0, Hs); break;
    case 3: thirds(cells, 0, Hs); break;
    case 4: halves(cells, 0, hh), halves(cells + 2, hh, hh); break;
    case 5: halves(cells, 0, hh), thirds(cells + 2, hh, hh); break;
    default: thirds(cells, 0, hh), thirds(cells + 3, hh, hh); break;
  }
  for (int k = 0; k < n; k++) {
    HWND hwnd = GetEditWin(slots[k])->hwnd;
    if (IsIconic(hwnd) || IsZoomed(hwnd)) NuShowWindow(hwnd, SW_RESTORE);
    NuMoveWindow(hwnd, wa.left + cells[k].x, wa.top + mh + cells[k].y, cells[k].w, cells[k].h, TRUE);
  }
}

void ToggleSymbolsShown() {
  if (!Exists(gActive)) return;
  EditWin& e = *GetEditWin(gActive);
  e.view->symbolsShown = !e.view->symbolsShown;
  RedrawWinArea(gActive, 0, 0, e.clientW - 1, e.clientH - 1);
}

int EditMouse(UINT msg, int px, int py, int dragArea, WPARAM keys) {
  if (!Exists(gActive) || IsModal()) return 1;
  int w = gActive;
  EditWin& e = *GetEditWin(w);
  e.dirty = 1;
  if (msg == WM_LBUTTONUP) gPress = {-1, -1};
  else if (msg == WM_LBUTTONDOWN) gPress = {px, py};
  bool setCursor = false, drag = false;
  if (msg == WM_RBUTTONDOWN) {
    if (IsCursorModeOn()) KeepCursorMode(0);
    else setCursor = true;
  } else if (msg == WM_MOUSEMOVE && (keys & MK_LBUTTON)) {
    if (IsCursorModeOn() || dragArea) msg = WM_LBUTTONDOWN;
    else drag = true;
  }
  if (msg == 0 || msg == WM_LBUTTONDOWN) setCursor = true;
  int opt = GetMausOpt();
  if (opt & 16) {
    int up = 0;
    if (msg == WM_LBUTTONUP && (keys & MK_RBUTTON)) up = 1;
    else if (msg == WM_RBUTTONUP && (keys & MK_LBUTTON)) up = -1;
    if (up) {
      if (opt & 32) up = -up;
      if (up > 0) LevelUp(w);
      else LevelDown(w);
      return 0;
    }
  }
  if (msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK) setCursor = true;
  POINT cell = {-1, -1};
  if (setCursor || drag) {
    if (GetFollowState() == 1 && GetFollowWnd() == w) SetFollowState(2);
    cell = CellAt(e, px, py);
  }
  if (drag) {
    if (opt & 8) DragView(w, e, cell, px, py);
    return 0;
  }
  if (setCursor) SetCursorXY(w, cell.x, cell.y);
  if (cell.x >= 0 && dragArea >= 2 && dragArea <= 5) {
    DragBlockEdge(dragArea, cell);
    int dx = cell.x <= e.view->originX + 1 ? -1 : cell.x >= e.view->originX + e.view->cellsX - 1 ? 1 : 0;
    int dy = cell.y <= e.view->originY + 1 ? -1 : cell.y >= e.view->originY + e.view->cellsY - 1 ? 1 : 0;
    if (dx || dy) StepCursor(w, dx, dy);
  }
  if (msg == 0 || msg == WM_RBUTTONUP) return 1;
  bool ctrl = (keys & MK_CONTROL) != 0;
  if (msg == WM_LBUTTONUP) EditObjAtCursor(ctrl ? 6 : 5);
  else if (msg == WM_LBUTTONDBLCLK) EditObjAtCursor(ctrl ? 2 : 1);
  else if (msg == WM_LBUTTONDOWN && IsCursorModeOn()) PlaceSelectedSlot();
  RefreshZugPtrs();
  ShowIndicators(0);
  return 0;
}

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WorkScope work;
  int w = FindEditSlot(hwnd);
  int x = (short)LOWORD(lp), y = (short)HIWORD(lp);
  switch (msg) {
    case WM_CREATE: {
      int slot = AddEditWndSlot(hwnd);
      if (slot < 0) return -1;
      EditWin& e = *GetEditWin(slot);
      e.wndDC = NuGetDC(hwnd);
      NuSetFocus(hwnd);
      NuSetScrollRange(hwnd, SB_HORZ, 0, 65535, FALSE);
      NuSetScrollRange(hwnd, SB_VERT, 0, 65535, FALSE);
      return 0;
    }
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_CLOSE:
      OnClose(hwnd);
      return 0;
    case WM_SIZE:
      if (w < 0) break;
      GetEditWin(w)->showState = wp == SIZE_MINIMIZED ? 2 : wp == SIZE_MAXIMIZED ? 3 : 1;
      if (wp != SIZE_MINIMIZED) OnEditResize(w, LOWORD(lp), HIWORD(lp));
      StoreNormalRect(*GetEditWin(w));
      return 0;
    case WM_MOVE:
      if (w >= 0) StoreNormalRect(*GetEditWin(w));
      return 0;
    case WM_ACTIVATE:
      if (w >= 0) OnActivate(w, wp);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (w >= 0) OnScroll(w, msg, LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_MOUSEWHEEL:
      if (w >= 0) OnWheel(w, wp);
      return 0;
    case WM_GETMINMAXINFO:
      OnMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
      return 0;
    case WM_PAINT:
      if (w >= 0 && GetUpdateRect(hwnd, nullptr, FALSE)) {
        PaintEditWnd(w);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (LOWORD(lp) != HTCLIENT && !IsModal()) break;
      SetWndCursor(hwnd, gDragArea);
      return 1;
    case WM_MOUSEACTIVATE:
      if (IsModal()) {
        NuMessageBeep(MB_OK);
        return MA_NOACTIVATEANDEAT;
      }
      return MA_ACTIVATE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (KeyDown(hwnd, msg, wp) > 0) break;
      return 0;
    case WM_CHAR:
      return 0;
    case WM_COMMAND:
      DoMenuCommand(LOWORD(wp));
      return 0;
    case WM_CONTEXTMENU:
      ContextMenu(hwnd, -1);
      return 0;
    case WM_INITMENU:
      InitMenuItems(hwnd, reinterpret_cast<HMENU>(wp));
      return 0;
    case WM_INITMENUPOPUP:
      KeepCursorMode(0);
      InitMenuItems(hwnd, reinterpret_cast<HMENU>(wp));
      if (!HIWORD(lp)) SetMenuHelpId(MenuHelpId(hwnd, reinterpret_cast<HMENU>(wp), nullptr));
      return 0;
    case WM_MENUSELECT:
      KeepCursorMode(0);
      if (HIWORD(wp) == 0xFFFF && !lp) SetMenuHelpId(0);
      return 0;
    case WM_MOUSEMOVE: {
      // The button is up here: its release, if any, went to another window.
      if (w >= 0 && !(wp & MK_LBUTTON)) GetEditWin(w)->leftPressed = 0;
      if (GetEdgeScroll()) return 0;
      int area = SetWndCursor(hwnd, gDragArea);
      if ((wp & MK_LBUTTON) && !IsDragIgnored()) {
        if (gDragArea && area >= 2 && area <= 5) gDragArea = area;
        EditMouse(msg, x, y, gDragArea, wp);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      ClearDragIgnore();
      EditWin* e = GetEditWin(w);
      const bool pressed = e && e->leftPressed;
      if (e) e->leftPressed = msg != WM_LBUTTONUP;
      if (msg == WM_LBUTTONDOWN) {
        int area = SetWndCursor(hwnd, 0);
        gDragArea = (area >= 2 && area <= 5) ? area : 0;
      } else if (msg == WM_LBUTTONUP) {
        gDragArea = 0;
      }
      if (TakeSwallowedClick()) return 0;
      // A release whose press was not in this window's client area is no click: after a double click on the
      // title maximises the window, the release lands in the larger client area and would move the cursor there
      // and edit at it. The press is forgotten wherever its release cannot come here (see leftPressed).
      if (msg == WM_LBUTTONUP && !pressed) return 0;
      if (EditMouse(msg, x, y, gDragArea, wp)) break;
      return 0;
    }
    case WM_RBUTTONDOWN:
      if (w >= 0 && StartBorderScroll(hwnd, w, x, y, wp)) return 0;
      if (EditMouse(msg, x, y, gDragArea, wp)) break;
      return 0;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      if (GetEdgeScroll()) {
        EndEdgeScroll(hwnd);
        return 0;
      }
      if (msg == WM_RBUTTONUP && !EditMouse(msg, x, y, gDragArea, wp)) return 0;
      break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A new press on the frame or title: the release that comes next belongs to it, not to a press before.
      if (w >= 0) GetEditWin(w)->leftPressed = 0;
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a menu, a drag): the release goes there. The window's own border
      // scrolling ending leaves the pointer here, and the release may still come.
      if (w >= 0 && (HWND)lp != hwnd && lp) GetEditWin(w)->leftPressed = 0;
      break;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
      if (GetMausOpt()) {
        int bits = NcEdgeBits((int)wp);
        if (bits) {
          SetEdgeScroll(bits);
          NuSetCapture(hwnd);
          return 0;
        }
      }
      break;
  }
  return NuDefWindowProc(hwnd, msg, wp, lp);
}
