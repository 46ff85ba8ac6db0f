/** @file uhr.h The simulated clock's state record and its getter and setter. */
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
/**
 * Sets the speed level: 1..20 that level, -1 one faster (none above 20), -2 one slower (none below 1),
 * -3 the default 15. In continuous pacing the pacing countdown restarts. 1 for any other value
 * (nothing changes), else 0.
 */
int SetUhrSpeed(int level);
/** Sets the calibration: -1 the default 450, 1..5000 that value; 1 for any other value (nothing changes), else 0. */
int SetUhrStep(int value);
/** The calibration 1..5000. */
int GetUhrStep();
/** Whole days counted by the clock: (minuteCount - hour * 60 - minute) / 1440. */
int GetDayNr();
/** One simulation step of 10 ms simulated time; the pump calls it only while the simulation runs. */
void UhrTick();

/** Clock fields to repaint (`UhrHooks::paint`). */
enum UhrPaintBits {
  UHR_PAINT_DAY = 1,
  UHR_PAINT_HOUR = 2,
  UHR_PAINT_MIN = 4,
  UHR_PAINT_SEC = 8,
  UHR_PAINT_SPEED = 16,
  UHR_PAINT_TITLES = 32,  // the clocks in the pixel-map windows' title bars
  UHR_PAINT_WND = 64,     // the clock window
  UHR_PAINT_ALL = 127,
};

/**
 * The time-driven work the tick dispatches, in its fixed order. A null entry is a step whose module
 * is skipped (tests leave out what they do not exercise); start-up sets the entries of the higher layers.
 */
struct UhrHooks {
  void (*paint)(int bits);            // repaints the clock fields (`UhrPaintBits`), in the order of the bits
  void (*soundQueueTick)();           // each second: the three delay queues
  void (*dwellQueueTick)();
  void (*timedQueueTick)();
  void (*tpClockTick)();              // each second: Tp points, then the signal schedules
  void (*sigSaZeitTick)();
  void (*depotDepartures)();          // each minute
  void (*timedZugStarts)();
  int (*calcTagNacht)();              // 1 when the day/night phase changed
  void (*redrawWindows)(int flag);    // after a phase change (flag 4)
  int (*clockSymsShown)();            // 1 when the animation redraws clock symbols
  void (*redrawClockSyms)();
  void (*weiSaZeitTick)();
  void (*weckAlarm)();                // the alarm rings
  void (*paintWeckzeit)();            // the alarm field
  void (*posMarkAlarmTick)();
  int (*autoSaveSimTime)();           // 1 when the autosave countdown runs in simulated time
  void (*autoSaveTick)();
  void (*serveZugBucket)(int index);  // every 10 ticks
  void (*zugSoundTick)();             // every 10 ticks
  void (*sigTimerTick)();             // every 40 ticks
  void (*zugTick)();                  // every tick, last
};
/** The hooks in force. */
void GetUhrHooks(UhrHooks* out);
/** Replaces the hooks (null: the clock's own defaults, the trains' steps, queues, departures and trips). */
void SetUhrHooks(const UhrHooks* in);
