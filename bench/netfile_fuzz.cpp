/**
 * @file netfile_fuzz.cpp A mutation fuzz of the layout-file loader, run by hand.
 *
 * A few layouts are built in memory and saved; these are the seeds: a new layout, small and large ones,
 * the tests' rich layout with every record kind (switches, signals with elements, depots, Tp and Dwx
 * points, stops, trains, texts), and a file of every older group of forms the loader reads. Each round loads one seed as the
 * layout in hand, damages a copy of a seed (bit flips, boundary values, cuts, inserted and repeated
 * runs, splices from another seed; on the raw file or on the decoded body, coded again) and loads it.
 * After every load it checks:
 * - a refused load leaves the layout in hand as it was: saved, the same bytes; the same name, loaded
 *   version and modified flag; the memory counters back where they were;
 * - a layout that loads saves to a file that loads again and saves to the same bytes (and memory),
 *   and loads to the same layout over another layout in hand;
 * - no load takes longer than the watchdog allows (a hang, or a message box nobody answers).
 * A crash ends the program: the input is then the work file fuzz_in.nt3 in the work folder.
 * Each failing input is cut down to a small one that fails the same way and stored in the work folder
 * as fail_<kind>_<n>.nt3. Every few seconds a line gives the rounds per second.
 * Usage: netfile_fuzz [seconds (60)] [random seed (time)] [work folder (temp)]
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/fuzz_args.h"
#include "bench/bench_layout.h"
#include "files/netfile_fix.h"  // the tests' rich layout
#include "files/oldnet_fix.h"   // the tests' files of older versions
#include "dialogs/dlg_bau.h"
#include "files/datafiles.h"
#include "files/genl.h"
#include "files/netfile.h"
#include "files/netpw.h"
#include "graphics/farben.h"
#include "network/lin.h"
#include "network/modules.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/mem.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "shell/startup.h"
#include "ui/infobox.h"
#include "sim/uhr.h"
#include "network/edflags.h"
#include "views/blockmark.h"
#include "views/posmark.h"
#include "views/viewrec.h"

namespace {

const wchar_t* const kIn = L"fuzz_in.nt3";
const wchar_t* const kOut = L"fuzz_out.nt3";
const double kHangSecs = 10.0;
const int kMinimiseTries = 400;  // loads spent cutting one failing input down
const int kHoldRounds = 16;      // rounds on one layout in hand

std::wstring gDir;
std::mt19937 gRng;

Bytes ReadAll(const std::wstring& path) {
  Bytes b;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return b;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  fclose(f);
  return b;
}

void WriteAll(const std::wstring& path, const Bytes& b) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return;
  if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

/** A layout file split into its raw head (through the version's low byte) and its decoded body. */
struct Split {
  Bytes head, body;
};

Split Decode(const std::wstring& path) {
  Split s;
  Bytes file = ReadAll(path);
  size_t mark = 0;
  while (mark < file.size() && file[mark] != 26) mark++;
  if (mark + 7 > file.size()) return s;
  s.head.assign(file.begin(), file.begin() + (long)mark + 7);
  if (FileOpenRead(path.c_str(), FR_SKIP_TO_EOF_MARK, DIR_NONE)) return s;
  uint16_t fv;
  if (ReadNetHeader(&fv) == 0) {
    FileCodedRead();
    uint8_t buf[4096];
    int n;
    while ((n = FileReadBytes(buf, sizeof buf)) > 0) s.body.insert(s.body.end(), buf, buf + n);
  }
  FileCloseRead();
  return s;
}

Bytes Encode(const Split& s) {
  std::wstring path = gDir + L"fuzz_enc.nt3";
  // The writer's close would close a progress box: the held ones must stay.
  FileSetProgressHooks(nullptr, nullptr);
  if (FileOpenWrite(path.c_str(), 0, DIR_NONE) == 0) {
    FileWriteBytes(s.head.data(), (int)s.head.size());
    FileCodedWrite();
    if (!s.body.empty()) FileWriteBytes(s.body.data(), (int)s.body.size());
    FileCloseWrite();
  }
  InfoBoxHookFileProgress();
  return ReadAll(path);
}

/** The layout in hand as the save writes it, with what the load keeps beside it. */
struct State {
  Bytes file;
  std::wstring name;
  uint32_t version = 0;
  int modified = 0;
  int32_t blocks = 0, bytes = 0;
  bool operator==(const State& o) const {
    return file == o.file && name == o.name && version == o.version && modified == o.modified &&
           blocks == o.blocks && bytes == o.bytes;
  }
};

