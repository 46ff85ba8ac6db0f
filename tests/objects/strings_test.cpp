// Layout texts: cells joined into runs, split and removed; their chunk, section and block hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netz_io.h"
#include "objects/strings.h"
#include "platform/clipbrd.h"

namespace {

// Passed as style2 in place of the default, it makes a blank cell count as content, so the cell is
// stored instead of removed.
const uint32_t kBg = 0x00FF00;  // a background colour

// Takes at most four characters and leaves the rest zero. An empty string therefore gives a cell
// without characters, which the tests use to ask for removal.
StringCell Cell(const wchar_t* s, uint32_t style2 = STRING_STYLE_DEFAULT, uint32_t style3 = STRING_NO_FRAME) {
  StringCell c{};
  for (int i = 0; i < 4 && s[i]; i++) c.ch[i] = s[i];
  c.style1 = STRING_STYLE_DEFAULT;
  c.style2 = style2;
  c.style3 = style3;
  return c;
}

// A run as seen from outside: where it starts and what it holds, read cell by cell.
struct Seg {
  int x;
  std::wstring text;
  bool operator==(const Seg& o) const { return x == o.x && text == o.text; }
};
// googletest finds this by argument lookup, so it has to stay in the namespace of Seg.
void PrintTo(const Seg& r, std::ostream* os) { *os << r.x << ":" << ::testing::PrintToString(r.text); }

// Walks the cells from x1 to x2 and opens a new entry at each cell flagged as first, so two texts
// that touch stay apart: ABC at 10 and DEFG at 11 give two entries, ABCD and EF give one.
std::vector<Seg> Row(int y, int z, int x1 = 0, int x2 = 40) {
  std::vector<Seg> out;
  for (int x = x1; x <= x2; x++) {
    StringCell c;
    if (GetStringCell(x, y, z, &c)) continue;
    if (c.flags & SCELL_FIRST) out.push_back({x, L""});
    if (out.empty()) out.push_back({-1, L""});  // a run that starts left of x1
    // The count is passed because a full cell has four characters and no terminator to stop at.
    out.back().text.append(c.ch, size_t(c.count));
  }
  return out;
}

class Strings : public ::testing::Test {
 protected:
  void SetUp() override { StringClear(); }
  void TearDown() override { StringClear(); }
  // The defaults y 5 and level 0 are the row that CellRules reads back.
  static int Set(int x, const StringCell& c, int y = 5, int z = 0) { return SetStringCell(x, y, z, &c); }
};

// Each case runs its steps in order on an empty store, checking the code of every step and then
// the resulting row. The codes are 1 for a new cell, 0 for a changed one, 2 for a removed one, 5
// for nothing to remove and 3 for a position outside the raster.
TEST_F(Strings, CellRules) {
  struct Step {
    int x;
    StringCell cell;
    int want;
  };
  static const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<Seg> row;
  } kCases[] = {
      {"full cells join", {{10, Cell(L"ABCD"), 1}, {11, Cell(L"EFGH"), 1}}, {{10, L"ABCDEFGH"}}},
      {"a short cell ends the text",
       {{10, Cell(L"ABCD"), 1}, {11, Cell(L"EFGH"), 1}, {10, Cell(L"XY"), 0}},
       {{10, L"XY"}}},
      {"a partly filled cell never joins", {{10, Cell(L"ABC"), 1}, {11, Cell(L"DEFG"), 1}}, {{10, L"ABC"}, {11, L"DEFG"}}},
      {"a full cell joins both sides",
       {{10, Cell(L"ABCD"), 1}, {12, Cell(L"IJ"), 1}, {11, Cell(L"EFGH"), 1}},
       {{10, L"ABCDEFGHIJ"}}},
      {"blank default middle cell splits",
       {{10, Cell(L"ABCD"), 1}, {11, Cell(L"EFGH"), 1}, {12, Cell(L"IJ"), 1}, {11, Cell(L"    "), 2}},
       {{10, L"ABCD"}, {12, L"IJ"}}},
      {"blank cell with a background keeps one text",
       {{10, Cell(L"ABCD"), 1}, {11, Cell(L"EFGH"), 1}, {12, Cell(L"IJ"), 1}, {11, Cell(L"    ", kBg), 0}},
       {{10, L"ABCD    IJ"}}},
      {"removal where nothing is", {{10, Cell(L"AB"), 1}, {11, Cell(L""), 5}}, {{10, L"AB"}}},
      {"removing the first cell", {{10, Cell(L"ABCD"), 1}, {11, Cell(L"EF"), 1}, {10, Cell(L""), 2}}, {{11, L"EF"}}},
      {"removing the last cell", {{10, Cell(L"ABCD"), 1}, {11, Cell(L"EF"), 1}, {11, Cell(L""), 2}}, {{10, L"ABCD"}}},
      {"a short last cell grows in place", {{10, Cell(L"ABCD"), 1}, {11, Cell(L"E"), 1}, {11, Cell(L"EFG"), 0}}, {{10, L"ABCDEFG"}}},
      {"a grown last cell meets its right neighbour",
       {{10, Cell(L"ABCD"), 1}, {11, Cell(L"E"), 1}, {12, Cell(L"IJ"), 1}, {11, Cell(L"EFGH"), 0}},
       {{10, L"ABCDEFGHIJ"}}},
  };
  for (const auto& c : kCases) {
    StringClear();
    for (const Step& s : c.steps) EXPECT_EQ(Set(s.x, s.cell), s.want) << c.what << " at " << s.x;
    EXPECT_EQ(Row(5, 0), c.row) << c.what;
    // Also catches a text left over outside the row that was read.
    EXPECT_EQ(GetStringCount(), int(c.row.size())) << c.what;
  }
  EXPECT_EQ(Set(65536, Cell(L"A")), 3);
  EXPECT_EQ(Set(1, Cell(L"A"), 5, 1), 3);
  StringCell bg = Cell(L"    ", kBg);
  EXPECT_EQ(Set(3, bg), 1);
  StringCell got;
  ASSERT_EQ(GetStringCell(3, 5, 0, &got), 0);
  EXPECT_EQ(got.style2, kBg);
  // A text of a single cell is its own first and last.
  EXPECT_EQ(got.flags, SCELL_FIRST | SCELL_LAST);
}

