// The list export: the file's encoding by the option bits, the general section against a small language
// file, the lists' order and arguments, and what an error leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "files/exportopt.h"
#include "files/listexport.h"
#include "files/netfile_fix.h"
#include "platform/datefmt.h"
#include "ui/infobox.h"
#include "support/testtexts.h"

namespace {

class ListExport : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    keptBits_ = GetListExportOpt(&keptSep_);
  }
  void TearDown() override {
    SetListExportOpt(keptBits_, keptSep_);
    NewLayout();
  }

  /** Exports with the options; the result, and the file's bytes in *out. */
  int Export(int opts, Bytes* out, wchar_t sep = L' ') {
    SetListExportOpt(opts, sep);
    int rc = ExportLists(L"l.dat");
    *out = folder_.Get(L"l.dat");
    return rc;
  }

  /** Sets the clock's minute count and time of day. */
  static void SetClock(uint32_t minutes, int weekday, int hour, int minute, int second) {
    UhrState u;
    GetUhrState(&u);
    u.minuteCount = minutes;
    u.weekday = uint8_t(weekday), u.hour = uint8_t(hour), u.minute = uint8_t(minute), u.second = uint8_t(second);
    ASSERT_EQ(SetUhrState(&u), 0);
  }

  static void Put(int x, int y, int z) {
    SetNetz(x, y, z, 0x0101);
    UpdNetzExtent(0, 65535, 65535, 0);
  }

  LayoutsFolder folder_{DIR_DATA};
  int keptBits_ = LISTEXP_DEFAULT;
  wchar_t keptSep_ = L' ';
};

const std::vector<std::pair<const char*, const char*>> kTexts = {
    {"11000", "w"},  {"11001", "W"},        {"11440", "A:"},        {"11441", "B:"},
    {"11442", "C:"}, {"11443", "N=%s"},     {"11446", "T"},         {"11450", "U"},
    {"11451", "S%d"}, {"11452", "X%d %d %d %d.%03d"}, {"11453", "Y%d %d %d %d.%03d"}, {"11454", "Z%d %d %d"},
    {"17022", "Tu"},
};

const std::string kRule = "\r\n" + std::string(60, '-') + "\r\n";

std::string Narrow(const wchar_t* s) {
  std::string r;
  for (; *s; s++) r += char(*s);
  return r;
}

TEST_F(ListExport, GeneralSectionAlone) {
  WithTestTexts(kTexts, [&] {
    SetCurNetFileName(L"g.nt3");
    SetAllgInfo(0, L"Title");
    SetAllgInfo(1, L"Me");
    SetAllgInfo(2, L"one\ntwo");
    SetClock(1505, 2, 1, 5, 7);  // 1 day, 1 hour, 5 minutes
    ASSERT_EQ(SetNetScale(64), 0);
    Put(10, 20, 0);
    Put(137, 20, -1);  // 128 cells wide: 2 km at 64 cells per kilometre
    wchar_t clock[CLOCK_TEXT_MAX];
    FormatClock(1, 5, 7, clock);
    Bytes got;
    EXPECT_EQ(Export(LX_GENERAL | LX_ANSI | LX_LIN, &got), 0);
    const std::string want = "N=g.nt3\r\nA: Title\r\nB: Me\r\nT 1 1:05\r\nC:\r\none\r\ntwo\r\n\r\n" + kRule +
                             "\r\nU: Tu " + Narrow(clock) + "\r\n\r\nS64\r\nX10 137 128 2.000\r\nY20 20 1 0.015\r\n" +
                             "Z-1 0 2\r\n" + kRule;
    // The lines list of an empty line table follows; the general section comes first and whole.
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::string(got.begin(), got.begin() + long(want.size())), want);
    EXPECT_EQ(InfoBoxLevel(), -1);

    // Nothing drawn: every extent value and size is 0.
    NewLayout();
    ASSERT_EQ(Export(LX_GENERAL | LX_ANSI, &got), 0);
    const std::string text(got.begin(), got.end());
    EXPECT_NE(text.find("X0 0 0 0.000\r\nY0 0 0 0.000\r\nZ0 0 0\r\n"), std::string::npos) << text;
  });
}

TEST_F(ListExport, EncodingByTheOptions) {
  struct Case {
    int opts, unicodeMode;
    Bytes start;  // the file's first bytes: the mark, then "ab" of the general section's first text
  };
  const Case cases[] = {
      {LX_ANSI | LX_UTF16, 1, {'a', 'b'}},  // ANSI wins over UTF-16
      {LX_ANSI | LX_UTF8, 1, {'a', 'b'}},
      {LX_UTF16 | LX_UTF8, 0, {0xFF, 0xFE, 'a', 0, 'b', 0}},
      {LX_UTF8, 1, {0xEF, 0xBB, 0xBF, 'a', 'b'}},
      {0, 1, {0xFF, 0xFE, 'a', 0, 'b', 0}},  // the writer's default: UTF-16 in Unicode mode
      {0, 0, {'a', 'b'}},                     // ANSI without a mark otherwise
  };
  WithTestTexts({{"11443", "ab"}}, [&] {
    for (const Case& c : cases) {
      ModeScope mode(c.unicodeMode);
      Bytes got;
      ASSERT_EQ(Export(LX_GENERAL | c.opts, &got), 0) << c.opts;
      ASSERT_GE(got.size(), c.start.size());
      EXPECT_EQ(Bytes(got.begin(), got.begin() + long(c.start.size())), c.start) << std::hex << c.opts;
    }
  });
}

