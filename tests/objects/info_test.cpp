// Escaped text lines: free texts of the block-text sections written to the copy buffer and read back.
#include <gtest/gtest.h>

#include <string>

#include "objects/info.h"
#include "platform/clipbrd.h"

namespace {

// The copy buffer's lines.
std::wstring Copied() { return GetCopyText(); }

TEST(EscapeText, ControlCharactersAndTheFinalZero) {
  ClearCopy(0);
  EXPECT_EQ(EscapeText(L"A\t", 3), 0);
  EXPECT_EQ(Copied(), L"A\\0009\\0000");
  ClearCopy(0);
  // The last character is written as the 0 whatever the text holds there.
  EXPECT_EQ(EscapeText(L"a\\b\x2028\x2029xyz", 6), 0);
  EXPECT_EQ(Copied(), L"a\\005cb\\2028\\2029\\0000");
  ClearCopy(0);
  EXPECT_EQ(EscapeText(L"", 0), 5);
  EXPECT_EQ(EscapeText(nullptr, 3), 5);
  EXPECT_EQ(EscapeText(L"x", INFO_TEXT_MAX + 1), 5);
  EXPECT_EQ(Copied(), L"");
}

TEST(EscapeText, LinesBreakAtTwoHundred) {
  ClearCopy(0);
  std::wstring t(199, L'x');
  t += L'\\';
  t += L"tail";
  EXPECT_EQ(EscapeText(t.c_str(), int(t.size()) + 1), 0);
  std::wstring c = Copied();
  size_t crlf = c.find(L"\r\n");
  ASSERT_NE(crlf, std::wstring::npos);
  EXPECT_EQ(crlf, 204u);  // 199 characters and one escape
  EXPECT_EQ(c.substr(crlf + 2), L"tail\\0000");
}

TEST(UnescapeText, RoundTripAndFormatErrors) {
  std::wstring t;
  for (int i = 0; i < 3000; i++) t += wchar_t(i % 7 == 0 ? L'\\' : i % 11 == 0 ? L'\n' : L'a' + i % 26);
  ClearCopy(0);
  ASSERT_EQ(EscapeText(t.c_str(), int(t.size()) + 1), 0);
  ASSERT_EQ(SetPasteText(GetCopyText()), 0);
  std::wstring back(t.size() + 1, L'#');
  ASSERT_EQ(UnescapeText(&back[0], int(back.size())), 0);
  EXPECT_EQ(back.c_str(), t);
  EXPECT_EQ(GetPasteLine(10, &back[0]), 3);  // every line was taken

  static const struct {
    const wchar_t* pasted;
    int n;
    int want;
  } kCases[] = {
      {L"ab\\0041\\0000", 4, 0},  {L"ab\\00g1x", 4, 2},       {L"ab\\00", 4, 2},
      {L"ab\\00\r\n41\\0000", 4, 2},  // an escape never spans lines
      {L"ab", 4, 2},               {L"ab\r\n\r\ncd", 4, 0},     {L"abc", 0, 2},
      {L"abc", INFO_TEXT_MAX + 1, 2},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(SetPasteText(c.pasted), 0);
    wchar_t out[8];
    EXPECT_EQ(UnescapeText(out, c.n), c.want) << c.pasted;  // a bad n is refused before out is touched
    if (c.want == 0) {
      EXPECT_EQ(out[c.n - 1], 0);
    }
    EndPaste();
  }
}

}  // namespace

// The store, its chunk and section, and the block hooks.
#include <vector>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netz_io.h"
#include "objects/info.h"
#include "platform/text.h"

