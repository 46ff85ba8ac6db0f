/**
 * @file budget_bench.cpp The drawing budget, run the way the program runs: the program started as start-up starts it
 * (its hooks, modules, main window and worker threads), a generated layout of 250 track rings laid as the editor lays
 * them (every switch, signal element, stop, slow-speed spot, sound point and depot track with its record) with 500
 * trains of shipped vehicles, and six edit windows of 1280 x 1024 client pixels with their own pacing and render
 * threads at 60 frames a second: cells views at zoom 1, 2 and 4, a track plan, a pixel map and a cells view following
 * a train. The message loop steps the simulation at speed 20 (flat out) and every window is redrawn as the trains and
 * its redraw requests ask.
 *
 * Two runs: the first leaves the copy to the screen out (the render threads do everything but the two system calls
 * that hand the picture to Wine and the X server), which is what the budget counts; the second makes them and times
 * them. Each prints per window the frames a second at which it showed its current picture (drawn anew, or nothing
 * new to show) and those lost to a lock the GUI thread held, the simulated seconds per real second and the processor
 * share. The figures are given only when the work was done: the trains ran as the layout says (they left their depots,
 * ran their rings within what their top speeds allow, dwelt at the stops, waited at the main signals and took both
 * legs at the counting switches, and the engine raised no event of a layout it cannot run), every window's picture
 * equals a whole redraw of that window, the last frame shown holds it, and the layout is not drawn as an empty raster;
 * otherwise INVALID and exit code 1.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_check.h"
#include "bench/bench_layout.h"
#include "files/inifile.h"
#include "graphics/fzg.h"
#include "network/edflags.h"
#include "network/modules.h"
#include "platform/files.h"
#include "platform/nu.h"
#include "platform/nulock.h"
#include "platform/winver.h"
#include "shell/editwnd.h"
#include "shell/hotkeys.h"
#include "shell/msgloop.h"
#include "shell/pump.h"
#include "shell/startup.h"
#include "shell/statwnd.h"
#include "shell/viewcmd.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugstep.h"
#include "tests/support/ring_layout.h"
#include "ui/wndslots.h"
#include "views/dcdraw.h"
#include "views/frame.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

using bench::Invalid;
using bench::Now;
using namespace ringlayout;

const int W = 1280, H = 1024;
const RingSize kRing{50, 40};
const int RINGS_X = 25, RINGS_Y = 10;  // 250 rings, two trains each
const int PITCH_X = 56, PITCH_Y = 46;
const int X0 = 3000, Y0 = 2000;
const int ZUEGE = 2 * RINGS_X * RINGS_Y;
const double RUN_SECONDS = 10.0;
const wchar_t* const kIniName = L"budget_bench.ini";

/** The six windows: view mode and zoom, the ring they look at and where in it, what they are called. */
struct WinPlan {
  int mode, zoom;
  int ringX, ringY, dx, dy;  // the cursor goes to this cell of that ring
  const char* name;
};
const WinPlan kWins[6] = {
    {1, 1, 3, 2, 20, 20, "cells zoom 1"},  {1, 2, 8, 4, 12, 8, "cells zoom 2"},
    {1, 4, 14, 6, 14, 2, "cells zoom 4"},  {2, 1, 18, 3, 25, 20, "track plan zoom 1"},
    {3, 1, 12, 5, 0, 0, "pixel map zoom 1"}, {1, 1, 0, 0, 0, 0, "cells zoom 1, following a train"},
};

/** Dispatches the thread's messages for about ms milliseconds. */
void PumpMessages(int ms) {
  const double until = Now() + ms / 1000.0;
  MSG m;
  do {
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(1);
  } while (Now() < until);
}

double CpuSeconds(HANDLE thread) {
  FILETIME c, e, k, u;
  if (thread ? !GetThreadTimes(thread, &c, &e, &k, &u) : !GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u))
    return 0;
  auto sec = [](FILETIME f) { return (double)(((uint64_t)f.dwHighDateTime << 32) | f.dwLowDateTime) / 1e7; };
  return sec(k) + sec(u);
}

/** Simulated seconds since the layout's clock started. */
double SimSeconds() {
  UhrState u;
  GetUhrState(&u);
  return u.minuteCount * 60.0 + u.second + u.hundredths / 100.0;
}

//--- What the trains did, looked at every 20 ms of real time

int gFaults = 0;
ZugEventFn gEvents = nullptr;  // where the engine's events went before
void CountEvent(int kind, int x, int y, int z, const ZugRec* t, uint32_t ref) {
  // The kinds the engine raises for a layout it cannot run.
  if (kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11 || kind == 12) gFaults++;
  if (gEvents) gEvents(kind, x, y, z, t, ref);
}

