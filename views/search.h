/**
 * @file search.h Cell search: the next cell that holds one of up to ten symbols, and the next layout text
 * that matches a string, in the order y, then x, then the higher level first.
 */
#pragma once
#include <cstdint>

/** Flags of `FindNextSym` and `FindSymInLevel` besides the slot bits 0..9 (slot j used when bit j is set). */
enum : int {
  FIND_SLOTS = 0x03FF,
  FIND_ONE_LEVEL = 0x1000,  // search only the start level
  FIND_STATE = 0x2000,      // the element state must match too (elevated forms then count apart)
  FIND_ANY_BIT0 = 0x4000,   // codes from 0xC514 up match regardless of bit 0
  FIND_ANY_VARIANT = 0x8000,
};
const int FIND_CODES = 10;

/**
 * The next cell after (x, y, z) that holds one of the codes chosen by the flags' slot bits: 1 and
 * (x, y, z) set to the hit, 0 none (an empty raster, no slot bit, the abort key, nothing further).
 */
int FindNextSym(int* x, int* y, int* z, int flags, const uint32_t* codes);
/**
 * One level's scan of the box xmin..xmax, ymin..ymax from the cell after (x, y) (from (xmin, y) when x lies
 * left of the box, from (xmin, ymin) when y lies above it): 1 and (x, y) set at the first match, 0 none
 * or aborted. The info box shows each row's number; the abort key ends the scan.
 */
int FindSymInLevel(int* x, int* y, int z, int ymax, int xmax, int ymin, int xmin, int flags, const uint32_t* codes);
/**
 * The next layout text after (x, y, z) that holds text (`StrStr2` flags): 1 and (x, y, z) set to its
 * cell, 0 none.
 */
int FindNextText(int* x, int* y, int* z, int flags, const wchar_t* text);

/** The abort test of long scans (null: the info box's F12 poll); returns the former one. */
typedef int (*FindAbortFn)();
FindAbortFn SetFindAbortPoll(FindAbortFn fn);
