/**
 * @file netfile_bench.cpp Saving and loading a whole layout file against a plain copy of the same file.
 *
 * The layout: 4 million cells of long straight tracks (four levels of 500 rows of 2000 cells, a switch
 * every 50 cells and a signal every 200) and 1,000 lines with descriptions. Each round saves it, reads
 * the saved file into memory in the stream's 16 KB blocks (shown for information), copies it to another
 * file (`FileCopy`, the yardstick: the file read and written once), then does what a user does: New and a
 * load into the empty layout, a load over that layout and one more load over it. A load over a layout
 * first keeps that layout aside so that a failing load can give it back. Every load must give the layout
 * saved; the figures are the best and the median of the rounds, their ratios to the copy's, and each
 * round's ratio to the best copy.
 * The rounds run first with no progress box (three are held open, the most that nest, so the program
 * takes its own path for a box it cannot open), which gives the file work alone, then again with the
 * box as the program shows it: under Wine every window opened and closed costs X server round trips.
 * Usage: netfile_bench [folder]
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>

#include <string>
#include <vector>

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
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/infobox.h"

namespace {

using namespace bench;

const int LINES = 1000;
const int ROUNDS = 7;
const wchar_t* const kName = L"zorv_netfile_bench.nt3";
const wchar_t* const kCopy = L"zorv_netfile_bench_copy.nt3";

void LineTexts(int i, wchar_t name[16], wchar_t text[64]) {
  swprintf(name, 16, L"L%d", i + 1);
  swprintf(text, 64, L"Line %d: from the depot to the terminus", i + 1);
}

void BuildLayout() {
  ModClearAll();
  NewLayoutDefaults();
  SetPatternCells();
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
  long long wrong = CountWrongCells();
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

/** The rounds' figures of one kind of work, in seconds. */
struct Times {
  std::vector<double> t;
  double Best() const { return *std::min_element(t.begin(), t.end()); }
  double Median() const {
    std::vector<double> v = t;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

enum { SAVE, READ, COPY, LOAD_EMPTY, LOAD_OVER, LOAD_AGAIN, KINDS };

/** A plain read of the whole file into memory in the stream's 16 KB blocks; false when it fails. */
bool PlainRead(const std::wstring& file, std::vector<char>& buf) {
  const int fd = NuOpen(file.c_str(), _O_RDONLY | _O_BINARY, 0);
  if (fd < 0) return false;
  size_t got = 0;
  for (;;) {
    if (buf.size() - got < FILE_BUF_SIZE) buf.resize(buf.size() * 2 + FILE_BUF_SIZE);
    const int n = NuRead(fd, buf.data() + got, FILE_BUF_SIZE);
    if (n <= 0) break;
    got += (size_t)n;
  }
  NuClose(fd);
  return got == (size_t)FileGetSize(kName, DIR_LAYOUTS);
}

/** Loads the saved file into the layout in hand and checks it; the time, or a negative value on failure. */
double TimedLoad(const char* what) {
  const double t0 = Now();
  const int rc = DoLoadNetFile(kName, 0, nullptr, nullptr);
  const double t = Now() - t0;
  if (rc || CountWrong()) {
    printf("%s: %d\n", what, rc);
    Invalid("the saved file does not load back to the layout");
    return -1;
  }
  return t;
}

/**
 * The rounds: save, plain read and copy of the saved file, then as a user goes: New and a load into the
 * empty layout, a load over it, and one more load over the layout (by then the tiles of the layout the
 * first load replaced are there to be used again). False on failure.
 */
bool Measure(const std::wstring& file, const std::wstring& copy, Times k[KINDS]) {
  std::vector<char> buf(FILE_BUF_SIZE);
  for (int round = 0; round < ROUNDS; round++) {
    SetCurNetFileName(kName);
    double t0 = Now();
    int rc = DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
    k[SAVE].t.push_back(Now() - t0);
    if (rc) {
      printf("save failed: %d\n", rc);
      Invalid("the layout was not saved");
      return false;
    }

    t0 = Now();
    const bool read = PlainRead(file, buf);
    k[READ].t.push_back(Now() - t0);
    if (!read) {
      Invalid("the file was not read");
      return false;
    }
    t0 = Now();
    rc = FileCopy(file.c_str(), copy.c_str());
    k[COPY].t.push_back(Now() - t0);
    if (rc) {
      printf("copy failed: %d\n", rc);
      Invalid("the file was not copied");
      return false;
    }

    // What New does to the modules.
    ModClearAll();
    NewLayoutDefaults();
    const char* const what[] = {"load into an empty layout", "load over the layout", "load over it again"};
    for (int i = 0; i < 3; i++) {
      const double t = TimedLoad(what[i]);
      if (t < 0) return false;
      k[LOAD_EMPTY + i].t.push_back(t);
    }
  }
  return true;
}

void Table(const char* title, const Times k[KINDS]) {
  const double copy = k[COPY].Best();
  printf("%s\n", title);
  printf("%-28s %7.1f ms best %7.1f ms median\n", "plain read of the file", k[READ].Best() * 1000.0,
         k[READ].Median() * 1000.0);
  printf("%-28s %7.1f ms best %7.1f ms median\n", "copy to another file", copy * 1000.0, k[COPY].Median() * 1000.0);
  const char* const what[] = {"save", nullptr, nullptr, "load into an empty layout", "load over the layout",
                              "load over it again"};
  for (int i : {SAVE, LOAD_EMPTY, LOAD_OVER, LOAD_AGAIN}) {
    std::string rounds;
    for (double t : k[i].t) {
      char one[16];
      snprintf(one, sizeof one, " %.1f", t / copy);
      rounds += one;
    }
    printf("%-28s %7.1f ms best %7.1f ms median; x the copy: %.1f best to best, %.1f median to median; "
           "round by round:%s\n",
           what[i], k[i].Best() * 1000.0, k[i].Median() * 1000.0, k[i].Best() / copy,
           k[i].Median() / k[COPY].Median(), rounds.c_str());
  }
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
  // The file work alone first: its first round is the process's first, so its first load over a layout
  // shows what the memory of a second layout costs when the system must map it afresh.
  Times shown[KINDS], alone[KINDS];
  if (!RefuseBoxes(L"netfile_bench")) return Invalid("the progress box cannot be refused");
  if (!Measure(file, copy, alone)) return 1;
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  if (!Measure(file, copy, shown)) return 1;

  long size = FileGetSize(kName, DIR_LAYOUTS);
  int tiles;
  NetzTileInfo(&tiles, nullptr, nullptr, nullptr);
  printf("%lld cells in %d tiles, %d lines; layout file %ld bytes; %d rounds\n",
         (long long)LEVELS * ROWS * COLS, tiles, LINES, size, ROUNDS);
  Table("the file work alone (no progress box):", alone);
  Table("with the progress box, as the program runs:", shown);
  DeleteFileW(file.c_str());
  DeleteFileW(copy.c_str());
  ModExit(MOD_LIN);
  NetzFree();
  FileExit();
  return 0;
}
