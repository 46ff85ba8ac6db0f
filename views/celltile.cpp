/**
 * @file celltile.cpp The cell tiles of the cells view: clear, enlarge, resolve, and the blits into a
 * window's pixel buffer (through the locked window blits) or into a caller's device context (the
 * pseudo-windows of the previews, through one memory bitmap per tile size). GUI thread only.
 */
#include "views/celltile.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graphics/farben.h"
#include "platform/blocks.h"
#include "platform/mem.h"
#include "platform/nu.h"
#include "ui/wndslots.h"
#include "views/compose.h"
#include "views/dcdraw.h"
#include "views/render.h"
#include "views/tiledraw.h"
#include "views/viewrec.h"

namespace {

/** One tile size: its pixels, its bitmap header and its memory bitmap for device-context copies. */
struct TileSlot {
  PixColor* pix;
  int cols, rows;
  int scale;
  void (*gridMarks)(int bits);
  BITMAPINFOHEADER bmi;
  HBITMAP bmp;
  HGDIOBJ prevBmp;
  HDC dc;
};

BITMAPINFOHEADER Header(int cols, int rows) {
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = cols;
  h.biHeight = rows;  // positive: bottom-up, as the tiles are stored
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biSizeImage = (DWORD)(cols * rows * 4);
  h.biXPelsPerMeter = h.biYPelsPerMeter = 600;
  return h;
}

TileSlot gTiles[3] = {
    {CellTile1, 32, 16, 1, TileGridMarks1, Header(32, 16), nullptr, nullptr, nullptr},
    {CellTile2, 64, 32, 2, TileGridMarks2, Header(64, 32), nullptr, nullptr, nullptr},
    {CellTile4, 128, 64, 4, TileGridMarks4, Header(128, 64), nullptr, nullptr, nullptr},
};
uint32_t* gScratch = nullptr;

TileSlot& SlotOf(int s) { return gTiles[s == 1 ? 0 : s == 2 ? 1 : 2]; }

/** A finished pixel: with its shade mark darkened (red 70, green 50, blue 35, top byte cleared), else as it is. */
inline PixColor ShadeMarked(PixColor v) {
  if (!(v & 0x80000000u)) return v;
  const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return (r > 70 ? r - 70 : 0) << 16 | (g > 50 ? g - 50 : 0) << 8 | (b > 35 ? b - 35 : 0);
}

/** `ShadeMarked` of every pixel of a tile (n a multiple of 4), each first masked with keep. */
void ShadeTile(PixColor* px, int n, uint32_t keep) {
#ifdef __SSE2__
  // Four pixels at a time: the marked ones lose 70, 50, 35 from red, green, blue (not below 0) and their top byte.
  const __m128i dark = _mm_set1_epi32(0x00463223), low = _mm_set1_epi32(0x00FFFFFF), k = _mm_set1_epi32((int)keep);
  for (int i = 0; i + 4 <= n; i += 4) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)), k);
    const __m128i marked = _mm_srai_epi32(v, 31);
    const __m128i shaded = _mm_and_si128(_mm_subs_epu8(v, dark), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i),
                     _mm_or_si128(_mm_and_si128(marked, shaded), _mm_andnot_si128(marked, v)));
  }
#else
  for (int i = 0; i < n; i++) px[i] = ShadeMarked(px[i] & keep);
#endif
}

const BITMAPINFO* Info(const TileSlot& t) { return reinterpret_cast<const BITMAPINFO*>(&t.bmi); }

/** The smaller tile doubled over the larger one: shade darkens what it covers, transparent leaves it. */
void Enlarge(const TileSlot& from, const TileSlot& to) {
  for (int r = 0; r < from.rows; r++)
    for (int c = 0; c < from.cols; c++) {
      PixColor v = from.pix[r * from.cols + c];
      if (v == PIX_TRANSPARENT) continue;
      for (int k = 0; k < 4; k++) {
        PixColor& d = to.pix[(2 * r + (k >> 1)) * to.cols + 2 * c + (k & 1)];
        if (v != PIX_SHADE)
          d = v;
        else
          d = d == PIX_TRANSPARENT ? PIX_SHADE : d | 0x80000000u;
      }
    }
}

