/**
 * @file pixmap_bench.cpp Scroll speed over a generated layout of 4 million cells with 200 trains: a
 * 1280 x 1024 pixel map at zooms 1, 16 and 256 and a 1280 x 1024 cells view at zoom 1, each step
 * moving the picture 16 pixels and redrawing the uncovered strip. Prints steps per second, once the
 * picture scrolled is checked to be the layout's (the same as a whole redraw where it stopped, and not
 * the picture of an empty raster); otherwise INVALID and exit code 1.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "files/colours.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "views/pixmap.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

using bench::Invalid;
using bench::Now;

const int W = 1280, H = 1024, SIDE = 2000;  // SIDE x SIDE cells on level 0
const int X0 = 16000, Y0 = 20000;

EditWin* MakeWin(int mode, int zoom) {
  EditWin* e = GetEditWin(0);
  if (!e->hwnd) {
    e->hwnd = CreateWindowW(L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    NuInitLock(&e->lockA);
    NuInitLock(&e->lockB);
    e->clientW = W;
    e->clientH = H;
    e->pixCount = W * H;
    e->pixBuf = new uint32_t[e->pixCount]();
  }
  EditView& v = *e->view;
  v.viewMode = mode;
  v.zoom = zoom;
  v.level = 0;
  v.symbolsShown = 1;
  v.cellsX = W / 32 + 1;
  v.cellsY = H / 16 + 1;
  e->ready = 1;
  return e;
}

std::vector<uint32_t> Picture(const EditWin* e) { return std::vector<uint32_t>(e->pixBuf, e->pixBuf + e->pixCount); }

/**
 * Whether the picture the scrolling left is the layout's: from column firstCol on the same as a whole
 * redraw at the place it reached; and with the view put at (x, y), on the layout, not the picture of an
 * empty raster there. redraw draws the whole window.
 */
bool Checked(EditWin* e, void (*redraw)(), int firstCol, int x, int y) {
  const std::vector<uint32_t> scrolled = Picture(e);
  redraw();
  const std::vector<uint32_t> whole = Picture(e);
  for (int py = 0; py < H; py++)
    for (int px = firstCol; px < W; px++)
      if (scrolled[(size_t)py * W + px] != whole[(size_t)py * W + px]) return false;
  e->view->originX = x, e->view->originY = y;
  redraw();
  const std::vector<uint32_t> layout = Picture(e);
  if (NetzKeepAside()) return false;
  redraw();
  const std::vector<uint32_t> empty = Picture(e);
  NetzPutBack();
  return layout != empty;
}

void WholePix() { PixRedrawRect(0, 0, 0, W - 1, H - 1); }
void WholeCells() { RedrawArea(0, 0, 0, W - 1, H - 1); }

/** Steps of 16 pixels to the right for about a second; the origin wraps back when the raster ends. */
bool RunPix(int zoom) {
  EditWin* e = MakeWin(3, zoom);
  EditView& v = *e->view;
  v.originX = zoom >= 16 ? 0 : X0 - 100;
  v.originY = zoom >= 16 ? 0 : Y0 + SIDE / 2 - H / 2;
  PixRedrawRect(0, 0, 0, W - 1, H - 1);
  int steps = 0, sinceWrap = 0;
  // What ScrollPixRight does for 16 pixels, also where a window at this zoom is wider than the raster.
  auto step = [&] {
    v.originX += 16 * zoom;
    if (v.originX > 65535) v.originX = 0, sinceWrap = 0;
    ScrollBuf(0, -16, 0);
    PixRedrawRect(0, W - 16, 0, W - 1, H - 1);
    sinceWrap++;
  };
  double t0 = Now(), t;
  do {
    step();
    steps++;
  } while ((t = Now() - t0) < 1.0);
  // The wrap joins two places in one picture: the columns drawn since the last wrap show the one place.
  const int firstCol = std::max(0, W - 16 * sinceWrap);
  if (!Checked(e, WholePix, firstCol, X0 - 100, zoom >= 16 ? Y0 - 100 : Y0 + SIDE / 2 - H / 2)) {
    printf("pixel map zoom %d: ", zoom);
    Invalid("the picture scrolled is not the layout's");
    return false;
  }
  printf("pixel map zoom %3d: %8.1f steps/s\n", zoom, steps / t);
  return true;
}

bool RunCells() {
  EditWin* e = MakeWin(1, 1);
  EditView& v = *e->view;
  v.originX = X0;
  v.originY = Y0 + 200;
  RedrawArea(0, 0, 0, W - 1, H - 1);
  int steps = 0;
  double t0 = Now(), t;
  do {
    ScrollSubCell(0, 16, 0);  // as the program scrolls a cells view by half a cell
    steps++;
  } while ((t = Now() - t0) < 1.0);
  if (!Checked(e, WholeCells, 0, X0, Y0 + 200)) {
    printf("cells view: ");
    Invalid("the picture scrolled is not the layout's");
    return false;
  }
  printf("cells view zoom   1: %8.1f steps/s\n", steps / t);
  return true;
}

}  // namespace

int main() {
  MemInit();
  if (FileInit() || NetzInit()) {
    printf("init failed\n");
    return 1;
  }
  // The cells view draws the symbol pictures: without them it would draw nothing but the empty colour.
  if (!bench::LoadPictures()) {
    printf("pictures failed to load\n");
    return 1;
  }
  SetDefColours();
  for (int r = 0; r < SIDE; r++)
    for (int c = 0; c < SIDE; c++) SetNetz(X0 + c, Y0 + r, 0, bench::CodeAt(c, 0) + (CellCode)((r % 5) << 12 & 0x3000));
  // 200 trains of 20 cells each, spread over the layout.
  for (int t = 0; t < 200; t++) {
    int x = X0 + (t * 7919) % (SIDE - 40), y = Y0 + (t * 104729) % SIDE;
    for (int i = 0; i < 20; i++) SetNetz(x + i, y, 0, (CellCode)(CC_ZUG_FIRST + t));
  }
  UpdNetzExtent(0, 0, 0, 0);
  InstallPixMapBodies();
  InstallCellBodies();
  for (int zoom : {1, 16, 256})
    if (!RunPix(zoom)) return 1;
  return RunCells() ? 0 : 1;
}
