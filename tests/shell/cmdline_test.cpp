// The command-line parser and the language of the user's locale, as tables.
#include <gtest/gtest.h>

#include <string>

#include "shell/cmdline.h"

namespace {

// Feeds whole command lines to ParseCmdLine and compares the returned bit mask and the fields left
// in CmdLineArgs with the expected ones. A refused line has to give exactly CL_ERROR, without the
// bits of switches that were good on their own. The table parses each row into a fresh
// CmdLineArgs, while the tests after it reuse one object and so also see what a parse resets. The
// last test parses nothing: it maps Windows language ids to the same numbers the language switches
// give.
struct CmdCase {
  const wchar_t* line;
  int bits;
  const wchar_t* layout;  // expected layout name (null: not checked)
  int lang;               // expected language of a switch, -1 none
};

// Switches match in either case, and giving one twice is an error even with the same value. A
// layout name brings CL_NODEMO and CL_NOTITLE with it. The language is checked on refused lines
// too: for "/LD /LE" the first one, 1, stays.
const CmdCase kCases[] = {
    {L"zorvsim.exe", 0, L"", -1},
    {L"zorvsim /N /Q", CL_NODEMO | CL_NOTITLE, L"", -1},
    {L"zorvsim -Q", CL_NOTITLE, L"", -1},
    {L"zorvsim - n", CL_NODEMO, L"", -1},  // blanks after the sign are skipped
    {L"zorvsim /q /tnr=3", CL_ERROR, nullptr, -1},
    {L"zorvsim /TNR=3 /Q", CL_ERROR, nullptr, -1},
    {L"zorvsim /TNR=-1", CL_ERROR, nullptr, -1},
    {L"zorvsim /TNR=", CL_ERROR, nullptr, -1},
    {L"zorvsim /TNR=2x", CL_ERROR, nullptr, -1},
    {L"zorvsim /TNR=1 /TNR=2", CL_ERROR, nullptr, -1},
    {L"zorvsim /N /N", CL_ERROR, nullptr, -1},
    {L"zorvsim /STOP /stop", CL_ERROR, nullptr, -1},
    {L"zorvsim /QQ", CL_ERROR, nullptr, -1},
    {L"zorvsim /", CL_ERROR, nullptr, -1},
    {L"zorvsim /X", CL_ERROR, nullptr, -1},
    {L"zorvsim /LD /LE", CL_ERROR, nullptr, 1},
    {L"zorvsim /LE /X", CL_ERROR, nullptr, 0},
    {L"zorvsim /X /LES", CL_ERROR, nullptr, 5},  // the usage box still speaks the asked language
    {L"zorvsim /le", 0, L"", 0},
    {L"zorvsim /LD", 0, L"", 1},
    {L"zorvsim /lfr", 0, L"", 2},
    {L"zorvsim /LNL", 0, L"", 3},
    {L"zorvsim /LPL", 0, L"", 4},
    {L"zorvsim /Les", 0, L"", 5},
    {L"zorvsim /STOP", CL_STOP, L"", -1},
    {L"zorvsim /Z=N1", CL_VIEW, L"", -1},
    {L"zorvsim /z=n2", CL_VIEW, L"", -1},
    {L"zorvsim /Z=N3", CL_ERROR, nullptr, -1},
    {L"zorvsim /Z=N12", CL_ERROR, nullptr, -1},
    {L"zorvsim /Z=N1 /Z=N2", CL_ERROR, nullptr, -1},
    {L"zorvsim a.nt3", CL_FILE | CL_NODEMO | CL_NOTITLE, L"a.nt3", -1},
    {L"zorvsim a.nt3 b.nt3", CL_ERROR, nullptr, -1},
    {L"zorvsim \"my layout.nt3\" /STOP", CL_FILE | CL_NODEMO | CL_NOTITLE | CL_STOP, L"my layout.nt3", -1},
    {L"zorvsim \"my layout.nt3", CL_ERROR, nullptr, -1},
    {L"zorvsim \"\"", CL_ERROR, nullptr, -1},
    {L"   \"C:\\a b\\zorvsim.exe\"\t/N\t/Q  ", CL_NODEMO | CL_NOTITLE, L"", -1},
    {L"", 0, L"", -1},
};

TEST(CmdLine, Table) {
  for (const CmdCase& c : kCases) {
    CmdLineArgs a;
    int bits = ParseCmdLine(c.line, &a);
    // The failure message goes to a narrow stream, so the line is narrowed character by character,
    // which keeps the text because the table holds only ASCII.
    std::wstring line(c.line);
    EXPECT_EQ(bits, c.bits) << std::string(line.begin(), line.end());
    if (c.layout) {
      EXPECT_STREQ(a.layout, c.layout) << std::string(line.begin(), line.end());
    }
    EXPECT_EQ(a.lang, c.lang) << std::string(line.begin(), line.end());
  }
}

TEST(CmdLine, ProgramPathAndSwitchWords) {
  CmdLineArgs a;
  // Without a sign "N" and "Q" are layout names: the second one is an error.
  EXPECT_EQ(ParseCmdLine(L"\"C:\\Pro gram\\zorvsim.exe\" N Q", &a), CL_ERROR);
  EXPECT_EQ(ParseCmdLine(L"\"C:\\Pro gram\\zorvsim.exe\" /N -Q", &a), CL_NODEMO | CL_NOTITLE);
  // The quotes are stripped, and the blank inside them has not ended the program name.
  EXPECT_STREQ(a.program, L"C:\\Pro gram\\zorvsim.exe");
  EXPECT_EQ(ParseCmdLine(L"zorvsim.exe /TNR=12 /Z=N2", &a), CL_TNR | CL_VIEW);
  EXPECT_STREQ(a.program, L"zorvsim.exe");
  EXPECT_EQ(a.titlePic, 12);
  EXPECT_EQ(a.view, 2);
  // The same object again: without the switches titlePic goes back to -1 and view to 0, so the 12
  // and 2 of the previous line do not linger.
  EXPECT_EQ(ParseCmdLine(L"zorvsim.exe", &a), 0);
  EXPECT_EQ(a.titlePic, -1);
  EXPECT_EQ(a.view, 0);
}

TEST(CmdLine, OptionsFileSwitch) {
  CmdLineArgs a;
  EXPECT_EQ(ParseCmdLine(L"zorvsim /I=\"c:\\x\\y.ini\"", &a), CL_INI);
  EXPECT_STREQ(a.ini, L"c:\\x\\y.ini");
  EXPECT_EQ(ParseCmdLine(L"zorvsim -i=\"\"", &a), CL_INI);  // empty: the default name is used
  EXPECT_STREQ(a.ini, L"");
  EXPECT_EQ(ParseCmdLine(L"zorvsim /I=\"c:\\my x\\y.ini\"", &a), CL_ERROR);  // a blank ends the switch
  // The value must be quoted and the closing quote must end the switch, so an open quote, a letter
  // right behind the closing one and a bare name are each refused.
  EXPECT_EQ(ParseCmdLine(L"zorvsim /I=\"y.ini", &a), CL_ERROR);
  EXPECT_EQ(ParseCmdLine(L"zorvsim /I=\"y.ini\"z", &a), CL_ERROR);
  EXPECT_EQ(ParseCmdLine(L"zorvsim /I=y.ini", &a), CL_ERROR);
  EXPECT_EQ(ParseCmdLine(L"zorvsim /I=\"a.ini\" /I=\"b.ini\"", &a), CL_ERROR);
}

TEST(CmdLine, LongLinesAndNamesAreRefused) {
  CmdLineArgs a;
  // The limit counts characters without the terminator: a name of exactly CMDLINE_NAME_MAX passes
  // whole, one more is an error and is not cut.
  std::wstring name(CMDLINE_NAME_MAX, L'a');
  EXPECT_EQ(ParseCmdLine((L"z " + name).c_str(), &a), CL_FILE | CL_NODEMO | CL_NOTITLE);
  EXPECT_EQ(wcslen(a.layout), (size_t)CMDLINE_NAME_MAX);
  EXPECT_EQ(ParseCmdLine((L"z " + name + L"a").c_str(), &a), CL_ERROR);
  std::wstring line = L"zorvsim " + std::wstring(CMDLINE_MAX - 8, L' ') + L"/N";  // fits only without the N
  EXPECT_EQ(ParseCmdLine(line.c_str(), &a), CL_ERROR);
  // With "/N" added the line is CMDLINE_MAX - 1 characters long, and the switch at its very end is
  // still read.
  line.resize(CMDLINE_MAX - 3);
  line += L"/N";
  EXPECT_EQ(ParseCmdLine(line.c_str(), &a), CL_NODEMO);
}

TEST(CmdLine, LanguageOfTheLocale) {
  // The low byte holds the language here, so 0x0407 and 0x0807 both give 1. An id without a
  // language of its own, 0 included, falls back to 0.
  const struct {
    unsigned id;
    int lang;
  } kIds[] = {{0x0407, 1}, {0x0807, 1}, {0x040C, 2}, {0x0413, 3}, {0x0415, 4},
              {0x0C0A, 5}, {0x0409, 0}, {0x0411, 0}, {0, 0}};
  for (const auto& k : kIds) EXPECT_EQ(LangFromLangId(k.id), k.lang) << std::hex << k.id;
}

}  // namespace