namespace {

struct Pos {
  int x, y, z;
  bool operator==(const Pos& o) const { return x == o.x && y == o.y && z == o.z; }
};

// b follows a in position order: y, x, then descending z.
bool Rises(const Pos& a, const Pos& b) {
  return a.y < b.y || (a.y == b.y && (a.x < b.x || (a.x == b.x && a.z > b.z)));
}

class InfoStore : public ::testing::Test {
 protected:
  void SetUp() override {
    InfoClear();
    InfoInit();
  }
  void TearDown() override { InfoClear(); }
  static void Put(int x, int y, int z, const std::wstring& t) {
    ASSERT_EQ(SetInfo(x, y, z, int(t.size()) + 1), 0);
    ASSERT_EQ(PutInfoText(x, y, z, t.c_str()), 0);
  }
  // Every text in the order InfoFindNext visits them.
  static std::vector<Pos> Walk() {
    std::vector<Pos> out;
    int x = -1, y = -1, z = 1;
    // With one text InfoFindNext answers it from anywhere: the walk ends where it stops rising.
    while (InfoFindNext(&x, &y, &z, 0) && out.size() < 100) {
      if (!out.empty() && !Rises(out.back(), {x, y, z})) break;
      out.push_back({x, y, z});
    }
    return out;
  }
  static std::wstring Text(int x, int y, int z) {
    int n = GetInfoLen(x, y, z);
    if (n < 1) return L"<none>";
    std::wstring b(size_t(n), L'#');
    if (GetInfoText(x, y, z, n, &b[0])) return L"<none>";
    return b.c_str();
  }
};

const std::vector<Pos> kOrdered = {{5, 1, 0}, {3, 2, 0}, {3, 2, -1}, {1, 3, 0}};

TEST_F(InfoStore, PositionOrderInListBucketsAndFile) {
  // Inserted out of order; (259, 1, 0) shares the bucket of x 3 and lies before it.
  Put(1, 3, 0, L"d");
  Put(3, 2, -1, L"c");
  Put(259, 1, 0, L"x");
  Put(3, 2, 0, L"b");
  Put(5, 1, 0, L"a");
  std::vector<Pos> want = {{5, 1, 0}, {259, 1, 0}, {3, 2, 0}, {3, 2, -1}, {1, 3, 0}};
  EXPECT_EQ(Walk(), want);
  for (const Pos& p : want) EXPECT_EQ(GetInfoLen(p.x, p.y, p.z), 2) << p.x << "," << p.y << "," << p.z;
  SetInfo(259, 1, 0, 1);  // length 1 deletes
  EXPECT_EQ(Walk(), kOrdered);
  EXPECT_EQ(GetInfoLen(259, 1, 0), 0);
  int total = 0;
  EXPECT_EQ(GetInfoAnz(&total), 4);
  EXPECT_EQ(total, 8);

  ByteBuilder want2;
  want2.Tag("INFO").U32(4);
  const char* letters = "abcd";
  for (int i = 0; i < 4; i++) want2.Pos(kOrdered[i].x, kOrdered[i].y, kOrdered[i].z).U32(2).U16(letters[i]).U16(0);
  EXPECT_EQ(WriteWith(SaveInfo), want2.b);

  int box[6];
  ASSERT_EQ(InfoExtent(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]), 0);
  EXPECT_EQ(std::vector<int>(box, box + 6), (std::vector<int>{1, 1, -1, 5, 3, 0}));
}

TEST_F(InfoStore, OrderHoldsWhenTheLastTextGoesAndComes) {
  // Texts in position order go behind the last; the last removed, the one before it is the last.
  Put(5, 1, 0, L"a");
  Put(3, 2, 0, L"b");
  Put(1, 3, 0, L"d");
  SetInfo(1, 3, 0, 1);
  Put(3, 2, -1, L"c");
  Put(1, 3, 0, L"d");
  EXPECT_EQ(Walk(), kOrdered);
  SetInfo(1, 3, 0, 1);
  SetInfo(3, 2, -1, 1);
  SetInfo(3, 2, 0, 1);
  SetInfo(5, 1, 0, 1);
  EXPECT_EQ(Walk(), std::vector<Pos>{});
  Put(3, 2, -1, L"c");
  Put(5, 1, 0, L"a");
  Put(1, 3, 0, L"d");
  Put(3, 2, 0, L"b");
  EXPECT_EQ(Walk(), kOrdered);
}

