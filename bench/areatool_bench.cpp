/**
 * @file areatool_bench.cpp The area tools against one plain `GetNetz`/`SetNetz` pass over the same cells.
 *
 * A 60,000-cell line of width 9; 5,000 patches scattered over 16384..49151; code replacement and a
 * variant change over a 4,096 x 4,096 box of varied cells. Each tool runs as the program runs it, with
 * its progress box shown on a main window held open behind it; then again with no box (three are held
 * open, the most that nest), which gives the tool's work alone: under Wine on a display without a window
 * manager opening and closing one box costs about two seconds of X server round trips. Each prints its
 * time, cells per second and the ratio to the plain pass. Best of three rounds.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "files/areatool.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"

namespace {

using namespace bench;

const int ROUNDS = 3;
const int LINE_LEN = 60000, LINE_WIDTH = 9, LINE_X = 2000, LINE_Y = 30000, LINE_RISE = 7000;
const int BOX = 4096, BOX_X = 20000, BOX_Y = 20000;

/** The cells of the varied box: graphic, track and special codes in a repeating pattern. */
CellCode BoxCode(int x, int y) {
  switch ((x * 7 + y * 3) % 5) {
    case 0: return 0x3200;
    case 1: return (CellCode)(0x1000 + (x & 7));
    case 2: return 0x3201;
    case 3: return (CellCode)(0x0400 + (y & 7));
    default: return 0xC600;
  }
}

void FillBox() {
  for (int y = 0; y < BOX; y++)
    for (int x = 0; x < BOX; x++) SetNetz(BOX_X + x, BOX_Y + y, 0, BoxCode(x, y));
}

/** One plain pass: read every given cell and write it back changed (empty cells get a code). */
template <typename Each>
double PlainPass(Each each) {
  const double t0 = Now();
  each([](int x, int y) {
    const CellCode c = GetNetz(x, y, 0);
    SetNetz(x, y, 0, c == CC_EMPTY ? 0x1000 : (CellCode)(c ^ 1));
  });
  return Now() - t0;
}

void LineCells(void (*fn)(int, int)) {
  for (int i = 0; i < LINE_LEN; i++) {
    const int y = LINE_Y + (int)((long long)i * LINE_RISE / (LINE_LEN - 1));
    for (int k = 0; k < LINE_WIDTH; k++) fn(LINE_X + i, y - k);
  }
}

std::vector<std::pair<int, int>> gScattered;
void ScatteredCells(void (*fn)(int, int)) {
  for (const auto& p : gScattered) fn(p.first, p.second);
}

void BoxCells(void (*fn)(int, int)) {
  for (int y = 0; y < BOX; y++)
    for (int x = 0; x < BOX; x++) fn(BOX_X + x, BOX_Y + y);
}

/** Best times of the rounds: the plain passes and the tools (line, scatter, replace, variants). */
struct Times {
  double plainLine = 1e9, line = 1e9, plainScatter = 1e9, scatter = 1e9, plainBox = 1e9, replace = 1e9,
         variants = 1e9;
  long long lineCells = 0, scatterCells = 0;
};

/** Non-empty cells of level 0 in the rectangle, by rows that step over absent tiles. */
template <typename Fn>
void ForDrawn(int x1, int y1, int x2, int y2, Fn fn) {
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2;) {
      const int cx = x;
      if (NetzScanCell(&x, y, 0) != CC_EMPTY) fn(cx, y);
    }
}

/** The line's cells column by column: each column holds a run of width cells about the line, nothing else. */
bool LineRight() {
  std::vector<int> lo(LINE_LEN, 1 << 30), hi(LINE_LEN, -1), n(LINE_LEN, 0);
  ForDrawn(LINE_X, LINE_Y - 3 * LINE_WIDTH, LINE_X + LINE_LEN - 1, LINE_Y + LINE_RISE + 2 * LINE_WIDTH, [&](int x, int y) {
    const int i = x - LINE_X;
    lo[i] = std::min(lo[i], y), hi[i] = std::max(hi[i], y), n[i]++;
  });
  for (int i = 0; i < LINE_LEN; i++) {
    const int y = LINE_Y + (int)((long long)i * LINE_RISE / (LINE_LEN - 1));
    if (n[i] < LINE_WIDTH || n[i] != hi[i] - lo[i] + 1 || lo[i] < y - 2 * LINE_WIDTH || hi[i] > y + LINE_WIDTH)
      return false;
  }
  return true;
}

/** Cells of the varied box that do not hold what the pattern, replaced and varied as the tools do, gives. */
long long BoxWrong(bool replaced, bool varied) {
  long long wrong = 0;
  for (int y = 0; y < BOX; y++)
    for (int x = 0; x < BOX; x++) {
      CellCode want = BoxCode(x, y);
      if (replaced && want == 0x3200) want = 0x3300;
      if (varied && (want & 0xFE00) == 0x1000) want = (CellCode)(0x1400 | (want & 0x1FF));
      wrong += GetNetz(BOX_X + x, BOX_Y + y, 0) != want;
    }
  return wrong;
}

