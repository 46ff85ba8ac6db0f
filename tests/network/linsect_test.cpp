// The line table's text section "LIN_A" of the block text, its import question, and the layout-modified mark.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/linask.h"
#include "network/lin.h"
#include "network/modules.h"
#include "platform/clipbrd.h"
#include "network/edflags.h"
#include "support/boxprobe.h"

namespace {

// Lines that a stand-in module names inside every box.
std::set<int> gReferenced;

// Adds one to the counter of each id found in gReferenced and ignores the other arguments, so the
// box coordinates have no effect on this count.
int CountRefs(const int* lins, int n, int* counters, int, int, int, int, int, int) {
  for (int i = 0; i < n; i++)
    if (gReferenced.count(lins[i])) counters[i]++;
  return 0;
}

// The line table, the copy text, the module rows and gReferenced are shared by all tests, so each
// one starts from a cleared state and TearDown resets the module rows.
class LinSectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ClearCopy(0);
    gReferenced.clear();
    // Every row is first copied from the current table, so only the reference count of MOD_WEI
    // differs from the real modules.
    for (int i = 0; i < MOD_COUNT; i++) rows_[i] = *ModGetProcs(i);
    rows_[MOD_WEI].countLinRefs = CountRefs;
    ModSetProcs(rows_);
  }
  void TearDown() override {
    ModSetProcs(nullptr);
    LinClear();
    ClearCopy(0);
  }
  // Returns the id by looking the name up again, since AddLin only reports a result code. A null
  // text leaves the line without a description.
  uint32_t Add(const wchar_t* name, const wchar_t* text = nullptr) {
    EXPECT_EQ(AddLin(name, 0, 0), 0) << name;
    uint32_t id = uint32_t(FindLinByName(name));
    if (text) {
      EXPECT_EQ(SetLinText(id, text), 0);
    }
    return id;
  }
  std::wstring Text(uint32_t id) {
    int n = GetLinText(id, nullptr);
    if (n <= 0) return L"";
    std::wstring s(size_t(n), L'\0');
    GetLinText(id, &s[0]);
    // The size from GetLinText counts the closing zero; going through c_str() drops it, otherwise
    // comparisons with plain literals would fail.
    return s.c_str();
  }
  std::wstring Export() {
    ClearCopy(0);
    EXPECT_EQ(ModExportSection(0, 0, 0, -4, 100, 100, 0), 0);
    return GetCopyText();
  }
  // The result is kept until EndPaste has run, so a refused import also ends its paste before the
  // next one starts.
  int Import(const std::wstring& pasted) {
    EXPECT_EQ(SetPasteText(pasted.c_str()), 0);
    int rc = ModImportSection(0, 5, 5, 0);
    EndPaste();
    return rc;
  }
  ModProcs rows_[MOD_COUNT];
};

TEST_F(LinSectTest, NoReferenceWritesOnlyTheFrame) {
  Add(L"A", L"text");
  EXPECT_EQ(std::string(ModSectionName(0)), "LIN_A");
  EXPECT_EQ(Export(), L"LIN_A\r\nLIN_E");
  LinClear();
  EXPECT_EQ(Export(), L"LIN_A\r\nLIN_E");
}

TEST_F(LinSectTest, RoundTripCreatesAllAfterOneQuestion) {
  std::wstring longText;
  for (int i = 0; i < 700; i++) longText += wchar_t(L'A' + i % 26);
  longText += L"\\\t\r\n";
  // Each backslash is written as five characters (\005c), so these 600 characters grow to 1800 and
  // force line breaks among the escapes.
  for (int i = 0; i < 300; i++) longText += L"\\x";
  uint32_t a = Add(L"A", L"first\tsecond\r\nthird \\ end");
  uint32_t b = Add(L"B", longText.c_str());
  uint32_t c = Add(L"C");
  Add(L"D", L"not referenced");
  gReferenced = {int(a), int(b), int(c)};
  std::wstring out = Export();
  // The length 26 is the 25 characters of the description plus its closing zero, which is written
  // as \0000.
  EXPECT_EQ(out.substr(0, 63), L"LIN_A\r\n\"A\",26\r\nfirst\\0009second\\000d\\000athird \\005c end\\0000\r\n");
  // A line without a description has length 0 and no text line after its record.
  EXPECT_EQ(out.substr(out.size() - 14), L"\r\n\"C\",0\r\nLIN_E");
  EXPECT_EQ(out.find(L"\"D\""), std::wstring::npos);

  // B stays with another description; A and C are missing.
  LinClear();
  // The lower-case name matches the pasted "B", so that record raises no question and must not
  // overwrite this description.
  uint32_t b2 = Add(L"b", L"mine");
  {
    BoxWatcher w(LINASK_CREATE_ALL);
    EXPECT_EQ(Import(out), 0);
    std::vector<BoxSeen> seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u);  // "create all" asks no more
    EXPECT_EQ(seen[0].title, L"Lines of the pasted block");
    EXPECT_EQ(seen[0].text, L"The layout has no line: A");
  }
  EXPECT_EQ(GetLinCount() & 0xFFFF, 3u);
  EXPECT_EQ(Text(uint32_t(FindLinByName(L"A"))), L"first\tsecond\r\nthird \\ end");
  EXPECT_EQ(Text(b2), L"mine");
  EXPECT_GT(FindLinByName(L"C"), 0);
  EXPECT_EQ(GetLinText(uint32_t(FindLinByName(L"C")), nullptr), 0);

  // The long description went over several escaped lines and comes back whole.
  LinClear();
  {
    // This answer covers one line only, and after LinClear all three exported lines are missing,
    // hence three questions.
    BoxWatcher w(LINASK_CREATE);
    EXPECT_EQ(Import(out), 0);
    EXPECT_EQ(w.Seen().size(), 3u);
  }
  EXPECT_EQ(Text(uint32_t(FindLinByName(L"B"))), longText);
}

