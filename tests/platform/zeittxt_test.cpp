// Typed times and weekday sets: reading them with and without a time separator, and writing them back.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "platform/zeittxt.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

namespace {

uint32_t WT(uint32_t days, uint32_t h, uint32_t m, uint32_t s = 0) { return days << 24 | h << 16 | m << 8 | s; }
const uint32_t kAll = 127, kMon = 1, kTue = 2, kWed = 4, kFri = 16, kSat = 32, kSun = 64;

class ZeitTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GetZeitTrennz();
    SetZeitTrennz(L':');
  }
  void TearDown() override { SetZeitTrennz(saved_); }

  wchar_t saved_ = L':';
};

TEST_F(ZeitTxt, ReadsTimesAndWeekdays) {
  static const struct {
    const wchar_t* text;
    int withSec;
    int want;
    uint32_t time;
  } kCases[] = {
      {L"12:30", 0, 0, WT(kAll, 12, 30)},
      {L"  12", 0, 0, WT(kAll, 0, 12)},  // one number is minutes
      {L"7:05:30", 1, 0, WT(kAll, 7, 5, 30)},
      {L"7:05:30", 0, 0, WT(kAll, 7, 5)},  // seconds not asked: not read
      {L"Mon:8:00", 0, 0, WT(kMon, 8, 0)},
      {L"mON:8:00", 0, 0, WT(kMon, 8, 0)},
      {L"Monday:8:00", 0, 0, WT(kMon, 8, 0)},  // the second set of names
      {L"Mon+Wed:7:05:30", 1, 0, WT(kMon | kWed, 7, 5, 30)},
      {L"Mon", 0, -1, WT(kMon, 0, 0)},
      {L"Sat-Mon", 0, -1, WT(kSat | kSun | kMon, 0, 0)},
      {L"Mon-Mon", 0, -1, WT(kMon, 0, 0)},
      {L"Mon+Mon", 0, -1, WT(kMon, 0, 0)},
      {L"Fri - Sun", 0, -1, WT(kFri | kSat | kSun, 0, 0)},
      {L"Sun:24:00", 0, 0, WT(kMon, 0, 0)},  // midnight of the next day
      {L"Sat+Sun:24:00", 0, 0, WT(kSun | kMon, 0, 0)},
      {L"24:00", 0, 0, WT(kAll, 0, 0)},
  };
  for (const auto& c : kCases) {
    uint32_t t = 0xDEAD;
    EXPECT_EQ(ParseZeit(c.text, nullptr, nullptr, c.withSec, 0, nullptr, &t), c.want) << c.text;
    EXPECT_EQ(t, c.time) << c.text;
  }
}

TEST_F(ZeitTxt, ReadsDigitsWithoutSeparator) {
  SetZeitTrennz(0);
  static const struct {
    const wchar_t* text;
    int withSec;
    uint32_t time;
  } kCases[] = {
      {L"1230", 0, WT(kAll, 12, 30)},
      {L"123045", 1, WT(kAll, 12, 30, 45)},
      {L"12", 0, WT(kAll, 0, 12)},
      {L"Mon0800", 0, WT(kMon, 8, 0)},  // the day name ends at the first digit
      {L"Mon+Tue 0800", 0, WT(kMon | kTue, 8, 0)},
  };
  for (const auto& c : kCases) {
    uint32_t t = 0;
    EXPECT_EQ(ParseZeit(c.text, nullptr, nullptr, c.withSec, 0, nullptr, &t), 0) << c.text;
    EXPECT_EQ(t, c.time) << c.text;
  }
}

TEST_F(ZeitTxt, FieldMode) {
  uint32_t t = 0;
  EXPECT_EQ(ParseZeit(L"12", L"30", nullptr, 0, 0, nullptr, &t), 0);
  EXPECT_EQ(t, WT(kAll, 12, 30));
  EXPECT_EQ(ParseZeit(L"12", L"30", L"45", 1, 0, nullptr, &t), 0);
  EXPECT_EQ(t, WT(kAll, 12, 30, 45));
  EXPECT_EQ(ParseZeit(L"12", L"30", L"", 1, 0, nullptr, &t), 0);  // an empty second field counts 0
  EXPECT_EQ(t, WT(kAll, 12, 30));
}

