// The recursive lock in both modes, across threads.
#include <gtest/gtest.h>

#include <process.h>

#include "platform/nulock.h"
#include "support/test_util.h"

namespace {

// Tests the recursive lock by asking from a second thread whether it is free, since a try on the
// holding thread succeeds in any case. TryElsewhere runs that question and hands back the answer,
// and the fixture repeats its tests in ANSI and Unicode mode with a new lock each time. The mode
// is set before the lock is made and stays until it is deleted. Tests for ANSI mode alone also
// look at the count and owner of the emulated lock, and the last one covers suspended threads and
// semaphores.
struct TryArg {
  NuLock* lock;
  int result;
};

unsigned __stdcall TryFromOtherThread(void* p) {
  auto* a = static_cast<TryArg*>(p);
  a->result = NuTryEnterLock(a->lock);
  // Given back at once, so the question leaves the lock as it found it.
  if (a->result) NuLeaveLock(a->lock);
  return 0;
}

unsigned __stdcall LeaveFromOtherThread(void* p) {
  NuLeaveLock(static_cast<NuLock*>(p));
  return 0;
}

int TryElsewhere(NuLock* lock) {
  // The -1 stays if the thread never stores an answer, which matches neither 0 nor 1. The struct
  // is on this stack, so the wait below must come before the return.
  TryArg a{lock, -1};
  HANDLE t = NuStartThread(TryFromOtherThread, &a, 1);
  EXPECT_NE(t, nullptr);
  NuWaitForSingleObject(t, 10000);
  NuCloseHandle(t);
  return a.result;
}

class NuLockBothModes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    saved_ = UnicodeMode;
    // The mode comes first, because both set-up calls below act on it. TearDown goes backwards and
    // restores the old mode last.
    UnicodeMode = GetParam();
    NuGlobalLockInit();
    NuInitLock(&lock_);
  }
  void TearDown() override {
    NuDeleteLock(&lock_);
    NuGlobalLockExit();
    UnicodeMode = saved_;
  }
  NuLock lock_;
  int saved_;
};

TEST_P(NuLockBothModes, RecursiveOnOneThreadRefusedFromAnother) {
  EXPECT_EQ(TryElsewhere(&lock_), 1);  // free: taken and given back
  NuEnterLock(&lock_);
  NuEnterLock(&lock_);
  // This counts as a third level, so three leaves are needed before another thread can get in.
  EXPECT_EQ(NuTryEnterLock(&lock_), 1);  // the holder enters again
  EXPECT_EQ(TryElsewhere(&lock_), 0);
  NuLeaveLock(&lock_);
  NuLeaveLock(&lock_);
  EXPECT_EQ(TryElsewhere(&lock_), 0);  // one level still held
  NuLeaveLock(&lock_);
  EXPECT_EQ(TryElsewhere(&lock_), 1);
}

TEST_P(NuLockBothModes, TryEnterOnAFreeLockMakesTheCallerOwner) {
  EXPECT_EQ(NuTryEnterLock(&lock_), 1);
  EXPECT_EQ(TryElsewhere(&lock_), 0);
  // A successful try is one level like any entry, and a single leave frees the lock.
  NuLeaveLock(&lock_);
  EXPECT_EQ(TryElsewhere(&lock_), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, NuLockBothModes, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Unicode" : "Ansi"; });

TEST(NuLockAnsi, LeaveByAnotherThreadChangesNothing) {
  ModeScope ansi(0);
  NuGlobalLockInit();
  NuLock lock;
  NuInitLock(&lock);
  NuEnterLock(&lock);
  HANDLE t = NuStartThread(LeaveFromOtherThread, &lock, 1);
  NuWaitForSingleObject(t, 10000);
  NuCloseHandle(t);
  // The leave from the other thread took no level away and did not change the owner.
  EXPECT_EQ(lock.emu.count, 1);
  EXPECT_EQ(lock.emu.owner, GetCurrentThreadId());
  NuLeaveLock(&lock);
  EXPECT_EQ(lock.emu.count, 0);
  EXPECT_EQ(lock.emu.owner, 0u);
  NuDeleteLock(&lock);
  NuGlobalLockExit();
}

TEST(NuLockAnsi, WithoutMutexEnterPassesAndTryFails) {
  ModeScope ansi(0);
  // Zeroed by hand and not passed to NuInitLock, so there is no mutex to wait on.
  NuLock lock = {};
  lock.emu.mutex = nullptr;
  NuEnterLock(&lock);  // returns at once
  EXPECT_EQ(NuTryEnterLock(&lock), 0);
  NuLeaveLock(&lock);
}

// Many threads contending through try-enter and enter: the emulated try never waits,
// and mutual exclusion holds.
struct Contention {
  NuLock* lock;
  // How many threads are between enter and leave at this moment; more than one is counted in
  // overlaps.
  volatile LONG inside;
  volatile LONG overlaps;
  volatile LONG done;
};

unsigned __stdcall Contend(void* p) {
  auto* c = static_cast<Contention*>(p);
  for (int i = 0; i < 2000; i++) {
    // Odd rounds wait for the lock, and the comma makes their result true. Even rounds only try,
    // and on a refusal go on to the next round without leaving.
    bool got = (i & 1) ? (NuEnterLock(c->lock), true) : NuTryEnterLock(c->lock) == 1;
    if (!got) continue;
    // The increment returns the new value, so 1 means this thread is alone inside.
    if (InterlockedIncrement(&c->inside) != 1) InterlockedIncrement(&c->overlaps);
    // Taken back while the lock is still held; after the leave, the next holder could see 2 and
    // report a false overlap.
    InterlockedDecrement(&c->inside);
    NuLeaveLock(c->lock);
  }
  InterlockedIncrement(&c->done);
  return 0;
}

TEST_P(NuLockBothModes, MutualExclusionUnderContention) {
  Contention c{&lock_, 0, 0, 0};
  HANDLE t[4];
  for (HANDLE& h : t) h = NuStartThread(Contend, &c, 1);
  for (HANDLE h : t) {
    // A thread stuck on the lock shows up here as a timeout after 30 seconds.
    EXPECT_EQ(NuWaitForSingleObject(h, 30000), WAIT_OBJECT_0);
    NuCloseHandle(h);
  }
  EXPECT_EQ(c.done, 4);
  EXPECT_EQ(c.overlaps, 0);
}

unsigned __stdcall ReleaseOnce(void* sem) {
  NuReleaseSemaphore(sem, 1, nullptr);
  return 0;
}

TEST(NuThreads, SuspendedStartAndSemaphore) {
  // Starts at 0 with a maximum of 1, so a wait succeeds only after ReleaseOnce has run.
  HANDLE sem = NuCreateSemaphore(0, 1);
  ASSERT_NE(sem, nullptr);
  // The last argument 0 creates the thread suspended; the other tests pass 1 to let it run at
  // once.
  HANDLE t = NuStartThread(ReleaseOnce, sem, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(NuWaitForSingleObject(sem, 100), (DWORD)WAIT_TIMEOUT);  // still suspended
  NuResumeThread(t);
  EXPECT_EQ(NuWaitForSingleObject(sem, 10000), WAIT_OBJECT_0);
  // The thread uses the semaphore, so it has to finish before the handle is closed.
  NuWaitForSingleObject(t, 10000);
  NuCloseHandle(t);
  NuCloseHandle(sem);
  ModeScope ansi(0);
  EXPECT_EQ(NuCreateMutex(FALSE, std::wstring(260, L'm').c_str()), nullptr);
}

}  // namespace
