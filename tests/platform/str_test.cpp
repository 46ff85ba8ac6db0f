// String and character helpers, in the wide and the ANSI mode.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/chartab.h"
#include "platform/chunkstream.h"
#include "platform/str.h"
#include "platform/text.h"
#include "support/test_util.h"

namespace {

std::string Narrow(const std::wstring& w) {
  std::string s;
  // Used for messages only: anything beyond ASCII prints as '?', so two different texts may look
  // alike in a failure report.
  for (wchar_t c : w) s += c < 128 ? (char)c : '?';
  return s;
}

/**
 * Answers the trace boxes that a call shows: a thread closes every box captioned "Trace" and keeps
 * its text, so the test goes on.
 */
class TraceBoxCloser {
 public:
  // The thread starts in the constructor's body, when all members are initialised, because Run
  // uses the lock, the list and the stop flag at once.
  TraceBoxCloser() { thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr); }
  ~TraceBoxCloser() {
    stop_ = true;
    // The thread still uses the members, so the destructor waits for it to end before they go
    // away. The wait has a limit, so a stuck box cannot hang the tests for ever.
    WaitForSingleObject(thread_, 2 * kWaitMs);
    CloseHandle(thread_);
  }
  std::vector<std::wstring> Texts() {
    EnterCriticalSection(&lock_);
    // Copied under the lock because the thread may be adding a text at the same moment. A text is
    // stored before its box is answered, so once the call that showed a box has returned, its text
    // is in the list.
    std::vector<std::wstring> t = texts_;
    LeaveCriticalSection(&lock_);
    return t;
  }

 private:
  // Static, since CreateThread takes a plain function; the object comes in through p.
  static DWORD WINAPI Run(void* p) {
    TraceBoxCloser* self = static_cast<TraceBoxCloser*>(p);
    while (!self->stop_) {
      // #32770 is the window class of system dialogs, message boxes included.
      HWND box = FindWindowW(L"#32770", L"Trace");
      DWORD pid = 0;
      if (box) GetWindowThreadProcessId(box, &pid);
      if (box && pid == GetCurrentProcessId()) {  // other test programs share the display
        wchar_t text[200] = {};
        WaitAnswering(box);  // its text is set
        // 0xFFFF is the control number of a message box's text. It must be read before the box is
        // answered, because the answer destroys the box.
        GetDlgItemTextW(box, 0xFFFF, text, 200);
        // The lock covers only the push and not the messages sent to the box, so Texts() is not
        // held up while a box closes.
        EnterCriticalSection(&self->lock_);
        self->texts_.push_back(text);
        LeaveCriticalSection(&self->lock_);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
        // A box answered is not gone at once: wait, so that it is not read a second time.
        WaitGone(box);
      }
      Sleep(10);
    }
    return 0;
  }
  // Turns the initialisation of the critical section into a member initialiser, so that it happens
  // before the constructor's body starts the thread.
  struct Lock {
    Lock(CRITICAL_SECTION* cs) { InitializeCriticalSection(cs); }
  };
  CRITICAL_SECTION lock_;
  // Must stay declared after lock_, since members are initialised in the order of their
  // declaration.
  Lock init_{&lock_};
  std::vector<std::wstring> texts_;
  // Atomic because the test's thread sets it while the other thread reads it.
  std::atomic<bool> stop_{false};
  HANDLE thread_;
};

/** The shipped English texts and character equivalences, as the program loads them. */
class ShippedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadShippedTexts();
    // The length counts the terminator: the escape character, nine letters and the final zero make
    // 11. With a shorter text the tests that call Esc() would index past its letters, so the
    // set-up stops here.
    ASSERT_EQ(GetTextLen(8300), 11);
    // The folding flags look characters up in this table, which TearDown frees again.
    ASSERT_EQ(LoadCharTable(), 0);
  }
  void TearDown() override { CharTableFree(); }
};

