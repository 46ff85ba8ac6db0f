// Position marks: the table's operations, the block hooks and the alarms, whose message is a real
// dialog answered from a second thread.
#include <gtest/gtest.h>

#include <string>

#include "network/edflags.h"
#include "sim/uhr.h"
#include "support/boxprobe.h"
#include "views/poshist.h"
#include "views/posmark.h"
#include "views/testwin.h"
#include "views/viewnav.h"

namespace {

// Fixture that brackets each test with the same clean-up, because the mark table, clock, run mode
// and modified flag outlive a test. The marks are emptied before and after, the clock is saved and
// put back, and the run mode ends at 1.
class PosMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    GetUhrState(&clock_);
    ClearModified();
  }
  void TearDown() override {
    Reset();
    SetUhrState(&clock_);
    SetRunMode(1);
    ClearModified();
  }
  static void Reset() {
    // Alarm 0 does not fire, so a mark reset here stays silent in the alarm test.
    for (int i = 0; i < POSMARK_COUNT; i++) SetPosMark(i, 32768, 32768, 0, L"", 0);
  }
  /** The marks' x values from first to last. */
  static std::vector<int> Xs(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; i++) {
      // Starts at -1, a value no test stores, so a call that writes nothing shows up in the list.
      int x = -1;
      GetPosMark(i, &x, nullptr, nullptr, nullptr, nullptr);
      v.push_back(x);
    }
    return v;
  }
  static void Mark(int i, int x, int y, int z) { ASSERT_EQ(SetPosMark(i, x, y, z, nullptr, 0), 0); }
  static std::vector<int> Cell(int i) {
    int x, y, z;
    GetPosMark(i, &x, &y, &z, nullptr, nullptr);
    return {x, y, z};
  }
  UhrState clock_{};
};

