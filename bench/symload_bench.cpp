/**
 * @file symload_bench.cpp Loading the program's symbol picture bundles beside the program (zorv.fx, zorv.fw,
 * zorv.fm of zoom 1, 2 and 4) into the symbol table, as graphics start-up and a zoom change do. Prints
 * each bundle's size, then the load time per zoom (best of five rounds) and the pictures' memory, once the
 * load is checked (no message, the table's slots filled); otherwise INVALID and exit code 1.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "graphics/symcodetab.h"
#include "graphics/symfile.h"
#include "graphics/symtab.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/msgbox.h"

namespace {

using bench::Now;

/** The bytes the allocator holds. */
long long LiveBytes() {
  int32_t live = 0;
  MemStatus(nullptr, nullptr, nullptr, &live, nullptr, nullptr);
  return live;
}

/** The slots of the table that hold pictures. */
int FilledSlots() {
  int n = 0;
  for (int i = 0; i < SYMTAB_SLOTS; i++) n += SymTab[i] != nullptr;
  return n;
}
// The shipped bundles fill some thousands of slots: far fewer is a load that did not happen.
const int MIN_FILLED = 1000;

int gBoxes = 0;
int CountBox(HWND, const wchar_t*, const wchar_t*, uint16_t, int) {
  gBoxes++;
  return MSG_OK;
}

}  // namespace

int main() {
  SetMsgBoxHooks(CountBox, nullptr);
  bench::SetProgramDir();
  wchar_t dir[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, dir, FILE_PATH_MAX);
  long total = 0;
  for (const wchar_t* base : {L"zorv.fx", L"zorv.fw", L"zorv.fm"})
    for (wchar_t zoom : {L'1', L'2', L'4'}) {
      wchar_t path[FILE_PATH_MAX];
      swprintf(path, FILE_PATH_MAX, L"%ls%ls%lc", dir, base, zoom);
      WIN32_FILE_ATTRIBUTE_DATA a;
      const long size = GetFileAttributesExW(path, GetFileExInfoStandard, &a) ? (long)a.nFileSizeLow : -1;
      total += size > 0 ? size : 0;
      std::printf("%ls%lc %10ld bytes\n", base, zoom, size);
    }
  std::printf("all bundles %ld bytes\n", total);
  for (int zoom : {1, 2, 4}) {
    double best = 1e9;
    long long bytes = 0;
    for (int round = 0; round < 5; round++) {
      if (AllocSymTab()) return std::printf("no memory for the symbol table\n"), 1;
      const long long before = LiveBytes();
      const double t0 = Now();
      const int rc = LoadSymGrafiken(zoom, -1, 0, 0, 0);
      best = std::min(best, Now() - t0);
      bytes = LiveBytes() - before;
      const int filled = FilledSlots();
      FreeSymTab();
      if (rc) std::printf("zoom %d: load result %d\n", zoom, rc);
      // The pictures are there: no message, and the slots the bundles fill hold pictures.
      if (rc || gBoxes || filled < MIN_FILLED || bytes <= 0)
        return bench::Invalid("the bundles did not load into the symbol table");
    }
    std::printf("zoom %d: %.1f ms, %.1f MB of pictures\n", zoom, best * 1000, (double)bytes / (1 << 20));
  }
  return 0;
}