// '?' stands for one character on either side, but not for a missing one: "ab" against "abc" is
// -1. The table wants exact results of -1, 0 or 1.
TEST(StrCmpEx, CasesInBothModes) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int flags, want;
  } cases[] = {
      {L"  Abc", L"abc", SCMP_NOCASE | SCMP_SKIPBLANKS, 0},
      {L"a?c", L"abc", SCMP_WILDCARD, 0},
      {L"abc", L"a?c", SCMP_WILDCARD, 0},
      {L"ab", L"abc", SCMP_WILDCARD, -1},
      {L"abc", L"ab", SCMP_WILDCARD, 1},
      {L"ABC", L"abc", SCMP_WILDCARD, 0},  // the character path upper-cases whatever flag 1 says
      {L"abc", L"abd", SCMP_WILDCARD, -1},
      {L"abc", L"ABC", SCMP_NOCASE, 0},
      {L"", L"", 0, 0},
      {L"\u00c4rger", L"\u00e4rger", SCMP_NOCASE, 0},
      {L"Stra\u00dfe", L"STRA\u00dfE", SCMP_NOCASE, 0},
      {L"\u00e9t\u00e9", L"\u00c9T\u00c9", SCMP_NOCASE | SCMP_WILDCARD, 0},
      {L"\t\u00e9", L"\u00c9", SCMP_NOCASE | SCMP_SKIPBLANKS, 0},
  };
  // Mode 1 is wide, mode 0 ANSI. The same table runs in both, so each character in it must exist
  // in the ANSI page as well.
  for (int mode : {1, 0}) {
    ModeScope m(mode);
    for (const Case& c : cases)
      EXPECT_EQ(StrCmpEx(c.a, c.b, c.flags), c.want) << "mode " << mode << ": " << Narrow(c.a) << " / " << Narrow(c.b);
    // The same pair matches in the table with SCMP_SKIPBLANKS; without the flag the leading blanks
    // count.
    EXPECT_NE(StrCmpEx(L"  Abc", L"abc", SCMP_NOCASE), 0);
    EXPECT_NE(StrCmpEx(L"abc", L"ABC", 0), 0);
    EXPECT_LT(StrCmpEx(L"apple", L"banana", SCMP_NOCASE), 0);
    EXPECT_GT(StrCmpEx(L"banana", L"Apple", SCMP_NOCASE), 0);
    // Ignoring case does not remove accents; that takes SCMP_FOLD.
    EXPECT_NE(StrCmpEx(L"\u00e4", L"a", SCMP_NOCASE), 0);
  }
}

// The suite in a test's name comes from the class name, so the alias gives these tests a suite of
// their own with the shared set-up.
typedef ShippedTexts Folding;

TEST_F(Folding, CompareAndSearchThroughTheEquivalences) {
  struct Cmp {
    const wchar_t* a;
    const wchar_t* b;
    int flags, want;
  } cmps[] = {
      {L"\u00c9t\u00e9", L"ete", SCMP_FOLD | SCMP_NOCASE, 0},
      {L"\u00e9t\u00e9", L"ete", SCMP_FOLD, 0},
      {L"\u00c9t\u00e9", L"ete", SCMP_FOLD, -1},  // without flag 1 the case still counts: E before e
      {L"Z\u00fcrich", L"zur?ch", SCMP_FOLD | SCMP_NOCASE | SCMP_WILDCARD, 0},
      {L"  \u00d6l\u00e7\u00fc", L"olcu", SCMP_FOLD | SCMP_NOCASE | SCMP_SKIPBLANKS, 0},
      {L"\u00e6", L"a", SCMP_FOLD | SCMP_NOCASE, 1},  // in no record: itself
  };
  struct Find {
    const wchar_t* text;
    const wchar_t* pat;
    int flags, want;
  } finds[] = {
      {L"Caf\u00e9 Ol\u00e9", L"OLE", SSTR_FOLD | SSTR_NOCASE, 5},
      {L"Caf\u00e9 Ol\u00e9", L"ole", SSTR_FOLD, -1},
      {L"Caf\u00e9 Ol\u00e9", L"cafe", SSTR_FOLD | SSTR_NOCASE | SSTR_WORD, 0},
      {L"Caf\u00e9s", L"cafe", SSTR_FOLD | SSTR_NOCASE | SSTR_WORD, -1},
      {L"Caf\u00e9", L"caf\u00c8", SSTR_FOLD | SSTR_NOCASE, 0},
      {L"Caf\u00e9", L"cafe", SSTR_NOCASE, -1},
  };
  for (int mode : {1, 0}) {
    ModeScope m(mode);
    for (const Cmp& c : cmps)
      EXPECT_EQ(StrCmpEx(c.a, c.b, c.flags), c.want) << "mode " << mode << ": " << Narrow(c.a) << " / " << Narrow(c.b);
    for (const Find& f : finds)
      EXPECT_EQ(StrStr2(f.text, f.pat, (int)wcslen(f.text), f.flags, (int)wcslen(f.pat)), f.want)
          << "mode " << mode << ": " << Narrow(f.pat) << " in " << Narrow(f.text);
  }
}

