/**
 * @file pump.cpp The time base of the program: the worker threads, the simulation pump, the
 * suspension of the timing threads around long operations, and the pacing and render threads
 * of the edit windows with their locks.
 *
 * All simulation runs on the GUI thread. The worker threads only produce timing: the pump
 * thread sends the pump message, the others set a flag, count ticks or count down. The pump
 * is closed until every module has started and from the first step of the shut-down on, so a
 * worker can never make a step run on modules that are not there.
 */
#include "shell/pump.h"
#include "ui/wndslots.h"

#include <climits>
#include <initializer_list>

#include "files/filecmd.h"
#include "network/sig.h"
#include "platform/cursors.h"
#include "platform/nu.h"
#include "ui/dialog.h"
#include "shell/editwnd.h"
#include "shell/followview.h"
#include "shell/menus.h"
#include "shell/statwnd.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "viewer/viewer.h"
#include "views/anim.h"
#include "views/frame.h"
#include "views/viewnav.h"

namespace {

/** Pump state: real time not yet spent, the tick of the last pump message, the speed-1 carry. */
struct PumpState {
  int budget = 0;
  DWORD lastTick = 0;
  int speed1Rest = 0;
};
PumpState Pump;
volatile LONG PumpOpen = 0;
int InPump = 0;  // a step that runs a message box must not start a nested pump

volatile LONG AnimFlag = 0;
volatile LONG BlinkCount = 0;
int EdgeDirs = 0;
DWORD EdgeTick = 0;  // tick of the last edge-scroll step

volatile LONG FrameRate = 25;
volatile LONG FrameInterval = 1000 / 25;
volatile LONG FollowWnd = -1;
HANDLE FrameWanted = nullptr;

enum { W_PUMP, W_ANIM, W_BLINK, W_AUTOSAVE, W_COUNT };
HANDLE Workers[W_COUNT] = {};

FrameThreads* Slots[FRAME_SLOTS] = {};
int SuspendDepth = 0;

/** The clock's run flag, speed 1..20, calibration 1..5000 and continuous pacing flag. */
struct ClockView {
  int running, speed, calibration, continuous;
};

ClockView ReadClock() {
  UhrState u;
  GetUhrState(&u);
  return {GetRunMode(), u.speed, u.calibration, u.pacingMode == 1};
}

//--- Worker thread bodies: endless; suspended at shut-down, never ended.

unsigned __stdcall PumpThread(void*) {
  // Sends only while the pump is open, and so stops by itself at the shut-down: it is never
  // suspended, as a thread suspended inside the window system could hold that system's locks.
  for (;;) {
    NuSleep(PUMP_SLICE_MS);
    HWND h = hMainWnd;
    if (h && PumpOpen) NuSendMessage(h, WM_PUMP, 0, 0);
  }
}

unsigned __stdcall AnimThread(void*) {
  for (;;) {
    NuSleep(50);
    if (GetAnimSetting()) AnimFlag = 1;
  }
}

unsigned __stdcall BlinkThread(void*) {
  for (;;) {
    NuSleep(100);
    if (SigBlinkCounting()) InterlockedIncrement(&BlinkCount);
  }
}

unsigned __stdcall AutoSaveThread(void*) {
  for (;;) {
    NuSleep(1000);
    AutoSaveSecond(0);
  }
}

//--- Frame threads of one edit window

unsigned __stdcall RenderThread(void* arg) {
  FrameThreads* ft = static_cast<FrameThreads*>(arg);
  HANDLE waits[2] = {ft->stop, ft->pacing};
  for (;;) {
    // A message wait, though no message wakes it: a window system that keeps what a thread drew on a window
    // until some thread of the program waits this way (Wine does) then puts the frame just drawn on the screen.
    // Otherwise a frame drawn while the GUI thread sleeps (a step question closes the pump) stays unseen.
    DWORD r = MsgWaitForMultipleObjects(2, waits, FALSE, INFINITE, 0);
    if (r != WAIT_OBJECT_0 + 1 || ft->ending) break;
    const int frame = RunFrame(&ft->hooks, ft->ctx, ft->lockA, ft->lockB, nullptr);
    if (frame >= 0 && frame < 4) InterlockedIncrement(&ft->results[frame]);
  }
  return 0;
}

/** Milliseconds from the performance counter. */
double PacingNow() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return (double)f.QuadPart / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / perMs;
}

