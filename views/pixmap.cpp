/** @file pixmap.cpp The pixel map: colour classes, their merge, pixel and rectangle drawing, scrolling and the export hooks. */
#include "views/pixmap.h"

#include <algorithm>
#include <vector>

#include "graphics/farben.h"
#include "graphics/hgr.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "views/blockmark.h"
#include "sim/zugadmin.h"
#include "views/pixcolor.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

const int64_t kRasterEnd = NETZ_XY_MAX + 1;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

int EmptyOf(int level) { return level == 0 ? PIXC_EMPTY0 : PIXC_EMPTYU; }
int ClampZoom(int z) { return z < 1 ? 1 : z > 256 ? 256 : z; }

/**
 * What the drawing of one window (or of the picture export) goes by: the view, its size, and the
 * grid and the block mark as they stand, read once per drawing.
 */
struct Ctx {
  int zoom = 1;
  int ox = 0, oy = 0;
  int level = 0;
  int hidden = 0;
  int width = 0, height = 0;
  int followed = 0;
  int trains = 1;     // 0: the window shows the code under a train, as the drawing flag is off
  int seeThrough = 1; // 0: see-through cells are empty ground, not looked through (the picture export)
  RasterGrid grid{};  // shown = 0 when the grid is off or not wanted
  int block = 0;      // the block mark counts on the view's level
  int bz1 = 0, bz2 = 0;
  int64_t bpx1 = 0, bpy1 = 0, bpx2 = 0, bpy2 = 0;  // its edges in pixels
};

/** Reads the grid and the block mark into c once its view values are set. */
void ReadMarks(Ctx* c, int useGrid) {
  c->followed = GetFollowMode() != 0;
  c->grid = RasterGrid{};
  if (useGrid) GetRasterGrid(&c->grid);
  c->block = 0;
  if (BlockMode(3) != 1) return;
  int x1, y1, z1, x2, y2, z2;
  GetBlock(&x1, &y1, &z1, &x2, &y2, &z2);
  c->bz1 = std::min(z1, z2);
  c->bz2 = std::max(z1, z2);
  if (c->level < c->bz1 || c->level > c->bz2) return;
  c->block = 1;
  c->bpx1 = FloorDiv((int64_t)std::min(x1, x2) - c->ox, c->zoom);
  c->bpx2 = FloorDiv((int64_t)std::max(x1, x2) - c->ox, c->zoom);
  c->bpy1 = FloorDiv((int64_t)std::min(y1, y2) - c->oy, c->zoom);
  c->bpy2 = FloorDiv((int64_t)std::max(y1, y2) - c->oy, c->zoom);
}

/** The context of window w; false for a bad slot. */
bool WinCtx(int w, Ctx* c) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e) return false;
  c->zoom = ClampZoom(v->zoom);
  c->ox = v->originX;
  c->oy = v->originY;
  c->level = v->level;
  c->hidden = v->symbolsShown ? 0 : 1;
  c->trains = GetSimDisplay();
  c->width = e->clientW;
  c->height = e->clientH;
  ReadMarks(c, 1);
  return true;
}

/** The window's state when it can be drawn into. */
EditWin* DrawableWin(int w) {
  EditWin* e = GetEditWin(w);
  return e && e->hwnd && e->view && e->pixBuf && e->clientW > 0 && e->clientH > 0 ? e : nullptr;
}

/**
 * The grid line class of the band of zoom cells from cell c on one axis: a spacing counts from
 * 4 x zoom, and a line anywhere in the band marks the band's pixel. The whole band, not only its
 * first cell: the area redraw draws a line for every cell row and column it covers, so a line off
 * the zoom's multiples lands in a band's pixel; a pixel painted alone (a cell or block redraw) must
 * show the same, or such a line would vanish in patches wherever a cell beside it changes.
 */
