// The clock speed, clock time, day-phase and alarm dialogs through the scripted seam, the alarm
// field's text, and the alarm count as the clock tick passes the alarm time.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "dialogs/dlg_uhr.h"
#include "dialogs/weckzeit.h"
#include "dlg_fix.h"
#include "graphics/farben.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "sim/uhr.h"

namespace {

using namespace dlgfix;

// Filled in call order by the recording hooks that SetUp installs. Their lambdas capture nothing,
// so the list has to live at namespace scope.
std::vector<std::string> gSyncCalls;

// Saves the clock state, its hooks, the day/night option, the modified mark and the run flag, and
// puts them back afterwards, because all of them are global and would carry over into other tests.
class UhrDlg : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    GetUhrState(&state_);
    GetUhrHooks(&hooks_);
    opt_ = GetTagNachtOpt();
    modified_ = IsModified();
    // The swap stops the clock and hands back the former flag in one call; TearDown needs that
    // value.
    running_ = SwapRunFlag(0);
    gSyncCalls.clear();
    // Static, so the pointer handed over below stays valid after SetUp has returned.
    static const UhrSyncHooks kRecord = {
        [] { gSyncCalls.push_back("paint"); },
        [] {
          gSyncCalls.push_back("tagnacht");
          return 0;
        },
        [](int f) { gSyncCalls.push_back("redraw" + std::to_string(f)); },
        [] { gSyncCalls.push_back("tp"); },
        [] { gSyncCalls.push_back("sig"); },
        [] { gSyncCalls.push_back("follow"); }};
    SetUhrSyncHooks(&kRecord);
    // Comes after modified_ was saved, so that a later IsModified() reports on the test and not on
    // what ran before it.
    ClearModified();
  }
  void TearDown() override {
    SetUhrSyncHooks(nullptr);
    SetUhrState(&state_);
    SetUhrHooks(&hooks_);
    SetTagNachtOpt(opt_);
    SwapRunFlag(running_);
    // Done after the setters above, so that whatever they do to the mark is overwritten.
    if (modified_) SetModified(); else ClearModified();
    OptDlgTest::TearDown();
  }
  // Reads the state, replaces the four times and writes it back, so the rest of the clock stays as
  // it was. A time is packed as hour << 8 | minute: 5:30 is 0x051E.
  static void SetPhases(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    UhrState u;
    GetUhrState(&u);
    const uint16_t t[4] = {a, b, c, d};
    for (int r = 0; r < 4; r++) u.dayPhaseTimes[r] = t[r];
    SetUhrState(&u);
  }
  static UhrState Now() {
    UhrState u;
    GetUhrState(&u);
    return u;
  }
  UhrState state_{};
  UhrHooks hooks_{};
  int opt_ = 0, modified_ = 0, running_ = 0;
};

// The four times must rise strictly around the day, with one wrap past midnight allowed. 20, 6, 8,
// 18 wraps once and passes; 6, 18, 8, 20 falls at 18 to 8 and again at 20 to 6, and 6, 8, 8, 20
// repeats an hour, so both are refused.
TEST_F(UhrDlg, DayPhaseOrderIsCyclic) {
  const struct {
    int hours[4];
    bool accepted;
  } kCases[] = {{{6, 8, 18, 20}, true},
                {{20, 6, 8, 18}, true},
                {{6, 18, 8, 20}, false},
                {{6, 8, 8, 20}, false}};
  for (const auto& c : kCases) {
    SetPhases(5 << 8 | 30, 7 << 8, 17 << 8, 18 << 8 | 30);
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      // The script gets the number of the showing, counted from 0. Returning 2 confirms the dialog
      // and 1 leaves it; without this exit a refused case would be confirmed again with the same
      // hours.
      if (n > 0) return 1;
      for (int r = 0; r < 4; r++) {
        // Row r has its hour in control 140 + 2r and its minute in the next one. The size of 3
        // holds two digits and the terminator.
        swprintf(EditBuf(d, 140 + 2 * r), 3, L"%d", c.hours[r]);
        wcscpy(EditBuf(d, 141 + 2 * r), L"00");
      }
      return 2;
    };
    EditTagNacht();
    EXPECT_EQ(gOpened[0].templ, 66);
    if (c.accepted) {
      EXPECT_TRUE(gBoxes.empty());
      // Row r lands in entry (r + 3) % 4, so row 0 goes to entry 3 and row 1 to entry 0. Hours 6,
      // 8, 18, 20 are stored as 8, 18, 20, 6.
      for (int r = 0; r < 4; r++) EXPECT_EQ(Now().dayPhaseTimes[(r + 3) % 4], c.hours[r] << 8);  // dawn's row first
      EXPECT_TRUE(IsModified());
    } else {
      EXPECT_EQ(gBoxes, std::vector<int>{340}) << c.hours[1];
      ASSERT_EQ(gOpened.size(), 2u);
      // Both refused cases break the order at the third row, yet the focus goes to the first hour.
      EXPECT_EQ(gOpened[1].focus, 140);
      EXPECT_EQ(Now().dayPhaseTimes[0], 5 << 8 | 30);
    }
    ClearModified();
  }
}

