// The event log: storing, duplicates, the full list, kind 26 replacing kind 13, the stop rule, the texts and blocks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "objects/log.h"
#include "objects/tp.h"
#include "platform/files.h"
#include "platform/text.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "support/test_util.h"

namespace {

// Raised by the hook that SetUp installs. That lambda captures nothing, so the counter has to live
// outside the fixture.
int gRepaints = 0;

class EventTest : public ::testing::Test {
 protected:
  // Each test starts with an empty list, reset reactions and a running simulation. The counter is
  // zeroed last, so that repaints caused by the clearing are not counted.
  void SetUp() override {
    GetUhrState(&savedClock_);
    oldHook_ = SetEventIndicatorHook([] { ++gRepaints; });
    ClearEventList();
    ResetEventReactions();
    TpClear();
    SetRunMode(2);
    gRepaints = 0;
  }
  void TearDown() override {
    ClearEventList();
    ResetEventReactions();
    TpClear();
    SetRunMode(1);
    SetEventIndicatorHook(oldHook_);
    SetUhrState(&savedClock_);
  }
  static void Clock(int h, int m, int s) {
    UhrState u;
    GetUhrState(&u);
    u.hour = uint8_t(h);
    u.minute = uint8_t(m);
    u.second = uint8_t(s);
    SetUhrState(&u);
  }
  static int Add(int kind, int x = 3, uint32_t ref = 0) { return AddEvent(kind, x, 4, 0, 0, 0, 0, ref); }
  // Formats one event at cell (x, 100, 0); the returned length must count the terminating null.
  // With time given, kind 26 puts the departure time there instead of at the end of the text.
  static std::wstring Text(int kind, int h, int m, int s, int32_t ref, std::wstring* time = nullptr, int x = 3) {
    wchar_t text[EVENT_TEXT_MAX], tt[16] = L"";
    int n = FormatEventText(kind, x, 100, 0, h, m, s, ref, text, time ? tt : nullptr);
    EXPECT_EQ(n, (int)wcslen(text) + 1);
    if (time) *time = tt;
    return text;
  }
  static std::wstring K(int kind) { return GetText(EVENT_TEXT_BASE + kind); }
  UhrState savedClock_;
  EventIndicatorFn oldHook_;
};

TEST_F(EventTest, DuplicatesAreDroppedExceptTheTimedKinds) {
  // With this flag a stored event stops the run, so the run mode shows whether an event was stored
  // or dropped.
  SetEventFlags(EVF_STOP_ALL);
  EXPECT_EQ(Add(5), EVA_STORED);
  EXPECT_EQ(GetRunMode(), 0);
  SetRunMode(2);
  EXPECT_EQ(Add(5), EVA_DUPLICATE);
  EXPECT_EQ(GetRunMode(), 1) << "a dropped duplicate does not stop";
  EXPECT_EQ(Add(5, 4), EVA_STORED) << "another cell is no duplicate";
  SetEventFlags(0);
  for (int kind : {13, 14, 26}) {
    EXPECT_EQ(Add(kind, 9, 7), EVA_STORED);
    EXPECT_EQ(Add(kind, 9, 7), EVA_STORED) << kind;
  }
  // Kind 5 in two cells makes 2, and the three timed kinds stored twice each make 6.
  EXPECT_EQ(GetEventCount(), 8);
}

TEST_F(EventTest, TheFullListStopsOnceAndThenOnlyLogs) {
  SetEventFlags(EVF_STOP_FULL);
  // Kind 13 is exempt from the duplicate check, so identical entries can fill the list up to one
  // free place.
  for (int i = 0; i < EVENT_LIST_MAX - 1; ++i) ASSERT_EQ(Add(13), EVA_STORED);
  EXPECT_EQ(GetRunMode(), 1);
  EXPECT_EQ(IsEventListNew(), 1);
  gRepaints = 0;
  // Takes the last place, which stops the run with a single repaint. The next add stores nothing
  // and leaves the restarted run going.
  EXPECT_EQ(Add(14), EVA_STORED);
  EXPECT_EQ(GetRunMode(), 0);
  EXPECT_EQ(gRepaints, 1);
  SetRunMode(2);
  gRepaints = 0;
  EXPECT_EQ(Add(14), EVA_FULL);
  EXPECT_EQ(GetEventCount(), EVENT_LIST_MAX);
  EXPECT_EQ(GetRunMode(), 1);
  EXPECT_EQ(gRepaints, 0);
  ClearEventList();
  EXPECT_EQ(GetEventCount(), 0);
  EXPECT_EQ(IsEventListNew(), 0);
}

/** How often the text occurs in the file, read as UTF-16 with its byte-order mark, else as UTF-8. */
size_t CountInFile(const std::wstring& path, const std::wstring& text) {
  std::vector<unsigned char> b = ReadFileBytes(path);
  std::wstring w;
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    // Low byte first: the bytes 41 00 become 0x0041. An odd byte at the end is left out.
    for (size_t i = 2; i + 1 < b.size(); i += 2) w.push_back((wchar_t)(b[i] | b[i + 1] << 8));
  } else {
    int n = MultiByteToWideChar(CP_UTF8, 0, (const char*)b.data(), (int)b.size(), nullptr, 0);
    w.resize(n);
    MultiByteToWideChar(CP_UTF8, 0, (const char*)b.data(), (int)b.size(), &w[0], n);
  }
  size_t count = 0;
  // The search resumes one character further on, so overlapping occurrences count too.
  for (size_t at = w.find(text); at != std::wstring::npos; at = w.find(text, at + 1)) ++count;
  return count;
}