TEST_F(InfoStore, FindNextWithAndWithoutWrap) {
  int x = 3, y = 2, z = 0;
  EXPECT_EQ(InfoFindNext(&x, &y, &z, 1), 0);  // no texts
  Put(7, 7, 0, L"only");
  EXPECT_EQ(InfoFindNext(&x, &y, &z, 0), 1);  // the one text, even from behind it
  EXPECT_EQ((Pos{x, y, z}), (Pos{7, 7, 0}));
  for (const Pos& p : kOrdered) Put(p.x, p.y, p.z, L"t");
  SetInfo(7, 7, 0, 0);
  x = 3, y = 2, z = 0;
  ASSERT_EQ(InfoFindNext(&x, &y, &z, 0), 1);
  EXPECT_EQ((Pos{x, y, z}), (Pos{3, 2, -1}));
  x = 1, y = 3, z = 0;
  EXPECT_EQ(InfoFindNext(&x, &y, &z, 0), 0);
  ASSERT_EQ(InfoFindNext(&x, &y, &z, 1), 1);
  EXPECT_EQ((Pos{x, y, z}), (Pos{5, 1, 0}));
  // A blank text deletes its record.
  EXPECT_EQ(PutInfoText(3, 2, 0, L"   "), 0);
  EXPECT_EQ(GetInfoLen(3, 2, 0), 0);
  EXPECT_EQ(PutInfoText(3, 2, 0, L"x"), 1);
  // A text shorter than its prepared length leaves zeros behind it, not stale characters.
  ASSERT_EQ(SetInfo(9, 9, 0, 5), 0);
  ASSERT_EQ(PutInfoText(9, 9, 0, L"abcd"), 0);
  ASSERT_EQ(PutInfoText(9, 9, 0, L"ab"), 0);
  wchar_t b[5];
  ASSERT_EQ(GetInfoText(9, 9, 0, 5, b), 0);
  EXPECT_EQ(std::wstring(b, 5), std::wstring(L"ab\0\0\0", 5));
}

TEST_F(InfoStore, SearchStopsWithOneTextThatDoesNotMatch) {
  Put(1, 1, 0, L"alpha");
  int x = 1, y = 1, z = 0;
  EXPECT_EQ(InfoSearchText(&x, &y, &z, 0, L"beta"), 0);
  Put(2, 5, 0, L"the beta line");
  x = 1, y = 1, z = 0;
  ASSERT_EQ(InfoSearchText(&x, &y, &z, 0, L"beta"), 1);
  EXPECT_EQ((Pos{x, y, z}), (Pos{2, 5, 0}));
  EXPECT_EQ(InfoSearchText(&x, &y, &z, 0, L"gamma"), 0);
}

TEST_F(InfoStore, BlockMoveStretchDeleteAndTest) {
  Put(1, 1, 0, L"moved");
  Put(10, 1, 0, L"stays");
  MoveInfoBlock(0, 0, -4, 5, 5, 0, 20, 0, 0);  // past the text outside the box
  EXPECT_EQ(Walk(), (std::vector<Pos>{{10, 1, 0}, {21, 1, 0}}));
  EXPECT_EQ(Text(21, 1, 0), L"moved");
  EXPECT_EQ(GetInfoLen(1, 1, 0), 0);

  InfoClear();
  Put(49152, 5, 0, L"pushed off");
  Put(40000, 5, 0, L"kept");
  StretchInfoBlock(32768, 0, -4, 50000, 10, 0, 2, 1, 1, 1);
  EXPECT_EQ(Walk(), (std::vector<Pos>{{47232, 5, 0}}));  // 49152 would go to x 65536
  EXPECT_EQ(Text(47232, 5, 0), L"kept");

  Put(100, 100, 0, L"a");
  EXPECT_EQ(TestInfoBlock(90, 90, -4, 110, 110, 0, 0, 0, -4, 200, 200, 0), 1);
  EXPECT_EQ(TestInfoBlock(90, 90, -4, 110, 110, 0, 0, 0, -4, 99, 200, 0), 2);
  EXPECT_EQ(TestInfoBlock(0, 0, -4, 10, 10, 0, 0, 0, -4, 99, 200, 0), 0);
  DelInfoBlock(90, 90, -4, 110, 110, 0);
  EXPECT_EQ(GetInfoLen(100, 100, 0), 0);
  EXPECT_EQ(GetInfoAnz(nullptr), 1);
}

