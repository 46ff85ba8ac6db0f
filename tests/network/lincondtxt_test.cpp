// Line conditions as text: round trips over every part, each message of the parser, the length limits, and
// generated word lists written and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "network/weekwin.h"
#include "network/lin.h"
#include "network/lincond.h"
#include "network/lincondtxt.h"
#include "network/condtxt.h"
#include "platform/numtime.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

namespace {

using Words = std::vector<uint32_t>;

// Weekday bits in the top byte, then hour, minute and second. Monday is bit 0, so Saturday is 32
// and Sunday 64.
uint32_t WT(uint32_t days, uint32_t h, uint32_t m, uint32_t s = 0) { return days << 24 | h << 16 | m << 8 | s; }
const uint32_t kAll = 127, kMon = 1;

// A small depot table standing in for the depot module: Lind (1) with tracks 1..5, Nord (2) with 1..3.
struct FakeDepot {
  const wchar_t* name;
  // The highest valid track; tracks count from 1.
  int tracks;
};
const FakeDepot kDepots[] = {{L"Lind", 5}, {L"Nord", 3}};

// Gives 0 and the name, or 2 for a depot or track that does not exist. The buffer must hold 64
// characters.
int FakeDepName(uint32_t depot, int track, wchar_t* name, wchar_t*) {
  if (depot < 1 || depot > 2) return 2;
  // A negative track counts by its absolute value, and track 0 asks for the depot's name alone.
  int t = track < 0 ? -track : track;
  if (t > kDepots[depot - 1].tracks) return 2;
  if (t)
    swprintf(name, 64, L"%ls:%d", kDepots[depot - 1].name, t);
  else
    swprintf(name, 64, L"%ls", kDepots[depot - 1].name);
  return 0;
}

// Turns a text such as "Lind:2" into a depot number as result and a track in *track. Unknown names
// and tracks above the depot's count give -1; an empty name gives -1 with flag 1 and 0 without it.
int FakeDepPick(wchar_t* text, int flags, int, int, uint32_t* track, uint32_t* rangeEnd) {
  *rangeEnd = 0;
  std::wstring s = text;
  // For a text of blanks the search gives npos, and erasing that many characters leaves the empty
  // string.
  s.erase(0, s.find_first_not_of(L' '));
  size_t colon = s.find(L':');
  std::wstring name = s.substr(0, colon);
  while (!name.empty() && name.back() == L' ') name.pop_back();
  // _wtoi stops at the first character that is not a digit, so "Lind:2 N=5" would still give track
  // 2.
  int t = colon == std::wstring::npos ? 0 : _wtoi(s.c_str() + colon + 1);
  if (name.empty()) return (flags & 1) ? -1 : 0;
  for (uint32_t d = 1; d <= 2; d++)
    if (_wcsicmp(name.c_str(), kDepots[d - 1].name) == 0) {
      if (t == 0) t = 1;  // a depot without a track: its first track
      if (t > kDepots[d - 1].tracks) return -1;
      *track = uint32_t(t);
      return int(d);
    }
  return -1;
}

/** '~' in a table text stands for the user locale's decimal separator. */
std::wstring Dec(const wchar_t* s) {
  std::wstring r = s;
  for (wchar_t& c : r)
    if (c == L'~') c = GetDecimalSep();
  return r;
}

// Lines, time separator and depot functions are global to the modules under test. The fixture sets
// all three before a test and undoes them afterwards, so each test starts from the same five
// lines.
class LinCondTxt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    for (const wchar_t* n : {L"L1", L"L2", L"L3", L"S5", L"Bus-7"}) ASSERT_EQ(AddLin(n, 0, 0), 0);
    // The separator is saved first and then fixed to a colon, because the texts in the tables are
    // written with it whatever the user's locale says.
    saved_ = GetZeitTrennz();
    SetZeitTrennz(L':');
    SetLinCondDepotRefs(FakeDepName, FakeDepPick);
  }
  void TearDown() override {
    SetLinCondDepotRefs(nullptr, nullptr);
    SetZeitTrennz(saved_);
    LinClear();
  }

  // Ids are looked up by name, so the expected words do not depend on the numbers the line table
  // gives out.
  uint32_t Id(const wchar_t* name) { return uint32_t(FindLinByName(name)); }

  // Parses with messages kept; words on success, empty with the result in *rc otherwise.
  Words Parse(const std::wstring& text, int kind, int* rc, TextMsg* m, int quiet = 0, const Words* second = nullptr) {
    // The eight words past LINCOND_MAX are a fence: the parser gets no size, and the loop below
    // fails if it touched one of them.
    Words w(LINCOND_MAX + 8, 0xCDCDCDCD);
    ClearTextMsg(m);
    *rc = ParseLinCondEx(text.c_str(), w.data(), kind, quiet, second ? int(second->size()) : 0,
                         second ? second->data() : nullptr, m);
    for (size_t i = LINCOND_MAX; i < w.size(); i++) EXPECT_EQ(w[i], 0xCDCDCDCDu) << "written past 1500 words";
    // The result is the number of words when positive. An error or an empty list leaves no words,
    // so callers must look at *rc to tell the two apart.
    w.resize(*rc > 0 ? size_t(*rc) : 0);
    return w;
  }
  std::wstring Format(const Words& w, int lineBreaks, int* rc = nullptr) {
    std::vector<wchar_t> buf(40000);
    // The word count goes in last, and the buffer is large enough that the lists here are not cut.
    int r = FormatLinCond(buf.data(), int(buf.size()), w.data(), lineBreaks, int(w.size()));
    if (rc) *rc = r;
    return buf.data();
  }

  wchar_t saved_ = L':';
};