TEST_F(EventTest, TheEventBeyondAFullListStillReachesTheLogFile) {
  wchar_t saved[FILE_PATH_MAX], tmp[MAX_PATH];
  GetDirPath(DIR_LOGS, saved, FILE_PATH_MAX);
  GetTempPathW(MAX_PATH, tmp);
  // The process id keeps test programs running side by side out of each other's folder.
  const std::wstring dir = std::wstring(tmp) + L"zorvevlog" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(dir.c_str(), nullptr);
  ASSERT_EQ(SetDirPath(DIR_LOGS, dir.c_str()), 0);
  ASSERT_EQ(SetLogOpt(2, L',', L';'), 0);  // event lines only
  StartLogFile();
  ASSERT_EQ(IsLogFileOpen(), 1);
  const std::wstring name = dir + GetLogFileName();
  for (int i = 0; i < EVENT_LIST_MAX; ++i) ASSERT_EQ(Add(13), EVA_STORED);
  EXPECT_EQ(Add(7), EVA_FULL);
  StopLogFile();
  EXPECT_EQ(CountInFile(name, K(13)), (size_t)EVENT_LIST_MAX);
  EXPECT_EQ(CountInFile(name, K(7)), 1u) << "the 501st event is logged though not stored";
  SetLogOpt(3, L',', L';');
  SetDirPath(DIR_LOGS, saved);
  DeleteFileW(name.c_str());
  RemoveDirectoryW(dir.c_str());
}

TEST_F(EventTest, Kind26ReplacesTheKind13EntryOfItsDepartureTime) {
  TpDat d{};
  d.dirs = 0xFF;
  d.name = L"Nord";
  ASSERT_EQ(SetTpDat(10, 100, 0, &d), 0);
  AddEvent(13, 10, 100, 0, 0, 0, 0, 3600);
  AddEvent(13, 10, 100, 0, 0, 0, 0, 7200);
  // Matches on ref 3600: that kind 13 entry goes and the new one is appended, so the 7200 entry
  // moves up to index 0.
  EXPECT_EQ(AddEvent(26, 10, 100, 0, 0, 0, 0, 3600), EVA_STORED);
  ASSERT_EQ(GetEventCount(), 2);
  EXPECT_EQ(GetEvent(0)->ref, 7200u);
  EXPECT_EQ(GetEvent(1)->kind, 26u);
  EXPECT_EQ(AddEvent(26, 10, 100, 0, 0, 0, 0, 60), EVA_STORED) << "no kind-13 entry: simply added";
  EXPECT_EQ(GetEventCount(), 3);
}

TEST_F(EventTest, StopRule) {
  struct Case {
    int flags, reaction, result;
    bool stops;
  } cases[] = {
      {0, EVR_STOP, EVA_STORED, false},   {EVF_STOP_ALL, EVR_LOG, EVA_STORED, true},
      {EVF_STOP_REACTION, EVR_STOP, EVA_STORED, true}, {EVF_STOP_REACTION, EVR_LOG, EVA_STORED, false},
      {EVF_STOP_FULL, EVR_STOP, EVA_STORED, false},    {7, EVR_IGNORE, EVA_IGNORED, false},
  };
  for (const Case& c : cases) {
    // Kind 17 comes back at the same cell in each case and would count as a duplicate if the list
    // were kept.
    ClearEventList();
    SetRunMode(2);
    ASSERT_EQ(SetEventFlags(c.flags), 0);
    ASSERT_EQ(SetEventReaction(17, c.reaction), 0);
    EXPECT_EQ(Add(17), c.result) << c.flags << "/" << c.reaction;
    EXPECT_EQ(GetRunMode() == 0, c.stops) << c.flags << "/" << c.reaction;
  }
}