State Take() {
  State s;
  MemStatus(nullptr, nullptr, nullptr, &s.bytes, &s.blocks, nullptr);
  s.name = GetCurNetFileName();
  s.version = GetLoadedNetVer();
  s.modified = IsModified();
  SetCurNetFileName(kOut);
  if (DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr) == 0) s.file = ReadAll(gDir + kOut);
  SetCurNetFileName(s.name.c_str());
  DeleteFileW((gDir + kOut).c_str());
  return s;
}

//--- Seeds

void NewOne() {
  ModClearAll();
  NewLayoutDefaults();
  EditView* e = GetEditView(0);
  e->cellsX = 40, e->cellsY = 30;  // a window's view, for the view's clamp
}

void SeedSmall() {
  NewOne();
  SetNetz(100, 100, 0, 0x0001);
  AddLin(L"A", 0, 0);
}

void SeedRich() {
  NewOne();
  for (int i = 0; i < 60; i++) SetNetz(30000 + i, 31000 + (i % 3), -(i % 5), (CellCode)(0x0100 + i));
  SetNetz(0, 0, 0, 0x1234);
  SetNetz(65535, 65535, -4, 0xD901);
  UpdNetzExtent(0, 65535, 65535, 0);
  AddLin(L"S1", 0, 0);
  AddLin(L"Bus7", 0, 0);
  AddLin(L"X-2", 0, 0);
  SetLinText(GetLinId(1), L"Night line");
  SetPosMark(0, 100, 200, -1, L"Depot", 0x7F081E00);
  SetPosMark(199, 1, 2, 0, L"Last", 0x01000000);
  SetStartPos(40000, 41000, -2);
  SetBlock(500, 600, -1, 400, 700, -3, 0);
  BlockMode(1);
  SetBauLinieParam(1234, -2);
  UhrState u;
  GetUhrState(&u);
  u.weekday = 3, u.hour = 13, u.minute = 45, u.second = 30, u.hundredths = 27;
  u.alarmMinute = 15, u.alarmHour = 6, u.alarmDay = 2, u.alarmRepeat = 3;
  SetUhrState(&u);
  SetUhrSpeed(7);
  SetRandomSeed(4711);
  SetNetScale(17);
  SetUserSymFile(1, L"bank1.uzg");
  SetUserElemFile(21, L"elem21.uz1");
  SetGrSymFile(20, L"sym20.uzg");
  SetFzgSetFile(100, L"cars.nfz");
  SetAllgInfo(0, L"Title");
  SetAllgInfo(1, L"Author");
  SetAllgInfo(2, L"Some words\r\nabout the layout");
  SetAllgInfoLen(30);
  SetNetPwFlag(1);
  const char* pw = "Q7ZK29XW";
  for (int i = 0; pw[i]; i++) SetNetPwByte(i, (uint8_t)pw[i]);
  EditView* e = GetEditView(0);
  e->originX = 65500, e->cursorX = 65535, e->cursorY = 100, e->originY = 90;
}

void SeedLines() {
  NewOne();
  for (int i = 0; i < 40; i++) {
    wchar_t name[16];
    swprintf(name, 16, L"L%d", i + 1);
    AddLin(name, 0, 0);
    if (i % 3 == 0) SetLinText(GetLinId(i), L"with a description");
  }
  for (int x = 0; x < 200; x++) SetNetz(1000 + x, 2000, 0, (CellCode)(x % 7 == 0 ? 0x0036 : 0x0000));
  UpdNetzExtent(0, 65535, 65535, 0);
}

/** The settings of the general chunk changed, nothing that changes its length: it lines up with a new layout. */
void SeedSettings() {
  NewOne();
  UhrState u;
  GetUhrState(&u);
  u.weekday = 5, u.hour = 22, u.minute = 59, u.second = 58, u.hundredths = 99, u.minuteCount = 77;
  u.alarmMinute = 30, u.alarmHour = 23, u.alarmDay = 7, u.alarmRepeat = 2;
  SetUhrState(&u);
  SetUhrSpeed(20);
  SetNetScale(90);
  RasterGrid g = {-5, 7, 3, 4, 1, 2, 1};
  SetRasterGrid(&g);
  SetPosMark(3, 65535, 0, -4, L"", 0x7F000000);
  SetStartPos(1, 2, -1);
  SetBlock(0, 0, -4, 65535, 65535, 0, 0);
  SetBauLinieParam(-1, -2);
  SetTagNachtOpt(TN_DAYNIGHT);
  SetHgrShown(1);
  EditView* e = GetEditView(0);
  e->originX = 65496, e->originY = 0, e->cursorX = 65535, e->cursorY = 29, e->level = -3;
}

