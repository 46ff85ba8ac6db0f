/** @file nulock.cpp The recursive lock, thread start and the synchronisation wrappers. */
#include "platform/nulock.h"

#include <process.h>
#include <cwchar>

#include "platform/charconv.h"
#include "platform/nu.h"

namespace {
// Guards count and owner of every emulated lock; held for a few instructions, never while waiting.
CRITICAL_SECTION gGlobal;
// While this is false, GlobalEnter and GlobalLeave do nothing, so the emulated locks then change
// count and owner unguarded; NuGlobalLockInit has to run before threads share such a lock.
bool gGlobalUp = false;

void GlobalEnter() {
  if (gGlobalUp) EnterCriticalSection(&gGlobal);
}
void GlobalLeave() {
  if (gGlobalUp) LeaveCriticalSection(&gGlobal);
}
}  // namespace

void NuGlobalLockInit() {
  if (gGlobalUp) return;
  InitializeCriticalSection(&gGlobal);
  gGlobalUp = true;
}

void NuGlobalLockExit() {
  if (!gGlobalUp) return;
  gGlobalUp = false;
  DeleteCriticalSection(&gGlobal);
}

void NuInitLock(NuLock* lock) {
  if (UnicodeMode) {
    InitializeCriticalSection(&lock->cs);
    return;
  }
  // The mutex starts unowned, matching count 0 and owner 0. If creation fails, count and owner
  // stay unset, which is why the other functions test the mutex before relying on them.
  lock->emu.mutex = CreateMutexA(nullptr, FALSE, nullptr);
  if (lock->emu.mutex) {
    lock->emu.count = 0;
    lock->emu.owner = 0;
  }
}

void NuDeleteLock(NuLock* lock) {
  if (UnicodeMode) {
    DeleteCriticalSection(&lock->cs);
    return;
  }
  if (lock->emu.mutex) CloseHandle(lock->emu.mutex);
  lock->emu.mutex = nullptr;
}

/** Takes the mutex (already waited for) and records the caller as owner. */
static void TakeOwnership(NuLock* lock, DWORD t) {
  // The caller already holds the mutex, but other threads may be comparing owner and count at this
  // moment, so both change together under the global lock.
  GlobalEnter();
  lock->emu.owner = t;
  lock->emu.count = 1;
  GlobalLeave();
}

void NuEnterLock(NuLock* lock) {
  if (UnicodeMode) {
    EnterCriticalSection(&lock->cs);
    return;
  }
  if (!lock->emu.mutex) return;
  DWORD t = GetCurrentThreadId();
  GlobalEnter();
  // Only the thread itself can store its own id as owner, so a match means it already holds the
  // lock. Re-entry just raises the count; the mutex is acquired once per outermost enter.
  if (lock->emu.count > 0 && lock->emu.owner == t) {
    lock->emu.count++;
    GlobalLeave();
    return;
  }
  // The global lock must be released before the wait: the holder needs it in NuLeaveLock to free
  // the mutex, and keeping it here would deadlock both threads.
  GlobalLeave();
  WaitForSingleObject(lock->emu.mutex, INFINITE);
  TakeOwnership(lock, t);
}

void NuLeaveLock(NuLock* lock) {
  if (UnicodeMode) {
    LeaveCriticalSection(&lock->cs);
    return;
  }
  DWORD t = GetCurrentThreadId();
  GlobalEnter();
  if (lock->emu.mutex && lock->emu.owner == t && lock->emu.count > 0) {
    // After two enters the count is 2: the first leave lowers it to 1 and keeps the mutex, the
    // second reaches 0 and releases it.
    if (--lock->emu.count == 0) {
      // Cleared before the release, and still under the global lock, so the next holder's entry in
      // TakeOwnership cannot be overwritten.
      lock->emu.owner = 0;
      ReleaseMutex(lock->emu.mutex);
    }
  }
  GlobalLeave();
}

int NuTryEnterLock(NuLock* lock) {
  if (UnicodeMode) return TryEnterCriticalSection(&lock->cs) ? 1 : 0;
  if (!lock->emu.mutex) return 0;
  DWORD t = GetCurrentThreadId();
  GlobalEnter();
  if (lock->emu.count > 0 && lock->emu.owner == t) {
    lock->emu.count++;
    GlobalLeave();
    return 1;
  }
  GlobalLeave();
  // A zero timeout: another thread may have taken the lock since the look above, and a
  // try must never wait for it.
  if (WaitForSingleObject(lock->emu.mutex, 0) != WAIT_OBJECT_0) return 0;
  TakeOwnership(lock, t);
  return 1;
}

HANDLE NuStartThread(NuThreadFn fn, void* arg, int runNow) {
  unsigned id;
  // _beginthreadex reports failure as 0, which becomes a null handle. The caller owns the returned
  // handle and must close it.
  uintptr_t h = _beginthreadex(nullptr, 0, fn, arg, runNow ? 0 : CREATE_SUSPENDED, &id);
  return reinterpret_cast<HANDLE>(h);
}

BOOL NuTerminateThread(HANDLE h) { return TerminateThread(h, 0); }
void NuEndThread(unsigned code) { _endthreadex(code); }
BOOL NuSetThreadPriority(HANDLE h, int priority) { return SetThreadPriority(h, priority); }
DWORD NuSuspendThread(HANDLE h) { return SuspendThread(h); }
DWORD NuResumeThread(HANDLE h) { return ResumeThread(h); }
void NuSleep(DWORD ms) { Sleep(ms); }
HANDLE NuCreateSemaphore(LONG initial, LONG maximum) {
  return UnicodeMode ? CreateSemaphoreW(nullptr, initial, maximum, nullptr)
                     : CreateSemaphoreA(nullptr, initial, maximum, nullptr);
}
BOOL NuReleaseSemaphore(HANDLE h, LONG count, LONG* previous) { return ReleaseSemaphore(h, count, previous); }

HANDLE NuCreateMutex(BOOL owned, const wchar_t* name) {
  if (UnicodeMode) return CreateMutexW(nullptr, owned, name);
  if (!name) return CreateMutexA(nullptr, owned, nullptr);
  // The longest accepted name has 259 characters; at two bytes each plus the terminator that is
  // 519 bytes, within the 520 of the buffer.
  if (wcsnlen(name, NU_NAME_MAX) >= NU_NAME_MAX) return nullptr;
  char a[2 * NU_NAME_MAX];
  WideToAnsi(name, a, sizeof a);
  return CreateMutexA(nullptr, owned, a);
}

BOOL NuReleaseMutex(HANDLE h) { return ReleaseMutex(h); }
BOOL NuCloseHandle(HANDLE h) { return CloseHandle(h); }
DWORD NuWaitForSingleObject(HANDLE h, DWORD ms) { return WaitForSingleObject(h, ms); }