/** The tile into a preview's device context at the pseudo-window's scale; the day/night state does not apply. */
void BlitToDC(TileSlot& t, HDC dc, int px, int py, int w) {
  if (py < 0) return;
  int target = 1 << (w - PSEUDO_WND_FIRST);  // 1, 2, 4, 8
  if (target < t.scale) return;              // a tile never shrinks
  int n = t.cols * t.rows;
  for (int i = 0; i < n; i++) {
    PixColor v = t.pix[i];
    t.pix[i] = (v & 0x80000000u) ? ShadePixel(v) : v & 0xFFFFFF;
  }
  if (!dc || !t.dc) return;
  NuSetDIBitsToDevice(t.dc, 0, 0, (DWORD)t.cols, (DWORD)t.rows, 0, 0, 0, (UINT)t.rows, t.pix, Info(t), DIB_RGB_COLORS);
  if (target == t.scale) {
    NuBitBlt(dc, px, py, t.cols, t.rows, t.dc, 0, 0, SRCCOPY);
    return;
  }
  int oldMode = NuSetStretchBltMode(dc, COLORONCOLOR);
  NuStretchBlt(dc, px, py, 32 * target, 16 * target, t.dc, 0, 0, t.cols, t.rows, SRCCOPY);
  if (oldMode) NuSetStretchBltMode(dc, oldMode);
}

void BlitTile(int s, HDC dc, int px, int py, int w, int cellFlags, int gridBits) {
  TileSlot& t = SlotOf(s);
  if (cellFlags & 7) DrawCellMarkers(cellFlags, s);
  if (gridBits) t.gridMarks(gridBits);
  if (w >= PSEUDO_WND_FIRST && w <= PSEUDO_WND_LAST) {
    BlitToDC(t, dc, px, py, w);
    return;
  }
  const EditView* v = GetEditView(w);
  if (!v || w >= EDIT_SLOTS) return;
  int z = v->zoom;
  if (z < s) return;  // the window shows a smaller scale: its own tile serves it
  ResolveTile(s, v->level, cellFlags);
  if (z == s)
    BlitToWin(w, px, py, t.cols, t.rows, t.pix, 0, 0, t.cols, t.rows);
  else if (s == 4 && z == 6)
    BlitToWinScaledFrac(w, 3, 2, px, py, t.cols, t.rows, t.pix, 0, 0, t.cols, t.rows);
  else
    BlitToWinScaled(w, z / s, px, py, t.cols, t.rows, t.pix, 0, 0, t.cols, t.rows);
}

}  // namespace

void ClearTile1() { FillDw(CellTile1, PIX_TRANSPARENT, 32 * 16); }
void ClearTile2() { FillDw(CellTile2, PIX_TRANSPARENT, 64 * 32); }
void EnlargeTile1to2() { Enlarge(gTiles[0], gTiles[1]); }
void EnlargeTile2to4() { Enlarge(gTiles[1], gTiles[2]); }

void ResolveTile(int s, int level, int cellFlags) {
  if (s != 1 && s != 2 && s != 4) return;
  const TileSlot& t = SlotOf(s);
  TagNachtRec tn;
  GetTagNacht(&tn);
  int opt = GetTagNachtOpt(), flags;
  bool on;
  if (level != 0) {
    flags = (opt & TN_DARK_BELOW) ? 121 : 120;  // lights on; grey with the dark lower levels
    on = true;
  } else {
    flags = (opt & TN_DAYNIGHT) ? (int)tn.state : 0;
    if (cellFlags & 16) flags |= 24;
    on = (opt & TN_DAYNIGHT) || (cellFlags & 16);
  }
  const int n = t.cols * t.rows;
  if (!on || flags == 0) {
    // Only the shade marks: a colour stays as it is (the transform without flags drops its class bits), a
    // marked one is darkened.
    ShadeTile(t.pix, n, on ? 0x80FFFFFFu : 0xFFFFFFFFu);
    return;
  }
  // Tiles are mostly runs of one value, and hold few values: each is converted once.
  PixColor prevIn = PIX_TRANSPARENT, prevOut = 0;  // the first pixel's predecessor, as the rule has it
  const int kSeen = 64;
  PixColor seenIn[kSeen], seenOut[kSeen];
  const PixColor clear = ShadeMarked(DayNightColor(PIX_TRANSPARENT, flags, tn.minutes, tn.length));
  for (PixColor& v : seenIn) v = PIX_TRANSPARENT;
  for (PixColor& v : seenOut) v = clear;
  for (int i = 0; i < n; i++) {
    PixColor v = t.pix[i];
    if (v != prevIn) {
      prevIn = v;
      const int k = (int)((v * 0x9E3779B1u) >> 26);
      if (seenIn[k] == v) {
        prevOut = seenOut[k];
      } else {
        prevOut = ShadeMarked(DayNightColor(v, flags, tn.minutes, tn.length));
        seenIn[k] = v, seenOut[k] = prevOut;
      }
    }
    t.pix[i] = prevOut;
  }
}

