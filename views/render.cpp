/**
 * @file render.cpp Area redraw by view mode, the locked copies of finished pictures into a window's
 * pixel buffer, and the paint answer. Until the modules that compose cells, draw the track plan and
 * the pixel map install their bodies, the empty colour stands in for them.
 */
#include "views/render.h"

#include <algorithm>
#include <vector>

#include "graphics/farben.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "platform/hookwire.h"
#include "platform/nu.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "network/edflags.h"
#include "views/compose.h"
#include "views/pixcolor.h"
#include "views/redraw.h"
#include "views/viewrec.h"

namespace {

/** The empty colour of a window: its level decides between ground and underground. */
uint32_t EmptyColour(int w) {
  EditView* v = GetEditView(w);
  return GetFarbe(v && v->level < 0 ? 177 : 131);
}

void FillArea(int w, int left, int top, int right, int bottom) { BufFillRect(w, left, top, right, bottom, EmptyColour(w)); }

void FillCell(int w, int px, int py, int x, int y, int zTo, int zFrom, int markers) {
  (void)x, (void)y, (void)zTo, (void)zFrom, (void)markers;
  EditView* v = GetEditView(w);
  int z = v && v->zoom > 0 ? v->zoom : 1;
  BufFillRect(w, px, py, px + 32 * z - 1, py + 16 * z - 1, EmptyColour(w));
}

void FillPlanCell(int w, int px, int py, int, int, int, uint32_t, uint32_t, int, CellCode) {
  EditView* v = GetEditView(w);
  int z = v && v->zoom > 0 && v->zoom <= 16 ? v->zoom : 1;
  BufFillRect(w, px, py, px + 16 / z - 1, py + 16 / z - 1, EmptyColour(w));
}

void NoPixCell(int, int, int, CellCode, int) {}

const RedrawBodies kDefaults = {FillArea, FillArea, FillArea, FillCell, FillPlanCell, NoPixCell};
RedrawBodies gBodies = kDefaults;
UhrRepaintFn gUhrRepaint = nullptr;

/**
 * Clips a destination span [p, p + len) to [0, limit) and the source span that feeds it: the source
 * position moves with the clipped amount and may not leave [0, srcLimit). The span's first
 * destination index and count come out; count <= 0 means nothing remains.
 */
void ClipSpan(int64_t p, int64_t len, int64_t limit, int64_t* src, int64_t srcLimit, int64_t* first, int64_t* count) {
  int64_t lo = std::max<int64_t>(p, 0), hi = std::min<int64_t>(p + len, limit);
  *src += lo - p;
  if (*src < 0) {
    lo -= *src;
    *src = 0;
  }
  hi = std::min(hi, lo + (srcLimit - *src));
  *first = lo;
  *count = hi - lo;
}

/** Runs fn(buffer, width, height) under lock B when the window has a complete buffer; dirty set after. */
template <class Fn>
void UnderLockB(int w, Fn fn) {
  EditWin* e = GetEditWin(w);
  if (!e) return;
  NuEnterLock(&e->lockB);
  if (e->pixBuf && e->clientW > 0 && e->clientH > 0 && e->pixCount == e->clientW * e->clientH &&
      fn(e->pixBuf, e->clientW, e->clientH))
    e->dirty = 1;
  NuLeaveLock(&e->lockB);
}

/**
 * The enlarged copies: destination pixel j (from px) shows source pixel src(j); a destination pixel
 * is written only inside the client area, the block's span and the source image.
 */
template <class Map>
void BlitMapped(int w, int px, int py, int64_t dstCols, int64_t dstRows, const uint32_t* src, int srcX, int srcY,
                int srcStride, int srcHeight, Map map) {
  if (!src || srcX < 0 || srcY < 0 || srcStride < 1 || srcHeight < 1) return;
  UnderLockB(w, [&](uint32_t* buf, int W, int H) {
    int64_t x0 = std::max<int64_t>(px, 0), x1 = std::min<int64_t>(px + dstCols, W);
    int64_t y0 = std::max<int64_t>(py, 0), y1 = std::min<int64_t>(py + dstRows, H);
    bool wrote = false;
    for (int64_t y = y0; y < y1; y++) {
      int64_t sr = srcY + map(y - py);
      if (sr >= srcHeight) break;
      const uint32_t* srow = src + (srcHeight - 1 - sr) * (int64_t)srcStride;
      uint32_t* drow = buf + (H - 1 - y) * (int64_t)W;
      for (int64_t x = x0; x < x1; x++) {
        int64_t sc = srcX + map(x - px);
        if (sc >= srcStride) break;
        drow[x] = srow[sc];
        wrote = true;
      }
    }
    return wrote;
  });
}

}  // namespace

