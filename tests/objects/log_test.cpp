// Log points (order, walk, options, chunk, block text) and the log file (names, encodings, lines, endings).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "network/lin.h"
#include "network/lincond.h"
#include "network/netz.h"
#include "network/netver.h"
#include "network/netz_io.h"
#include "objects/log.h"
#include "platform/clipbrd.h"
#include "platform/datefmt.h"
#include "platform/files.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "support/test_util.h"

namespace {

// The text is copied into a wstring, so a recorded message stays readable after the call that
// raised it has returned.
struct Box {
  MsgNo number;
  std::wstring text;
};
// These three sit at namespace scope because the log hooks are plain functions without captures;
// they can reach a test's state only through globals. SetUp resets them so that one test's counts
// don't leak into the next.
std::vector<Box> gBoxes;
int gTitles = 0;
int gDistance = -1;

// Takes the place of the message box: it keeps number and text for the test to check and answers
// MSG_OK at once, so a write error never waits for a user.
int RecordBox(MsgNo n, const wchar_t* text) {
  gBoxes.push_back({n, text});
  return MSG_OK;
}

// Gives each test an empty log, fixed options, a fixed clock and a temporary log folder of its
// own. What it replaces globally, such as the folder path and the clock state, is saved in SetUp
// and put back in TearDown. Tests place points with Put, drive them with Train and Move, and read
// the result back with FileLines.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    LogInit();
    LogClear();
    ASSERT_EQ(SetLogOpt(3, L',', L';'), 0);
    gBoxes.clear();
    gTitles = 0;
    gDistance = -1;
    // The table is static so that the pointer handed to SetLogHooks stays valid after SetUp
    // returns. The lambdas read the globals at call time, so a test may set gDistance later and
    // still be heard.
    static const LogHooks kHooks = {[] { gTitles++; }, [] { return L"C:\\layouts\\test.nt3"; }, RecordBox,
                                    [] { return gDistance; }};
    SetLogHooks(&kHooks);
    GetDirPath(DIR_LOGS, savedDir_, FILE_PATH_MAX);
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // The process id in the folder name keeps test programs that run at the same time from seeing
    // each other's log files, which would shift the file numbers the tests expect.
    dir_ = std::wstring(tmp) + L"zorvlog" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(dir_.c_str(), nullptr);
    ASSERT_EQ(SetDirPath(DIR_LOGS, dir_.c_str()), 0);
    GetUhrState(&savedUhr_);
    // The golden lines expect exactly this time, 07:05:09 on day 0.
    SetClock(7, 5, 9, 0);
  }
  void TearDown() override {
    // LogClear has to come first: it ends a log file that a test left open, while the hooks and
    // the temporary folder are still set. After that the files can be deleted, and the folder must
    // be empty before RemoveDirectoryW can take it away.
    LogClear();
    SetLogOpt(3, L',', L';');
    SetLogHooks(nullptr);
    SetDirPath(DIR_LOGS, savedDir_);
    SetUhrState(&savedUhr_);
    for (const auto& n : FolderNames(dir_)) DeleteFileW((dir_ + n).c_str());
    RemoveDirectoryW(dir_.c_str());
    LinClear();
    NetzClear();
  }
  static void SetClock(int h, int m, int s, int day) {
    UhrState u;
    // The present state is read first so that fields not set here keep their values. The day goes
    // into minuteCount alone: day 1000 at 07:05 gives 1000 * 1440 + 7 * 60 + 5 = 1440425.
    GetUhrState(&u);
    u.hour = (uint8_t)h, u.minute = (uint8_t)m, u.second = (uint8_t)s;
    u.minuteCount = (uint32_t)(day * 1440 + h * 60 + m);
    ASSERT_EQ(SetUhrState(&u), 0);
  }
  static int Put(int x, int y, int z, const wchar_t* name, uint32_t flags, uint32_t dirs = 255, int condLen = 0,
                 const uint32_t* cond = nullptr) {
    // SetLogPunkt gets a writable copy of the name. The buffer sets the limit for callers: at most
    // 63 characters plus the terminating zero.
    wchar_t buf[64];
    wcscpy(buf, name);
    return SetLogPunkt(x, y, z, condLen, cond, dirs, buf, flags);
  }
  std::wstring Path(const wchar_t* name) const { return dir_ + name; }
  // The file's lines, the byte-order mark dropped, in its encoding.
  std::vector<std::wstring> FileLines(const wchar_t* name) const {
    Bytes b = ReadFileBytes(Path(name));
    std::wstring text;
    // FF FE marks UTF-16 with the low byte first, so two bytes make one character. Without that
    // mark each byte becomes one character, which suits single-byte text; multi-byte UTF-8
    // sequences are not joined here.
    if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
      for (size_t i = 2; i + 1 < b.size(); i += 2) text += wchar_t(b[i] | b[i + 1] << 8);
    } else {
      for (unsigned char c : b) text += wchar_t(c);
    }
    std::vector<std::wstring> out;
    size_t at = 0;
    // A line counts only once its CR LF is found; a tail without one is left out. The line counts
    // in the tests therefore also check that the last line was properly ended.
    for (size_t e; (e = text.find(L"\r\n", at)) != std::wstring::npos; at = e + 2) out.push_back(text.substr(at, e - at));
    return out;
  }
  // A train of line S1 (runs as B7), number 42, kind 1, category 2, at 36 units.
  ZugRec* Train(uint32_t flags = 0) {
    // The two lines are added while the low 16 bits of the line count are zero, so a second train
    // in the same test does not add S1 and B7 again.
    if ((GetLinCount() & 0xFFFF) == 0) {
      EXPECT_EQ(AddLin(L"S1", 0, 0), 0);
      EXPECT_EQ(AddLin(L"B7", 0, 0), 0);
    }
    ParseLinName(L"S1", &home_);
    ParseLinName(L"B7", &cur_);
    // The record belongs to the caller, which hands it back with FreeZugRec at the end of the
    // test.
    ZugRec* t = AllocZug(1, 1, 5, 3, 0);
    t->homeLine = home_;
    t->curLine = cur_;
    t->number = 42;
    t->kind = 1;
    t->category = 2;
    t->speed = 36000;
    t->flags = flags;
    t->dirX = 1, t->dirY = 0;  // direction 3: bit 8
    return t;
  }
  // The fields of the train's lines up to the position.
  static std::wstring TrainFields(const std::wstring& day, const std::wstring& second) {
    // Builds the expected text with the column widths of the log: 12 characters for each line
    // name, home line first, 5 for the number, 3 for kind and category, 4 for the speed. Speed
    // 36000 shows as 36. The commas are fixed, so this fits only files written with the comma as
    // separator.
    wchar_t clock[CLOCK_TEXT_MAX];
    FormatClock(7, 5, 9, clock);
    std::wstring kc = {L' ', ZugArtChar(1), ZugKatChar(2)};
    return day + L"," + clock + L"," + second + L",          S1,          B7,   42," + kc + L",  36,";
  }
  void Move(int x, int y, int z, int x2, int y2, int z2, uint32_t state) {
    // Logs one step of the train from the first position to the second. Train must have run
    // before, since it fills home_ and cur_; the other values repeat those of its record, with 8
    // as the direction bit.
    LogZugMove(x, y, z, x2, y2, z2, 8, home_, cur_, 42, state, 1, 2, 36000, 0, 0, 32, 1, 0);
  }

  uint32_t home_ = 0, cur_ = 0;
  wchar_t savedDir_[FILE_PATH_MAX];
  UhrState savedUhr_;
  std::wstring dir_;
};

