/**
 * @file vehras_bench.cpp Full redraws of a 1280 x 1024 cells view at zoom 1 over a dense generated layout:
 * every cell used on levels 0..-2, see-through columns showing the levels below, graphic symbols rising
 * into the rows above, and 200 trains of shipped vehicles on the track rows. Prints full redraws per second
 * and microseconds per cell, and beside them the time of a plain copy of the frame's pixels taken after each
 * redraw in the same run (their ratio holds on a busy machine), once the picture is checked to be the
 * layout's: a redraw gives the same picture, every train is drawn over its cells (with the vehicles' own
 * lengths from the library), and the layout is not drawn as an empty raster; otherwise INVALID and exit
 * code 1.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "files/colours.h"
#include "graphics/fzg.h"
#include "graphics/grafik.h"
#include "network/lin.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/nulock.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "sim/zugstep.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/viewrec.h"

namespace {

using bench::Now;

const int W = 1280, H = 1024;
const int COLS = W / 32, ROWS = H / 16;  // 40 x 64 cells
const int X0 = 3000, Y0 = 4000;
const int ZUEGE = 200, ZUG_CELLS = 4;

/** Track rows (even) with a switch now and then, scenery rows (odd) of graphic symbols rising above. */
void BuildLayout() {
  for (int r = -2; r < ROWS + 2; r++)
    for (int c = -2; c < COLS + 2; c++) {
      const int x = X0 + c, y = Y0 + r;
      for (int z = -2; z < 0; z++) SetNetz(x, y, z, (r & 1) ? 0x0001 : 0x0000);
      CellCode top = (r & 1) ? (CellCode)(0x3200 + (c % 16)) : (c % 9 == 8 ? 48 : 0x0000);
      if (c % 10 == 5) top = CC_SEE1;  // a column looking down to the tunnels
      SetNetz(x, y, 0, top);
    }
  UpdNetzExtent(0, 0, 0, 0);
}

/** A train of ZUG_CELLS cells heading east with its head at (x, y), stamped into the raster. */
bool PlaceZug(uint32_t number, int x, int y, const std::vector<uint32_t>& ids, int first) {
  const int nv = 3;
  ZugRec* t = AllocZug(ZUG_CELLS, nv, x, y, 0);
  if (!t) return false;
  t->homeLine = t->curLine = 1;
  t->number = number;
  t->flags = 0;
  t->trackSystems = 1;
  t->category = t->homeCategory = t->kind = t->homeKind = 1;
  uint32_t pairs[2 * nv];
  for (int k = 0; k < nv; k++) pairs[2 * k] = ids[(size_t)(first + k) % ids.size()], pairs[2 * k + 1] = 0;
  if (SetZugFzgPairs(t, pairs, nv)) return false;  // a vehicle the library does not know
  t->dirX = 1;
  t->dirY = 0;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= ZUG_CELLS; i++) c[i].x = (uint32_t)(x - i), c[i].y = (uint32_t)y, c[i].z = 0;
  if (InsertZug(t)) return false;
  SetZugCount(GetZugCount() + 1);
  for (int i = 0; i < ZUG_CELLS; i++) {
    c[i].cellPtr = GetNetzPtr((int)c[i].x, (int)c[i].y, 0);
    c[i].saved = *c[i].cellPtr;
    *c[i].cellPtr = t->marker;
  }
  CalcZugCellData(t);
  return true;
}

/** The index of pixel (x, y) of the window in its buffer, whose rows run bottom up as in a DIB. */
size_t Pix(int x, int y) { return (size_t)(H - 1 - y) * W + (size_t)x; }

EditWin* MakeWin() {
  EditWin* e = GetEditWin(0);
  e->hwnd = CreateWindowW(L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  NuInitLock(&e->lockA);
  NuInitLock(&e->lockB);
  e->clientW = W;
  e->clientH = H;
  e->pixCount = W * H;
  e->pixBuf = new uint32_t[e->pixCount]();
  EditView& v = *e->view;
  v.viewMode = 1;
  v.zoom = 1;
  v.level = 0;
  v.symbolsShown = 1;
  v.originX = X0;
  v.originY = Y0;
  v.subX = v.subY = 0;
  v.cellsX = COLS + 1;
  v.cellsY = ROWS + 1;
  e->ready = 1;
  return e;
}

}  // namespace