TEST_F(InfoStore, LongTextThroughCopyAndPaste) {
  std::wstring t;
  for (int i = 0; i < 30000; i++) t += wchar_t(i % 97 == 0 ? L'\\' : i % 89 == 0 ? 0x2028 : L'a' + i % 26);
  Put(4, 4, -2, t);
  Put(9, 9, 0, L"outside");
  ClearCopy(0);
  ASSERT_EQ(ExportInfo(0, 0, -4, 5, 5, 0), 0);
  ASSERT_EQ(SetPasteText(GetCopyText()), 0);
  InfoClear();
  ASSERT_EQ(ImportInfo(1, 2, 0), 0);
  EXPECT_EQ(Walk(), (std::vector<Pos>{{5, 6, -2}}));
  EXPECT_EQ(Text(5, 6, -2), t);
  EndPaste();
}

TEST_F(InfoStore, DamagedLengthsAreRefused) {
  Put(3, 3, 0, L"before");
  static const struct {
    const wchar_t* pasted;
    int want;
  } kPaste[] = {
      {L"INFO_A\r\n1,1,0,7fffffff\r\nab\\0000\r\nINFO_E", 2},  // claims far more than is there
      {L"INFO_A\r\n1,1,0,0\r\nINFO_E", 2},
      {L"INFO_A\r\n1,1,0,3\r\nab\\0000\r\nINFO_X", 2},
      {L"INFO_A\r\n1,1,0,3\r\nab\\0000\r\nINFO_E", 0},
      {L"INFO_A\r\nffff,1,0,3\r\nab\\0000\r\nINFO_E", 1},  // shifted off the raster
  };
  for (const auto& c : kPaste) {
    ASSERT_EQ(SetPasteText(c.pasted), 0);
    EXPECT_EQ(ImportInfo(1, 0, 0), c.want) << c.pasted;
    EndPaste();
    EXPECT_EQ(Text(3, 3, 0), L"before");
  }
  EXPECT_EQ(Text(2, 1, 0), L"ab");

  ByteBuilder ok;
  ok.Tag("INFO").U32(1).Pos(1, 2, 0).U32(3).U16('h').U16('i').U16(0);
  EXPECT_EQ(ReadWith(ok.b, [] { return LoadInfo(NV_CURRENT); }), 0);
  EXPECT_EQ(Text(1, 2, 0), L"hi");
  static const struct {
    Bytes bytes;
    int want;
  } kFile[] = {
      {ByteBuilder().Tag("INFO").U32(1).Pos(1, 2, 0).U32(0x20000000).U16('h').b, 1},  // short read, no huge block
      {ByteBuilder().Tag("INFO").U32(1).Pos(1, 2, 0).U32(1).U16(0).b, 4},
      {ByteBuilder().Tag("INFX").U32(0).b, 3},
  };
  for (const auto& c : kFile) EXPECT_EQ(ReadWith(c.bytes, [] { return LoadInfo(NV_CURRENT); }), c.want);
}

TEST_F(InfoStore, ListLineAndModuleRow) {
  const ModProcs* p = ModGetProcs(MOD_INFO);
  ASSERT_TRUE(p && p->save && p->load && p->extent && p->testBlock);
  Put(2, 2, 0, L"note");
  int box[6] = {100, 100, 0, -1, -1, -5};
  EXPECT_EQ(ModObjectExtent(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]), 1);
  EXPECT_EQ(std::vector<int>(box, box + 6), (std::vector<int>{2, 2, 0, 2, 2, 0}));
  Bytes b = WriteWith([] { return WriteInfoToList(2, 2, 0) + WriteInfoToList(3, 3, 0); });
  std::wstring got;
  for (size_t i = 0; i + 1 < b.size(); i += 2) got += wchar_t(b[i] | b[i + 1] << 8);  // the writer's UTF-16
  EXPECT_EQ(got, std::wstring(GetText(3820)) + L"note\r\n");
}

}  // namespace