/** Refuses the figures: false. */
bool Wrong(const char* tool, int rc, const char* why) {
  printf("%s: %d\n", tool, rc);
  Invalid(why);
  return false;
}

bool Measure(Times* t) {
  for (int round = 0; round < ROUNDS; round++) {
    // The line on an empty raster, tiles and all.
    NetzClear();
    t->plainLine = std::min(t->plainLine, PlainPass(LineCells));
    NetzClear();
    double t0 = Now();
    int rc = DrawTrackLine(LINE_X, LINE_Y, LINE_X + LINE_LEN - 1, LINE_Y + LINE_RISE, 0, LINE_WIDTH, 1);
    t->line = std::min(t->line, Now() - t0);
    t->lineCells = 0;
    ForDrawn(LINE_X, LINE_Y - 3 * LINE_WIDTH, LINE_X + LINE_LEN - 1, LINE_Y + LINE_RISE + 2 * LINE_WIDTH,
             [&](int, int) { t->lineCells++; });
    if (rc || !LineRight()) return Wrong("line", rc, "the line drawn is not a line of width 9");

    // The scatter; its plain pass goes over the cells it wrote.
    NetzClear();
    t0 = Now();
    rc = ScatterPatches(16384, 16384, 49151, 49151, 5000, 20, 20, 10, 10, 10, 10, 10);
    t->scatter = std::min(t->scatter, Now() - t0);
    gScattered.clear();
    ForDrawn(0, 0, 65535, 65535, [](int x, int y) { gScattered.emplace_back(x, y); });
    t->scatterCells = (long long)gScattered.size();
    for (const auto& p : gScattered)
      if (p.first < 16384 || p.first > 49151 || p.second < 16384 || p.second > 49151)
        return Wrong("scatter", rc, "a symbol lies outside the region");
    // Fifty symbols a patch, on empty cells: fewer only where two patches overlap and fill up.
    if (rc || t->scatterCells > 5000LL * 50 || t->scatterCells < 5000LL * 50 * 9 / 10)
      return Wrong("scatter", rc, "the patches do not hold their fifty symbols each");
    NetzClear();
    t->plainScatter = std::min(t->plainScatter, PlainPass(ScatteredCells));

    // Replacement and variants over the varied box.
    NetzClear();
    FillBox();
    if (BoxWrong(false, false)) return Wrong("box", 0, "the box was not filled");
    t->plainBox = std::min(t->plainBox, PlainPass(BoxCells));
    NetzClear();
    FillBox();
    t0 = Now();
    rc = ReplaceCodes(BOX_X, BOX_Y, 0, BOX_X + BOX - 1, BOX_Y + BOX - 1, 0, 0x3200, 0x3300, 0);
    t->replace = std::min(t->replace, Now() - t0);
    if (rc || BoxWrong(true, false)) return Wrong("replace", rc, "the codes were not replaced as asked");
    t0 = Now();
    rc = ChangeVariantBox(BOX_X, BOX_Y, 0, BOX_X + BOX - 1, BOX_Y + BOX - 1, 0, 0x1000, 0x1400, 0);
    t->variants = std::min(t->variants, Now() - t0);
    if (rc || BoxWrong(true, true)) return Wrong("variants", rc, "the variants were not changed as asked");
  }
  return true;
}

void Report(const char* what, double secs, double plain, long long cells) {
  printf("%-22s %9.1f ms  %7.2f million cells/s  %5.2f x the plain pass (%.1f ms)\n", what, secs * 1000.0,
         cells / secs / 1e6, secs / plain, plain * 1000.0);
}

void Table(const char* title, const Times& t) {
  printf("%s\n", title);
  const long long boxCells = (long long)BOX * BOX;
  Report("line (width 9)", t.line, t.plainLine, t.lineCells);
  Report("scatter (5,000 patches)", t.scatter, t.plainScatter, t.scatterCells);
  Report("replace codes", t.replace, t.plainBox, boxCells);
  Report("change variants", t.variants, t.plainBox, boxCells);
}

}  // namespace

int main() {
  MemInit();
  if (FileInit() || TextInit() || NetzInit()) {
    printf("init failed\n");
    return 1;
  }
  // The boxes stand on a main window, as in the program.
  hMainWnd = NuCreateWindowEx(0, L"STATIC", L"areatool_bench", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  SetRandomSeed(1);
  Times shown, alone;
  if (!Measure(&shown)) return 1;
  if (!RefuseBoxes(L"areatool_bench")) return Invalid("the progress box cannot be refused");
  if (!Measure(&alone)) return 1;
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  printf("best of %d rounds; the cells are those the tool writes (line, scatter) or visits (box)\n", ROUNDS);
  Table("with the progress box, as the program runs:", shown);
  Table("the tools' work alone (no progress box):", alone);
  NetzFree();
  FileExit();
  return 0;
}