TEST(StrCmpAW, TooLongForAnsiIsAFailureNeverEqual) {
  // 360 characters is the longest text the ANSI comparison takes, 361 the first it refuses.
  std::wstring t360(360, L'x'), t361(361, L'x');
  {
    ModeScope ansi(0);
    // Declared after the mode, so it is destroyed first: the thread has ended before the old mode
    // returns.
    TraceBoxCloser closer;
    EXPECT_EQ(StrCmpAW(t360.c_str(), t360.c_str(), 1), 0);
    EXPECT_EQ(StrCmpAW(t361.c_str(), t361.c_str(), 1), STR_CMP_FAILED);
    // Here the second text is the long one, and the number in the trace's brackets names it.
    // StrCmpEx hands the failure on instead of turning it into an order.
    EXPECT_EQ(StrCmpEx(L"x", t361.c_str(), SCMP_NOCASE), STR_CMP_FAILED);
    std::vector<std::wstring> texts = closer.Texts();
    // Two boxes for three calls: the pair of 360 characters must compare without one. ASSERT
    // guards the indexing below.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], L"Non-Unicode Support Error: lstrcmpi (1)");
    EXPECT_EQ(texts[1], L"Non-Unicode Support Error: lstrcmpi (2)");
  }
  ModeScope wide(1);
  EXPECT_EQ(StrCmpAW(t361.c_str(), t361.c_str(), 1), 0);
}

// With SSTR_WORD the match must have a blank, a tab or an end of the text on both sides: "12" is
// found at 2 and "123" at 7, but "2" is not found, as it stands only inside other numbers.
TEST(StrStr2, SearchCases) {
  struct Case {
    const wchar_t* text;
    const wchar_t* pat;
    int flags, want;
  } cases[] = {
      {L"L 12 x 123", L"12", SSTR_WORD, 2},
      {L"L 12 x 123", L"2", SSTR_WORD, -1},
      {L"L 12 x 123", L"123", SSTR_WORD, 7},
      {L"L 12 x 123", L"x", SSTR_WORD, 5},
      {L"L 12 x 123", L"2", 0, 3},
      {L"  ab\tcd", L"cd", SSTR_WORD, 5},
      {L"abcABC", L"ABC", 0, 3},
      {L"abcABC", L"ABC", SSTR_NOCASE, 0},
      {L"abc", L"abcd", 0, -1},
      {L"Gr\u00f6\u00dfe", L"R\u00d6", SSTR_NOCASE, 1},
      {L"Gr\u00f6\u00dfe", L"R\u00d6", 0, -1},
      {L"xx Abc", L"abc", SSTR_NOCASE | SSTR_WORD, 3},
      {L"xx Abcd", L"abc", SSTR_NOCASE | SSTR_WORD, -1},
  };
  for (int mode : {1, 0}) {
    ModeScope m(mode);
    for (const Case& c : cases)
      EXPECT_EQ(StrStr2(c.text, c.pat, (int)wcslen(c.text), c.flags, (int)wcslen(c.pat)), c.want)
          << "mode " << mode << ": " << Narrow(c.pat) << " in " << Narrow(c.text);
  }
  // The given lengths count, not the terminator.
  EXPECT_EQ(StrStr2(L"abcdef", L"ef", 4, 0, 2), -1);
  // Only the first two characters of the pattern count, so "cd" is found at 2 although "cdx" does
  // not occur.
  EXPECT_EQ(StrStr2(L"abcdef", L"cdx", 6, 0, 2), 2);
  // An empty pattern is not found, unlike with wcsstr, which would answer the start of the text.
  EXPECT_EQ(StrStr2(L"abc", L"", 3, 0, 0), -1);
}

