/**
 * @file netz_bench.cpp Raster speed: set, get, save and load of 4 million cells of long straight tracks;
 * and where the time of a load goes: a load into a raster just cleared (its memory used again), a load
 * while the old raster is kept aside (as a layout load does: its tiles take the memory of tiles freed
 * before, which the raster keeps for reuse, and fresh memory beyond that), the freeing of what was kept
 * aside, and the clearing. The cells set must read back, the chunk must load
 * back to the same cells every time; otherwise the figures are refused (INVALID, exit code 1).
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"

namespace {

using namespace bench;

const int ROUNDS = 3;

void Report(const char* what, double secs, long long cells) {
  printf("%-34s %8.1f ms  %8.1f million cells/s\n", what, secs * 1000.0, cells / secs / 1e6);
}

int LoadChunk(const std::wstring& path) {
  int rc = FileOpenRead(path.c_str(), 0, 100);
  if (!rc) {
    FileCodedRead();
    rc = LoadNetz(0x3862);
    FileCloseRead();
  }
  return rc;
}

}  // namespace

int main() {
  MemInit();
  if (FileInit() || NetzInit()) {
    printf("init failed\n");
    return 1;
  }
  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  std::wstring path = std::wstring(tmp) + L"zorv_netz_bench.bin";

  double t0 = Now();
  SetPatternCells();
  double tSet = Now() - t0;
  if (CountWrongCells()) return Invalid("the cells set do not read back");

  unsigned long long sum = 0;
  t0 = Now();
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) sum += GetNetz(X0 + c, Y0 + 2 * r, z);
  double tGet = Now() - t0;
  // Every fiftieth cell a switch (0x36 or 0x37), every two hundredth a signal, the rest code 0.
  unsigned long long expect = 0;
  for (int z = 0; z > -LEVELS; z--)
    for (int c = 0; c < COLS; c++) expect += (unsigned long long)CodeAt(c, z) * ROWS;
  if (sum != expect) return Invalid("the cells got are not the cells set");

  t0 = Now();
  int rc = FileOpenWrite(path.c_str(), 0, 100);
  if (!rc) rc = FileCodedWrite();
  if (!rc) rc = SaveNetz();
  int rcClose = FileCloseWrite();
  double tSave = Now() - t0;
  if (rc || rcClose) {
    printf("save failed: %d %d\n", rc, rcClose);
    return Invalid("the chunk was not written");
  }

  // Best of the rounds for each way of loading; every load must give the same cells.
  double tLoad = 1e9, tAside = 1e9, tDrop = 1e9, tClear = 1e9;
  for (int round = 0; round < ROUNDS; round++) {
    t0 = Now();
    NetzClear();
    tClear = std::min(tClear, Now() - t0);
    t0 = Now();
    rc = LoadChunk(path);
    tLoad = std::min(tLoad, Now() - t0);
    if (rc || CountWrongCells()) return Invalid("the chunk does not load back to the cells saved");
    if (NetzKeepAside()) return Invalid("the raster cannot be kept aside");
    t0 = Now();
    rc = LoadChunk(path);
    tAside = std::min(tAside, Now() - t0);
    if (rc || CountWrongCells()) return Invalid("the chunk does not load back beside the raster kept aside");
    t0 = Now();
    NetzDropAside();
    tDrop = std::min(tDrop, Now() - t0);
  }
  WIN32_FILE_ATTRIBUTE_DATA fa;
  long long size = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &fa) ? (long long)fa.nFileSizeLow : -1;
  DeleteFileW(path.c_str());

  printf("%lld cells in 8064 tiles, chunk file %lld bytes, every cell read back (checksum %llu); best of %d loads\n",
         CELLS, size, sum, ROUNDS);
  Report("set", tSet, CELLS);
  Report("get", tGet, CELLS);
  Report("save", tSave, CELLS);
  Report("load into a cleared raster", tLoad, CELLS);
  Report("load beside a raster kept aside", tAside, CELLS);
  printf("%-34s %8.1f ms\n", "free the raster kept aside", tDrop * 1000.0);
  printf("%-34s %8.1f ms\n", "clear the raster", tClear * 1000.0);
  NetzFree();
  FileExit();
  return 0;
}
