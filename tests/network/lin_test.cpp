// The line table: names, ids, order, descriptions, the line fan-outs and the "LIND" chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/lin.h"
#include "network/modules.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "support/boxprobe.h"

namespace {

// Every test starts with an empty table. The id counter survives LinClear, so tests take ids from
// AddAll or GetLinId instead of assuming where numbering begins.
class LinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LinInit(), 1);
    LinClear();
  }
  void TearDown() override { LinClear(); }

  // Adds lines named by the texts, at the end; their ids in order.
  std::vector<uint32_t> AddAll(std::initializer_list<const wchar_t*> names) {
    std::vector<uint32_t> ids;
    for (const wchar_t* n : names) {
      EXPECT_EQ(AddLin(n, 0, 0), 0) << n;
      // The low 16 bits of GetLinCount hold the number of lines. AddLin with 0 as second argument
      // appends, so the new line sits in row count - 1.
      ids.push_back(GetLinId(int(GetLinCount() & 0xFFFF) - 1));
    }
    return ids;
  }
  // Joins the names in row order with commas, so one comparison checks names, order and count
  // together. GetLinId gives 0 behind the last row, which ends the loop.
  std::wstring Order() {
    std::wstring s;
    for (int i = 0; GetLinId(i); i++) {
      wchar_t n[16];
      GetLinName(GetLinId(i), n, 0);
      s += s.empty() ? L"" : L",";
      s += n;
    }
    return s;
  }
};