// Points are added out of order to show how they are sorted: y counts before x, so (5, 3) comes
// before (2, 4), and at one place level 0 comes before level -1.
TEST_F(LogTest, PositionOrderAndTheWalk) {
  ASSERT_EQ(Put(2, 4, 0, L"c", 0), 0);
  ASSERT_EQ(Put(5, 3, -1, L"b", 0), 0);
  ASSERT_EQ(Put(5, 3, 0, L"  \ta", 0), 0);
  ASSERT_EQ(GetLogCount(), 3);
  wchar_t name[LOG_NAME_MAX + 1];
  GetLogPunkt(5, 3, 0, nullptr, nullptr, nullptr, name);
  EXPECT_STREQ(name, L"a");  // leading blanks and control characters go
  const int want[3][3] = {{5, 3, 0}, {5, 3, -1}, {2, 4, 0}};
  int x = -1, y = 0, z = 0;
  for (const auto& w : want) {
    ASSERT_EQ(NextLogPunkt(&x, &y, &z, 0), 1);
    // Folds a position into one number for comparing: (5, 3, 0) gives 530, (5, 3, -1) gives 529
    // and (2, 4, 0) gives 240.
    EXPECT_EQ(x * 100 + y * 10 + z, w[0] * 100 + w[1] * 10 + w[2]);
    EXPECT_NE(FindLog(w[0], w[1], w[2]), nullptr);
  }
  // With a last argument of 0 the walk stops after the last point; with 1 it goes round to the
  // first, here 530.
  EXPECT_EQ(NextLogPunkt(&x, &y, &z, 0), 0);
  ASSERT_EQ(NextLogPunkt(&x, &y, &z, 1), 1);
  EXPECT_EQ(x * 100 + y * 10 + z, 530);
  int a, b, c, d, e, f;
  ASSERT_EQ(GetLogExtent(&a, &b, &c, &d, &e, &f), 0);
  // The outputs are nested: least x, y and z, then greatest z, y and x. The three points span x 2
  // to 5, y 3 to 4 and z -1 to 0.
  EXPECT_EQ(std::vector<int>({a, b, c, d, e, f}), std::vector<int>({2, 3, -1, 0, 4, 5}));

  ASSERT_EQ(DelLogPunkt(5, 3, 0), 0);
  ASSERT_EQ(DelLogPunkt(5, 3, -1), 0);
  EXPECT_EQ(DelLogPunkt(5, 3, -1), 1);
  for (int start : {0, 7, 99}) {  // a single point is always the next one
    x = start, y = start, z = 0;
    ASSERT_EQ(NextLogPunkt(&x, &y, &z, 0), 1);
    EXPECT_EQ(x * 100 + y * 10 + z, 240);
  }
  LogClear();
  // Without points even the walk that goes round finds nothing, and the extent reports 1.
  EXPECT_EQ(NextLogPunkt(&x, &y, &z, 1), 0);
  EXPECT_EQ(GetLogExtent(&a, &b, &c, &d, &e, &f), 1);
}