struct Watch {
  ZugRec* t;
  const RingMarks* ring;
  int lastPos, lastLeg;
  uint32_t lastFlags;
  long long cells;
  int dwells, signalWaits, bypass, straight;
};
std::vector<RingMarks> gRings;
std::vector<Watch> gWatch;

/** The place of a cell on its ring, counted clockwise from the top-left corner (the bypass as the row above it); -1 off. */
int RingPos(const RingMarks& m, int x, int y) {
  const int r = m.ox + kRing.w - 1, b = m.oy + kRing.h - 1, perimeter = 2 * (r - m.ox) + 2 * (b - m.oy);
  if (y == m.oy && x >= m.ox && x <= r) return x - m.ox;
  if (y == m.oy + 1 && x > m.switchX && x < m.switchX + 12) return x - m.ox;
  if (x == r && y >= m.oy && y <= b) return (r - m.ox) + (y - m.oy);
  if (y == b && x >= m.ox && x <= r) return (r - m.ox) + (b - m.oy) + (r - x);
  if (x == m.ox && y >= m.oy && y <= b) return (2 * (r - m.ox) + (b - m.oy) + (b - y)) % perimeter;
  return -1;
}

/** Where a head is on the counting switch's two legs: 1 the bypass, 2 straight on, 0 neither. */
int Leg(const RingMarks& m, int x, int y) {
  if (x <= m.switchX || x >= m.switchX + 12) return 0;
  return y == m.oy + 1 ? 1 : y == m.oy ? 2 : 0;
}

void ResetWatch() {
  for (Watch& w : gWatch) {
    const ZugCell& h = ZugCells(w.t)[0];
    w.lastPos = RingPos(*w.ring, (int)h.x, (int)h.y);
    w.lastLeg = Leg(*w.ring, (int)h.x, (int)h.y);
    w.lastFlags = w.t->flags;
    w.cells = 0;
    w.dwells = w.signalWaits = w.bypass = w.straight = 0;
  }
}

void LookAtTrains() {
  const int perimeter = 2 * (kRing.w - 1) + 2 * (kRing.h - 1);
  for (Watch& w : gWatch) {
    const ZugRec* t = w.t;
    const ZugCell& h = ZugCells(t)[0];
    const RingMarks& m = *w.ring;
    const uint32_t rising = t->flags & ~w.lastFlags;
    if (rising & ZF_DWELL) w.dwells++;
    if ((rising & ZF_BLOCKED) && (int)h.x == m.signalX + 1 && (int)h.y == m.oy + kRing.h - 1) w.signalWaits++;
    const int pos = RingPos(m, (int)h.x, (int)h.y);
    if (pos >= 0 && w.lastPos >= 0) {
      // Trains run clockwise; a look sees far less than half a lap.
      const int ahead = (pos - w.lastPos + perimeter) % perimeter;
      if (ahead < perimeter / 2) w.cells += ahead;
    }
    if (pos >= 0) w.lastPos = pos;
    const int leg = Leg(m, (int)h.x, (int)h.y);
    if (leg != w.lastLeg && leg == 1) w.bypass++;
    if (leg != w.lastLeg && leg == 2) w.straight++;
    w.lastLeg = leg;
    w.lastFlags = t->flags;
  }
}

//--- The copy to the screen: left out, or made and timed

struct ScreenTimes {
  double setBits, blit;
  long frames;
};
ScreenTimes gScreen[EDIT_SLOTS];

int NoSetBits(EditWin* e) { return e->clientH; }
int NoBlit(EditWin*) { return 1; }

int TimedSetBits(EditWin* e) {
  const double t0 = Now();
  const int rows = SetDIBits(e->wndDC, e->bitmap, 0, (UINT)e->clientH, e->dibCopy,
                             reinterpret_cast<BITMAPINFO*>(&e->bmi), DIB_RGB_COLORS);
  const int w = EditWinIndex(e);
  if (w >= 0) gScreen[w].setBits += Now() - t0;
  return rows;
}
int TimedBlit(EditWin* e) {
  const double t0 = Now();
  const int ok = BitBlt(e->wndDC, 0, 0, e->clientW, e->clientH, e->memDC, 0, 0, SRCCOPY) ? 1 : 0;
  const int w = EditWinIndex(e);
  if (w >= 0) gScreen[w].blit += Now() - t0, gScreen[w].frames++;
  return ok;
}

//--- The window captions: setting one repaints the whole window frame (Wine's drawing)