TEST_F(UhrDlg, DayPhaseRowsBeginWithDawn) {
  // The clock keeps a new layout's times as day, dusk, night, dawn; the rows show dawn first.
  SetPhases(0x0700, 0x1100, 0x121E, 0x051E);
  std::vector<std::wstring> rows;
  gDescScript = [&](int, DlgDesc* d) {
    // Adds four strings per showing, so the comparison with exactly four also proves that the
    // dialog opened once.
    for (int r = 0; r < 4; r++) rows.push_back(std::wstring(EditBuf(d, 140 + 2 * r)) + L":" + EditBuf(d, 141 + 2 * r));
    wcscpy(EditBuf(d, 140), L"6");
    wcscpy(EditBuf(d, 141), L"00");
    return 2;
  };
  EditTagNacht();
  EXPECT_EQ(rows, (std::vector<std::wstring>{L" 5:30", L" 7:00", L"17:00", L"18:30"}));
  const UhrState u = Now();
  // Only row 0 was edited, so only entry 3 changes, from 0x051E to 0x0600.
  EXPECT_EQ(std::vector<int>(u.dayPhaseTimes, u.dayPhaseTimes + 4), (std::vector<int>{0x0700, 0x1100, 0x121E, 0x0600}));
}

TEST_F(UhrDlg, DayPhaseBadFieldGetsFocusAndBoxesAloneLeaveTheLayoutUnmarked) {
  SetPhases(5 << 8 | 30, 7 << 8, 17 << 8, 18 << 8 | 30);
  gDescScript = [](int n, DlgDesc* d) {
    // Control 145 belongs to row 2, which shows entry 1, 7:00. Writing 00 on the second showing
    // therefore restores the stored time, and the two ticked boxes remain the only change.
    if (n == 0) wcscpy(EditBuf(d, 145), L"77");  // the minute of the third time
    if (n == 1) {
      wcscpy(EditBuf(d, 145), L"00");
      Tick(d, 470, true);
      Tick(d, 471, true);
    }
    return 2;
  };
  EditTagNacht();
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 145);
  EXPECT_FALSE(IsModified());
  EXPECT_EQ(GetTagNachtOpt(), TN_DAYNIGHT | TN_DARK_BELOW);
  // One pair of calls for two confirmations: the refused one synchronises nothing.
  EXPECT_EQ(gSyncCalls, (std::vector<std::string>{"tagnacht", "redraw4"}));
}

TEST_F(UhrDlg, DayPhaseHourOfThreeDigitsIsShownWhole) {
  // A damaged file's hour byte of 123 must not come back from its field as 12 and pass the checks.
  SetPhases(123 << 8, 17 << 8, 18 << 8 | 30, 5 << 8 | 30);  // the first, day's time, in the second row
  SetOptDlgRunner(WndRunner);
  std::vector<std::wstring> shown;
  // Entry 0 appears in row 1, whose hour is control 142.
  gWndScript = OkAsOpenedThenCancel(142, &shown);
  EditTagNacht();
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"123", L"123"}));
  // The hour itself is refused with 342, not with the 340 of the order check.
  EXPECT_EQ(gBoxes, std::vector<int>{342});
  EXPECT_EQ(Now().dayPhaseTimes[0], 123 << 8);
  EXPECT_FALSE(IsModified());
}

