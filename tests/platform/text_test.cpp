// Language texts: the file format, the tables, the reload and the boxes of the loader.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "support/boxprobe.h"
#include "platform/chunkstream.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "textfix.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  // Each test starts with empty tables, so what it finds comes from the files it loads itself.
  // FileInit comes first because loading a text reads files.
  void SetUp() override {
    FileInit();
    TextExit();  // no old tables: a load compares nothing
    ASSERT_EQ(TextInit(), 0);
  }
  // The tables belong to the whole program; later tests expect the shipped texts there.
  void TearDown() override { LoadShippedTexts(); }

  /** Loads a fixture file; the boxes it shows are answered and recorded in boxes. */
  int Load(const wchar_t* name, int main, std::vector<BoxSeen>* boxes = nullptr) {
    // The copy must exist before the load and lives until Load returns.
    FixtureCopy f(name);
    EXPECT_TRUE(f.ok()) << "fixture missing";
    // Started before the load, because a box blocks LoadTextFile until someone answers it.
    BoxWatcher w;
    int r = LoadTextFile(name, main);
    // Copied out here, as the watcher ends with this function.
    if (boxes) *boxes = w.Seen();
    return r;
  }
};

// The text GetText gives for a number that no table holds: 2 gives "?@F2".
std::wstring Marker(unsigned id) { return L"?@F" + std::to_wstring(id); }