struct Seed {
  std::wstring name;
  Bytes file;
  Split split;  // empty body for a file read raw throughout (before 0x3500): damaged raw only
};
std::vector<Seed> gSeeds;
std::vector<size_t> gHot;  // offsets of the decoded body that hold the layout's settings

/** The tests' rich layout, in a window's view. */
void SeedRecords() {
  BuildRichLayout();
  EditView* e = GetEditView(0);
  e->cellsX = 40, e->cellsY = 30;
}

/** A seed from a file's bytes; false when it does not load. */
bool AddSeed(const Bytes& file, bool coded) {
  Seed s;
  s.name = L"fuzz_seed" + std::to_wstring(gSeeds.size()) + L".nt3";
  s.file = file;
  WriteAll(gDir + s.name, file);
  if (coded) {
    s.split = Decode(gDir + s.name);
    if (s.split.body.empty()) return false;
  }
  const int rc = DoLoadNetFile(s.name.c_str(), 0, nullptr, nullptr);
  if (rc != 0) {
    printf("seed %zu does not load: %d\n", gSeeds.size(), rc);
    return false;
  }
  gSeeds.push_back(std::move(s));
  return true;
}

bool MakeSeeds() {
  const std::function<void()> makers[] = {NewOne, SeedSmall, SeedRich, SeedLines, SeedSettings, SeedRecords};
  for (const auto& make : makers) {
    make();
    SetCurNetFileName(kOut);
    wchar_t failed[FILE_PATH_MAX] = L"";
    if (int rc = DoSaveNetFile(DIR_LAYOUTS, failed, nullptr)) {
      printf("seed %zu cannot be saved: %d %ls\n", gSeeds.size(), rc, failed);
      return false;
    }
    if (!AddSeed(ReadAll(gDir + kOut), true)) return false;
  }
  // The places where a new layout and the settings seed differ are the fields worth damaging most.
  const Bytes &a = gSeeds[0].split.body, &b = gSeeds[4].split.body;
  for (size_t i = 0; i < a.size() && i < b.size(); i++)
    if (a[i] != b[i]) gHot.push_back(i);
  for (uint16_t fv : oldnet::kVersions) {
    FileSetProgressHooks(nullptr, nullptr);  // the fixture's writer would close a held box
    const Bytes file = oldnet::OldFile(fv);
    InfoBoxHookFileProgress();
    if (!AddSeed(file, fv >= 0x3500)) return false;
  }
  return true;
}

//--- Mutations

uint32_t Rnd(uint32_t n) { return n ? gRng() % n : 0; }

const uint32_t kBoundary[] = {0,          1,          2,          0x7F,       0x80,       0xFF,        0x100,
                              200,        201,        0x7FFF,     0x8000,     0xFFFF,      0x10000,
                              0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xBFFF,      0xC000,
                              0xC5,       0xB5,       65535 - 39, 20,         21,          110};

void Mutate(Bytes& b, size_t from, bool hot = false) {
  if (b.size() <= from) {
    b.push_back((uint8_t)gRng());
    return;
  }
  const size_t span = b.size() - from;
  size_t at = from + Rnd((uint32_t)span);
  if (hot && !gHot.empty()) {
    size_t h = gHot[Rnd((uint32_t)gHot.size())];
    if (h < b.size()) at = h;
  }
  switch (Rnd(9)) {
    case 0: b[at] ^= (uint8_t)(1u << Rnd(8)); break;  // bit flip
    case 1: b[at] = (uint8_t)kBoundary[Rnd(sizeof kBoundary / sizeof kBoundary[0])]; break;
    case 2: {  // a boundary word, 1, 2 or 4 bytes
      uint32_t v = kBoundary[Rnd(sizeof kBoundary / sizeof kBoundary[0])];
      int n = 1 << Rnd(3);
      for (int i = 0; i < n && at + i < b.size(); i++) b[at + i] = (uint8_t)(v >> (8 * i));
      break;
    }
    case 3: b.resize(at); break;  // cut
    case 4: {                     // a run inserted
      uint8_t v = Rnd(2) ? 0 : (uint8_t)gRng();
      b.insert(b.begin() + (long)at, 1 + Rnd(Rnd(4) ? 16 : 4096), v);
      break;
    }
    case 5: {  // a stretch repeated
      size_t len = 1 + Rnd((uint32_t)std::min<size_t>(64, b.size() - at));
      Bytes piece(b.begin() + (long)at, b.begin() + (long)(at + len));
      b.insert(b.begin() + (long)at, piece.begin(), piece.end());
      break;
    }
    case 6: {  // a stretch removed
      size_t len = 1 + Rnd((uint32_t)std::min<size_t>(64, b.size() - at));
      b.erase(b.begin() + (long)at, b.begin() + (long)(at + len));
      break;
    }
    case 7: {  // random bytes
      size_t len = 1 + Rnd(8);
      for (size_t i = 0; i < len && at + i < b.size(); i++) b[at + i] = (uint8_t)gRng();
      break;
    }
    default: {  // spliced from another seed's body at the same place
      const Seed& other = gSeeds[Rnd((uint32_t)gSeeds.size())];
      const Bytes& o = other.split.body.empty() ? other.file : other.split.body;
      if (o.empty()) break;
      size_t oat = std::min(at - from, o.size() - 1);
      size_t len = 1 + Rnd((uint32_t)std::min<size_t>(256, o.size() - oat));
      for (size_t i = 0; i < len && at + i < b.size(); i++) b[at + i] = o[oat + i];
      break;
    }
  }
}