TEST_F(PosMarks, ALongNameKeepsTheOldOne) {
  ASSERT_EQ(SetPosMark(5, 1, 2, -1, L"Old", 7), 0);
  // 65 characters are one too many: the call still returns 0 and stores position and alarm, but
  // the old name stays. Dropping the first character below leaves 64, which fit.
  std::wstring n65(65, L'a');
  EXPECT_EQ(SetPosMark(5, 3, 4, -2, n65.c_str(), 9), 0);
  wchar_t name[POSMARK_NAME_MAX + 1];
  uint32_t alarm;
  int x, y, z;
  GetPosMark(5, &x, &y, &z, name, &alarm);
  EXPECT_EQ(std::wstring(name), L"Old");
  EXPECT_EQ(x, 3);
  EXPECT_EQ(z, -2);
  EXPECT_EQ(alarm, 9u);
  EXPECT_EQ(SetPosMark(5, 3, 4, -2, n65.c_str() + 1, 9), 0);
  GetPosMark(5, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_EQ(std::wstring(name), n65.substr(1));
  EXPECT_EQ(SetPosMark(200, 1, 1, 0, nullptr, 0), 1);
}

TEST_F(PosMarks, InsertAndMoveShiftTheMarksBetween) {
  // Each x equals its mark's number, so the lists below show where every mark came from.
  for (int i = 0; i < POSMARK_COUNT; i++) Mark(i, i, 0, 0);
  EXPECT_EQ(InsertPosMark(199, 900, 1, -1), 0);
  EXPECT_EQ(Xs(197, 199), (std::vector<int>{197, 198, 900}));
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(InsertPosMark(3, 800, 1, 0), 0);
  EXPECT_EQ(Xs(2, 5), (std::vector<int>{2, 800, 3, 4}));
  EXPECT_EQ(Xs(199, 199), (std::vector<int>{198}));  // the last one fell off
  EXPECT_EQ(InsertPosMark(200, 1, 1, 0), 1);
  EXPECT_EQ(InsertPosMark(0, 65536, 1, 0), 1);
  EXPECT_EQ(InsertPosMark(0, 1, 1, 1), 1);

  for (int i = 0; i < POSMARK_COUNT; i++) Mark(i, i, 0, 0);
  // The inserts above have set the flag; without clearing it the check after the move would prove
  // nothing.
  ClearModified();
  // Mark 5 goes to place 2 and marks 2 to 4 move up by one; the next move undoes this exactly.
  EXPECT_EQ(MovePosMark(5, 2), 0);
  EXPECT_EQ(Xs(1, 6), (std::vector<int>{1, 5, 2, 3, 4, 6}));
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(MovePosMark(2, 5), 0);
  EXPECT_EQ(Xs(1, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(MovePosMark(3, 3), 1);
  EXPECT_EQ(MovePosMark(-1, 3), 1);
  EXPECT_EQ(MovePosMark(3, 200), 1);
}

TEST_F(PosMarks, BlockMoveAndStretchStayInTheRaster) {
  Mark(0, 65530, 10, -3);
  Mark(1, 500, 500, 0);  // outside the box
  Mark(2, 65500, 0, 0);
  // The box's edges count as inside, so mark 2 on its corner moves too. Each coordinate is
  // clamped: mark 0 would reach 65540, -10, -8 and ends at 65535, 0, -4.
  MovePosMarks(65500, 0, -4, 65535, 100, 0, 10, -20, -5);
  EXPECT_EQ(Cell(0), (std::vector<int>{65535, 0, -4}));
  EXPECT_EQ(Cell(1), (std::vector<int>{500, 500, 0}));
  EXPECT_EQ(Cell(2), (std::vector<int>{65510, 0, -4}));

  // Distances from the low corner 100 are scaled by nx/dx and ny/dy, then clamped to 0..65535.
  // With -3/1 the mark at 150 would land at 100 - 150 = -50 and ends at 0.
  struct Case {
    int nx, dx, ny, dy;
    int x, y;
  } cases[] = {
      {3, 1, 1, 2, 100 + 3 * 50, 100 + 25},  // widened, narrowed
      {0, 1, 1, 1, 100, 150},                // squeezed onto the low corner
      {1, 0, 5, 0, 150, 150},                // zero denominators: left where they are
      {100000000, 100000000, 65535, 1, 150, 65535},  // 50 x 10^8 needs 64 bits; clamped
      {-3, 1, 1, 1, 0, 150},
  };
  for (const Case& c : cases) {
    Mark(0, 150, 150, -1);
    StretchPosMarks(100, 100, -4, 200, 200, 0, c.nx, c.dx, c.ny, c.dy);
    EXPECT_EQ(Cell(0), (std::vector<int>{c.x, c.y, -1})) << c.nx << "/" << c.dx << ", " << c.ny << "/" << c.dy;
  }
}

/** The clock at a weekday, hour and minute. */
void SetClock(int day, int hour, int minute) {
  // Read first, so that the clock fields not set here keep their values.
  UhrState u;
  GetUhrState(&u);
  u.weekday = (uint8_t)day;
  u.hour = (uint8_t)hour;
  u.minute = (uint8_t)minute;
  ASSERT_EQ(SetUhrState(&u), 0);
}

// The top byte holds one bit per weekday, bit 0 for weekday 1, so 127 means every day and 4 only
// weekday 3. Alarm(4, 17, 45) gives 0x04112D00.
uint32_t Alarm(int days, int hour, int minute) { return (uint32_t)days << 24 | hour << 16 | minute << 8; }

TEST_F(PosMarks, AlarmsStopTheSimulationAndShowTheMarkInOrder) {
  KeptViews kept;
  kept.Keep();
  int active = GetActiveView();
  OpenTestWin(1, 320, 160);
  EditView& v = *GetEditView(1);
  v.cellsX = 10;
  v.cellsY = 10;
  // Three words per history entry, zeroed; the test owns the buffer and frees it before the views
  // are restored.
  v.history = new uint32_t[3 * POSHIST_ENTRIES]();
  SetActiveView(1);

  struct Case {
    uint32_t alarm;
    int day, hour, minute;
    bool fires;
  } cases[] = {
      {Alarm(127, 8, 0), 1, 8, 0, true},  {Alarm(127, 8, 0), 7, 8, 0, true},
      {Alarm(127, 8, 0), 3, 8, 1, false}, {Alarm(127, 8, 0), 3, 9, 0, false},
      {Alarm(4, 17, 45), 3, 17, 45, true}, {Alarm(4, 17, 45), 4, 17, 45, false},
      {0, 1, 0, 0, false},
  };
  {
    BoxWatcher boxes(IDOK);
    size_t seen = 0;
    for (const Case& c : cases) {
      Reset();
      ASSERT_EQ(SetPosMark(3, 1234, 567, -2, L"Yard", c.alarm), 0);
      SetClock(c.day, c.hour, c.minute);
      SetRunMode(2);
      // Moves the cursor off the mark, otherwise the place reached by an earlier alarm would pass
      // for a new one.
      ASSERT_EQ(GotoPos(1, 10, 10, 0), 1);
      PosMarkAlarmTick();
      EXPECT_EQ(v.cursorX == 1234 && v.cursorY == 567 && v.level == -2, c.fires) << "day " << c.day;
      EXPECT_EQ(GetRunMode(), c.fires ? 0 : 1) << "day " << c.day;
      // The watcher keeps the boxes of all cases, so the expected count adds up over the loop.
      if (c.fires) seen++;
      EXPECT_EQ(boxes.Seen().size(), seen) << "day " << c.day;
    }
    std::vector<BoxSeen> s = boxes.Seen();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0].text, std::wstring(L"Alarm of position mark 3"));
    EXPECT_TRUE(s[0].ok && s[0].help);

    // Two marks of one minute: both fire, the lower number first.
    Reset();
    // The higher number is set first, so the order seen must come from the mark numbers, not from
    // the order of setting.
    SetPosMark(20, 2000, 20, 0, L"", Alarm(127, 6, 30));
    SetPosMark(10, 1000, 10, 0, L"", Alarm(127, 6, 30));
    SetClock(2, 6, 30);
    ASSERT_EQ(GotoPos(1, 11, 11, 0), 1);
    // histEnd counts words, so dividing by 3 gives the entry number. Two jumps add two entries,
    // and word 3 * before + 3 is the x of the second.
    int before = v.histEnd / 3;
    PosMarkAlarmTick();
    EXPECT_EQ(boxes.Seen().size(), seen + 2);
    EXPECT_EQ(v.cursorX, 2000);
    ASSERT_EQ(v.histEnd / 3, before + 2);
    EXPECT_EQ(v.history[3 * before + 3], 1000u);  // the first mark's place was left for the second
  }
  delete[] v.history;
  v.history = nullptr;
  SetActiveView(active);
  kept.Restore();
}

}  // namespace