TEST_F(Strings, BlockHooks) {
  Set(10, Cell(L"ABCD"));
  Set(11, Cell(L"EF"));
  // The box covers only the first cell: the second stays, a text of its own.
  EXPECT_EQ(MoveStringBlock(10, 5, 0, 10, 5, 0, 0, 2, 0), 0);
  EXPECT_EQ(Row(5, 0), (std::vector<Seg>{{11, L"EF"}}));
  EXPECT_EQ(Row(7, 0), (std::vector<Seg>{{10, L"ABCD"}}));
  // The answers follow the two boxes: 1 when the first holds a text that also lies in the second,
  // 2 when a text of the first (EF at x 11) lies outside the second, which ends at x 10, and 0
  // when the first holds none.
  EXPECT_EQ(TestStringBlock(0, 0, -4, 10, 10, 0, 0, 0, -4, 20, 20, 0), 1);
  EXPECT_EQ(TestStringBlock(0, 0, -4, 11, 10, 0, 0, 0, -4, 10, 20, 0), 2);
  EXPECT_EQ(TestStringBlock(0, 20, -4, 11, 30, 0, 0, 0, -4, 10, 20, 0), 0);
  EXPECT_EQ(DelStringBlock(0, 7, -4, 40, 7, 0), 0);
  EXPECT_EQ(Row(7, 0), std::vector<Seg>{});

  // A stretch moves the whole text by its middle cell: cells 20..22, middle 21 -> 2 * (21 - 10) + 10 = 32.
  StringClear();
  for (int x = 20; x <= 22; x++) Set(x, Cell(L"WXYZ"));
  EXPECT_EQ(StretchStringBlock(10, 0, -4, 30, 10, 0, 2, 1, 1, 1), 0);
  // The text keeps its three cells, as only its place is stretched: with the middle at 32 it
  // covers 31..33.
  EXPECT_EQ(Row(5, 0, 0, 60), (std::vector<Seg>{{31, L"WXYZWXYZWXYZ"}}));
  int e[6];
  ASSERT_EQ(GetStringExtent(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5]), 0);
  // The extent comes as x, y, z of the low corner, then z, y, x of the high one.
  EXPECT_EQ(std::vector<int>(e, e + 6), (std::vector<int>{31, 5, 0, 0, 5, 33}));
}

TEST_F(Strings, SectionKeepsCommaBackslashAndBlank) {
  Set(4, Cell(L"a,\\ "), 3, -1);
  Set(5, Cell(L"b"), 3, -1);
  ClearCopy(0);
  ASSERT_EQ(ExportStrings(0, 0, -4, 10, 10, 0), 0);
  std::wstring text = GetCopyText();
  // Characters are separated by commas, so a comma, a backslash and a blank are written as a
  // backslash and their decimal code: 44, 92 and 32.
  EXPECT_NE(text.find(L"4,3,-1,80000001,80000001,80000100,a,\\44,\\92,\\32"), std::wstring::npos) << text;
  ASSERT_EQ(SetPasteText(text.c_str()), 0);
  StringClear();
  // The offset (1, 1, 0) moves the text from (4, 3) to (5, 4) on the same level.
  EXPECT_EQ(ImportStrings(1, 1, 0), 0);
  EXPECT_EQ(Row(4, -1), (std::vector<Seg>{{5, L"a,\\ b"}}));
  EndPaste();
  // In turn: a line with too few fields, an escape that is no number, and a wrong end line.
  for (const wchar_t* bad : {L"STRING_A\r\n1,1,0,0,0\r\nSTRING_E", L"STRING_A\r\n1,1,0,1,1,1,\\x,a\r\nSTRING_E",
                             L"STRING_A\r\nSTRING_X"}) {
    ASSERT_EQ(SetPasteText(bad), 0);
    EXPECT_EQ(ImportStrings(0, 0, 0), 2) << bad;
    EndPaste();
  }
}

