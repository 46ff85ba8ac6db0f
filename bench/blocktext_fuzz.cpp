/**
 * @file blocktext_fuzz.cpp A mutation fuzz of the block paste, run by hand.
 *
 * The rich layout of the layout-file tests (switches, signals with elements, depots, Tp points, trains,
 * texts and every other record kind) is built and saved; its objects' box is copied as a block text.
 * Each round damages a copy of that text (numbers set to boundary values, characters changed, lines
 * dropped, repeated, swapped or cut, the text cut short) and pastes it beside the original or into a new
 * layout (through the paste buffer, not the clipboard, so that several runs may share a display). After
 * every paste it checks:
 * - a refused paste leaves the layout as it was: saved, the same bytes; the same modified flag; the
 *   memory counters back where they were;
 * - an accepted paste gives a layout that saves and loads again, and from then on saves and loads to
 *   the same bytes;
 * - no paste takes longer than the watchdog allows (a hang, or a message box nobody answers).
 * A crash ends the program: the input is then the work file fuzz_in.txt in the work folder. Each failing
 * input is stored in the work folder as fail_<kind>_<n>.txt. Every few seconds a line gives the rounds
 * per second.
 * Usage: blocktext_fuzz [seconds (60)] [random seed (time)] [work folder (temp)]; with the environment
 * variable FUZZ_ONE naming a kept input, that input alone is pasted into both layouts, modified or not.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/crlf_lines.h"
#include "bench/fuzz_args.h"
#include "bench/bench_layout.h"
#include "files/blocktext.h"
#include "files/netfile_fix.h"
#include "platform/clipbrd.h"
#include "platform/msgbox.h"
#include "shell/startup.h"
#include "ui/wndslots.h"

namespace {

const wchar_t* const kIn = L"fuzz_in.txt";
const wchar_t* const kOut = L"fuzz_out.nt3";
const wchar_t* const kSeeds[2] = {L"fuzz_rich.nt3", L"fuzz_new.nt3"};
const double kHangSecs = 10.0;
// The box of the rich layout's objects, and where the rounds paste it.
const int kBox[6] = {30000, 31000, -4, 30802, 31002, 0};
const int kDx = 10000, kDy = 10000;

std::wstring gDir;
std::mt19937 gRng;

uint32_t Rnd(uint32_t n) { return n ? gRng() % n : 0; }

void WriteText(const std::wstring& path, const std::wstring& text) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return;
  fwrite(text.data(), sizeof(wchar_t), text.size(), f);
  fclose(f);
}

bool PutClip(const std::wstring& text) {
  if (!OpenClipboard(hMainWnd)) return false;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(h);
  SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
  return true;
}

std::wstring GetClip() {
  std::wstring w;
  if (!OpenClipboard(hMainWnd)) return w;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    w = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return w;
}

/** The layout in hand as the save writes it, with what a paste must leave beside it. */
struct State {
  Bytes file;
  int modified = 0;
  int32_t blocks = 0, bytes = 0;
};

State Take() {
  State s;
  MemStatus(nullptr, nullptr, nullptr, &s.bytes, &s.blocks, nullptr);
  s.modified = IsModified();
  const std::wstring name = GetCurNetFileName();
  SetCurNetFileName(kOut);
  if (DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr) == 0) s.file = FromMark(ReadFileBytes(gDir + kOut));
  SetCurNetFileName(name.c_str());
  return s;
}

//--- Mutations

const wchar_t* const kValues[] = {L"0",        L"1",        L"-1",       L"2",       L"4",         L"5",
                                  L"ff",       L"100",      L"7fff",     L"8000",    L"ffff",      L"10000",
                                  L"1ffff",    L"3ffff",    L"40000",    L"7fffffff", L"80000000", L"ffffffff",
                                  L"fffffffe", L"65535",    L"65536",    L"-4",      L"-5",        L"1500",
                                  L"1501",     L"200",      L"201",      L"c000",    L"31",        L"32",
                                  L"33",       L"11",       L"15",       L"21",      L"23",        L"99999999999"};

