// Weekly timetables as text: hour rows to day bytes and back, grouping of equal days, the schedule list,
// and the property copy of Tp, Dwx and signal installation properties through the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "network/timetab.h"
#include "platform/chunkstream.h"
#include "platform/clipbrd.h"
#include "platform/file_fixture.h"
#include "platform/fullday.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "platform/weektime.h"
#include "platform/zeittxt.h"
#include "shell/startup.h"
#include "ui/wndslots.h"

namespace {

typedef std::vector<unsigned char> Bytes;

struct Box {
  int no;
  std::wstring text;
};
std::vector<Box> gBoxes;

// Takes the place of the real box: nothing is shown, the caller always gets MSG_OK, and the
// message number is the help id less 50000, so 50863 is recorded as 863.
int RecordBox(HWND, const wchar_t* text, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back({helpId - 50000, text});
  return MSG_OK;
}

/** 24 hour rows, all empty but the given ones. */
struct Rows {
  // Only the first character of each row is cleared and the rest of the array stays uninitialised,
  // so rows may be read only as terminated strings. The texts given must fit a row, since wcscpy
  // checks nothing.
  std::unique_ptr<DayRow[]> r{new DayRow[DAY_ROWS]};
  Rows(std::initializer_list<std::pair<int, const wchar_t*>> set = {}) {
    for (int h = 0; h < DAY_ROWS; h++) r[h][0] = 0;
    for (const auto& s : set) wcscpy(r[s.first], s.second);
  }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> t;
    for (int h = 0; h < DAY_ROWS; h++) t.push_back(r[h]);
    return t;
  }
};

/** Seven empty day slots. */
Bytes EmptyWeek() {
  Bytes slots(size_t(7) * SAZEIT_SLOT);
  const Bytes empty = {127, 255, 0};
  SaZeitSplit(empty.data(), slots.data());
  return slots;
}

Bytes SlotBytes(const Bytes& slots, int day) {
  // Days count from 1, slots from 0. The copy stops at SaZeitLen, so bytes left behind the end of
  // a schedule do not enter a comparison.
  const unsigned char* s = &slots[size_t(day - 1) * SAZEIT_SLOT];
  return Bytes(s, s + SaZeitLen(s));
}

class TimeTab : public ::testing::Test {
 protected:
  // The separator and the box hooks outlive a single test, so TearDown writes the saved separator
  // back and has InstallLayerHooks replace RecordBox.
  void SetUp() override {
    sep_ = GetZeitTrennz();
    SetZeitTrennz(L':');
    gBoxes.clear();
    SetMsgBoxHooks(RecordBox, nullptr);
  }
  void TearDown() override {
    SetZeitTrennz(sep_);
    InstallLayerHooks();
  }
  wchar_t sep_ = 0;
};

const wchar_t kMark = L'?';

TEST_F(TimeTab, MarkerCharacter) { EXPECT_EQ(ListSepChar(), kMark); }