// Every selection and action part, in the formatter's own compact form: text -> words -> the same text, and
// the formatted words -> the same words; the broken form reads back to the same words too.
TEST_F(LinCondTxt, RoundTripsEveryPart) {
  // The texts must already have the form the formatter writes: three days in a row become Wed-Fri,
  // but two stay Sat+Sun, and options stand in storage order.
  static const struct {
    int kind;
    const wchar_t* text;
  } kCases[] = {
      // selection parts
      {1, L"L1(T=8:00-9:00)"},
      {1, L"L1(T=8:00:30-9:00:15)"},
      {1, L"L1(T=Mon:22:00-Tue:6:00 +10:00-11:00)"},
      {1, L"L1(T=Sun:23:00-Mon:1:00)"},
      {1, L"L1(T=8:00-10:00(30, 5))"},
      {1, L"L1(T=Sat)"},
      {1, L"L1(T=Mon-Fri)"},
      {1, L"L1(T=Mon+Wed-Fri)"},
      {1, L"L1(T=Mon+Wed+Sat+Sun)"},
      {1, L"L1(T=Mon:0:00-Wed:0:00)"},
      {1, L"L1(T=Mon:0:00-Tue:0:00 +Wed)"},
      {1, L"L1(T=Mon-Fri:6:00-9:00)"},
      {1, L"L1+L2(M=1:4)"},
      {1, L"L1(M=25%)"},
      {1, L"*(I=5+10-20+99999)"},
      {1, L"*(U=PG)"},
      {1, L"*(U=)"},
      {1, L"*(Q=ACJ)"},
      {1, L"*(F=H/D!/-S/V)"},
      {1, L"*(F=H!/D/S/-V)"},
      {1, L"*(F=S/-S)"},
      {1, L"*(F=)"},
      {1, L"*(O=3-5)"},
      {1, L"*(O#3)"},
      {1, L"*(O<=10)"},
      {1, L"*(Z>=4)"},
      {1, L"*(Z=2-6)"},
      {1, L"L2(T=Mon-Fri:6:00-9:00,M=1:2,I=7,U=P,Q=B,F=H,O>2,Z<10)"},
      // action parts
      {3, L"L1(L=L2)"},
      {3, L"L1(G=10-20,K=G,C=B,N=42,S=C,A=1~50,B=0~05,X=1,Y=0)"},
      {3, L"L1(K=*,C=*,A=0~00)"},
      {3, L"L1(N=LOW)"},
      {3, L"L1(N=LOW:5)"},
      {3, L"L1(N=HIGH)"},
      {3, L"L1(N=HIGH:500)"},
      {3, L"L1(D1=Mon:8:00:Lind:2,D2=9:30!,R3=X)"},
      {3, L"L1(R2=8:00:Lind:3!)"},
      {3, L"L1(R0=X)"},
      {3, L"L1(V=40~000,P=-12,W=1:30,H=H)"},
      {3, L"L1(W=24:00,H=S)"},
      {3, L"L1(W=0:00:05,H=R)"},
      {3, L"L1(E=D:Nord:2)"},
      {3, L"L1(E=S:Lind:1)"},
      {3, L"L1(E=N)"},
      {3, L"L1(J=1)"},
      {3, L"L1(J=0)"},
      {3, L"L1+L2(T=8:00-9:00,I=3,L=L3,N=7,E=D,J=1)"},
      {4, L"L1(L=L3,N=HIGH)"},
      {2, L"*(T=8:00-9:00,N=5)"},
      // lists
      {1, L"L1(T=8:00-9:00), L2, *(M=1:2)"},
      {2, L"L1(T=8:00-9:00), L1(T=10:00-11:00), Bus-7"},
      {1, L"*(T=Sat)"},
  };
  for (const auto& c : kCases) {
    // The tilde becomes the locale's separator first, since both the parser and the formatted text
    // use that one.
    std::wstring text = Dec(c.text);
    int rc;
    TextMsg m;
    Words w = Parse(text, c.kind, &rc, &m);
    // The words are needed for the rest of the loop, so a failed parse stops the test and shows
    // the parser's message.
    ASSERT_GT(rc, 0) << text << " message " << m.no << " at " << m.pos << ": " << m.text;
    EXPECT_EQ(LinCondCheck(w.data(), int(w.size()), NV_CURRENT), 0) << text;
    int frc = -1;
    EXPECT_EQ(Format(w, 0, &frc), text);
    EXPECT_EQ(frc, 0);
    // Layout 0 is the compact one and 1 the broken one. Line breaks and extra blanks must not
    // change the words.
    for (int broken = 0; broken < 2; broken++) {
      Words back = Parse(Format(w, broken), c.kind, &rc, &m);
      EXPECT_EQ(back, w) << text << " broken " << broken << " message " << m.no;
    }
  }
}

TEST_F(LinCondTxt, StoresTheWordsOfTheLanguage) {
  int rc;
  TextMsg m;
  uint32_t l1 = Id(L"L1"), l2 = Id(L"L2"), l3 = Id(L"L3");
  EXPECT_EQ(Parse(L"", 1, &rc, &m), Words());
  EXPECT_EQ(rc, 0);
  // Commas, blanks and line ends without an entry count as an empty list, not as an error.
  EXPECT_EQ(Parse(L"  , ,\r\n ", 1, &rc, &m), Words());
  EXPECT_EQ(rc, 0);
  // An entry without options ends with a zero flags word: count 2, two ids, 0.
  EXPECT_EQ(Parse(L"L1+L2", 1, &rc, &m), (Words{2, l1, l2, 0}));
  // Options without commas; the setting is stored before the number.
  EXPECT_EQ(Parse(L"L1 ( N = 42 S=K L=L3 )", 3, &rc, &m),
            (Words{1, l1, LCF_NEXT_LIN | LCF_SETTING | LCF_NUMBER, l3, 2, 42}));
  // A whole day runs from its own midnight to the next day's, so Saturday is stored as 32 at 0:00
  // to 64 at 0:00.
  EXPECT_EQ(Parse(L"L1(T=Sat)", 1, &rc, &m), (Words{1, l1, LCF_TIMES, 1, WT(32, 0, 0), WT(64, 0, 0), 0}));
  // One weekday at 22:00 to 06:00: to on the next weekday; without weekdays: every day.
  EXPECT_EQ(Parse(L"L1(T=Sun:22:00-6:00)", 1, &rc, &m),
            (Words{1, l1, LCF_TIMES, 1, WT(64, 22, 0), WT(kMon, 6, 0), 0}));
  // From and to both carry the seven day bits when no weekday is named.
  EXPECT_EQ(Parse(L"L1(T=6:00-22:00)", 1, &rc, &m), (Words{1, l1, LCF_TIMES, 1, WT(kAll, 6, 0), WT(kAll, 22, 0), 0}));
  // A repetition: to moves back to whole periods; a window shorter than a period drops it.
  EXPECT_EQ(Parse(L"L1(T=8:00-10:10(30,5))", 1, &rc, &m),
            (Words{1, l1, LCF_TIMES, 1, WT(kAll, 8, 0), WT(kAll, 10, 0), 1800u << 16 | 300}));
  // 20 minutes hold no whole period of 30, so what remains is a single window of the 5-minute
  // duration, 8:00 to 8:05, with repetition 0.
  EXPECT_EQ(Parse(L"L1(T=8:00-8:20(30,5))", 1, &rc, &m),
            (Words{1, l1, LCF_TIMES, 1, WT(kAll, 8, 0), WT(kAll, 8, 5), 0}));
  EXPECT_EQ(Parse(L"*(I=5+10-20)", 1, &rc, &m), (Words{1, 0, LCF_VALUES, 4, 5, 10, 0xFFFFFFFF, 20}));
  // The range 3-5 is stored with its upper bound in the high half. Z counts in steps of 32, so Z<2
  // is stored as 64.
  EXPECT_EQ(Parse(L"*(O#3-5,Z<2)", 1, &rc, &m),
            (Words{1, 0, LCF_COUNT_CMP | LCF_LEN_CMP, LCOP_NE, 5u << 16 | 3, LCOP_LT, 64}));
  // The words are swapped against the text: base 4 first, then the 1 hit.
  EXPECT_EQ(Parse(L"*(M=1:4)", 1, &rc, &m), (Words{1, 0, LCF_CHANCE, 4, 1}));
  // LOW sets 0x40000000 over the number and HIGH sets 0x20000000. HIGH alone starts from 0x1869F,
  // which is 99999, the largest number.
  EXPECT_EQ(Parse(L"L1(N=low:7)", 3, &rc, &m), (Words{1, l1, LCF_NUMBER, 0x40000007}));
  EXPECT_EQ(Parse(L"L1(N=High)", 3, &rc, &m), (Words{1, l1, LCF_NUMBER, 0x2001869F}));
  // The exclamation mark becomes 0x8000 in the track word, so track 3 is stored as 0x8003. The
  // slot, written first in the text, is stored last.
  EXPECT_EQ(Parse(L"L1(R2=Mon:8:00:lind:3!)", 3, &rc, &m),
            (Words{1, l1, LCF_TRIPS, 1, WT(kMon, 8, 0), 1, 0x8003, 2}));
  // Slot 0 with the clear letter empties every slot; the cleared time is hour 24 without a
  // weekday.
  EXPECT_EQ(Parse(L"L1(D0=x)", 3, &rc, &m), (Words{1, l1, LCF_DEPARTURES, 1, 24u << 16, 0, 0, 0}));
  // 7 is made of 1 for the setting, 2 for the start flag of S and 4 for the depot and track words
  // that follow. Nord without a track gives its first one.
  EXPECT_EQ(Parse(L"L1(E=s:Nord)", 3, &rc, &m), (Words{1, l1, LCF_DEPOT, 7, 2, 1}));
  // Two words are stored, a 1 and then the value, so J=0 is not the same as no J at all.
  EXPECT_EQ(Parse(L"L1(J=0)", 3, &rc, &m), (Words{1, l1, LCF_DECISION, 1, 0}));
  // A time ends where its digits end: an option behind it without a comma is read, not passed over.
  EXPECT_EQ(Parse(L"L1(T=8:00-9:00 N=5)", 3, &rc, &m),
            (Words{1, l1, LCF_TIMES | LCF_NUMBER, 1, WT(kAll, 8, 0), WT(kAll, 9, 0), 0, 5}));
  // A depot track ends at its track number: what follows without a comma is the next option.
  EXPECT_EQ(Parse(L"L1(D1=8:00:Lind:2 N=5)", 3, &rc, &m),
            (Words{1, l1, LCF_DEPARTURES | LCF_NUMBER, 5, 1, WT(kAll, 8, 0), 1, 2, 1}));
  // The number comes out before the depot setting although the text has it behind: storage order
  // does not follow the text.
  EXPECT_EQ(Parse(L"L1(E=D:Nord:2 N=5)", 3, &rc, &m), (Words{1, l1, LCF_DEPOT | LCF_NUMBER, 5, 5, 2, 2}));
  // The clear letter and a weekday alone end where the next option begins, with or without a comma.
  EXPECT_EQ(Parse(L"L1(D=X N=5)", 3, &rc, &m), (Words{1, l1, LCF_NUMBER | LCF_DEPARTURES, 5, 1, 24u << 16, 0, 0, 1}));
  // The x is the clear letter and the X behind it an option, so the reader must not run on across
  // the blank.
  EXPECT_EQ(Parse(L"L1(D2=x X=1)", 3, &rc, &m),
            (Words{1, l1, LCF_SWITCH08 | LCF_DEPARTURES, 1, 1, 24u << 16, 0, 0, 2}));
  // Without the stop at the blank, N would be taken for more of the weekday and the number would
  // be lost.
  EXPECT_EQ(Parse(L"L1(T=Sat N=5)", 3, &rc, &m),
            (Words{1, l1, LCF_TIMES | LCF_NUMBER, 1, WT(32, 0, 0), WT(64, 0, 0), 0, 5}));
  EXPECT_EQ(Parse(L"L1(T=Sat R1 =x)", 3, &rc, &m),
            (Words{1, l1, LCF_TIMES | LCF_TRIPS, 1, WT(32, 0, 0), WT(64, 0, 0), 0, 1, 24u << 16, 0, 0, 1}));
  // Value letters are read upper-cased.
  EXPECT_EQ(Parse(L"*(U=gp,F=h/-s)", 1, &rc, &m), (Words{1, 0, LCF_KIND_MASK | LCF_STATE_MASK, 3, 0x21}));
}

