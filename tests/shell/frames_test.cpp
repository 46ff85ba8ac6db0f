// The pacing and render threads of edit windows: start and stop without hangs, the lock rules,
// SuspendWorkers holding every window, and one frame's skip and dirty rules.
#include <gtest/gtest.h>

#include "shell/pump.h"
#include "ui/wndslots.h"
#include "support/test_util.h"
#include "views/frame.h"

namespace {

/** A stand-in for an edit window: its locks and what its render thread did. */
struct DummyWnd {
  NuLock a, b;
  FrameThreads ft;
  volatile LONG copies = 0;
  volatile LONG presents = 0;
  volatile LONG badCopy = 0;  // a copy ran while the test thread held lock B
  volatile LONG testHoldsB = 0;
  DWORD presentMs = 0;  // time a present takes
};

int Wanted(void*) { return 1; }
void Copy(void* p) {
  auto* w = static_cast<DummyWnd*>(p);
  if (w->testHoldsB) InterlockedIncrement(&w->badCopy);
  InterlockedIncrement(&w->copies);
}
void Present(void* p) {
  auto* w = static_cast<DummyWnd*>(p);
  if (w->presentMs) Sleep(w->presentMs);
  InterlockedIncrement(&w->presents);
}
const FrameHooks kHooks = {Wanted, Copy, Present};

class FrameThreadsBothModes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    saved_ = UnicodeMode;
    UnicodeMode = GetParam();
    NuGlobalLockInit();
    for (DummyWnd& w : wnd_) {
      NuInitLock(&w.a);
      NuInitLock(&w.b);
    }
    SetFrameRate(60);
  }
  void TearDown() override {
    StopAllFrameThreads();
    for (DummyWnd& w : wnd_) {
      NuDeleteLock(&w.a);
      NuDeleteLock(&w.b);
    }
    NuGlobalLockExit();
    SetFrameRate(-2);
    UnicodeMode = saved_;
  }
  int Start(int i) { return StartFrameThreads(&wnd_[i].ft, i, &wnd_[i].a, &wnd_[i].b, &kHooks, &wnd_[i]); }

  DummyWnd wnd_[FRAME_SLOTS];
  int saved_;
};

TEST_P(FrameThreadsBothModes, StartAndStopAHundredTimes) {
  for (int round = 0; round < 100; round++) {
    int n = 2 + round % 5;  // two to six windows
    for (int i = 0; i < n; i++) {
      wnd_[i].presentMs = (round % 7 == 0) ? 3 : 0;  // sometimes stop in the middle of a frame
      ASSERT_EQ(Start(i), 0) << "round " << round << " window " << i;
    }
    if (round % 10 == 0) {
      for (int i = 0; i < n; i++) {
        LONG before = wnd_[i].presents;
        EXPECT_TRUE(WaitFor([&] { return wnd_[i].presents > before; })) << "window " << i << " draws nothing";
      }
    }
    // Some rounds stop while the test thread holds a window's lock A or lock B: the render
    // thread only tries the locks, so the stop must not wait for them.
    if (round % 3 == 1) NuEnterLock(&wnd_[0].a);
    if (round % 3 == 2) NuEnterLock(&wnd_[1].b);
    for (int k = 0; k < n; k++) {
      int i = (round & 1) ? k : n - 1 - k;  // forward and backward
      StopFrameThreads(&wnd_[i].ft);
      EXPECT_EQ(wnd_[i].ft.render, nullptr);
      EXPECT_EQ(wnd_[i].ft.pacer, nullptr);
    }
    if (round % 3 == 1) NuLeaveLock(&wnd_[0].a);
    if (round % 3 == 2) NuLeaveLock(&wnd_[1].b);
  }
  // Every lock is free again: another thread could take it.
  for (DummyWnd& w : wnd_) {
    EXPECT_EQ(NuTryEnterLock(&w.a), 1);
    NuLeaveLock(&w.a);
  }
}

TEST_P(FrameThreadsBothModes, NoCopyWhileTheGuiThreadWritesTheBuffer) {
  ASSERT_EQ(Start(0), 0);
  ASSERT_TRUE(WaitFor([&] { return wnd_[0].copies > 0; }));
  NuEnterLock(&wnd_[0].b);
  wnd_[0].testHoldsB = 1;
  Sleep(100);  // several frame intervals
  wnd_[0].testHoldsB = 0;
  NuLeaveLock(&wnd_[0].b);
  LONG after = wnd_[0].copies;
  EXPECT_TRUE(WaitFor([&] { return wnd_[0].copies > after; })) << "frames do not come back";
  EXPECT_EQ(wnd_[0].badCopy, 0);
  StopFrameThreads(&wnd_[0].ft);
}