int BandGrid(int64_t c, int zoom, int origin, int major, int minor) {
  if (c < 0 || c >= kRasterEnd) return 0;
  auto hit = [&](int s) {
    if (s < 4 * zoom) return false;
    int64_t m = FloorMod(c - origin, s);
    return m == 0 || m > s - zoom;
  };
  if (hit(major)) return PIXC_MAJOR;
  if (hit(minor)) return PIXC_MINOR;
  return 0;
}

/** `PixGridClass` on a context; (x, y) any cell of the pixel. */
int GridClass(const Ctx& c, int x, int y, int z) {
  int64_t px = FloorDiv((int64_t)x - c.ox, c.zoom), py = FloorDiv((int64_t)y - c.oy, c.zoom);
  if (c.block && z >= c.bz1 && z <= c.bz2) {
    if (((px == c.bpx1 || px == c.bpx2) && py >= c.bpy1 && py <= c.bpy2) ||
        ((py == c.bpy1 || py == c.bpy2) && px >= c.bpx1 && px <= c.bpx2))
      return PIXC_BLOCK;
  }
  if (c.grid.shown) {
    int64_t bx = c.ox + px * c.zoom, by = c.oy + py * c.zoom;
    int k = BandGrid(bx, c.zoom, c.grid.originX, c.grid.majorX, c.grid.minorX);
    if (k) return k;
    k = BandGrid(by, c.zoom, c.grid.originY, c.grid.majorY, c.grid.minorY);
    if (k) return k;
  }
  return EmptyOf(z);
}

/** The code shown at (x, y) from level *z: see-through cells are looked through; *z becomes its level. */
CellCode Visible(int x, int y, int* z, CellCode code) {
  while ((code == CC_SEE1 || code == CC_SEE2) && *z > NETZ_Z_MIN) code = GetNetz(x, y, --*z);
  return code;
}

/** The class of a code seen at (x, y, vz) through a view of the level's ground flag, with the followed train. */
int ShownClass(const Ctx& c, CellCode code, int x, int y, int vz, int ground) {
  if (!c.trains && code >= CC_ZUG_FIRST && code <= CC_ZUG_LAST) code = GetZugCellCode(x, y, vz, code);
  int k = CodePixClass(code, c.hidden, ground);
  if (k == PIXC_TRAIN && c.followed && IsSelZugCell(x, y, vz)) k = PIXC_SELZUG;
  return k;
}

/** The top-left cell of the pixel holding (x, y). */
int64_t BlockStart(int64_t v, int origin, int zoom) { return v - FloorMod(v - origin, zoom); }

/**
 * `PixCellClass` on a context. A window looks through see-through cells here as the area redraw
 * does, so that a redraw request of one cell paints the pixel the area redraw painted.
 */
int CellClass(const Ctx& c, int x, int y, int z, int* trainX = nullptr, int* trainY = nullptr) {
  int ground = z == 0 ? 1 : 0;
  int64_t bx = BlockStart(x, c.ox, c.zoom), by = BlockStart(y, c.oy, c.zoom);
  int64_t xe = std::min<int64_t>(bx + c.zoom, kRasterEnd), ye = std::min<int64_t>(by + c.zoom, kRasterEnd);
  int cls = EmptyOf(z);
  for (int row = (int)std::max<int64_t>(by, 0); row < ye; row++) {
    int xx = (int)std::max<int64_t>(bx, 0);
    while (xx < xe) {
      int cx = xx;
      CellCode code = NetzScanCell(&xx, row, z);
      if (code == CC_EMPTY) continue;
      int vz = z;
      if (c.seeThrough) code = Visible(cx, row, &vz, code);
      const int k = ShownClass(c, code, cx, row, vz, ground);
      if (trainX && (k == PIXC_TRAIN || k == PIXC_SELZUG) && *trainX < 0) *trainX = cx, *trainY = row;
      cls = PixClassMerge(cls, k, ground);
      if (cls == PIXC_SELZUG) return cls;
    }
  }
  if (IsPixEmpty(cls)) return GridClass(c, (int)std::max<int64_t>(bx, 0), (int)std::max<int64_t>(by, 0), z);
  return cls;
}