void SetRedrawBodies(const RedrawBodies* b) {
  HookNoteSet(__func__, b != nullptr);
  gBodies = kDefaults;
  if (!b) return;
  if (b->cellsArea) gBodies.cellsArea = b->cellsArea;
  if (b->planArea) gBodies.planArea = b->planArea;
  if (b->pixArea) gBodies.pixArea = b->pixArea;
  if (b->composeCell) gBodies.composeCell = b->composeCell;
  if (b->planCell) gBodies.planCell = b->planCell;
  if (b->pixCell) gBodies.pixCell = b->pixCell;
}

void GetRedrawBodies(RedrawBodies* out) { *out = gBodies; }

void SetUhrRepaintHook(UhrRepaintFn fn) { HookNoteSet(__func__, fn != nullptr); gUhrRepaint = fn; }

void RedrawArea(int w, int left, int top, int right, int bottom) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd || !e->view || !e->pixBuf) return;
  if (left < 0 || top < 0 || right < 0 || bottom < 0 || left > right || top > bottom) return;
  if (left > e->clientW || top > e->clientH) return;
  e->ready = 0;
  switch (e->view->viewMode) {
    case 1: gBodies.cellsArea(w, left, top, right, bottom); break;
    case 2: gBodies.planArea(w, left, top, right, bottom); break;
    default: gBodies.pixArea(w, left, top, right, bottom); break;
  }
  e->ready = 1;
  e->dirty = 1;
}

void RedrawWinArea(int w, int left, int top, int right, int bottom) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd) return;
  RedrawArea(w, left, top, right, bottom);
}

void PaintEditWnd(int w) {
  EditWin* e = GetEditWin(w);
  if (!e || !e->hwnd) return;
  PAINTSTRUCT ps;
  NuBeginPaint(e->hwnd, &ps);
  NuEndPaint(e->hwnd, &ps);
  e->dirty = 1;
  if (e->showState == 3 && gUhrRepaint) gUhrRepaint();
}

void BlitToWin(int w, int px, int py, int cols, int rows, const uint32_t* src, int srcX, int srcY, int srcStride,
               int srcHeight) {
  if (w < 0 || w >= EDIT_SLOTS || cols < 1 || rows < 1 || !src || srcStride < 1 || srcHeight < 1) return;
  UnderLockB(w, [&](uint32_t* buf, int W, int H) {
    int64_t sx = srcX, sy = srcY, x0, nx, y0, ny;
    ClipSpan(px, cols, W, &sx, srcStride, &x0, &nx);
    ClipSpan(py, rows, H, &sy, srcHeight, &y0, &ny);
    if (nx <= 0 || ny <= 0) return false;
    for (int64_t r = 0; r < ny; r++)
      std::copy_n(src + (srcHeight - 1 - (sy + r)) * (int64_t)srcStride + sx, nx,
                  buf + (H - 1 - (y0 + r)) * (int64_t)W + x0);
    return true;
  });
}

void BlitToWinScaled(int w, int f, int px, int py, int cols, int rows, const uint32_t* src, int srcX, int srcY,
                     int srcStride, int srcHeight) {
  if (w < 0 || w >= EDIT_SLOTS || f < 2 || cols < 1 || rows < 1) return;
  BlitMapped(w, px, py, (int64_t)f * cols, (int64_t)f * rows, src, srcX, srcY, srcStride, srcHeight,
             [f](int64_t j) { return j / f; });
}

void BlitToWinScaledFrac(int w, int n, int d, int px, int py, int cols, int rows, const uint32_t* src, int srcX,
                         int srcY, int srcStride, int srcHeight) {
  if (w < 0 || w >= EDIT_SLOTS || n < 2 || d < 1 || d >= n || cols < 1 || rows < 1) return;
  // Each source pixel is put n times and the destination advances after every d puts; the last put
  // into a destination pixel is put number j * d + d - 1, which belongs to source pixel (j * d + d - 1) / n.
  BlitMapped(w, px, py, (int64_t)n * cols / d, (int64_t)n * rows / d, src, srcX, srcY, srcStride, srcHeight,
             [n, d](int64_t j) { return (j * d + d - 1) / n; });
}