int main() {
  MemInit();
  if (FileInit() || NetzInit() || LinInit() != 1) {
    printf("init failed\n");
    return 1;
  }
  LinClear();
  if (!bench::LoadPictures()) {
    printf("pictures failed to load\n");
    return 1;
  }
  SetDefColours();
  // As start-up does: the trains know their vehicles' lengths from the library, else they are placeholders.
  static const FzgLibHooks kFzg = {GetFzgLen, GetFzgFlags, LoadFzgSatz, MapOldFzgId};
  SetFzgLibHooks(&kFzg);
  const std::vector<uint32_t> ids = bench::LoadedVehicles();
  if (ids.empty()) {
    printf("no vehicles loaded\n");
    return 1;
  }
  BuildLayout();
  // Seven trains of four cells a track row, one cell apart.
  int placed = 0;
  for (int r = 0; r < ROWS && placed < ZUEGE; r += 2)
    for (int k = 0; k < 7 && placed < ZUEGE; k++, placed++)
      if (!PlaceZug((uint32_t)placed + 1, X0 + 5 * k + ZUG_CELLS - 1, Y0 + r, ids, 3 * placed)) {
        printf("train %d not placed\n", placed);
        return 1;
      }
  SetSimDisplay(1);
  InstallCellBodies();
  MakeWin();
  printf("layout: %d x %d cells on 3 levels, %d trains of %zu vehicle kinds\n", COLS, ROWS, GetZugCount(),
         ids.size());

  RedrawWindows(4);  // warm the caches
  // Each full redraw is followed by a plain copy of the frame's pixels into another buffer: on a busy machine
  // both meet the same conditions, and how many copies a redraw takes can still be read.
  const EditWin* e = GetEditWin(0);
  std::vector<uint32_t> plain((size_t)e->pixCount);
  int redraws = 0;
  double redrawTime = 0, copyTime = 0, bestRedraw = 1e9, bestCopy = 1e9;
  const double t0 = Now();
  do {
    const double a = Now();
    RedrawWindows(4);
    const double b = Now();
    memcpy(plain.data(), e->pixBuf, (size_t)e->pixCount * sizeof(uint32_t));
    const double c = Now();
    redrawTime += b - a, copyTime += c - b;
    bestRedraw = std::min(bestRedraw, b - a), bestCopy = std::min(bestCopy, c - b);
    redraws++;
  } while (Now() - t0 < 2.0);
  // The picture redrawn is the layout's: the same once more, every train drawn over its cells (they change
  // without the train), and not the picture of an empty raster.
  auto picture = [e] { return std::vector<uint32_t>(e->pixBuf, e->pixBuf + e->pixCount); };
  const std::vector<uint32_t> drawn = picture();
  RedrawWindows(4);
  if (picture() != drawn) return bench::Invalid("a redraw of the same view gives another picture");
  // The trains lifted off the raster for a moment: their cells show the track under them.
  auto stamp = [](bool on) {
    for (ZugRec* z = GetZugList(); z; z = z->next)
      for (int i = 0; i < ZUG_CELLS; i++) *ZugCells(z)[i].cellPtr = on ? z->marker : (CellCode)ZugCells(z)[i].saved;
  };
  stamp(false);
  RedrawWindows(4);
  const std::vector<uint32_t> noTrains = picture();
  stamp(true);
  for (ZugRec* z = GetZugList(); z; z = z->next) {
    bool differs = false;
    for (int i = 0; i < ZUG_CELLS && !differs; i++) {
      const int px = ((int)ZugCells(z)[i].x - X0) * 32, py = ((int)ZugCells(z)[i].y - Y0) * 16;
      for (int y = py; y < py + 16 && y < H && !differs; y++)
        for (int x = px; x < px + 32 && x < W && !differs; x++) differs = drawn[Pix(x, y)] != noTrains[Pix(x, y)];
    }
    if (!differs) return bench::Invalid("a train is drawn as if it were not there");
  }
  if (NetzKeepAside()) return bench::Invalid("the raster cannot be kept aside");
  RedrawWindows(4);
  const bool blank = picture() == noTrains || picture() == drawn;
  NetzPutBack();
  if (blank) return bench::Invalid("the layout is drawn as an empty raster");
  const double perSec = redraws / redrawTime;
  printf("cells view 1280 x 1024 zoom 1: %.1f full redraws/s, %.2f us per cell (the fastest redraw %.2f ms)\n", perSec,
         1e6 / perSec / ((COLS + 1) * (ROWS + 1)), 1000 * bestRedraw);
  printf("a plain copy of the frame's pixels (%.1f MB) in the same run: %.3f ms (the fastest %.3f ms); a redraw "
         "takes as long as %.1f copies\n",
         e->pixCount * 4 / 1e6, 1000 * copyTime / redraws, 1000 * bestCopy, redrawTime / copyTime);
  FreeAllZug();
  NetzClear();
  return 0;
}
