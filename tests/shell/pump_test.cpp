// The pump arithmetic and the frame rate, as tables.
#include <gtest/gtest.h>

#include "shell/command.h"
#include "ui/dialog.h"
#include "shell/menus.h"
#include "shell/pump.h"
#include "network/edflags.h"
#include "sim/uhr.h"
#include "support/test_util.h"
#include "sim/zugadmin.h"
#include "views/anim.h"
#include "views/frame.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

TEST(Pump, ElapsedTimeToBudget) {
  const struct {
    int budget;
    DWORD last, now;
    int want;
  } kCases[] = {
      {0, 1000, 1020, 20},
      {0, 1000, 1000, 0},
      {0, 1000, 2000, 200},           // a late message adds only 200 ms
      {150, 1000, 1100, 200},         // the budget never exceeds 200
      {-15, 1000, 1020, 5},           // a slice taken beyond the budget is paid back
      {0, 0, 5000, 200},              // the first message after start
      {0, 0x7FFFFFF0, 0x80000005, 20},  // the counter goes back as a signed value: one slice
      {0, 0xFFFFFFF0, 0x00000005, 21},  // across zero the difference holds
      {0, 0x00000005, 0x7FFFFFFF, 200},  // a huge difference cannot overflow the sum
      {180, 0x00000005, 0x7FFFFFFF, 200},
  };
  for (const auto& c : kCases) {
    DWORD last = c.last;
    EXPECT_EQ(PumpAddElapsed(c.budget, c.now, &last), c.want) << c.budget << " " << c.last << " " << c.now;
    EXPECT_EQ(last, c.now);
  }
}

TEST(Pump, StepsPerSlice) {
  const struct {
    int running, speed, calibration, want;
  } kCases[] = {
      {0, 1, 450, 1}, {0, 10, 450, 1}, {0, 20, 450, 1},  // STOP: one step keeps the timing work going
      {1, 1, 450, 2},                                     // speed 1: real time
      {1, 2, 450, 1},   {1, 10, 450, 33}, {1, 19, 450, 120},
      {1, 5, 100, 50},  {1, 5, 5000, 1},  {1, 2, 139, 8},  {1, 2, 140, 4},
      {1, 3, 0, 18},    {1, 2, 1, 8},
  };
  for (const auto& c : kCases) {
    int rest = 0;
    EXPECT_EQ(PumpSliceSteps(c.running, c.speed, c.calibration, &rest), c.want)
        << c.running << " " << c.speed << " " << c.calibration;
  }
  int rest = 0;
  for (int i = 0; i < 5; i++) EXPECT_EQ(PumpSliceSteps(1, 1, 450, &rest), 2);
  EXPECT_EQ(rest, 0);
}

