/** @file grafview.cpp Drawing the graphic editor's dialog and mapping its points to grid pixels. */
#include "views/grafview.h"

#include <cwchar>

#include "graphics/farben.h"
#include "graphics/fzgzoom.h"
#include "graphics/grafedit.h"
#include "graphics/symfile.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "ui/dlgitems.h"
#include "views/dcdraw.h"
#include "views/pixcolor.h"
#include "views/statusbar.h"

namespace {

// These two serve only the bar ranges in `InitSymEditBars`. The mapping and drawing code below
// writes the same grid out as 128, 255, 768, 767, 832 and 64, so a change of the grid has to reach
// those places too.
const int kSymW = 384, kSymH = 832;  // the symbol view's grid, x from -128, y from -64
// Sizes are held in grid positions, four to a zoom-1 pixel, hence the `/ 4` in the size texts: 8
// positions are 8 * 467 / 4 = 934 mm.
const int kMmPerPixel = 467;         // millimetres a zoom-1 pixel stands for

int gCoordsShown = -1;  // -1: nothing written since the dialog opened

/** A pixel value (blue low) as a system colour value (red low). */
COLORREF ToRef(uint32_t v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// Grid positions per pixel of the edited zoom. Never below 1, because callers divide by it.
int Step() { return GrafEdit.halfPixel / 2 > 0 ? GrafEdit.halfPixel / 2 : 1; }

/** Floor to a multiple of s (grid positions of the symbol view may be negative). */
int FloorTo(int v, int s) {
  // C++ gives a remainder the sign of the dividend, so s is added before the second `%`. For v =
  // -5, s = 4: -1 + 4 = 3, and -5 - 3 = -8, where plain division would land on -4.
  const int m = ((v % s) + s) % s;
  return v - m;
}

// While a whole view is drawn (an `Offscreen` is alive) the controls do not move: their rectangles are asked of
// the window system once, not once for every pixel (each ask is a call into the system's server).
struct RectCache {
  // Number of `Offscreen` objects alive. The cache answers only while this is nonzero, and is
  // emptied when it leaves 0, since controls may have moved between two batches.
  int batch = 0;
  HWND window = nullptr;
  int ids[16];
  RECT rects[16];
  bool found[16];
  int n = 0;
} gRects;

// True when the control exists; r is to be used only then. Failures are cached as well, so a
// missing control is not asked for again within a batch.
bool CtlRect(HWND window, int id, RECT* r) {
  if (!gRects.batch) return GetCtlRect(window, id, r) == 0;
  if (gRects.window != window) gRects.window = window, gRects.n = 0;
  for (int i = 0; i < gRects.n; i++)
    if (gRects.ids[i] == id) {
      *r = gRects.rects[i];
      return gRects.found[i];
    }
  const bool found = GetCtlRect(window, id, r) == 0;
  // A 17th control is still answered, just asked for anew each time.
  if (gRects.n < 16) {
    gRects.ids[gRects.n] = id, gRects.rects[gRects.n] = *r, gRects.found[gRects.n] = found;
    gRects.n++;
  }
  return found;
}

/** The vehicle view's scroll offset and whether it scrolls along x. */
int ScrollOf(int view, bool* alongX) {
  const GrafEditState& g = GrafEdit;
  *alongX = view == EV_SIDE2 || view == EV_SIDE1;
  // The end views do not scroll and get offset 0. The side views scroll by columns, the half views
  // by rows.
  switch (view) {
    case EV_SIDE2: return g.scroll282;
    case EV_SIDE1: return g.scroll283;
    case EV_HALF2: return g.scroll284;
    case EV_HALF1: return g.scroll285;
    default: return 0;
  }
}

/** The colour a pixel's square is filled with, and the marker dot of its top-left screen pixel (-1 none). */
uint32_t SquareColour(uint32_t v, int64_t* dot) {
  *dot = -1;
  // The particular values are tested before the general top-bit test further down, which would
  // otherwise take those that have the bit set. The dot is 64 bits wide so that -1 cannot be
  // mistaken for a colour.
  if (v == EDIT_EMPTY) {
    *dot = RGB(127, 127, 127);
    return GetFarbeTN(131);
  }
  if (v >= PIX_SYMBOLIC && v < PIX_SYMBOLIC + PIX_SYMBOLIC_COUNT) {
    *dot = RGB(0, 255, 0);
    return ToRef(ResolveColor(v, 1));
  }
  if (v & 0x80000000u) {
    *dot = RGB(200, 200, 200);
    return RGB(0, 50, 100);
  }
  static const int kPreviewFlags[4] = {0, 121, 57, 25};
  // A mode outside the table counts as 0, which keeps the index within its four entries.
  const int mode = GrafEdit.previewMode >= 0 && GrafEdit.previewMode < 4 ? GrafEdit.previewMode : 0;
  return ToRef(DayNightColor(v, kPreviewFlags[mode], 0, 1));
}

void SetItemText(HWND window, int id, const wchar_t* text) {
  HWND h = NuGetDlgItem(window, id);
  if (h) NuSetWindowText(h, text);
}

/** Sets a scroll or spin bar control: range, page, position and whether it is enabled. */
void SetBar(HWND window, int id, int lo, int hi, int page, int pos, int enable, int redraw) {
  HWND h = NuGetDlgItem(window, id);
  if (!h) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  // With `SIF_DISABLENOSCROLL` a bar whose page covers its range is greyed instead of hidden.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = lo, si.nMax = hi, si.nPage = (UINT)(page > 0 ? page : 0), si.nPos = pos;
  NuSetScrollInfo(h, SB_CTL, &si, redraw);
  // Comes after the scroll info, which may itself disable the bar, so that the caller's wish has
  // the last word. A negative enable leaves the state as it is.
  if (enable >= 0) NuEnableWindow(h, enable);
}

int CtlWidth(HWND window, int id) {
  RECT r;
  return CtlRect(window, id, &r) ? r.right - r.left : 0;
}
int CtlHeight(HWND window, int id) {
  RECT r;
  return CtlRect(window, id, &r) ? r.bottom - r.top : 0;
}

/**
 * A copy of the window's client area in memory to draw a whole view into, put on the screen in one piece when
 * it goes: a view is thousands of squares of a few drawing calls each, and on a display server every call to
 * the window itself is a round trip (seconds for one view). It starts as what the window shows, since the
 * frame marks invert what stands there; without memory for it the drawing goes to the window.
 */
class Offscreen {
 public:
  Offscreen(HWND window, HDC screen) : screen_(screen) {
    // Counted before anything can fail, since the destructor always counts down, even when no
    // bitmap was made.
    if (!gRects.batch++) gRects.n = 0;
    RECT r;
    if (!GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0) return;
    w_ = r.right, h_ = r.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w_, bi.bmiHeader.biHeight = -h_;  // top-down rows
    bi.bmiHeader.biPlanes = 1, bi.bmiHeader.biBitCount = 32, bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    mem_ = CreateCompatibleDC(screen);
    bmp_ = mem_ ? CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    // A null `mem_` is the sign for the fallback: `dc()` then hands out the window's own context
    // and the destructor has nothing to copy.
    if (!bmp_ || !bits) {
      if (bmp_) DeleteObject(bmp_);
      if (mem_) DeleteDC(mem_);
      mem_ = nullptr;
      return;
    }
    old_ = SelectObject(mem_, bmp_);
    BitBlt(mem_, 0, 0, w_, h_, screen, 0, 0, SRCCOPY);
    // GDI may hold drawing calls back. The copy has to be in the bitmap before its pixels are
    // reached through the pointer.
    GdiFlush();
    SetDirectPixels(mem_, static_cast<uint32_t*>(bits), w_, h_);
  }
  ~Offscreen() {
    gRects.batch--;
    if (!mem_) return;
    // The order matters: the pointer is withdrawn while the bitmap still exists, pending drawing
    // is flushed before the copy to the screen, and the bitmap is deselected before it is deleted,
    // as GDI does not delete one that is selected.
    SetDirectPixels(nullptr, nullptr, 0, 0);
    GdiFlush();
    BitBlt(screen_, 0, 0, w_, h_, mem_, 0, 0, SRCCOPY);
    SelectObject(mem_, old_);
    DeleteObject(bmp_);
    DeleteDC(mem_);
  }
  HDC dc() const { return mem_ ? mem_ : screen_; }

 private:
  HDC screen_, mem_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int w_ = 0, h_ = 0;
};

void DrawAllViews(HWND window, HDC dc);

//--- Hooks of the working model

void HookTitle(HWND window) { SetEditTitle(window); }
// Draws straight to the window, as one square is not worth a copy of the client area. Mind the
// argument order: the hook gets x, y but `DrawEditPixel` takes y, x.
void HookPixel(HWND window, int view, int x, int y) {
  HDC dc = NuGetDC(window);
  if (!dc) return;
  DrawEditPixel(window, dc, view, y, x);
  NuReleaseDC(window, dc);
}
void HookView(HWND window, int view) {
  HDC dc = NuGetDC(window);
  if (!dc) return;
  if (view == 280 || view == 281) {
    DrawEditSwatch(window, dc, view - 280);
  } else {
    // Must go out of scope before the release below, because its destructor still copies to dc.
    Offscreen off(window, dc);
    if (GrafEdit.kind)
      DrawFzgEditView(window, off.dc(), view);
    else
      DrawSymEditView(window, off.dc(), view);
  }
  NuReleaseDC(window, dc);
}
void HookEnable(HWND window, int id, int on) {
  HWND h = NuGetDlgItem(window, id);
  if (h) NuEnableWindow(h, on);
}
void HookSelection(HWND window, int show) {
  HDC dc = NuGetDC(window);
  if (!dc) return;
  {
    // The inner block ends the `Offscreen`, and with it the copy to the screen, before dc is
    // released.
    Offscreen off(window, dc);
    DrawEditSelection(window, off.dc(), show, EditCurrentZoom());
  }
  NuReleaseDC(window, dc);
}

}  // namespace

int EditCurrentZoom() {
  // The step halves as the zoom doubles: a `halfPixel` of 8 gives step 4 and zoom 1, 4 gives step
  // 2 and zoom 2, 2 gives step 1 and zoom 4.
  const int s = Step();
  return s == 1 ? 4 : s == 2 ? 2 : 1;
}

void InstallGrafViewHooks() {
  GrafEditHooks h = {};
  h.setTitle = HookTitle;
  h.redrawPixel = HookPixel;
  h.redrawView = HookView;
  h.enableItem = HookEnable;
  h.drawSelection = HookSelection;
  SetGrafEditHooks(&h);
}

//--- Mapping

int HitEditView(HWND window, int kind, int x, int zoom, int* outY, int* outX, int y) {
  *outX = *outY = 0;
  int id = 0;
  RECT r = {};
  // The loop stops at the first hit, so r still holds the rectangle of that control afterwards.
  // The border pixels of a control do not count as a hit.
  for (int c = 280; c <= 289 && !id; ++c)
    if (CtlRect(window, c, &r) && x >= r.left + 1 && x <= r.right - 2 && y >= r.top + 1 && y <= r.bottom - 2) id = c;
  if (!id) return 0;
  if (id == 280 || id == 281) return id;
  // Squares are 2 pixels wide and start 2 pixels inside the control. The point at left + 7 is
  // column 5 / 2 = 2; the one at left + 1 gives -1 / 2 = 0 and still counts as the first column.
  int gx = (x - r.left - 2) / 2, gy = (y - r.top - 2) / 2;
  // The symbol grid starts at x = -128 and counts y upwards. With a scroll of 100, screen row 10
  // is y = 768 - 10 - 100 = 658; `EditPixelToScreen` is the inverse and the two must change
  // together.
  if (!kind) gx -= 128, gy = 768 - gy - GrafEdit.symScrollY;
  int x0, x1, y0, y1;
  if (GetEditViewExtent(kind, id, &x0, &x1, &y0, &y1)) return 0;
  if (gx < x0 || gx > x1 || gy < y0 || gy > y1) return 0;
  // Snaps to the first grid position of the pixel at this zoom: at zoom 2, column 7 becomes 6.
  const int s = zoom == 1 ? 4 : zoom == 2 ? 2 : 1;
  *outX = FloorTo(gx, s), *outY = FloorTo(gy, s);
  return id;
}

int EditPixelToScreen(HWND window, int view, int x, int* screenY, int* screenX, int y) {
  RECT r;
  if (!CtlRect(window, view, &r)) return 0;
  if (GrafEdit.kind) {
    bool alongX;
    const int off = ScrollOf(view, &alongX);
    if (alongX) x -= off; else y -= off;
    if (x < 0 || y < 0) return 0;
  } else {
    // Turns y round: 658 becomes 832 - 722 = 110, and less a scroll of 100 it is screen row 10.
    x += 128;
    y = 832 - (y + 64);
    if (y < GrafEdit.symScrollY) return 0;
    y -= GrafEdit.symScrollY;
  }
  *screenX = r.left + 2 + 2 * x;
  *screenY = r.top + 2 + 2 * y;
  // The whole 2 x 2 square has to lie inside the control. The outputs are already written here,
  // even when the result is 0.
  return *screenX < r.right - 1 && *screenY < r.bottom - 1;
}

//--- Drawing

void DrawEditPixel(HWND window, HDC dc, int view, int y, int x) {
  int sx, sy;
  // Hidden pixels end here, so callers may loop over areas that are partly scrolled away.
  if (!EditPixelToScreen(window, view, x, &sy, &sx, y)) return;
  const GrafEditState& g = GrafEdit;
  const uint32_t v = GetEditPixel(view, x, y, g.kind && g.doorMode == 1);
  int64_t dot;
  const uint32_t square = SquareColour(v, &dot);
  // The fill comes first because it wipes the marks of the previous drawing; those below are laid
  // over it in order, later ones covering earlier ones.
  FillRectColor(dc, sx, sy, sx + 1, sy + 1, square);
  if (dot >= 0) PutPixel(dc, sx, sy, (uint32_t)dot);

  int x0, x1, y0, y1;
  GetEditContentExtent(view, &x0, &x1, &y0, &y1);
  if (g.kind) {
    if (view == EV_SIDE2 || view == EV_SIDE1) {
      const int l1 = g.length - 1;
      // One condition covers both end lines and the top line, so a pixel where they meet is
      // inverted once; a second inversion would make it vanish.
      if (((x == l1 + 1 || x == x1 + 1) && y > y0) || (y == y0 && x <= x1 + 1)) InvertPixel(dc, sx, sy - 1);
    } else if (view == EV_HALF2 || view == EV_HALF1) {
      const int half = EditHalfRows();
      if ((x == x1 + 1 && y <= y1 + 1) || ((y == half || y == y1 + 1) && x <= x1)) InvertPixel(dc, sx + 1, sy);
    } else if (view == EV_END2 || view == EV_END1 || ((view == EV_REV1 || view == EV_REV2) && g.reversedEnds)) {
      if ((x == x1 + 1 && y <= y1 + 1) || (y == y1 + 1 && x <= x1)) InvertPixel(dc, sx + 1, sy);
    }
  } else {
    if (((x == x0 || x == x1 + 1) && y >= y0 - 1 && y <= y1 + 1) || ((y == y0 - 1 || y == y1 + 1) && x >= x0 && x <= x1 + 1))
      InvertPixel(dc, sx - 1, sy);
    // Symbol marks: corners of a square stand for its edges, since the symbol counts y upwards the
    // top row of a frame uses the top-right and the bottom row the bottom-left screen pixel.
    auto frame = [&](int left, int right, int bottom, int top, COLORREF c) {
      if (x == left && y >= bottom && y <= top) PutPixel(dc, sx, sy, c);
      if (x == right && y >= bottom && y <= top) PutPixel(dc, sx + 1, sy + 1, c);
      if (y == bottom && x >= left && x <= right) PutPixel(dc, sx, sy + 1, c);
      if (y == top && x >= left && x <= right) PutPixel(dc, sx + 1, sy, c);
    };
    // The particle frame is 21 rows high. When both flag bits are set, bit 0 decides the colour.
    if (g.symFlags & 3)
      frame(g.particleX, g.particleX + g.particleLen - 1, g.particleY, g.particleY + 20,
            g.symFlags & 1 ? RGB(100, 100, 100) : RGB(200, 200, 200));
    if (g.symFlags & 4) {
      const int s = Step();
      // Centre and half size are each cut to whole pixels before the subtraction, so the frame
      // starts on a pixel border of the zoom. With step 4, centre 30 and width 20: (7 - 2) * 4 =
      // 20, and the right edge is 39.
      const int left = (g.clockCx / s - (g.clockW / 2) / s) * s, bottom = (g.clockCy / s - (g.clockH / 2) / s) * s;
      frame(left, left + g.clockW - 1, bottom, bottom + g.clockH - 1, RGB(150, 152, 250));
    }
    // Block lines at each multiple of 128 columns and 64 rows; the remainder is 0 for negative
    // multiples too, such as -128.
    if (x % 128 == 0 || y % 64 == 0) PutPixel(dc, sx, sy, RGB(0, 150, 0));
  }

  // `DrawEditSelection` relies on this test to hide the frame: it sets `selStart` to -1 for the
  // time of the redraw.
  if (g.selStart == view && g.selEnd == view) {
    // Black on bright squares, white on dark ones, by the colour shown: 127 three times sums to
    // 381 and gets white, 200 three times gets black.
    const uint32_t c = GetRValue(square) + GetGValue(square) + GetBValue(square) > 384 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    if (x == g.selX1 && y >= g.selY1 && y <= g.selY2) PutPixel(dc, sx, sy, c);
    if (x == g.selX2 && y >= g.selY1 && y <= g.selY2) PutPixel(dc, sx + 1, sy + 1, c);
    // `selY1` is the upper row in a vehicle view but the lower one in the symbol view, where y
    // counts upwards, hence the different corner pixels.
    if (y == g.selY1 && x >= g.selX1 && x <= g.selX2) {
      if (g.kind) PutPixel(dc, sx, sy, c); else PutPixel(dc, sx, sy + 1, c);
    }
    if (y == g.selY2 && x >= g.selX1 && x <= g.selX2) {
      if (g.kind) PutPixel(dc, sx + 1, sy + 1, c); else PutPixel(dc, sx + 1, sy, c);
    }
  }
}

void DrawFzgEditView(HWND window, HDC dc, int view) {
  const GrafEditState& g = GrafEdit;
  int x0, x1, y0, y1;
  if (!g.kind || GetEditViewExtent(1, view, &x0, &x1, &y0, &y1)) return;
  bool alongX;
  const int off = ScrollOf(view, &alongX);
  if (view <= EV_HALF1) {
    if (alongX) {
      // Last visible column, two screen pixels to each: offset 20 in a control 200 wide gives 20 +
      // 100 - 1 = 119. The range is then cut to what the view holds.
      const int last = off + CtlWidth(window, view) / 2 - 1;
      x0 = off > x0 ? off : x0, x1 = last < x1 ? last : x1;
    } else {
      const int last = off + CtlHeight(window, view) / 2 - 1;
      y0 = off > y0 ? off : y0, y1 = last < y1 ? last : y1;
    }
  }
  // Rows have to run upward in y: the side views put marks into the square above, and filling that
  // square later would erase them.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) DrawEditPixel(window, dc, view, y, x);
  DrawEditSelection(window, dc, 1, g.fzgZoom);
}

void DrawSymEditView(HWND window, HDC dc, int view) {
  RECT r;
  if (GrafEdit.kind || view != EV_SIDE2 || !CtlRect(window, view, &r)) return;
  // The rows under the control's bottom and top edge, as the hit test finds them.
  const int rowsBottom = (r.bottom - 2 - r.top - 2) / 2;
  // A control 400 high with a scroll of 100 has `rowsBottom` 198 and shows y from 470 to 668.
  int yLow = 768 - rowsBottom - GrafEdit.symScrollY, yHigh = 768 - GrafEdit.symScrollY;
  if (yLow < -64) yLow = -64;
  if (yHigh > 767) yHigh = 767;
  // Columns have to run from left to right, since the symbol's outline is inverted in the square
  // to the left, which must already be filled.
  for (int y = yLow; y <= yHigh; ++y)
    for (int x = -128; x <= 255; ++x) DrawEditPixel(window, dc, view, y, x);
  DrawEditSelection(window, dc, 1, GrafEdit.symZoom);
}

void DrawEditSelection(HWND window, HDC dc, int show, int zoom) {
  GrafEditState& g = GrafEdit;
  const int s = zoom == 1 ? 4 : zoom == 2 ? 2 : 1;
  // A selection counts only when it starts and ends in the same view.
  const bool valid = g.selStart >= 0 && g.selStart == g.selEnd;
  if (valid && dc) {
    const int saved = g.selStart;
    // With no view matching, `DrawEditPixel` leaves the frame out, so redrawing the squares
    // removes it. The real value is put back after the loop.
    if (!show) g.selStart = -1;
    for (int y = g.selY1; y <= g.selY2; ++y)
      for (int x = g.selX1; x <= g.selX2; ++x) DrawEditPixel(window, dc, saved, y, x);
    g.selStart = saved;
  }
  wchar_t size[80] = L"---", corners[80] = L"---";
  if (show && valid) {
    // From grid positions to pixels of the zoom: columns 8 to 15 at zoom 2 are 8 / 2 = 4 pixels,
    // or 4 * 467 / 2 = 934 mm.
    const int w = (g.selX2 - g.selX1 + 1) / s, h = (g.selY2 - g.selY1 + 1) / s;
    swprintf(size, 80, L"%d x %d (%d x %d mm\u00B2)", w, h, w * kMmPerPixel / zoom, h * kMmPerPixel / zoom);
    swprintf(corners, 80, L"(%d, %d) - (%d, %d)", g.selX1 / s, g.selY1 / s, g.selX2 / s, g.selY2 / s);
  }
  SetItemText(window, 201, size);
  SetItemText(window, 202, corners);
}

int EditSwatchIndex(uint32_t rgb, uint32_t cls, uint32_t* shown) {
  *shown = rgb & 0xFFFFFF;
  // With the top bit clear, the class is in the top byte; classes matching none of the cases get
  // index 0.
  if (!(cls & 0x80000000u)) {
    const uint32_t top = cls >> 24;
    if ((top & 0xF0) == 0x40) return 3;
    // The indices do not follow the byte (0x51 is 6, 0x52 is 5), so they cannot be computed from
    // it.
    switch (top) {
      case 0x50: return 4;
      case 0x51: return 6;
      case 0x52: return 5;
      case 0x53: return 7;
      case 0x54: return 8;
      default: break;
    }
    if ((top & 0xF0) == 0x60) {
      // Bits 2 and 3 pick the group, the lowest two bits the place in it: 0x66 gives 12 + 2 = 14.
      // With bit 3 set the result is 0; low bits of 3 add nothing.
      int i = (top & 0x6C) == 0x60 ? 9 : (top & 0x6C) == 0x64 ? 12 : -1;
      if (i < 0) return 0;
      if ((top & 0x63) == 0x61) i += 1;
      if ((top & 0x63) == 0x62) i += 2;
      return i;
    }
    return 0;
  }
  if (cls == EDIT_EMPTY) {
    // `GetFarbeTN` returns red in the low byte, while shown carries blue there, so the two are
    // exchanged.
    const COLORREF c = GetFarbeTN(131);
    *shown = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
    return 1;
  }
  if (cls == 0x80000000u) {
    *shown = 0x003264;  // 0, 50, 100
    return 2;
  }
  if (cls >= PIX_SYMBOLIC && cls < PIX_SYMBOLIC + PIX_SYMBOLIC_COUNT) {
    *shown = ResolveColor(cls, 1) & 0xFFFFFF;
    return 15 + (int)(cls - PIX_SYMBOLIC);
  }
  return 0;
}

void DrawEditSwatch(HWND window, HDC dc, int which) {
  const GrafEditState& g = GrafEdit;
  uint32_t shown;
  const int index = which ? EditSwatchIndex(g.rightRgb, g.rightClass, &shown)
                          : EditSwatchIndex(g.leftRgb, g.leftClass, &shown);
  RECT r;
  // Without a device context or the control only the painting is skipped; text and combo are still
  // brought up to date.
  if (dc && CtlRect(window, 280 + which, &r)) FillRectColor(dc, r.left + 1, r.top + 2, r.right - 2, r.bottom - 1, ToRef(shown));
  const wchar_t* label = GetText(13100);
  wchar_t text[120];
  swprintf(text, 120, L"%ls %i, %i, %i", label ? label : L"", (int)(shown >> 16) & 0xFF, (int)(shown >> 8) & 0xFF,
           (int)shown & 0xFF);
  SetItemText(window, 197 + which, text);
  HWND combo = NuGetDlgItem(window, 600 + which);
  // `CB_SETCURSEL` sends the dialog no selection notification, so this does not come back as a
  // user's choice.
  if (combo) NuSendMessage(combo, CB_SETCURSEL, (WPARAM)index, 0);
}

// -1 matches neither state of `ShowEditCoords`, so the next call writes even when the pointer is
// outside.
void ResetEditCoords() { gCoordsShown = -1; }

void ShowEditCoords(HWND window, int x, int y) {
  const int shown = x != 10000;
  // Only a repeated "outside" is skipped; a position is written each time, as it may differ from
  // the last.
  if (shown == gCoordsShown && !shown) return;
  gCoordsShown = shown;
  wchar_t text[40] = L"---";
  if (shown) swprintf(text, 40, L"(%d, %d)", x, y);
  SetItemText(window, 203, text);
}

void SetEditSizeTexts(HWND window) {
  const GrafEditState& g = GrafEdit;
  const int h = Step();
  auto put = [&](int id, uint32_t label, int value) {
    wchar_t text[160];
    const wchar_t* l = GetText(label);
    // The first number is in pixels of the edited zoom, the second in millimetres: a value of 64
    // at step 2 reads 32 and 64 * 467 / 4 = 7472 mm.
    swprintf(text, 160, L"%ls = %d (= %d mm)", l ? l : L"", value / h, value * kMmPerPixel / 4);
    SetItemText(window, id, text);
  };
  // With on false it writes dashes, which clears the numbers of a mark the symbol does not have.
  auto putShort = [&](int id, uint32_t label, int value, bool on) {
    wchar_t text[160] = L"---";
    const wchar_t* l = GetText(label);
    if (on) swprintf(text, 160, L"%ls = %i", l ? l : L"", value / h);
    SetItemText(window, id, text);
  };
  if (g.kind) {
    put(191, 13754, g.height);
    put(192, 13755, g.width);
    put(193, 13756, g.depth);
    return;
  }
  const int32_t* r = g.plane[g.curPlane >= 0 && g.curPlane < EDIT_PLANES ? g.curPlane : 0];
  put(190, 13758, r[0]);
  put(191, 13759, r[1]);
  put(192, 13755, r[2]);
  put(193, 13757, r[3]);
  const bool particle = (g.symFlags & 3) != 0, clock = (g.symFlags & 4) != 0;
  putShort(206, 13761, g.particleX, particle);
  putShort(207, 13762, g.particleY, particle);
  putShort(208, 13760, g.particleLen, particle);
  putShort(212, 13785, g.clockCx, clock);
  putShort(213, 13786, g.clockCy, clock);
  putShort(214, 13787, g.clockW, clock);
}

void SetEditTitle(HWND window) {
  const GrafEditState& g = GrafEdit;
  wchar_t name[MAX_PATH] = L"";
  if (g.kind)
    MakeFzgGrafikName(g.fzgId, name, g.fzgZoom);
  else
    MakeSymGrafikName(g.symCode, g.symState, g.symBlock, g.alternative, g.symZoom, name, g.symVariant);
  // A name longer than 50 characters keeps its first 50 and gets two dots.
  if (wcslen(name) > 50) wcscpy(name + 50, L"..");
  auto text = [](uint32_t id) {
    const wchar_t* t = GetText(id);
    return t ? t : L"";
  };
  wchar_t title[600];
  if (g.kind) {
    const wchar_t* door = g.doorMode == 0 ? text(13705) : g.doorMode == 1 ? text(13706) : L"";
    swprintf(title, 600, L"%ls%i %ls \"%ls\"%ls", text(13700), g.fzgZoom, text(13701), name, door);
  } else {
    swprintf(title, 600, L"%ls%i %ls \"%ls\"", text(13700), g.symZoom, text(13702), name);
  }
  // Room for the suffix and the space before it. With a suffix of 10 characters n is 11, and it is
  // added only to a title shorter than 448; otherwise it is left out.
  const int n = (int)wcslen(text(8123)) + 1;
  if (g.modified && (int)wcslen(title) < 459 - n) {
    wcscat(title, L" ");
    wcscat(title, text(8123));
  }
  if (window) NuSetWindowText(window, title);
}

void DrawGrafEdit(HWND window, HDC screen) {
  Offscreen off(window, screen);
  DrawAllViews(window, off.dc());
}

namespace {

void DrawAllViews(HWND window, HDC dc) {
  RECT r;
  const COLORREF fg = DlgColour(8), bg = DlgColour(9);
  if (GrafEdit.kind) {
    static const struct {
      int view, ch, dx, dy;
    } kGlyphs[] = {{EV_SIDE1, 30, -9, 31}, {EV_SIDE2, 31, -9, 31}, {EV_HALF2, 29, 40, -15}, {EV_HALF1, 28, 40, -15}};
    for (const auto& gl : kGlyphs)
      if (CtlRect(window, gl.view, &r)) DrawCharCell(dc, r.left + gl.dx, r.top + gl.dy, gl.ch, fg, bg);
  } else if (CtlRect(window, EV_SIDE2, &r)) {
    static const wchar_t* const kLetters[3] = {L"A", L"B", L"C"};
    // A block of 128 columns is 256 screen pixels wide, so the letters stand at the middle of
    // each: 128, 384 and 640.
    for (int i = 0; i < 3; ++i) DrawCodedText(dc, r.left + 128 + 256 * i, r.bottom + 2, kLetters[i], fg, fg, bg, 1, 0, 0);
  }
  DrawEditSwatch(window, dc, 0);
  DrawEditSwatch(window, dc, 1);
  // For a symbol the loop draws just `EV_SIDE2`; `DrawSymEditView` returns at once for the other
  // views.
  for (int v = EV_SIDE2; v <= EV_REV2; ++v) {
    if (GrafEdit.kind)
      DrawFzgEditView(window, dc, v);
    else
      DrawSymEditView(window, dc, v);
  }
}

}  // namespace

//--- Bars

void InitFzgEditBars(HWND window, int redraw) {
  GrafEditState& g = GrafEdit;
  // The stored offsets and the bar positions set below have to agree, so both start at 0.
  g.scroll282 = g.scroll283 = g.scroll284 = g.scroll285 = 0;
  const int L = g.length;
  for (int bar : {292, 293}) {
    // Each bar's number is 10 above that of the view it scrolls.
    const int w = CtlWidth(window, bar - 10);
    // A column takes 2 screen pixels, and the reversed case needs room for two lengths. With L =
    // 100 and a control 300 wide, 200 fits and the bar is disabled; reversed, 400 does not.
    const bool fits = g.reversed ? 4 * L < w : 2 * L < w;
    SetBar(window, bar, 0, g.reversed ? 2 * L : L, w / 2, 0, !fits, redraw);
  }
  for (int bar : {294, 295}) {
    const int h = CtlHeight(window, bar - 10);
    // The half views have half as many rows as the vehicle has columns, so L pixels are enough, or
    // 2 * L when reversed.
    const bool fits = g.reversed ? 2 * L < h : L < h;
    SetBar(window, bar, 0, g.reversed ? L : L / 2, h / 2, 0, !fits, redraw);
  }
  // The dialog engine disables the scroll bars it knows no field of; these are the editor's own.
  SetBar(window, 296, 8, 56, 1, g.height, 1, redraw);
  // Windows lets a bar run to its maximum less page - 1, so a page of 1 keeps the upper limit
  // reachable.
  SetBar(window, 297, 16, 64, 1, g.width, 1, redraw);
  SetBar(window, 298, 8, 56, 1, g.depth, 1, redraw);
}

void InitSymEditBars(HWND window, int plane, int redraw) {
  const GrafEditState& g = GrafEdit;
  // An unknown plane falls back to the first, as in `SetEditSizeTexts`, so that bars and texts
  // show the same one.
  if (plane < 0 || plane >= EDIT_PLANES) plane = 0;
  // The dialog engine disables the scroll bars it knows no field of; these are the editor's own.
  SetBar(window, 292, 0, kSymH, (CtlHeight(window, EV_SIDE2) - 4) / 2, g.symScrollY, 1, redraw);
  const int32_t* r = g.plane[plane];
  const struct {
    int bar, lo, hi, pos;
  } kBars[] = {
      {295, -128, 252, r[0]},          {296, -64, 764, r[1]},        {297, 4, kSymW, r[2]},
      {298, 4, kSymH, r[3]},           {299, -128, 252, g.particleX}, {300, -128, 252, g.particleY},
      {301, -64, 832, g.particleLen}, {302, -128, 255, g.clockCx},   {303, -64, 832, g.clockCy},
      {304, -128, 255, g.clockW},
  };
  // The particle and clock bars are set and enabled even when the symbol has neither; only their
  // texts turn to dashes.
  for (const auto& b : kBars) SetBar(window, b.bar, b.lo, b.hi, 1, b.pos, 1, redraw);
}
