/** @file viewnav.cpp View navigation: cursor steps, scrolling, paging, jumps and level changes. */
#include "views/viewnav.h"

#include <algorithm>

#include "platform/hookwire.h"
#include "platform/nu.h"
#include "ui/wndslots.h"
#include "views/anim.h"
#include "views/blockmark.h"
#include "views/pixmap.h"
#include "views/poshist.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/statusbar.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

const int kRasterEnd = 65536;  // one past the last cell of an axis
StartPosFn gStartPos = nullptr;

int Zoom(const EditView& v) { return v.zoom > 0 ? v.zoom : 1; }

/** The highest origin that still fills a view of n cells. */
int MaxOrigin(int n) { return std::max(0, kRasterEnd - n); }

int ClientW(int w) {
  EditWin* e = GetEditWin(w);
  return e ? e->clientW : 0;
}
int ClientH(int w) {
  EditWin* e = GetEditWin(w);
  return e ? e->clientH : 0;
}

void ClearReady(int w) {
  if (EditWin* e = GetEditWin(w)) e->ready = 0;
}

/** Scroll bars follow the cursor; the cursor field shows it when w is the active window. */
void AfterMove(int w) {
  const EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (v && e && e->hwnd) {
    NuSetScrollPos(e->hwnd, SB_HORZ, v->cursorX, TRUE);
    NuSetScrollPos(e->hwnd, SB_VERT, v->cursorY, TRUE);
  }
  if (w == GetActiveView()) ShowCursorPos(0);
}

void RedrawWhole(int w) {
  if (ClientW(w) > 0 && ClientH(w) > 0) RedrawWinArea(w, 0, 0, ClientW(w) - 1, ClientH(w) - 1);
}