TEST_F(ZeitTxt, EndPositions) {
  uint32_t t;
  int end = -1, raw = -1;
  EXPECT_EQ(ParseZeitEx(L"8:00-9:00", nullptr, nullptr, 0, 0, &end, &t, nullptr, &raw), 0);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(raw, 4);
  // The end position steps over what is not a stop character; the raw end does not.
  EXPECT_EQ(ParseZeitEx(L"8:00 xy+9", nullptr, nullptr, 0, 0, &end, &t, nullptr, &raw), 0);
  EXPECT_EQ(end, 7);
  EXPECT_EQ(raw, 4);
  EXPECT_EQ(ParseZeitEx(L"Mon,x", nullptr, nullptr, 0, 0, &end, &t, nullptr, &raw), -1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(raw, 3);
}

TEST_F(ZeitTxt, FaultsGiveTheirMessageAndPosition) {
  static const struct {
    const wchar_t* text;
    const wchar_t* minField;
    int withSec;
    int want, no, pos;
  } kCases[] = {
      {L"25:00", nullptr, 0, 1, 342, 0},
      {L"Mon: 8:61", nullptr, 0, 2, 344, 4},
      {L"8:00:61", nullptr, 1, 3, 348, 0},
      {L"24:01", nullptr, 0, 2, 345, 0},
      {L"Xyz:8:00", nullptr, 0, 1, 819, 0},
      {L"  Mon+Xyz:8:00", nullptr, 0, 1, 819, 6},
      {L"Mon;Tue", nullptr, 0, 1, 875, 3},
      {L"x", L"30", 0, 1, 341, 0},
      {L"12", L"", 0, 2, 343, 0},  // field mode with an empty minute field
  };
  for (const auto& c : kCases) {
    TextMsg m;
    ClearTextMsg(&m);
    uint32_t t = 0xDEAD;
    EXPECT_EQ(ParseZeitEx(c.text, c.minField, nullptr, c.withSec, 1, nullptr, &t, &m, nullptr), c.want) << c.text;
    EXPECT_EQ(m.no, c.no) << c.text;
    EXPECT_EQ(m.pos, c.pos) << c.text;
    EXPECT_NE(m.text[0], 0) << c.text;
    EXPECT_EQ(t, 0xDEADu) << c.text;  // nothing written on a failure
  }
  TextMsg m;
  ClearTextMsg(&m);
  EXPECT_EQ(ParseWochentageEx(L"Mon;Tue", nullptr, 1, &m), 0);
  EXPECT_EQ(m.no, 875);
  EXPECT_EQ(std::wstring(m.text).find(L"\";Tue\""), std::wstring(m.text).size() - 6);
  EXPECT_EQ(std::wstring(m.text).find(GetText(21084)), 0u);
  // A time after the days without the separator: the message says the ':' is missing, not how days join.
  ClearTextMsg(&m);
  EXPECT_EQ(ParseZeitEx(L"Mon-Fri 1:30", nullptr, nullptr, 0, 1, nullptr, nullptr, &m, nullptr), 1);
  EXPECT_EQ(m.no, 875);
  EXPECT_EQ(m.pos, 8);
  EXPECT_EQ(std::wstring(m.text), std::wstring(GetText(21096)) + L": \"1:30\"");
  ClearTextMsg(&m);
  EXPECT_EQ(ParseWochentagEx(L"Mon", 1, &m), 1);
  EXPECT_EQ(m.no, 0);  // a success keeps no message
}

TEST_F(ZeitTxt, ShowsItsBoxWhenNotKept) {
  BoxWatcher watcher(IDOK);
  EXPECT_EQ(ParseWochentag(L"Xyz", 1), 0);
  auto seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"819"), std::wstring::npos);
  EXPECT_NE(seen[0].text.find(L"\"Xyz\""), std::wstring::npos);
}