void BlitTile1(HDC dc, int px, int py, int w, int cellFlags, int gridBits) { BlitTile(1, dc, px, py, w, cellFlags, gridBits); }
void BlitTile2(HDC dc, int px, int py, int w, int cellFlags, int gridBits) { BlitTile(2, dc, px, py, w, cellFlags, gridBits); }
void BlitTile4(HDC dc, int px, int py, int w, int cellFlags, int gridBits) { BlitTile(4, dc, px, py, w, cellFlags, gridBits); }

void BlitPlanTile(HDC dc, int px, int py, int w) {
  const TileSlot& t = gTiles[1];
  if (w >= 0 && w < EDIT_SLOTS) {
    const EditView* v = GetEditView(w);
    int n = v && v->zoom >= 1 ? 16 / v->zoom : 16;
    if (n >= 1) BlitToWin(w, px, py, n, n, t.pix, 0, 0, t.cols, t.rows);
    return;
  }
  if ((w != 6 && w != 7) || py < 0 || !dc) return;
  int n = w == 6 ? 16 : 24;
  // The top n rows are the last n of the bottom-up image: the source starts n rows below its top.
  if (GetDibToDev()) {
    NuSetDIBitsToDevice(dc, px, py, (DWORD)n, (DWORD)n, 0, t.rows - n, 0, (UINT)t.rows, t.pix, Info(t), DIB_RGB_COLORS);
    return;
  }
  if (!t.dc) return;
  NuSetDIBitsToDevice(t.dc, 0, 0, (DWORD)t.cols, (DWORD)n, 0, t.rows - n, 0, (UINT)t.rows, t.pix, Info(t),
                      DIB_RGB_COLORS);
  NuBitBlt(dc, px, py, n, n, t.dc, 0, 0, SRCCOPY);
}

CellCode GetDrawCode(int x, int y, int z) {
  // The raster's own reading is the drawn one: a marker gives the code under the train, the flag goes.
  return GetCellCode(x, y, z);
}

PixColor ShadePixel(PixColor v) { return ResolveShade(v | 0x80000000u); }

int InitTileDCs() {
  int rc = 0;
  if (!gScratch && !(gScratch = (uint32_t*)MemAlloc(SYM_SCRATCH_BYTES))) rc = 1;
  HDC ref = NuGetDC(hMainWnd);  // the screen's when there is no main window yet
  for (TileSlot& t : gTiles) {
    if (!t.bmp && ref) t.bmp = NuCreateCompatibleBitmap(ref, t.cols, t.rows);
    if (!t.dc && ref && (t.dc = NuCreateCompatibleDC(ref))) {
      NuSetBkMode(t.dc, TRANSPARENT);
      NuSetTextAlign(t.dc, TA_CENTER);
    }
    if (t.dc && t.bmp && !t.prevBmp) t.prevBmp = NuSelectObject(t.dc, t.bmp);
    if (!t.dc || !t.bmp || !t.prevBmp) rc = 1;
  }
  if (ref) NuReleaseDC(hMainWnd, ref);
  return rc;
}

void FreeTileDCs() {
  for (TileSlot& t : gTiles) {
    if (t.dc && t.prevBmp) NuSelectObject(t.dc, t.prevBmp);
    if (t.dc) NuDeleteDC(t.dc);
    if (t.bmp) NuDeleteObject(t.bmp);
    t.dc = nullptr, t.bmp = nullptr, t.prevBmp = nullptr;
  }
  if (gScratch) MemFree(gScratch);
  gScratch = nullptr;
}

uint32_t* GetSymScratch() { return gScratch; }