// The result tells which argument was refused: 1 the option bits, 2 the separator, 3 the comment
// character. A tab (9) is accepted as separator but 8 is not, nor is 0x10000, which does not fit
// in 16 bits.
TEST_F(LogTest, OptionsAreChecked) {
  const struct {
    uint32_t bits, sep, comment;
    int want;
  } cases[] = {{0x0C, L',', L';', 1}, {0, L',', L';', 1},  {3, 9, L';', 0},       {3, 8, L';', 2},
               {3, 0x10000, L';', 2}, {3, L',', 31, 3},    {0x20, L' ', L'#', 0}};
  for (const auto& c : cases) EXPECT_EQ(SetLogOpt(c.bits, c.sep, c.comment), c.want) << c.bits << " " << c.sep;
  // Reads back the last case of the table, the accepted one with 0x20, space and #. A case added
  // behind it would change the values expected here.
  uint32_t bits, sep, comment;
  int inactive;
  ASSERT_EQ(Put(1, 1, 0, L"x", LOGF_INACTIVE), 0);
  EXPECT_EQ(GetLogOpt(&bits, &sep, &comment, &inactive), 1);
  EXPECT_EQ(bits, 0x20u);
  EXPECT_EQ(sep, uint32_t(L' '));
  EXPECT_EQ(comment, uint32_t(L'#'));
  EXPECT_EQ(inactive, 1);
}

