// The simulated clock: the tick's order, buckets, the alarm, pacing; the editor flags and run mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/weckzeit.h"
#include "platform/msgbox.h"
#include "platform/weektime.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "support/boxprobe.h"

namespace {

// Filled by the hooks in the order the tick calls them, which is what the tests compare. It lies
// outside the fixture because the recorders capture nothing.
std::vector<std::string> gCalls;

void Rec(const std::string& s) { gCalls.push_back(s); }

/** Every step of the tick recorded by name; the clock restored afterwards. */
class UhrTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetUhrState(&savedState_);
    GetUhrHooks(&savedHooks_);
    gCalls.clear();
    UhrHooks h = {};
    h.paint = [](int bits) { Rec("paint" + std::to_string(bits)); };
    h.soundQueueTick = [] { Rec("soundQ"); };
    h.dwellQueueTick = [] { Rec("dwellQ"); };
    h.timedQueueTick = [] { Rec("timedQ"); };
    h.tpClockTick = [] { Rec("tp"); };
    h.sigSaZeitTick = [] { Rec("sigSaZeit"); };
    h.depotDepartures = [] { Rec("depot"); };
    h.timedZugStarts = [] { Rec("starts"); };
    h.calcTagNacht = [] {
      Rec("tagNacht");
      return 0;
    };
    h.redrawWindows = [](int f) { Rec("redraw" + std::to_string(f)); };
    // This and autoSaveSimTime only answer yes, so that redrawClockSyms and autoSaveTick are
    // reached; they leave no entry of their own.
    h.clockSymsShown = [] { return 1; };
    h.redrawClockSyms = [] { Rec("clockSyms"); };
    h.weiSaZeitTick = [] { Rec("weiSaZeit"); };
    h.weckAlarm = [] { Rec("alarm"); };
    h.paintWeckzeit = [] { Rec("alarmField"); };
    h.posMarkAlarmTick = [] { Rec("posMark"); };
    h.autoSaveSimTime = [] { return 1; };
    h.autoSaveTick = [] { Rec("autosave"); };
    h.serveZugBucket = [](int b) { Rec("bucket" + std::to_string(b)); };
    h.zugSoundTick = [] { Rec("sound"); };
    h.sigTimerTick = [] { Rec("sigTimer"); };
    h.zugTick = [] { Rec("zug"); };
    SetUhrHooks(&h);
  }
  void TearDown() override {
    SetUhrHooks(&savedHooks_);
    SetUhrState(&savedState_);
  }
  /** Sets the calendar and the counters; pacing off, no alarm. */
  static void Set(int day, int h, int m, int s, int hs, int speed = 10, int frozen = 0) {
    UhrState u;
    GetUhrState(&u);
    u.weekday = uint8_t(day), u.hour = uint8_t(h), u.minute = uint8_t(m), u.second = uint8_t(s);
    u.hundredths = uint8_t(hs);
    u.speed = speed;
    u.weekdayFrozen = frozen;
    u.pacingMode = 0;
    // No hour equals 255, so the alarm cannot ring. The zeroed counters below give the bucket,
    // sound and signal periods a known starting point.
    u.alarmHour = 255;
    u.bucketTicks = u.soundTicks = u.signalTicks = 0;
    u.bucketCursor = 0;
    u.minuteCount = 100;
    SetUhrState(&u);
  }
  static UhrState Now() {
    UhrState u;
    GetUhrState(&u);
    return u;
  }

 private:
  UhrState savedState_;
  UhrHooks savedHooks_;
};

TEST_F(UhrTickTest, MidnightOfDaySevenInOrder) {
  // One hundredth before midnight: a single tick carries through second, minute, hour and weekday,
  // with 7 going back to 1.
  Set(7, 23, 59, 59, 99);
  UhrTick();
  UhrState u = Now();
  EXPECT_EQ(u.weekday, 1);
  EXPECT_EQ(u.hour, 0);
  EXPECT_EQ(u.minute, 0);
  EXPECT_EQ(u.second, 0);
  EXPECT_EQ(u.hundredths, 0);
  EXPECT_EQ(u.minuteCount, 101u);
  // The paint numbers are sums of bits: 104 is 96 + 8 and 100 is 96 + 4, where 96 stands for the
  // title clocks and the clock window, 8 for the seconds and 4 for the minute.
  const std::vector<std::string> want = {
      "soundQ", "dwellQ", "timedQ",
      "paint104",  // seconds, title clocks, clock window (below level 15)
      "paint1",    // weekday
      "paint2",    // hour
      "paint100",  // minute, title clocks, clock window
      "depot", "tp", "starts", "sigSaZeit", "tagNacht", "clockSyms", "weiSaZeit", "posMark", "autosave", "zug"};
  EXPECT_EQ(gCalls, want);
}

