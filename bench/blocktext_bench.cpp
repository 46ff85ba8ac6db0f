/**
 * @file blocktext_bench.cpp Copying and pasting a large block through the clipboard against a plain write
 * and read of as many bytes through a file.
 *
 * The block is the one of bench_block.h. The figures are the best of the rounds: the copy (block text to
 * the clipboard), the paste into an empty layout, and a plain write and read of a file of the text's size.
 * The rounds run once with the progress box shown as the program shows it and once with no box (three are
 * held open, the most that nest).
 * Usage: blocktext_bench [folder]
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_block.h"
#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "files/blocktext.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"

namespace {

using namespace bench;

const int ROUNDS = 3;

void Report(const char* what, double secs, double plain) {
  printf("%-28s %8.1f ms   %5.2f x the plain write and read\n", what, secs * 1000.0, secs / plain);
}

/** Best of the rounds: copy, paste, plain write and read; false on failure. */
bool Measure(const std::wstring& file, double best[3], size_t* chars) {
  for (int i = 0; i < 3; i++) best[i] = 1e9;
  for (int round = 0; round < ROUNDS; round++) {
    BuildBlockLayout();
    double t0 = Now();
    int rc = CopyBlockToClip(BX, BY, 0, BX + SIDE - 1, BY + SIDE - 1, 0);
    best[0] = std::min(best[0], Now() - t0);
    if (rc || BlockWrong(0, 0)) {
      printf("copy: %d\n", rc);
      Invalid("the block was not copied as built");
      return false;
    }
    // The text's size, read back from the clipboard.
    std::wstring text;
    if (OpenClipboard(hMainWnd)) {
      if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
      }
      CloseClipboard();
    }
    *chars = text.size();
    if (text.empty()) {
      Invalid("the clipboard holds no block text");
      return false;
    }

    ModClearAll();
    t0 = Now();
    uint32_t prc = PasteBlock(BX, BY, 0);
    best[1] = std::min(best[1], Now() - t0);
    if (prc != 0 || BlockWrong(0, 0)) {
      printf("paste: %x\n", prc);
      Invalid("the block pasted is not the block copied");
      return false;
    }

    // As many bytes written to a file and read back.
    const DWORD bytes = (DWORD)(text.size() * sizeof(wchar_t));
    t0 = Now();
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, text.data(), bytes, &n, nullptr);
    CloseHandle(h);
    std::vector<wchar_t> back(text.size());
    h = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ReadFile(h, back.data(), bytes, &n, nullptr);
    CloseHandle(h);
    best[2] = std::min(best[2], Now() - t0);
    if (n != bytes || std::wstring(back.begin(), back.end()) != text) {
      Invalid("the plain write and read does not give the text back");
      return false;
    }
  }
  return true;
}

void Table(const char* title, const double best[3]) {
  printf("%s\n", title);
  printf("%-28s %8.1f ms\n", "plain write and read", best[2] * 1000.0);
  Report("copy to the clipboard", best[0], best[2]);
  Report("paste into an empty layout", best[1], best[2]);
}

}  // namespace

int main(int argc, char** argv) {
  MemInit();
  if (FileInit() || TextInit() || !InitBlockModules()) {
    printf("init failed\n");
    return 1;
  }
  hMainWnd = CreateWindowExW(0, L"STATIC", L"blocktext_bench", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  SetClipOwnerHook([] { return hMainWnd; });  // as start-up does: the clipboard calls name this window
  wchar_t dir[MAX_PATH];
  if (argc > 1) {
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, dir, MAX_PATH);
    size_t n = wcslen(dir);
    if (n && dir[n - 1] != L'\\') wcscat(dir, L"\\");
  } else {
    GetTempPathW(MAX_PATH, dir);
  }
  const std::wstring file = std::wstring(dir) + L"zorv_blocktext_bench.txt";

  double shown[3], alone[3];
  size_t chars = 0;
  if (!Measure(file, shown, &chars)) return 1;
  if (!RefuseBoxes(L"blocktext_bench")) return Invalid("the progress box cannot be refused");
  if (!Measure(file, alone, &chars)) return 1;
  printf("%d x %d cells; block text %zu characters (%zu bytes); best of %d rounds\n", SIDE, SIDE, chars,
         chars * sizeof(wchar_t), ROUNDS);
  shown[2] = alone[2] = std::min(shown[2], alone[2]);
  Table("with the progress box, as the program runs:", shown);
  Table("the block work alone (no progress box):", alone);
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  DeleteFileW(file.c_str());
  ClearCopy(1);
  DestroyWindow(hMainWnd);
  ModClearAll();
  NetzFree();
  FileExit();
  return 0;
}