bool NumChar(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F') || c == L'-';
}

/** One damage to the lines; the first line (the header) and the corner line are left alone mostly. */
void Mutate(std::vector<std::wstring>& l, size_t cellsEnd) {
  if (l.size() < 3) return;
  // Mostly the sections: the cell lines are checked whole before anything is stored.
  size_t i = Rnd(8) == 0 ? 1 + Rnd((uint32_t)(l.size() - 1)) : cellsEnd + Rnd((uint32_t)(l.size() - cellsEnd));
  if (i >= l.size()) i = l.size() - 1;
  std::wstring& s = l[i];
  switch (Rnd(10)) {
    case 0:
    case 1:
    case 2: {  // a number becomes a boundary value
      std::vector<size_t> starts;
      for (size_t k = 0; k < s.size(); k++)
        if (NumChar(s[k]) && (k == 0 || !NumChar(s[k - 1]))) starts.push_back(k);
      if (starts.empty()) break;
      size_t a = starts[Rnd((uint32_t)starts.size())], b = a;
      while (b < s.size() && NumChar(s[b])) b++;
      s.replace(a, b - a, kValues[Rnd(sizeof kValues / sizeof kValues[0])]);
      break;
    }
    case 3:  // a character changed
      if (!s.empty()) s[Rnd((uint32_t)s.size())] = L",\"-0123456789abcdefxLK \\\t"[Rnd(24)];
      break;
    case 4:  // a character removed, or the line cut
      if (!s.empty()) {
        if (Rnd(2)) s.erase(Rnd((uint32_t)s.size()), 1);
        else s.resize(Rnd((uint32_t)s.size()));
      }
      break;
    case 5: l.erase(l.begin() + (long)i); break;  // a line dropped
    case 6: l.insert(l.begin() + (long)i, l[i]); break;  // a line repeated
    case 7: {  // two lines swapped
      size_t j = cellsEnd + Rnd((uint32_t)(l.size() - cellsEnd));
      if (j < l.size()) std::swap(l[i], l[j]);
      break;
    }
    case 8: {  // a line from elsewhere inserted
      size_t j = 1 + Rnd((uint32_t)(l.size() - 1));
      l.insert(l.begin() + (long)i, l[j]);
      break;
    }
    default:  // the text cut short
      l.resize(i);
      break;
  }
}

std::wstring Damage(const std::vector<std::wstring>& good, size_t cellsEnd) {
  std::vector<std::wstring> l = good;
  int n = 1 + (int)Rnd(Rnd(4) ? 2 : 6);
  for (int k = 0; k < n; k++) Mutate(l, cellsEnd);
  return Join(l);
}

//--- Checks

volatile LONG gInPaste = 0;
volatile double gPasteStart = 0;
int gFailures = 0;
long long gRefused = 0, gAccepted = 0;

int RecordBox(HWND, const wchar_t*, const wchar_t*, uint16_t, int) { return MSG_OK; }
int AnswerCreateAll(const wchar_t*) { return LINASK_CREATE_ALL; }

/** Loads seed k as the layout in hand; its saved state. */
bool LoadSeed(int k) { return DoLoadNetFile(kSeeds[k], 0, nullptr, nullptr) == 0; }

State gBefore[2];
int gInHand = -1;  // the seed in hand unchanged, -1 when a paste changed it

