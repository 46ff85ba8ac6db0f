/** @file lincondchk.h Conflicts between line-condition entries: two entries that would select the same trains. */
#pragma once
#include <cstdint>

#include "platform/zeittxt.h"

/** Flags of the selection parts whose presence makes an entry select at all. */
const uint32_t LINCOND_SEL_BITS = 0x1F818000;

/**
 * Looks for an entry of list 1 and an entry of list 2 that name the same line (or list 1's names any line) and
 * would select the same train. 0 none (also for an empty or missing list); -2 after message 853 or 869 (one
 * of the two has no selection part); -3 after message 854 (their selection parts can hold together).
 */
int CheckLinCondConflicts(const uint32_t* list1, int len1, const uint32_t* list2, int len2);
/**
 * `CheckLinCondConflicts` with its message kept in msg (when given) instead of shown; at2 (may be null) gets
 * the word index in list 2 of the entry of the conflict.
 */
int CheckLinCondConflictsEx(const uint32_t* list1, int len1, const uint32_t* list2, int len2, TextMsg* msg,
                            int* at2);
