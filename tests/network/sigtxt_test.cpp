// Signal installation lists and conditions as text: operator tokens, round trips, every refusal with its
// message, the writers at their exact buffer size, and the creation question for unknown names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/netz.h"
#include "network/sig.h"
#include "network/sigtxt.h"
#include "platform/text.h"
#include "support/boxprobe.h"

namespace {

const CellCode kTrigger = 49 * 8;  // a type-10 element

int gAnswer = 0;
std::vector<std::wstring> gAsked;
// Stands in for the box that asks whether an unknown name is to be created. It records each name
// asked for and returns gAnswer: 0 refuses the creation, 1 lets the parser create the installation
// and go on.
int ScriptedAsk(const wchar_t* name) {
  gAsked.push_back(name);
  return gAnswer;
}

class SigTxt : public ::testing::Test {
 protected:
  // The hook is replaced before anything is parsed and the previous one is kept in old_, so that
  // TearDown can put it back and one test can use it again. Anl then creates A, B and C, so the
  // installation counts further down start from three.
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(SigInit(), 0);
    old_ = SetSigAnlCreateAskHook(ScriptedAsk);
    gAnswer = 0;
    gAsked.clear();
    a_ = Anl(L"A"), b_ = Anl(L"B"), c_ = Anl(L"C");
  }
  void TearDown() override {
    SetSigAnlCreateAskHook(old_);
    SigClear();
    NetzClear();
  }
  static uint32_t Anl(const wchar_t* name) {
    SigAnlData d{};
    d.name = name;
    d.max = d.threshold = 1;
    uint32_t nr = 0;
    EXPECT_EQ(SetSigAnl(0, &d, &nr), 0) << name;
    return nr;
  }
  // Gives the name to a signal element, so that it is in use but belongs to no installation; the
  // parsers answer such a name with message 957. An ASSERT here leaves only this helper, not the
  // test that called it.
  static void Elem(const wchar_t* name) {
    SetNetz(3, 4, 0, kTrigger);
    ASSERT_EQ(NewSigElem(3, 4, 0, 0, kTrigger), 0);
    SigElemData d{};
    d.name = name;
    d.type = 10;
    ASSERT_EQ(SetSigElemData(3, 4, 0, &d), 0);
  }
  /** The message numbers shown while f ran (each box answered with OK). */
  template <class F>
  static std::vector<int> Boxes(F f) {
    BoxWatcher w(IDOK);
    f();
    std::vector<int> nums;
    for (const auto& s : w.Seen()) {
      // The message number is taken from the digits that end the box title: the last character
      // that is no digit is found, and the number starts behind it. A title without such digits
      // gives 0.
      size_t k = s.title.find_last_not_of(L"0123456789");
      nums.push_back(_wtoi(s.title.c_str() + (k == std::wstring::npos ? 0 : k + 1)));
    }
    return nums;
  }