TEST_F(LinCondTxt, BrokenLayout) {
  int rc;
  TextMsg m;
  // The second entry is there to show the line break between entries.
  Words w = Parse(Dec(L"L1(T=8:00-9:00,N=5,V=40~000,P=3,W=1:30), L2(N=6)"), 3, &rc, &m);
  ASSERT_GT(rc, 0) << m.no;
  // In the broken layout some options get a blank after their comma and W does not. Each entry
  // ends with a line break, the last one too.
  EXPECT_EQ(Format(w, 1), Dec(L"L1(T=8:00-9:00, N=5, V=40~000, P=3,W=1:30),\r\nL2(N=6)\r\n"));
  EXPECT_EQ(Format(w, 0), Dec(L"L1(T=8:00-9:00,N=5,V=40~000,P=3,W=1:30), L2(N=6)"));
  Words one = Parse(L"*", 2, &rc, &m);  // (a Tp list needs options for any line)
  EXPECT_EQ(rc, LCP_EMPTY_TP);
  // The parser refuses a bare any-line entry in this list kind, so its three words are written by
  // hand for the formatter.
  one = {1, 0, 0};
  EXPECT_EQ(Format(one, 0), L"*");
  EXPECT_EQ(Format(one, 1), L"*\r\n");
}

// Each message of the parser from a minimal wrong text: its number, its result and where it was found.
TEST_F(LinCondTxt, EachMessageFromAMinimalWrongText) {
  // The position counts characters from 0 and points at the piece that is wrong, not at the start
  // of its entry. For the unclosed "L1(T=8:00-9:00" it is 14, the end of the text.
  static const struct {
    int kind;
    const wchar_t* text;
    int code, no, pos;
  } kCases[] = {
      // structure and names
      {1, L"L1, (T=8:00-9:00)", LCP_SYNTAX, 856, 4},
      {1, L"L1+", LCP_SYNTAX, 856, 3},
      {1, L"L1(?=1)", LCP_SYNTAX, 849, 3},
      {1, L"L1(T=8:00-9:00", LCP_SYNTAX, 849, 14},
      {1, L"L1+*", LCP_LIN_COMBINATION, 760, 0},
      {1, L"L3, L1+L2+L1", LCP_LIN_COMBINATION, 761, 4},
      {1, L"L1;x", LCP_SYNTAX, 664, 0},
      {1, L"ABCDEFGHIJKLMN", LCP_SYNTAX, 665, 0},
      {1, L"L1, \"\"", LCP_SYNTAX, 663, 4},
      {1, L"L1, Nowhere", LCP_SYNTAX, 660, 4},
      {1, L"L1(T 8:00)", LCP_NO_OP, 799, 5},
      {3, L"L1(N#5)", LCP_WRONG_OP, 826, 4},
      {1, L"L1(T=8:00-9:00,T=10:00-11:00)", LCP_REPEATED_SEL, 857, 15},
      {1, L"*(I=1,I=2)", LCP_REPEATED_SEL, 757, 6},
      {1, L"*(U=P,U=G)", LCP_REPEATED_SEL, 787, 6},
      {1, L"*(Q=A,Q=B)", LCP_REPEATED_SEL, 788, 6},
      {1, L"*(F=H,F=D)", LCP_REPEATED_SEL, 805, 6},
      {1, L"*(M=1:2,M=1:3)", LCP_REPEATED_SEL, 886, 8},
      {1, L"*(O=1,O=2)", LCP_REPEATED_SEL, 827, 6},
      {1, L"*(Z=1,Z=2)", LCP_REPEATED_SEL, 830, 6},
      {3, L"L1(H=H,H=R)", LCP_HOLD, 770, 7},
      {3, L"L1(E=N,H=H)", LCP_HOLD, 770, 7},
      {3, L"L1(H=H,E=N)", LCP_DEPOT_SETTING, 750, 7},
      {3, L"L1(N=5,N=6)", LCP_REPEATED_ACTION, 850, 7},
      {3, L"L1(T=8:00-9:00)", LCP_NO_ACTION, 852, 0},
      {1, L"L1, *", LCP_ANY_NO_SEL, 868, 4},
      {4, L"*(N=5)", LCP_ANY_NO_SEL, 868, 0},
      {2, L"*", LCP_EMPTY_TP, 855, 0},
      // time windows
      {1, L"L1(T=Mon:x)", LCP_TIMES, 745, 8},
      {1, L"L1(T=8:00-9:00(30 5))", LCP_TIMES, 749, 14},
      {1, L"L1(T=8:00-9:00(30,30))", LCP_TIMES, 748, 14},
      {1, L"L1(T=8:00-9:00(0,0))", LCP_TIMES, 748, 14},
      {1, L"L1(T=8:00-8:00)", LCP_TIMES, 843, 5},
      {1, L"L1(T=8:00-10:00 +9:00-11:00)", LCP_TIMES, 762, 17},
      {1, L"L1(T=Xyz:8:00-9:00)", LCP_TIMES, 819, 5},
      {1, L"L1(T=Mon;Tue)", LCP_TIMES, 875, 8},
      {1, L"L1(T=25:00-26:00)", LCP_TIMES, 342, 5},
      {1, L"L1(T=8:00-9:61)", LCP_TIMES, 344, 10},
      {1, L"L1(T=24:01-9:00)", LCP_TIMES, 345, 5},
      {1, L"L1(T=8:00:61-9:00)", LCP_TIMES, 348, 5},
      // selection values
      {1, L"*(I=0)", LCP_VALUES, 753, 4},
      {1, L"*(I=x)", LCP_VALUES, 753, 4},
      {1, L"*(I=5-3)", LCP_VALUES, 754, 6},
      {1, L"*(I=5+5)", LCP_VALUES, 755, 6},
      {1, L"*(I=1-10+5)", LCP_VALUES, 755, 9},
      {1, L"*(U=PZ)", LCP_KIND_MASK, 858, 5},
      {1, L"*(Q=AZ)", LCP_CAT_MASK, 859, 5},
      {1, L"*(F=H/Q)", LCP_STATE_MASK, 847, 6},
      {1, L"*(F=-H)", LCP_STATE_MASK, 847, 4},
      {1, L"*(M=1/4)", LCP_CHANCE, 895, 4},
      {1, L"*(M=100%)", LCP_CHANCE, 896, 4},
      {1, L"*(M=1:1001)", LCP_CHANCE, 896, 4},
      {1, L"*(O<3-5)", LCP_COUNT_CMP, 784, 4},
      {1, L"*(O=200)", LCP_COUNT_CMP, 784, 4},
      {1, L"*(O=5-5)", LCP_COUNT_CMP, 784, 4},
      {1, L"*(Z=0)", LCP_LEN_CMP, 785, 4},
      // action values, each also in a list kind that may not hold it
      {1, L"L1(L=L2)", LCP_NEXT_LIN, 845, 5},
      {3, L"L1(L=)", LCP_NEXT_LIN, 846, 5},
      {3, L"L1(L=L1)", LCP_NEXT_LIN, 848, 5},
      {3, L"L1(L=Nowhere)", LCP_NEXT_LIN, 660, 5},
      {1, L"L1(G=1-5)", LCP_LEN_RANGE, 803, 5},
      {4, L"L1(G=1-5)", LCP_LEN_RANGE, 803, 5},
      {3, L"L1(G=5)", LCP_LEN_RANGE, 804, 5},
      {3, L"L1(G=0-5)", LCP_LEN_RANGE, 806, 5},
      {3, L"L1(G=9-5)", LCP_LEN_RANGE, 807, 5},
      {1, L"L1(K=P)", LCP_KIND, 894, 5},
      {3, L"L1(K=Z)", LCP_KIND, 897, 5},
      {1, L"L1(C=A)", LCP_KIND, 766, 5},
      {3, L"L1(C=Z)", LCP_KIND, 767, 5},
      {1, L"L1(S=S)", LCP_SETTING, 795, 5},
      {3, L"L1(S=Q)", LCP_SETTING, 796, 5},
      {1, L"L1(N=5)", LCP_NUMBER, 797, 5},
      {3, L"L1(N=0)", LCP_NUMBER, 798, 5},
      {3, L"L1(N=100000)", LCP_NUMBER, 798, 5},
      {3, L"L1(N=LOWER)", LCP_NUMBER, 798, 5},
      {3, L"L1(N=LOW:0)", LCP_NUMBER, 798, 5},
      {1, L"L1(A=1)", LCP_RATE1, 793, 5},
      {3, L"L1(A=4)", LCP_RATE1, 794, 5},
      {3, L"L1(B=0~01)", LCP_RATE2, 794, 5},
      {1, L"L1(X=1)", LCP_SWITCH08, 791, 5},
      {3, L"L1(X=2)", LCP_SWITCH08, 792, 5},
      {1, L"L1(Y=1)", LCP_SWITCH04, 789, 5},
      {3, L"L1(Y=2)", LCP_SWITCH04, 790, 5},
      {1, L"L1(D1=8:00)", LCP_DEPARTURES, 779, 6},
      {3, L"L1(D0=8:00)", LCP_DEPARTURES, 764, 6},
      {3, L"L1(D1=8:00,D1=9:00)", LCP_REPEATED_ACTION, 841, 11},
      {3, L"L1(R0=X,R1=8:00)", LCP_REPEATED_ACTION, 842, 8},
      {3, L"L1(R1=25:00)", LCP_TRIPS, 342, 6},
      {3, L"L1(D1=8:00:Nowhere)", LCP_DEPOT, 782, 11},
      {3, L"L1(D1=8:00:Lind:9)", LCP_DEPOT, 782, 11},
      {1, L"L1(V=40)", LCP_VMAX, 776, 5},
      {3, L"L1(V=0)", LCP_VMAX, 777, 5},
      {3, L"L1(V=600~001)", LCP_VMAX, 777, 5},
      {1, L"L1(P=1)", LCP_SIGNED, 771, 5},
      {3, L"L1(P=200)", LCP_SIGNED, 772, 5},
      {1, L"L1(W=1:00)", LCP_STOP_WAIT, 742, 5},
      {3, L"L1(W=24:01)", LCP_STOP_WAIT, 743, 5},
      {3, L"L1(W=-1:00)", LCP_STOP_WAIT, 743, 5},
      {2, L"L1(H=H)", LCP_HOLD, 768, 5},
      {3, L"L1(H=Q)", LCP_HOLD, 769, 5},
      {2, L"L1(E=N)", LCP_DEPOT_SETTING, 751, 5},
      {3, L"L1(E=Q)", LCP_DEPOT_SETTING, 752, 5},
      {3, L"L1(E=D:Nowhere)", LCP_DEPOT, 746, 7},
      {2, L"L1(J=1)", LCP_DECISION, 740, 5},
      {3, L"L1(J=2)", LCP_DECISION, 741, 5},
      // entries that would select the same trains
      {2, L"L1, L1(T=8:00-9:00)", LCP_OVERLAP_EMPTY, 853, 4},
      {2, L"*(T=8:00-9:00), L1", LCP_OVERLAP_EMPTY, 869, 16},
      {2, L"L1(T=8:00-10:00), L1(T=9:00-11:00)", LCP_DEPOT, 854, 18},
      {3, L"*(I=5,N=2), L2(I=1-9,N=3)", LCP_DEPOT, 854, 12},
  };
  for (const auto& c : kCases) {
    // One character replaces one character, so the positions in the table hold for every locale.
    std::wstring text = Dec(c.text);
    int rc;
    TextMsg m;
    Parse(text, c.kind, &rc, &m);
    EXPECT_EQ(rc, c.code) << text;
    // Several messages share a result code, as 753, 754 and 755 do for wrong values, so the
    // message number is checked as well as the code.
    EXPECT_EQ(m.no, c.no) << text << ": " << m.text;
    EXPECT_EQ(m.pos, c.pos) << text;
    EXPECT_NE(m.text[0], 0) << text;
  }
}