unsigned __stdcall PacingThread(void* arg) {
  FrameThreads* ft = static_cast<FrameThreads*>(arg);
  // Each wait ends one frame interval after the previous release was due, not after it was made: what a wait
  // oversleeps does not add up, and the frame rate in force is the rate the window gets.
  double due = PacingNow();
  for (;;) {
    NuReleaseSemaphore(ft->pacing, 1, nullptr);
    const DWORD interval = (DWORD)FrameInterval;
    const double now = PacingNow();
    due += interval;
    // Held (suspended) for a while, or the rate changed: the beat starts afresh.
    if (due < now - interval || due > now + interval) due = now + interval;
    const DWORD ms = due > now ? (DWORD)(due - now) : 0;
    HANDLE fw = FrameWanted;
    DWORD r;
    if (fw && FollowWnd == ft->index) {
      // The followed window can be woken early, when its view moved; its beat restarts there.
      HANDLE waits[2] = {ft->stop, fw};
      r = WaitForMultipleObjects(2, waits, FALSE, ms);
      if (r == WAIT_OBJECT_0 + 1) due = PacingNow();
    } else {
      r = NuWaitForSingleObject(ft->stop, ms);
    }
    if (r == WAIT_OBJECT_0 || r == WAIT_FAILED || ft->ending) break;
  }
  return 0;
}

void CloseFrameHandles(FrameThreads* ft) {
  if (ft->pacing) NuCloseHandle(ft->pacing);
  if (ft->stop) NuCloseHandle(ft->stop);
  ft->pacing = ft->stop = nullptr;
}

/** Asks whatever threads of ft run to end and waits for them: a thread killed inside a lock would keep it held. */
void EndFrameThreads(FrameThreads* ft) {
  InterlockedExchange(&ft->ending, 1);
  if (ft->stop) NuReleaseSemaphore(ft->stop, 2, nullptr);
  if (ft->pacer && ft->pacerHeld) NuResumeThread(ft->pacer);
  ft->pacerHeld = 0;
  for (HANDLE* h : {&ft->render, &ft->pacer}) {
    if (!*h) continue;
    NuWaitForSingleObject(*h, INFINITE);
    NuCloseHandle(*h);
    *h = nullptr;
  }
}

}  // namespace

//--- Pump arithmetic

int PumpAddElapsed(int budget, DWORD now, DWORD* last) {
  // Compared as signed values, as the counter wraps; a wrap counts as one slice.
  int add = ((int)now < (int)*last) ? PUMP_SLICE_MS : (int)(now - *last);
  *last = now;
  if (add < 0 || add > PUMP_BUDGET_MAX) add = PUMP_BUDGET_MAX;  // no overflow of the sum
  budget += add;
  return budget > PUMP_BUDGET_MAX ? PUMP_BUDGET_MAX : budget;
}

int PumpSliceSteps(int running, int speed, int calibration, int* speed1Rest) {
  if (!running) return 1;
  if (speed <= 1) {
    *speed1Rest += PUMP_SLICE_MS;
    int steps = *speed1Rest / 10;
    *speed1Rest %= 10;
    return steps;
  }
  int d = calibration / 70;
  if (d < 2) d = 1;
  int steps = (speed * speed * 20 / 10) / d;
  return steps < 1 ? 1 : steps;
}

int PumpFlatOut(int running, int speed, int continuous) {
  return running && (speed == 20 || (continuous && speed >= 2));
}

//--- The pump

void SetPumpOpen(int open) { InterlockedExchange(&PumpOpen, open ? 1 : 0); }
int IsPumpOpen() { return PumpOpen != 0; }

int PumpIdleStepping() {
  if (!PumpOpen) return 0;
  ClockView c = ReadClock();
  return PumpFlatOut(c.running, c.speed, c.continuous);
}

void PumpOnTimer() {
  if (!PumpOpen || InPump) return;
  ClockView c = ReadClock();
  if (PumpFlatOut(c.running, c.speed, c.continuous)) {
    // The message loop steps on its own, but not while a dialog or a menu runs a loop of its own: the frames
    // follow the windows then as at every other speed.
    if (PumpHeld()) PublishFrameSnaps();
    return;
  }
  InPump = 1;
  Pump.budget = PumpAddElapsed(Pump.budget, NuGetTickCount(), &Pump.lastTick);
  while (Pump.budget >= 1 && PumpOpen) {
    Pump.budget -= PUMP_SLICE_MS;
    // A dialog or a menu holds the whole program still; what is left of the budget waits for it. The
    // windows may still have changed under it (a new layout stands in them while its scale dialog asks):
    // what the frames draw over their pixels follows them.
    if (PumpHeld()) {
      PublishFrameSnaps();
      break;
    }
    c = ReadClock();  // each slice as the clock stands now: a step before it may have stopped the simulation
    int steps = PumpSliceSteps(c.running, c.speed, c.calibration, &Pump.speed1Rest);
    for (int i = 1; i <= steps && PumpOpen; i++) {
      PumpStep();
      // Pending keys, mouse or paint end the whole budget, not only the slice.
      if (i % 5 == 0 && LOWORD(NuGetQueueStatus(QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_PAINT))) {
        Pump.budget = 0;
        break;
      }
    }
  }
  InPump = 0;
}

