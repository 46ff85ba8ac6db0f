/**
 * @file uhrstate.h The simulated clock's state record: what every module reads of the time (the record, the
 * week time, the day number) and its validated setter. The tick that advances it is the clock's (sim/uhr.h).
 */
#pragma once
#include <cstdint>

#include "platform/weektime.h"

/** The simulated week clock: calendar fields, alarm, speed and the tick counters. */
struct UhrState {
  uint8_t weekday;             ///< 1..7; 0 or above 7 is shown blank
  uint8_t hour;                ///< 0..23
  uint8_t minute;              ///< 0..59
  uint8_t second;              ///< 0..59
  uint8_t hundredths;          ///< 0..99, ticks within the second
  uint32_t minuteCount;        ///< simulated minutes since the layout's clock started
  int32_t weekdayFrozen;       ///< non-zero: midnight keeps the weekday
  int32_t pacingMode;          ///< 0 tick pacing, 1 continuous pacing
  uint16_t dayPhaseTimes[4];   ///< day-phase times T0..T3 (hour and minute)
  uint8_t alarmDay;            ///< 1..7, 0 every day
  uint8_t alarmHour;           ///< 255 = off
  uint8_t alarmMinute;
  int32_t alarmRepeat;         ///< alarm times still to be skipped
  int32_t speed;               ///< 1..20
  int32_t calibration;         ///< 1..5000
  uint32_t paceCountdown;      ///< tick calls still to be skipped in continuous pacing
  int32_t bucketTicks;         ///< 0..9
  int32_t bucketCursor;        ///< 0..9
  int32_t soundTicks;          ///< 0..9
  int32_t signalTicks;         ///< 0..39
};

/** Copies the clock's state record into *out. */
void GetUhrState(UhrState* out);
/**
 * Whether the time, alarm and speed fields of a record lie in their ranges: hour 0..23,
 * minute and second 0..59, hundredths 0..99, alarm hour 0..23 (minute 0..59) or 255 for none, alarm
 * weekday 0..7, alarm count not negative, speed 1..20.
 */
int UhrStateValid(const UhrState* in);
/** Replaces the clock's state record with *in: 0, or 1 when the record is not valid (nothing changes). */
int SetUhrState(const UhrState* in);
/** The clock's current week time: day bit (weekday - 1) in the top byte, hour, minute, second. */
WeekTime UhrWeekTime();
/** Whole days counted by the clock: (minuteCount - hour * 60 - minute) / 1440. */
int GetDayNr();
/** The record itself, for the clock's own tick and settings, which advance it in place (GUI thread). */
UhrState& UhrStateRec();
