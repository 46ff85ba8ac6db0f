/** @file dlg_uhr.h The clock speed (60), clock time (61) and day-phase (66) dialogs. */
#pragma once

/** What setting the clock brings up to date, in this order (tests record it). */
struct UhrSyncHooks {
  void (*paintClock)();       // every clock field
  int (*calcTagNacht)();
  void (*redraw)(int flags);  // `RedrawWindows`
  void (*tpDueTimes)();       // every Tp schedule's next due time
  void (*sigSchedules)();     // every signal installation's schedule state
  void (*followScroll)();     // the followed train's window re-centres
};
/** Replaces the hooks (null: the modules' own functions). */
// A test seam: the defaults are the modules' own functions, which the program must call; start-up sets none.
void SetUhrSyncHooks(const UhrSyncHooks* hooks);

/** Speed level, calibration and pacing mode (menu 385). */
void EditUhrSpeed();
/** Weekday, time and the frozen weekday (menu 386). */
void EditUhrzeit();
/** The four day-phase times and the lighting switches (menu 433). */
void EditTagNacht();
