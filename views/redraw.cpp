/** @file redraw.cpp Redraw requests of the edit windows and the locked pixel-buffer writers. */
#include "views/redraw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/farben.h"
#include "network/netz.h"
#include "network/sig.h"
#include "objects/info.h"
#include "objects/log.h"
#include "platform/nu.h"
#include "platform/nulock.h"
#include "network/dispflags.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/pixcolor.h"
#include "views/render.h"
#include "views/viewrec.h"

namespace {

int gInfoMarkers = 1;
int gLogMarkers = 1;

/** The window's state when the slot holds a window; null otherwise. */
EditWin* Win(int w) {
  EditWin* e = GetEditWin(w);
  return e && e->hwnd && e->view ? e : nullptr;
}

bool IsSeeThrough(CellCode c) { return c == CC_SEE1 || c == CC_SEE2; }

/** Plan line colour of a track or element code by its range; the flag picks the reserved colours. */
uint32_t PlanLineColour(CellCode* code) {
  static const CellCode kTop[] = {0x0FFF, 0x17FF, 0x1FFF, 0x31FF};
  static const int kFree[] = {48, 66, 67, 68, 185};
  static const int kReserved[] = {56, 69, 70, 71, 186};
  bool reserved = (*code & CC_FLAG) != 0;
  *code &= ~CC_FLAG;
  int k = 0;
  while (k < 4 && *code > kTop[k]) k++;
  return GetFarbe(reserved ? kReserved[k] : kFree[k]);
}

/**
 * Runs fn(buffer, width, height) under lock B when the window has its buffer; the buffer size is
 * checked against the client size, so a window being rebuilt is left alone. 1 when fn ran.
 */
template <class Fn>
int WithBuf(int w, Fn fn) {
  EditWin* e = GetEditWin(w);
  if (!e) return 0;
  NuEnterLock(&e->lockB);
  int ran = 0;
  if (e->pixBuf && e->clientW > 0 && e->clientH > 0 && e->pixCount == e->clientW * e->clientH) {
    ran = fn(e->pixBuf, e->clientW, e->clientH) ? 1 : 0;
    if (ran) e->dirty = 1;
  }
  NuLeaveLock(&e->lockB);
  return ran;
}

/** First value of lo, lo + step, ... that is at least 0, as a 64-bit value. */
int64_t FirstInside(int64_t lo, int step) { return lo >= 0 ? lo : lo + (-lo + step - 1) / step * step; }

}  // namespace

int GetInfoMarkersOn() { return gInfoMarkers; }
void SetInfoMarkersOn(int on) { gInfoMarkers = on ? 1 : 0; }
int GetLogMarkersOn() { return gLogMarkers; }
void SetLogMarkersOn(int on) { gLogMarkers = on ? 1 : 0; }

int CellMarkerFlags(int x, int y, int z) {
  int flags = gInfoMarkers && GetInfoLen(x, y, z) ? 1 : 0;
  if (gLogMarkers) {
    const LogRec* log = FindLog(x, y, z);
    if (log) flags |= (log->flags & 0x10) ? 4 : 2;
  }
  return flags;
}

void GridToPixel(int w, POINT* p) {
  EditWin* e = Win(w);
  if (!e) {
    p->x = p->y = -1;
    return;
  }
  const EditView& v = *e->view;
  int z = v.zoom > 0 ? v.zoom : 1;
  auto conv = [&](LONG c, int origin, int cell, int sub) -> LONG {
    if (c == -1) return -1;
    switch (v.viewMode) {
      case 2: return ((c - origin) * 16 + sub) / z;
      case 3: return (c - origin) / z;
      default: return ((c - origin) * cell + sub) * z;
    }
  };
  p->x = conv(p->x, v.originX, 32, v.subX);
  p->y = conv(p->y, v.originY, 16, v.subY);
}

int EditWinLevel(int w) {
  EditWin* e = Win(w);
  return e ? e->view->level : 0;
}