TEST_F(TimeTab, RowsToDayBytes) {
  const std::vector<std::pair<int, const wchar_t*>> allStars = [] {
    std::vector<std::pair<int, const wchar_t*>> v{{0, L"5,35"}};
    for (int h = 1; h < 24; h++) v.push_back({h, L"*"});
    return v;
  }();
  struct Case {
    const char* what;
    // "*" repeats the row above and "#" the row two above: in row 9 it takes row 7, in row 2 it
    // takes row 0 across the empty row 1. That is why "*" fails in row 0, and "#" fails in row 1
    // even though row 0 has an entry.
    std::vector<std::pair<int, const wchar_t*>> rows;
    // How the marker "?" is treated: 1 stores it as bit 0x40 of the entry, -1 reads and drops it,
    // 0 refuses it with DRF_MARKER.
    int mode;
    wchar_t sep;
    int result;
    // The day mask comes first. Each group of equal hours then has its hour, 0x80 | last hour if
    // it spans several, the minutes and a closing 254; 255 ends the entries of these days and 0
    // the schedule. Seconds follow their minute as 0x80 | second, so "15:10, 15:20" is 15, 0x8A,
    // 0x94, while a plain 15 before 15:10 is written as 15, 0x80.
    Bytes bytes;  // with result 0
    int bad;      // else: the bad row, the box and what it shows after the hour
    int box;
    // Box 864 shows the text it could not read padded on the left to six characters: "x5" appears
    // as four blanks and x5.
    std::wstring shows;
  } kCases[] = {
      {"one entry over the day", allStars, 1, L':', 0, {127, 0, 0x80 | 23, 5, 35, 254, 255, 0}},
      {"seconds in one minute", {{7, L" 15:10, 15:20 "}}, 1, L':', 0, {127, 7, 15, 0x8A, 0x94, 254, 255, 0}},
      {"a minute, then seconds in it", {{7, L"15,15:10"}}, 1, L':', 0, {127, 7, 15, 0x80, 0x8A, 254, 255, 0}},
      {"mmss without separator", {{7, L"1510?"}}, 1, 0, 0, {127, 7, 15, 0x80 | 0x40 | 10, 254, 255, 0}},
      {"Tp marker", {{3, L"10 ? ,20"}}, 1, L':', 0, {127, 3, 0x4A, 20, 254, 255, 0}},
      {"marker ignored", {{3, L"10?"}}, -1, L':', 0, {127, 3, 10, 254, 255, 0}},
      {"equal rows widen", {{7, L"5,35"}, {8, L"5,35"}, {9, L"# "}}, 1, L':', 0, {127, 7, 0x89, 5, 35, 254, 255, 0}},
      {"an empty row parts them", {{0, L"1"}, {2, L"#"}}, 1, L':', 0, {127, 0, 1, 254, 2, 1, 254, 255, 0}},
      {"a final comma", {{4, L"5,"}}, 1, L':', 0, {127, 4, 5, 254, 255, 0}},
      {"nothing", {}, 1, L':', 0, {127, 255, 0}},
      {"signal marker", {{3, L"10?"}}, 0, L':', DRF_MARKER, {}, 3, 865, L"\"10:00\""},
      {"falling", {{5, L"30,15"}}, 1, L':', DRF_ORDER, {}, 5, 863, L"\"30,15\""},
      {"twice", {{5, L"15,15"}}, 1, L':', DRF_ORDER, {}, 5, 863, L"\"15,15\""},
      {"minute 75", {{2, L"75"}}, 1, L':', DRF_MINUTE, {}, 2, 862, L"\"75\""},
      {"negative minute", {{2, L"-5"}}, 1, L':', DRF_MINUTE, {}, 2, 862, L"\"-5\""},
      {"seconds 75", {{2, L"10:75"}}, 1, L':', DRF_SECOND, {}, 2, 780, L"\"10:75\""},
      {"'*' in row 0", {{0, L"*"}}, 1, L':', DRF_REF, {}, 0, 861, L""},
      {"'#' in row 1", {{0, L"5"}, {1, L"#"}}, 1, L':', DRF_REF, {}, 1, 861, L""},
      {"a comma and blanks", {{6, L"5, "}}, 1, L':', DRF_NO_TIME, {}, 6, 864, L"\"      \""},
      {"no time", {{6, L"x5"}}, 1, L':', DRF_NO_TIME, {}, 6, 864, L"\"    x5\""},
  };
  for (const Case& c : kCases) {
    SetZeitTrennz(c.sep);
    Rows rows;
    for (const auto& s : c.rows) wcscpy(rows.r[s.first], s.second);
    Bytes out(SAZEIT_SLOT, 0xEE);
    int bad = -1, count = -1;
    gBoxes.clear();
    EXPECT_EQ(ParseDayRows(rows.r.get(), &bad, out.data(), c.mode, &count), c.result) << c.what;
    if (c.result == 0) {
      ASSERT_GE(count, 3) << c.what;
      EXPECT_EQ(Bytes(out.begin(), out.begin() + count), c.bytes) << c.what;
      EXPECT_TRUE(gBoxes.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(bad, c.bad) << c.what;
    ASSERT_EQ(gBoxes.size(), 1u) << c.what;
    EXPECT_EQ(gBoxes[0].no, c.box) << c.what;
    if (c.box == 861) {
      EXPECT_EQ(gBoxes[0].text, GetText(21006)) << c.what;
    } else {
      // Apart from 861 with its one fixed text, a box is composed of text 21001, the row, the
      // reason and the entry. For "30,15" in row 5 that is text 21001, " 5: ", text 21008, ": "
      // and the quoted entry.
      const TextId what = c.box == 862 ? 21007 : c.box == 863 ? 21008 : c.box == 865 ? 21009 : c.box == 780 ? 21072 : 8006;
      EXPECT_EQ(gBoxes[0].text, std::wstring(GetText(21001)) + L" " + std::to_wstring(c.bad) + L": " + GetText(what) +
                                    L": " + c.shows)
          << c.what;
    }
  }
}

TEST_F(TimeTab, UnpackWritesEveryHourOfARange) {
  Bytes slots = EmptyWeek();
  const Bytes day = {4, 7, 0x89, 5, 35, 254, 12, 15, 0x80, 0xCA, 0x40 | 30, 254, 255, 0};
  memcpy(&slots[3 * SAZEIT_SLOT], day.data(), day.size());
  DayRow rows[DAY_ROWS];
  // The result counts the entries over all hours: 2 in each of the hours 7, 8 and 9 and 3 in hour
  // 12 make 9. A range comes back as its full text in every row, not as "*".
  EXPECT_EQ(UnpackDayTimetable(slots.data(), 4, rows), 9);
  for (int h = 0; h < DAY_ROWS; h++) {
    std::wstring want = h >= 7 && h <= 9 ? L"5,35" : h == 12 ? L"15,15:10?,30?" : L"";
    EXPECT_EQ(std::wstring(rows[h]), want) << h;
  }
  SetZeitTrennz(0);
  EXPECT_EQ(UnpackDayTimetable(slots.data(), 4, rows), 9);
  EXPECT_STREQ(rows[12], L"15,1510?,30?");
  EXPECT_EQ(UnpackDayTimetable(slots.data(), 8, rows), 0);
  EXPECT_STREQ(rows[7], L"");
}

TEST_F(TimeTab, GroupsOfEqualDays) {
  Bytes slots = EmptyWeek();
  Rows weekday({{6, L"10,40"}}), saturday({{8, L"0"}}), sunday({{9, L"0?"}});
  int bad;
  ASSERT_EQ(PackDayTimetable(weekday.r.get(), 31, &bad, 1, slots.data()), 0);
  ASSERT_EQ(PackDayTimetable(saturday.r.get(), 32, &bad, 1, slots.data()), 0);
  ASSERT_EQ(PackDayTimetable(sunday.r.get(), 64, &bad, 1, slots.data()), 0);
  // A mask of several days is packed into each day's own slot, whose first byte holds only the bit
  // of that day, not the 31 that was passed.
  for (int d = 1; d <= 7; d++) EXPECT_EQ(slots[size_t(d - 1) * SAZEIT_SLOT], 1 << (d - 1));
  int masks[7];
  EXPECT_EQ(FindDayGroup(slots.data(), masks, 3), 0);
  // A group's mask stands at the index of its first day and its other days hold 0, so days 1 to 5
  // give 31, 0, 0, 0, 0. The return value is the index of the group that holds the day asked for:
  // 0 for day 3, 6 for day 7, and -1 for day 0, which does not exist.
  EXPECT_EQ(std::vector<int>(masks, masks + 7), (std::vector<int>{31, 0, 0, 0, 0, 32, 64}));
  EXPECT_EQ(FindDayGroup(slots.data(), masks, 7), 6);
  EXPECT_EQ(FindDayGroup(slots.data(), masks, 0), -1);
  EXPECT_EQ(DayGroupMask(slots.data(), 2), 31);
  EXPECT_EQ(DayGroupMask(slots.data(), 6), 32);
  // The merged schedule keeps the three groups.
  Bytes merged(size_t(7) * SAZEIT_SLOT);
  int n = SaZeitMerge(slots.data(), merged.data());
  EXPECT_EQ(Bytes(merged.begin(), merged.begin() + n),
            (Bytes{31, 6, 10, 40, 254, 255, 32, 8, 0, 254, 255, 64, 9, 0x40, 254, 255, 0}));
}

TEST_F(TimeTab, PackAndUnpackAWeek) {
  Bytes slots = EmptyWeek();
  std::vector<Rows> week;
  for (int d = 1; d <= 7; d++) {
    week.emplace_back();
    Rows& w = week.back();
    wcscpy(w.r[0], L"5,35");
    wcscpy(w.r[1], L"5,35");  // joins hour 0
    // Hour d differs from day to day, so a mix-up of slots would show. On day 1 this replaces the
    // row written just above, and hour 0 then stands alone.
    wcscpy(w.r[d], (L"1,2:30?," + std::to_wstring(10 + d) + L"?,59:59").c_str());
    wcscpy(w.r[23], L"0,0:01,0:02?");
    int bad;
    ASSERT_EQ(PackDayTimetable(w.r.get(), 1 << (d - 1), &bad, 1, slots.data()), 0) << d;
  }
  for (int d = 1; d <= 7; d++) {
    Rows back;
    UnpackDayTimetable(slots.data(), d, back.r.get());
    EXPECT_EQ(back.Texts(), week[size_t(d - 1)].Texts()) << d;
    EXPECT_GT(SaZeitCheck(SlotBytes(slots, d).data(), SAZEIT_SLOT), 0) << d;
  }
  // A failed day leaves every slot as it was; an empty mask does nothing.
  Bytes before = slots;
  Rows broken({{4, L"9,8"}});
  int bad = -1;
  EXPECT_EQ(PackDayTimetable(broken.r.get(), 127, &bad, 1, slots.data()), DRF_ORDER);
  EXPECT_EQ(bad, 4);
  EXPECT_EQ(PackDayTimetable(broken.r.get(), 0, &bad, 1, slots.data()), 0);
  EXPECT_TRUE(slots == before);
}

TEST_F(TimeTab, TheLargestDayStaysWithinItsRows) {
  for (wchar_t sep : {L':', L'\0'}) {
    SetZeitTrennz(sep);
    Bytes slots = EmptyWeek();
    Bytes full = FullDay(1);
    ASSERT_EQ(int(full.size()), SAZEIT_SLOT);
    memcpy(slots.data(), full.data(), full.size());
    Rows rows;
    int n = UnpackDayTimetable(slots.data(), 1, rows.r.get());
    EXPECT_GT(n, 24 * 60);
    for (int h = 0; h < DAY_ROWS; h++) {
      // wcsnlen stops at DAY_ROW_CAP, so a row without a terminator fails the check here instead
      // of being read past its end.
      size_t len = wcsnlen(rows.r[h], DAY_ROW_CAP);
      EXPECT_LT(len, size_t(DAY_ROW_CAP)) << h;
      EXPECT_GE(len, size_t(480)) << h;  // filled up to the stop
    }
    // What the rows hold packs and unpacks to the same rows.
    int bad;
    // The round trip starts from the rows, not from the bytes of FullDay, because a row is filled
    // only up to its stop. Packed into day 2, the rows must give the same count and the same texts
    // again.
    ASSERT_EQ(PackDayTimetable(rows.r.get(), 2, &bad, 1, slots.data()), 0);
    Rows again;
    EXPECT_EQ(UnpackDayTimetable(slots.data(), 2, again.r.get()), n);
    EXPECT_EQ(again.Texts(), rows.Texts());
  }
}

TEST_F(TimeTab, ScheduleList) {
  TempFolder t;
  // Days 1 to 5 have a range of hours and a single hour; days 6 and 7 (mask 96) have no entries,
  // for which the list prints text 21720. Unlike the timetable rows, the list writes minutes with
  // two digits: 5 becomes 05.
  const Bytes s = {31, 7, 0x89, 5, 0x40 | 35, 254, 12, 15, 0x8A, 0xD4, 254, 255, 96, 255, 0};
  ASSERT_EQ(FileOpenWrite(L"list.txt", FW_ANSI, DIR_DATA), 0);
  // The list goes to the file opened just before, which must be closed again before its bytes are
  // read back.
  EXPECT_EQ(SaZeitToList(s.data()), 0);
  ASSERT_EQ(FileCloseWrite(), 0);
  Bytes b = t.Get(L"list.txt");
  wchar_t days[2][160];
  WochentageText(31, days[0], 160);
  WochentageText(96, days[1], 160);
  std::wstring want = std::wstring(days[0]) + L"\r\n 7- 9: 05,35?\r\n   12: 15:10,15:20?\r\n" + days[1] + L"\r\n" +
                      GetText(21720) + L"\r\n";
  EXPECT_EQ(std::string(b.begin(), b.end()), std::string(want.begin(), want.end()));
}

//--- Property copy through the clipboard, reached through a main window of the test's own.

class ObjProps : public TimeTab {
 protected:
  void SetUp() override {
    TimeTab::SetUp();
    saved_ = hMainWnd;
    hMainWnd = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(hMainWnd, nullptr);
    tp_ = EmptyWeek();
    // The week has hours 6 and 7 alike on days 1 to 5, nothing on day 6 and one entry with seconds
    // on day 7, so copying and pasting meet a joined range, an empty day and markers.
    Rows mon({{6, L"10,40?"}, {7, L"*"}}), sun({{9, L"0:30?"}});
    int bad;
    ASSERT_EQ(PackDayTimetable(mon.r.get(), 31, &bad, 1, tp_.data()), 0);
    ASSERT_EQ(PackDayTimetable(sun.r.get(), 64, &bad, 1, tp_.data()), 0);
  }
  void TearDown() override {
    // The clipboard is cleared while the test's window still exists; only then is the window
    // destroyed and the former handle put back.
    ClearCopy(1);
    NuDestroyWindow(hMainWnd);
    hMainWnd = saved_;
    TimeTab::TearDown();
  }
  /** The lines of the clipboard's typed text and its data type. */
  static std::vector<std::wstring> ClipLines(int* type) {
    *type = StartPaste(nullptr, 0);
    std::vector<std::wstring> lines;
    wchar_t buf[DAY_ROW_CAP];
    while (GetPasteLine(DAY_ROW_CAP, buf) <= 1) lines.push_back(buf);
    return lines;
  }
  /** Puts a typed text of the given lines on the clipboard. */
  static void PutClip(int type, const std::vector<std::wstring>& lines) {
    ASSERT_EQ(StartCopy(type), 0);
    for (const auto& l : lines) ASSERT_EQ(PutCopyLine(l.c_str()), 0);
    ASSERT_EQ(EndCopy(), 0);
  }
  HWND saved_ = nullptr;
  Bytes tp_;
};

TEST_F(ObjProps, DwxCopyWritesNoRows) {
  ASSERT_EQ(CopyObjProps(PROPS_DWX, L"Dx", L"7:\r\n  go", nullptr, tp_.data()), 0);
  int type;
  // The line break inside the condition is removed, so that it stays one clipboard line, and the
  // missing property becomes an empty line. The rows in tp_ are passed but not written.
  EXPECT_EQ(ClipLines(&type), (std::vector<std::wstring>{L"Dx", L"7:  go", L""}));
  EXPECT_EQ(type, PROPS_DWX);
  EXPECT_EQ(CopyObjProps(1, L"Dx", nullptr, nullptr, nullptr), 1);
}

TEST_F(ObjProps, TpCopyAndPasteRoundTrip) {
  ASSERT_EQ(CopyObjProps(PROPS_TP, L"Tp 1", L"1: A", L"extra", tp_.data()), 0);
  int type;
  std::vector<std::wstring> lines = ClipLines(&type);
  EXPECT_EQ(type, PROPS_TP);
  // Three lines for name, condition and property, then 24 rows a day: hour h of day d has the
  // index 3 + (d - 1) * 24 + h, so hour 9 of day 7 is at 156. Hour 7, entered as "*", is copied as
  // its full text.
  ASSERT_EQ(lines.size(), 3u + 7 * 24);
  EXPECT_EQ(lines[3 + 6], L"10,40?");
  EXPECT_EQ(lines[3 + 7], L"10,40?");
  EXPECT_EQ(lines[3 + 6 * 24 + 9], L"0:30?");
  ASSERT_EQ(CopyObjProps(PROPS_TP, L"Tp 1", L"1: A", L"extra", tp_.data()), 0);

  // Into a Tp point: everything.
  wchar_t name[32] = L"old", prop[32] = L"old", cond[64] = L"old";
  Bytes slots = EmptyWeek();
  EXPECT_EQ(PasteObjProps(PROPS_TP, name, 32, 32, prop, slots.data(), 64, cond), 0);
  EXPECT_STREQ(name, L"Tp 1");
  EXPECT_STREQ(cond, L"1: A");
  EXPECT_STREQ(prop, L"extra");
  for (int d = 1; d <= 7; d++) EXPECT_EQ(SlotBytes(slots, d), SlotBytes(tp_, d)) << d;

  // Into a signal installation: the condition and the rows, markers ignored; name and property kept.
  ASSERT_EQ(CopyObjProps(PROPS_TP, L"Tp 1", L"1: A", L"extra", tp_.data()), 0);
  wcscpy(name, L"old");
  wcscpy(prop, L"old");
  slots = EmptyWeek();
  EXPECT_EQ(PasteObjProps(PROPS_SIGANL, name, 32, 32, prop, slots.data(), 64, cond), 0);
  EXPECT_STREQ(name, L"old");
  EXPECT_STREQ(prop, L"old");
  // Only the markers are gone: 6, 0x87 still joins hours 6 and 7, while 40 has lost its 0x40. The
  // 0:30 of day 7 becomes minute 0, then 0x80 | 30.
  EXPECT_EQ(SlotBytes(slots, 1), (Bytes{1, 6, 0x87, 10, 40, 254, 255, 0}));
  EXPECT_EQ(SlotBytes(slots, 7), (Bytes{64, 9, 0, 0x80 | 30, 254, 255, 0}));
  EXPECT_TRUE(gBoxes.empty());
}

// Only a property copy is taken. For anything else the user is told what the clipboard holds, and nothing changes;
// a copy cut short changes nothing either.
TEST_F(ObjProps, APasteChangesNothingItCannotTake) {
  wchar_t name[32] = L"mine", prop[32] = L"mine", cond[64] = L"mine";
  const Bytes before = tp_;
  std::vector<std::wstring> cut = {L"Tp 2", L"cond", L"prop"};
  // 30 rows are day 1 and six hours of day 2, where 168 are needed. Even the complete day 1 must
  // not be taken.
  for (int i = 0; i < 30; i++) cut.push_back(L"1");
  const struct {
    const char* what;
    int type;  // 0: the clipboard emptied
    std::vector<std::wstring> lines;
    // 616 answers content that is no property copy, 609 a copy whose first line names another
    // version. The cut text has the right type and is refused without a box.
    std::vector<int> boxes;
  } kCases[] = {
      {"nothing", 0, {}, {616}},
      {"a block text", 8, {L"block", L"lines"}, {616}},
      {"plain text", 1, {L"Tp 1", L"1: A", L"extra"}, {616}},
      {"a copy of another version", 1, {L"QKZORV_COPY v=3870-0000 dtyp=T", L"Tp 1", L"1: A", L"extra"}, {609}},
      {"a Tp text cut short in its rows", PROPS_TP, cut, {}},
  };
  for (const auto& c : kCases) {
    if (c.type)
      PutClip(c.type, c.lines);
    else
      ASSERT_EQ(ClearCopy(1), 0);
    gBoxes.clear();
    EXPECT_EQ(PasteObjProps(PROPS_TP, name, 32, 32, prop, tp_.data(), 64, cond), -1) << c.what;
    std::vector<int> boxes;
    for (const Box& b : gBoxes) boxes.push_back(b.no);
    EXPECT_EQ(boxes, c.boxes) << c.what;
    EXPECT_STREQ(name, L"mine") << c.what;
    EXPECT_STREQ(prop, L"mine") << c.what;
    EXPECT_STREQ(cond, L"mine") << c.what;
    EXPECT_TRUE(tp_ == before) << c.what;
  }
}

TEST_F(ObjProps, ADayThatDoesNotParseKeepsItsEntries) {
  std::vector<std::wstring> text = {L"Tp 2", L"cond", L"prop"};
  for (int d = 1; d <= 7; d++)
    for (int h = 0; h < 24; h++) text.push_back(h == 3 ? (d == 2 ? L"20,10" : L"20") : L"");
  text.push_back(L"");  // the closing line, without which the last row would be taken for the end
  PutClip(PROPS_TP, text);
  wchar_t name[32] = L"", prop[32] = L"", cond[64] = L"";
  const Bytes before = tp_;
  // One bad day does not fail the paste: day 2, whose "20,10" falls, brings box 863 and keeps its
  // old slot, while the name and the other six days are taken and the result is still 0.
  EXPECT_EQ(PasteObjProps(PROPS_TP, name, 32, 32, prop, tp_.data(), 64, cond), 0);
  EXPECT_STREQ(name, L"Tp 2");
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].no, 863);
  EXPECT_EQ(SlotBytes(tp_, 2), SlotBytes(before, 2));
  for (int d : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(SlotBytes(tp_, d), (Bytes{(unsigned char)(1 << (d - 1)), 3, 20, 254, 255, 0})) << d;
  // A Dwx text into a Tp point: the condition only.
  PutClip(PROPS_DWX, {L"Dx", L"dwx cond", L"dwx prop", L""});
  // The slots are saved after the first paste, and name and prop still hold what it wrote, so the
  // checks below show that the Dwx text changes the condition alone.
  const Bytes now = tp_;
  EXPECT_EQ(PasteObjProps(PROPS_TP, name, 32, 32, prop, tp_.data(), 64, cond), 0);
  EXPECT_STREQ(name, L"Tp 2");
  EXPECT_STREQ(prop, L"prop");
  EXPECT_STREQ(cond, L"dwx cond");
  EXPECT_TRUE(tp_ == now);
}

}  // namespace
