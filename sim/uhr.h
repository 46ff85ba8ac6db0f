/** @file uhr.h The simulated clock at work: speed, calibration and the tick with the steps it dispatches. */
#pragma once
#include <cstdint>

#include "network/uhrstate.h"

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