/** The zoom-1 pixel of a cell on a context. */
void DrawCell(int w, const Ctx& c, int x, int y, int z, CellCode code, int region) {
  int cls = ShownClass(c, code, x, y, z, z == 0 ? 1 : 0);
  uint32_t colour;
  if (IsPixEmpty(cls)) {
    int g = GridClass(c, x, y, z);
    if (!IsPixEmpty(g)) {
      colour = GetFarbe(g);
    } else {
      colour = PixBgSample(x, y);
      if (colour == PIX_TRANSPARENT) {
        if (region) return;
        colour = GetFarbe(EmptyOf(c.level));  // the colour the region fill would give
      }
    }
  } else {
    colour = GetFarbe(cls);
  }
  PutBufPixel(w, x - c.ox, y - c.oy, colour);
}

void DrawBlock(int w, const Ctx& c, int x, int y, int z) {
  int cls = CellClass(c, x, y, z);
  uint32_t colour = GetFarbe(cls);
  if (IsPixEmpty(cls)) {
    uint32_t bg = PixBgSample((int)BlockStart(x, c.ox, c.zoom), (int)BlockStart(y, c.oy, c.zoom));
    if (bg != PIX_TRANSPARENT) colour = bg;
  }
  PutBufPixel(w, (int)FloorDiv((int64_t)x - c.ox, c.zoom), (int)FloorDiv((int64_t)y - c.oy, c.zoom), colour);
}

/** Grid lines and block edges over the pixel rectangle; cells cx1..cx2, cy1..cy2 are the ones it covers. */
void DrawMarks(int w, const Ctx& c, int px1, int py1, int px2, int py2, int64_t cx1, int64_t cy1, int64_t cx2,
               int64_t cy2) {
  if (c.grid.shown) {
    for (int py = py1; py <= py2; py++) {
      int k = BandGrid(c.oy + (int64_t)py * c.zoom, c.zoom, c.grid.originY, c.grid.majorY, c.grid.minorY);
      if (k) BufLineH(w, px1, py, px2, GetFarbe(k), 1);
    }
    for (int px = px1; px <= px2; px++) {
      int k = BandGrid(c.ox + (int64_t)px * c.zoom, c.zoom, c.grid.originX, c.grid.majorX, c.grid.minorX);
      if (k) BufLineV(w, px, py1, py2, GetFarbe(k), 1);
    }
  }
  if (!c.block) return;
  uint32_t b = GetFarbe(PIXC_BLOCK);
  auto clampX = [&](int64_t p) { return (int)std::max<int64_t>(px1, std::min<int64_t>(px2, p)); };
  auto clampY = [&](int64_t p) { return (int)std::max<int64_t>(py1, std::min<int64_t>(py2, p)); };
  int64_t ppx1 = FloorDiv(cx1 - c.ox, c.zoom), ppx2 = FloorDiv(cx2 - c.ox, c.zoom);
  int64_t ppy1 = FloorDiv(cy1 - c.oy, c.zoom), ppy2 = FloorDiv(cy2 - c.oy, c.zoom);
  if (c.bpx1 <= ppx2 && c.bpx2 >= ppx1) {
    for (int64_t row : {c.bpy1, c.bpy2})
      if (row >= ppy1 && row <= ppy2) BufLineH(w, clampX(c.bpx1), (int)row, clampX(c.bpx2), b, 1);
  }
  if (c.bpy1 <= ppy2 && c.bpy2 >= ppy1) {
    for (int64_t col : {c.bpx1, c.bpx2})
      if (col >= ppx1 && col <= ppx2) BufLineV(w, (int)col, clampY(c.bpy1), (int)clampY(c.bpy2), b, 1);
  }
}

