/** @file viewcmd.cpp View modes and zoom steps of the edit windows, centring on the next info text or log point. */
#include "shell/viewcmd.h"

#include <algorithm>
#include <cstdint>

#include "network/sig.h"
#include "network/dep.h"
#include "objects/info.h"
#include "objects/log.h"
#include "shell/editwnd.h"
#include "shell/menus.h"
#include "ui/wndslots.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {
bool ZoomValid(int mode, int zoom) { return ViewZoomValid(mode, zoom) != 0; }

/** The next view of a zoom step; false when there is none. */
bool ZoomStep(int in, int* mode, int* zoom) {
  int m = *mode, z = *zoom;
  if (m < 1 || m > 3 || z < 1) return false;
  if (in) {
    if (m == 1) {
      if (z >= 8) return false;
      z = z < 4 ? z * 2 : z + 2;
    } else if (z <= 1) {
      if (m != 2 && m != 3) return false;
      z = m == 2 ? 1 : 8;
      m--;
    } else {
      z /= 2;
    }
  } else {
    if (m == 1) {
      if (z <= 1) {
        m = 2;
        z = 1;
      } else {
        z = z > 4 ? z - 2 : z / 2;
      }
    } else if (m == 2) {
      if (z >= 8) {
        m = 3;
        z = 1;
      } else {
        z *= 2;
      }
    } else if (m == 3) {
      if (z >= 256) return false;
      z *= 2;
    } else {
      return false;
    }
  }
  *mode = m;
  *zoom = z;
  return true;
}

/** The cursor's new origin coordinate at the same relative place in a view of another size. */
int KeepRelative(int cursor, int origin, int oldSize, int newSize) {
  return (int)(cursor - (int64_t)(cursor - origin) * newSize / oldSize);
}
}  // namespace

int CanZoom(int mode, int zoom, int in) { return ZoomStep(in, &mode, &zoom) ? 1 : 0; }

int SetViewMode(int w, int mode, int zoom) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd || !e->view) return 1;
  EditView* v = e->view;
  int oldMode = v->viewMode, oldZoom = v->zoom;
  if (mode == oldMode && zoom == oldZoom) return 2;
  // Modes below 1 are refused as well: they would reach the drawing code as an unknown view.
  if (mode < 1 || mode > VIEW_ZOOM_OUT || (mode > 3 && mode < VIEW_ZOOM_IN)) return 3;
  if (mode >= VIEW_ZOOM_IN) {
    int m = oldMode, z = oldZoom;
    if (!ZoomStep(mode == VIEW_ZOOM_IN, &m, &z)) return 5;
    mode = m;
    zoom = z;
  } else if (!ZoomValid(mode, zoom)) {
    return 4;
  }
  bool finer = mode < oldMode || (mode == oldMode && (mode == 1 ? zoom > oldZoom : zoom < oldZoom));
  int oldW = std::max(1, v->cellsX - 1), oldH = std::max(1, v->cellsY - 1);
  e->ready = 0;
  v->viewMode = mode;
  v->zoom = zoom;
  if (ResizeEditBuffers(w, e->clientW, e->clientH, 1)) return 6;
  SetWndTitles(w + 1);
  if (v->cursorX < 0 || v->cursorY < 0) return 0;  // no cursor: there is no place to keep in view
  v->originX = KeepRelative(v->cursorX, v->originX, oldW, v->cellsX);
  v->originY = KeepRelative(v->cursorY, v->originY, oldH, v->cellsY);
  if (!finer) {
    v->originX = std::max(0, std::min(v->originX, 65536 - v->cellsX));
    v->originY = std::max(0, std::min(v->originY, 65536 - v->cellsY));
    v->subX = v->subY = 0;
  }
  GotoPos(w, v->cursorX, v->cursorY, v->level);
  return 0;
}

int ZoomIn(int w) { return SetViewMode(w, VIEW_ZOOM_IN, 0); }
int ZoomOut(int w) { return SetViewMode(w, VIEW_ZOOM_OUT, 0); }

int ViewModeMenuId(int mode, int zoom) {
  static const int kMode1[] = {1, 2, 4, 6, 8};  // items 348 down to 344
  if (mode == 1) {
    for (int i = 0; i < 5; i++)
      if (kMode1[i] == zoom) return 348 - i;
    return -1;
  }
  if ((mode == 2 || mode == 3) && ZoomValid(mode, zoom)) {
    int step = 0;
    while ((1 << step) != zoom) step++;
    return (mode == 2 ? 349 : 353) + step;
  }
  return -1;
}

namespace {
void CentreOnNext(int (*next)(int*, int*, int*, int)) {
  int w = GetActiveEditWnd();
  EditView* v = GetEditView(w);
  if (!v) return;
  int x = v->cursorX, y = v->cursorY, z = v->level;
  if (next(&x, &y, &z, 1)) GotoPos(w, x, y, z);
}
}  // namespace

void CentreOnNextInfo() { CentreOnNext(InfoFindNext); }
void CentreOnNextLog() { CentreOnNext(NextLogPunkt); }

int SetSigElemAtCursor(int x, int y, int z, int state) {
  int track = 0;
  int dep = FindDepAtPos(x, y, z, &track);
  if (dep > 0) {
    int nr = GetDepGlSigAnl(dep, track);
    if (nr <= 0) return 1;  // none, or two different ones: no single installation to set
    return SetSigElemState(-1, nr, 0, state) ? 3 : 0;
  }
  return SetSigElemState(x, y, z, state) ? 3 : 0;
}