// The rows build on each other: "l1" and "  L1" give 2 only because "L1" was added first, and
// letter case and leading blanks do not make a name different. Twelve characters fit, thirteen
// give 5. Quotes are dropped on storing, so "Q1" in quotes shows up as Q1, and an opening quote
// without its partner gives 7.
TEST_F(LinTest, AddNames) {
  static const struct {
    const wchar_t* name;
    int want;
  } kCases[] = {
      {L"L1", 0},         {L"l1", 2},           {L"  L1", 2},  {L"*", 4},        {L"", 3},
      {L"   ", 3},        {L"ABCDEFGHIJKLM", 5}, {L"\"ab", 7},  {L"a;b", 4},      {L"S*", 4},
      {L"\"Q 1\"", 4},    {L"ABCDEFGHIJKL", 0}, {L"\"Q1\"", 0}, {L"-x_9", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(AddLin(c.name, 0, 0), c.want) << c.name;
  EXPECT_EQ(Order(), L"L1,ABCDEFGHIJKL,Q1,-x_9");
  EXPECT_EQ(FindLinByName(L"q1"), int(GetLinId(2)));
  // The second argument is the id of the line to insert behind, so M takes row 1 and the later
  // lines move down.
  EXPECT_EQ(AddLin(L"M", GetLinId(0), 0), 0);  // right behind the first line
  EXPECT_EQ(Order(), L"L1,M,ABCDEFGHIJKL,Q1,-x_9");
}

// Ids are handed out in rising order and a freed one is not given to the next line. Deleting the
// seventh of ten lines leaves nine, so K lands in row 9 with the id after J's.
TEST_F(LinTest, IdsGoOnAfterADeletion) {
  std::vector<uint32_t> ids = AddAll({L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J"});
  for (size_t i = 1; i < ids.size(); i++) EXPECT_EQ(ids[i], ids[i - 1] + 1);
  EXPECT_EQ(DelLin(ids[6]), 0);
  EXPECT_EQ(DelLin(ids[6]), 1);
  AddAll({L"K"});
  EXPECT_EQ(GetLinId(9), ids[9] + 1);  // not the freed id
  // the counter survives a clear
  LinClear();
  AddAll({L"Z"});
  EXPECT_EQ(GetLinId(0), ids[9] + 1);
}

TEST_F(LinTest, NamesAndLookups) {
  std::vector<uint32_t> ids = AddAll({L"S12", L"21", L"x"});
  wchar_t n[16];
  // Id 0 reads as "*" with result 2, an id not in the table as "?" with result 1; the buffer is
  // filled in both cases. With 1 as last argument the name is right-aligned to 12 characters: nine
  // blanks and "S12".
  EXPECT_EQ(GetLinName(0, n, 0), 2);
  EXPECT_STREQ(n, L"*");
  EXPECT_EQ(GetLinName(9999, n, 0), 1);
  EXPECT_STREQ(n, L"?");
  EXPECT_EQ(GetLinName(ids[0], n, 1), 0);
  EXPECT_STREQ(n, L"         S12");

  static const struct {
    const wchar_t* text;
    int want;
  } kFind[] = {{L"s12", 0}, {L"  21, x", 1}, {L"nope", -100}, {L"", -1}, {L"a;", -2}, {L"*", -2},
               {L"ABCDEFGHIJKLM", -3}, {L"\"x", -5}};
  for (const auto& c : kFind) {
    // A value from 0 up in the table is an index into ids, -100 stands for result 0 (no such
    // line), and the other negative values are the error codes themselves.
    int want = c.want >= 0 ? int(ids[size_t(c.want)]) : c.want == -100 ? 0 : c.want;
    EXPECT_EQ(FindLinByName(c.text), want) << c.text;
  }

  static const struct {
    const wchar_t* text;
    int used;
    uint32_t id;
  } kParse[] = {{L"x+S12", 1, 2}, {L" \"21\" rest", 5, 1}, {L"*,", 1, 100}, {L"new", 3, LIN_ID_UNKNOWN}};
  // The result is the number of characters read, counting leading blanks and quotes: one blank and
  // the four characters of "21" in quotes give 5. An unknown but well-formed name still reports
  // its length and sets LIN_ID_UNKNOWN.
  for (const auto& c : kParse) {
    uint32_t id = 77;
    EXPECT_EQ(ParseLinName(c.text, &id), c.used) << c.text;
    // In the table an id below 3 is an index into ids, 100 stands for id 0, which "*" gives, and
    // LIN_ID_UNKNOWN is compared directly.
    EXPECT_EQ(id, c.id == 100 ? 0 : c.id < 3 ? ids[c.id] : c.id) << c.text;
  }
  uint32_t id = 77;
  // Blank text reads nothing and leaves the caller's id alone, so a caller must look at the result
  // before using the id.
  EXPECT_EQ(ParseLinName(L"  ", &id), 0);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(ParseLinName(L"a;", &id), -2);
  EXPECT_EQ(ParseLinName(L"ABCDEFGHIJKLM", &id), -3);

  // The comparison goes by row, not by name: 1 when the first line stands higher, 2 when it stands
  // lower, 0 for the same line, and 11 here for a second id that is not in the table.
  EXPECT_EQ(CompareLin(ids[0], ids[2]), 1);
  EXPECT_EQ(CompareLin(ids[1], ids[1]), 0);
  EXPECT_EQ(CompareLin(ids[2], ids[0]), 2);
  EXPECT_EQ(CompareLin(ids[2], 4000), 11);

  EXPECT_EQ(StepLinName(L"21", n, 1), 0);
  EXPECT_STREQ(n, L"x");
  EXPECT_EQ(StepLinName(L"x", n, 1), 0);  // wraps to the top
  EXPECT_STREQ(n, L"S12");
  EXPECT_EQ(StepLinName(L"S12", n, -1), 0);
  EXPECT_STREQ(n, L"x");
  // Steps wrap as often as needed: from row 0 of three, five back is -5, which comes round to row
  // 1, "21". An unknown name leads to the first row, and an empty table gives 1.
  EXPECT_EQ(StepLinName(L"S12", n, -5), 0);
  EXPECT_STREQ(n, L"21");
  EXPECT_EQ(StepLinName(L"nothing", n, 2), 0);
  EXPECT_STREQ(n, L"S12");
  LinClear();
  EXPECT_EQ(StepLinName(L"x", n, 1), 1);
}

// Works on the two texts alone, so no line table is set up. 0 is a match, 1 none, and -1 a null
// pointer or a text over 12 characters on either side. "**?" fails on an empty name because "?"
// needs a character.
TEST(LinNames, Match) {
  static const struct {
    const wchar_t *pattern, *name;
    int want;
  } kCases[] = {
      {L"S*", L"S12", 0},       {L"S*", L"s", 0},         {L"?1", L"21", 0},      {L"?1", L"211", 1},
      {L"*1", L"211", 0},       {L"a*b*c", L"aXbYc", 0},  {L"a*b*c", L"aXbY", 1}, {L"*", L"ABCDEFGHIJKL", 0},
      {L"  S1", L"s1", 0},      {L"S1", L"S12", 1},       {L"**?", L"", 1},       {L"A*L*", L"ABCDEFGHIJKL", 0},
      {L"ABCDEFGHIJKLM", L"x", -1}, {L"x", L"ABCDEFGHIJKLM", -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(LinNameMatch(c.pattern, c.name), c.want) << c.pattern << " " << c.name;
  EXPECT_EQ(LinNameMatch(nullptr, L"x"), -1);
  EXPECT_EQ(LinNameMatch(L"x", nullptr), -1);
}

// The cases run on one table, so each row number refers to the order the case before it left. A
// null or empty name keeps the old one. Refused names leave the order as it was, while the last
// case renames and moves in a single call: b becomes E and goes up one row.
TEST_F(LinTest, RenameAndMove) {
  std::vector<uint32_t> ids = AddAll({L"A", L"B", L"C", L"D"});
  static const struct {
    int row;              // the line by row
    const wchar_t* name;
    int move;             // -1, -2, or 100 + row of the line to go behind
    int want;
    const wchar_t* order;
  } kCases[] = {
      {0, nullptr, -1, 0, L"B,C,D,A"},  // the first row wraps to the end
      {3, nullptr, -2, 0, L"A,B,C,D"},  // the last row wraps to the top
      {1, nullptr, -1, 0, L"B,A,C,D"},
      {2, nullptr, -2, 0, L"B,A,D,C"},
      {0, nullptr, 103, 0, L"A,D,C,B"},  // behind the line now in row 3
      {3, nullptr, 100, 0, L"A,B,D,C"},
      {1, L"b", 0, 0, L"A,b,D,C"},      // its own name in other letters
      {0, L"C", 0, 2, L"A,b,D,C"},
      {0, L"x;", 0, 3, L"A,b,D,C"},
      {0, L"*", 0, 3, L"A,b,D,C"},
      {0, L"ABCDEFGHIJKLM", 0, 4, L"A,b,D,C"},
      {0, L"  \"ABCDEFGHIJK", 0, 4, L"A,b,D,C"},  // the text is too long before it is read
      {0, L"", 0, 0, L"A,b,D,C"},
      {1, L"E", -1, 0, L"E,A,D,C"},
  };
  for (const auto& c : kCases) {
    // fix the case table's row numbers to the lines now in those rows
    uint32_t id = GetLinId(c.row);
    // Ids are not known when the table is written, so 103 is turned into the id of the line now in
    // row 3. With B,A,D,C, moving row 0 there puts B behind C.
    int move = c.move >= 100 ? int(GetLinId(c.move - 100)) : c.move;
    EXPECT_EQ(RenameLin(id, c.name, move), c.want) << c.row << " " << c.move;
    EXPECT_EQ(Order(), c.order) << c.row << " " << c.move;
  }
  EXPECT_EQ(RenameLin(4000, L"Q", 0), 1);
}

// The length returned counts the terminator: 9 + 2 + 15 characters and one more make 27. No
// description gives 0, a null buffer asks for the length only, and a text of nothing but white
// space removes the description.
TEST_F(LinTest, Descriptions) {
  std::vector<uint32_t> ids = AddAll({L"A"});
  EXPECT_EQ(GetLinText(ids[0], nullptr), 0);
  EXPECT_EQ(SetLinText(ids[0], L"Ring line\r\nvia the harbour"), 0);
  wchar_t buf[64];
  EXPECT_EQ(GetLinText(ids[0], buf), 27);
  EXPECT_STREQ(buf, L"Ring line\r\nvia the harbour");
  EXPECT_EQ(SetLinText(ids[0], L" \t "), 0);
  EXPECT_EQ(GetLinText(ids[0], nullptr), 0);
  EXPECT_EQ(SetLinText(999, L"x"), -1);
  EXPECT_EQ(GetLinText(999, nullptr), -1);
}

// Fake hooks: every call is written down as "<module>:<what>".
std::vector<std::string> gCalls;
// The hooks get no argument telling which module they were called for, so the module number is a
// template parameter and each instance writes its own into gCalls.
template <int M>
int CopyHook(int src, int dst) {
  gCalls.push_back(std::to_string(M) + ":copy " + std::to_string(src) + ">" + std::to_string(dst));
  return M == MOD_HST ? 1 : 0;  // the stops fail to grow
}
template <int M>
void DelHook(int lin) {
  gCalls.push_back(std::to_string(M) + ":del " + std::to_string(lin));
}
template <int M>
int CountHook(const int* lins, int n, int* counters, int, int, int, int, int, int) {
  gCalls.push_back(std::to_string(M) + ":count");
  for (int i = 0; i < n; i++)
    if (lins[i] == 2) counters[i]++;
  return 0;
}
template <int M>
void Fill(ModProcs* rows) {
  rows[M].copyLin = CopyHook<M>;
  rows[M].delLins = DelHook<M>;
  rows[M].countLinRefs = CountHook<M>;
}

// Puts a table of hooks in place for one test and the built-in one back afterwards.
struct ProcsScope {
  // The destructor also runs when an ASSERT leaves the test early, so later tests don't meet the
  // fake hooks. The scope must be declared after the rows it points to, so that it ends before
  // they do.
  explicit ProcsScope(const ModProcs* rows) { ModSetProcs(rows); }
  ~ProcsScope() { ModSetProcs(nullptr); }
};

TEST_F(LinTest, ReferencesInEveryModule) {
  ModProcs rows[MOD_COUNT];
  // Starts from the built-in rows, so modules and hooks that Fill does not touch keep their normal
  // entries.
  for (int i = 0; i < MOD_COUNT; i++) rows[i] = *ModGetProcs(i);
  Fill<MOD_SIG>(rows), Fill<MOD_WEI>(rows), Fill<MOD_TP>(rows), Fill<MOD_DWX>(rows), Fill<MOD_HST>(rows);
  Fill<MOD_LFST>(rows), Fill<MOD_LOG>(rows), Fill<MOD_RP>(rows), Fill<MOD_SOUNDP>(rows);
  ProcsScope scope(rows);
  std::vector<uint32_t> ids = AddAll({L"A", L"B"});
  gCalls.clear();
  // The stops hook returns 1, yet the expected list goes on with four modules behind it: one
  // failed copy neither ends the fan-out nor takes the new line away again.
  EXPECT_EQ(AddLin(L"C", 0, ids[1]), 10);  // created, but the copy did not complete
  uint32_t c = GetLinId(2);
  ASSERT_NE(c, 0u);
  std::string cp = " " + std::to_string(ids[1]) + ">" + std::to_string(c);
  // The comparison with gCalls covers the order of the calls too, so moving a module within the
  // copy fan-out fails here.
  std::vector<std::string> want = {
      std::to_string(MOD_WEI) + ":copy" + cp, std::to_string(MOD_RP) + ":copy" + cp,
      std::to_string(MOD_TP) + ":copy" + cp,  std::to_string(MOD_DWX) + ":copy" + cp,
      std::to_string(MOD_HST) + ":copy" + cp, std::to_string(MOD_SOUNDP) + ":copy" + cp,
      std::to_string(MOD_SIG) + ":copy" + cp, std::to_string(MOD_LFST) + ":copy" + cp,
      std::to_string(MOD_LOG) + ":copy" + cp};
  EXPECT_EQ(gCalls, want);

  gCalls.clear();
  EXPECT_EQ(DelLin(ids[0]), 0);
  ASSERT_EQ(gCalls.size(), 9u);
  // Deletion visits the modules in the same order as copying. The module number is cut from the
  // copy entry, up to its colon, and joined with the deleted id.
  for (size_t i = 0; i < want.size(); i++)
    EXPECT_EQ(gCalls[i], want[i].substr(0, want[i].find(':')) + ":del " + std::to_string(ids[0]));
  EXPECT_EQ(Order(), L"B,C");

  gCalls.clear();
  int lins[2] = {2, 5}, counters[2] = {0, 0};
  EXPECT_EQ(CountLinRefs(lins, 2, counters, 0, 0, -4, 10, 10, 0, 0), 0);
  EXPECT_EQ(counters[0], 9);
  EXPECT_EQ(gCalls.size(), 9u);
  // With 1 as last argument the count only asks whether a line is used at all. That works for a
  // single line; a list of two gives -1.
  EXPECT_EQ(CountLinRefs(lins, 2, counters, 0, 0, -4, 10, 10, 0, 1), -1);
  counters[0] = 0;
  gCalls.clear();
  EXPECT_EQ(CountLinRefs(lins, 1, counters, 0, 0, -4, 10, 10, 0, 1), 0);
  EXPECT_EQ(counters[0], 1);  // stops at the first module that names it
  EXPECT_EQ(gCalls.size(), 1u);
}

// A chunk built by hand, byte by byte, read in the stream's plain mode.
struct ChunkBytes {
  Bytes b;
  // Low byte first, and U32 writes its low half first, so the bytes do not depend on the machine
  // running the test.
  void U16(unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // The length is passed in because the fixed-width fields contain zero bytes, at which a search
  // for the end of the string would stop.
  void Str(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) b.push_back(uint8_t(s[i]));
  }
  // Writes 16 bits per character whatever the width of wchar_t, then a zero as terminator.
  void Name16(const wchar_t* s) {
    while (*s) U16(*s++);
    U16(0);
  }
};

// Stores the bytes as a file and loads them without FileCodedRead. The version fv selects which
// chunk form LoadLin expects, and the result is kept until the file is closed, so a refused chunk
// leaves no file open for the next call.
int LoadBytes(const TempFolder& t, const Bytes& b, uint16_t fv) {
  t.Put(L"lin.bin", b);
  EXPECT_EQ(FileOpenRead(L"lin.bin", 0, DIR_DATA), 0);
  int rc = LoadLin(fv);
  FileCloseRead();
  return rc;
}

TEST_F(LinTest, ChunkRoundTrip) {
  TempFolder t;
  std::vector<uint32_t> ids = AddAll({L"R1", L"Ring", L"X-2"});
  ASSERT_EQ(SetLinText(ids[1], L"Round the town\r\nevery 10 minutes"), 0);
  ASSERT_EQ(SetLinText(ids[2], L"\x00e9t\x00e9"), 0);
  ASSERT_EQ(FileOpenWrite(L"lind.bin", 0, DIR_DATA), 0);
  // Coding is switched on after opening and before anything is written; the reading side below
  // does the same with FileCodedRead before LoadLin.
  ASSERT_EQ(FileCodedWrite(), 0);
  ASSERT_EQ(SaveLin(), 0);
  ASSERT_EQ(FileCloseWrite(), 0);

  int32_t bytes0, blocks0, bytes1, blocks1;
  // Taken while the three lines and two descriptions are in memory. After clearing and loading,
  // the block count must be the same again, so a block lost on either path shows up.
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  LinClear();
  ASSERT_EQ(FileOpenRead(L"lind.bin", 0, DIR_DATA), 0);
  FileCodedRead();
  EXPECT_EQ(LoadLin(0x3862), 0);
  FileCloseRead();
  EXPECT_EQ(Order(), L"R1,Ring,X-2");
  for (int i = 0; i < 3; i++) EXPECT_EQ(GetLinId(i), ids[size_t(i)]);
  wchar_t buf[64];
  EXPECT_EQ(GetLinText(ids[0], buf), 0);
  EXPECT_EQ(GetLinText(ids[1], buf), 33);
  EXPECT_STREQ(buf, L"Round the town\r\nevery 10 minutes");
  EXPECT_EQ(GetLinText(ids[2], buf), 4);
  EXPECT_STREQ(buf, L"\x00e9t\x00e9");
  MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
  EXPECT_EQ(blocks1, blocks0);

  // every truncation of the file fails without leaving a half-read line or a block behind
  Bytes whole = t.Get(L"lind.bin");
  // Runs over every proper prefix, the empty file included. Lines read completely before the cut
  // may stay in the table, but each must have a name.
  for (size_t n = 0; n < whole.size(); n++) {
    LinClear();
    t.Put(L"cut.bin", Bytes(whole.begin(), whole.begin() + long(n)));
    ASSERT_EQ(FileOpenRead(L"cut.bin", 0, DIR_DATA), 0);
    FileCodedRead();
    int rc = LoadLin(0x3862);
    FileCloseRead();
    EXPECT_NE(rc, 0) << n;
    for (int i = 0; GetLinId(i); i++) {
      wchar_t nm[16];
      GetLinName(GetLinId(i), nm, 0);
      EXPECT_NE(nm[0], 0) << n;
    }
    LinClear();
    MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
    EXPECT_EQ(blocks1, blocks0 - 2) << n;  // the two descriptions of the table before
  }
}

TEST_F(LinTest, ChunkLimitsAndOlderForms) {
  TempFolder t;
  // 5000 lines load; the 5001st is refused, and so is a table of 5001
  ChunkBytes full;
  full.U32(ChunkTag('L', 'I', 'N', 'D'));
  full.U32(5000);
  for (uint32_t i = 1; i <= 5000; i++) {
    full.Name16((L"N" + std::to_wstring(i)).c_str());
    full.U32(i);
    full.U32(0);
  }
  EXPECT_EQ(LoadBytes(t, full.b, 0x3862), 0);
  // Both 16-bit halves hold 5000: 5000 * 65536 + 5000 = 327685000. The refused AddLin that follows
  // must leave both as they are.
  EXPECT_EQ(GetLinCount(), 327685000u);
  EXPECT_EQ(AddLin(L"More", 0, 0), 1);
  EXPECT_EQ(GetLinCount(), 327685000u);
  // 5001 is 0x1389, and the count follows the four-byte tag with its low byte first, so bytes 4
  // and 5 are patched. The body still has 5000 lines.
  full.b[4] = 0x89;  // 5001
  full.b[5] = 0x13;
  EXPECT_EQ(LoadBytes(t, full.b, 0x3862), 3);

  static const struct {
    uint16_t fv;
    const char* what;
    int want;
  } kBad[] = {{0x3862, "tag", 3}, {0x3862, "id0", 3}, {0x3862, "dupid", 3}, {0x3862, "name13", 3},
              {0x3862, "textlen", 3}};
  // Each chunk holds two lines, A with id 4 and B with id 5, and is wrong in just the one place
  // that the case names, so the result can be put down to that fault.
  for (const auto& c : kBad) {
    ChunkBytes k;
    std::string w = c.what;
    k.U32(w == "tag" ? ChunkTag('L', 'I', 'N', 'X') : ChunkTag('L', 'I', 'N', 'D'));
    k.U32(2);
    k.Name16(w == "name13" ? L"ABCDEFGHIJKLM" : L"A");
    k.U32(w == "id0" ? 0 : 4);
    k.U32(w == "textlen" ? 10002 : 0);
    k.Name16(L"B");
    k.U32(w == "dupid" ? 4 : 5);
    k.U32(0);
    EXPECT_EQ(LoadBytes(t, k.b, c.fv), c.want) << c.what;
  }

  // 0x3835..0x3838: no descriptions
  ChunkBytes v35;
  // Each line is only a name and an id here. The ids 8 and 3 also show that rows follow the file's
  // order and ids need not rise.
  v35.U32(ChunkTag('L', 'I', 'N', 'D'));
  v35.U32(2);
  v35.Name16(L"P");
  v35.U32(8);
  v35.Name16(L"Q");
  v35.U32(3);
  EXPECT_EQ(LoadBytes(t, v35.b, 0x3838), 0);
  EXPECT_EQ(Order(), L"P,Q");
  EXPECT_EQ(GetLinId(1), 3u);

  // 0x3505..0x3834: a u16 tag, 4 bytes skipped, 12 single-byte characters, a u16 id
  ChunkBytes v12;
  v12.U16(0x494C);
  v12.U16(2);
  v12.Str("abcd", 4);
  // The first name has blanks before it and zeros behind it, both of which are stripped. The
  // second fills all 12 characters, so the field has no terminator and the reader must stop by
  // width.
  v12.Str("   Tram\0\0\0\0\0", 12);
  v12.U16(11);
  v12.Str("abcd", 4);
  v12.Str("ABCDEFGHIJKL", 12);
  v12.U16(12);
  EXPECT_EQ(LoadBytes(t, v12.b, 0x3600), 0);
  EXPECT_EQ(Order(), L"Tram,ABCDEFGHIJKL");
  EXPECT_EQ(GetLinId(1), 12u);
  Bytes cut(v12.b.begin(), v12.b.begin() + 30);  // ends inside the second name
  EXPECT_EQ(LoadBytes(t, cut, 0x3600), 2);

  // below 0x3505: six characters right-aligned in 12
  ChunkBytes v6;
  v6.U16(0x494C);
  v6.U16(1);
  v6.Str("  Bus1", 6);
  v6.U16(7);
  EXPECT_EQ(LoadBytes(t, v6.b, 0x3400), 0);
  wchar_t n[16];
  EXPECT_EQ(GetLinName(7, n, 0), 0);
  EXPECT_STREQ(n, L"Bus1");
  ChunkBytes badTag;
  badTag.U16(0x4949);
  badTag.U16(0);
  EXPECT_EQ(LoadBytes(t, badTag.b, 0x3400), 3);
}

TEST_F(LinTest, NamesFromAFileAreCheckedAsTypedNames) {
  TempFolder t;
  // A name the line table would refuse, or one it holds already, is a format error.
  const wchar_t* const kBad[] = {L"", L"*", L",", L"+", L"A B", L" A", L"A ", L"\x0001A", L"A\x0009", L"X(1)",
                                 L"\"Q\"", L"r1"};
  // The first line, R1 with id 4, is valid, so the refusal comes from the second name. "Q" in
  // quotes is refused although typed quotes are accepted, since a file has to hold the bare name,
  // and "r1" repeats R1 in another case.
  for (const wchar_t* name : kBad) {
    ChunkBytes k;
    k.U32(ChunkTag('L', 'I', 'N', 'D'));
    k.U32(2);
    k.Name16(L"R1");
    k.U32(4);
    k.U32(0);
    k.Name16(name);
    k.U32(5);
    k.U32(0);
    // Some of the names are empty or begin with a control character, so a failure prints the code
    // of the first character.
    EXPECT_EQ(LoadBytes(t, k.b, 0x3862), 3) << (int)name[0];
  }
  ChunkBytes ok;
  ok.U32(ChunkTag('L', 'I', 'N', 'D'));
  ok.U32(1);
  ok.Name16(L"S-Bahn_7");
  ok.U32(4);
  ok.U32(0);
  EXPECT_EQ(LoadBytes(t, ok.b, 0x3862), 0);

  // The older single-byte form through a coded file: the four bytes skipped before a name are
  // zeros that follow an id, so the coder has made one run of them.
  ChunkBytes v12;
  v12.U16(0x494C);
  v12.U16(2);
  v12.Str("abcd", 4);
  v12.Str("Tram\0\0\0\0\0\0\0\0", 12);
  v12.U16(1);
  v12.Str("\0\0\0\0", 4);
  v12.Str("ABCDEFGHIJKL", 12);
  v12.U16(2);
  ASSERT_EQ(FileOpenWrite(L"old.bin", 0, DIR_DATA), 0);
  ASSERT_EQ(FileCodedWrite(), 0);
  FileWriteBytes(v12.b.data(), int(v12.b.size()));
  ASSERT_EQ(FileCloseWrite(), 0);
  ASSERT_EQ(FileOpenRead(L"old.bin", 0, DIR_DATA), 0);
  FileCodedRead();
  // The skip before a name has to count decoded bytes; moving four bytes on in the stored file
  // would lose the place within the run.
  EXPECT_EQ(LoadLin(0x3600), 0);
  FileCloseRead();
  EXPECT_EQ(Order(), L"Tram,ABCDEFGHIJKL");
  // Padding blanks of the fixed-width field are no part of the name; blanks inside it are.
  ChunkBytes blank;
  blank.U16(0x494C);
  blank.U16(1);
  blank.Str("abcd", 4);
  blank.Str("Tram 2      ", 12);
  blank.U16(3);
  EXPECT_EQ(LoadBytes(t, blank.b, 0x3600), 3);
  // The name starts at offset 8, behind the 4-byte head and 4 skipped bytes, so offset 12 is the
  // blank in "Tram 2". With a hyphen there the same chunk loads.
  blank.b[12] = '-';
  EXPECT_EQ(LoadBytes(t, blank.b, 0x3600), 0);
  EXPECT_EQ(Order(), L"Tram-2");
}

TEST_F(LinTest, ARepeatedNameOrIdInAFileIsAFormatError) {
  TempFolder t;
  // Names of ASCII letters and digits, names with other characters, and the two mixed; then a repeated id.
  static const struct {
    const wchar_t *first, *second;
    uint32_t secondId;
    int rc;
  } kCases[] = {
      {L"R1", L"r1", 5, 3},        {L"R1", L"R10", 5, 0},         {L"S-Bahn", L"s-BAHN", 5, 3},
      {L"\x00C4u", L"\x00E4U", 5, 3}, {L"Tram", L"Tram-1", 5, 0}, {L"Tram-1", L"TRAM", 5, 0},
      {L"R1", L"R2", 4, 3},
  };
  // Letter case is ignored for letters outside ASCII as well, while a name that merely begins like
  // another, such as R1 and R10, is no repeat. The last case has two different names and fails on
  // the id alone.
  for (const auto& c : kCases) {
    // Many lines before the pair, as the table of a large layout holds.
    ChunkBytes k;
    k.U32(ChunkTag('L', 'I', 'N', 'D'));
    k.U32(202);
    for (int i = 0; i < 200; i++) {
      wchar_t name[16];
      // Odd rows give names such as L1 and even rows names such as L-2, so both kinds stand before
      // the pair. Their ids 100 to 299 stay clear of the 4 and 5 used by the pair.
      swprintf(name, 16, i % 2 ? L"L%d" : L"L-%d", i);
      k.Name16(name);
      k.U32(uint32_t(100 + i));
      k.U32(0);
    }
    k.Name16(c.first);
    k.U32(4);
    k.U32(0);
    k.Name16(c.second);
    k.U32(c.secondId);
    k.U32(0);
    EXPECT_EQ(LoadBytes(t, k.b, 0x3862), c.rc) << (int)c.first[0] << " " << (int)c.second[0];
  }
}

// Messages and lists read with the shipped English texts, as the user sees them.
using LinTextTest = LinTest;

// Code -2 is the one the name readers give for a bad character, and 0 means an unknown line. The
// message repeats the name up to and including the bad character, then two dots: "ab;cd" becomes
// "ab;..".
TEST_F(LinTextTest, NameMessages) {
  const std::wstring no = GetText(8040);
  static const struct {
    int code;
    const wchar_t* name;
    int offer, answer;
    const wchar_t *title, *text;
  } kCases[] = {
      {-2, L"ab;cd", 0, IDOK, L"Error ", L"Invalid character in the line name \";\": \"ab;..\""},
      // A '*' inside a name is the character named, not the first one, nor the blank or end behind it.
      {-2, L"L*1", 0, IDOK, L"Error ", L"Invalid character in the line name \"*\": \"L*1..\""},
      {-2, L"L* x", 0, IDOK, L"Error ", L"Invalid character in the line name \"*\": \"L* ..\""},
      {-2, L"*", 0, IDOK, L"Error ", L"Invalid character in the line name \"*\": \"*..\""},
      {0, L"New", 0, IDOK, L"Error ", L"Unknown line: \"New\""},
  };
  for (const auto& c : kCases) {
    BoxWatcher w(c.answer);
    EXPECT_EQ(LinNameError(c.code, c.name, c.offer), 0u) << c.code;
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u) << c.code;
    // Only the start of the title is compared, since what follows it is not part of this table.
    EXPECT_EQ(seen[0].title.substr(0, wcslen(c.title)), c.title) << c.code;
    EXPECT_EQ(seen[0].text, c.text) << c.code;
  }
  {
    BoxWatcher w(IDYES);
    // With the offer flag the unknown name becomes a question. Yes creates the line and returns
    // its new id, which the lookup below finds in small letters too.
    uint32_t id = LinNameError(0, L"New", 1);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(FindLinByName(L"new"), int(id));
    auto seen = w.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, L"Question " + no + L"660");
    EXPECT_EQ(seen[0].text, L"Unknown line: \"New\". Create this line?");
    EXPECT_TRUE(seen[0].yes);
  }
}

TEST_F(LinTextTest, ListExport) {
  TempFolder t;
  std::vector<uint32_t> ids = AddAll({L"A", L"Ring7"});
  ASSERT_EQ(SetLinText(ids[1], L"Round the town"), 0);
  // The second pass asks for descriptions. Only Ring7 has one, so exactly one line is added and
  // nothing appears under A.
  for (int with = 0; with <= 1; with++) {
    ASSERT_EQ(FileOpenWrite(L"list.txt", FW_ANSI, DIR_DATA), 0);
    ASSERT_EQ(ExportLinList(L';', with), 0);
    ASSERT_EQ(FileCloseWrite(), 0);
    Bytes b = t.Get(L"list.txt");
    std::string got(b.begin(), b.end());
    // Names are right-aligned to 12 characters, as GetLinName pads them: 11 blanks before A, 7
    // before Ring7. All five figures are 0 because the test sets up no trains.
    std::string want =
        "\r\nLines: 2\r\n"
        "Line: trains homed, changing away, changing to, in depot, balance\r\n"
        "           A;      0;      0;      0;      0;      0\r\n"
        "       Ring7;      0;      0;      0;      0;      0\r\n";
    if (with) want += "  Description: Round the town\r\n";
    want += "\r\n" + std::string(60, '-') + "\r\n";
    EXPECT_EQ(got, want) << with;
  }
}

}  // namespace
