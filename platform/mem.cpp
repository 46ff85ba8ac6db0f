/** @file mem.cpp Counted memory over the system's global memory blocks. */
#include "platform/mem.h"

#include <windows.h>

namespace {
// Counted with interlocked operations: worker threads may allocate too (render buffers).
volatile LONG gLiveBlocks = 0;
volatile LONG gLiveBytes = 0;

/** The global handle of a block we handed out, null when the pointer is none of ours. */
HGLOBAL OwnHandle(void* p) {
  HGLOBAL h = GlobalHandle(p);
  return h == static_cast<HGLOBAL>(p) ? h : nullptr;  // fixed blocks: pointer and handle are one
}
}  // namespace

int MemInit() { return 0; }
void MemExit() {}

void* MemAlloc(int32_t size) {
  if (size < 1) return nullptr;
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, (SIZE_T)size);
  if (!h) return nullptr;
  InterlockedIncrement(&gLiveBlocks);
  InterlockedExchangeAdd(&gLiveBytes, (LONG)GlobalSize(h));
  return h;
}

void* MemReAlloc(void* p, int32_t size) {
  if (!p || size < 1) return nullptr;
  HGLOBAL old = OwnHandle(p);
  if (!old) return nullptr;
  SIZE_T before = GlobalSize(old);
  HGLOBAL h = GlobalReAlloc(old, (SIZE_T)size, GMEM_MOVEABLE);
  if (!h) return nullptr;
  InterlockedExchangeAdd(&gLiveBytes, (LONG)GlobalSize(h) - (LONG)before);
  return h;
}

int MemFree(void* p) {
  if (!p) return 1;
  HGLOBAL h = OwnHandle(p);
  if (!h) return 2;
  SIZE_T sz = GlobalSize(h);
  if (sz == 0) return 3;
  if (GlobalFree(h)) return 4;
  InterlockedDecrement(&gLiveBlocks);
  InterlockedExchangeAdd(&gLiveBytes, -(LONG)sz);
  return 0;
}

namespace {
int CountBlock(void* p, LONG sign) {
  if (!p) return 1;
  HGLOBAL h = OwnHandle(p);
  if (!h) return 2;
  InterlockedExchangeAdd(&gLiveBlocks, sign);
  InterlockedExchangeAdd(&gLiveBytes, sign * (LONG)GlobalSize(h));
  return 0;
}
}  // namespace

int MemUncount(void* p) { return CountBlock(p, -1); }
int MemCountAgain(void* p) { return CountBlock(p, 1); }

void* MemAllocShared(int32_t size) {
  if (size < 1) return nullptr;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (SIZE_T)size);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (!p) GlobalFree(h);
  return p;
}

int MemFreeShared(void* p) {
  if (!p) return 1;
  HGLOBAL h = GlobalHandle(p);
  if (!h) return 2;
  if (GlobalSize(h) == 0) return 3;
  GlobalUnlock(h);
  return GlobalFree(h) ? 4 : 0;
}

namespace {
/** A size of the 64-bit system in 32 bits: what does not fit shows as the largest value, as on 32-bit systems. */
uint32_t Cap32(SIZE_T v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)v; }
}  // namespace

uint32_t MemStatus(uint32_t* availPhys, uint32_t* totalVirtual, uint32_t* availVirtual, int32_t* liveBytes,
                   int32_t* liveBlocks, uint32_t* loadPercent) {
  MEMORYSTATUS ms = {};
  ms.dwLength = sizeof ms;
  GlobalMemoryStatus(&ms);
  if (availPhys) *availPhys = Cap32(ms.dwAvailPhys);
  if (totalVirtual) *totalVirtual = Cap32(ms.dwTotalVirtual);
  if (availVirtual) *availVirtual = Cap32(ms.dwAvailVirtual);
  if (liveBytes) *liveBytes = gLiveBytes;
  if (liveBlocks) *liveBlocks = gLiveBlocks;
  if (loadPercent) *loadPercent = ms.dwMemoryLoad;
  return Cap32(ms.dwTotalPhys);
}
