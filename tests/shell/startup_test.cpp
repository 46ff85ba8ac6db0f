// What of the start-up needs no window: processor class, options path, texts of the
// start error and closing boxes.
#include <gtest/gtest.h>

#include <string>

#include "platform/charconv.h"
#include "platform/file_fixture.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/startup.h"
#include "support/test_util.h"

namespace {

TEST(StartUp, CpuClass) {
  const struct {
    int arch;
    unsigned type;
    int want;
  } kCases[] = {
      {PROCESSOR_ARCHITECTURE_INTEL, 386, 386}, {PROCESSOR_ARCHITECTURE_INTEL, 486, 486},
      {PROCESSOR_ARCHITECTURE_INTEL, 586, 586}, {PROCESSOR_ARCHITECTURE_INTEL, 686, 686},
      {PROCESSOR_ARCHITECTURE_INTEL, 0, 686},   {PROCESSOR_ARCHITECTURE_AMD64, 8664, 1000},
  };
  for (const auto& c : kCases) EXPECT_EQ(CpuClassOf(c.arch, c.type), c.want) << c.arch << " " << c.type;
  EXPECT_GE(GetCpuClass(), 586);  // this machine passes the start check
}

TEST(StartUp, OptionsPath) {
  wchar_t folder[260], name[260];
  SplitOptionsPath(nullptr, L"C:\\prog\\", L"zorv.ini", folder, name);
  EXPECT_STREQ(folder, L"");
  EXPECT_STREQ(name, L"zorv.ini");
  SplitOptionsPath(L"c:\\x\\y.ini", L"C:\\prog\\", L"zorv.ini", folder, name);
  EXPECT_STREQ(folder, L"c:\\x\\");
  EXPECT_STREQ(name, L"y.ini");
  SplitOptionsPath(L"", L"C:\\prog\\", L"zorvview.ini", folder, name);  // I="" keeps the default name
  EXPECT_STREQ(folder, L"C:\\prog\\");
  EXPECT_STREQ(name, L"zorvview.ini");
  SplitOptionsPath(L"c:\\x\\", L"C:\\prog\\", L"zorv.ini", folder, name);  // a folder only
  EXPECT_STREQ(folder, L"c:\\x\\");
  EXPECT_STREQ(name, L"zorv.ini");
  wchar_t cwd[260];
  GetCurrentDirectoryW(260, cwd);
  SplitOptionsPath(L"my.ini", L"C:\\prog\\", L"zorv.ini", folder, name);  // relative: the current folder
  EXPECT_EQ(std::wstring(folder), std::wstring(cwd) + (cwd[wcslen(cwd) - 1] == L'\\' ? L"" : L"\\"));
  EXPECT_STREQ(name, L"my.ini");
}

TEST(StartUp, UnsignedFormatTrustsNoText) {
  const unsigned v[3] = {1, 2, 3};
  const struct {
    const wchar_t* fmt;
    const wchar_t* want;
  } kCases[] = {
      {L"%u:%02u:%02u", L"1:02:03"},
      {L"%d h %i min %lu s", L"1 h 2 min 3 s"},
      {L"100%% %s %n %x", L"100% %s %n %x"},  // nothing but numbers is expanded
      {L"%u %u %u %u", L"1 2 3 %u"},          // a fourth number is not there
      {L"%", L"%"},
      {L"%999999u", L"%999999u"},             // no width beyond two digits
      {L"", L""},
  };
  for (const auto& c : kCases) {
    wchar_t buf[64];
    FormatUnsigned(buf, 64, c.fmt, v, 3);
    EXPECT_STREQ(buf, c.want);
  }
  wchar_t small[5];
  FormatUnsigned(small, 5, L"%u%u%u%u%u", v, 3);
  EXPECT_STREQ(small, L"123%");
}

TEST(StartUp, StartErrorTexts) {
  const struct {
    int code;
    int entry;
    const wchar_t* file;
  } kCases[] = {
      {71, 10, L"zorv.lng"}, {74, 10, L"zorv.lnv"}, {72, 11, L"zorv.lng"}, {73, 11, L"zorv.lng"},
      {75, 11, L"zorv.lnv"}, {76, 11, L"zorv.lnv"}, {24, 11, L"zorv.fzg"}, {80, 12, nullptr},
      {1, 9, nullptr},       {8, 9, nullptr},       {9, 9, nullptr},       {12, 9, nullptr},
      {14, 9, nullptr},      {25, 9, nullptr},
  };
  for (int lang : {0, 1}) {
    for (const auto& c : kCases) {
      wchar_t caption[300], text[300], want[300];
      StartErrorText(c.code, lang, caption, text, 300);
      swprintf(want, 300, GetStartMsg(lang, 4), (unsigned)c.code);
      EXPECT_STREQ(caption, want);
      std::wstring w = GetStartMsg(lang, c.entry);
      if (c.file) w = w + L" " + c.file;
      w += GetStartMsg(lang, 6);
      EXPECT_EQ(std::wstring(text), w) << c.code;
    }
  }
}

// The main language file the options name is loaded after them also when it is the default loaded before: a
// file without a byte-order mark then reads in the code page the options set. One that does not load gives the
// table's name back to the default.
TEST(StartUp, OptionLanguageFileReadsInTheOptionsCodePage) {
  TempFolder tmp;
  wchar_t savedProgram[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, savedProgram, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, tmp.dir().c_str());
  tmp.Put(L"zorv.lng", {'1', '\r', '\n', 0xE9, '\r', '\n', '.', '\r', '\n'});
  const int savedPage = CP_AnsiUni;
  CP_AnsiUni = -1;
  TextExit();  // fresh tables: a load over the shipped ones would note the texts it lacks
  EXPECT_EQ(TextInit(), 0);
  EXPECT_EQ(LoadTextFile(L"zorv.lng", 1), 0);  // as the start loads it, before the options
  EXPECT_STRNE(GetText(1), L"\u0439");
  CP_AnsiUni = 1251;  // Cyrillic, as the options may set it
  LoadOptionLang(1, L"zorv.lng");
  EXPECT_STREQ(GetText(1), L"\u0439");
  SetTextFileName(1, L"gone.lng");
  LoadOptionLang(1, L"zorv.lng");
  EXPECT_STREQ(GetTextFileName(1), L"zorv.lng");
  EXPECT_STREQ(GetText(1), L"\u0439");
  CP_AnsiUni = savedPage;
  SetDirPath(DIR_PROGRAM, savedProgram);
  LoadShippedTexts();
}

TEST(StartUp, ClosingMessageNamesTheRunTimeFrom1504Seconds) {
  LoadShippedTexts();
  wchar_t buf[400];
  ClosingMessageText(1503, buf, 400);
  EXPECT_STREQ(buf, GetText(1361));
  ClosingMessageText(1504, buf, 400);
  wchar_t head[200];
  const unsigned v[3] = {0, 25, 4};
  FormatUnsigned(head, 200, GetText(1360), v, 3);
  EXPECT_EQ(std::wstring(buf), std::wstring(head) + GetText(1361));
  EXPECT_NE(std::wstring(head).find(L"0:25:04"), std::wstring::npos);
}

}  // namespace
