/** @file mem.h Counted memory: every heap block of the program, counted for the information dialog. */
#pragma once
#include <cstdint>

int MemInit();
void MemExit();
/** A fixed, uncleared block of at least size bytes; null for size below 1 or no memory. */
void* MemAlloc(int32_t size);
/** Resizes a block (it may move); null leaves the old block valid and counted. */
void* MemReAlloc(void* p, int32_t size);
/** 0 freed; 1 null pointer; 2 no block of ours; 3 the block reports size 0; 4 the system refused. */
int MemFree(void* p);
/**
 * A block kept by its owner for reuse leaves the live counts, which count memory in use; `MemCountAgain`
 * counts it again when it is used. Codes as `MemFree` (0 done, 1 null, 2 no block of ours).
 */
int MemUncount(void* p);
int MemCountAgain(void* p);
/** A movable, shareable block for the clipboard, locked; not counted. */
void* MemAllocShared(int32_t size);
/** Frees a shared block the clipboard did not take; codes as `MemFree`. */
int MemFreeShared(void* p);
/**
 * The machine's and the allocator's memory figures; every out may be null.
 * Returns the total physical memory.
 */
uint32_t MemStatus(uint32_t* availPhys, uint32_t* totalVirtual, uint32_t* availVirtual, int32_t* liveBytes,
                   int32_t* liveBlocks, uint32_t* loadPercent);