TEST_F(UhrDlg, SettingTheClockResetsHundredthsAndResynchronisesInOrder) {
  UhrState u = Now();
  // Start values that differ from the expected ones, so that a field left alone by the dialog
  // would fail the checks.
  u.hundredths = 57, u.weekday = 1, u.weekdayFrozen = 0;
  SetUhrState(&u);
  gDescScript = [](int, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"13");
    wcscpy(EditBuf(d, 141), L"45");
    wcscpy(EditBuf(d, 142), L"30");
    // The weekday is entered as text; text 17023 is read back as weekday 3.
    wcscpy(EditBuf(d, 143), GetText(17023));
    Tick(d, 470, true);
    return 2;
  };
  EditUhrzeit();
  u = Now();
  EXPECT_EQ(gOpened[0].templ, 61);
  EXPECT_EQ(u.hour, 13);
  EXPECT_EQ(u.minute, 45);
  EXPECT_EQ(u.second, 30);
  EXPECT_EQ(u.hundredths, 0);
  EXPECT_EQ(u.weekday, 3);
  EXPECT_EQ(u.weekdayFrozen, 1);
  EXPECT_EQ(gSyncCalls, (std::vector<std::string>{"paint", "tagnacht", "redraw4", "tp", "sig", "follow"}));
}

TEST_F(UhrDlg, SpeedStaysAppliedWhenTheCalibrationIsRefused) {
  UhrState u = Now();
  u.speed = 10;
  SetUhrState(&u);
  // Read before the loop, since no case may alter it.
  const int step = GetUhrStep();
  const struct {
    const wchar_t *speed, *step;
    int box, focus;
  } kCases[] = {{L"x", L"450", 331, 140}, {L"21", L"450", 332, 140}, {L"-3", L"450", 332, 140},
                {L"7", L"", 333, 141},    {L"7", L"0", 334, 141},     {L"7", L"-1", 334, 141}};
  for (const auto& c : kCases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n > 0) return 1;
      wcscpy(EditBuf(d, 140), c.speed);
      wcscpy(EditBuf(d, 141), c.step);
      return 2;
    };
    EditUhrSpeed();
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.box;
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.focus);
    // The speed is checked and stored before the step is looked at. Focus on 141 means that the
    // speed had passed, so 7 is in force; a refused speed leaves 10.
    EXPECT_EQ(Now().speed, c.focus == 141 ? 7 : 10) << c.box;
    EXPECT_EQ(GetUhrStep(), step);
    u = Now();
    // Back to 10, or the next case entering 7 would start with 7 and prove nothing.
    u.speed = 10;
    SetUhrState(&u);
  }
}

TEST_F(UhrDlg, AlarmFieldText) {
  // The text is count, weekday, hour and minute. A count of 0 shows as dashes, day 0 as three
  // blanks, hour 255 as no alarm at all, and a stopped clock shows text 18486 whatever the alarm
  // is.
  const struct {
    int run, hour, minute, day, count;
    std::wstring want;
  } kCases[] = {
      {1, 255, 255, 0, 0, L"---:---:--:--"},
      {0, 7, 5, 3, 5, std::wstring(GetText(18486))},
      {1, 7, 5, 3, 0, L"---:" + std::wstring(GetText(17023)).substr(0, 3) + L": 7:05"},
      {1, 17, 45, 3, 5, L"  5:" + std::wstring(GetText(17023)).substr(0, 3) + L":17:45"},
      {1, 7, 5, 0, 0, L"---:   : 7:05"},
  };
  for (const auto& c : kCases) {
    UhrState u = Now();
    u.alarmHour = (uint8_t)c.hour, u.alarmMinute = (uint8_t)c.minute, u.alarmDay = (uint8_t)c.day;
    u.alarmRepeat = c.count;
    ASSERT_EQ(SetUhrState(&u), 0);
    SwapRunFlag(c.run);
    wchar_t text[64];
    WeckzeitText(text, 64);
    EXPECT_EQ(std::wstring(text), c.want);
  }
}