TEST(Pump, FlatOut) {
  const struct {
    int running, speed, continuous, want;
  } kCases[] = {
      {1, 20, 0, 1}, {0, 20, 0, 0}, {1, 19, 0, 0}, {1, 2, 1, 1}, {1, 1, 1, 0}, {0, 5, 1, 0},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(PumpFlatOut(c.running, c.speed, c.continuous), c.want) << c.running << c.speed << c.continuous;
}

TEST(Pump, ClosedPumpStepsNothing) {
  SetPumpOpen(0);
  EXPECT_EQ(IsPumpOpen(), 0);
  EXPECT_EQ(PumpIdleStepping(), 0);
  PumpOnTimer();  // no module runs: nothing to crash on, nothing to change
  PumpStep();
}

TEST(Pump, WorkersTickOnlyAnOpenPumpStepsAndSuspendHolds) {
  const int anim = GetAnimSetting();
  SetAnimSetting(ANIM_ALL);
  ASSERT_EQ(StartWorkers(), 0);
  SetPumpOpen(0);
  // The animation thread raises its flag; a closed pump leaves it alone, an open one takes it.
  ASSERT_TRUE(WaitFor([] { return TakeAnimFlag() == 1; }));
  ASSERT_TRUE(WaitFor([] { return TakeBlinkCount() > 0; }));
  ASSERT_TRUE(WaitFor([] { return PeekAnimFlag() == 1; }));  // raised again
  PumpStep();
  EXPECT_EQ(TakeAnimFlag(), 1) << "a closed pump ran a step";
  SetPumpOpen(1);
  ASSERT_TRUE(WaitFor([] { return PeekAnimFlag() == 1; }));
  PumpStep();
  EXPECT_EQ(TakeAnimFlag(), 0) << "an open pump's step left the flag";
  EXPECT_EQ(TakeBlinkCount(), 0);
  SetPumpOpen(0);

  // Held, the animation and blink threads raise nothing.
  SuspendWorkers(0);
  Sleep(60);  // whatever was under way has landed
  TakeAnimFlag();
  TakeBlinkCount();
  Sleep(250);
  EXPECT_EQ(TakeAnimFlag(), 0);
  EXPECT_EQ(TakeBlinkCount(), 0);
  SuspendWorkers(1);
  EXPECT_TRUE(WaitFor([] { return TakeAnimFlag() == 1; }));

  // Without any animation setting the animation thread raises nothing.
  SetAnimSetting(0);
  Sleep(60);  // whatever was under way has landed
  TakeAnimFlag();
  Sleep(150);
  EXPECT_EQ(TakeAnimFlag(), 0);
  SetAnimSetting(anim);

  StopWorkers();
  EXPECT_EQ(IsPumpOpen(), 0);
}

TEST(Pump, StepsTheClockOnlyWhileRunning) {
  UhrState saved;
  GetUhrState(&saved);
  UhrState u = saved;
  u.hundredths = 0, u.second = 0, u.speed = 20, u.pacingMode = 0;
  SetUhrState(&u);
  int was = SwapRunFlag(0);
  SetPumpOpen(1);
  EXPECT_EQ(PumpIdleStepping(), 0);  // stopped: the pump's timer paces, nothing runs flat out
  PumpStep();
  GetUhrState(&u);
  EXPECT_EQ(u.hundredths, 0);
  // Command 384 toggles the run mode; a follow view held by user input follows again.
  SetFollowState(2);
  DoMenuCommand(384);
  EXPECT_EQ(GetRunMode(), 1);
  EXPECT_EQ(GetFollowState(), 1);
  EXPECT_EQ(PumpIdleStepping(), 1);  // speed 20 runs from the message loop
  PumpStep();
  GetUhrState(&u);
  EXPECT_EQ(u.hundredths, 1);
  DoMenuCommand(384);
  EXPECT_EQ(GetRunMode(), 0);
  SetPumpOpen(0);
  EndFollowZug();
  SwapRunFlag(was);
  SetUhrState(&saved);
}

// While a dialog of the dialog engine or a menu is open the pump advances nothing; what it was given
// waits for it.
TEST(Pump, ADialogOrAMenuHoldsTheSimulation) {
  UhrState saved;
  GetUhrState(&saved);
  UhrState u = saved;
  u.hundredths = 0, u.second = 0, u.speed = 2, u.pacingMode = 0;
  SetUhrState(&u);
  const int was = SwapRunFlag(1);
  SetPumpOpen(1);
  auto hundredths = [] {  // counted on through the minutes: a slow machine may run a minute's ticks at once
    UhrState now;
    GetUhrState(&now);
    return (int64_t)now.minuteCount * 6000 + now.second * 100 + now.hundredths;
  };
  const struct {
    const char* what;
    void (*open)();
    void (*close)();
  } kCases[] = {
      {"dialog", [] { DlgEnter(); }, [] { DlgLeave(); }},
      {"menu", [] { SetMenuHelpId(40030); }, [] { SetMenuHelpId(0); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    c.open();
    EXPECT_EQ(PumpHeld(), 1);
    const int64_t before = hundredths();
    Sleep(40);
    PumpOnTimer();
    EXPECT_EQ(hundredths(), before) << "the clock moved under an open " << c.what;
    c.close();
    EXPECT_EQ(PumpHeld(), 0);
    PumpOnTimer();
    EXPECT_GT(hundredths(), before) << "the time held back runs once it is closed";
  }
  SetPumpOpen(0);
  SwapRunFlag(was);
  SetUhrState(&saved);
}

// While a dialog holds the pump the windows may still change under it (New's empty layout stands in them
// while its scale dialog asks): what the frames draw over the pixels follows them at every speed, the speeds
// at which the message loop steps flat out included.
TEST(Pump, AHeldPumpStillPublishesTheFramesAtEverySpeed) {
  TestEditWnd win;
  ASSERT_GE(win.slot(), 0);
  EditView& v = *GetEditWin(win.slot())->view;
  UhrState saved;
  GetUhrState(&saved);
  const int was = SwapRunFlag(1);
  SetPumpOpen(1);
  const struct {
    int speed, continuous;
  } kCases[] = {{20, 0}, {2, 1}, {10, 0}};
  int x = v.cursorX;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.speed);
    UhrState u = saved;
    u.speed = c.speed, u.pacingMode = c.continuous;
    SetUhrState(&u);
    DlgEnter();
    v.cursorX = ++x;
    EXPECT_TRUE(WaitFor([&] {
      PumpOnTimer();
      return FrontFrameSnap(win.slot())->key.cursorX == x;
    })) << "the frames still show the cursor where it was";
    DlgLeave();
  }
  SetPumpOpen(0);
  SwapRunFlag(was);
  SetUhrState(&saved);
}

TEST(Pump, EdgeScrollDirections) {
  const struct {
    int dirs, dx, dy, moves;
  } kCases[] = {
      {0, 0, 0, 0}, {1, -1, 0, 1}, {2, 1, 0, 1}, {3, -1, 0, 1}, {4, 0, -1, 1},
      {8, 0, 1, 1}, {12, 0, -1, 1}, {5, -1, -1, 1}, {10, 1, 1, 1}, {15, -1, -1, 1},
  };
  for (const auto& c : kCases) {
    int dx = 9, dy = 9;
    EXPECT_EQ(EdgeScrollDelta(c.dirs, &dx, &dy), c.moves) << c.dirs;
    EXPECT_EQ(dx, c.dx) << c.dirs;
    EXPECT_EQ(dy, c.dy) << c.dirs;
  }
}

TEST(FrameRate, Table) {
  const struct {
    int arg, want;
  } kSteps[] = {
      {-2, 25}, {-1, 25}, {0, 25}, {61, 25}, {-5, 25}, {60, 60}, {-4, 60}, {1, 1},
      {-3, 1},  {-4, 2},  {-1, 2}, {30, 30}, {-3, 29}, {-2, 25},
  };
  for (const auto& s : kSteps) EXPECT_EQ(SetFrameRate(s.arg), s.want) << s.arg;
  EXPECT_EQ(GetFrameInterval(), 40);
  SetFrameRate(3);
  EXPECT_EQ(GetFrameInterval(), 333);
  SetFrameRate(-2);
}

}  // namespace