/** A damaged file from a seed: on the raw bytes, or on the decoded body coded again. */
Bytes Damage(const Seed& s) {
  int n = 1 + (int)Rnd(Rnd(4) ? 2 : 8);
  if (Rnd(3) == 0 || s.split.body.empty()) {
    Bytes b = s.file;
    size_t from = Rnd(16) == 0 ? 0 : s.split.head.size();  // the header now and then
    for (int i = 0; i < n; i++) Mutate(b, from);
    return b;
  }
  Split sp = s.split;
  for (int i = 0; i < n; i++) Mutate(sp.body, 0, Rnd(3) == 0);
  return Encode(sp);
}

//--- Checks

volatile LONG gInLoad = 0;
volatile double gLoadStart = 0;
int gFailures = 0;
int gLastRc = 0;  // the last checked load's result

// The layout in hand between rounds: a refused load leaves it as it was (checked), so the next round on
// the same seed need not load and save it again. -1: another layout.
int gInHand = -1;
std::vector<State> gBefore;  // by seed * 2 + modified, taken when the seed was loaded

/** The first fault one input shows with the layout in hand of seed prev; empty when none. fresh: the seed
 * is loaded whatever is in hand (a cut-down input must fail on its own). */
std::string Check(const Bytes& input, int prev, bool setModified, bool fresh = false) {
  const Seed& p = gSeeds[(size_t)prev];
  const int key = prev * 2 + (setModified ? 1 : 0);
  if (fresh || gInHand != key) {
    gInHand = -1;
    if (DoLoadNetFile(p.name.c_str(), 0, nullptr, nullptr) != 0) return "seed";
    if (setModified) SetModified();
    gBefore.resize(gSeeds.size() * 2);
    gBefore[(size_t)key] = Take();
    gInHand = key;
  }
  const State& before = gBefore[(size_t)key];
  WriteAll(gDir + kIn, input);
  gInHand = -1;  // until the checks below find it as it was
  gLoadStart = bench::Now();
  InterlockedExchange(&gInLoad, 1);
  int rc = DoLoadNetFile(kIn, 0, nullptr, nullptr);
  InterlockedExchange(&gInLoad, 0);
  gLastRc = rc;
  if (InfoBoxLevel() != INFOBOX_MAX_LEVELS - 1) return "box";  // a box left open, or one of ours closed
  if (rc != 0 && rc != 6) {
    State after = Take();
    if (after.file != before.file) return "changed";
    if (!(after == before)) return after.blocks != before.blocks || after.bytes != before.bytes ? "leak" : "state";
    gInHand = key;
    return "";
  }
  // A layout that loads saves, loads again and saves the same bytes, whatever layout was in hand.
  State first = Take();
  if (first.file.empty()) return "nosave";
  const Seed& other = gSeeds[(size_t)(prev + 1) % gSeeds.size()];
  if (DoLoadNetFile(other.name.c_str(), 0, nullptr, nullptr) != 0) return "seed";
  WriteAll(gDir + kIn, input);
  if (DoLoadNetFile(kIn, 0, nullptr, nullptr) != rc) return "depends";
  if (Take().file != first.file) return "depends";
  WriteAll(gDir + kIn, first.file);
  // A vehicle the library lacks is kept as it was read: the saved layout loads with the same warning. Only
  // the warning of a set the file names but the library lacks, with no vehicle of it, goes: the save names
  // the sets that loaded (the same bytes below show that nothing else went).
  const int again = DoLoadNetFile(kIn, 0, nullptr, nullptr);
  if (again != rc && !(rc == 6 && again == 0)) return "reload";
  State second = Take();
  if (second.file != first.file) return "unstable";
  if (second.blocks != first.blocks || second.bytes != first.bytes) return "leak2";
  return "";
}