TEST_F(LinCondTxt, MessageTexts) {
  int rc;
  TextMsg m;
  Parse(L"L1(N=5,N=6)", 3, &rc, &m);
  EXPECT_STREQ(m.text, L"This option is given twice: \"N=\"");
  Parse(L"*(U=PZ)", 1, &rc, &m);
  EXPECT_STREQ(m.text, L"Unknown train kind letter: \"U=Z\", valid letters: \"PGS\"");
  Parse(L"*(I=5-3)", 1, &rc, &m);
  EXPECT_STREQ(m.text, L"The end of the range does not lie above its start: 5 >= 3");
  Parse(L"L1(T=8:00-10:00 +9:00-11:00)", 1, &rc, &m);
  EXPECT_STREQ(m.text, L"Time windows overlap: 8:00-10:00, 9:00-11:00");
  Parse(L"L1, Nowhere", 1, &rc, &m);
  // An unknown line is put as a question, since the message offers to create it.
  EXPECT_EQ(m.question, 1);
  EXPECT_STREQ(m.text, L"Unknown line: \"Nowhere\". Create this line?");
  // List kind 2, because a list of kind 1 does not compare its own entries with one another.
  Parse(L"L1(T=8:00-10:00), L1(T=9:00-11:00)", 2, &rc, &m);
  EXPECT_STREQ(m.text, L"Two entries can select the same train \"L1\" + \"L1\"");
}

