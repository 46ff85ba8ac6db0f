/** @file uhr.cpp The simulated clock at work: speed and calibration, and the tick. */
#include "sim/uhr.h"

#include "platform/hookwire.h"
#include "sim/zug.h"
#include "sim/zugdep.h"
#include "sim/zugsound.h"

namespace {

// The record lives with its readers below the model; the tick and the settings work on it in place.
UhrState& gUhr = UhrStateRec();

// Calls of the tick skipped between two real ticks in continuous pacing, per speed level (times calibration).
const uint16_t kPaceTable[21] = {0, 0, 570, 480, 400, 330, 270, 220, 180, 145, 125,
                                 90, 70, 55, 40, 30, 22, 15, 10, 5, 0};

const UhrHooks kDefaultHooks = [] {
  UhrHooks h = {};
  h.soundQueueTick = SoundQueueTick;
  h.dwellQueueTick = DwellQueueTick;
  h.timedQueueTick = TimedQueueTick;
  h.depotDepartures = DepotDepartures;
  h.timedZugStarts = TimedZugStarts;
  h.serveZugBucket = ServeZugBucket;
  h.zugSoundTick = ZugSoundTick;
  h.zugTick = ZugTick;
  return h;
}();
UhrHooks gHooks = kDefaultHooks;

void Paint(int bits) {
  if (gHooks.paint) gHooks.paint(bits);
}

void Call(void (*fn)()) {
  if (fn) fn();
}

void AlarmStep() {
  if (gUhr.alarmHour == 255 || gUhr.hour != gUhr.alarmHour || gUhr.minute != gUhr.alarmMinute) return;
  if (gUhr.alarmDay != 0 && gUhr.alarmDay != gUhr.weekday) return;
  if (gUhr.alarmRepeat == 0) {
    Call(gHooks.weckAlarm);
  } else if (gUhr.alarmRepeat > 0) {
    gUhr.alarmRepeat--;
    Call(gHooks.paintWeckzeit);
  }
}

/** The work of a new simulated minute, in its fixed order. */
void NewMinute() {
  gUhr.minuteCount++;
  gUhr.second = 0;
  // Painting takes the main window's device context per call and gives it back.
  if (gUhr.speed < 15) Paint(UHR_PAINT_SEC | UHR_PAINT_TITLES | UHR_PAINT_WND);
  if (++gUhr.minute >= 60) {
    gUhr.minute = 0;
    if (++gUhr.hour >= 24) {
      gUhr.hour = 0;
      if (!GetWeekdayFrozen()) {
        gUhr.weekday = gUhr.weekday >= 7 ? 1 : gUhr.weekday + 1;
        Paint(UHR_PAINT_DAY);
      }
    }
    Paint(UHR_PAINT_HOUR);
  }
  Paint(UHR_PAINT_MIN | UHR_PAINT_TITLES | UHR_PAINT_WND);
  Call(gHooks.depotDepartures);
  Call(gHooks.tpClockTick);
  Call(gHooks.timedZugStarts);
  Call(gHooks.sigSaZeitTick);
  if (gHooks.calcTagNacht && gHooks.calcTagNacht()) {
    if (gHooks.redrawWindows) gHooks.redrawWindows(4);
  } else if (gHooks.clockSymsShown && gHooks.clockSymsShown()) {
    Call(gHooks.redrawClockSyms);
  }
  Call(gHooks.weiSaZeitTick);
  AlarmStep();
  Call(gHooks.posMarkAlarmTick);
}

}  // namespace

int SetUhrSpeed(int level) {
  int s = gUhr.speed;
  if (level == -1) s = s < 20 ? s + 1 : 20;
  else if (level == -2) s = s > 1 ? s - 1 : 1;
  else if (level == -3) s = 15;
  else if (level >= 1 && level <= 20) s = level;
  else return 1;
  gUhr.speed = s;
  if (gUhr.pacingMode == 1) gUhr.paceCountdown = 0;
  if (level != -3) Paint(UHR_PAINT_ALL);
  return 0;
}

int SetUhrStep(int value) {
  if (value == -1) value = 450;
  else if (value < 1 || value > 5000) return 1;
  gUhr.calibration = value;
  return 0;
}

int GetUhrStep() { return gUhr.calibration; }

void GetUhrHooks(UhrHooks* out) {
  if (out) *out = gHooks;
}

void SetUhrHooks(const UhrHooks* in) { HookNoteSet(__func__, in != nullptr); gHooks = in ? *in : kDefaultHooks; }

void UhrTick() {
  if (gUhr.pacingMode == 1 && gUhr.speed >= 2 && gUhr.speed <= 19) {
    // The skip path: nothing but one test and one decrement.
    if (gUhr.paceCountdown != 0) {
      gUhr.paceCountdown--;
      return;
    }
    gUhr.paceCountdown = (uint32_t)kPaceTable[gUhr.speed] * (uint32_t)gUhr.calibration;
  }
  if (++gUhr.hundredths >= 100) {
    gUhr.hundredths = 0;
    Call(gHooks.soundQueueTick);
    Call(gHooks.dwellQueueTick);
    Call(gHooks.timedQueueTick);
    if (++gUhr.second < 60) {
      Call(gHooks.tpClockTick);
      Call(gHooks.sigSaZeitTick);
      if (gUhr.speed < 15) Paint(UHR_PAINT_SEC | UHR_PAINT_TITLES | UHR_PAINT_WND);
    } else {
      NewMinute();
    }
    if (gHooks.autoSaveSimTime && gHooks.autoSaveSimTime()) Call(gHooks.autoSaveTick);
  }
  if (++gUhr.bucketTicks >= 10) {
    gUhr.bucketTicks = 0;
    if (gHooks.serveZugBucket) gHooks.serveZugBucket(gUhr.bucketCursor);
    gUhr.bucketCursor = gUhr.bucketCursor >= 9 ? 0 : gUhr.bucketCursor + 1;
  }
  if (++gUhr.soundTicks >= 10) {
    gUhr.soundTicks = 0;
    Call(gHooks.zugSoundTick);
  }
  if (++gUhr.signalTicks >= 40) {
    gUhr.signalTicks = 0;
    Call(gHooks.sigTimerTick);
  }
  Call(gHooks.zugTick);
}
