/**
 * @file vehras_bench.cpp Full redraws of a 1280 x 1024 cells view at zoom 1 over a dense generated layout:
 * every cell used on levels 0..-2, see-through columns showing the levels below, graphic symbols rising
 * into the rows above, and 200 trains of shipped vehicles on the track rows. Prints full redraws per
 * second and microseconds per cell.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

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

/** The vehicle ids of every loaded set. */
std::vector<uint32_t> LoadedVehicles() {
  std::vector<uint32_t> ids;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next)
    for (int n = 0; n < (int)s->count; n++) ids.push_back(GetFzgIdByIndex(s->id, n));
  return ids;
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
  SetZugFzgPairs(t, pairs, nv);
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
  wchar_t dir[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, dir, MAX_PATH);
  while (n > 0 && dir[n - 1] != L'\\' && dir[n - 1] != L'/') n--;
  dir[n] = 0;
  MemInit();
  if (FileInit() || NetzInit() || LinInit() != 1) {
    printf("init failed\n");
    return 1;
  }
  LinClear();
  SetDirPath(DIR_PROGRAM, dir);
  const int g = GrafikInit();
  if (g != GI_OK && g != GI_LOW_COLOR) {
    printf("pictures failed to load (%d)\n", g);
    return 1;
  }
  SetDefColours();
  const std::vector<uint32_t> ids = LoadedVehicles();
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
  int redraws = 0;
  double t0 = Now(), t;
  do {
    RedrawWindows(4);
    redraws++;
  } while ((t = Now() - t0) < 2.0);
  const double perSec = redraws / t;
  printf("cells view 1280 x 1024 zoom 1: %.1f full redraws/s, %.2f us per cell\n", perSec,
         1e6 / perSec / ((COLS + 1) * (ROWS + 1)));
  FreeAllZug();
  NetzClear();
  return 0;
}