TEST_F(UhrTickTest, FrozenWeekdayAndFastLevelsPaintLess) {
  Set(7, 23, 59, 59, 99, 15, 1);
  UhrTick();
  EXPECT_EQ(Now().weekday, 7);
  EXPECT_EQ(GetWeekdayFrozen(), 1);  // one flag: the clock's record and the week times agree
  // No weekday and no seconds painted (level 15); the hour and the minute are.
  const std::vector<std::string> paints = {"paint2", "paint100"};
  std::vector<std::string> got;
  for (auto& c : gCalls)
    if (c.rfind("paint", 0) == 0) got.push_back(c);
  EXPECT_EQ(got, paints);
}

TEST_F(UhrTickTest, PlainSecondRunsTpAndSignalsOnce) {
  Set(3, 10, 20, 30, 99);
  UhrTick();
  // Without a minute change, tp and sigSaZeit run before the paint; at midnight above they follow
  // it. The depot, starts and tagNacht steps do not run.
  const std::vector<std::string> want = {"soundQ", "dwellQ", "timedQ", "tp", "sigSaZeit", "paint104", "autosave",
                                         "zug"};
  EXPECT_EQ(gCalls, want);
  EXPECT_EQ(Now().second, 31);
}

TEST_F(UhrTickTest, BucketsRoundRobinAndTimerPeriods) {
  Set(1, 1, 0, 0, 0);
  std::vector<std::string> buckets;
  int sounds = 0, signals = 0, zugs = 0;
  // 400 ticks are 4 simulated seconds. A bucket and a sound step every 10 ticks give 40 each, a
  // signal step every 40 gives 10, and the buckets 0 to 9 go round four times.
  for (int i = 0; i < 400; i++) UhrTick();
  for (auto& c : gCalls) {
    if (c.rfind("bucket", 0) == 0) buckets.push_back(c);
    sounds += c == "sound";
    signals += c == "sigTimer";
    zugs += c == "zug";
  }
  ASSERT_EQ(buckets.size(), 40u);
  for (size_t i = 0; i < buckets.size(); i++) EXPECT_EQ(buckets[i], "bucket" + std::to_string(i % 10));
  EXPECT_EQ(sounds, 40);
  EXPECT_EQ(signals, 10);
  EXPECT_EQ(zugs, 400);
}

TEST_F(UhrTickTest, AlarmWithRepeatTwoRingsOnTheThirdDay) {
  Set(1, 7, 29, 59, 99);
  UhrState u = Now();
  u.alarmHour = 7, u.alarmMinute = 30, u.alarmDay = 0, u.alarmRepeat = 2;
  SetUhrState(&u);
  std::vector<std::string> alarms;
  for (int day = 0; day < 3; day++) {
    gCalls.clear();
    UhrTick();  // 07:30:00 of this day
    for (auto& c : gCalls)
      if (c == "alarm" || c == "alarmField") alarms.push_back(c);
    EXPECT_EQ(Now().alarmRepeat, day < 2 ? 1 - day : 0);
    // Jumps to just before 7:30 on the next weekday. Set switches the alarm off, so its fields,
    // with the repeat count reached so far, have to be entered again.
    Set(Now().weekday % 7 + 1, 7, 29, 59, 99);
    u = Now();
    u.alarmHour = 7, u.alarmMinute = 30, u.alarmDay = 0, u.alarmRepeat = day < 1 ? 1 : 0;
    SetUhrState(&u);
  }
  EXPECT_EQ(alarms, (std::vector<std::string>{"alarmField", "alarmField", "alarm"}));
}

TEST_F(UhrTickTest, ContinuousPacingSkipsTableTimesCalibration) {
  Set(1, 1, 0, 0, 0, 10);
  UhrState u = Now();
  // With pacing on, a call to UhrTick may only count down and leave the clock as it is. Set
  // switches this off, so elsewhere one call is one tick.
  u.pacingMode = 1;
  u.calibration = 450;
  SetUhrState(&u);
  ASSERT_EQ(SetUhrSpeed(10), 0);  // restarts the countdown: the next call is a real tick
  gCalls.clear();
  UhrTick();
  EXPECT_EQ(Now().hundredths, 1);
  for (int i = 0; i < 56250; i++) UhrTick();
  EXPECT_EQ(Now().hundredths, 1);  // 125 x 450 calls skipped
  UhrTick();
  EXPECT_EQ(Now().hundredths, 2);
  // Level 1 and level 20 never skip.
  SetUhrSpeed(20);
  for (int i = 0; i < 5; i++) UhrTick();
  EXPECT_EQ(Now().hundredths, 7);
}