TEST_F(UhrDlg, AlarmDialogSetsClearsAndRefusesBadCounts) {
  gDescScript = [](int n, DlgDesc* d) {
    wcscpy(EditBuf(d, 140), L"6");
    wcscpy(EditBuf(d, 141), L"15");
    wcscpy(EditBuf(d, 142), n == 0 ? L"" : GetText(17022));
    // The first showing fails on the count of -1; the second supplies a weekday and a valid count.
    wcscpy(EditBuf(d, 143), n == 0 ? L"-1" : L"4");
    return 2;
  };
  EditWeckzeit();
  EXPECT_EQ(gOpened[0].templ, 62);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[1].focus, 143);
  EXPECT_EQ(gBoxes, std::vector<int>{366});
  UhrState u = Now();
  EXPECT_EQ(u.alarmHour, 6);
  EXPECT_EQ(u.alarmMinute, 15);
  EXPECT_EQ(u.alarmDay, 2);
  EXPECT_EQ(u.alarmRepeat, 4);

  // Shown as set; an emptied hour switches the alarm off.
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(std::wstring(EditBuf(d, 140)), L" 6");
    EXPECT_EQ(std::wstring(EditBuf(d, 141)), L"15");
    EXPECT_EQ(std::wstring(EditBuf(d, 143)), L"  4");
    // The minute still reads 15, but without an hour both parts are stored as 255.
    EditBuf(d, 140)[0] = 0;
    return 2;
  };
  EditWeckzeit();
  EXPECT_EQ(Now().alarmHour, 255);
  EXPECT_EQ(Now().alarmMinute, 255);
}

TEST_F(UhrDlg, AlarmCountLongerThanItsFieldIsShownWhole) {
  // A layout file may hold a count of four digits: OK must not take it back cut to three (500).
  UhrState u = Now();
  u.alarmHour = 6, u.alarmMinute = 15, u.alarmDay = 0, u.alarmRepeat = 5000;
  // The store accepts 5000 although the dialog refuses it, which is how such a count can reach the
  // field.
  ASSERT_EQ(SetUhrState(&u), 0);
  SetOptDlgRunner(WndRunner);
  std::vector<std::wstring> shown;
  gWndScript = OkAsOpenedThenCancel(143, &shown);
  EditWeckzeit();
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"5000", L"5000"}));
  EXPECT_EQ(gBoxes, std::vector<int>{366});
  EXPECT_EQ(Now().alarmRepeat, 5000);
}

std::vector<std::wstring> gAlarmSeen;

TEST_F(UhrDlg, CountOfTwoPassesTwiceThenRings) {
  UhrHooks h = {};
  h.weckAlarm = [] { gAlarmSeen.push_back(L"alarm"); };
  // Records the field's text at the moment of painting, and so the count as the tick has left it.
  h.paintWeckzeit = [] {
    wchar_t text[64];
    WeckzeitText(text, 64);
    gAlarmSeen.push_back(text);
  };
  SetUhrHooks(&h);
  gAlarmSeen.clear();
  SwapRunFlag(1);
  for (int pass = 0; pass < 3; pass++) {
    UhrState u = Now();
    // One hundredth before 7:30, so that a single tick passes the alarm time.
    u.hour = 7, u.minute = 29, u.second = 59, u.hundredths = 99, u.speed = 10, u.pacingMode = 0;
    u.alarmHour = 7, u.alarmMinute = 30, u.alarmDay = 0;
    // Set on the first pass only; later passes carry on with what the tick left. The count goes 2,
    // 1, 0, and the third pass finds 0 and rings instead of painting.
    if (pass == 0) u.alarmRepeat = 2;
    ASSERT_EQ(SetUhrState(&u), 0);
    UhrTick();
  }
  EXPECT_EQ(gAlarmSeen, (std::vector<std::wstring>{L"  1:   : 7:30", L"---:   : 7:30", L"alarm"}));
}

}  // namespace