TEST_P(FrameThreadsBothModes, SuspendWorkersHoldsEveryWindow) {
  ASSERT_EQ(Start(0), 0);
  ASSERT_EQ(Start(1), 0);
  EXPECT_EQ(Start(1), 2);  // the slot is taken
  FrameThreads other;
  EXPECT_EQ(StartFrameThreads(&other, 6, &wnd_[2].a, &wnd_[2].b, &kHooks, nullptr), 1);
  EXPECT_EQ(StartFrameThreads(&other, 2, nullptr, &wnd_[2].b, &kHooks, nullptr), 1);
  ASSERT_TRUE(WaitFor([&] { return wnd_[0].presents > 0 && wnd_[1].presents > 0; }));

  SuspendWorkers(0);
  SuspendWorkers(0);  // nested
  ASSERT_EQ(Start(2), 0);  // made while held: held too
  LONG p[3] = {wnd_[0].presents, wnd_[1].presents, wnd_[2].presents};
  Sleep(100);
  for (int i = 0; i < 3; i++) EXPECT_EQ(wnd_[i].presents, p[i]) << "window " << i << " drew while held";
  SuspendWorkers(1);  // inner: still held
  Sleep(50);
  for (int i = 0; i < 3; i++) EXPECT_EQ(wnd_[i].presents, p[i]) << "window " << i << " drew while held";
  StopFrameThreads(&wnd_[1].ft);  // a window closed during a long operation
  SuspendWorkers(1);
  SuspendWorkers(1);  // unbalanced: nothing
  EXPECT_TRUE(WaitFor([&] { return wnd_[0].presents > p[0] && wnd_[2].presents > p[2]; }));
  for (int i = 0; i < 3; i++) {
    StopFrameThreads(&wnd_[i].ft);
    EXPECT_EQ(NuTryEnterLock(&wnd_[i].a), 1);
    NuLeaveLock(&wnd_[i].a);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameThreadsBothModes, ::testing::Values(1, 0));

}  // namespace

// One frame's state machine with fake locks and fake screen steps: what a busy lock, a failed bitmap
// update and a failed screen copy leave of the dirty flag and the locks.
namespace {

struct FakeLocks {
  NuLock* busy = nullptr;  // this one is held elsewhere
  int entered = 0, left = 0;
  bool leftB = false;
};
FakeLocks gLocks;
int FakeTry(NuLock* l) {
  if (l == gLocks.busy) return 0;
  gLocks.entered++;
  return 1;
}
void FakeLeave(NuLock*) { gLocks.left++; }
const FrameLockOps kFakeLocks = {FakeTry, FakeLeave};

int gRows = 0, gBlitOk = 1, gBlits = 0;
int FakeBits(EditWin*) { return gRows; }
int FakeBlit(EditWin*) {
  gBlits++;
  return gBlitOk;
}

int WinWanted(void* c) { return EditFrameWanted(static_cast<EditWin*>(c)); }
void WinCopy(void* c) { EditFrameCopy(static_cast<EditWin*>(c)); }
void WinPresent(void* c) { EditFramePresent(static_cast<EditWin*>(c)); }
const FrameHooks kWinHooks = {WinWanted, WinCopy, WinPresent};

TEST(FrameSteps, SkipsLocksAndDirtyFlag) {
  struct Case {
    const char* what;
    int showState, dirty, busy;  // busy: 0 none, 1 lock A, 2 lock B
    int rows, blitOk;
    int result, dirtyAfter, copied, blits;
  };
  const Case cases[] = {
      {"shown", 1, 1, 0, 4, 1, FRAME_RAN, 0, 1, 1},
      {"nothing changed", 1, 0, 0, 4, 1, FRAME_NOT_WANTED, 0, 0, 0},
      {"minimised keeps dirty", 2, 1, 0, 4, 1, FRAME_NOT_WANTED, 1, 0, 0},
      {"lock A busy", 1, 1, 1, 4, 1, FRAME_A_BUSY, 1, 0, 0},
      {"lock B busy releases A and keeps dirty", 1, 1, 2, 4, 1, FRAME_B_BUSY, 1, 0, 0},
      {"bitmap update short: dirty again", 1, 1, 0, 3, 1, FRAME_RAN, 1, 1, 0},
      {"screen copy failed: dirty again", 1, 1, 0, 4, 0, FRAME_RAN, 1, 1, 1},
  };
  uint32_t pix[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const FrameGdi fake = {FakeBits, FakeBlit};
  SetFrameGdi(&fake);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t copy[8] = {};
    EditWin e = {};
    NuLock a, b;  // only compared, never entered
    e.hwnd = reinterpret_cast<HWND>(1);
    e.bitmap = reinterpret_cast<HBITMAP>(1);
    e.showState = c.showState;
    e.pixBuf = pix, e.dibCopy = copy, e.pixCount = 8;
    e.clientW = 2, e.clientH = 4;
    e.ready = 1, e.dirty = c.dirty;
    gLocks = FakeLocks{};
    gLocks.busy = c.busy == 1 ? &a : c.busy == 2 ? &b : nullptr;
    gRows = c.rows, gBlitOk = c.blitOk, gBlits = 0;
    EXPECT_EQ(RunFrame(&kWinHooks, &e, &a, &b, &kFakeLocks), c.result);
    EXPECT_EQ(e.dirty, c.dirtyAfter);
    EXPECT_EQ(copy[7] == 8, c.copied == 1);
    EXPECT_EQ(gBlits, c.blits);
    EXPECT_EQ(gLocks.entered, gLocks.left) << "a lock is left held";
  }
  SetFrameGdi(nullptr);
}

}  // namespace