void RedrawAt(int x, int y, int z, int flags) {
  if (x < 0 || x > NETZ_XY_MAX || y < 0 || y > NETZ_XY_MAX || z < NETZ_Z_MIN || z > NETZ_Z_MAX) return;
  RedrawBodies body;
  GetRedrawBodies(&body);
  int v = z - 1;  // the visible level and its code, found for the first window that shows the cell
  CellCode c = CC_EMPTY;
  int markers = -1;  // looked up for the first cells view only
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = Win(w);
    if (!e || !e->ready || e->view->level < z) continue;
    const EditView& vw = *e->view;
    // Whether the view shows the cell at all is asked first: most windows show few of the cells asked for.
    if (vw.viewMode == 1) {
      if (!(flags & RD_CELLS)) continue;
      if (x < vw.originX - 1 || x >= vw.originX + vw.cellsX || y < vw.originY - 1 || y >= vw.originY + vw.cellsY)
        continue;
    } else if (vw.viewMode == 2) {
      if (!(flags & RD_PLAN)) continue;
      if (x < vw.originX || x >= vw.originX + vw.cellsX || y < vw.originY || y >= vw.originY + vw.cellsY) continue;
    } else if (vw.viewMode != 3 || !(flags & RD_PIXMAP)) {
      continue;
    }
    int level = NetzViewLevel(w, x, y, z);
    if (level == -5) continue;
    if (v < z) {
      v = z;
      while (v > NETZ_Z_MIN && IsSeeThrough(GetNetz(x, y, v))) v--;
      c = GetNetz(x, y, v);
    }
    int zoom = vw.zoom > 0 ? vw.zoom : 1;
    if (vw.viewMode == 1) {
      if (markers < 0) markers = CellMarkerFlags(x, y, v);
      int py = ((y - vw.originY) * 16 + vw.subY) * zoom;
      int px = ((x - vw.originX) * 32 + vw.subX) * zoom;
      if (py <= e->clientH) body.composeCell(w, px, py, x, y, level, v, markers);
    } else if (vw.viewMode == 2) {
      int py = ((y - vw.originY) * 16 + vw.subY) / zoom;
      int px = ((x - vw.originX) * 16 + vw.subX) / zoom;
      CellCode code = c;
      int sig = 0;
      uint32_t colour = PlanCellLook(x, y, v, &code, &sig, 0);
      body.planCell(w, px, py, v, x, y, PIX_TRANSPARENT, colour, sig, code);
    } else {
      body.pixCell(w, x, y, c, v);
    }
  }
}

uint32_t PlanCellLook(int x, int y, int v, CellCode* code, int* sigState, uint32_t prevColour) {
  CellCode c = *code;
  uint32_t colour = prevColour;
  const bool train = c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST;
  if (train) *code = GetZugCellCode(x, y, v, c);
  if (train && GetSimDisplay()) {
    colour = GetFarbe(GetFollowMode() != 0 && IsSelZugCell(x, y, v) ? 57 : 49);
  } else {
    c = *code;  // without the trains drawn a train's cell looks as the code under it does
    if (c == CC_EMPTY) colour = GetFarbe(v == 0 ? 132 : 178);
    else if (c < CC_FLAG_LIMIT) colour = PlanLineColour(code);
  }
  int type = SigElemType(*code);
  *sigState = type >= 1 && type <= 4 ? GetSigElemState(x, y, v, nullptr, 1) : 0;
  return colour;
}

void RedrawAround(int x, int y, int z) {
  int low = y - 12 > 0 ? y - 12 : 0;
  int high = std::min(y + 1, NETZ_XY_MAX);
  RedrawAt(x, y, z, RD_ALL);
  for (int r = y - 1; r >= low; r--) RedrawAt(x, r, z, RD_CELLS);
  if (y < NETZ_XY_MAX) RedrawAt(x, y + 1, z, RD_CELLS);
  if (x >= 1)
    for (int r = high; r >= low; r--) RedrawAt(x - 1, r, z, RD_CELLS);
  if (x < NETZ_XY_MAX)
    for (int r = high; r >= low; r--) RedrawAt(x + 1, r, z, RD_CELLS);
}

void RedrawWindows(int flags) {
  if ((flags & 1) && hMainWnd) {
    NuInvalidateRect(hMainWnd, nullptr, TRUE);
    NuUpdateWindow(hMainWnd);
  }
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = Win(w);
    if (!e) continue;
    int mode = e->view->viewMode;
    if (!((flags & 2) || ((flags & 4) && mode == 1) || ((flags & 8) && mode == 2))) continue;
    RedrawWinArea(w, 0, 0, e->clientW - 1, e->clientH - 1);
    NuInvalidateRect(e->hwnd, nullptr, FALSE);
    NuUpdateWindow(e->hwnd);
  }
}