/** The first fault one pasted text shows; empty when none. */
std::string Check(const std::wstring& text, int seed, bool setModified) {
  if (gInHand != seed) {
    if (!LoadSeed(seed)) return "seed";
    gInHand = seed;
  }
  setModified ? SetModified() : ClearModified();
  State before = gBefore[seed];
  before.modified = setModified;
  MemStatus(nullptr, nullptr, nullptr, &before.bytes, &before.blocks, nullptr);
  WriteText(gDir + kIn, text);
  // The paste buffer from the corner line on, as the clipboard module leaves it after the header.
  // Nothing behind the header leaves no paste buffer at all (an empty buffer would be one empty line).
  const size_t body = text.find(L"\r\n");
  if (body == std::wstring::npos || body + 2 == text.size())
    EndPaste();
  else if (SetPasteText(text.c_str() + body + 2))
    return "clipboard";
  gPasteStart = bench::Now();
  InterlockedExchange(&gInPaste, 1);
  const uint32_t rc = PasteBufferedBlock(kBox[0] + kDx, kBox[1] + kDy, 0);
  InterlockedExchange(&gInPaste, 0);
  if (InfoBoxLevel() != INFOBOX_MAX_LEVELS - 1) return "box";
  if (rc != PASTE_OK && !(rc & PASTE_WARNED)) {
    gRefused++;
    int32_t blocks = 0, bytes = 0;
    MemStatus(nullptr, nullptr, nullptr, &bytes, &blocks, nullptr);
    if (blocks != before.blocks || bytes != before.bytes) {
      printf("\npaste %u: %d blocks, %d bytes more", rc, blocks - before.blocks, bytes - before.bytes);
      gInHand = -1;
      return "leak";
    }
    State after = Take();
    if (after.file != before.file) {
      gInHand = -1;
      return "changed";
    }
    if (after.modified != before.modified) return "modified";
    return "";
  }
  gAccepted++;
  gInHand = -1;
  // An accepted paste saves and loads again.
  State first = Take();
  if (first.file.empty()) return "nosave";
  const Bytes saved = ReadFileBytes(gDir + kOut);
  WriteFileBytes(gDir + L"fuzz_reload.nt3", saved);
  // Loaded with warnings (6) is loaded: a vehicle that no loaded set holds in its length stands in.
  const int lrc = DoLoadNetFile(L"fuzz_reload.nt3", 0, nullptr, nullptr);
  if (lrc != 0 && lrc != 6) return "reload" + std::to_string(lrc);
  State second = Take();
  // The pasted records may stand in another order than a load gives them; from the first load on the
  // layout is what it is.
  WriteFileBytes(gDir + L"fuzz_reload.nt3", ReadFileBytes(gDir + kOut));
  const int lrc2 = DoLoadNetFile(L"fuzz_reload.nt3", 0, nullptr, nullptr);
  if (lrc2 != 0 && lrc2 != 6) return "reload2_" + std::to_string(lrc2);
  if (Take().file != second.file) return "unstable";
  return "";
}