TEST_F(LinSectTest, SkipAnswers) {
  const std::wstring pasted = L"LIN_A\r\n\"X\",0\r\n\"Y\",2\r\nq\\0000\r\n\"Z\",0\r\nLIN_E";
  static const struct {
    int answer;
    size_t asked;
    const wchar_t* made;
  } kCases[] = {
      {LINASK_SKIP, 3, L""},
      {LINASK_SKIP_ALL, 1, L""},
      {0, 3, L""},  // closed another way
      {IDCANCEL, 3, L""},
      {LINASK_CREATE, 3, L"X,Y,Z"},
  };
  for (const auto& c : kCases) {
    LinClear();
    BoxWatcher w(c.answer);
    EXPECT_EQ(Import(pasted), 0) << c.answer;
    // Three questions after a skip also show that the text line of the skipped Y is passed over,
    // so that Z is still reached.
    EXPECT_EQ(w.Seen().size(), c.asked) << c.answer;
    std::wstring made;
    for (int i = 0; GetLinId(i); i++) {
      wchar_t n[16];
      GetLinName(GetLinId(i), n, 0);
      made += made.empty() ? L"" : L",";
      made += n;
    }
    EXPECT_EQ(made, c.made) << c.answer;
  }
  EXPECT_EQ(Text(uint32_t(FindLinByName(L"Y"))), L"q");
}

TEST_F(LinSectTest, FormatErrors) {
  Add(L"A");
  static const wchar_t* const kBad[] = {
      L"",
      L"LIN_X\r\nLIN_E",
      L"LIN_A\r\n\"A,0\r\nLIN_E",               // quote not closed
      L"LIN_A\r\n\"A\"0\r\nLIN_E",              // no comma
      L"LIN_A\r\n\"A\",x\r\nLIN_E",             // bad length
      L"LIN_A\r\n\"A\",-1\r\nLIN_E",
      L"LIN_A\r\n\"A\",10002\r\nLIN_E",
      L"LIN_A\r\n\"A\",3\r\nx\\00zz\r\nLIN_E",  // bad escape
      L"LIN_A\r\n\"A\",9\r\nabc\r\nLIN_E",      // the description swallows the end line and runs out
      L"LIN_A\r\n\"A;B\",0\r\nLIN_E",           // name checks
      L"LIN_A\r\n\"\",0\r\nLIN_E",
      L"LIN_A\r\n\"*\",0\r\nLIN_E",
      L"LIN_A\r\n\"ABCDEFGHIJKLM\",0\r\nLIN_E",
      L"LIN_A\r\n\"A B\",0\r\nLIN_E",
      L"LIN_A\r\n\"A\",0\r\n",                  // no end line
      L"LIN_A\r\n\"A\",0\r\nB\",0\r\nLIN_E",      // a record that lost its quote is no end line
  };
  // One watcher spans all imports below. Names such as "A;B" are not in the table, so the empty
  // Seen() shows they are refused before any question.
  BoxWatcher w(IDCANCEL);
  for (const wchar_t* bad : kBad) {
    if (!*bad) {
      EXPECT_EQ(ModImportSection(0, 0, 0, 0), 2);  // no paste text at all
      continue;
    }
    EXPECT_EQ(Import(bad), 2) << bad;
  }
  // A line of more than 100 characters is cut, which no line of the section can be.
  EXPECT_EQ(Import(L"LIN_A\r\n\"A\",0" + std::wstring(100, L' ') + L"\r\nLIN_E"), 2);
  // With the 5 characters of the record this line has 95, within the limit, and the trailing
  // blanks are accepted.
  EXPECT_EQ(Import(L"LIN_A\r\n\"A\",0" + std::wstring(90, L' ') + L"\r\nLIN_E"), 0);
  EXPECT_TRUE(w.Seen().empty());
  EXPECT_EQ(GetLinCount() & 0xFFFF, 1u);
  EXPECT_EQ(Import(L"LIN_A\r\n\"A\",0\r\n\"  a\",0\r\nLIN_E"), 0);  // known names, blanks before one
}

TEST_F(LinSectTest, TableEditsMarkTheLayoutModified) {
  ClearModified();
  uint32_t a = Add(L"A");
  EXPECT_EQ(IsModified(), 1);
  ClearModified();
  // Differs from "A" only in case, so it is refused as a duplicate and must leave the mark alone.
  EXPECT_EQ(AddLin(L"a", 0, 0), 2);
  EXPECT_EQ(RenameLin(a, nullptr, 0), 0);  // nothing to change
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(RenameLin(a, L"N", 0), 0);
  EXPECT_EQ(IsModified(), 1);
  ClearModified();
  Add(L"B");
  ClearModified();
  // A null name keeps the name, but the nonzero last argument is a change in itself and sets the
  // mark.
  EXPECT_EQ(RenameLin(a, nullptr, -2), 0);
  EXPECT_EQ(IsModified(), 1);
  ClearModified();
  EXPECT_EQ(DelLin(a), 0);
  EXPECT_EQ(IsModified(), 1);
  ClearModified();
  // The id is already gone, so the second delete returns 1 and changes nothing.
  EXPECT_EQ(DelLin(a), 1);
  EXPECT_EQ(IsModified(), 0);
}

}  // namespace