TEST(StrStr2, FoldedPatternOverItsBufferIsRefused) {
  // 300 is the longest pattern accepted with folding. The one of 301 does occur in the text, so
  // its -1 means refused, not absent.
  std::wstring text(400, L'a'), p300(300, L'a'), p301(301, L'a');
  TraceBoxCloser closer;
  EXPECT_EQ(StrStr2(text.c_str(), p300.c_str(), 400, SSTR_FOLD, 300), 0);
  EXPECT_EQ(StrStr2(text.c_str(), p301.c_str(), 400, SSTR_FOLD, 301), -1);
  std::vector<std::wstring> texts = closer.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], L"MISC.StrStr2().Bufsize error");
}

TEST(CaseConversion, BothModes) {
  for (int mode : {1, 0}) {
    ModeScope m(mode);
    // An array and not a pointer to a literal, because both conversions work in place. The sharp s
    // has no single upper-case character and stays, which keeps the length.
    wchar_t s[] = L"stra\u00dfe \u00e4\u00e9 abc";
    StrUpper(s);
    EXPECT_EQ(std::wstring(s), L"STRA\u00dfE \u00c4\u00c9 ABC") << "mode " << mode;
    StrLower(s);
    EXPECT_EQ(std::wstring(s), L"stra\u00dfe \u00e4\u00e9 abc") << "mode " << mode;
    EXPECT_EQ(ChUpper(L'\u00fc'), L'\u00dc');
    EXPECT_EQ(ChLower(L'\u00dc'), L'\u00fc');
    EXPECT_EQ(IsChUpper(L'\u00dc'), 1);
    EXPECT_EQ(IsChUpper(L'\u00fc'), 0);
  }
  // A character the ANSI page cannot hold is left alone there.
  ModeScope wide(1);
  EXPECT_EQ(ChUpper(L'\u03b1'), L'\u0391');
  ModeScope ansi(0);
  EXPECT_EQ(ChUpper(L'\u03b1'), L'\u03b1');
}

/** The escape character followed by letter k (1..9) of the escape text. */
std::wstring Esc(int k) {
  // Entry 0 of the text is the escape character, entries 1 to 9 are the letters that may follow
  // it; the ninth introduces a hexadecimal code.
  const wchar_t* t = GetText(8300);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
  // functions.
  EXPECT_GT((int)wcslen(t), k);
  return std::wstring(1, t[0]) + t[k];
}

typedef ShippedTexts Escapes;

// A hexadecimal code takes at most four digits, so "00e9x" keeps its x and "41" is enough for A. A
// control character, typed or given as a code, becomes a space. An unknown sequence or a lone
// escape character at the end stays as it is. Pairs are read from the left: after a doubled escape
// character the next one opens a new sequence.
TEST_F(Escapes, UnescapeCases) {
  const wchar_t E = GetEscChar();
  ASSERT_NE(E, 0);
  std::wstring e(1, E);
  struct Case {
    std::wstring in, want;
  } cases[] = {
      {e + e, e},
      {Esc(9) + L"0041", L"A"},
      {Esc(9) + L"0009", L" "},
      {Esc(9) + L"00e9x", L"\u00e9x"},
      {Esc(9) + L"41", L"A"},
      {L"a\tb\rc", L"a b c"},
      {Esc(1), std::wstring(1, (wchar_t)31)},
      {Esc(4) + Esc(8), std::wstring{(wchar_t)29, (wchar_t)27}},
      {e + (wchar_t)ChLower(Esc(2)[1]), std::wstring(1, (wchar_t)30)},
      {e + L"#", e + L"#"},
      {L"x" + e, L"x" + e},
      {e + e + Esc(5), e + (wchar_t)24},
  };
  for (const Case& c : cases) {
    // UnescapeCtrl writes over its input, so each case gets its own copy with a terminator. No
    // result in the table is longer than its input.
    std::vector<wchar_t> buf(c.in.begin(), c.in.end());
    buf.push_back(0);
    UnescapeCtrl(buf.data());
    EXPECT_EQ(std::wstring(buf.data()), c.want) << Narrow(c.in);
  }
}