TEST_F(LogTest, ChunkRoundTripAndDamage) {
  const uint32_t cond[] = {1, 4, 0};
  ASSERT_EQ(Put(9, 9, -2, L"Gate \u00e9", LOGF_ENTER | LOGF_SELECT, 0x11, 3, cond), 0);
  // This name has 32 characters, the longest that the damaged-chunk cases below still accept.
  ASSERT_EQ(Put(1, 9, 0, L"abcdefghijklmnopqrstuvwxyz012345", LOGF_LEAVE, 255, 3, cond), 0);  // no flag: no list
  Bytes saved = WriteWith(SaveLog);
  LogClear();
  ASSERT_EQ(ReadWith(saved, [] { return LoadLog(NV_CURRENT); }), 0);
  ASSERT_EQ(GetLogCount(), 2);
  int len = 0;
  uint32_t words[LINCOND_MAX], dirs = 0;
  wchar_t name[LOG_NAME_MAX + 1];
  EXPECT_EQ(GetLogPunkt(9, 9, -2, &len, words, &dirs, name), LOGF_ENTER | LOGF_SELECT);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(dirs, 0x11u);
  EXPECT_STREQ(name, L"Gate \u00e9");
  EXPECT_EQ(GetLogPunkt(1, 9, 0, &len, nullptr, nullptr, nullptr), uint32_t(LOGF_LEAVE));
  EXPECT_EQ(len, 0);
  // Saving the loaded points must give the same bytes again, which covers the fields and the order
  // not checked one by one above.
  EXPECT_EQ(WriteWith(SaveLog), saved);

  // Writes a chunk with a single point whose reserved word, name length and condition length can
  // be chosen. At most three condition words follow, so a length of LINCOND_MAX + 1 promises more
  // than the chunk holds and has to be refused by the count.
  auto one = [&cond](uint32_t reserved, int nameLen, uint32_t condLen) {
    ByteBuilder b;
    b.Tag("LOGP").U32(1).U32(reserved).Pos(1, 1, 0).U32(255).U32(LOGF_EXEMPT);
    for (int i = 0; i < nameLen; i++) b.U16(L'n');
    b.U16(0).U32(condLen);
    for (uint32_t i = 0; i < condLen && i < 3; i++) b.U32(cond[i]);
    return b.b;
  };
  const struct {
    uint32_t reserved;
    int nameLen;
    uint32_t condLen;
    int want;
  } cases[] = {{0, 32, 3, 0}, {1, 3, 3, 3}, {0, 33, 3, 3}, {0, 3, LINCOND_MAX + 1, 3}};
  for (const auto& c : cases) {
    Bytes b = one(c.reserved, c.nameLen, c.condLen);
    EXPECT_EQ(ReadWith(b, [] { return LoadLog(NV_CURRENT); }), c.want) << c.nameLen << " " << c.condLen;
  }
  // The bytes that loaded under NV_CURRENT are refused when the version given is one below
  // NV_U32_TAGS.
  EXPECT_EQ(ReadWith(saved, [] { return LoadLog(NV_U32_TAGS - 1); }), 3);
}

TEST_F(LogTest, SectionRoundTripAndBadNames) {
  ASSERT_EQ(AddLin(L"S1", 0, 0), 0);
  const uint32_t cond[] = {1, GetLinId(1), 0};
  ASSERT_EQ(Put(10, 20, -1, L"North", LOGF_ENTER | LOGF_EXEMPT, 0x05, 3, cond), 0);
  ASSERT_EQ(Put(11, 20, 0, L"South", LOGF_LEAVE, 255), 0);
  ClearCopy(0);
  ASSERT_EQ(ExportLog(0, 0, -4, 100, 100, 0), 0);
  const std::wstring text = GetCopyText();
  // The fields are hexadecimal: x 10 is a, y 20 is 14, directions 0x05 are 5 and the flags are 41,
  // while level -1 keeps its sign.
  EXPECT_NE(text.find(L"a,14,-1,5,41,\"North\""), std::wstring::npos);
  LogClear();
  ASSERT_EQ(SetPasteText(text.c_str()), 0);
  // The import shifts x by 5, so the points from x 10 and 11 are looked up at 15 and 16 below.
  EXPECT_EQ(ImportLog(5, 0, 0), 0);
  EndPaste();
  int len = 0;
  uint32_t words[LINCOND_MAX], dirs = 0;
  EXPECT_EQ(GetLogPunkt(15, 20, -1, &len, words, &dirs, nullptr), LOGF_ENTER | LOGF_EXEMPT);
  EXPECT_EQ(std::vector<uint32_t>(words, words + len), std::vector<uint32_t>(cond, cond + 3));
  EXPECT_EQ(dirs, 5u);
  EXPECT_EQ(GetLogPunkt(16, 20, 0, nullptr, nullptr, nullptr, nullptr), uint32_t(LOGF_LEAVE));

  // Names of 1 to 32 characters in closed quotes are the rule tried here: 32 loads, while 33, an
  // empty name and a missing closing quote each give 2.
  const std::wstring name33(33, L'n'), name32(32, L'n');
  const struct {
    std::wstring body;
    int want;
  } cases[] = {{L"1,1,0,ff,2,\"" + name32 + L"\"\r\n", 0},
               {L"1,1,0,ff,2,\"" + name33 + L"\"\r\n", 2},
               {L"1,1,0,ff,2,\"\"\r\n", 2},
               {L"1,1,0,ff,2,\"open\r\n", 2}};
  for (const auto& c : cases) {
    const std::wstring paste = L"LOG_A\r\n" + c.body + L"LOG_E\r\n";
    ASSERT_EQ(SetPasteText(paste.c_str()), 0);
    EXPECT_EQ(ImportLog(0, 0, 0), c.want) << c.body.size();
    EndPaste();
  }
}