/** After a level change or a jump a shown block that follows the window's level is drawn anew. */
void ReshowBlock() {
  if (BlockMode(3) == 1 && GetBlock(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0) {
    BlockMode(0);
    BlockMode(1);
  }
}

/** One axis of a single step in the cells and track-plan views: the scroll it asks for (-1, 0, 1). */
int StepAxis(int* c, int origin, int cells, int d) {
  int m = cells / 10;
  if (d > 0 && *c < 65535) {
    ++*c;
    return *c >= origin + cells - m ? 1 : 0;
  }
  if (d < 0 && *c > 0) {
    --*c;
    return *c < origin + m ? -1 : 0;
  }
  return 0;
}

/** Whether a step by d on an axis at c moves the cursor. */
bool Moves(int c, int d) { return (d > 0 && c < 65535) || (d < 0 && c > 0); }

/** A single step in the pixel map along one axis (d = 1 or -1); x says which axis. */
void PixStep(int w, EditView& v, bool x, int d) {
  int zoom = Zoom(v);
  int& c = x ? v.cursorX : v.cursorY;
  int origin = x ? v.originX : v.originY;
  int last = (x ? ClientW(w) : ClientH(w)) - 1;
  int to = d > 0 ? (c >= kRasterEnd - zoom ? kRasterEnd - zoom : c + zoom) : (c >= zoom ? c - zoom : 0);
  // At the raster's end the cursor stays, but the view is still brought to it below.
  if (to != c) {
    HistPush(w);
    c = to;
  }
  if (d > 0 && last >= 0 && c >= origin + last * zoom) {
    int n = (c - origin) / zoom - last;
    if (n > 0) x ? ScrollPixRight(w, n) : ScrollPixDown(w, n);
  } else if (d < 0 && c < origin) {
    int n = (origin - c) / zoom;
    if (n > 0) x ? ScrollPixLeft(w, n) : ScrollPixUp(w, n);
  }
}

/** A single step of the cursor keys. */
int CursorStep(int w, int dx, int dy) {
  EditView* v = GetEditView(w);
  if (!v) return 1;
  if (v->viewMode == 3) {
    if (dx) PixStep(w, *v, true, dx);
    if (dy) PixStep(w, *v, false, dy);
  } else {
    if (!Moves(v->cursorX, dx) && !Moves(v->cursorY, dy)) return 1;
    HistPush(w);
    int sx = StepAxis(&v->cursorX, v->originX, v->cellsX, dx);
    int sy = StepAxis(&v->cursorY, v->originY, v->cellsY, dy);
    if (sx || sy) ScrollSubCell(w, 32 * sx, 16 * sy);
  }
  AfterMove(w);
  return 1;
}

/** One axis of `ScrollSubCell`: the new offset and the cell carry, dropped and zeroed at the raster's ends. */
void SubCellAxis(int sub, int d, int unit, int origin, int cells, int* nsub, int* carry) {
  int n = sub - d, c = 0;
  // Steps of more than one cell are not asked for; whatever comes, one carry at most.
  if (n >= unit) {
    n = std::min(n - unit, unit - 1);
    c = -1;
  } else if (n < 0) {
    n = std::max(n + unit, 0);
    c = 1;
  }
  if (c == 1 && origin + 1 > kRasterEnd - cells) c = 0;
  if (c == -1 && origin < 1) c = 0;
  if (origin + c == 0 || origin + c >= kRasterEnd - cells) n = 0;
  *nsub = n;
  *carry = c;
}

/** Common part of the page steps on one axis of the cells and track-plan views. */
struct PageAxis {
  int* cursor;
  int* origin;
  int* sub;
  int cells;
  int client;  // pixels across the axis
};

/**
 * Moves cursor and origin by step (forward d = 1, back d = -1) and redraws: a shift of the buffer
 * and the uncovered strip in the track plan, the whole window otherwise.
 */
void PageCells(int w, EditView& v, const PageAxis& a, int step, int d, bool x) {
  ClearReady(w);
  int shift = v.viewMode == 2 ? (16 / Zoom(v)) * step : 0;
  // A clamp at either end moves the view by less than the step: then everything is drawn anew.
  auto clamp = [&shift](int* c, int lo, int hi) {
    if (*c < lo || *c > hi) {
      *c = std::clamp(*c, lo, hi);
      shift = 0;
    }
  };
  *a.cursor += d * step;
  *a.origin += d * step;
  clamp(a.cursor, 0, 65535);
  clamp(a.origin, 0, MaxOrigin(a.cells));
  if (d < 0 && *a.origin == 0) *a.sub = 0;
  AfterMove(w);
  if (shift > a.client - 8) shift = 0;
  RebuildAnim(w, -1, 0, 0, 0);
  if (shift <= 0) {
    RedrawWhole(w);
    return;
  }
  int W = ClientW(w), H = ClientH(w);
  // Forward moves the content back (left or up) and uncovers the far edge.
  int s = d > 0 ? -shift : shift;
  ScrollBuf(w, x ? s : 0, x ? 0 : s);
  int from = d > 0 ? a.client - shift : 0, to = d > 0 ? a.client - 1 : shift - 1;
  if (x) RedrawWinArea(w, from, 0, to, H - 1);
  else RedrawWinArea(w, 0, from, W - 1, to);
}

/** A page step on one axis: x or y, forward or back. */
void Page(int w, int grid, bool x, int d) {
  EditView* v = GetEditView(w);
  if (!v) return;
  HistPush(w);
  int step;
  if (grid) {
    RasterGrid g;
    GetRasterGrid(&g);
    step = std::max(0, x ? g.majorX : g.majorY);
  } else {
    step = x ? PageStepX(w) : PageStepY(w);
  }
  if (v->viewMode == 3) {
    if (x) d > 0 ? PixPageRight(w, step) : PixPageLeft(w, step);
    else d > 0 ? PixPageDown(w, step) : PixPageUp(w, step);
    AfterMove(w);
    return;
  }
  PageAxis a = x ? PageAxis{&v->cursorX, &v->originX, &v->subX, v->cellsX, ClientW(w)}
                 : PageAxis{&v->cursorY, &v->originY, &v->subY, v->cellsY, ClientH(w)};
  PageCells(w, *v, a, step, d, x);
}

/** The origin of one axis after a jump to c: kept unless c lies in an edge band or outside the view. */
int Recentre(int c, int origin, int cells) {
  int e = cells / 8, h = cells / 2;
  if (c < origin + e + 1) return std::max(0, c - h);
  if (c >= origin + cells - e - 1) return std::max(0, std::min(c - h + 1, MaxOrigin(cells)));
  return origin;
}

/** A level change: the cursor field, the animated cells, the whole window and the block frame. */
int ChangeLevel(int w, int d) {
  EditView* v = GetEditView(w);
  if (!v || (d > 0 && v->level >= 0) || (d < 0 && v->level < -3)) return 1;
  HistPush(w);
  v->level += d;
  if (w == GetActiveView()) ShowCursorPos(0);
  RebuildAnim(w, -1, 0, 0, 0);
  RedrawWhole(w);
  ReshowBlock();
  return 0;
}

}  // namespace

int CursorRight(int w) { return CursorStep(w, 1, 0); }
int CursorLeft(int w) { return CursorStep(w, -1, 0); }
int CursorDown(int w) { return CursorStep(w, 0, 1); }
int CursorUp(int w) { return CursorStep(w, 0, -1); }

void StepCursor(int w, int dx, int dy) {
  dx = std::clamp(dx, -1, 1);
  dy = std::clamp(dy, -1, 1);
  if (dx || dy) CursorStep(w, dx, dy);
}