void PumpStep() {
  if (!PumpOpen) return;
  // Each step carries, in this order, the clock tick, the animated symbols, the signal blink,
  // the autosave, the followed train and the edge scroll.
  if (GetRunMode()) {
    RefreshZugPtrs();  // no train may write through a pointer into a tile the raster freed
    UhrTick();
  }
  if (TakeAnimFlag()) AnimTick();
  if (TakeBlinkCount()) SigBlinkTick();
  // The save's own questions run no pump step; a descriptor dialog holds the autosave back.
  if (GetAutoSaveCountdown() < 1 && !IsModal()) AutoSaveStep();
  // The followed window renders at once when it moved, not at its next paced frame.
  if (GetFollowZug() && FollowZugView()) WantFrame();
  if (EdgeDirs) EdgeScrollStep(EdgeDirs);
  // What the frames draw over the pixels (texts, labels, cursor) is gathered for each window's render thread.
  PublishFrameSnaps();
}

int PumpHeld() { return IsModal() || GetMenuHelpId() ? 1 : 0; }

int EdgeScrollDelta(int dirs, int* dx, int* dy) {
  *dx = (dirs & 1) ? -1 : (dirs & 2) ? 1 : 0;
  *dy = (dirs & 4) ? -1 : (dirs & 8) ? 1 : 0;
  return *dx || *dy;
}

void EdgeScrollStep(int dirs) {
  const DWORD now = NuGetTickCount();
  // Compared unsigned, so a wrapped counter still counts the interval.
  if (now - EdgeTick < (DWORD)GetScrollDelay()) return;
  EdgeTick = now;
  int dx, dy;
  const int w = GetActiveEditWnd();
  if (w >= 0 && EdgeScrollDelta(dirs, &dx, &dy)) StepCursor(w, dx, dy);
}

void SetEdgeScroll(int dirs) { EdgeDirs = dirs & 15; }
int GetEdgeScroll() { return EdgeDirs; }
int TakeAnimFlag() { return InterlockedExchange(&AnimFlag, 0) != 0; }
int PeekAnimFlag() { return AnimFlag != 0; }
int TakeBlinkCount() { return (int)InterlockedExchange(&BlinkCount, 0); }

//--- Worker threads

int StartWorkers() {
  static NuThreadFn const kBodies[W_COUNT] = {PumpThread, AnimThread, BlinkThread, AutoSaveThread};
  int n = IsViewer ? W_AUTOSAVE : W_COUNT;  // the viewer never saves, so it has no autosave thread
  for (int i = 0; i < n; i++) {
    Workers[i] = NuStartThread(kBodies[i], nullptr, 1);
    if (!Workers[i]) return 1;
    NuSetThreadPriority(Workers[i], THREAD_PRIORITY_BELOW_NORMAL);
  }
  FrameWanted = NuCreateSemaphore(0, 1);
  if (!FrameWanted) return 1;
  Pump = PumpState();
  return 0;
}

void StopWorkers() {
  SetPumpOpen(0);  // the pump thread sends nothing more
  for (int w : {W_ANIM, W_BLINK, W_AUTOSAVE})
    if (Workers[w]) NuSuspendThread(Workers[w]);
  // No pacing thread may wait on the semaphore once it is closed.
  StopAllFrameThreads();
  if (FrameWanted) NuCloseHandle(FrameWanted);
  FrameWanted = nullptr;
}