TEST_F(Escapes, RoundTrip) {
  const wchar_t E = GetEscChar();
  const std::wstring texts[] = {
      L"plain text",
      std::wstring(1, E) + L"x" + E,
      std::wstring{L'a', 31, 30, 28, 29, 24, 25, 26, 27, L'z'},
      L"\u00e9\u00e8 \u20ac",
  };
  for (const std::wstring& t : texts) {
    // Escaping makes a text longer, since one character can become two or six, so the buffer is
    // far larger than the texts.
    wchar_t buf[100];
    wcscpy(buf, t.c_str());
    EXPECT_EQ(EscCtlChars(buf, 100), 0);
    for (const wchar_t* p = buf; *p; p++) EXPECT_GE(*p, 32) << "a control character stayed";
    UnescapeCtrl(buf);
    EXPECT_EQ(std::wstring(buf), t) << Narrow(t);
  }
  // Other control characters take the hexadecimal form and come back as a space, as typed ones do.
  wchar_t tab[32] = L"a\tb";
  EscCtlChars(tab, 32);
  // Tab has no letter of its own, so it takes the ninth letter and four digits; unescaping then
  // gives a blank, and the tab itself is lost.
  EXPECT_EQ(std::wstring(tab), L"a" + Esc(9) + L"0009b");
  UnescapeCtrl(tab);
  EXPECT_EQ(std::wstring(tab), L"a b");
  // A text that does not fit is cut between sequences, never inside one.
  wchar_t small[5] = {L'a', L'b', 31, 0};
  // "ab" and the two-character sequence need five places with the terminator. Given four, the
  // whole sequence is dropped and 1 reports the cut; the next case has five and fits exactly.
  EXPECT_EQ(EscCtlChars(small, 4), 1);
  EXPECT_EQ(std::wstring(small), L"ab");
  wchar_t fits[5] = {L'a', L'b', 31, 0};
  EXPECT_EQ(EscCtlChars(fits, 5), 0);
  EXPECT_EQ(std::wstring(fits), L"ab" + Esc(1));
}

TEST(EscapesWithoutTexts, TheMarkerTextStandsIn) {
  // Closing and reopening the text module leaves its tables empty, so that GetText answers with
  // markers.
  FileInit();
  TextExit();
  ASSERT_EQ(TextInit(), 0);
  // No text 8300: its marker "?@F8300" gives the escape character and six letters, no hexadecimal one.
  EXPECT_EQ(GetEscChar(), L'?');
  wchar_t t[32] = {L'?', L'?', L'a', 27, L'?', L'@', 0};
  // The character 27 belongs to the eighth letter, which the marker lacks, and there is no ninth
  // for a code, so it becomes a space. The '?' before '@' must be doubled, or it would be read
  // back as a sequence.
  EXPECT_EQ(EscCtlChars(t, 32), 0);
  EXPECT_EQ(std::wstring(t), L"????a ??@");
  UnescapeCtrl(t);
  EXPECT_EQ(std::wstring(t), L"??a ?@");
  // The tables are shared by the whole program, so the shipped texts are put back for the tests
  // that follow.
  LoadShippedTexts();
}

