/** @file weektime.h Week time arithmetic and weekly switching schedules (SaZeit). */
#pragma once
#include <cstdint>

/**
 * A moment of the simulated week: weekday bit mask in bits 24..30 (bit 24 = day 1, 127 = every day),
 * hour in bits 16..23, minute in bits 8..15, second in bits 0..7.
 */
typedef uint32_t WeekTime;

/** Seconds in a week. */
const int WEEK_SECONDS = 604800;
/** Seconds in a day. */
const int DAY_SECONDS = 86400;

/**
 * Size of one single-day schedule slot: its mask byte, the largest well-formed day (24 hour entries
 * of at most 3663 bytes: hour, range byte, 60 minutes each with 60 seconds, 254), 255 and 0.
 * Seven slots lie back to back.
 */
const int SAZEIT_SLOT = 1 + 24 * 3663 + 2;

/** Packs a day mask (bit 0 = day 1), hour, minute and second into a `WeekTime`. */
inline WeekTime MakeWeekTime(unsigned dayMask, unsigned hour, unsigned minute, unsigned second) {
  return (WeekTime)((dayMask & 0x7F) << 24 | (hour & 0xFF) << 16 | (minute & 0xFF) << 8 | (second & 0xFF));
}

/**
 * The moment offset seconds after (or, negative, before) day 1..7 hour:minute:second, wrapped into
 * the week; the four outs may be null.
 */
void AddWeekTime(int day, int hour, int minute, int second, int offset, int* outDay, int* outHour,
                 int* outMinute, int* outSecond);
/** Seconds from the first moment forward to the second one, 0..604799. */
int WeekTimeDiff(int day1, int hour1, int minute1, int second1, int day2, int hour2, int minute2,
                 int second2);

/** Length of a well-formed schedule in bytes, the final 0 included. */
int SaZeitLen(const unsigned char* s);
/**
 * Checks a schedule taken from outside (a file, the clipboard) against its form within size bytes:
 * masks 1..127, hours 0..23 with ranges h1 <= h2, minutes and seconds 0..59, everything strictly
 * rising, the final 0 inside the bounds. Returns its length with the final 0, or -1 when malformed.
 */
int SaZeitCheck(const unsigned char* s, int size);
/** 1 the moment switches to state A, 2 to state B, 0 it is no switching moment. dayBit is 1 << (day - 1). */
int SaZeitState(const unsigned char* s, int dayBit, int hour, int minute, int second);
/**
 * The next switching moment at (inclusive) or after the given one, as a `WeekTime` with a single day
 * bit; toB (may be null) gets 1 when it switches to state B. 0 when there is none.
 */
WeekTime SaZeitNext(const unsigned char* s, int dayBit, int hour, int minute, int second, int inclusive,
                    int* toB);
/** Compares two single-day slots: 0 equal, 1 equal entries but different masks, 2 different entries. */
int SaZeitCmpDay(const unsigned char* a, const unsigned char* b);
/** Splits a schedule into seven slots of `SAZEIT_SLOT` bytes (slot d - 1 holds day d). */
void SaZeitSplit(const unsigned char* s, unsigned char* slots);
/**
 * Writes the seven slots as one schedule, days with equal entries merged, into out (at least
 * 7 x `SAZEIT_SLOT` bytes); returns its length with the final 0. The slots keep their own masks.
 */
int SaZeitMerge(unsigned char* slots, unsigned char* out);

/** Sets whether the simulated clock keeps its weekday at midnight (`SaZeitNext` then searches the same day). */
void SetWeekdayFrozen(int frozen);
/** Whether the simulated clock keeps its weekday at midnight. */
int GetWeekdayFrozen();
