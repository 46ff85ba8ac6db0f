// The general chunk "GENL": the new-layout defaults, its fields through a save and a load, and damaged chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "files/netfile_fix.h"
#include "views/viewrec.h"

namespace {

using namespace genl_at;

class Genl : public ::testing::Test {
 protected:
  void SetUp() override { NewLayout(); }
  void TearDown() override { NewLayout(); }

  static int Load(const Bytes& b) {
    return ReadWith(b, [] { return LoadGenl(NETFILE_VERSION); });
  }
};

TEST_F(Genl, NewLayoutDefaults) {
  int x, y, z;
  uint32_t alarm;
  wchar_t name[POSMARK_NAME_MAX + 1];
  SetPosMark(5, 1, 1, -1, L"x", 7);
  NewLayoutDefaults();
  GetPosMark(5, &x, &y, &z, name, &alarm);
  EXPECT_EQ(x, 32768);
  EXPECT_EQ(z, 0);
  EXPECT_STREQ(name, L"");
  EXPECT_EQ(alarm, 0u);
  EXPECT_EQ(GetNetScale(), 64);
  EXPECT_EQ(GetSpeedConst(), 7031250u);
  RasterGrid g;
  GetRasterGrid(&g);
  EXPECT_EQ(g.majorX, 64);
  EXPECT_EQ(g.minorY, 16);
  EXPECT_EQ(g.shown, 0);
  UhrState u;
  GetUhrState(&u);
  EXPECT_EQ(u.weekday, 1);
  EXPECT_EQ(u.alarmHour, 255);
  EXPECT_EQ(u.speed, 15);
  EXPECT_EQ(u.dayPhaseTimes[2], 0x121E);
  EXPECT_EQ(GetRandomSeed(), -1);
  EXPECT_EQ(BlockMode(3), 0);
  EXPECT_EQ(GetLoadedNetVer(), 0u);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_STREQ(GetCurNetFileName(), GetText(11060));
  wchar_t info[ALLG_LONG_LEN + 1];
  GetAllgInfo(1, info);
  EXPECT_STREQ(info, GetText(11062));
  EXPECT_EQ(GetAllgInfoLen(), (uint32_t)GetTextLen(11061));
}

TEST_F(Genl, NewLayoutWritesNoSeed) {
  Bytes b = WriteWith(SaveGenl);
  ASSERT_GT(b.size(), kScale + 4);
  EXPECT_EQ(GetU32(b, kFlags) & 32, 0u);
  EXPECT_EQ(GetU32(b, kScale), 64u);  // the scale follows the flags directly
  EXPECT_EQ(b[kGridShown], 'g');
  EXPECT_EQ(Load(b), 0);
  EXPECT_EQ(WriteWith(SaveGenl), b);
}

TEST_F(Genl, EveryFieldSurvivesSaveAndLoad) {
  BuildRichLayout();
  NetEmbedFiles(1);  // flag 128 (the rich layout's files are not on disk to be embedded)
  Bytes saved = WriteWith(SaveGenl);
  NewLayoutDefaults();  // the raster stays: its extent is part of the chunk
  ASSERT_EQ(Load(saved), 0);

  int x, y, z;
  uint32_t alarm;
  wchar_t name[POSMARK_NAME_MAX + 1];
  GetPosMark(7, &x, &y, &z, name, &alarm);
  EXPECT_EQ(x, 65535);
  EXPECT_EQ(z, -4);
  EXPECT_EQ(wcslen(name), 64u);
  GetPosMark(0, &x, &y, &z, name, &alarm);
  EXPECT_STREQ(name, L"Depot");
  EXPECT_EQ(alarm, 0x7F081E00u);
  GetStartPos(&x, &y, &z);
  EXPECT_EQ(y, 41000);
  EXPECT_EQ(z, -2);
  int c[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  EXPECT_EQ(c[0], 500);  // as set, not sorted
  EXPECT_EQ(c[3], 400);
  EXPECT_EQ(c[5], -3);
  EXPECT_EQ(BlockMode(3), 1);
  EXPECT_EQ(GetBauLinieParam(&y), 1234);
  EXPECT_EQ(y, -2);
  UhrState u;
  GetUhrState(&u);
  EXPECT_EQ(u.speed, 7);
  EXPECT_EQ(u.weekday, 3);
  EXPECT_EQ(u.second, 30);
  EXPECT_EQ(u.hundredths, 27);
  EXPECT_EQ(u.minuteCount, 123456u);
  EXPECT_EQ(u.alarmHour, 6);
  EXPECT_EQ(u.alarmDay, 2);
  EXPECT_EQ(u.alarmRepeat, 3);
  EXPECT_EQ(u.weekdayFrozen, 1);
  EXPECT_EQ(u.dayPhaseTimes[3], 0x0400);
  EXPECT_EQ(GetTagNachtOpt(), TN_DAYNIGHT | TN_DARK_BELOW);
  EXPECT_EQ(GetHgrShown(), 1);
  EXPECT_EQ(GetRandomSeed(), 4711);
  EXPECT_EQ(NetEmbedFiles(0), 1);
  EXPECT_EQ(GetNetPwFlag(), 1);
  EXPECT_EQ(GetNetScale(), 17);
  EXPECT_EQ(GetSpeedConst(), 450000000u / 17);
  RasterGrid g;
  GetRasterGrid(&g);
  EXPECT_EQ(g.originY, 200);
  EXPECT_EQ(g.minorY, 12);
  EXPECT_EQ(g.shown, 1);
  wchar_t file[DF_NAME_MAX + 1];
  GetUserSymFile(110, file);
  EXPECT_STREQ(file, L"bank110.uzg");
  GetUserElemFile(21, file);
  EXPECT_STREQ(file, L"elem21.uz1");
  GetUserElemFile(60, file);
  EXPECT_STREQ(file, L"elem60.uz1");
  GetGrSymFile(20, file);
  EXPECT_STREQ(file, L"sym20.uzg");
  GetFzgSetFile(100, file);
  EXPECT_EQ(wcslen(file), 259u);
  wchar_t info[ALLG_LONG_LEN + 1];
  GetAllgInfo(1, info);
  EXPECT_STREQ(info, L"Author \u00e9\u4e2d");
  GetAllgInfo(2, info);
  EXPECT_EQ(wcslen(info), 705u);
  EXPECT_EQ(GetAllgInfoLen(), 706u);
  EXPECT_EQ(WriteWith(SaveGenl), saved);
}

TEST_F(Genl, ViewIsClampedAndFollowsTheCursor) {
  // No window is active: the chunk carries window 0's view, here 40 by 30 cells.
  EditView* e = GetEditView(0);
  e->cellsX = 40, e->cellsY = 30;
  NewLayoutDefaults();
  EXPECT_EQ(e->originX, 32768 - 20);
  EXPECT_EQ(e->originY, 32768 - 15);
  EXPECT_EQ(e->cursorX, 32768);
  Bytes b = WriteWith(SaveGenl);
  EXPECT_EQ(GetU32(b, kScrollX), 32768u - 20);
  PutU32(b, kScrollX, 0xFFFFFFF0u);
  b[kCursor] = 0x10, b[kCursor + 1] = 0x27;  // cursor x 10000, left of the view
  b[kCursor + 6] = 0xFE;                      // level -2
  ASSERT_EQ(Load(b), 0);
  EXPECT_EQ(e->originX, 0x10000 - 40);  // the view ends at cell 65535
  EXPECT_EQ(e->cursorX, 10000);
  EXPECT_EQ(e->level, -2);
  // A cursor right of the view moves the view to it, half a view to its left.
  PutU32(b, kScrollX, 100);
  ASSERT_EQ(Load(b), 0);
  EXPECT_EQ(e->originX, 10000 - 20);
  // A cursor at the last column: centred, then kept from passing cell 65535; what is saved then
  // loads to the same view, and a save of that is the same chunk.
  PutU32(b, kScrollX, 30000);
  b[kCursor] = 0xFF, b[kCursor + 1] = 0xFF, b[kCursor + 2] = 0;
  ASSERT_EQ(Load(b), 0);
  EXPECT_EQ(e->originX, 0x10000 - 40);
  EXPECT_EQ(e->cursorX, 65535);
  const Bytes once = WriteWith(SaveGenl);
  ASSERT_EQ(Load(once), 0);
  EXPECT_EQ(WriteWith(SaveGenl), once);
  // The save follows the same rule: a view in hand beyond the last cell is written as it will load.
  e->originX = 65535;
  e->cursorX = 65535;
  EXPECT_EQ(GetU32(WriteWith(SaveGenl), kScrollX), 0x10000u - 40);
  e->cellsX = e->cellsY = 0;
}

TEST_F(Genl, DamagedFieldsAreRefused) {
  const Bytes good = WriteWith(SaveGenl);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;  // written as u32, or as one byte when byte is set
    bool byte;
    int want;
  };
  const Case kCases[] = {
      {"tag", 0, 'X', true, 3},
      {"201 position marks", kMarkCount, 201, false, 3},
      {"line end x none", kLineEnd, 0xFFFFFFFFu, false, 0},
      {"speed 20", kSpeed, 20, true, 0},
      {"hour 200", kWeekday + 1, 200, true, 3},
      {"hour 24", kWeekday + 1, 24, true, 3},
      {"minute 60", kWeekday + 2, 60, true, 3},
      {"second 60", kWeekday + 3, 60, true, 3},
      {"hundredths 100", kWeekday + 4, 1000, false, 3},
      {"hundredths 99", kWeekday + 4, 990, false, 0},
      {"alarm minute 60", kWeekday + 12, 60, true, 0},  // the alarm is off (hour 255): the minute is free
      {"alarm hour 24", kWeekday + 13, 24, true, 3},
      {"alarm weekday 8", kWeekday + 14, 8, true, 3},
      {"weekday 0 is repaired", kWeekday, 0, true, 0},
      {"negative alarm count", kAlarmCount, 0x80000000u, false, 3},
      {"scale 2", kScale, 2, false, 0},
      {"scale 90", kScale, 90, false, 0},
      {"grid shown letter", kGridShown, 'x', true, 3},
      {"111 user-symbol banks", kUserSymCount, 111, false, 3},
      // The lists without a fixed length: a count no 16-bit list could give is refused at once.
      {"2^31 user element graphics", kUserSymCount + 4 + 110 * 6, 0x80000000u, false, 3},
      {"65536 user element graphics", kUserSymCount + 4 + 110 * 6, 0x10000, false, 3},
  };
  for (const Case& c : kCases) {
    Bytes b = good;
    if (c.byte) b[c.at] = (unsigned char)c.value;
    else PutU32(b, c.at, c.value);
    EXPECT_EQ(Load(b), c.want) << c.what;
    NewLayout();
  }
  // An alarm at a set hour needs a minute of the hour.
  Bytes alarm = good;
  alarm[kWeekday + 13] = 6;
  alarm[kWeekday + 12] = 60;
  EXPECT_EQ(Load(alarm), 3);
  alarm[kWeekday + 12] = 59;
  EXPECT_EQ(Load(alarm), 0);
  NewLayout();
  UhrState u;
  Bytes b = good;
  b[kWeekday] = 9;
  ASSERT_EQ(Load(b), 0);
  GetUhrState(&u);
  EXPECT_EQ(u.weekday, 1);
}

TEST_F(Genl, PlacesAndSettingsOutOfRangeAreBroughtIntoIt) {
  // A file the program can read is opened: a mark, the start or the block beyond the raster, a clock level,
  // scale or grid no dialog could give come to the nearest value that can be, and the rest of it loads.
  const Bytes good = WriteWith(SaveGenl);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;  // written as u32, or as one byte when byte is set
    bool byte;
    std::function<int()> read;
    int want;
  };
  auto mark = [](int k) {
    return [k] {
      int v[3];
      GetPosMark(0, &v[0], &v[1], &v[2], nullptr, nullptr);
      return v[k];
    };
  };
  auto start = [](int k) {
    return [k] {
      int v[3];
      GetStartPos(&v[0], &v[1], &v[2]);
      return v[k];
    };
  };
  auto block = [](int k) {
    return [k] {
      int v[6];
      GetBlockCorners(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
      return v[k];
    };
  };
  auto speed = [] {
    UhrState u;
    GetUhrState(&u);
    return (int)u.speed;
  };
  auto grid = [](int k) {
    return [k] {
      RasterGrid g;
      GetRasterGrid(&g);
      const int32_t v[] = {g.originX, g.originY, g.majorX, g.majorY, g.minorX, g.minorY};
      return (int)v[k];
    };
  };
  const Case kCases[] = {
      {"mark level 1", kMarks + 6, 1, true, mark(2), 0},
      {"mark level -5", kMarks + 6, 0xFB, true, mark(2), NETZ_Z_MIN},
      {"start level -5", kStart + 6, 0xFB, true, start(2), NETZ_Z_MIN},
      {"block x1 65536", kBlock, 65536, false, block(0), NETZ_XY_MAX},
      {"block z1 1", kBlock + 16, 1, false, block(2), 0},
      {"block z2 -5", kBlock + 20, 0xFFFFFFFBu, false, block(5), NETZ_Z_MIN},
      {"speed 99", kSpeed, 99, true, speed, 20},
      {"speed 0x80", kSpeed, 0x80, true, speed, 20},
      {"speed 0", kSpeed, 0, true, speed, 1},
      {"scale 0", kScale, 0, false, GetNetScale, NET_SCALE_MIN},
      {"scale 1", kScale, 1, false, GetNetScale, NET_SCALE_MIN},
      {"scale 91", kScale, 91, false, GetNetScale, NET_SCALE_MAX},
      {"scale 2^31", kScale, 0x80000000u, false, GetNetScale, NET_SCALE_MIN},
      {"grid major spacing 0", kGrid + 8, 0, false, grid(2), 1},
      {"grid origin 70000", kGrid, 70000, false, grid(0), NETZ_XY_MAX},
  };
  for (const Case& c : kCases) {
    Bytes b = good;
    if (c.byte) b[c.at] = (unsigned char)c.value;
    else PutU32(b, c.at, c.value);
    ASSERT_EQ(Load(b), 0) << c.what;
    EXPECT_EQ(c.read(), c.want) << c.what;
    // What loaded saves as it will load again.
    const Bytes once = WriteWith(SaveGenl);
    ASSERT_EQ(Load(once), 0) << c.what;
    EXPECT_EQ(WriteWith(SaveGenl), once) << c.what;
    NewLayout();
  }
}

TEST_F(Genl, SettersRefuseWhatTheReaderRefuses) {
  // Whatever the setters take, the chunk written from it reads back: a safety copy always restores.
  UhrState u, kept;
  GetUhrState(&kept);
  const struct {
    const char* what;
    void (*change)(UhrState&);
  } kClock[] = {
      {"hour 200", [](UhrState& c) { c.hour = 200; }},
      {"minute 60", [](UhrState& c) { c.minute = 60; }},
      {"hundredths 100", [](UhrState& c) { c.hundredths = 100; }},
      {"alarm hour 24", [](UhrState& c) { c.alarmHour = 24; }},
      {"alarm weekday 8", [](UhrState& c) { c.alarmDay = 8; }},
      {"negative alarm count", [](UhrState& c) { c.alarmRepeat = -1; }},
      {"speed 0x80", [](UhrState& c) { c.speed = 0x80; }},
  };
  for (const auto& c : kClock) {
    u = kept;
    c.change(u);
    EXPECT_EQ(SetUhrState(&u), 1) << c.what;
    GetUhrState(&u);
    EXPECT_EQ(u.hour, kept.hour) << c.what;
    EXPECT_EQ(u.speed, kept.speed) << c.what;
  }
  EXPECT_EQ(SetPosMark(4, 65536, 0, 0, L"x", 0), 1);
  EXPECT_EQ(SetPosMark(4, 0, -1, 0, L"x", 0), 1);
  EXPECT_EQ(SetPosMark(4, 0, 0, -5, L"x", 0), 1);
  EXPECT_EQ(SetPosMark(4, 65535, 65535, -4, L"x", 0), 0);
  EXPECT_EQ(Load(WriteWith(SaveGenl)), 0);
}

TEST_F(Genl, MarkNamesAndCounts) {
  const Bytes good = WriteWith(SaveGenl);
  // 64 characters and the terminator fit; 65 characters end the name without one, and the slot keeps 64.
  for (int len : {64, 65}) {
    Bytes b(good.begin(), good.begin() + (long)(kMarks + 11));
    for (int i = 0; i < len; i++) b.push_back('a'), b.push_back(0);
    Append(b, good.begin() + (long)(kMarks + 11 + (len == 65 ? 2 : 0)), good.end());
    ASSERT_EQ(Load(b), 0) << len;
    wchar_t got[POSMARK_NAME_MAX + 1];
    GetPosMark(0, nullptr, nullptr, nullptr, got, nullptr);
    EXPECT_EQ(std::wstring(got), std::wstring(64, L'a')) << len;
  }
  // No marks at all: every mark keeps what it had.
  SetPosMark(3, 9, 9, -1, L"kept", 0);
  Bytes none(good.begin(), good.begin() + (long)kMarks);
  PutU32(none, kMarkCount, 0);
  Append(none, good.begin() + (long)kStart, good.end());
  ASSERT_EQ(Load(none), 0);
  wchar_t name[POSMARK_NAME_MAX + 1];
  GetPosMark(3, nullptr, nullptr, nullptr, name, nullptr);
  EXPECT_STREQ(name, L"kept");
}

TEST_F(Genl, InfoTexts) {
  SetAllgInfo(0, std::wstring(80, L'a').c_str());
  SetAllgInfo(1, L"");
  SetAllgInfo(2, L"abc");
  SetAllgInfoLen(4);
  const Bytes good = WriteWith(SaveGenl);
  // Text 0 is stored shifted: no plain 'a' run in the file.
  EXPECT_EQ(std::search(good.begin(), good.end(), std::begin("a\0a\0a"), std::end("a\0a\0a") - 1), good.end());
  NewLayout();
  ASSERT_EQ(Load(good), 0);
  wchar_t t[ALLG_LONG_LEN + 1];
  GetAllgInfo(0, t);
  EXPECT_EQ(std::wstring(t), std::wstring(80, L'a'));
  GetAllgInfo(2, t);
  EXPECT_STREQ(t, L"abc");

  const size_t info2 = good.size() - 4 - 4 * 2;  // count, then "abc" and its terminator
  ASSERT_EQ(GetU32(good, info2), 4u);
  Bytes b = good;
  PutU32(b, info2, 20002);
  EXPECT_EQ(Load(b), 3);
  PutU32(b, info2, 5);  // one character more than the file holds
  EXPECT_EQ(Load(b), 2);
  PutU32(b, info2, 0);
  b.resize(info2 + 4);
  ASSERT_EQ(Load(b), 0);
  GetAllgInfo(2, t);
  EXPECT_STREQ(t, GetText(11061));

  // An 81st character of text 0 does not fit its slot.
  SetAllgInfo(0, std::wstring(80, L'a').c_str());
  Bytes longer = WriteWith(SaveGenl);
  size_t text0 = longer.size() - 4 - 8 - 2 - 162;  // text 1 is empty: only its terminator
  Bytes more(longer.begin(), longer.begin() + (long)(text0 + 160));
  uint16_t extra = (uint16_t)('a' + 80 * 37 + 17);
  more.push_back(extra & 0xFF), more.push_back(extra >> 8);
  Append(more, longer.begin() + (long)(text0 + 160), longer.end());
  EXPECT_EQ(Load(more), 3);
}

TEST_F(Genl, EveryTruncationFails) {
  BuildRichLayout();
  const Bytes good = WriteWith(SaveGenl);
  for (size_t n = 0; n < good.size(); n += (n < 40 || n + 40 > good.size()) ? 1 : 211) {
    Bytes b(good.begin(), good.begin() + (long)n);
    EXPECT_NE(Load(b), 0) << n;
  }
}

TEST_F(Genl, PositionsWithoutHighBytesBefore3862) {
  const Bytes newest = WriteWith(SaveGenl);
  // The same chunk as version 0x3861 writes it: every position as u16 x, u16 y and a level byte.
  std::vector<size_t> at = {kCursor};
  for (size_t i = 0; i < 200; i++) at.push_back(kMarks + i * kMarkSize);
  at.push_back(kStart);
  at.push_back(kAlarmCount + 4);
  at.push_back(kAlarmCount + 11);
  Bytes old;
  size_t next = 0;
  for (size_t p : at) {
    Append(old, newest.begin() + (long)next, newest.begin() + (long)p);
    for (size_t k : {p, p + 1, p + 3, p + 4, p + 6}) old.push_back(newest[k]);
    next = p + 7;
  }
  Append(old, newest.begin() + (long)next, newest.end());
  SetNetScale(40);
  EXPECT_EQ(ReadWith(old, [] { return LoadGenl(0x3861); }), 0);
  EXPECT_EQ(WriteWith(SaveGenl), newest);
}

TEST_F(Genl, NewestChunkIsNoOlderForm) {
  // Read as a 0x3854 chunk, the newest one's positions and tables do not fit: refused, not misread.
  Bytes b = WriteWith(SaveGenl);
  EXPECT_EQ(ReadWith(b, [] { return LoadGenl(0x3854); }), 3);
}

}  // namespace