// A refused value leaves the old one in place. An unknown kind is answered with 1, a bad reaction
// with 2.
TEST_F(EventTest, SettersRefuseValuesOutOfRange) {
  EXPECT_EQ(SetEventFlags(8), 1);
  EXPECT_EQ(GetEventFlags(), 0);
  EXPECT_EQ(SetEventReaction(0, 1), 1);
  EXPECT_EQ(SetEventReaction(30, 1), 1);
  EXPECT_EQ(SetEventReaction(5, 3), 2);
  EXPECT_EQ(GetEventReaction(5), EVR_LOG);
  EXPECT_EQ(GetEventReaction(30), 0);
  EXPECT_EQ(Add(30), EVA_IGNORED);
}

TEST_F(EventTest, FormatEventText) {
  std::wstring t;
  EXPECT_EQ(Text(26, 1, 0, 0, -1, &t), L"??:??:?? " + K(26));
  EXPECT_EQ(t, L"??:??:??");
  // The escapes matter before the closing parenthesis, where two plain question marks would begin
  // a trigraph for a square bracket.
  EXPECT_EQ(Text(26, 1, 0, 0, -1), L"?\?:?\?:?\? " + K(26) + L" (?\?:?\?)");
  // A departure before midnight seen just after it: the delay is never negative.
  EXPECT_EQ(Text(26, 0, 5, 0, 86100, &t), L" 0:10:00 " + K(26));
  EXPECT_EQ(t, L"23:55:00");
  EXPECT_EQ(Text(26, 1, 0, 30, 3600), L" 0:00:30 " + K(26) + L" ( 1:00)");
  // 3630 - 3601 = 29 s late. The departure shows its seconds only when they are not zero, unlike
  // 3600 above.
  EXPECT_EQ(Text(26, 1, 0, 30, 3601), L" 0:00:29 " + K(26) + L" ( 1:00:01)");
  EXPECT_EQ(Text(17, 0, 0, 0, 3725), K(17) + L" 1:02:05 ");
  EXPECT_EQ(Text(13, 0, 0, 0, 0), K(13) + L"???");
  TpDat d{};
  d.dirs = 0xFF;
  d.name = L"  Nord";
  ASSERT_EQ(SetTpDat(3, 100, 0, &d), 0);
  EXPECT_EQ(Text(13, 0, 0, 0, 0), K(13) + L"Nord");
  EXPECT_EQ(Text(1, 0, 0, 0, 0), K(1) + L" ???");
  // A kind without a text of its own falls back to the text of kind 0.
  EXPECT_EQ(Text(45, 0, 0, 0, 0), K(0));
}

TEST_F(EventTest, BlocksMoveAndPurgeEntries) {
  AddEvent(5, 5, 5, 0, 0, 0, 0, 0);
  AddEvent(5, 50, 50, -1, 0, 0, 0, 0);
  AddEvent(6, 7, 5, 0, 0, 0, 0, 0);
  // The box covers x 0 to 6, y 0 to 10 and levels -4 to 0, so the entry at x 7 stays where it is.
  MoveEventBlock(0, 0, -4, 6, 10, 0, -10, 0, 0);  // pushes (5, 5) off the layout
  ASSERT_EQ(GetEventCount(), 2);
  EXPECT_EQ(GetEvent(0)->x, 50u);
  // Both entries lie in the box: one goes to x 7 + 3 = 10 on level -1, the other from level -1 to
  // -2.
  MoveEventBlock(0, 0, -4, 60, 60, 0, 3, 0, -1);
  EXPECT_EQ(GetEvent(1)->x, 10u);
  EXPECT_EQ(GetEvent(1)->z, -1);
  EXPECT_EQ(GetEventCount(), 2);
  MoveEventBlock(0, 0, -4, 60, 60, 0, 0, 0, -4);  // below level -4
  EXPECT_EQ(GetEventCount(), 0);
  AddEvent(5, 5, 5, 0, 0, 0, 0, 0);
  AddEvent(5, 50, 50, 0, 0, 0, 0, 0);
  DelEventBlock(40, 40, -4, 60, 60, 0);
  ASSERT_EQ(GetEventCount(), 1);
  EXPECT_EQ(GetEvent(0)->x, 5u);
  DelEvent(5, 1);  // beyond the count: nothing
  EXPECT_EQ(GetEventCount(), 1);
}

}  // namespace