TEST_F(TextTest, FormatCommentsBlankLinesAndEscapes) {
  std::vector<BoxSeen> boxes;
  ASSERT_EQ(Load(L"t_basic.lng", 1, &boxes), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_STREQ(GetText(1), L"one");
  EXPECT_STREQ(GetText(5), L"five after a blank line");
  EXPECT_STREQ(GetText(100), L"A&B \u00e9 ?  x  y\tz # \r\n.");
  EXPECT_STREQ(GetText(101), L"");  // #0 alone: an empty text
  // The length counts the terminator, so an empty text has length 1, while 0 means that the number
  // is missing.
  EXPECT_EQ(GetTextLen(101), 1);
  EXPECT_STREQ(GetText(102), L"ab");  // the text ends at #0
  EXPECT_EQ(GetTextLen(102), 3);
  EXPECT_STREQ(GetText(103), L"?|\uABCD");  // unreadable code, then a good one
  EXPECT_STREQ(GetText(39999), L"last");
  EXPECT_EQ(GetTextLen(1), 4);
  EXPECT_EQ(GetTextFileName(1), std::wstring(L"t_basic.lng"));
}

TEST_F(TextTest, LookupInAnyOrderAndMissingMarkers) {
  ASSERT_EQ(Load(L"t_basic.lng", 1), 0);
  // Rising, falling and repeated look-ups through the cache give the same answers.
  const unsigned order[] = {39999, 1, 100, 5, 5, 102, 2, 1, 39999, 40000, 100};
  for (unsigned id : order) {
    // For 100 the wanted text is a first look-up of the same number, so this checks only that
    // repeating it agrees; the content is checked in the test of the format.
    std::wstring expect = id == 1 ? L"one" : id == 5 ? L"five after a blank line" : id == 102 ? L"ab"
                          : id == 39999 ? L"last" : id == 100 ? GetText(100) : Marker(id);
    EXPECT_EQ(std::wstring(GetText(id)), expect) << id;
  }
  EXPECT_EQ(GetTextLen(2), 0);
  EXPECT_EQ(GetTextLen(0xFFFFFFFFu), 0);
  EXPECT_EQ(std::wstring(GetText(4294967295u)), L"?@F4294967295");
  // Two markers in one expression stay apart.
  const wchar_t* a = GetText(2);
  const wchar_t* b = GetText(3);
  EXPECT_EQ(std::wstring(a) + L"|" + b, L"?@F2|?@F3");
  EXPECT_STREQ(GetTextAnsi(1), "one");
  EXPECT_STREQ(GetTextAnsi(77), "?@F77");
  EXPECT_STREQ(GetTextAnsi(40077), "?@F40077");  // no second table at all
}

// The same two texts come from each file, so a loader that mistakes the encoding or keeps a byte
// order mark shows up here. Each load replaces the table of the one before.
TEST_F(TextTest, FourEncodings) {
  for (const wchar_t* name : {L"t_enc_le.lng", L"t_enc_be.lng", L"t_enc_u8.lng", L"t_enc_ansi.lng"}) {
    ASSERT_EQ(Load(name, 1), 0) << name;
    EXPECT_STREQ(GetText(1), L"K\u00f6ln caf\u00e9") << name;
    EXPECT_STREQ(GetText(2), L"plain") << name;
  }
}

TEST_F(TextTest, FailuresKeepTheOldTable) {
  ASSERT_EQ(Load(L"t_basic.lng", 1), 0);
  // Copied before the failing loads, because the loader builds its box texts from these two
  // entries.
  const std::wstring head581 = GetText(3601), head582 = GetText(3602);
  struct Case {
    const wchar_t* file;
    int main, result;
    MsgNo box;          // 0: no box
    std::wstring text;  // the box's text
  } cases[] = {
      {L"t_noend.lng", 1, 2, 0, L""},
      {L"t_dotnobreak.lng", 1, 2, 0, L""},
      {L"t_repeat.lng", 1, 3, 582, head582 + L" 5,5"},
      {L"t_side.lng", 1, 3, 581, head581 + L" 7"},
      {L"t_low.lnv", 0, 3, 581, head581 + L" 0"},
      {L"no_such_file.lng", 1, 1, 0, L""},
  };
  for (const Case& c : cases) {
    std::vector<BoxSeen> boxes;
    int r;
    // There is no fixture to copy for this name, and Load would report that as a failure, so the
    // file is asked for directly under a watcher of its own.
    if (wcscmp(c.file, L"no_such_file.lng") == 0) {
      BoxWatcher w;
      r = LoadTextFile(c.file, c.main);
      boxes = w.Seen();
    } else {
      r = Load(c.file, c.main, &boxes);
    }
    EXPECT_EQ(r, c.result) << c.file;
    if (c.box) {
      // ASSERT, because indexing an empty list below would crash the test program.
      ASSERT_EQ(boxes.size(), 1u) << c.file;
      EXPECT_EQ(boxes[0].text, c.text) << c.file;
      EXPECT_NE(boxes[0].title.find(std::to_wstring(c.box)), std::wstring::npos) << boxes[0].title;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.file;
    }
    EXPECT_STREQ(GetText(39999), L"last") << c.file;  // the old table stands
    EXPECT_STREQ(GetText(1), L"one") << c.file;
  }
  // The file name is part of what must survive: a failed load may not leave its own name behind.
  EXPECT_EQ(GetTextFileName(1), std::wstring(L"t_basic.lng"));
}

TEST_F(TextTest, LongLineKeeps249AndLosesThe250th) {
  // An overlong line is no error: the load still succeeds and only the text is cut.
  ASSERT_EQ(Load(L"t_long.lng", 1), 0);
  EXPECT_EQ(std::wstring(GetText(1)), std::wstring(249, L'a'));
  EXPECT_STREQ(GetText(2), L"text two");  // the rest of the long line was the next number line
}

TEST_F(TextTest, ReloadNamesTheFirstNumberThatDiffers) {
  // The argument 0 loads the second table, whose numbers start at 40000; the first one stays empty
  // throughout.
  ASSERT_EQ(Load(L"t_reload_a.lnv", 0), 0);
  std::vector<BoxSeen> boxes;
  ASSERT_EQ(Load(L"t_reload_c.lnv", 0, &boxes), 0);  // same numbers, other texts: no box
  EXPECT_TRUE(boxes.empty());
  EXPECT_STREQ(GetText(40002), L"c2");
  // The load succeeds although it shows a box. The box is only a warning, and the new table is in
  // place afterwards: 40002 is gone and 40003 has its new text.
  ASSERT_EQ(Load(L"t_reload_b.lnv", 0, &boxes), 0);
  ASSERT_EQ(boxes.size(), 1u);
  // With no main table loaded, 3600 itself gives a marker. Both sides use the same look-up, so the
  // comparison holds all the same.
  EXPECT_EQ(boxes[0].text, std::wstring(GetText(3600)) + L" 40002");
  EXPECT_NE(boxes[0].title.find(L"580"), std::wstring::npos);
  EXPECT_EQ(std::wstring(GetText(40002)), Marker(40002));
  EXPECT_STREQ(GetText(40003), L"b3");
}

TEST_F(TextTest, InfoSlotsCutAndReadNoFurtherThanTheTerminator) {
  std::wstring longText(100, L'x');
  EXPECT_EQ(SetAllgInfo(0, longText.c_str()), 0);
  // Large enough for the longest slot and its terminator, since GetAllgInfo is not told a size.
  wchar_t buf[ALLG_LONG_LEN + 1];
  EXPECT_EQ(GetAllgInfo(0, buf), 0);
  EXPECT_EQ(std::wstring(buf), std::wstring(80, L'x'));
  // Slots 0 to 2 exist; an index on either side is refused with 1.
  EXPECT_EQ(SetAllgInfo(3, L"a"), 1);
  EXPECT_EQ(SetAllgInfo(-1, L"a"), 1);
  EXPECT_EQ(GetAllgInfo(3, buf), 1);

  // A short text at the very end of readable memory: a setter that read 81 or 20,001 characters would fault.
  SYSTEM_INFO si;
  GetSystemInfo(&si);
  char* mem = static_cast<char*>(VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(mem, nullptr);
  DWORD old;
  // Two pages were taken together so that the second one certainly follows the first; closing it
  // makes any read beyond the boundary fault.
  VirtualProtect(mem + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old);
  // Four characters before the boundary: "abc" and its terminator fill the readable page to its
  // last byte.
  wchar_t* edge = reinterpret_cast<wchar_t*>(mem + si.dwPageSize) - 4;
  wcscpy(edge, L"abc");
  // Each slot is tried, because they differ in how much they may hold.
  for (int slot = 0; slot < 3; slot++) {
    EXPECT_EQ(SetAllgInfo(slot, edge), 0);
    EXPECT_EQ(GetAllgInfo(slot, buf), 0);
    EXPECT_STREQ(buf, L"abc");
  }
  // MEM_RELEASE requires the size 0 and frees both pages at once.
  VirtualFree(mem, 0, MEM_RELEASE);

  std::wstring huge(ALLG_LONG_LEN + 500, L'y');
  EXPECT_EQ(SetAllgInfo(2, huge.c_str()), 0);
  EXPECT_EQ(GetAllgInfo(2, buf), 0);
  EXPECT_EQ(wcslen(buf), (size_t)ALLG_LONG_LEN);

  // Done inside the test to see the closed state; TearDown loads the texts again.
  TextExit();
  EXPECT_EQ(SetAllgInfo(0, L"a"), 1);  // slots freed
}

TEST(StartTexts, SixLanguagesAndTheProcessorTheStartUpRequires) {
  EXPECT_STREQ(GetStartMsg(0, 0), L"Init Error #85");
  EXPECT_STREQ(GetStartMsg(1, 10), L"Datei nicht gefunden:");
  EXPECT_STREQ(GetStartMsg(6, 7), L"Wrong parameters");   // 6 and above: English
  EXPECT_STREQ(GetStartMsg(-1, 7), L"Wrong parameters");  // so is a negative index
  // A number without a message gives an empty text and not a null pointer, so callers can print it
  // unchecked.
  EXPECT_STREQ(GetStartMsg(0, 13), L"");
  // Each translation must keep what the others have; a change made in just one language shows
  // here.
  for (int lang = 0; lang < 6; lang++) {
    std::wstring cpu = GetStartMsg(lang, 12), usage = GetStartMsg(lang, 8);
    // The start-up refuses processors below the 586 class: every language names the Pentium.
    EXPECT_NE(cpu.find(L"Pentium"), std::wstring::npos) << lang;
    EXPECT_EQ(cpu.find(L"PentiumPro"), std::wstring::npos) << lang;
    EXPECT_EQ(cpu.find(L"80486"), std::wstring::npos) << lang;
    EXPECT_EQ(usage.compare(0, 2, L"\r\n"), 0) << lang;
    EXPECT_NE(usage.find(L"TNR="), std::wstring::npos) << lang;
    EXPECT_EQ(usage.find(L"\r\n\r\n"), std::wstring::npos) << lang;
    // %u is a printf placeholder: a translation without it would silently drop the number.
    EXPECT_NE(std::wstring(GetStartMsg(lang, 4)).find(L"%u"), std::wstring::npos) << lang;
    EXPECT_EQ(std::wstring(GetStartMsg(lang, 6)).compare(0, 2, L"\r\n"), 0) << lang;
  }
  EXPECT_NE(std::wstring(GetStartMsg(0, 8)).find(L"\r\nI=\"filename\"\t\tUse this configuration (options) file\r\n"),
            std::wstring::npos);
  EXPECT_EQ(std::wstring(GetStartMsg(3, 8)).find(L"Z=N1/N2\t"), std::wstring::npos);  // Dutch: no Z= line
  // The letters outside ASCII are written as escapes, so the check does not depend on the encoding
  // in which this source is read.
  EXPECT_NE(std::wstring(GetStartMsg(4, 8)).find(L"I=\"[\u015aCIE\u017bKA\\]PLIK.INI\"\tU\u017cyj"), std::wstring::npos);
}

TEST(LangLine, CapacityBelowTwoIsAnError) {
  // A capacity of 1 has room for the terminator alone, so no line could be passed on. Both bad
  // calls are refused with 2 although no file has been opened here.
  wchar_t b[2];
  EXPECT_EQ(ReadLangLine(b, 1), 2);
  EXPECT_EQ(ReadLangLine(nullptr, 10), 2);
}

}  // namespace