/** Cuts input down while it still fails with kind: stretches removed, halves first. */
Bytes Minimise(Bytes input, int prev, bool setModified, const std::string& kind) {
  int tries = 0;
  for (size_t len = input.size() / 2; len >= 1 && tries < kMinimiseTries; len /= 2) {
    for (size_t at = 0; at + len <= input.size() && tries < kMinimiseTries;) {
      Bytes shorter = input;
      shorter.erase(shorter.begin() + (long)at, shorter.begin() + (long)(at + len));
      tries++;
      if (Check(shorter, prev, setModified, true) == kind) input = shorter;
      else at += len;
    }
  }
  return input;
}

DWORD WINAPI Watchdog(void*) {
  for (;;) {
    Sleep(500);
    if (gInLoad && bench::Now() - gLoadStart > kHangSecs) {
      std::wstring to = gDir + L"fail_hang.nt3";
      CopyFileW((gDir + kIn).c_str(), to.c_str(), FALSE);
      printf("\nHANG: a load took more than %.0f s; input kept as %ls\n", kHangSecs, to.c_str());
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
  MemInit();
  if (FileInit() || TextInit()) {
    printf("init failed\n");
    return 1;
  }
  InstallLayerHooks();  // as the program starts: the raster asks the trains, the trains the vehicle library
  NewLayout();          // the modules a layout file needs, and the rich layout's vehicle set
  SetDirPath(DIR_LAYOUTS, dir);
  // The rich layout's background, so that its loads show no message.
  BmpSpec bmp;
  bmp.width = 2, bmp.pixels = {0xFF0000, 0x0000FF};
  WriteAll(gDir + L"plan.bmp", MakeBmp(bmp));
  // No progress box opens from here on: windows cost time.
  if (!bench::RefuseBoxes(L"netfile_fuzz")) {
    printf("cannot refuse the progress box\n");
    return 1;
  }
  if (!MakeSeeds()) {
    printf("the seeds cannot be made\n");
    return 1;
  }
  CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  printf("netfile_fuzz: %zu seeds, random seed %u, %.0f s, work folder %ls\n", gSeeds.size(), seed, seconds,
         dir);
  fflush(stdout);

  const double t0 = bench::Now();
  double lastReport = t0;
  long long rounds = 0, refused = 0;
  int prev = 0;
  bool setModified = false;
  while (bench::Now() - t0 < seconds) {
    // The layout in hand changes every few rounds, not each round: a refused load leaves it in hand, and
    // loading and saving it again for each round took more time than the round's own load.
    if (rounds % kHoldRounds == 0) {
      prev = (int)Rnd((uint32_t)gSeeds.size());
      setModified = Rnd(2) == 0;
    }
    Bytes input = Damage(gSeeds[Rnd((uint32_t)gSeeds.size())]);
    std::string kind = Check(input, prev, setModified);
    rounds++;
    if (gLastRc != 0 && gLastRc != 6) refused++;
    if (kind == "seed") {
      printf("a seed no longer loads\n");
      return 1;
    }
    if (!kind.empty()) {
      Bytes small = Minimise(input, prev, setModified, kind);
      std::wstring name = gDir + L"fail_" + std::wstring(kind.begin(), kind.end()) + L"_" +
                          std::to_wstring(++gFailures) + L".nt3";
      WriteAll(name, small);
      printf("\n%s (layout in hand: seed %d%s): %zu bytes, cut to %zu, kept as %ls\n", kind.c_str(), prev,
             setModified ? ", modified" : "", input.size(), small.size(), name.c_str());
    }
    double now = bench::Now();
    if (now - lastReport >= 5.0) {
      printf("%lld rounds, %.0f per second, %lld refused, %lld accepted, %d failing\n", rounds, rounds / (now - t0),
             refused, rounds - refused, gFailures);
      fflush(stdout);
      lastReport = now;
    }
  }
  double secs = bench::Now() - t0;
  printf("%lld rounds in %.1f s: %.0f per second; %lld refused, %lld accepted; %d failing inputs\n", rounds, secs,
         rounds / secs, refused, rounds - refused, gFailures);
  for (const Seed& s : gSeeds) DeleteFileW((gDir + s.name).c_str());
  DeleteFileW((gDir + L"plan.bmp").c_str());
  DeleteFileW((gDir + kIn).c_str());
  DeleteFileW((gDir + L"fuzz_enc.nt3").c_str());
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  return gFailures ? 3 : 0;
}