TEST(Names, IsNameChar) {
  // The last entry is the terminator: the range loop runs over the whole array and so tests 0 as
  // well.
  const wchar_t no[] = {L'+', L',', L' ', L'!', L'<', L'>', L'[', L']', L'{', L'}', L':', L';', L'=', L'?', L'@',
                        L'\\', L'^', L'|', L'~', 127, L'`', 0x2018, 0x201C, 0x201F, 0x2039, 0x203A, 0xFEFF,
                        0xFFFE, 0xFFFF, 0x2028, 0x2029, 0};
  // 0x2017 and 0x2020 are the neighbours of the refused quotes 0x2018 to 0x201F and pin both ends
  // of that range.
  const wchar_t yes[] = {L'-', L'.', L'/', L'0', L'9', L'A', L'z', L'_', 0xE9, 0x2017, 0x2020, 0x20AC};
  for (wchar_t c : no) EXPECT_EQ(IsNameChar(c), 0) << (int)c;
  for (wchar_t c : yes) EXPECT_EQ(IsNameChar(c), 1) << (int)c;
}

// The results are 0 for a name, 1 for none, 2 for a bad character, 3 for too long, 4 for a lone
// '*' and 5 for a missing closing quote. end is the index where reading stopped, for a quoted name
// that of the closing quote: 4 in blank, quote, L, 1, quote. A leading '+' is skipped, and '('
// ends a name without an error.
TEST(Names, ParseToken) {
  struct Case {
    const wchar_t* src;
    int max, want;
    const wchar_t* token;
    int end;
    wchar_t bad;
  } cases[] = {
      {L" \"L1\"", 12, 0, L"L1", 4, 0},
      {L"L 1", 12, 0, L"L", 1, 0},
      {L"a;b", 12, 2, L"a", 1, L';'},
      {L"*", 12, 4, L"*", 1, 0},
      {L"ab*", 12, 2, L"ab*", 3, 0},
      {L"ab* x", 12, 2, L"ab*", 3, L' '},
      {L"", 12, 1, L"", 0, 0},
      {L"  ,, ", 12, 1, L"", 5, 0},
      {L"\"\"", 12, 1, L"", 1, 0},
      {L"\"ab", 12, 5, L"ab", 3, L'"'},
      {L"\"a b\"", 12, 2, L"a", 2, L' '},
      {L"abcdef", 5, 3, L"abcde", 5, 0},
      {L"abcde", 5, 0, L"abcde", 5, 0},
      {L"+ab(c)", 12, 0, L"ab", 3, 0},
      {L"\u00e9t\u00e9-1/2.x", 20, 0, L"\u00e9t\u00e9-1/2.x", 9, 0},
      {L"a\u201cb", 12, 2, L"a", 1, 0x201C},
  };
  for (const Case& c : cases) {
    wchar_t dst[32];
    // Neither start value is expected in any case, so a result that leaves end or bad unwritten is
    // noticed.
    int end = -1;
    wchar_t bad = L'#';
    EXPECT_EQ(ParseToken(c.src, dst, &end, &bad, c.max), c.want) << Narrow(c.src);
    EXPECT_EQ(std::wstring(dst), c.token) << Narrow(c.src);
    EXPECT_EQ(end, c.end) << Narrow(c.src);
    EXPECT_EQ(bad, c.bad) << Narrow(c.src);
  }
  wchar_t dst[8];
  EXPECT_EQ(ParseToken(L"ok", dst, nullptr, nullptr, 7), 0);
}

// Both functions return how many characters they took out. StrRemoveBlanks drops a tab only within
// a run that a space opened: in "a \t b\t c" the first tab goes, while the one right after b
// stays.
TEST(Blanks, TrimAndRemove) {
  struct Case {
    const wchar_t* in;
    const wchar_t* trimmed;
    int trimCount;
    const wchar_t* removed;
    int removeCount;
  } cases[] = {
      {L"  a b", L"a b", 2, L"ab", 3},
      {L"a \t b\t c", L"a \t b\t c", 0, L"ab\tc", 4},
      {L"\t\t", L"", 2, L"\t\t", 0},
      {L"", L"", 0, L"", 0},
  };
  for (const Case& c : cases) {
    wchar_t a[32], b[32];
    wcscpy(a, c.in);
    wcscpy(b, c.in);
    EXPECT_EQ(StrTrimLeft(a), c.trimCount);
    EXPECT_EQ(std::wstring(a), c.trimmed);
    EXPECT_EQ(StrRemoveBlanks(b), c.removeCount);
    EXPECT_EQ(std::wstring(b), c.removed);
  }
  EXPECT_EQ(IsBlankStr(L" \t\r\n"), 1);
  EXPECT_EQ(IsBlankStr(L" \t!"), 0);
  EXPECT_EQ(StrCmpIA("  Abc", "aBC"), 0);
}