/** Shifts the buffer after the origin moved, redraws the uncovered strip and shows the window. */
void AfterScroll(int w, int dx, int dy) {
  EditWin* e = DrawableWin(w);
  if (!e) return;
  int W = e->clientW, H = e->clientH;
  if (dx >= W || -dx >= W || dy >= H || -dy >= H) {
    PixRedrawRect(w, 0, 0, W - 1, H - 1);
  } else {
    ScrollBuf(w, dx, dy);
    if (dx > 0) PixRedrawRect(w, 0, 0, dx - 1, H - 1);
    if (dx < 0) PixRedrawRect(w, W + dx, 0, W - 1, H - 1);
    if (dy > 0) PixRedrawRect(w, 0, 0, W - 1, dy - 1);
    if (dy < 0) PixRedrawRect(w, 0, H + dy, W - 1, H - 1);
  }
  NuInvalidateRect(e->hwnd, nullptr, FALSE);
  NuUpdateWindow(e->hwnd);
}

int gExportOptions = 0;
int gExportZoom = 1;

/** The export's answer for class k at cell (x, y): the followed train counts as a train; trains as tracks on request. */
int ExportFold(int k, int x, int y) {
  if (k == PIXC_SELZUG) k = PIXC_TRAIN;
  if (k == PIXC_TRAIN && (gExportOptions & 8)) {
    CellCode under = GetZugCellCode(x, y, 0, GetNetz(x, y, 0));
    if (under < CC_FLAG_LIMIT) under &= ~CC_FLAG;  // a reserved track is still a track
    k = under < 0x1000 ? PIXC_TRACK : 98;
  }
  return k;
}

void PixCellBody(int w, int x, int y, CellCode code, int v) { PixRedrawAt(w, x, y, v, code); }

}  // namespace

int CodePixClass(CellCode code, int hidden, int ground) {
  int empty = ground ? PIXC_EMPTY0 : PIXC_EMPTYU;
  if (code < CC_FLAG_LIMIT) {
    int c = code & ~CC_FLAG;
    if (c < 0x1000) return PIXC_TRACK;
    if (c < 0x1800) return 98;
    if (c < 0x2000) return 90;
    if (c < 0x3000) return 92;
    return 95;
  }
  if (code >= CC_ZUG_FIRST && code <= CC_ZUG_LAST) return PIXC_TRAIN;
  if (hidden || code < CC_EMPTY) return empty;
  struct Row {
    CellCode last;
    int cls;
  };
  static const Row kRows[] = {{0xC0FF, PIXC_EMPTY0}, {0xC5FF, 92}, {0xC7FF, 90}, {0xCAFF, 91}, {0xCCFF, 93},
                              {0xD6FF, 94},          {0xD7FF, 95}, {0xD8FF, 91}, {CC_USER_LAST, 96}};
  for (const Row& r : kRows)
    if (code <= r.last) return r.cls;
  return empty;
}

int IsPixEmpty(int cls) { return cls == PIXC_EMPTY0 || cls == PIXC_EMPTYU; }

int PixClassMerge(int a, int b, int ground) {
  static const int kOrder[] = {PIXC_SELZUG, PIXC_TRAIN, PIXC_BLOCK, PIXC_MAJOR, PIXC_MINOR, 98, PIXC_TRACK,
                               90,          93,         94,         96,         91,         92, 95};
  for (int k : kOrder)
    if (a == k || b == k) return k;
  return ground ? PIXC_EMPTY0 : PIXC_EMPTYU;
}

int PixCellClass(int w, int x, int y, int z) {
  Ctx c;
  if (!WinCtx(w, &c)) return -1;
  return CellClass(c, x, y, z);
}

int PixGridClass(int x, int y, int z, int w) {
  Ctx c;
  if (!WinCtx(w, &c)) return EmptyOf(z);
  return GridClass(c, x, y, z);
}

void PixDrawCell(int w, int x, int y, int z, CellCode code, int region) {
  Ctx c;
  if (WinCtx(w, &c)) DrawCell(w, c, x, y, z, code, region);
}

void PixDrawBlock(int w, int x, int y, int z) {
  Ctx c;
  if (WinCtx(w, &c)) DrawBlock(w, c, x, y, z);
}

