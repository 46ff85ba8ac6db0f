/** @file bench_layout.h The layout pattern, the timer and the loading of the shipped pictures that the benchmarks share. */
#pragma once
#include <windows.h>

#include <vector>

#include "graphics/fzg.h"
#include "graphics/grafik.h"
#include "network/netz.h"
#include "platform/files.h"
#include "ui/infobox.h"
#include "views/celltile.h"

namespace bench {

const int LEVELS = 4;   // levels 0..-3
const int ROWS = 500;   // track rows per level, every second row of the area
const int COLS = 2000;  // cells per row
const int X0 = 20000, Y0 = 30000;
const long long CELLS = (long long)LEVELS * ROWS * COLS;

/** Seconds from the performance counter. */
inline double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)freq.QuadPart;
}

/** Straight track with a switch every 50 cells and a signal every 200, as a long line looks. */
inline CellCode CodeAt(int col, int level) {
  if (col % 200 == 199) return 0x0188;
  if (col % 50 == 49) return (CellCode)(0x0036 + (level & 1));
  return 0x0000;
}

/** Sets the pattern's cells on every level: the rows of the layout both benchmarks use. */
inline void SetPatternCells() {
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) SetNetz(X0 + c, Y0 + 2 * r, z, CodeAt(c, z));
}

/** Cells that differ from the pattern, plus one when the raster holds tiles beyond its rows; 0 when whole. */
inline long long CountWrongCells() {
  long long wrong = 0;
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) wrong += GetNetz(X0 + c, Y0 + 2 * r, z) != CodeAt(c, z);
  int tiles;
  NetzTileInfo(&tiles, nullptr, nullptr, nullptr);
  return wrong + (tiles != 8064);  // 63 tile columns by 32 tile rows on four levels
}

/** The program's folder is the benchmark's own, wherever it is started from: the data files lie there. */
inline void SetProgramDir() {
  wchar_t dir[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, dir, MAX_PATH);
  while (n > 0 && dir[n - 1] != L'\\' && dir[n - 1] != L'/') n--;
  dir[n] = 0;
  SetDirPath(DIR_PROGRAM, dir);
}

/** The symbol and vehicle pictures installed beside the program, as start-up loads them; false when they fail. */
inline bool LoadPictures() {
  SetProgramDir();
  SetGrafikTileHooks(InitTileDCs, FreeTileDCs);  // as start-up wires them: the cells view draws through the tiles
  const int g = GrafikInit();
  return g == GI_OK || g == GI_LOW_COLOR;
}

/** The vehicle ids of every loaded set. */
inline std::vector<uint32_t> LoadedVehicles() {
  std::vector<uint32_t> ids;
  for (FzgSetRec* s = GetFzgSatzList(); s; s = s->next)
    for (int n = 0; n < (int)s->count; n++) ids.push_back(GetFzgIdByIndex(s->id, n));
  return ids;
}

/**
 * From now on no progress box opens: three are open already, the most that nest, so the program's own
 * path for a box it cannot open is taken, and the rounds measure the work alone.
 */
inline bool RefuseBoxes(const wchar_t* title) {
  for (int i = 0; i < INFOBOX_MAX_LEVELS; i++)
    if (InfoBoxOpen(L"", title, 0, 0) != i) return false;
  return InfoBoxOpen(L"", L"", 0, 0) == -1;
}

}  // namespace bench