TEST_F(UhrTickTest, SpeedStepAndDayNumber) {
  Set(1, 1, 0, 0, 0, 10);
  gCalls.clear();
  EXPECT_EQ(SetUhrSpeed(21), 1);
  EXPECT_EQ(SetUhrSpeed(0), 1);
  EXPECT_EQ(Now().speed, 10);
  EXPECT_TRUE(gCalls.empty());
  // Negative arguments are commands, not levels: -3 selects level 15, and -1 repaints with 127,
  // which is all seven paint bits.
  EXPECT_EQ(SetUhrSpeed(-3), 0);
  EXPECT_EQ(Now().speed, 15);
  EXPECT_TRUE(gCalls.empty());  // the default level repaints nothing
  EXPECT_EQ(SetUhrSpeed(-1), 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"paint127"}));
  int cal = GetUhrStep();
  EXPECT_EQ(SetUhrStep(5001), 1);
  EXPECT_EQ(SetUhrStep(0), 1);
  EXPECT_EQ(GetUhrStep(), cal);
  EXPECT_EQ(SetUhrStep(-1), 0);
  EXPECT_EQ(GetUhrStep(), 450);
  UhrState u = Now();
  // 3 x 1440 + 125 = 4445 minutes, with the hour and minute set to the matching 2:05. The day
  // number is the 3 whole days.
  u.minuteCount = 3 * 1440 + 2 * 60 + 5, u.hour = 2, u.minute = 5;
  SetUhrState(&u);
  EXPECT_EQ(GetDayNr(), 3);
}

TEST(EdFlags, RunModeRepaintsOnlyOnChange) {
  static int changes = 0;
  static int last = -1;
  RunModeChangedFn old = SetRunModeChangedHook([](int running) {
    changes++;
    last = running;
  });
  // Starts from a stopped run and keeps the old flag for the end, so the first SetRunMode(2) is a
  // change and the second is none.
  int was = SwapRunFlag(0);
  SetRunMode(2);
  SetRunMode(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(last, 1);
  SetRunMode(0);
  EXPECT_EQ(GetRunMode(), 0);
  // The calls with 0 and 1 add one change between them, and 7 adds none.
  SetRunMode(1);
  EXPECT_EQ(changes, 2);
  SetRunMode(7);
  EXPECT_EQ(changes, 2);
  SetRunModeChangedHook(old);
  SwapRunFlag(was);
  // 0 only asks, while 1 and 2 set the mode; the answer is the mode then in force. The last call
  // leaves 1, the value expected at the start.
  EXPECT_EQ(ConfirmMode(0), 1);
  EXPECT_EQ(ConfirmMode(2), 2);
  EXPECT_EQ(ConfirmMode(0), 2);
  EXPECT_EQ(ConfirmMode(1), 1);
}

TEST(EdFlags, TraceBoxHoldsTheSimulation) {
  static std::vector<int> asked;
  asked.clear();
  SetTraceBoxRunHook([](int running) {
    asked.push_back(running);
    return SwapRunFlag(running);
  });
  int was = SwapRunFlag(1);
  {
    // The watcher must exist before TraceBox opens its box, and the braces end it before the
    // recorded calls are checked.
    BoxWatcher w(IDOK);
    TraceBox(L"held");
    EXPECT_EQ(w.Seen().size(), 1u);
  }
  // The 1 is the old flag that the first call returned, handed back once the box is closed.
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));  // stopped while open, running again afterwards
  EXPECT_EQ(GetRunMode(), 1);
  SetTraceBoxRunHook(SwapRunFlag);
  SwapRunFlag(was);
}

TEST(EdFlags, AlarmStopsThenAsks) {
  UhrState saved;
  GetUhrState(&saved);
  UhrState u = saved;
  u.alarmHour = 7, u.alarmMinute = 30;
  SetUhrState(&u);
  int was = SwapRunFlag(1);
  // Declared outside the block because the watcher ends with it, while the checks below still need
  // what it saw.
  std::vector<BoxSeen> seen;
  {
    BoxWatcher w(IDCANCEL);
    WeckAlarm();
    seen = w.Seen();
  }
  // Cancelling the box does not start the run again.
  EXPECT_EQ(GetRunMode(), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(L"7:30"), std::wstring::npos);
  EXPECT_EQ(seen[0].title.find(L"346"), std::wstring::npos);  // no number in the caption
  SetUhrState(&saved);
  SwapRunFlag(was);
}

}  // namespace