TEST_F(Strings, ChunkRoundTripAndDamagedLengths) {
  Set(10, Cell(L"ABCD"), 2, 0);
  // Joins the text at 10 although its styles differ. A text has one set of styles and the last
  // cell set decides, which is why cell 10 reads back kBg below.
  Set(11, Cell(L"EF", kBg, 0x123456), 2, 0);
  Set(3, Cell(L"Q"), 9, -3);
  Bytes saved = WriteWith(SaveStrings);
  StringClear();
  ASSERT_EQ(ReadWith(saved, [] { return LoadStrings(NV_CURRENT); }), 0);
  EXPECT_EQ(Row(2, 0), (std::vector<Seg>{{10, L"ABCDEF"}}));
  EXPECT_EQ(Row(9, -3), (std::vector<Seg>{{3, L"Q"}}));
  StringCell c;
  ASSERT_EQ(GetStringCell(10, 2, 0, &c), 0);
  EXPECT_EQ(c.style2, kBg);
  EXPECT_EQ(c.style3, 0x123456u);
  EXPECT_EQ(WriteWith(SaveStrings), saved);

  // A blank default cell at a cell boundary loads as two texts.
  ByteBuilder blank;
  // Built by hand, because setting the cells one by one would already have split the text. Nine
  // characters fill three cells; the blank one at x 2 is dropped and E stays at x 3.
  blank.Tag("ZKTN").U32(1).Pos(1, 1, 0).U32(9).U32(0).U32(STRING_STYLE_DEFAULT).U32(STRING_STYLE_DEFAULT).U32(STRING_NO_FRAME);
  for (wchar_t ch : std::wstring(L"ABCD    E")) blank.U16(ch);
  ASSERT_EQ(ReadWith(blank.b, [] { return LoadStrings(NV_CURRENT); }), 0);
  EXPECT_EQ(Row(1, 0), (std::vector<Seg>{{1, L"ABCD"}, {3, L"E"}}));

  // Header of a single text of n characters at x; the cases append the characters themselves. Four
  // characters go to a cell, so 262144 fill exactly 65536 cells, and at x 65535 four still fit
  // where a fifth would need the next column.
  auto head = [](int x, uint32_t n) {
    return ByteBuilder().Tag("ZKTN").U32(1).Pos(x, 1, 0).U32(n).U32(0).U32(1).U32(1).U32(1);
  };
  static const struct {
    Bytes bytes;
    int want;
  } kCases[] = {
      {head(0, 262145).U16('A').b, 3},   // more than 65536 cells
      {head(65535, 5).U16('A').b, 3},    // would reach x 65536
      {head(0, 0).b, 3},
      {head(0, 262144).U16('A').b, 1},   // allowed, but cut short
      {head(65535, 4).U16('A').U16('B').U16('C').U16('D').b, 0},
  };
  for (const auto& k : kCases) EXPECT_EQ(ReadWith(k.bytes, [] { return LoadStrings(NV_CURRENT); }), k.want);
  // Relies on the last case being the one that loads.
  EXPECT_TRUE(IsStringAt(65535, 1, 0));

  const ModProcs* p = ModGetProcs(MOD_STRING);
  ASSERT_TRUE(p && p->save && p->load && p->extent && p->testBlock);
}

TEST_F(Strings, FindNextText) {
  Set(10, Cell(L"abcd"), 2, 0);
  Set(11, Cell(L"find"), 2, 0);
  Set(4, Cell(L"find"), 3, -2);
  int x = 0, y = 0, z = 0;
  ASSERT_EQ(FindNextStringText(0, 0, 0, 0, 4, L"find", &z, &y, &x), 0);
  EXPECT_EQ(std::vector<int>({x, y, z}), (std::vector<int>{11, 2, 0}));
  // Starts one cell past the last hit, or the same text would be found again. The search goes on
  // through the lower levels, and the hit is the cell where the match begins, not the start of its
  // text.
  ASSERT_EQ(FindNextStringText(12, 2, 0, 0, 4, L"find", &z, &y, &x), 0);
  EXPECT_EQ(std::vector<int>({x, y, z}), (std::vector<int>{4, 3, -2}));
  // Past the last hit the search reports 1 and does not wrap round to the text at (11, 2, 0).
  EXPECT_EQ(FindNextStringText(5, 3, -2, 0, 4, L"find", &z, &y, &x), 1);
}

}  // namespace
