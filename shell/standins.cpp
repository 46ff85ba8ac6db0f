/** @file standins.cpp Minimal stand-ins for functions of modules that are not built yet (see standins.h). */
#include "shell/standins.h"

#include <cwchar>

#include "platform/nu.h"
#include "platform/nulock.h"
#include "shell/editwnd.h"
#include "shell/statwnd.h"
#include "shell/uhrwnd.h"

namespace {
int gMausOpt = 9;
// Shared by the three follow functions below: GetFollowMode hands back whatever SetFollowState
// last stored, without a range check, and EndFollowZug puts it back to 0.
int gFollowState = 0;
}  // namespace

//--- Mouse pointers and help

int SetWndCursor(HWND, int area) {
  // The arrow is set on every call, whatever the area. Only areas 2 to 5 are reported back: 5
  // returns 5, while 6 returns 0.
  NuSetCursor(NuLoadCursor(nullptr, IDC_ARROW));
  return (area >= 2 && area <= 5) ? area : 0;
}
int SetCursorMode(int mode) { return mode; }
int GetMausOpt() { return gMausOpt; }
void SetMausOpt(int bits) { gMausOpt = bits; }
int ShowHilfe(int) { return 0; }

//--- Dialog engine, menus, window titles, keys

int MenuHelpId(HWND, HMENU, int* pos) {
  if (pos) *pos = 0;
  return 0;
}
void InitMenuItems(HWND, HMENU) {}
void ContextMenu(HWND, int) {}
int KeyDown(HWND, UINT, WPARAM) { return 1; }
int FindHotKeyCmd(int) { return -1; }
int GetHotKey(int, int*, int*, int*, int*) { return -1; }
int HotKeyText(int, int, wchar_t* buf, int, int cap) {
  if (!buf) return -1;
  // With a cap of 0 there is no room even for the terminator, so the buffer stays untouched and
  // the result is still 0.
  if (cap > 0) buf[0] = 0;
  return 0;
}

//--- Message-filter hook

LRESULT ForwardedKey(WPARAM, LPARAM) { return 0; }

//--- Layout files and settings

int AskSaveChanges() { return 1; }

//--- Trains and clock

void StampZugMarks(int) {}
int GetFollowMode() { return gFollowState; }
void SetFollowState(int state) { gFollowState = state; }
void EndFollowZug() { gFollowState = 0; }
void PlayWav(WPARAM, LPARAM) {}
void CloseSoundDevice(UINT) {}

//--- Graphics

COLORREF GetFarbeTN(int entry) {
  switch (entry) {
    case 32: return RGB(192, 192, 192);  // status strip background
    case 33:
    case 34: return RGB(0, 0, 0);        // status strip texts
    case 125: return RGB(255, 255, 0);   // clock digits
    case 126: return RGB(0, 0, 128);     // clock background
  }
  // Every entry without a case above comes out mid-grey.
  return RGB(128, 128, 128);
}
HFONT GetHFontVarS() { return static_cast<HFONT>(NuGetStockObject(DEFAULT_GUI_FONT)); }

//--- Edit-window views, status strip, palette, block mark

void PaintStatusBar() {
  if (!hMainWnd) return;
  PAINTSTRUCT ps;
  // The begin and end calls validate the update region; without them Windows would keep sending
  // WM_PAINT. The end call therefore runs even when no DC was obtained.
  HDC dc = NuBeginPaint(hMainWnd, &ps);
  if (dc) {
    RECT r;
    NuGetClientRect(hMainWnd, &r);
    HBRUSH b = NuCreateSolidBrush(GetFarbeTN(32));
    NuFillRect(dc, &r, b);
    NuDeleteObject(b);
    // Drawn after the fill, which covers the whole client area and would wipe it out.
    PaintFrameRate(dc);
  }
  NuEndPaint(hMainWnd, &ps);
}

void ShowCursorPos(int) {}
void ShowIndicators(int) {}
void PaletteCmd(int) {}
void SelectPaletteKey(int) {}
int GetPaletteRow(int* row, int* style, int* variant) {
  if (row) *row = 0;
  if (style) *style = 1;
  if (variant) *variant = 0;
  return 0;
}
int SetPaletteRow(int, int, int, int) { return 0; }
void DrawPaletteBar(HDC) {}

int GotoPos(int w, int x, int y, int z) {
  EditWin* e = GetEditWin(w);
  // A target outside the ranges is refused as a whole: 0 is returned and neither the cursor nor
  // the level changes.
  if (!e || x < 0 || x > 65535 || y < 0 || y > 65535 || z < -4 || z > 0) return 0;
  e->cursorX = x;
  e->cursorY = y;
  e->level = z;
  return 1;
}

void SetCursorXY(int w, int x, int y) {
  if (EditWin* e = GetEditWin(w)) {
    e->cursorX = x;
    e->cursorY = y;
  }
}

void StepCursor(int w, int dx, int dy) {
  // Going through GotoPos keeps the range check: at x 0 a step of -1 asks for -1, is refused, and
  // the cursor stays put.
  if (EditWin* e = GetEditWin(w)) GotoPos(w, e->cursorX + dx, e->cursorY + dy, e->level);
}
void CursorLeft(int w) { StepCursor(w, -1, 0); }
void CursorRight(int w) { StepCursor(w, 1, 0); }
void CursorUp(int w) { StepCursor(w, 0, -1); }
void CursorDown(int w) { StepCursor(w, 0, 1); }
void PageLeft(int, int) {}
void PageRight(int, int) {}
void PageUp(int, int) {}
void PageDown(int, int) {}
int ScrollSubCell(int, int, int) { return 0; }
void ScrollPixLeft(int, int) {}
void ScrollPixRight(int, int) {}
void ScrollPixUp(int, int) {}
void ScrollPixDown(int, int) {}

int LevelUp(int w) {
  EditWin* e = GetEditWin(w);
  // Level 0 is the top. The result is the reverse of GotoPos: 0 means moved, 1 means no window or
  // already at the limit.
  if (!e || e->level >= 0) return 1;
  e->level++;
  return 0;
}

int LevelDown(int w) {
  EditWin* e = GetEditWin(w);
  if (!e || e->level <= -4) return 1;
  e->level--;
  return 0;
}

void EditObjAtCursor(int) {}
void PlaceSelectedSymbol() { SwallowNextClick(0); }

void RedrawWinArea(int w, int left, int top, int right, int bottom) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd) return;
  // A plain fill stands in for the cells, so the render thread has a picture to show.
  NuEnterLock(&e->lockB);
  // Tested only once lock B is held, as are the client sizes used below.
  if (e->pixBuf) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    // The edges are inclusive, so with a client width of 100 a right edge of 100 becomes 99.
    if (right >= e->clientW) right = e->clientW - 1;
    if (bottom >= e->clientH) bottom = e->clientH - 1;
    // Rows are stored bottom-up: with a client height of 100, y 0 goes to buffer row 99 and y 99
    // to row 0. A rectangle left empty by the clipping writes no pixel, yet both flags below are
    // still set.
    for (int y = top; y <= bottom; y++)
      for (int x = left; x <= right; x++) e->pixBuf[(e->clientH - 1 - y) * e->clientW + x] = 0x00406080u;
    e->ready = 1;
    e->dirty = 1;
  }
  NuLeaveLock(&e->lockB);
}

void PaintEditWnd(int w) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd) return;
  PAINTSTRUCT ps;
  // Nothing is drawn between the two calls; they only validate the region, and the dirty flag
  // marks the window for drawing.
  NuBeginPaint(e->hwnd, &ps);
  NuEndPaint(e->hwnd, &ps);
  e->dirty = 1;
}