void RedrawCellsArea(int w, int left, int top, int right, int bottom) {
  const EditView* v = GetEditView(w);
  if (!v || w < 0 || w >= EDIT_SLOTS) return;
  const int z = v->zoom > 0 ? v->zoom : 1, level = v->level;
  if (IsNetDamaged()) {
    // Nothing of a damaged layout is composed; the whole rectangle (inclusive) gets the empty colour, its last
    // row and column too, or they would go on showing what stood there before.
    TagNachtRec tn;
    GetTagNacht(&tn);
    BufFillRect(w, left, top, right, bottom,
                DayNightColor(GetFarbe(level == 0 ? 131 : 177), (int)tn.state, tn.minutes, tn.length));
    return;
  }
  const int ox = v->originX, oy = v->originY;
  int c1 = left / 32 / z + ox, r1 = top / 16 / z + oy;
  if (v->subX && c1 > 0) c1--;  // a part of the column left of the origin shows
  if (v->subY && r1 > 0) r1--;
  const int c2 = std::min(right / 32 / z + ox, NETZ_XY_MAX), r2 = std::min(bottom / 16 / z + oy, NETZ_XY_MAX);
  int py = ((r1 - oy) * 16 + v->subY) * z;
  BeginCompose(c1, r1, std::min(c2, NETZ_XY_MAX), r2, NETZ_Z_MIN, level);  // the cells share what they read
  for (int r = r1; r <= r2; r++, py += 16 * z) {
    int px = ((c1 - ox) * 32 + v->subX) * z;
    for (int c = c1; c <= c2; c++, px += 32 * z) {
      int lv = level;
      while (lv > NETZ_Z_MIN && (GetNetz(c, r, lv) == CC_SEE1 || GetNetz(c, r, lv) == CC_SEE2)) lv--;
      ComposeCell(nullptr, px, py, c, r, level, lv, CellMarkerFlags(c, r, lv), w);
    }
  }
  EndCompose();
}

void InstallCellBodies() {
  RedrawBodies b;
  GetRedrawBodies(&b);
  b.cellsArea = RedrawCellsArea;
  b.composeCell = [](int w, int px, int py, int x, int y, int zTo, int zFrom, int markers) {
    ComposeCell(nullptr, px, py, x, y, zTo, zFrom, markers, w);
  };
  SetRedrawBodies(&b);
}

void GetSpecialGlyphs(int zoom, SpecialGlyphs* out) {
  *out = SpecialGlyphs{};
  out->zoom = zoom;
  if (zoom < 1 || !SymTab) return;
  const int slot = GrSymCodeToIndex(0xC007);
  if (slot < 0 || slot >= SYMTAB_SLOTS || !SymTab[slot] || !SymTab[slot]->variants) return;
  const SymVariant& var = SymTab[slot]->variants[0];
  std::vector<PixColor> px;
  for (int ch = 24; ch <= 31; ch++) {
    const SymBlock& b = var.blocks[ch <= 27 && var.blockCount >= 2 ? 1 : 0];
    const int g = ch <= 27 ? ch - 24 : ch - 28;
    // The larger pictures are enlarged by a whole factor; without them the zoom-1 picture is.
    int zi = 0, f = zoom, unit = 8;
    if ((zoom == 4 || zoom > 7) && b.pic[0][2])
      zi = 2, f = zoom / 4, unit = 32;
    else if (zoom >= 2 && zoom != 4 && zoom <= 7 && b.pic[0][1])
      zi = 1, f = zoom / 2, unit = 16;
    const uint32_t* pic = b.pic[0][zi];
    const int width = b.pos[0][zi].width, height = b.pos[0][zi].height;
    if (!pic || width <= 0 || height <= 0) continue;
    // The glyphs are small; a larger picture keeps only its first rows.
    static const int kMaxPixels = 8192;
    const int rows = std::min({height, kMaxPixels / width, GLYPH_ROWS_MAX});
    if (rows <= 0) continue;
    px.assign((size_t)rows * width, 0);
    if (UnpackPixels(px.data(), rows * width, pic) < 0) continue;
    GlyphInk& k = out->ink[ch - 24];
    k.f = f, k.height = height, k.rows = rows;
    k.cols = std::max(0, std::min(unit, width - unit * g));
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < k.cols; c++)
        if (px[(size_t)r * width + unit * g + c] == PIX_SYMBOLIC + 4) k.mask[r] |= 1u << c;
  }
}

void DrawSpecialGlyphFrom(HDC dc, int x, int y, int ch, COLORREF colour, const SpecialGlyphs* glyphs) {
  if (!dc || !glyphs || ch < 24 || ch > 31) return;
  const GlyphInk& k = glyphs->ink[ch - 24];
  const int zoom = glyphs->zoom, f = k.f;
  if (k.rows <= 0 || f < 1) return;
  const int left = x - 4 * zoom, top = y + (16 * zoom - k.height * f) / 2;
  HBRUSH brush = f > 1 ? CreateSolidBrush(colour) : nullptr;
  for (int r = 0; r < k.rows; r++)
    for (int c = 0; c < k.cols; c++) {
      if (!(k.mask[r] >> c & 1)) continue;
      const int dx = left + c * f, dy = top + r * f;
      if (f == 1) {
        SetPixel(dc, dx, dy, colour);
      } else {
        RECT rc = {dx, dy, dx + f, dy + f};
        FillRect(dc, &rc, brush);
      }
    }
  if (brush) DeleteObject(brush);
}

void DrawSpecialGlyph(HDC dc, int x, int y, int ch, COLORREF colour, int zoom) {
  if (!dc || ch < 24 || ch > 31 || zoom < 1) return;
  SpecialGlyphs g;
  GetSpecialGlyphs(zoom, &g);
  DrawSpecialGlyphFrom(dc, x, y, ch, colour, &g);
}