int ScrollSubCell(int w, int dx, int dy) {
  EditView* v = GetEditView(w);
  if (!v) return 0;
  int nx, cx, ny, cy;
  SubCellAxis(v->subX, dx, 32, v->originX, v->cellsX, &nx, &cx);
  SubCellAxis(v->subY, dy, 16, v->originY, v->cellsY, &ny, &cy);
  int dsx = v->subX - nx, dsy = v->subY - ny;
  if (!cx && !cy && !dsx && !dsy) return 0;
  v->originX += cx;
  v->originY += cy;
  v->subX = nx;
  v->subY = ny;
  int zoom = Zoom(*v), sx, sy;
  if (v->viewMode == 1) {
    sx = (-32 * cx - dsx) * zoom;
    sy = (-16 * cy - dsy) * zoom;
  } else {
    sx = (-16 * cx - dsx) / zoom;
    sy = (-16 * cy - dsy) / zoom;
  }
  if (sx || sy) {
    ClearReady(w);
    ScrollBuf(w, sx, sy);
  }
  int lastX = v->originX + v->cellsX - 1, lastY = v->originY + v->cellsY - 1;
  if (cx) {
    int col = cx > 0 ? lastX : v->originX;
    RebuildAnim(w, col, v->originY, col, lastY);
  }
  if (cy) {
    int row = cy > 0 ? lastY : v->originY;
    RebuildAnim(w, v->originX, row, lastX, row);
  }
  int W = ClientW(w), H = ClientH(w);
  if (sx > 0) RedrawWinArea(w, 0, 0, std::min(sx, W) - 1, H - 1);
  else if (sx < 0) RedrawWinArea(w, std::max(0, W + sx), 0, W - 1, H - 1);
  if (sy > 0) RedrawWinArea(w, 0, 0, W - 1, std::min(sy, H) - 1);
  else if (sy < 0) RedrawWinArea(w, 0, std::max(0, H + sy), W - 1, H - 1);
  return std::abs(cy) << 8 | std::abs(cx);
}

int ScrollCellRight(int w) { return ScrollSubCell(w, 32, 0) & 0xFF; }
int ScrollCellLeft(int w) { return ScrollSubCell(w, -32, 0) & 0xFF; }
int ScrollCellDown(int w) { return ScrollSubCell(w, 0, 16) >> 8 & 0xFF; }
int ScrollCellUp(int w) { return ScrollSubCell(w, 0, -16) >> 8 & 0xFF; }

int PageStepX(int w) {
  const EditView* v = GetEditView(w);
  if (!v || v->viewMode == 3) return 0;
  int n = std::max(0, v->cellsX - 1);
  return v->viewMode == 2 ? n / 2 : n;
}

int PageStepY(int w) {
  const EditView* v = GetEditView(w);
  if (!v || v->viewMode == 3) return 0;
  int n = std::max(0, v->cellsY - 1);
  return v->viewMode == 2 ? n / 2 : n;
}

void PageRight(int w, int grid) { Page(w, grid, true, 1); }
void PageLeft(int w, int grid) { Page(w, grid, true, -1); }
void PageDown(int w, int grid) { Page(w, grid, false, 1); }
void PageUp(int w, int grid) { Page(w, grid, false, -1); }

int GotoPos(int w, int x, int y, int z) {
  EditView* v = GetEditView(w);
  if (!v || x < 0 || x > 65535 || y < 0 || y > 65535 || z < -4 || z > 0) return 0;
  HistPush(w);
  if (v->viewMode == 3) {
    PixCentre(w, &x, &y);
  } else {
    ClearReady(w);
    v->originX = Recentre(x, v->originX, v->cellsX);
    v->originY = Recentre(y, v->originY, v->cellsY);
  }
  v->subX = v->subY = 0;
  v->cursorX = x;
  v->cursorY = y;
  v->level = z;
  AfterMove(w);
  RebuildAnim(w, -1, 0, 0, 0);
  RedrawWhole(w);
  ReshowBlock();
  return 1;
}

StartPosFn SetStartPosHook(StartPosFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  StartPosFn old = gStartPos;
  gStartPos = fn;
  return old;
}

void GotoStartPos(int w) {
  const EditView* v = GetEditView(w);
  if (!v) return;
  int x = 32768, y = 32768, z = 0;
  if (gStartPos) gStartPos(&x, &y, &z);
  if (v->cursorX != x || v->cursorY != y || v->level != z) GotoPos(w, x, y, z);
}

void SetCursorXY(int w, int x, int y) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e || !e->hwnd) return;
  if ((x == v->cursorX && y == v->cursorY) || x < 0 || x > 65535 || y < 0 || y > 65535) return;
  HistPush(w);
  v->cursorX = x;
  v->cursorY = y;
  AfterMove(w);
}

int LevelUp(int w) { return ChangeLevel(w, 1); }
int LevelDown(int w) { return ChangeLevel(w, -1); }