void PixRedrawAt(int w, int x, int y, int z, CellCode code) {
  Ctx c;
  if (!DrawableWin(w) || !WinCtx(w, &c)) return;
  int64_t dx = (int64_t)x - c.ox, dy = (int64_t)y - c.oy;
  if (dx < 0 || dy < 0 || dx >= (int64_t)c.width * c.zoom || dy >= (int64_t)c.height * c.zoom) return;
  if (c.zoom == 1) DrawCell(w, c, x, y, z, code, 0);
  else DrawBlock(w, c, x, y, c.level);  // the whole block, seen from the window's level as the area redraw does
}

void PixRedrawRect(int w, int px1, int py1, int px2, int py2) {
  Ctx c;
  if (!DrawableWin(w) || !WinCtx(w, &c)) return;
  int busy = (px2 - px1) > 50 / c.zoom && (py2 - py1) > 50 / c.zoom;
  if (busy) SetCursorMode(42);
  px1 = std::max(px1, 0);
  py1 = std::max(py1, 0);
  px2 = std::min(px2, c.width - 1);
  py2 = std::min(py2, c.height - 1);
  if (px1 <= px2 && py1 <= py2) {
    int e = EmptyOf(c.level);
    int ground = c.level == 0 ? 1 : 0;
    BufFillRect(w, px1, py1, px2, py2, GetFarbe(e));
    // The cells the rectangle covers.
    int64_t cx1 = c.ox + (int64_t)px1 * c.zoom, cx2 = c.ox + (int64_t)px2 * c.zoom + c.zoom - 1;
    int64_t cy1 = c.oy + (int64_t)py1 * c.zoom, cy2 = c.oy + (int64_t)py2 * c.zoom + c.zoom - 1;
    DrawMarks(w, c, px1, py1, px2, py2, cx1, cy1, cx2, cy2);
    // Only the drawn part of the layout (and the background picture) can hold anything.
    int minX, minY, minZ, maxX, maxY, maxZ;
    int hx, hy, hw, hh;
    int bgShown = GetHgrShownRect(&hx, &hy, &hw, &hh);
    bool any = GetLayoutExtent(&minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0) == 0;
    if (!any && !NetzIsEmpty()) {  // no extent kept yet: the whole raster
      minX = minY = 0;
      maxX = maxY = NETZ_XY_MAX;
      any = true;
    }
    int64_t ex1 = any ? minX : kRasterEnd, ey1 = any ? minY : kRasterEnd, ex2 = any ? maxX : -1, ey2 = any ? maxY : -1;
    if (bgShown) {
      ex1 = std::min<int64_t>(ex1, hx);
      ey1 = std::min<int64_t>(ey1, hy);
      ex2 = std::max<int64_t>(ex2, (int64_t)hx + hw);
      ey2 = std::max<int64_t>(ey2, (int64_t)hy + hh);
    }
    int64_t wx1 = std::max({cx1, ex1, (int64_t)0}), wx2 = std::min({cx2, ex2, (int64_t)NETZ_XY_MAX});
    int64_t wy1 = std::max({cy1, ey1, (int64_t)0}), wy2 = std::min({cy2, ey2, (int64_t)NETZ_XY_MAX});
    if (wx1 <= wx2 && wy1 <= wy2) {
      if (c.zoom == 1) {
        for (int row = (int)wy1; row <= wy2; row++) {
          int xx = (int)wx1;
          while (xx <= wx2) {
            int cx = xx;
            CellCode code = NetzScanCell(&xx, row, c.level);
            if (xx - cx > 1) {  // a missing tile: only the background can show there
              if (bgShown)
                for (int j = cx; j < xx && j <= wx2; j++) DrawCell(w, c, j, row, c.level, CC_EMPTY, 1);
              continue;
            }
            int vz = c.level;
            code = Visible(cx, row, &vz, code);
            DrawCell(w, c, cx, row, vz, code, 1);
          }
        }
      } else {
        // One class per pixel column, merged over a band of zoom cell rows and painted once per band.
        std::vector<int> cls((size_t)c.width, e);
        int64_t band = FloorDiv(wy1 - c.oy, c.zoom);
        auto paint = [&](int64_t py) {
          for (int px = px1; px <= px2; px++) {
            int k = cls[(size_t)px];
            if (IsPixEmpty(k)) {
              // The grid lines and block edges drawn above stay over the picture, as a redraw of the
              // block alone (and zoom 1) shows them; else they would come and go as cells are redrawn.
              const int bx = (int)(c.ox + (int64_t)px * c.zoom), by = (int)(c.oy + py * c.zoom);
              uint32_t bg = bgShown && IsPixEmpty(GridClass(c, bx, by, c.level)) ? PixBgSample(bx, by)
                                                                                  : PIX_TRANSPARENT;
              if (bg != PIX_TRANSPARENT) PutBufPixel(w, px, (int)py, bg);
            } else {
              PutBufPixel(w, px, (int)py, GetFarbe(k));
              cls[(size_t)px] = e;
            }
          }
        };
        for (int row = (int)wy1; row <= wy2; row++) {
          int64_t b = FloorDiv(row - c.oy, c.zoom);
          if (b != band) {
            paint(band);
            band = b;
          }
          int xx = (int)wx1;
          while (xx <= wx2) {
            int cx = xx;
            CellCode code = NetzScanCell(&xx, row, c.level);
            if (code == CC_EMPTY) continue;
            int vz = c.level;
            code = Visible(cx, row, &vz, code);
            int& slot = cls[(size_t)FloorDiv(cx - c.ox, c.zoom)];
            slot = PixClassMerge(slot, ShownClass(c, code, cx, row, vz, ground), ground);
          }
        }
        paint(band);
      }
    }
  }
  if (busy) SetCursorMode(43);
}