  SigAnlCreateAskFn old_ = nullptr;
  uint32_t a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(SigTxt, OperatorTokens) {
  struct Case {
    const wchar_t* text;
    uint32_t code;
    // Characters consumed, leading blanks included: "  <=x" gives 2 blanks + 2 characters = 4.
    // Without an operator only the blanks count, so "  A" gives 2, the place where the name
    // starts.
    int pos;
  } cases[] = {{L"|", SIGT_OR, 1},  {L" &", SIGT_AND, 2}, {L"!", SIGT_NOT, 1},  {L"(", SIGT_OPEN, 1},
               {L")", SIGT_CLOSE, 1}, {L"=", SIGT_EQ, 1}, {L"#", SIGT_NE, 1},  {L"<", SIGT_LT, 1},
               {L"  <=x", SIGT_LE, 4}, {L">", SIGT_GT, 1}, {L">=", SIGT_GE, 2}, {L"+", SIGT_ADD, 1},
               {L"*", SIGT_MUL, 1},  {L"%", SIGT_MOD, 1}, {L"-", SIGT_NONE, 0}, {L"/", SIGT_NONE, 0},
               {L"", SIGT_NONE, 0},  {L"  A", SIGT_NONE, 2}};
  for (const auto& c : cases) {
    int pos = -1;
    EXPECT_EQ(ParseOpToken(c.text, &pos), c.code) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
  wchar_t t[3];
  const wchar_t* texts[] = {L"|", L"&", L"!", L"(", L")", L"=", L"#", L"<", L"<=",
                            L">", L">=", L"+", L"-", L"*", L"/", L"%", L"+", L"-"};
  // The table is indexed by code - SIGT_OR, so the codes up to SIGT_MINUS must stay contiguous and
  // in the table's order; a code inserted between them needs its text at the same place. + and -
  // stand in it twice, under two codes each.
  for (uint32_t code = SIGT_OR; code <= SIGT_MINUS; code++) {
    EXPECT_EQ(SigCondTokenText(code, t), int(wcslen(texts[code - SIGT_OR])));
    EXPECT_STREQ(t, texts[code - SIGT_OR]);
  }
  EXPECT_EQ(SigCondTokenText(SIGT_NONE, t), -1);
  EXPECT_STREQ(t, L"");
  EXPECT_EQ(SigCondTokenText(5, t), -1);
}

TEST_F(SigTxt, ConditionAndListRoundTrips) {
  uint32_t tok[SIG_TOKENS_MAX];
  ASSERT_EQ(ParseSigCond(L" ! ( A | B ) & C ", tok), 8);
  std::vector<uint32_t> want = {SIGT_NOT, SIGT_OPEN, a_, SIGT_OR, b_, SIGT_CLOSE, SIGT_AND, c_};
  EXPECT_EQ(std::vector<uint32_t>(tok, tok + 8), want);
  wchar_t buf[64];
  EXPECT_EQ(SigCondToText(buf, 64, tok, 8), 0);
  EXPECT_STREQ(buf, L"!(A|B)&C");
  EXPECT_EQ(ParseSigCond(L"", tok), 0);
  EXPECT_EQ(ParseSigCond(L"   ", tok), 0);

  int32_t list[SIG_LIST_MAX];
  // The sign of the number carries the "+": a positive one is written as A+, a negative one as the
  // bare name.
  int32_t two[] = {int32_t(a_), -int32_t(b_)};
  EXPECT_EQ(SigAnlListToText(buf, 64, two, 2), 0);
  EXPECT_STREQ(buf, L"A+,B");
  ASSERT_EQ(ParseSigAnlList(buf, list), 2);
  EXPECT_EQ(list[0], int32_t(a_));
  EXPECT_EQ(list[1], -int32_t(b_));
  ASSERT_EQ(ParseSigAnlList(L"A, A", list), 2);  // the same sign twice is kept twice
  EXPECT_EQ(list[0], -int32_t(a_));
  EXPECT_EQ(list[1], -int32_t(a_));
  EXPECT_EQ(ParseSigAnlList(L"", list), 0);
  int32_t gone[] = {-999, -int32_t(c_)};  // a number without an installation is left out
  EXPECT_EQ(SigAnlListToText(buf, 64, gone, 2), 0);
  EXPECT_STREQ(buf, L"C");
  EXPECT_TRUE(gAsked.empty());
}

TEST_F(SigTxt, Refusals) {
  Elem(L"E1");
  std::wstring many;
  for (int i = 0; i < 100; i++) many += L"A|";
  many += L"A";  // 201 tokens
  std::wstring hundredOne;
  for (int i = 0; i < 101; i++) hundredOne += L"A,";
  struct Case {
    // The name of 21 letters is one longer than the names the size test below creates. "A+,B,A"
    // shows that opposite signs of one installation are found across other entries, not only
    // between neighbours.
    std::wstring text;
    bool list;
    int msg;
  } cases[] = {{L"(A|B", false, 940},     {L"A|B)", false, 940},  {L"A=B", false, 967},
               {L"A#B", false, 967},      {L"A&|B", false, 967},  {L"A B", false, 967},
               {L"E1|A", false, 957},     {many, false, 968},     {L"A,A+", true, 951},
               {L"A+,B,A", true, 951},    {L"E1", true, 957},     {hundredOne, true, 950},
               {L"ABCDEFGHIJKLMNOPQRSTU", true, 955}, {L"A;B", true, 956}};
  // The dialogs' parsers and the block text's line readers refuse alike, each with one message.
  for (int line = 0; line < 2; line++) {
    for (const auto& c : cases) {
      uint32_t tok[SIG_TOKENS_MAX + 1];
      int32_t list[SIG_LIST_MAX + 1];
      int rc = 0;
      const wchar_t* t = c.text.c_str();
      auto seen = Boxes([&] {
        if (line) rc = c.list ? ParseSigAnlListLine(t, list) : ParseSigCondLine(t, tok);
        else rc = c.list ? ParseSigAnlList(t, list) : ParseSigCond(t, tok);
      });
      EXPECT_EQ(rc, -1) << c.text << (line ? " line" : "");
      EXPECT_EQ(seen, std::vector<int>{c.msg}) << c.text << (line ? " line" : "");
    }
  }
  EXPECT_TRUE(gAsked.empty());
  // A name given twice with the same sign is kept twice by both.
  int32_t list[SIG_LIST_MAX + 1];
  EXPECT_EQ(ParseSigAnlList(L"A,A", list), 2);
  EXPECT_EQ(ParseSigAnlListLine(L"A,A", list), 2);
}

TEST_F(SigTxt, WritersAtTheirExactSize) {
  // 100 installations of 20 characters, all with "+": 2,199 characters and the terminator.
  std::vector<int32_t> list;
  // Each entry takes 20 characters and a "+", with 99 commas between them: 100 * 21 + 99 = 2199.
  // The 8 extra cells of buf hold '#' and reveal a write past the stated size.
  for (int i = 0; i < 100; i++) {
    wchar_t name[32];
    swprintf(name, 32, L"Installation%08d", i);
    list.push_back(int32_t(Anl(name)));
  }
  std::vector<wchar_t> buf(2200 + 8, L'#');
  EXPECT_EQ(SigAnlListToText(buf.data(), 2200, list.data(), 100), 0);
  EXPECT_EQ(wcslen(buf.data()), 2199u);
  for (int i = 2200; i < 2208; i++) EXPECT_EQ(buf[size_t(i)], L'#');

  std::fill(buf.begin(), buf.end(), L'#');
  // One cell short, the writer returns 1 and closes the shortened list with the mark of text
  // 21024, still keeping its terminator inside the 2199 cells.
  EXPECT_EQ(SigAnlListToText(buf.data(), 2199, list.data(), 100), 1);
  std::wstring cut = buf.data(), mark = GetText(21024);
  EXPECT_LT(cut.size(), 2199u);
  ASSERT_GT(cut.size(), mark.size());
  EXPECT_EQ(cut.substr(cut.size() - mark.size()), mark);
  EXPECT_EQ(cut[cut.size() - mark.size() - 1], L'+');  // cut after a whole entry
  for (int i = 2199; i < 2208; i++) EXPECT_EQ(buf[size_t(i)], L'#');

  uint32_t tok[] = {SIGT_NOT, SIGT_OPEN, a_, SIGT_OR, b_, SIGT_CLOSE};
  wchar_t small[12];
  std::fill(small, small + 12, L'#');
  EXPECT_EQ(SigCondToText(small, 7, tok, 6), 0);
  EXPECT_STREQ(small, L"!(A|B)");
  EXPECT_EQ(small[7], L'#');
  std::fill(small, small + 12, L'#');
  // The mark is 5 characters long, so with its terminator it fills the 6 cells exactly and no
  // token can stand before it.
  EXPECT_EQ(SigCondToText(small, 6, tok, 6), 1);
  EXPECT_EQ(std::wstring(small), mark);  // "!" and the mark would need 7
  for (int i = 6; i < 12; i++) EXPECT_EQ(small[i], L'#');
}

TEST_F(SigTxt, CreationQuestion) {
  uint32_t tok[SIG_TOKENS_MAX];
  gAnswer = 0;
  // A refused creation ends the parse with -1 and brings no message box of its own; the question
  // is all the user sees.
  EXPECT_EQ(Boxes([&] { EXPECT_EQ(ParseSigCond(L"A&Neu", tok), -1); }), std::vector<int>{});
  EXPECT_EQ(gAsked, std::vector<std::wstring>{L"Neu"});
  EXPECT_EQ(FindSigName(L"Neu"), 0);

  gAnswer = 1;
  ASSERT_EQ(ParseSigCond(L"A&Neu", tok), 3);
  int32_t nr = FindSigName(L"Neu");
  ASSERT_GT(nr, 0);
  EXPECT_EQ(tok[2], uint32_t(nr));
  EXPECT_EQ(GetSigAnlCount(), 4);

  // The block text's line readers ask alike, the quoted name whole.
  gAnswer = 0;
  gAsked.clear();
  int32_t list[SIG_LIST_MAX];
  EXPECT_EQ(Boxes([&] { EXPECT_EQ(ParseSigAnlListLine(L"A+,\"Neu 2\"", list), -1); }), std::vector<int>{});
  EXPECT_EQ(gAsked, std::vector<std::wstring>{L"Neu 2"});
  gAnswer = 1;
  ASSERT_EQ(ParseSigCondLine(L"A&\"Neu 2\"", tok), 3);
  EXPECT_EQ(tok[2], uint32_t(FindSigName(L"Neu 2")));
  EXPECT_EQ(GetSigAnlCount(), 5);

  // Without creation an unknown name is simply not found.
  wchar_t name[SIG_NAME_MAX + 1];
  int end = -1;
  EXPECT_EQ(ResolveSigAnlName(L"Other", name, &end, 0), -1);
  // The leading blank and comma are skipped, and end is the index behind the name: in " ,B+" the B
  // stands at 2, so end is 3 and the "+" is left to the caller.
  EXPECT_EQ(ResolveSigAnlName(L" ,B+", name, &end, 0), int32_t(b_));
  EXPECT_EQ(end, 3);
  EXPECT_EQ(Boxes([&] { EXPECT_EQ(ResolveSigAnlName(L"  ", name, &end, 0), 0); }), std::vector<int>{954});
  EXPECT_EQ(ResolveSigAnlName(L"  ", name, &end, 1), -1);
}

TEST_F(SigTxt, CreationQuestionOfStartUp) {
  SetSigAnlCreateAskHook(old_);  // the question box that start-up installed
  uint32_t tok[SIG_TOKENS_MAX];
  {
    // Each watcher lives in its own block, so the one that answers Yes is gone before the next one
    // answers No.
    BoxWatcher w(IDYES);
    EXPECT_EQ(ParseSigCond(L"Neu2", tok), 1);
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].title.find(L"958"), std::wstring::npos);
    EXPECT_NE(seen[0].text.find(L"Neu2"), std::wstring::npos);
  }
  EXPECT_GT(FindSigName(L"Neu2"), 0);
  {
    BoxWatcher w(IDNO);
    EXPECT_EQ(ParseSigCond(L"Neu3", tok), -1);
    EXPECT_EQ(w.Seen().size(), 1u);
  }
  EXPECT_EQ(FindSigName(L"Neu3"), 0);
}

}  // namespace
