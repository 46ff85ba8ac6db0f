// Numbered message boxes on the screen, their titles and answers; the trace file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/chunkstream.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/wndslots.h"
#include "support/boxprobe.h"
#include "srcscan.h"
#include "support/test_util.h"

namespace {

/** The shipped English texts, so that titles read as the user sees them. */
class MsgBoxTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no title is compared with texts that
  // did not load.
  void SetUp() override { ASSERT_TRUE(LoadShippedTexts()); }
};

TEST_F(MsgBoxTest, TitleIsCaptionNumberPrefixAndNumber) {
  wchar_t t[MSG_TITLE_CAP];
  // With flags 8 the title is the caption, a space, text 8040 and the number. Flags 131 below drop
  // both prefix and number although 193 is passed again.
  MsgTitle(L"Error", 193, 8, t, MSG_TITLE_CAP);
  EXPECT_EQ(std::wstring(t), std::wstring(L"Error ") + GetText(8040) + L"193");
  MsgTitle(L"Question", 193, 131, t, MSG_TITLE_CAP);
  EXPECT_STREQ(t, L"Question");
  // The help id is the box number plus 50000.
  EXPECT_EQ(MsgHelpId(193), 50193);

  // Too long for the title buffer: cut, never written past it.
  std::wstring longCaption(300, L'c');
  // Eight characters more than the function is told of, all filled with '#'. The one at index
  // MSG_TITLE_CAP shows whether anything was written past the limit.
  wchar_t guard[MSG_TITLE_CAP + 8];
  wmemset(guard, L'#', MSG_TITLE_CAP + 8);
  MsgTitle(longCaption.c_str(), 5, 8, guard, MSG_TITLE_CAP);
  EXPECT_EQ(wcslen(guard), (size_t)MSG_TITLE_CAP - 1);
  EXPECT_EQ(guard[MSG_TITLE_CAP], L'#');
  // The caption takes MSG_TITLE_CAP - 4 characters and the space one more, which leaves two before
  // the terminator, so the cut falls inside the prefix and number.
  std::wstring nearly(MSG_TITLE_CAP - 4, L'c');
  MsgTitle(nearly.c_str(), 12345, 8, guard, MSG_TITLE_CAP);
  EXPECT_EQ(std::wstring(guard), (nearly + L" " + GetText(8040) + L"12345").substr(0, MSG_TITLE_CAP - 1));
}

TEST_F(MsgBoxTest, BoxesShowTitleTextButtonsAndAnswer) {
  const std::wstring no = GetText(8040);
  struct Case {
    int answer;             // button pressed
    // A plain function pointer, so the lambdas in the table cannot capture anything, not even the
    // prefix text.
    int (*show)();          // the call
    std::wstring title, text;
    bool question;
    int result;
  } cases[] = {
      {IDOK, [] { return ErrorBoxText(193, L"Something failed"); }, L"Error " + no + L"193", L"Something failed", false, 2},
      {IDOK, [] { return NoteBox(580, 3601); }, L"Note " + no + L"580", GetText(3601), false, 2},
      {IDYES, [] { return AskBox(12, L"Go on?", 0); }, L"Question " + no + L"12", L"Go on?", true, 3},
      {0, [] { return AskBox(12, L"Go on?", 1); }, L"Question " + no + L"12", L"Go on?", true, 1},  // closed
      {IDNO, [] { return MsgDialog(L"No number", L"Question", 44, 131); }, L"Question", L"No number", true, 4},
  };
  for (const Case& c : cases) {
    // The watcher has to exist before the call, because show() returns only once the box is
    // answered. A new one for each case keeps the list of seen boxes at one.
    BoxWatcher w(c.answer);
    int r = c.show();
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u) << c.text;
    EXPECT_EQ(r, c.result) << c.text;
    EXPECT_EQ(seen[0].title, c.title);
    EXPECT_EQ(seen[0].text, c.text);
    EXPECT_TRUE(seen[0].help) << c.text;
    EXPECT_EQ(seen[0].yes, c.question) << c.text;
    EXPECT_EQ(seen[0].no, c.question) << c.text;
    EXPECT_EQ(seen[0].ok, !c.question) << c.text;
  }
  EXPECT_EQ(MsgDialog(L"never", L"x", 1, 0), 0);  // flags 0: nothing shown
}

TEST_F(MsgBoxTest, OwnerIsTheMainWindowAndAnsiModeShowsTheSame) {
  HWND main = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(main, nullptr);
  // The owner comes from this global, so it is swapped for the test window and put back before
  // that window is destroyed.
  HWND saved = hMainWnd;
  hMainWnd = main;
  {
    ModeScope ansi(0);
    BoxWatcher w;
    EXPECT_EQ(NoteBoxText(9, L"K\u00f6ln"), 2);
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, main);
    EXPECT_EQ(seen[0].text, L"K\u00f6ln");
    EXPECT_EQ(seen[0].title, std::wstring(L"Note ") + GetText(8040) + L"9");
    EXPECT_TRUE(seen[0].help);
  }
  hMainWnd = saved;
  NuDestroyWindow(main);
}

TEST_F(MsgBoxTest, TraceBoxIsAPlainBox) {
  BoxWatcher w;
  // The system's own IDOK comes back here, which is 1, where NoteBox and ErrorBoxText answer 2 for
  // the same button.
  EXPECT_EQ(TraceBox(L"HLP F11?"), IDOK);
  auto seen = w.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, L"Trace");
  EXPECT_EQ(seen[0].text, L"HLP F11?");
  EXPECT_FALSE(seen[0].help);
}


// Puts a zero byte after each character, which is little-endian UTF-16 for ASCII only: "QK"
// becomes 51 00 4B 00.
std::string Utf16(const char* ascii) {
  std::string b;
  for (const char* p = ascii; *p; p++) {
    b.push_back(*p);
    b.push_back(0);
  }
  return b;
}

TEST(TraceFile, RestartWritesMarkAndHeaderThenLinesAppend) {
  int saved = TraceLevel(-1);
  EXPECT_EQ(TraceLevel(2), 2);
  EXPECT_EQ(TraceLevel(5), 2);  // out of range: only read
  EXPECT_EQ(TraceLevel(-1), 2);
  ASSERT_EQ(Trace(nullptr), 0);
  // The lengths are given because the literals hold zero bytes, at which the plain string
  // constructor would stop.
  std::string expect = std::string("\xFF\xFE", 2) + Utf16("QK ZORV Trace=2") + std::string("\r\0\n\0", 4);
  EXPECT_EQ(ReadWholeFile(TRACE_FILE_NAME), expect);
  ASSERT_EQ(Trace(L"LoadWei fv=3853h"), 0);
  ASSERT_EQ(Trace(L"\u00e9\u20ac"), 0);
  // U+00E9 is stored as E9 00 and U+20AC as AC 20, low byte first; with the four bytes of the line
  // end that makes eight.
  expect += Utf16("LoadWei fv=3853h") + std::string("\r\0\n\0", 4) + std::string("\xE9\x00\xAC\x20\r\0\n\0", 8);
  EXPECT_EQ(ReadWholeFile(TRACE_FILE_NAME), expect);
  ASSERT_EQ(Trace(nullptr), 0);  // restarts: the old lines are gone
  // Two bytes of mark, fifteen header characters of two bytes each and four bytes of line end: 36.
  EXPECT_EQ(ReadWholeFile(TRACE_FILE_NAME).size(), 2u + 2 * 15 + 4);
  TraceLevel(saved);
  DeleteFileW(TRACE_FILE_NAME);
}

}  // namespace