// A new log takes the lowest free number, so a gap is filled: with only zorv_01.log present,
// zorv_00.log is next. Files already there must keep their contents.
TEST_F(LogTest, FileNumbersSkipWhatExists) {
  const struct {
    std::vector<const wchar_t*> present;
    bool lockFirst;
    const wchar_t* want;
  } cases[] = {{{L"zorv_00.log", L"zorv_01.log"}, false, L"zorv_02.log"},
               {{L"zorv_01.log"}, false, L"zorv_00.log"},
               {{L"zorv_00.log"}, true, L"zorv_01.log"}};
  for (const auto& c : cases) {
    for (const wchar_t* n : c.present) WriteFileBytes(Path(n), {'k', 'e', 'e', 'p'});
    // Share mode 0 keeps others from opening the file while the handle lives. A file that cannot
    // be opened must still count as present, so the log moves on to number 01.
    HANDLE lock = c.lockFirst ? CreateFileW(Path(c.present[0]).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                            nullptr)
                              : INVALID_HANDLE_VALUE;
    StartLogFile();
    ASSERT_EQ(IsLogFileOpen(), 1);
    EXPECT_STREQ(GetLogFileName(), c.want);
    StopLogFile();
    EXPECT_EQ(GetLogFileName(), nullptr);
    // The handle must be closed before the next two lines, which read the locked file and then
    // delete it.
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    for (const wchar_t* n : c.present) EXPECT_EQ(ReadFileBytes(Path(n)), Bytes({'k', 'e', 'e', 'p'}));
    for (const auto& n : FolderNames(dir_)) DeleteFileW((dir_ + n).c_str());
  }
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(gTitles, 6);  // started and stopped, three times
}

TEST_F(LogTest, HeaderAndClosingLines) {
  StartLogFile();
  ASSERT_STREQ(GetLogFileName(), L"zorv_00.log");
  LogClear();  // a new layout ends the file with its closing lines
  EXPECT_EQ(IsLogFileOpen(), 0);
  std::vector<std::wstring> lines = FileLines(L"zorv_00.log");
  // Six header lines and two closing lines. Later tests count on this: their first entry is at
  // index 6.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], std::wstring(L";") + GetText(6120));
  // The 21 characters are the path with a blank on each side: 19 + 2. What follows the path is
  // left out here, but the last check compares the whole line with its repeat at the end.
  EXPECT_EQ(lines[3].substr(0, 1 + wcslen(GetText(6124)) + 21),
            std::wstring(L";") + GetText(6124) + L" C:\\layouts\\test.nt3 ");
  std::wstring onOff = std::wstring(L";") + GetText(6126) + L" " + GetText(6127) + L" " + GetText(6129) + L" " +
                       GetText(6128) + L" " + GetText(6129) + L" " + GetText(6135) + L" " + GetText(6130);
  EXPECT_EQ(lines[4], onOff);
  EXPECT_EQ(lines[5], std::wstring(L";") + GetText(6131));
  EXPECT_EQ(lines[6].find(std::wstring(L";") + GetText(6132) + L" "), 0u);
  EXPECT_EQ(lines[7], lines[3]);
}