TEST_F(LinCondTxt, OverlapChecks) {
  int rc;
  TextMsg m;
  // Windows that do not overlap, and two chances, never conflict; any line in a plain list is not checked.
  EXPECT_GT((Parse(L"L1(T=8:00-9:00), L1(T=10:00-11:00)", 2, &rc, &m), rc), 0);
  // The comma operator runs the parse before rc is read. Written as two arguments of the macro,
  // the order would not be fixed.
  EXPECT_GT((Parse(L"L1(M=1:2), L1(M=1:3)", 2, &rc, &m), rc), 0);
  EXPECT_GT((Parse(L"L1, L1(T=8:00-9:00)", 1, &rc, &m), rc), 0);
  // Against the earlier list of the element.
  Words earlier = Parse(L"L1(T=8:00-10:00)", 1, &rc, &m);
  // The first entry has another line and passes. The second shares 9:00 to 10:00 with the earlier
  // list, and the position 17 is where it starts in the new text.
  Parse(L"L2(T=8:00-9:00), L1(T=9:00-11:00)", 1, &rc, &m, 0, &earlier);
  EXPECT_EQ(rc, LCP_DEPOT);
  EXPECT_EQ(m.no, 854);
  EXPECT_EQ(m.pos, 17);
  // The windows touch at 10:00 without sharing a moment, because a window's end is exclusive.
  EXPECT_GT((Parse(L"L1(T=10:00-11:00)", 1, &rc, &m, 0, &earlier), rc), 0);
}

TEST_F(LinCondTxt, QuietReading) {
  int rc;
  TextMsg m;
  uint32_t l1 = Id(L"L1"), l2 = Id(L"L2");
  // Unknown lines, an unreadable next line or timed group drop their entry; the rest is kept, no message.
  EXPECT_EQ(Parse(L"L1, Nowhere(T=8:00-9:00), L2", 1, &rc, &m, 1), (Words{1, l1, 0, 1, l2, 0}));
  EXPECT_EQ(m.no, 0);
  // The first entry falls for its unknown next line and the second for its unknown depot, so just
  // the third is left.
  EXPECT_EQ(Parse(L"L1(L=Nope,N=3), L2(D1=8:00:Nowhere), L2(N=4)", 3, &rc, &m, 1),
            (Words{1, l2, LCF_NUMBER, 4}));
  EXPECT_EQ(m.no, 0);
  // No list-kind checks: any line without a selection passes; an unresolved depot keeps the setting.
  EXPECT_EQ(Parse(L"*, L1(E=D:Nowhere)", 1, &rc, &m, 1), Words());
  EXPECT_EQ(rc, LCP_DEPOT_SETTING);  // ... but a depot setting in a stop list fails, quietly
  EXPECT_EQ(m.no, 0);
  // The unresolved depot leaves the setting 1 without the 4 and without a depot and track word, as
  // if E=D had been written.
  EXPECT_EQ(Parse(L"*, L1(E=D:Nowhere)", 3, &rc, &m, 1), (Words{1, 0, 0, 1, l1, LCF_DEPOT, 1}));
  // The parser's own messages stay away, the value readers still tell.
  Parse(L"L1(N=5,N=6)", 3, &rc, &m, 1);
  EXPECT_EQ(rc, LCP_REPEATED_ACTION);
  EXPECT_EQ(m.no, 0);
  Parse(L"L1(A=9)", 3, &rc, &m, 1);
  EXPECT_EQ(rc, LCP_RATE1);
  // A message number can be set in quiet reading too, so a caller must go by the result and not by
  // the message.
  EXPECT_EQ(m.no, 794);
  Parse(L"L2(D1=25:00), L1", 3, &rc, &m, 1);  // the time reader tells, the group drops its entry
  // Three words are left, count, line and flags of L1: a positive result together with a kept
  // message from the dropped entry.
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(m.no, 342);
}

// "L=*" is the next line 0, which sends a train back to its home line: the dialogs read it in every list kind
// that changes trains, the list shows it as "L=*" again, and a block paste keeps the entry.
TEST_F(LinCondTxt, NextLineAnySendsTheTrainHome) {
  // Looked up outside the table because the expected words contain these ids.
  const uint32_t l1 = Id(L"L1"), l2 = Id(L"L2"), l3 = Id(L"L3");
  // The 0 behind the flags is the next line, while the 0 in the third case's line list is the
  // any-line selection. The two zeros stand in different places and must not be mixed up.
  const struct {
    int kind;
    const wchar_t* text;
    Words words;
  } kCases[] = {
      {3, L"L1(L=*)", {1, l1, LCF_NEXT_LIN, 0}},
      {2, L"L1(T=8:00-9:00,L=*)", {1, l1, LCF_TIMES | LCF_NEXT_LIN, 1, WT(kAll, 8, 0), WT(kAll, 9, 0), 0, 0}},
      {4, L"*(L=*)", {1, 0, LCF_NEXT_LIN, 0}},  // a next line: any line needs no selection part
      {3, L"L1+L2(L=*,N=5), L3(L=L1)", {2, l1, l2, LCF_NEXT_LIN | LCF_NUMBER, 0, 5, 1, l3, LCF_NEXT_LIN, l1}},
  };
  for (const auto& c : kCases) {
    int rc;
    TextMsg m;
    Words w = Parse(c.text, c.kind, &rc, &m);
    // Without words there is nothing to format, so a failed parse ends the test here.
    ASSERT_GT(rc, 0) << c.text << " message " << m.no;
    EXPECT_EQ(w, c.words) << c.text;
    // As a dialog shows the stored list, and as the block text carries it to a paste.
    std::vector<wchar_t> buf(400);
    ASSERT_EQ(LinCondToText(buf.data(), 400, w.data(), 0, 0, int(w.size())), 0);
    EXPECT_STREQ(buf.data(), c.text);
    // LINCOND_MAX words are set aside because the quiet parser is given no size.
    Words pasted(LINCOND_MAX, 0);
    const int n = ParseLinCondQuiet(buf.data(), c.kind, pasted.data());
    // A negative result becomes an empty list, so a failed paste shows up in the comparison and
    // not as a huge resize.
    pasted.resize(n > 0 ? size_t(n) : 0);
    EXPECT_EQ(pasted, c.words) << c.text;
  }
}

// The syntax messages show the whole rest of the text, padded to six columns when shorter.
TEST_F(LinCondTxt, SyntaxMessagesShowTheRestOfTheText) {
  // The rest starts at the wrong piece, so the first text is shown from its question mark on. For
  // "L1+" nothing is left and six blanks stand in its place.
  static const struct {
    const wchar_t *text, *shown;
  } kCases[] = {
      {L"L1(?=1, N=5)", L"Syntax error: \"?=1, N=5)...\""},
      {L"L1, (T=8:00-9:00)", L"Syntax error: \"(T=8:00-9:00)...\""},
      {L"L1+", L"Syntax error: \"      ...\""},
  };
  for (const auto& c : kCases) {
    int rc;
    TextMsg m;
    Parse(c.text, 1, &rc, &m);
    EXPECT_STREQ(m.text, c.shown) << c.text;
  }
}

TEST_F(LinCondTxt, ShowsTheBoxWhenMessagesAreNotKept) {
  // The watcher must exist before the call, because the box opens and closes while the parser is
  // running.
  BoxWatcher watcher(IDOK);
  uint32_t w[LINCOND_MAX];
  EXPECT_EQ(ParseLinCond(L"L1(?=1)", w, 1, 0, 0, nullptr), LCP_SYNTAX);
  auto seen = watcher.Seen();
  // ASSERT, since the checks below read the first box.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"849"), std::wstring::npos);
  EXPECT_NE(seen[0].text.find(L"Syntax error"), std::wstring::npos);
}