WndTitlesFn gTitles = nullptr;
double gTitleSeconds = 0;
long gTitleCalls = 0;
void TimedTitles(int which) {
  const double t0 = Now();
  if (gTitles) gTitles(which);
  gTitleSeconds += Now() - t0;
  gTitleCalls++;
}

//--- One run of the message loop

double gDeadline = 0;
void CALLBACK WatchTimer(HWND, UINT, UINT_PTR, DWORD) {
  LookAtTrains();
  if (Now() >= gDeadline) PostQuitMessage(0);
}

struct RunFigures {
  double real, sim, cpu, guiCpu, renderCpu[EDIT_SLOTS];
  long results[EDIT_SLOTS][4];
};

HANDLE gGuiThread = nullptr;

RunFigures RunLoop(double seconds) {
  RunFigures f{};
  long before[EDIT_SLOTS][4];
  double renderBefore[EDIT_SLOTS];
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    for (int k = 0; k < 4; k++) before[w][k] = e->frames.results[k];
    renderBefore[w] = CpuSeconds(e->frames.render);
  }
  ResetWatch();
  gTitleSeconds = 0;
  gTitleCalls = 0;
  const double sim0 = SimSeconds(), cpu0 = CpuSeconds(nullptr), gui0 = CpuSeconds(gGuiThread), t0 = Now();
  gDeadline = t0 + seconds;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, WatchTimer);
  SetRunMode(2);
  RunMessageLoop();
  SetRunMode(1);
  KillTimer(nullptr, timer);
  f.real = Now() - t0;
  f.sim = SimSeconds() - sim0;
  f.cpu = CpuSeconds(nullptr) - cpu0;
  f.guiCpu = CpuSeconds(gGuiThread) - gui0;
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    for (int k = 0; k < 4; k++) f.results[w][k] = e->frames.results[k] - before[w][k];
    f.renderCpu[w] = CpuSeconds(e->frames.render) - renderBefore[w];
  }
  return f;
}

//--- The checks of the pictures

std::vector<uint32_t> Pixels(EditWin* e, const uint32_t* buf) {
  NuEnterLock(&e->lockB);
  std::vector<uint32_t> p(buf, buf + e->pixCount);
  NuLeaveLock(&e->lockB);
  return p;
}

/** Lets the render threads show what the buffers hold: every window's dirty flag cleared by a frame. */
bool FramesCaughtUp() {
  const double until = Now() + 5.0;
  for (;;) {
    bool all = true;
    for (int w = 0; w < EDIT_SLOTS; w++) all &= GetEditWin(w)->dirty == 0;
    if (all) return true;
    if (Now() > until) return false;
    Sleep(5);
  }
}

/** Every window's picture is that of a whole redraw, and its last frame showed it. */
const char* PicturesFault() {
  if (!FramesCaughtUp()) return "a window's render thread did not show its last picture";
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    NuEnterLock(&e->lockA);
    const std::vector<uint32_t> shown = Pixels(e, e->dibCopy), kept = Pixels(e, e->pixBuf);
    NuLeaveLock(&e->lockA);
    if (shown != kept) return "a window's last frame does not show its picture";
    RedrawArea(w, 0, 0, W - 1, H - 1);
    if (Pixels(e, e->pixBuf) != kept) {
      printf("window %d (%s): ", w + 1, kWins[w].name);
      return "the picture differs from a whole redraw of the window";
    }
  }
  return nullptr;
}

/** With the raster kept aside every window draws another picture: it was the layout's, not an empty raster's. */
const char* EmptyRasterFault() {
  std::vector<std::vector<uint32_t>> layout;
  for (int w = 0; w < EDIT_SLOTS; w++) layout.push_back(Pixels(GetEditWin(w), GetEditWin(w)->pixBuf));
  if (NetzKeepAside()) return "the raster cannot be kept aside";
  bool same = false;
  for (int w = 0; w < EDIT_SLOTS; w++) {
    RedrawArea(w, 0, 0, W - 1, H - 1);
    same |= Pixels(GetEditWin(w), GetEditWin(w)->pixBuf) == layout[w];
  }
  NetzPutBack();
  for (int w = 0; w < EDIT_SLOTS; w++) RedrawArea(w, 0, 0, W - 1, H - 1);
  return same ? "a window draws the layout as an empty raster" : nullptr;
}