TEST_F(LogTest, GoldenLinesOfTheThreeSources) {
  // Gate takes leaving, entering and both kinds of event; Off has similar flags but is inactive.
  // Of the calls below, the inactive point adds nothing and the others give seven lines.
  ASSERT_EQ(Put(5, 3, 0, L"Gate", LOGF_ENTER | LOGF_LEAVE | LOGF_EV_EVEN | LOGF_EV_ODD), 0);
  ASSERT_EQ(Put(6, 3, 0, L"Off", LOGF_ENTER | LOGF_LEAVE | LOGF_EV_EVEN | LOGF_INACTIVE), 0);
  ZugRec* t = Train();
  StartLogFile();
  Move(5, 3, 0, 6, 3, 0, 0);      // leaves Gate; the inactive point takes nothing
  Move(4, 3, 0, 5, 3, 0, 0);      // enters Gate
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 01:02:05. Lines without such a time
  // hold eight blanks in that column, so the widths stay equal.
  LogZugEvent(5, 3, 0, 3725, 6, t, 5, 3, 0);
  LogZugEvent(6, 3, 0, -1, 0, t, 6, 3, 0);  // inactive
  // Without a train the entry's name takes the time column and dashes or blanks fill the train's
  // columns; with a train, as in the next call, those columns carry its data.
  LogEventEntry(1, 2, -1, L"Jam", L"closing", 0, nullptr);
  LogEventEntry(1, 2, -1, L"", L"closing", 0, t);
  SetClock(7, 5, 9, 1000);
  Move(4, 3, 0, 5, 3, 0, 0);
  SetClock(7, 5, 9, 999);
  Move(4, 3, 0, 5, 3, 0, 0);
  StopLogFile();
  std::vector<std::wstring> lines = FileLines(L"zorv_00.log");
  ASSERT_EQ(lines.size(), 6u + 7u + 2u);
  const std::wstring blank8(8, L' ');
  wchar_t clock[CLOCK_TEXT_MAX];
  FormatClock(7, 5, 9, clock);
  const std::wstring want[] = {
      GetText(6050) + (L"," + TrainFields(L"  0", blank8)) + L"    5,    3,+0,    0.000,Gate",
      GetText(6051) + (L"," + TrainFields(L"  0", blank8)) + L"    5,    3,+0,    0.000,Gate",
      GetText(6057) + (L"," + TrainFields(L"  0", L"01:02:05")) + L"    5,    3,+0,    0.000,Gate",
      GetText(6054) + (L",  0," + std::wstring(clock)) + L",Jam,------------,------------,-----,   ,    ,    1,    2,-1,    0.000,closing",
      GetText(6054) + (L"," + TrainFields(L"  0", blank8)) + L"    1,    2,-1,    0.000,closing",
      GetText(6051) + (L"," + TrainFields(L"???", blank8)) + L"    5,    3,+0,    0.000,Gate",
      GetText(6051) + (L"," + TrainFields(L"999", blank8)) + L"    5,    3,+0,    0.000,Gate",
  };
  for (int i = 0; i < 7; i++) EXPECT_EQ(lines[6 + i], want[i]) << i;
  FreeZugRec(t);
}

TEST_F(LogTest, OptionBitsChooseTheSources) {
  ASSERT_EQ(Put(5, 3, 0, L"Gate", LOGF_ENTER | LOGF_LEAVE), 0);
  ZugRec* t = Train(ZF_FOLLOWED);
  // Taken as thousandths this is 123456.789, one digit too many for the nine-character column. The
  // line shows 23456.789, with the leading digit dropped.
  gDistance = 123456789;
  SetNetz(5, 3, 0, 176);  // a slow-speed symbol without a spot: no line
  // Events alone: the event-log line, nothing of the point or the followed train.
  ASSERT_EQ(SetLogOpt(LOGO_EVENTS, L',', L';'), 0);
  StartLogFile();
  Move(4, 3, 0, 5, 3, 0, ZF_FOLLOWED);
  LogZugEvent(5, 3, 0, -1, 1, t, 5, 3, 0);
  LogEventEntry(1, 2, 0, L"Jam", L"x", 0, nullptr);
  StopLogFile();
  std::vector<std::wstring> lines = FileLines(L"zorv_00.log");
  // The same three calls are made under each option. One entry between the header and the closing
  // lines proves that the other two wrote nothing.
  ASSERT_EQ(lines.size(), 6u + 1u + 2u);
  EXPECT_EQ(lines[6].find(GetText(6054)), 0u);

  // The followed train alone: its event line with the distance, no point lines.
  ASSERT_EQ(SetLogOpt(LOGO_FOLLOW, L',', L';'), 0);
  StartLogFile();
  // The first file is still in the folder, so the second run gets number 01.
  ASSERT_STREQ(GetLogFileName(), L"zorv_01.log");
  Move(4, 3, 0, 5, 3, 0, ZF_FOLLOWED);
  LogZugEvent(5, 3, 0, -1, 1, t, 5, 3, 0);
  LogEventEntry(1, 2, 0, L"Jam", L"x", 0, nullptr);
  StopLogFile();
  lines = FileLines(L"zorv_01.log");
  ASSERT_EQ(lines.size(), 6u + 1u + 2u);
  EXPECT_EQ(lines[6].find(GetText(6082)), 0u);
  EXPECT_NE(lines[6].find(L",23456.789," + std::wstring(GetText(6090))), std::wstring::npos);
  FreeZugRec(t);
}