void SuspendWorkers(int mode) {
  if (mode == 0) {
    if (SuspendDepth++ > 0) return;
    for (int w : {W_ANIM, W_BLINK})
      if (Workers[w]) NuSuspendThread(Workers[w]);
    for (FrameThreads* ft : Slots)
      if (ft && ft->pacer && !ft->pacerHeld) {
        NuSuspendThread(ft->pacer);
        ft->pacerHeld = 1;
      }
    for (FrameThreads* ft : Slots)
      if (ft && ft->render && !ft->lockAHeld) {
        NuEnterLock(ft->lockA);
        ft->lockAHeld = 1;
      }
  } else if (mode == 1) {
    // Only the locks this thread entered are left: leaving a lock one does not hold is undefined.
    if (SuspendDepth == 0 || --SuspendDepth > 0) return;
    for (FrameThreads* ft : Slots)
      if (ft && ft->lockAHeld) {
        NuLeaveLock(ft->lockA);
        ft->lockAHeld = 0;
      }
    for (FrameThreads* ft : Slots)
      if (ft && ft->pacerHeld) {
        NuResumeThread(ft->pacer);
        ft->pacerHeld = 0;
      }
    for (int w : {W_ANIM, W_BLINK})
      if (Workers[w]) NuResumeThread(Workers[w]);
  }
}

void WantFrame() {
  if (FrameWanted) NuReleaseSemaphore(FrameWanted, 1, nullptr);
}

//--- Frame rate and the followed window

int SetFrameRate(int value) {
  int rate = FrameRate;
  if (value == -2) rate = 25;
  else if (value == -3) rate = rate > 1 ? rate - 1 : 1;
  else if (value == -4) rate = rate < 60 ? rate + 1 : 60;
  else if (value >= 1 && value <= 60) rate = value;
  if (rate != FrameRate) {
    InterlockedExchange(&FrameInterval, 1000 / rate);
    InterlockedExchange(&FrameRate, rate);
    PaintFrameRate(nullptr);  // the status strip shows the rate in force
  }
  return FrameRate;
}

int GetFrameInterval() { return (int)FrameInterval; }
void SetFollowWnd(int index) { InterlockedExchange(&FollowWnd, (index >= 0 && index < FRAME_SLOTS) ? index : -1); }
int GetFollowWnd() { return (int)FollowWnd; }

//--- Frame threads

int RunFrame(const FrameHooks* hooks, void* ctx, NuLock* lockA, NuLock* lockB, const FrameLockOps* ops) {
  static const FrameLockOps kReal = {NuTryEnterLock, NuLeaveLock};
  if (!ops) ops = &kReal;
  if (hooks->wanted && !hooks->wanted(ctx)) return FRAME_NOT_WANTED;
  // Only try the locks: the GUI thread never waits for a render thread, and a busy lock skips the frame
  // with dirty left set, so the next frame tries again.
  if (!ops->tryEnter(lockA)) return FRAME_A_BUSY;
  if (!ops->tryEnter(lockB)) {
    ops->leave(lockA);
    return FRAME_B_BUSY;
  }
  hooks->copy(ctx);
  ops->leave(lockB);
  hooks->present(ctx);
  ops->leave(lockA);
  return FRAME_RAN;
}

int StartFrameThreads(FrameThreads* ft, int index, NuLock* lockA, NuLock* lockB, const FrameHooks* hooks, void* ctx) {
  if (!ft || index < 0 || index >= FRAME_SLOTS || !lockA || !lockB || !hooks || !hooks->copy || !hooks->present)
    return 1;
  if (Slots[index]) return 2;
  *ft = FrameThreads{};
  ft->index = index;
  ft->lockA = lockA;
  ft->lockB = lockB;
  ft->hooks = *hooks;
  ft->ctx = ctx;
  ft->pacing = NuCreateSemaphore(0, 1);
  ft->stop = NuCreateSemaphore(0, 2);
  if (ft->pacing && ft->stop) ft->render = NuStartThread(RenderThread, ft, 1);
  // A window made while the workers are held starts held too, so that the resume matches.
  int held = SuspendDepth > 0;
  if (ft->render) ft->pacer = NuStartThread(PacingThread, ft, !held);
  if (!ft->pacer) {
    EndFrameThreads(ft);
    CloseFrameHandles(ft);
    return 3;
  }
  if (held) {
    ft->pacerHeld = 1;
    NuEnterLock(lockA);
    ft->lockAHeld = 1;
  }
  Slots[index] = ft;
  return 0;
}

void StopFrameThreads(FrameThreads* ft) {
  if (!ft || (!ft->render && !ft->pacer)) return;
  EndFrameThreads(ft);
  if (ft->lockAHeld) NuLeaveLock(ft->lockA);
  ft->lockAHeld = 0;
  CloseFrameHandles(ft);
  if (ft->index >= 0 && ft->index < FRAME_SLOTS && Slots[ft->index] == ft) Slots[ft->index] = nullptr;
}

void StopAllFrameThreads() {
  for (FrameThreads* ft : Slots) StopFrameThreads(ft);
}