void MarkLabelWnds() {
  // The element-label flags are the display setting (options key "ObjTxte").
  const uint32_t flags = GetObjTxte(nullptr);
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = Win(w);
    if (!e) continue;
    int mode = e->view->viewMode;
    if ((mode == 1 && (flags & 0x40)) || (mode == 2 && (flags & 0x80))) e->dirty = 1;
  }
}

void ClearEditWnds() {
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = Win(w);
    if (!e) continue;
    HDC dc = e->wndDC ? e->wndDC : NuGetDC(e->hwnd);
    if (!dc) continue;
    RECT r;
    NuGetClientRect(e->hwnd, &r);
    HBRUSH b = NuCreateSolidBrush(GetFarbeTN(131));
    if (b) {
      NuFillRect(dc, &r, b);
      NuDeleteObject(b);
    }
    if (dc != e->wndDC) NuReleaseDC(e->hwnd, dc);
  }
}

void PutBufPixel(int w, int x, int y, uint32_t v) {
  // The GUI thread is the buffer's only writer: a pixel that holds v already needs neither the lock (a render
  // thread that finds it taken skips its frame) nor a frame. The pixel maps ask this for every cell a train steps
  // within.
  if (const EditWin* e = GetEditWin(w); e && e->pixBuf && e->pixCount == e->clientW * e->clientH && x >= 0 &&
                                        x < e->clientW && y >= 0 && y < e->clientH &&
                                        e->pixBuf[(size_t)(e->clientH - 1 - y) * e->clientW + x] == v)
    return;
  WithBuf(w, [&](uint32_t* buf, int W, int H) {
    if (x < 0 || x >= W || y < 0 || y >= H) return false;
    buf[(H - 1 - y) * W + x] = v;
    return true;
  });
}

void BufLineV(int w, int x, int y1, int y2, uint32_t v, int step) {
  if (step < 1) step = 1;
  WithBuf(w, [&](uint32_t* buf, int W, int H) {
    if (x < 0 || x >= W) return false;
    int64_t hi = std::min<int64_t>(std::max(y1, y2), H - 1);
    bool wrote = false;
    for (int64_t y = FirstInside(std::min(y1, y2), step); y <= hi; y += step) {
      buf[(H - 1 - y) * W + x] = v;
      wrote = true;
    }
    return wrote;
  });
}

void BufLineH(int w, int x1, int y, int x2, uint32_t v, int step) {
  if (step < 1) step = 1;
  WithBuf(w, [&](uint32_t* buf, int W, int H) {
    if (y < 0 || y >= H) return false;
    int64_t hi = std::min<int64_t>(std::max(x1, x2), W - 1);
    uint32_t* row = buf + (int64_t)(H - 1 - y) * W;
    bool wrote = false;
    for (int64_t x = FirstInside(std::min(x1, x2), step); x <= hi; x += step) {
      row[x] = v;
      wrote = true;
    }
    return wrote;
  });
}

void BufFillRect(int w, int left, int top, int right, int bottom, uint32_t v) {
  WithBuf(w, [&](uint32_t* buf, int W, int H) {
    int l = std::max(left, 0), t = std::max(top, 0);
    int r = std::min(right, W - 1), b = std::min(bottom, H - 1);
    if (l > r || t > b) return false;
    for (int y = t; y <= b; y++) std::fill(buf + (H - 1 - y) * W + l, buf + (H - 1 - y) * W + r + 1, v);
    return true;
  });
}

void ScrollBuf(int w, int dx, int dy) {
  if (!dx && !dy) return;
  EditWin* e = GetEditWin(w);
  if (!e) return;
  NuEnterLock(&e->lockB);
  int W = e->clientW, H = e->clientH;
  if (e->pixBuf && W > 0 && H > 0 && e->pixCount == W * H && dx > -W && dx < W && dy > -H && dy < H) {
    // Rows are stored bottom-up: moving down lowers the index by a row, moving right raises it by one.
    int64_t off = (int64_t)dx - (int64_t)dy * W;
    int64_t n = (int64_t)W * H;
    if (off > 0) memmove(e->pixBuf + off, e->pixBuf, (size_t)(n - off) * 4);
    else memmove(e->pixBuf, e->pixBuf - off, (size_t)(n + off) * 4);
  }
  NuLeaveLock(&e->lockB);
}