DWORD WINAPI Watchdog(void*) {
  for (;;) {
    Sleep(500);
    if (gInPaste && bench::Now() - gPasteStart > kHangSecs) {
      std::wstring to = gDir + L"fail_hang.txt";
      CopyFileW((gDir + kIn).c_str(), to.c_str(), FALSE);
      printf("\nHANG: a paste took more than %.0f s; input kept as %ls\n", kHangSecs, to.c_str());
      fflush(stdout);
      ExitProcess(2);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 60.0;
  unsigned seed = argc > 2 ? (unsigned)strtoul(argv[2], nullptr, 10) : (unsigned)GetTickCount();
  wchar_t dir[MAX_PATH];
  FuzzWorkFolder(argc, argv, dir);
  gDir = dir;
  gRng.seed(seed);
  InstallLayerHooks();
  MemInit();
  if (FileInit() || TextInit()) {
    printf("init failed\n");
    return 1;
  }
  SetDirPath(DIR_LAYOUTS, dir);
  SetMsgBoxHooks(RecordBox, nullptr);
  SetLinImportAskHook(AnswerCreateAll);
  hMainWnd = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hMainWnd || !bench::RefuseBoxes(L"blocktext_fuzz")) {
    printf("no main window, or the progress box cannot be refused\n");
    return 1;
  }
  // The seeds: the rich layout, and a new layout with the trains' vehicle set.
  BuildRichLayout();
  if (CopyBlockToClip(kBox[0], kBox[1], kBox[2], kBox[3], kBox[4], kBox[5])) {
    printf("the block cannot be copied\n");
    return 1;
  }
  const std::vector<std::wstring> good = Lines(GetClip());
  WriteText(gDir + L"fuzz_good.txt", Join(good));
  size_t cellsEnd = 0;
  while (cellsEnd < good.size() && good[cellsEnd] != L"LIN_A") cellsEnd++;
  if (cellsEnd >= good.size()) {
    printf("the block text has no sections\n");
    return 1;
  }
  for (int k = 0; k < 2; k++) {
    if (k == 1) NewLayout();
    SetCurNetFileName(kSeeds[k]);
    if (DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr) || !LoadSeed(k)) {
      printf("seed %d cannot be saved and loaded\n", k);
      return 1;
    }
    gBefore[k] = Take();
    // The undamaged text pastes into either seed.
    PutClip(Join(good));
    const uint32_t rc = PasteBlock(kBox[0] + kDx, kBox[1] + kDy, 0);  // through the clipboard once
    if (rc != PASTE_OK && !(rc & PASTE_WARNED)) {
      printf("the undamaged block does not paste into seed %d: %u\n", k, rc);
      return 1;
    }
  }
  gInHand = -1;
  // Give the clipboard up: its owner window is never pumped, and a program that empties the clipboard
  // waits for the owner's answer.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  if (const char* one = getenv("FUZZ_ONE")) {
    FILE* f = fopen(one, "rb");
    std::wstring text;
    wchar_t c;
    while (f && fread(&c, 2, 1, f) == 1) text += c;
    if (f) fclose(f);
    for (int k = 0; k < 2; k++)
      for (int m = 0; m < 2; m++) {
        gInHand = -1;
        std::string kind = Check(text, k, m);
        printf("seed %d modified %d: %s\n", k, m, kind.c_str());
      }
    return 0;
  }
  CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  printf("blocktext_fuzz: %zu lines of block text, random seed %u, %.0f s, work folder %ls\n", good.size(), seed,
         seconds, dir);
  fflush(stdout);

  const double t0 = bench::Now();
  double lastReport = t0;
  long long rounds = 0;
  while (bench::Now() - t0 < seconds) {
    const int k = Rnd(4) ? 0 : 1;
    const bool setModified = Rnd(2) == 0;
    const std::wstring input = Damage(good, cellsEnd);
    std::string kind = Check(input, k, setModified);
    rounds++;
    if (kind == "seed" || kind == "clipboard") {
      printf("%s: cannot go on\n", kind.c_str());
      return 1;
    }
    if (!kind.empty()) {
      std::wstring name = gDir + L"fail_" + std::wstring(kind.begin(), kind.end()) + L"_" +
                          std::to_wstring(++gFailures) + L".txt";
      WriteText(name, input);
      printf("\n%s (seed %d%s), kept as %ls\n", kind.c_str(), k, setModified ? ", modified" : "", name.c_str());
      gInHand = -1;
    }
    double now = bench::Now();
    if (now - lastReport >= 10.0) {
      printf("%lld rounds, %.0f per second, %lld refused, %lld accepted, %d failing\n", rounds, rounds / (now - t0),
             gRefused, gAccepted, gFailures);
      fflush(stdout);
      lastReport = now;
    }
  }
  double secs = bench::Now() - t0;
  printf("%lld rounds in %.1f s: %.0f per second; %lld refused, %lld accepted; %d failing inputs\n", rounds, secs,
         rounds / secs, gRefused, gAccepted, gFailures);
  for (const wchar_t* s : kSeeds) DeleteFileW((gDir + s).c_str());
  DeleteFileW((gDir + kIn).c_str());
  DeleteFileW((gDir + kOut).c_str());
  DeleteFileW((gDir + L"fuzz_reload.nt3").c_str());
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  NuDestroyWindow(hMainWnd);
  return gFailures ? 3 : 0;
}
