/** @file netz_bench.cpp Raster speed: set, get, save and load of 4 million cells of long straight tracks. */
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/bench_layout.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"

namespace {

using namespace bench;

void Report(const char* what, double secs, long long cells) {
  printf("%-5s %8.1f ms  %8.1f million cells/s\n", what, secs * 1000.0, cells / secs / 1e6);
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
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) SetNetz(X0 + c, Y0 + 2 * r, z, CodeAt(c, z));
  double tSet = Now() - t0;

  unsigned long long sum = 0;
  t0 = Now();
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) sum += GetNetz(X0 + c, Y0 + 2 * r, z);
  double tGet = Now() - t0;

  t0 = Now();
  int rc = FileOpenWrite(path.c_str(), 0, 100);
  if (!rc) rc = FileCodedWrite();
  if (!rc) rc = SaveNetz();
  int rcClose = FileCloseWrite();
  double tSave = Now() - t0;
  if (rc || rcClose) {
    printf("save failed: %d %d\n", rc, rcClose);
    return 1;
  }

  int tiles;
  NetzTileInfo(&tiles, nullptr, nullptr, nullptr);
  NetzClear();
  t0 = Now();
  rc = FileOpenRead(path.c_str(), 0, 100);
  if (!rc) {
    FileCodedRead();
    rc = LoadNetz(0x3862);
    FileCloseRead();
  }
  double tLoad = Now() - t0;
  if (rc) {
    printf("load failed: %d\n", rc);
    return 1;
  }

  long long wrong = 0;
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) wrong += GetNetz(X0 + c, Y0 + 2 * r, z) != CodeAt(c, z);
  WIN32_FILE_ATTRIBUTE_DATA fa;
  long long size = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &fa) ? (long long)fa.nFileSizeLow : -1;
  DeleteFileW(path.c_str());

  printf("%lld cells in %d tiles, chunk file %lld bytes, %lld cells read back wrong (checksum %llu)\n", CELLS,
         tiles, size, wrong, sum);
  Report("set", tSet, CELLS);
  Report("get", tGet, CELLS);
  Report("save", tSave, CELLS);
  Report("load", tLoad, CELLS);
  NetzFree();
  FileExit();
  return wrong ? 1 : 0;
}
