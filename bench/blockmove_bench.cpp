/**
 * @file blockmove_bench.cpp Moving a large block against one plain read-and-store pass over its cells.
 *
 * The block is the one of bench_block.h, moved by (1, 1, 0), overlapping itself, and by (5,000, 0, 0) into
 * empty raster. The figures are the best of the rounds, with cells per second; the rounds run once with
 * the progress box shown as the program shows it and once with no box (three are held open, the most
 * that nest). The plain pass reads every cell of the box and stores it back in place.
 * Usage: blockmove_bench
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "bench/bench_block.h"
#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "files/blockmove.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"

namespace {

using namespace bench;

const int ROUNDS = 3;
const double CELLS = (double)SIDE * SIDE;

struct Figures {
  double overlap, apart, plain;
};

double PlainPass() {
  const double t0 = Now();
  for (int y = BY; y < BY + SIDE; y++)
    for (int x = BX; x < BX + SIDE; x++) SetNetz(x, y, 0, GetNetz(x, y, 0));
  return Now() - t0;
}

/** Best of the rounds; false when a move fails or loses its cells. */
bool Measure(Figures* f) {
  *f = {1e9, 1e9, 1e9};
  const struct {
    int dx, dy;
    double* best;
  } moves[] = {{1, 1, &f->overlap}, {5000, 0, &f->apart}};
  for (int round = 0; round < ROUNDS; round++) {
    BuildBlockLayout();
    if (BlockWrong(0, 0)) {
      Invalid("the block was not built");
      return false;
    }
    f->plain = std::min(f->plain, PlainPass());
    for (const auto& m : moves) {
      BuildBlockLayout();
      const double t0 = Now();
      const int rc = MoveBlock(BX, BY, 0, BX + SIDE - 1, BY + SIDE - 1, 0, m.dx, m.dy, 0);
      *m.best = std::min(*m.best, Now() - t0);
      if (rc != MOVE_OK || BlockWrong(m.dx, m.dy) || BlockLeftBehind(m.dx, m.dy)) {
        printf("move by (%d, %d): %d\n", m.dx, m.dy, rc);
        Invalid("the block moved is not the block built, at its new place and nowhere else");
        return false;
      }
    }
  }
  return true;
}

void Line(const char* what, double secs, double plain) {
  printf("%-30s %8.1f ms %12.0f cells/s   %5.2f x the plain pass\n", what, secs * 1000.0, CELLS / secs,
         secs / plain);
}

void Table(const char* title, const Figures& f) {
  printf("%s\n", title);
  printf("%-30s %8.1f ms %12.0f cells/s\n", "plain GetNetz/SetNetz pass", f.plain * 1000.0, CELLS / f.plain);
  Line("move by (1, 1, 0)", f.overlap, f.plain);
  Line("move by (5000, 0, 0)", f.apart, f.plain);
}

}  // namespace

int main() {
  MemInit();
  if (FileInit() || TextInit() || !InitBlockModules()) {
    printf("init failed\n");
    return 1;
  }
  hMainWnd = CreateWindowExW(0, L"STATIC", L"blockmove_bench", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  Figures shown, alone;
  if (!Measure(&shown)) return 1;
  if (!RefuseBoxes(L"blockmove_bench")) return Invalid("the progress box cannot be refused");
  if (!Measure(&alone)) return 1;
  printf("%d x %d cells; best of %d rounds\n", SIDE, SIDE, ROUNDS);
  Table("with the progress box, as the program runs:", shown);
  Table("the block work alone (no progress box):", alone);
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  DestroyWindow(hMainWnd);
  ModClearAll();
  NetzFree();
  FileExit();
  return 0;
}