// The point comes first, then the low and the high corner, and the edges belong to the box. In the
// first call x may be 5 to 9, y 1 to 5 and z -4 to -2.
TEST(Misc, BoxesWordsAndBytes) {
  EXPECT_EQ(InBox3D(5, 5, -2, 5, 1, -4, 9, 5, -2), 1);  // on the edges
  EXPECT_EQ(InBox3D(4, 5, -2, 5, 1, -4, 9, 5, -2), 0);
  EXPECT_EQ(InBox3D(5, 5, -1, 5, 1, -4, 9, 5, -2), 0);
  EXPECT_EQ(InRect(10, 0, 0, 0, 10, 10), 1);
  EXPECT_EQ(InRect(11, 0, 0, 0, 10, 10), 0);
  const unsigned a[] = {1, 0x80000000u}, b[] = {1, 1};
  // The words compare as unsigned: as signed numbers 0x80000000 would be below 1 and the result
  // negative.
  EXPECT_EQ(MemCmpDw(a, b, 2), 1);
  EXPECT_EQ(MemCmpDw(a, b, 1), 0);
  EXPECT_EQ(MemCmpDw(a, b, 0), 0);
  EXPECT_EQ(MemCmp("ab", "ac", 0), 0);
  EXPECT_LT(MemCmp("ab", "ac", 2), 0);
  // Each character has its two bytes exchanged, so 0x4100 becomes 0x0041, the letter A.
  wchar_t s[] = {0x4100, 0x4200, 0};
  StrSwapBytes(s);
  EXPECT_EQ(std::wstring(s), L"AB");
  wchar_t t[8] = L"ab";
  StrAddCh(t, L'c');
  EXPECT_EQ(std::wstring(t), L"abc");
  // Nothing to check afterwards: the call must simply return when there is no text to add to.
  StrAddCh(nullptr, L'c');
}


// A field holds a number only when it holds nothing else but blanks; each reader reads as its format does.
TEST(FieldNumbers, TheWholeFieldOrNone) {
  // The three readers differ on the same text. "010" is 10 for the decimal ones and octal 8 for
  // ReadFieldIntAuto; "0x1F" is 31 for the latter, while the decimal ones stop at the x and
  // refuse. The unsigned reader takes "-7" and wraps it round, as 0u - 7u does.
  const struct {
    const wchar_t* text;
    bool d;
    int dv;
    bool u;
    unsigned uv;
    bool i;
    int iv;
  } kCases[] = {
      {L"12", true, 12, true, 12u, true, 12},          {L"  -7\t ", true, -7, true, 0u - 7u, true, -7},
      {L"1x2", false, 0, false, 0u, false, 0},         {L"12 3", false, 0, false, 0u, false, 0},
      {L"0x1F", false, 0, false, 0u, true, 31},         {L"010", true, 10, true, 10u, true, 8},
      {L"", false, 0, false, 0u, false, 0},            {L"  ", false, 0, false, 0u, false, 0},
      {L"abc", false, 0, false, 0u, false, 0},
  };
  for (const auto& c : kCases) {
    // Set to 0 anew for each text, so a refused field must leave 0 and not the number of the row
    // before.
    int d = 0, i = 0;
    unsigned u = 0;
    EXPECT_EQ(ReadFieldInt(c.text, &d), c.d) << c.text;
    EXPECT_EQ(d, c.dv) << c.text;
    EXPECT_EQ(ReadFieldUnsigned(c.text, &u), c.u) << c.text;
    EXPECT_EQ(u, c.uv) << c.text;
    EXPECT_EQ(ReadFieldIntAuto(c.text, &i), c.i) << c.text;
    EXPECT_EQ(i, c.iv) << c.text;
  }
}

}  // namespace