TEST_F(LinCondTxt, Letters) {
  EXPECT_EQ(LinCondLetter(LCF_TIMES), L'T');
  EXPECT_EQ(LinCondLetter(LCF_DECISION), L'J');
  // With several flags set one letter comes back, so a caller that wants the others has to clear
  // flags one at a time.
  EXPECT_EQ(LinCondLetter(LCF_NUMBER | LCF_TIMES), L'T');  // the first position in the letter text
  EXPECT_EQ(LinCondFlagOfLetter(L'J'), uint32_t(LCF_DECISION));
  EXPECT_EQ(LinCondFlagOfLetter(L't'), 0u);  // option letters match exactly
  // The zero character must not be found as the end of the letter text.
  EXPECT_EQ(LinCondFlagOfLetter(0), 0u);
}

TEST_F(LinCondTxt, LengthLimits) {
  int rc;
  TextMsg m;
  // 40 lines in one entry; a '+' after the 40th.
  std::wstring names;
  // The lines N0 to N39 are added to the table first, or the names would fail as unknown before
  // the limit is reached.
  for (int i = 0; i < 40; i++) {
    std::wstring n = L"N" + std::to_wstring(i);
    ASSERT_EQ(AddLin(n.c_str(), 0, 0), 0);
    names += (i ? L"+" : L"") + n;
  }
  // 42 words are the count, the 40 ids and the flags.
  EXPECT_EQ(Parse(names, 1, &rc, &m).size(), 42u);
  Parse(names + L"+L1", 1, &rc, &m);
  EXPECT_EQ(rc, LCP_TOO_MANY_LINS);
  EXPECT_EQ(m.no, 759);
  EXPECT_EQ(m.pos, int(names.size()));

  // 40 time windows; a 41st.
  std::wstring wins = L"L1(T=";
  // Two windows fall in each hour, at :00-:10 and :30-:40, from 0:00 to 19:40. None overlap, so
  // the count is the one thing that can fail.
  for (int i = 0; i < 40; i++) wins += (i ? L" +" : L"") + std::to_wstring(i / 2) + (i % 2 ? L":30-" : L":00-") +
                                         std::to_wstring(i / 2) + (i % 2 ? L":40" : L":10");
  // Count, line, flags and window count make 4 words, and 40 windows of three words make 120.
  EXPECT_EQ(Parse(wins + L")", 1, &rc, &m).size(), 4u + 120u) << m.no;
  // 23:00 lies behind the last window, so the error cannot come from an overlap.
  std::wstring more = wins + L" +23:00-23:10)";
  Parse(more, 1, &rc, &m);
  EXPECT_EQ(rc, LCP_TIMES);
  EXPECT_EQ(m.no, 763);
  // The position skips the blank and the plus and points at the 41st window itself.
  EXPECT_EQ(m.pos, int(wins.size()) + 2);

  // 40 values; 41, and a range that would need 41 words.
  std::wstring vals;
  // The values 10, 20 and so on up to 400 rise, as an equal or lower one would be refused as
  // overlapping.
  for (int i = 1; i <= 40; i++) vals += (i > 1 ? L"+" : L"") + std::to_wstring(i * 10);
  // Three words for count, line and flags, then the value count and the 40 values.
  EXPECT_EQ(Parse(L"*(I=" + vals + L")", 1, &rc, &m).size(), 3u + 41u);
  Parse(L"*(I=" + vals + L"+999)", 1, &rc, &m);
  EXPECT_EQ(m.no, 756);
  // A range takes three words, its bounds and the mark between them. 38 values and a range need 41
  // and fail; with the last value cut off, 37 and 3 are exactly 40.
  std::wstring vals38;
  for (int i = 1; i <= 38; i++) vals38 += (i > 1 ? L"+" : L"") + std::to_wstring(i * 10);
  EXPECT_EQ(Parse(L"*(I=" + vals38 + L"+500-501)", 1, &rc, &m).size(), 0u);
  EXPECT_EQ(m.no, 756);
  EXPECT_EQ(Parse(L"*(I=" + vals38.substr(0, vals38.rfind(L'+')) + L"+500-501)", 1, &rc, &m).size(), 3u + 41u);

  // 1500 words exactly; one entry more does not fit.
  std::wstring big = L"L1(I=" + vals + L")";  // 44 words
  std::wstring list;
  // 34 entries of 44 words make 1496, and the 4 words of the last one fill the list to 1500. List
  // kind 1 lets the same entry stand many times.
  for (int i = 0; i < 34; i++) list += big + L", ";
  list += L"L2(U=P)";  // 4 words
  Words w = Parse(list, 1, &rc, &m);
  ASSERT_EQ(rc, LINCOND_MAX) << m.no;
  Parse(list + L", L3", 1, &rc, &m);
  EXPECT_EQ(rc, LCP_FULL);
  EXPECT_EQ(m.no, 851);
  // The position points at the entry that no longer fits, behind the comma and blank.
  EXPECT_EQ(m.pos, int(list.size()) + 2);

  // The formatter never writes past its size; a cut text ends in the mark and never reads back.
  int frc;
  std::wstring full = Format(w, 0, &frc);
  ASSERT_EQ(frc, 0);
  EXPECT_EQ(full, list);
  // The sizes go from nearly nothing to either side of the full length. The text fits from
  // full.size() + 1 on, because the terminator needs a place.
  for (int size : {1, 2, 3, 5, 8, 40, 100, 1000, int(full.size()) - 1, int(full.size()), int(full.size()) + 1}) {
    // The 64 extra characters keep their '#' unless the formatter writes past the size it was
    // told.
    std::vector<wchar_t> buf(size + 64, L'#');
    int r = FormatLinCond(buf.data(), size, w.data(), 0, int(w.size()));
    for (size_t i = size_t(size); i < buf.size(); i++) ASSERT_EQ(buf[i], L'#') << "size " << size;
    std::wstring out(buf.data());
    ASSERT_LT(int(out.size()), size);
    if (size > int(full.size())) {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(out, full);
      continue;
    }
    EXPECT_EQ(r, 1) << size;
    // When the size has no room for the mark, the text stays empty and there is nothing more to
    // compare.
    if (out.empty()) continue;
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out.substr(out.size() - 5), L"[...]") << size;
    std::wstring head = out.substr(0, out.size() - 5);
    // The cut may leave a blank before the mark that the full text lacks at that place. It is
    // taken off so the rest can be compared as a prefix.
    if (!head.empty() && head.back() == L' ' && full.compare(0, head.size(), head) != 0) head.pop_back();
    EXPECT_EQ(full.compare(0, head.size(), head), 0) << size;
    // The mark itself must make the text unreadable, or a cut list could be stored in place of the
    // whole one.
    Words back = Parse(out, 1, &rc, &m);
    EXPECT_LT(rc, 0) << "a cut text read back: " << out;
  }
}

TEST_F(LinCondTxt, CutAfterTheFirstEntry) {
  int rc;
  TextMsg m;
  Words w = Parse(L"L1(M=1:2), L2(M=1:3)", 1, &rc, &m);
  wchar_t buf[64];
  std::wstring want = L"L1(M=1:2), [...]";
  // The size is exactly the wanted 16 characters and the terminator, while the whole text would
  // need 20 and its own. The cut falls between the entries, so the first stays complete.
  EXPECT_EQ(FormatLinCond(buf, int(want.size()) + 1, w.data(), 0, int(w.size())), 1);
  EXPECT_EQ(std::wstring(buf), want);
  EXPECT_EQ(FormatLinCond(buf, 64, w.data(), 0, 0), 0);  // no words: the empty text
  EXPECT_STREQ(buf, L"");
  // A damaged list says so at its end instead of ending as if it were complete.
  Words bad = w;
  // The count announces seven ids where the words end.
  bad.push_back(7);  // an entry of 7 lines that is not there
  // Result 2 tells a damaged list from one that was cut for lack of room, which gives 1, although
  // both end in the same mark.
  EXPECT_EQ(FormatLinCond(buf, 64, bad.data(), 0, int(bad.size())), 2);
  EXPECT_EQ(std::wstring(buf), L"L1(M=1:2), L2(M=1:3), [...]");
}