// Each list writes its bit, the separator and the detail flag.
std::wstring gCalls;
template <int Bit>
int Recorder(wchar_t sep, int detail) {
  gCalls += std::to_wstring(Bit) + sep + std::to_wstring(detail) + L";";
  return FileWriteStr(L"x");
}

TEST_F(ListExport, ListsInTheirOrder) {
  const int order[] = {LX_GENERAL, LX_LIN,  LX_DEP, LX_ZUG,  LX_TP,  LX_DWX, LX_WEI,
                       LX_RP,      LX_SIGANL, LX_SIGELEM, LX_HST, LX_LFST, LX_LOG};
  ListExportFn fns[] = {Recorder<LX_GENERAL>, Recorder<LX_LIN>,    Recorder<LX_DEP>,     Recorder<LX_ZUG>,
                        Recorder<LX_TP>,      Recorder<LX_DWX>,    Recorder<LX_WEI>,     Recorder<LX_RP>,
                        Recorder<LX_SIGANL>,  Recorder<LX_SIGELEM>, Recorder<LX_HST>,    Recorder<LX_LFST>,
                        Recorder<LX_LOG>};
  for (int i = 0; i < 13; i++) SetListExportFn(order[i], fns[i]);
  gCalls.clear();
  Bytes got;
  EXPECT_EQ(Export(0x1FFFF & ~LX_UTF16 & ~LX_UTF8, &got, L';'), 0);
  std::wstring want;
  for (int bit : order) want += std::to_wstring(bit) + L";1;";
  EXPECT_EQ(gCalls, want);
  EXPECT_EQ(got, Bytes(13, 'x'));
  // Without the detail bit, only the lists chosen.
  gCalls.clear();
  EXPECT_EQ(Export(LX_LOG | LX_TP | LX_ANSI, &got, L','), 0);
  EXPECT_EQ(gCalls, L"16,0;32768,0;");
  for (int bit : order) SetListExportFn(bit, nullptr);
}

int WriteThenFail(wchar_t, int) {
  FileWriteStr(L"partial");
  return 2;  // as a short write of the writer
}

/** The C runtime's descriptor of the one file in dir other than keep (the writer's file), -1 none. */
int WriterFd(const std::wstring& dir, const std::wstring& keep) {
  for (const std::wstring& n : FolderNames(dir)) {
    if (n == keep) continue;
    HANDLE f = CreateFileW((dir + n).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION want{}, got{};
    const bool known = f != INVALID_HANDLE_VALUE && GetFileInformationByHandle(f, &want);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    for (int fd = 3; known && fd < 256; fd++) {
      HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
      if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &got) && got.nFileIndexLow == want.nFileIndexLow &&
          got.nFileIndexHigh == want.nFileIndexHigh && got.dwVolumeSerialNumber == want.dwVolumeSerialNumber)
        return fd;
    }
  }
  return -1;
}

std::wstring gDir;
bool gBroke = false;

/** Fills one writer buffer, then makes the file refuse writing (as a disk that fails) and writes on. */
int WriteThenBreakTheFile(wchar_t, int) {
  const std::string block(FILE_BUF_SIZE + 10, 'a');
  FileWriteBytes(block.data(), (int)block.size());  // the first buffer reaches the file
  const int fd = WriterFd(gDir, L"l.dat");
  const int ro = _wopen((gDir + L"l.dat").c_str(), _O_RDONLY | _O_BINARY);
  gBroke = fd >= 0 && ro >= 0 && _dup2(ro, fd) == 0;
  if (ro >= 0) _close(ro);
  for (int i = 0; i < FILE_BUF_SIZE; i++)
    if (int rc = FileWriteByte('b')) return rc;
  return 0;
}

// A failed export leaves the file holding what was written up to the failure, whether a list or the
// writer failed; the lists behind it are not written.
TEST_F(ListExport, AnErrorEndsTheExportWithWhatWasWritten) {
  const Bytes former = {'o', 'l', 'd'};
  folder_.Put(L"l.dat", former);
  SetListExportFn(LX_DEP, WriteThenFail);
  gCalls.clear();
  SetListExportFn(LX_TP, Recorder<LX_TP>);
  Bytes got;
  EXPECT_EQ(Export(LX_DEP | LX_TP | LX_ANSI, &got), 2);
  EXPECT_EQ(got, Bytes({'p', 'a', 'r', 't', 'i', 'a', 'l'}));
  EXPECT_TRUE(gCalls.empty());  // the lists after the failing one are not written
  EXPECT_EQ(folder_.Names().size(), 1u);
  EXPECT_EQ(InfoBoxLevel(), -1);

  folder_.Put(L"l.dat", former);
  gDir = folder_.Path(L"");
  SetListExportFn(LX_DEP, WriteThenBreakTheFile);
  EXPECT_EQ(Export(LX_DEP | LX_TP | LX_ANSI, &got), 1);
  ASSERT_TRUE(gBroke);
  EXPECT_EQ(got, Bytes(FILE_BUF_SIZE, 'a'));
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(folder_.Names().size(), 1u);
  EXPECT_EQ(InfoBoxLevel(), -1);
  SetListExportFn(LX_DEP, nullptr);
  SetListExportFn(LX_TP, nullptr);

  // The writer is free again, and a file that cannot be created gives 3 and stays as it was.
  SetFileAttributesW(folder_.Path(L"l.dat").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(Export(LX_GENERAL | LX_ANSI, &got), 3);
  EXPECT_EQ(got, Bytes(FILE_BUF_SIZE, 'a'));
  EXPECT_EQ(InfoBoxLevel(), -1);
  SetFileAttributesW(folder_.Path(L"l.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Export(LX_GENERAL | LX_ANSI, &got), 0);
  EXPECT_NE(got, former);
}

}  // namespace