/** What the trains did in a run: nullptr when they ran as the layout says, else why not. */
const char* TrainsFault(const RunFigures& f) {
  long long moves = 0, bound = 0;
  int ran = 0, dwells = 0, waits = 0, bypass = 0, straight = 0;
  const long long ticks = (long long)(f.sim * 100 + 0.5);
  for (const Watch& w : gWatch) {
    moves += w.cells;
    bound += ticks * 10 * w.t->maxSpeed / (8LL * GetZugSpeedConst()) + 2;
    ran += w.cells >= 10;
    dwells += w.dwells, waits += w.signalWaits, bypass += w.bypass, straight += w.straight;
  }
  printf("  trains: %d of %d ran, %lld cells run (expected %lld..%lld), %d dwells, %d waits at a main signal, "
         "legs at the counting switches %d bypass and %d straight; %d engine events of a layout it cannot run\n",
         ran, ZUEGE, moves, bound / 4, bound, dwells, waits, bypass, straight, gFaults);
  if (ran * 10 < ZUEGE * 9) return "fewer than 90% of the trains ran";
  if (moves < bound / 4 || moves > bound) return "the cells run do not fit the trains' speeds";
  if (!dwells || !waits || !bypass || !straight) return "the trains did not dwell, wait and take both legs";
  if (gFaults) return "the engine met a layout it cannot run";
  return nullptr;
}