TEST_F(LinCondTxt, DepotsWithoutTheDepotModule) {
  int rc;
  TextMsg m;
  Words w = Parse(L"L1(R2=8:00:Lind:3!,E=D:Nord:2)", 3, &rc, &m);
  ASSERT_GT(rc, 0);
  // The words were read while the names could still be resolved. Taking the functions away leaves
  // stored depot numbers without a name, shown as a question mark with the track kept.
  SetLinCondDepotRefs(nullptr, nullptr);
  EXPECT_EQ(Format(w, 0), L"L1(R2=8:00:?:3!,E=D:?:2)");
  Parse(L"L1(R2=8:00:Lind:3)", 3, &rc, &m);
  // Reading, unlike showing, needs the name and so fails.
  EXPECT_EQ(rc, LCP_DEPOT);
  EXPECT_EQ(m.no, 782);
}

// ---- generated word lists

class ListGen {
 public:
  // Needs at least four different line ids: an entry takes up to three and must still find another
  // one as its next line.
  ListGen(unsigned seed, const std::vector<uint32_t>& lins) : rng_(seed), lins_(lins) {}

  Words List() {
    Words w;
    int entries = R(1, 5);
    for (int i = 0; i < entries; i++) Entry(&w);
    return w;
  }

 private:
  // Both bounds are included. The engine's numbers are fixed by the standard but the
  // distribution's are not, so a seed may give other lists with another standard library.
  int R(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool P(int percent) { return R(1, 100) <= percent; }
  uint32_t Days1() { return 1u << R(0, 6); }
  uint32_t DaysN() {
    uint32_t m;
    // m & (m - 1) drops the lowest set bit and is 0 for a single day, which is drawn again. 126 as
    // upper limit keeps out all seven days, which a window stores in its own way.
    do m = uint32_t(R(1, 126)); while (!(m & (m - 1)));  // at least two days
    return m;
  }

  void Entry(Words* out) {
    Words lins;
    if (P(20)) {
      lins.push_back(0);
    } else {
      int n = R(1, 3);
      std::vector<uint32_t> pool = lins_;
      // Shuffling a copy and taking its front gives different ids, so no line stands twice in an
      // entry.
      std::shuffle(pool.begin(), pool.end(), rng_);
      lins.assign(pool.begin(), pool.begin() + n);
    }
    uint32_t flags = 0;
    Words parts;
    // Collects a flag and its words together. The order of the calls below is the storage order,
    // so a new part has to go in at its proper place.
    auto part = [&](uint32_t flag, const Words& ws) {
      flags |= flag;
      parts.insert(parts.end(), ws.begin(), ws.end());
    };
    if (P(30)) Times(&flags, &parts);
    if (P(25)) {
      uint32_t q = uint32_t(R(2, 1000));
      // The hits stay below the base, as the parser refuses 100% and more. The base starts at 2 so
      // that at least one value is left.
      part(LCF_CHANCE, {q, uint32_t(R(1, int(q) - 1))});
    }
    if (P(25)) Values(&flags, &parts);
    if (P(20)) part(LCF_KIND_MASK, {uint32_t(R(0, 7))});
    if (P(20)) part(LCF_CAT_MASK, {uint32_t(R(0, 1023))});
    if (P(20)) part(LCF_STATE_MASK, {uint32_t(R(0, 255))});
    if (P(20)) part(LCF_COUNT_CMP, Cmp(1));
    // Lengths are compared in steps of 32, and a bound between two steps could not be written as
    // text.
    if (P(20)) part(LCF_LEN_CMP, Cmp(32));
    if (P(25)) {
      uint32_t next;
      // Draws again while the next line is one of the entry's own lines, which the parser refuses.
      do next = lins_[size_t(R(0, int(lins_.size()) - 1))];
      while (std::find(lins.begin(), lins.end(), next) != lins.end());
      part(LCF_NEXT_LIN, {next});
    }
    if (P(20)) {
      uint32_t from = uint32_t(R(1, 960));
      // The upper length stands in the high half and is drawn from the lower one upwards, so the
      // range is not reversed.
      part(LCF_LEN_RANGE, {uint32_t(R(int(from), 960)) << 16 | from});
    }
    if (P(20)) part(LCF_KIND, {uint32_t(R(0, 3))});
    if (P(20)) part(LCF_CAT, {uint32_t(R(0, 10))});
    if (P(20)) part(LCF_SETTING, {std::vector<uint32_t>{1, 4, 2}[size_t(R(0, 2))]});
    if (P(25)) {
      uint32_t n = uint32_t(R(1, 99999));
      int form = R(0, 3);
      // Four forms: LOW with a number, HIGH with a number, LOW alone, which is stored as
      // 0x40000001, and a plain number.
      part(LCF_NUMBER, {form == 0 ? 0x40000000 + n : form == 1 ? 0x20000000 + n : form == 2 ? 0x40000001 : n});
    }
    // Rates are in hundredths, 150 for 1.50. Apart from 0 they lie between 0.05 and 3.00, the
    // values the text can carry.
    if (P(20)) part(LCF_RATE1, {P(20) ? 0u : uint32_t(R(5, 300))});
    if (P(20)) part(LCF_RATE2, {P(20) ? 0u : uint32_t(R(5, 300))});
    if (P(15)) part(LCF_SWITCH08, {uint32_t(R(0, 1))});
    if (P(15)) part(LCF_SWITCH04, {uint32_t(R(0, 1))});
    if (P(20)) Timed(LCF_DEPARTURES, &flags, &parts);
    if (P(20)) Timed(LCF_TRIPS, &flags, &parts);
    if (P(20)) part(LCF_VMAX, {uint32_t(R(1, 600000))});
    // Negative values are stored as their unsigned 32-bit pattern, so -5 is 0xFFFFFFFB. 200 would
    // be refused.
    if (P(20)) part(LCF_SIGNED, {uint32_t(R(-199, 199))});
    // Seconds up to 86400, which is written as 24:00, the longest wait the parser takes.
    if (P(20)) part(LCF_STOP_WAIT, {uint32_t(R(0, 86400))});
    // One draw decides between hold and depot setting, because an entry may not have both.
    int hd = R(0, 5);
    if (hd == 1) part(LCF_HOLD, {std::vector<uint32_t>{0, 1, 3}[size_t(R(0, 2))]});
    if (hd == 2) {
      uint32_t w = std::vector<uint32_t>{0, 1, 3}[size_t(R(0, 2))];
      if (w && P(50)) {
        uint32_t d = uint32_t(R(1, 2));
        // The 4 goes in together with its two words. Depots and tracks stay inside the small depot
        // table, since any other could not be read back by name.
        part(LCF_DEPOT, {w | 4, d, uint32_t(R(1, d == 1 ? 5 : 3))});
      } else {
        part(LCF_DEPOT, {w});
      }
    }
    if (P(15)) part(LCF_DECISION, {1, uint32_t(R(0, 1))});

    // The parts were made in storage order.
    Words e{uint32_t(lins.size())};
    e.insert(e.end(), lins.begin(), lins.end());
    e.push_back(flags);
    e.insert(e.end(), parts.begin(), parts.end());
    out->insert(out->end(), e.begin(), e.end());
  }

  // Up to three windows, each in its own band of hours so that none overlap; whole days only alone.
  void Times(uint32_t* flags, Words* parts) {
    int c = R(1, 3);
    Words w{uint32_t(c)};
    for (int i = 0; i < c; i++) {
      // Each window starts in its own six hours, at 0 or 1, 6 or 7, 12 or 13. The longest one from
      // 1:59 ends at 4:59, well before the next band.
      uint32_t h = uint32_t(6 * i + R(0, 1));
      int type = R(0, c == 1 ? 4 : 3);
      uint32_t from, to, rep = 0;
      uint32_t m1 = uint32_t(R(0, 59)), s1 = P(20) ? uint32_t(R(1, 59)) : 0;
      if (type == 0) {  // every day, perhaps repeated
        from = WT(kAll, h, m1, s1);
        if (P(40)) {
          // The duration stays below the period, and at most 180 minutes are filled. A period of
          // 50 allows up to three repetitions.
          int period = R(2, 60), duration = R(1, period - 1), k = R(1, 180 / period);
          rep = uint32_t(period * 60) << 16 | uint32_t(duration * 60);
          // To lies whole periods behind from, because the parser moves it back to such a point
          // and other words would not come back the same.
          to = AddWeekSeconds(from, k * period * 60);
        } else {
          // The hour is at least one later, so the window has a length whatever the minutes are.
          to = WT(kAll, h + uint32_t(R(1, 3)), uint32_t(R(0, 59)));
        }
      } else if (type == 1) {  // one weekday
        uint32_t d = Days1();
        from = WT(d, h, m1, s1);
        to = WT(d, h + uint32_t(R(1, 3)), uint32_t(R(0, 59)));
      } else if (type == 2) {  // several weekdays: to has none
        from = WT(DaysN(), h, m1, s1);
        // With several weekdays in from, to carries none: it belongs to whichever day the window
        // began on.
        to = WT(0, h + uint32_t(R(1, 3)), uint32_t(R(0, 59)));
      } else if (type == 3) {  // one weekday to a later one
        // At most Saturday, so that the day after it is still a single bit inside the week.
        uint32_t d = uint32_t(R(0, 5));
        from = WT(1u << d, h, m1, s1);
        to = WT(1u << (d + 1), h, uint32_t(R(0, 59)));
        if (c > 1) to = WT(1u << d, h + 1, 0);  // (a whole day would meet the other windows)
      } else {  // whole days
        uint32_t days = P(50) ? Days1() : DaysN();
        from = days << 24;
        // Each day's end is the midnight of the day after, so the bits move up by one and Sunday
        // wraps round to Monday: 64 becomes 1, and 33 for Monday and Saturday becomes 66.
        to = (((days << 1) | (days >> 6)) & 0x7F) << 24;
      }
      w.insert(w.end(), {from, to, rep});
    }
    *flags |= LCF_TIMES;
    parts->insert(parts->end(), w.begin(), w.end());
  }

  void Values(uint32_t* flags, Words* parts) {
    // The first word holds the place of the count, which is known once the values are drawn.
    Words v{0};
    uint32_t at = uint32_t(R(1, 50));
    int items = R(1, 12);
    // A range needs three words, so the loop stops while there is still room for one within 40
    // values. The limit of 99000 keeps every value at or below 99019, inside the five digits
    // allowed.
    for (int i = 0; i < items && v.size() + 3 <= 41 && at < 99000; i++) {
      if (P(30)) {
        uint32_t end = at + uint32_t(R(1, 20));
        v.insert(v.end(), {at, 0xFFFFFFFF, end});
        // The next value is counted from the range's end, and the step is at least 1, so values
        // rise and ranges do not overlap.
        at = end;
      } else {
        v.push_back(at);
      }
      at += uint32_t(R(1, 900));
    }
    v[0] = uint32_t(v.size() - 1);
    *flags |= LCF_VALUES;
    parts->insert(parts->end(), v.begin(), v.end());
  }

  Words Cmp(uint32_t scale) {
    static const uint32_t kOps[] = {LCOP_EQ, LCOP_NE, LCOP_LT, LCOP_LE, LCOP_GT, LCOP_GE};
    uint32_t op = kOps[R(0, 5)];
    // Stops at 198 so that a higher upper bound of 199 remains.
    uint32_t a = uint32_t(R(1, 198)), b = 0;
    // Just EQ and NE may have a range; the parser refuses it for the others. An upper bound of 0
    // means a single value.
    if ((op == LCOP_EQ || op == LCOP_NE) && P(50)) b = uint32_t(R(int(a) + 1, 199));
    // 199 times 32 is 6368, so both bounds fit their 16 bits.
    return {op, (b * scale) << 16 | a * scale};
  }

  void Timed(uint32_t flag, uint32_t* flags, Words* parts) {
    Words g;
    if (P(15)) {
      // Clearing all slots stands alone in its group, as the parser refuses slot 0 next to any
      // other slot.
      g = {1, 24u << 16, 0, 0, 0};
    } else {
      std::vector<uint32_t> slots{1, 2, 3, 4, 5, 6};
      // Slots are taken from a shuffled list, so none comes twice, which would be refused too.
      std::shuffle(slots.begin(), slots.end(), rng_);
      int n = R(1, 4);
      g.push_back(uint32_t(n));
      for (int i = 0; i < n; i++) {
        if (P(20)) {
          g.insert(g.end(), {24u << 16, 0, 0, slots[size_t(i)]});
          continue;
        }
        uint32_t days = P(50) ? kAll : P(50) ? Days1() : DaysN();
        uint32_t depot = P(50) ? uint32_t(R(1, 2)) : 0;
        // Without a depot the track is 0, and with one it stays within that depot's tracks.
        uint32_t track = depot ? uint32_t(R(1, depot == 1 ? 5 : 3)) : 0;
        // The mark may stand without a depot, as in D2=9:30!, so it is set apart from the track.
        if (P(30)) track |= 0x8000;
        g.insert(g.end(), {WT(days, uint32_t(R(0, 23)), uint32_t(R(0, 59))), depot, track, slots[size_t(i)]});
      }
    }
    *flags |= flag;
    parts->insert(parts->end(), g.begin(), g.end());
  }

  std::mt19937 rng_;
  std::vector<uint32_t> lins_;
};

// Words put together as the parts allow are written and read back to the same words, in both layouts.
TEST_F(LinCondTxt, GeneratedListsReadBack) {
  std::vector<uint32_t> lins;
  for (const wchar_t* n : {L"L1", L"L2", L"L3", L"S5", L"Bus-7"}) lins.push_back(Id(n));
  // A fixed seed, so a failing list comes again in the next run.
  ListGen gen(20261214, lins);
  int checked = 0;
  for (int i = 0; i < 400; i++) {
    Words w = gen.List();
    if (w.size() > size_t(LINCOND_MAX)) continue;
    // Tells a fault of the generator from one of the formatter or parser before either is used.
    ASSERT_EQ(LinCondCheck(w.data(), int(w.size()), NV_CURRENT), 0) << "generator made a bad list";
    for (int broken = 0; broken < 2; broken++) {
      int frc;
      std::wstring text = Format(w, broken, &frc);
      ASSERT_EQ(frc, 0);
      int rc;
      TextMsg m;
      // Quiet reading leaves out the list-kind checks, which would refuse an any-line entry
      // without a selection. The generator makes such entries.
      Words back = Parse(text, LCK_DWX, &rc, &m, 1);
      ASSERT_EQ(back, w) << "list " << i << ": " << std::string(text.begin(), text.end()) << " result " << rc
                         << " message " << m.no << " at " << m.pos;
      checked++;
    }
  }
  // 400 lists in two layouts give 800 checks. More than 700 means that at most 49 lists were
  // passed over as too long, so the loop cannot succeed by testing almost nothing.
  EXPECT_GT(checked, 700);
}

}  // namespace
