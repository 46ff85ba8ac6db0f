/**
 * @file netfile_bench.cpp Saving and loading a whole layout file against a plain copy of the same file.
 *
 * The layout: 4 million cells of long straight tracks (four levels of 500 rows of 2000 cells, a switch
 * every 50 cells and a signal every 200) and 1,000 lines with descriptions. The figures are the best of
 * three rounds: the save, the plain copy of the saved file (the run-time file calls in 16 KB blocks,
 * `FileCopy`), a load into an empty layout, and a load over the same large layout, which first writes
 * that layout aside so that a failing load can put it back. Every save and load shows its progress box
 * as the program does; the rounds are then run again with no box (three are held open, the most that
 * nest, so the program takes its own path for a box it cannot open), which gives the file work alone:
 * under Wine every window opened and closed costs X server round trips.
 * Usage: netfile_bench [folder]
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "files/genl.h"
#include "files/netfile.h"
#include "network/lin.h"
#include "network/modules.h"
#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "ui/infobox.h"

namespace {

using namespace bench;

const int LINES = 1000;
const int ROUNDS = 5;
const wchar_t* const kName = L"zorv_netfile_bench.nt3";
const wchar_t* const kCopy = L"zorv_netfile_bench_copy.nt3";

void LineTexts(int i, wchar_t name[16], wchar_t text[64]) {
  swprintf(name, 16, L"L%d", i + 1);
  swprintf(text, 64, L"Line %d: from the depot to the terminus", i + 1);
}

void BuildLayout() {
  ModClearAll();
  NewLayoutDefaults();
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) SetNetz(X0 + c, Y0 + 2 * r, z, CodeAt(c, z));
  UpdNetzExtent(0, 65535, 65535, 0);
  for (int i = 0; i < LINES; i++) {
    wchar_t name[16], text[64];
    LineTexts(i, name, text);
    AddLin(name, 0, 0);
    SetLinText(GetLinId(i), text);
  }
}

/** Cells and lines that differ from the layout built; 0 when the layout in hand is that one. */
long long CountWrong() {
  long long wrong = 0;
  for (int z = 0; z > -LEVELS; z--)
    for (int r = 0; r < ROWS; r++)
      for (int c = 0; c < COLS; c++) wrong += GetNetz(X0 + c, Y0 + 2 * r, z) != CodeAt(c, z);
  int tiles;
  NetzTileInfo(&tiles, nullptr, nullptr, nullptr);
  wrong += tiles != 8064;  // nothing but the rows either
  if ((GetLinCount() & 0xFFFF) != (uint32_t)LINES) return wrong + 1;
  for (int i = 0; i < LINES; i++) {
    wchar_t name[16], text[64], gotName[LIN_NAME_MAX + 2], gotText[LIN_TEXT_MAX + 1];
    LineTexts(i, name, text);
    const uint32_t id = GetLinId(i);
    GetLinName(id, gotName, 0);
    GetLinText(id, gotText);
    wrong += wcscmp(name, gotName) != 0 || wcscmp(text, gotText) != 0;
  }
  return wrong;
}

void Report(const char* what, double secs, double copy) {
  printf("%-26s %8.1f ms   %5.2f x the plain copy\n", what, secs * 1000.0, secs / copy);
}

/** Best of the rounds: save, plain copy, load into an empty layout, load over the layout; false on failure. */
bool Measure(const std::wstring& file, const std::wstring& copy, double best[4]) {
  for (int i = 0; i < 4; i++) best[i] = 1e9;
  for (int round = 0; round < ROUNDS; round++) {
    SetCurNetFileName(kName);
    double t0 = Now();
    int rc = DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
    double t = Now() - t0;
    if (rc) {
      printf("save failed: %d\n", rc);
      Invalid("the layout was not saved");
      return false;
    }
    best[0] = std::min(best[0], t);

    t0 = Now();
    rc = FileCopy(file.c_str(), copy.c_str());
    t = Now() - t0;
    if (rc) {
      printf("copy failed: %d\n", rc);
      Invalid("the file was not copied");
      return false;
    }
    best[1] = std::min(best[1], t);

    ModClearAll();
    NewLayoutDefaults();
    t0 = Now();
    rc = DoLoadNetFile(kName, 0, nullptr, nullptr);
    t = Now() - t0;
    if (rc || CountWrong()) {
      printf("load into an empty layout: %d\n", rc);
      Invalid("the saved file does not load back to the layout");
      return false;
    }
    best[2] = std::min(best[2], t);

    t0 = Now();
    rc = DoLoadNetFile(kName, 0, nullptr, nullptr);
    t = Now() - t0;
    if (rc || CountWrong()) {
      printf("load over the layout: %d\n", rc);
      Invalid("the saved file does not load back over the layout");
      return false;
    }
    best[3] = std::min(best[3], t);
  }
  return true;
}

void Table(const char* title, const double best[4]) {
  printf("%s\n", title);
  printf("%-26s %8.1f ms\n", "plain copy of the file", best[1] * 1000.0);
  Report("save", best[0], best[1]);
  Report("load into an empty layout", best[2], best[1]);
  Report("load over the same layout", best[3], best[1]);
}

}  // namespace

int main(int argc, char** argv) {
  MemInit();
  if (FileInit() || TextInit() || NetzInit() || !LinInit()) {
    printf("init failed\n");
    return 1;
  }
  wchar_t dir[MAX_PATH];
  if (argc > 1) {
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, dir, MAX_PATH);
    size_t n = wcslen(dir);
    if (n && dir[n - 1] != L'\\') wcscat(dir, L"\\");
  } else {
    GetTempPathW(MAX_PATH, dir);
  }
  SetDirPath(DIR_LAYOUTS, dir);
  const std::wstring file = std::wstring(dir) + kName, copy = std::wstring(dir) + kCopy;

  BuildLayout();
  if (CountWrong()) return Invalid("the layout was not built");
  double shown[4], alone[4];
  if (!Measure(file, copy, shown)) return 1;
  if (!RefuseBoxes(L"netfile_bench")) return Invalid("the progress box cannot be refused");
  if (!Measure(file, copy, alone)) return 1;

  long size = FileGetSize(kName, DIR_LAYOUTS);
  int tiles;
  NetzTileInfo(&tiles, nullptr, nullptr, nullptr);
  printf("%lld cells in %d tiles, %d lines; layout file %ld bytes; best of %d rounds\n",
         (long long)LEVELS * ROWS * COLS, tiles, LINES, size, ROUNDS);
  // The copy is the same work in both phases; its best time is the yardstick for both.
  shown[1] = alone[1] = std::min(shown[1], alone[1]);
  Table("with the progress box, as the program runs:", shown);
  Table("the file work alone (no progress box):", alone);
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  DeleteFileW(file.c_str());
  DeleteFileW(copy.c_str());
  ModExit(MOD_LIN);
  NetzFree();
  FileExit();
  return 0;
}