void ScrollPixLeft(int w, int n) {
  EditView* v = GetEditView(w);
  if (!v) return;
  int zoom = ClampZoom(v->zoom);
  n = std::min(n, v->originX / zoom);
  if (n <= 0) return;
  v->originX -= n * zoom;
  AfterScroll(w, n, 0);
}

void ScrollPixRight(int w, int n) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e) return;
  int zoom = ClampZoom(v->zoom);
  // The last pixel column may show the raster's last cells, no further.
  int64_t room = FloorDiv(kRasterEnd - (int64_t)e->clientW * zoom - v->originX, zoom);
  n = (int)std::min<int64_t>(n, room);
  if (n <= 0) return;
  v->originX += n * zoom;
  AfterScroll(w, -n, 0);
}

void ScrollPixUp(int w, int n) {
  EditView* v = GetEditView(w);
  if (!v) return;
  int zoom = ClampZoom(v->zoom);
  n = std::min(n, v->originY / zoom);
  if (n <= 0) return;
  v->originY -= n * zoom;
  AfterScroll(w, 0, n);
}

void ScrollPixDown(int w, int n) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e) return;
  int zoom = ClampZoom(v->zoom);
  int64_t room = FloorDiv(kRasterEnd - (int64_t)e->clientH * zoom - v->originY, zoom);
  n = (int)std::min<int64_t>(n, room);
  if (n <= 0) return;
  v->originY += n * zoom;
  AfterScroll(w, 0, -n);
}

namespace {

/** A page step backwards on one axis: n cells (0: 11 x zoom), at most down to cell 0. */
int StepBack(int n, int cursor, int zoom) { return std::max(0, std::min(n > 0 ? n : 11 * zoom, cursor)); }
/** A page step forwards: at most to the last block of the raster. */
int StepOn(int n, int cursor, int zoom) { return std::max(0, std::min(n > 0 ? n : 11 * zoom, 65536 - cursor - zoom)); }

}  // namespace

