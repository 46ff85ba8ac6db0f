/** @file weekwin.h Time windows in the simulated week: membership, repetition, stepping and overlap. */
#pragma once
#include <cstdint>

#include "platform/weektime.h"

// A day mask of 0 is no day: such a moment lies in no window, such a window never holds.

/** t's time with its matching day bit when t lies in [from, to), cyclic over midnight and the week; else 0. */
WeekTime InTimeRange(WeekTime t, WeekTime from, WeekTime to);
/** 1 when the clock's current week time lies in [from, to), else 0. */
int UhrInRange(WeekTime from, WeekTime to);
/** `InTimeRange`(t, now, to) with now the clock's current week time. */
WeekTime InRangeFromNow(WeekTime t, WeekTime to);
/**
 * Non-zero when t lies in one of the windows of length seconds that start every period seconds from `from`
 * up to `to`; the window found goes to winStart/winEnd (each may be null). Period 0 is the plain window.
 */
WeekTime InRepeatedRange(WeekTime t, WeekTime from, WeekTime to, int32_t period, int32_t length,
                         WeekTime* winStart, WeekTime* winEnd);
/** `InRepeatedRange` for every day of a multi-day from; 0 for invalid repeat values or day masks. */
WeekTime InRepTimeRange(WeekTime t, WeekTime from, WeekTime to, int32_t period, int32_t length,
                        WeekTime* winStart, WeekTime* winEnd);
/**
 * 1 when one of the moments from, from + step, ... up to `to` lies in the repeated window
 * (wFrom, wTo, period, length); the moment in *moment, the window in winStart/winEnd. Else 0.
 */
int FindRepMoment(WeekTime from, WeekTime to, int32_t step, WeekTime wFrom, WeekTime wTo, int32_t period,
                  int32_t length, WeekTime* moment, WeekTime* winStart, WeekTime* winEnd);
/**
 * 1 when the window (from, to, repeat) overlaps one of the count triples (from, to, repeat) of list:
 * the list's (sub-)window in overlapFrom/overlapTo, the given window's in winStart/winEnd. Else 0.
 */
int RangeOverlapsAny(WeekTime from, WeekTime to, uint32_t repeat, const uint32_t* list, int count,
                     WeekTime* overlapFrom, WeekTime* overlapTo, WeekTime* winStart, WeekTime* winEnd);
/** 1 when some triple of list1 overlaps some triple of list2 (outputs as `RangeOverlapsAny`). */
int ListsOverlap(const uint32_t* list1, int count1, const uint32_t* list2, int count2, WeekTime* overlapFrom,
                 WeekTime* overlapTo, WeekTime* winStart, WeekTime* winEnd);
/** 1 when the plain window [from, to) overlaps one of the plain triples of list, else 0. */
int RangeOverlapsList(WeekTime from, WeekTime to, const uint32_t* list, int count);
/**
 * The last moment from + k * step not after `to`, in *result: 0 done; 1 step outside 1..604799;
 * 2 from has no day; 3 a single-day from with a to without one single day; 4 the span is shorter than a step.
 */
int LastStepTime(WeekTime from, WeekTime to, int32_t step, WeekTime* result);
/** t plus n seconds; a day mask rotates with whole days (day 7 to day 1), a time without days keeps none. */
WeekTime AddWeekSeconds(WeekTime t, int32_t n);
/** Day number 1..7 of a single-bit day mask (bits 0..6); 0 for no bit or several. */
int DayOfMask(uint32_t mask);
/** The lowest set bit among bits 0..6 of mask (1, 2, 4 .. 64); 0 when none. */
uint32_t LowestDayBit(uint32_t mask);