TEST_F(ZeitTxt, WeekdayNames) {
  wchar_t buf[100];
  static const struct {
    uint32_t set;
    const wchar_t* text;
  } kCases[] = {
      {0, L""},
      {kAll, L"every day"},
      {kMon | kTue | 8 | kFri | kSat, L"Monday+Tuesday+Thursday-Saturday"},
      {kAll & ~kSun, L"Monday-Saturday"},
      {kSat | kSun | kMon, L"Monday+Saturday+Sunday"},
      {kWed, L"Wednesday"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WochentageText(c.set, buf, 100), 0);
    EXPECT_STREQ(buf, c.text);
    int used = 0;
    if (c.set && c.set != kAll) {
      EXPECT_EQ(ParseWochentage(buf, &used, 0), int(c.set)) << c.text;  // the long names read back
      EXPECT_EQ(used, int(wcslen(buf)));
    }
  }
  // "Monday+Tuesday" needs 15 characters: 15 fit, 14 do not (and leave the buffer empty).
  EXPECT_EQ(WochentageText(kMon | kTue, buf, 15), 0);
  EXPECT_STREQ(buf, L"Monday+Tuesday");
  EXPECT_EQ(WochentageText(kMon | kTue, buf, 14), 1);
  EXPECT_STREQ(buf, L"");
  EXPECT_EQ(WochentageText(kAll, buf, 9), 1);
  EXPECT_EQ(WochentageText(kMon, buf, 1), 1);
}

TEST_F(ZeitTxt, TimeMaskTexts) {
  wchar_t buf[60];
  static const struct {
    uint32_t time;
    int flags;
    const wchar_t* text;
  } kCases[] = {
      {WT(kMon | kWed, 7, 5, 30), 0, L"Mon+Wed:7:05:30"},
      {WT(kMon | kWed, 7, 5, 30), 3, L"Mon+Wed:07:05"},
      {WT(kMon | kWed, 7, 5, 30), 8, L"Mon+Wed"},
      {WT(kAll, 18, 0), 0, L"18:00"},
      {WT(kAll, 18, 0), 4, L"Daily:18:00"},
      {WT(0, 9, 15), 0, L"9:15"},
      {WT(kMon | kTue | kWed | 8, 23, 59, 0), 0, L"Mon-Thu:23:59"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TimeMaskText(c.time, buf, 60, c.flags), 0);
    EXPECT_STREQ(buf, c.text);
  }
  // Every text without flag 8 reads back as the same time.
  for (const auto& c : kCases) {
    if (c.flags & 8 || (c.time >> 24) == 0) continue;
    TimeMaskText(c.time, buf, 60, 0);
    uint32_t t = 0;
    EXPECT_EQ(ParseZeit(buf, nullptr, nullptr, 1, 0, nullptr, &t), 0) << buf;
    EXPECT_EQ(t, c.time) << buf;
  }
  SetZeitTrennz(0);
  EXPECT_EQ(TimeMaskText(WT(kMon, 7, 5, 30), buf, 60, 0), 0);
  EXPECT_STREQ(buf, L"Mon070530");
  EXPECT_EQ(ParseWochentag(buf, 0), 1);
  SetZeitTrennz(L':');
  // 16 + 4 + 3 characters and the reserve of 6 do not fit into 25: the buffer keeps its text.
  wcscpy(buf, L"old");
  EXPECT_EQ(TimeMaskText(WT(kMon | kWed | kFri | kSun, 7, 5, 30), buf, 25, 0), 1);
  EXPECT_STREQ(buf, L"old");
  EXPECT_EQ(TimeMaskText(WT(kMon | kWed | kFri | kSun, 7, 5, 30), buf, 29, 0), 0);
}

}  // namespace

// The day part alone (flag 8): day names end without the separator, the every-day word (flag 4) keeps it.
TEST_F(ZeitTxt, DayPartAloneKeepsTheSeparatorOnlyAfterTheEveryDayWord) {
  wchar_t buf[60];
  EXPECT_EQ(TimeMaskText(WT(kMon | kWed, 7, 5, 30), buf, 60, 8), 0);
  EXPECT_STREQ(buf, L"Mon+Wed");
  EXPECT_EQ(TimeMaskText(WT(kAll, 18, 0), buf, 60, 8 | 4), 0);
  EXPECT_STREQ(buf, L"Daily:");
  EXPECT_EQ(TimeMaskText(WT(kAll, 18, 0), buf, 60, 8), 0);
  EXPECT_STREQ(buf, L"");
  SetZeitTrennz(0);
  EXPECT_EQ(TimeMaskText(WT(kAll, 18, 0), buf, 60, 8 | 4), 0);
  EXPECT_STREQ(buf, L"Daily");
}