void PrintRun(const RunFigures& f, bool screen) {
  for (int w = 0; w < EDIT_SLOTS; w++) {
    const long* r = f.results[w];
    const double shown = (r[FRAME_RAN] + r[FRAME_NOT_WANTED]) / f.real;
    printf("  window %d, %-32s %5.1f frames/s (%5.1f drawn, %5.1f nothing new, %4.1f lost to a busy lock)", w + 1,
           kWins[w].name, shown, r[FRAME_RAN] / f.real, r[FRAME_NOT_WANTED] / f.real,
           (r[FRAME_A_BUSY] + r[FRAME_B_BUSY]) / f.real);
    if (screen && gScreen[w].frames) {
      const double ms = 1000 * (gScreen[w].setBits + gScreen[w].blit) / gScreen[w].frames;
      printf("; copy to the screen %.1f ms a frame (SetDIBits %.1f, BitBlt %.1f), %.0f frames/s at most", ms,
             1000 * gScreen[w].setBits / gScreen[w].frames, 1000 * gScreen[w].blit / gScreen[w].frames, 1000 / ms);
    }
    printf("\n");
  }
  double render = 0;
  for (double c : f.renderCpu) render += c;
  printf("  window captions (the followed train's): %ld refreshed, %.0f ms a second of the GUI thread\n", gTitleCalls,
         1000 * gTitleSeconds / f.real);
  printf("  simulation: %.1f simulated s per real s (%.0f s in %.2f s); processor: GUI thread %.0f%% of a core, "
         "render threads %.0f%%, the whole process %.0f%% (%.0f%% of the machine's %lu cores)\n",
         f.sim / f.real, f.sim, f.real, 100 * f.guiCpu / f.real, 100 * render / f.real, 100 * f.cpu / f.real,
         100 * f.cpu / f.real / GetActiveProcessorCount(ALL_PROCESSOR_GROUPS),
         (unsigned long)GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

/** The program started as start-up starts it, without the options file of the user, a demo layout or a title screen. */
bool StartProgram(HINSTANCE inst) {
  int code = WV_LATER;
  GetWinVersion(&code, nullptr);
  NuSetMode(code);
  NuInit();
  if (!RegisterWndClasses(inst)) return false;
  InstallLayerHooks();
  InstallCommands();
  NuInitCommonControls();
  if (!CreateStatusWindow(inst, L"ZORV")) return false;
  InitDevCaps(0);
  if (InstallKeyFilter() || StartWorkers()) return false;
  bench::SetProgramDir();
  // A fresh options file beside the program: the options' defaults, written there on this first start.
  wchar_t ini[MAX_PATH];
  if (!BuildFilePath(DIR_PROGRAM, kIniName, ini, MAX_PATH)) DeleteFileW(ini);
  SetIniFileName(kIniName);
  if (InitModules()) return false;
  SetPumpOpen(1);
  ShowWindow(hMainWnd, SW_SHOWNORMAL);
  UpdateWindow(hMainWnd);
  return true;
}

bool LayLayout(const std::vector<uint32_t>& ids, long long* cells) {
  Rng rng{20261216u};
  gRings.resize(RINGS_X * RINGS_Y);
  uint32_t number = 1;
  for (int ry = 0; ry < RINGS_Y; ry++)
    for (int rx = 0; rx < RINGS_X; rx++) {
      const int ring = ry * RINGS_X + rx, ox = X0 + rx * PITCH_X, oy = Y0 + ry * PITCH_Y;
      if (!LayRing(ring, ox, oy, rng, &gRings[ring], cells, kRing)) return false;
      const int dep = FindDepAtPos(ox + 4, oy, 0, nullptr);
      const int minute = rng.In(0, 4);
      for (int k = 0; k < 2; k++, number++) {
        const uint32_t pair[2] = {ids[(2 * number) % ids.size()], ids[(2 * number + 1) % ids.size()]};
        ZugRec* t = MakeZug(number, dep, k + 1, ox + 4 + 3 * k, oy, k ? minute + rng.In(1, 3) : minute, rng, pair);
        if (!t) return false;
        gWatch.push_back(Watch{t, &gRings[ring], -1, 0, 0, 0, 0, 0, 0, 0});
      }
    }
  UpdNetzExtent(0, 0, 0, 0);
  return true;
}

/** The six windows, each 1280 x 1024 client pixels in its view; false when one cannot be made so. */
bool OpenWindows() {
  for (int w = 0; w < EDIT_SLOTS; w++) {
    if (CreateEditWnd(1) != 0) return false;
    EditWin* e = GetEditWin(w);
    if (!e->hwnd) return false;
    RECT wr, cr;
    GetWindowRect(e->hwnd, &wr);
    GetClientRect(e->hwnd, &cr);
    SetWindowPos(e->hwnd, nullptr, 8 * w, 8 * w, W + (wr.right - wr.left) - cr.right,
                 H + (wr.bottom - wr.top) - cr.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages(30);
    if (e->clientW != W || e->clientH != H) return false;
    const WinPlan& p = kWins[w];
    if (SetViewMode(w, p.mode, p.zoom) > 2) return false;
    const RingMarks& m = gRings[p.ringY * RINGS_X + p.ringX];
    GotoPos(w, m.ox + p.dx, m.oy + p.dy, 0);
  }
  // The last window follows the first train that is out on its ring.
  for (const Watch& w : gWatch)
    if (!(w.t->flags & ZF_IN_DEPOT)) return FollowZug(w.t->homeLine, w.t->number, 0, 1, EDIT_SLOTS - 1) == 0;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 && atof(argv[1]) > 0 ? atof(argv[1]) : RUN_SECONDS;
  HINSTANCE inst = GetModuleHandleW(nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &gGuiThread, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  if (!StartProgram(inst)) {
    printf("the program did not start\n");
    return 1;
  }
  const std::vector<uint32_t> ids = bench::LoadedVehicles();
  long long cells = 0;
  if (ids.empty() || !LayLayout(ids, &cells)) {
    printf("the layout could not be laid\n");
    return 1;
  }
  gEvents = SetZugEventHook(CountEvent);
  gTitles = SetWndTitlesHook(TimedTitles);
  printf("layout: %d rings of %d x %d cells, %lld track cells, %d trains of %zu vehicle kinds leaving their depots "
         "by timetable\n",
         RINGS_X * RINGS_Y, kRing.w, kRing.h, cells, GetZugCount(), ids.size());

  // Ten simulated minutes before the windows open: every train leaves its depot.
  UhrState u;
  GetUhrState(&u);
  u.weekday = 2, u.hour = 7, u.minute = 59, u.second = 0, u.hundredths = 0;
  SetUhrState(&u);
  SetUhrSpeed(20);
  SetRunMode(2);
  for (int i = 0; i < 60000; i++) PumpStep();
  SetRunMode(1);
  SetFrameRate(60);
  if (!OpenWindows()) {
    printf("the windows could not be opened at 1280 x 1024\n");
    return 1;
  }
  RedrawWindows(2);
  printf("six edit windows of %d x %d pixels at %d frames/s, speed 20, two runs of %.0f s\n", W, H,
         SetFrameRate(-1), seconds);

  for (int screen = 0; screen < 2; screen++) {
    const FrameGdi noScreen = {NoSetBits, NoBlit}, timed = {TimedSetBits, TimedBlit};
    SetFrameGdi(screen ? &timed : &noScreen);
    for (ScreenTimes& s : gScreen) s = ScreenTimes{};
    printf(screen ? "with the copy to the screen (Wine's and the X server's work):\n"
                  : "the program's own work, the copy to the screen left out (the budget):\n");
    const RunFigures f = RunLoop(seconds);
    if (const char* why = TrainsFault(f)) return Invalid(why);
    if (const char* why = PicturesFault()) return Invalid(why);
    PrintRun(f, screen != 0);
  }
  if (const char* why = EmptyRasterFault()) return Invalid(why);
  SetFrameGdi(nullptr);
  wchar_t ini[MAX_PATH];
  if (!BuildFilePath(DIR_PROGRAM, kIniName, ini, MAX_PATH)) DeleteFileW(ini);
  return 0;
}