void PixPageLeft(int w, int n) {
  EditView* v = GetEditView(w);
  if (!v) return;
  int zoom = ClampZoom(v->zoom);
  v->cursorX -= StepBack(n, v->cursorX, zoom);
  // Rounded up (and below, at least one pixel): a step that is not a whole pixel still brings the cursor into view.
  if (v->cursorX < v->originX) ScrollPixLeft(w, (v->originX - v->cursorX + zoom - 1) / zoom);
}

void PixPageRight(int w, int n) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e) return;
  int zoom = ClampZoom(v->zoom);
  int step = StepOn(n, v->cursorX, zoom);
  v->cursorX += step;
  // The cell at origin + width x zoom already lies beyond the last pixel column.
  if ((int64_t)v->originX + (int64_t)e->clientW * zoom <= v->cursorX) ScrollPixRight(w, std::max(1, step / zoom));
}

void PixPageUp(int w, int n) {
  EditView* v = GetEditView(w);
  if (!v) return;
  int zoom = ClampZoom(v->zoom);
  int step = StepBack(n, v->cursorY, zoom);
  step -= step % zoom;
  v->cursorY -= step;
  if (v->cursorY < v->originY) ScrollPixUp(w, std::max(1, step / zoom));
}

void PixPageDown(int w, int n) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e) return;
  int zoom = ClampZoom(v->zoom);
  int step = StepOn(n, v->cursorY, zoom);
  step -= step % zoom;
  v->cursorY += step;
  if ((int64_t)v->originY + (int64_t)e->clientH * zoom <= v->cursorY) ScrollPixDown(w, std::max(1, step / zoom));
}

void PixCentre(int w, int* x, int* y) {
  EditView* v = GetEditView(w);
  EditWin* e = GetEditWin(w);
  if (!v || !e || !x || !y) return;
  int zoom = ClampZoom(v->zoom);
  *x = std::max(0, std::min(*x, NETZ_XY_MAX)) / zoom * zoom;
  *y = std::max(0, std::min(*y, NETZ_XY_MAX)) / zoom * zoom;
  v->cursorX = *x;
  v->cursorY = *y;
  auto origin = [&](int cursor, int size) -> int {
    int64_t span = (int64_t)size * zoom;
    if (span >= kRasterEnd) return 0;
    int64_t o = std::max<int64_t>(0, std::min<int64_t>(cursor - span / 2, kRasterEnd - span));
    return (int)(o / zoom * zoom);
  };
  v->originX = origin(*x, e->clientW);
  v->originY = origin(*y, e->clientH);
}

void SetPixExportOptions(int options, int zoom) {
  gExportOptions = options;
  gExportZoom = ClampZoom(zoom);
}

int ExportPixClass(CellCode code, int x, int y) {
  return ExportFold(CodePixClass(code, (gExportOptions & 4) ? 1 : 0, 1), x, y);
}

int ExportPixAt(int x, int y) {
  // A view of its own: window 0, whose render thread may be drawing, keeps its view as it is.
  Ctx c;
  c.zoom = gExportZoom;
  // (x, y) is the square's own top-left cell: the picture's squares begin at its area's first cell.
  // Squares aligned to the window grid would make an area beginning off that grid lose its last
  // cells and show cells outside it.
  c.ox = x;
  c.oy = y;
  c.hidden = (gExportOptions & 4) ? 1 : 0;
  // The picture is of the ground level alone, as its one-cell pixels classify level 0's codes: a
  // see-through cell is empty ground at every scale, else the picture would change with the scale.
  c.seeThrough = 0;
  ReadMarks(&c, 0);
  // Trains as track go by the track under the pixel's first train cell: the pixel's first cell may
  // hold no train at all, and its own code would then decide the class.
  int tx = -1, ty = -1;
  const int k = CellClass(c, x, y, 0, &tx, &ty);
  return tx < 0 ? ExportFold(k, x, y) : ExportFold(k, tx, ty);
}

void InstallPixMapBodies() {
  RedrawBodies b;
  GetRedrawBodies(&b);
  b.pixArea = PixRedrawRect;
  b.pixCell = PixCellBody;
  SetRedrawBodies(&b);
}
