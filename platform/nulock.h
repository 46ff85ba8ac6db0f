/** @file nulock.h The recursive lock, thread start and the synchronisation wrappers. */
#pragma once
#include <windows.h>

/**
 * A recursive lock. Unicode mode: a system critical section. ANSI mode (Windows 95..Me,
 * which lack a try-enter): a mutex with the owner thread and a recursion count.
 */
union NuLock {
  CRITICAL_SECTION cs;
  struct {
    LONG count;    // recursion depth, 0 when free
    DWORD owner;   // id of the holding thread, 0 when free
    HANDLE mutex;  // null: the lock could not be created and does nothing
  } emu;
};
static_assert(sizeof(NuLock) == sizeof(CRITICAL_SECTION), "a NuLock is the size of a critical section");

/** Creates and deletes the global lock that guards the emulated locks (ANSI mode). */
void NuGlobalLockInit();
void NuGlobalLockExit();

void NuInitLock(NuLock* lock);
void NuDeleteLock(NuLock* lock);
/** Waits until the calling thread holds the lock; the holder may enter again. */
void NuEnterLock(NuLock* lock);
/** Leaves one level; a leave by a thread that does not hold the lock changes nothing (ANSI mode). */
void NuLeaveLock(NuLock* lock);
/** 1 when the calling thread now holds the lock, 0 when another thread holds it. Never blocks. */
int NuTryEnterLock(NuLock* lock);

typedef unsigned(__stdcall* NuThreadFn)(void*);
/** Starts a thread through the run-time library, suspended unless runNow; 0 on failure. */
HANDLE NuStartThread(NuThreadFn fn, void* arg, int runNow);
/** Ends a thread at once (exit code 0). Only for threads that hold no lock. */
BOOL NuTerminateThread(HANDLE h);
/** Ends the calling thread through the run-time library; does not return. */
void NuEndThread(unsigned code);
BOOL NuSetThreadPriority(HANDLE h, int priority);
DWORD NuSuspendThread(HANDLE h);
DWORD NuResumeThread(HANDLE h);
void NuSleep(DWORD ms);
HANDLE NuCreateSemaphore(LONG initial, LONG maximum);
BOOL NuReleaseSemaphore(HANDLE h, LONG count, LONG* previous);
/** In ANSI mode a name of 260 characters or more gives a null handle. */
HANDLE NuCreateMutex(BOOL owned, const wchar_t* name);
BOOL NuReleaseMutex(HANDLE h);
BOOL NuCloseHandle(HANDLE h);
DWORD NuWaitForSingleObject(HANDLE h, DWORD ms);
