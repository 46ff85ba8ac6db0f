/**
 * @file render.cpp Area redraw. Until the cells are composed, a plain fill stands in for them, so the
 * render thread has a picture to show.
 */
#include "views/render.h"

#include "platform/nu.h"
#include "platform/nulock.h"
#include "shell/wndslots.h"

void RedrawWinArea(int w, int left, int top, int right, int bottom) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd) return;
  NuEnterLock(&e->lockB);
  if (e->pixBuf) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= e->clientW) right = e->clientW - 1;
    if (bottom >= e->clientH) bottom = e->clientH - 1;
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
  NuBeginPaint(e->hwnd, &ps);
  NuEndPaint(e->hwnd, &ps);
  e->dirty = 1;
}
