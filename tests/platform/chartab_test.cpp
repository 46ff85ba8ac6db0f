// Character equivalences: the zorv.lnx format and the folding.
#include <gtest/gtest.h>

#include <string>

#include "support/boxprobe.h"
#include "platform/chartab.h"
#include "platform/chunkstream.h"
#include "platform/text.h"
#include "textfix.h"

namespace {

// The character table is global, so each test begins without one and loads what it needs.
class CharTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileInit();
    CharTableFree();
  }
  void TearDown() override {
    CharTableFree();
    // A test may have freed the texts with TextExit, so the shipped ones are loaded again for the
    // tests that follow.
    LoadShippedTexts();
  }

  // The fixture copy has to exist while the file is loaded, and the watcher is set up before the
  // load to catch its boxes. The list in boxes is replaced on each call, so a count of 1 refers to
  // that load alone.
  int Load(const wchar_t* name, std::vector<BoxSeen>* boxes = nullptr) {
    FixtureCopy f(name);
    EXPECT_TRUE(f.ok());
    BoxWatcher w;
    int r = LoadCharTableFile(name, 0);
    if (boxes) *boxes = w.Seen();
    return r;
  }
};

TEST_F(CharTabTest, WithoutTableCharactersStayOrAreUpperCased) {
  EXPECT_EQ(FoldChar(L'\u00e9', 0), L'\u00e9');
  // Without a table the accent stays: the letter is upper-cased as it is, not folded to E.
  EXPECT_EQ(FoldChar(L'\u00e9', 1), L'\u00c9');
  EXPECT_EQ(FoldChar(L'q', 1), L'Q');
}

TEST_F(CharTabTest, FoldsToTheBaseOfTheFirstRecord) {
  ASSERT_EQ(Load(L"t_chars.lnx"), 0);
  // The case of the input is kept when upper is 0, however the record writes its base. Letters in
  // no record, such as q, pass through or are just upper-cased.
  struct {
    wchar_t in;
    int upper;
    wchar_t out;
  } cases[] = {
      {L'\u00e9', 0, L'e'},  {L'\u00c9', 0, L'E'}, {L'\u00e9', 1, L'E'}, {L'\u00e8', 0, L'e'},
      {L'\u00e1', 0, L'a'},  {L'\u00c2', 0, L'A'}, {L'\u00e0', 1, L'A'},  // base given upper case, stored lower
      {L'\u00ea', 0, L'f'},                                                // listed only in the later record
      {L'q', 0, L'q'},       {L'q', 1, L'Q'},      {L'\u00f6', 0, L'\u00f6'}, {L'\u00f6', 1, L'\u00d6'},
      {L'e', 0, L'e'},       {L'E', 0, L'E'},      {L',', 0, L','},
      {L'\u00fa', 0, L't'},  {L'\u00d9', 0, L'T'},  // TABs ("#t") around the base, the colon and a comma
  };
  for (auto& c : cases) EXPECT_EQ(FoldChar(c.in, c.upper), c.out) << (int)c.in << " upper " << c.upper;
}

TEST_F(CharTabTest, BadFilesShowTheirBoxAndKeepTheTable) {
  ASSERT_EQ(Load(L"t_chars.lnx"), 0);
  std::vector<BoxSeen> boxes;
  // A missing byte order mark and a missing end have return codes, texts and title numbers of
  // their own: 1 with 583 here, 2 with 584 below.
  EXPECT_EQ(Load(L"t_chars_nobom.lnx", &boxes), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::wstring(GetText(3613)) + L": \"t_chars_nobom.lnx\"");
  EXPECT_NE(boxes[0].title.find(L"583"), std::wstring::npos);
  EXPECT_EQ(Load(L"t_chars_noend.lnx", &boxes), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::wstring(GetText(3614)) + L": \"t_chars_noend.lnx\"");
  EXPECT_NE(boxes[0].title.find(L"584"), std::wstring::npos);
  EXPECT_EQ(FoldChar(L'\u00e9', 0), L'e');  // the table loaded before still stands
  TextExit();                               // frees the character table too
  EXPECT_EQ(FoldChar(L'\u00e9', 0), L'\u00e9');
}

TEST_F(CharTabTest, ShippedTableLoadsAndFoldsAccentedLatinLetters) {
  // Watches the load of the shipped table, which must succeed without showing a box.
  BoxWatcher w;
  ASSERT_EQ(LoadCharTable(), 0);
  EXPECT_TRUE(w.Seen().empty());
  // Unicode has no decomposition of this letter into l and an accent, so the fold has to come from
  // the table.
  EXPECT_EQ(FoldChar(L'\u0142', 0), L'l');   // ł
  EXPECT_EQ(FoldChar(L'\u015a', 0), L'S');   // Ś
  EXPECT_EQ(FoldChar(L'\u00fc', 1), L'U');   // ü
  EXPECT_EQ(FoldChar(L'\u017e', 0), L'z');   // ž
  EXPECT_EQ(FoldChar(L'\u00f1', 0), L'n');   // ñ
  EXPECT_EQ(FoldChar(L'\u00c7', 0), L'C');   // Ç
  EXPECT_EQ(FoldChar(L'x', 0), L'x');
}

}  // namespace