TEST_F(LogTest, EncodingsAndLengthLimits) {
  const struct {
    uint32_t bits;
    Bytes first;
    // The limit counts characters, not bytes: in UTF-8 360 letters a are refused although each
    // takes a single byte. The UTF-16 case has no limit to try, so 0 skips that part.
    int limit;  // longest line written, 0 none
  } cases[] = {{LOGO_POINTS | LOGO_ANSI, {';'}, 1079},
               {LOGO_POINTS | LOGO_UTF16, {0xFF, 0xFE, ';', 0}, 0},
               {LOGO_POINTS | LOGO_UTF8, {0xEF, 0xBB, 0xBF, ';'}, 359}};
  for (const auto& c : cases) {
    ASSERT_EQ(SetLogOpt(c.bits, L',', L';'), 0);
    StartLogFile();
    ASSERT_EQ(IsLogFileOpen(), 1);
    // Copied while the file is open, because GetLogFileName returns null once logging has stopped.
    const std::wstring name = GetLogFileName();
    Bytes b = ReadFileBytes(Path(name.c_str()));
    ASSERT_GE(b.size(), c.first.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + c.first.size()), c.first) << c.bits;
    if (c.limit) {
      EXPECT_EQ(WriteLogLine(std::wstring(c.limit, L'a').c_str()), 0);
      EXPECT_EQ(WriteLogLine(std::wstring(c.limit + 1, L'a').c_str()), 1);
      EXPECT_EQ(IsLogFileOpen(), 1);  // a line too long is dropped, logging goes on
    }
    StopLogFile();
  }
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(LogTest, WriteErrorAndNewOptionsEndTheFile) {
  StartLogFile();
  ASSERT_EQ(IsLogFileOpen(), 1);
  ASSERT_EQ(SetLogOpt(3, L';', L';'), 0);  // another separator closes the file
  EXPECT_EQ(IsLogFileOpen(), 0);
  EXPECT_EQ(FileLines(L"zorv_00.log").size(), 8u);
  StartLogFile();
  ASSERT_STREQ(GetLogFileName(), L"zorv_01.log");
  // Opening with share mode 0 succeeds only if nobody else holds the file open, so this also shows
  // that the log keeps no handle between two lines. While the lock is held, the next write must
  // fail.
  HANDLE lock = CreateFileW(Path(L"zorv_01.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteLogLine(L"line"), 1);
  CloseHandle(lock);
  // Unlike a line that is too long, which also returns 1, a failed write ends logging and raises
  // one message, number 684, that names the file.
  EXPECT_EQ(IsLogFileOpen(), 0);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 684);
  EXPECT_EQ(gBoxes[0].text, std::wstring(GetText(6004)) + L" zorv_01.log");
}

// Joins byte pairs, low byte first, and ignores an odd last byte. It does not strip a byte-order
// mark; the list must start directly with its heading, which the test checks at position 0.
std::wstring WideText(const Bytes& b) {
  std::wstring s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) s += wchar_t(b[i] | b[i + 1] << 8);
  return s;
}

TEST_F(LogTest, ListShowsEveryPointInOrder) {
  ASSERT_EQ(AddLin(L"S1", 0, 0), 0);
  uint32_t s1 = 0;
  ParseLinName(L"S1", &s1);
  const uint32_t cond[] = {1, s1, 0};
  // B is added first but has the larger x in the same row, so the list has to put A before it.
  ASSERT_EQ(Put(3, 2, -1, L"B", LOGF_INACTIVE), 0);
  ASSERT_EQ(Put(1, 2, 0, L"A", LOGF_ENTER | LOGF_SELECT, 255, 3, cond), 0);
  int rc = -1;
  const std::wstring text = WideText(WriteWith([] { return ListLog(0); }, &rc));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(text.find(GetText(6400)), 0u);
  const size_t a = text.find(GetText(6440) + std::wstring(L" A\r\n") + GetText(6441) + L"     1,    2,+0\r\n" +
                             GetText(6445));
  const size_t b = text.find(GetText(6440) + std::wstring(L" B\r\n") + GetText(6441) + L"     3,    2,-1\r\n" +
                             GetText(6447) + GetText(6451));
  // Both searches must succeed before the order means anything: a missing B would give npos, which
  // is greater than any position and would pass the last check.
  EXPECT_NE(a, std::wstring::npos);
  EXPECT_NE(b, std::wstring::npos);
  EXPECT_LT(a, b);
}

}  // namespace

namespace {

// A list in the time-window form of its file (before the repetition word) is brought over, not refused.
TEST_F(LogTest, OldConditionFormsAreBroughtOver) {
  // One line, id 4, then one time window of two words and no repetition word after it.
  const std::vector<uint32_t> window = {1, 4, LCF_TIMES, 1, 0x7F060000, 0x7F070000};
  for (uint16_t fv : {0x3844, 0x3855}) {
    ByteBuilder b;
    b.Tag("LOGP").U32(1).U32(0).U16(3).U16(4).U8(0).U32(255).U32(LOGF_SELECT).U16(L'G').U16(0);
    b.U32((uint32_t)window.size());
    for (uint32_t w : window) b.U32(w);
    LogClear();
    ASSERT_EQ(ReadWith(b.b, [fv] { return LoadLog(fv); }), 0) << std::hex << fv;
    int len = 0;
    uint32_t words[LINCOND_MAX];
    ASSERT_EQ(GetLogPunkt(3, 4, 0, &len, words, nullptr, nullptr), uint32_t(LOGF_SELECT));
    EXPECT_GT(len, 0);
    // The converted list may differ in length from the six words put in, so the test asks that it
    // is not empty and passes the check for the current version.
    EXPECT_EQ(LinCondCheck(words, len, NV_CURRENT), 0) << std::hex << fv;
    // Saved in the newest form, it loads as it is.
    const Bytes now = WriteWith(SaveLog);
    LogClear();
    ASSERT_EQ(ReadWith(now, [] { return LoadLog(NV_CURRENT); }), 0);
    EXPECT_EQ(WriteWith(SaveLog), now);
  }
}

}  // namespace

namespace {

// After a block move the walk still meets every point in position order: a point moved past others takes its
// place among them, so that the command that steps to the next log point reaches them all.
TEST_F(LogTest, WalkAfterBlockMove) {
  ASSERT_EQ(Put(5, 10, 0, L"a", 0), 0);
  ASSERT_EQ(Put(1, 1, 0, L"b", 0), 0);
  ASSERT_EQ(Put(1, 5, 0, L"c", 0), 0);
  // The block covers x 0 to 2, y 0 to 6 and levels -4 to 0, and moves by 20 in y. Point a at (5,
  // 10) lies outside and stays, so the former last point is now the first.
  MoveLogBlock(0, 0, -4, 2, 6, 0, 0, 20, 0);  // b and c past a: (1, 21) and (1, 25)
  // The fourth entry is the first again: the walk goes round, so a point left out or met twice
  // would show before the start comes back.
  const int want[4][2] = {{5, 10}, {1, 21}, {1, 25}, {5, 10}};
  int x = -1, y = 0, z = 0;
  for (const auto& w : want) {
    ASSERT_EQ(NextLogPunkt(&x, &y, &z, 1), 1);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({w[0], w[1]}));
  }
  ASSERT_NE(FindLog(1, 21, 0), nullptr);
  EXPECT_EQ(FindLog(1, 1, 0), nullptr);
  int a, b, c, d, e, f;
  ASSERT_EQ(GetLogExtent(&a, &b, &c, &d, &e, &f), 0);
  // The extent has to follow the move as well: x 1 to 5 and y 10 to 25, with a now giving the
  // least y.
  EXPECT_EQ(std::vector<int>({a, b, e, f}), std::vector<int>({1, 10, 25, 5}));
}

}  // namespace
