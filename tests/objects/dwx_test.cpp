// Dwx points: the store by name and cell, default names, the train query and the chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/lincond.h"
#include "network/netz.h"
#include "network/netz_io.h"
#include "objects/dwx.h"
#include "platform/trace.h"
#include "support/test_util.h"

namespace {

class DwxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    DwxClear();
  }
  void TearDown() override { DwxClear(); }
};

std::wstring Name(int x, int y) {
  wchar_t n[DWX_NAME_MAX + 1] = {};
  GetDwx(x, y, 0, nullptr, nullptr, nullptr, n);
  return n;
}

TEST_F(DwxTest, CreateReplacesAndNamesAreOwnedByOneCell) {
  EXPECT_EQ(CreateDwxChecked(1, 5, 0, 7, 0x3, L"  b"), 0);
  EXPECT_EQ(CreateDwxChecked(2, 5, 0, 8, 0x3, L"A"), 0);
  EXPECT_EQ(CreateDwxChecked(1, 5, 0, 9, 0x1, L"c"), 0);  // replaces the point on the cell
  EXPECT_EQ(GetDwxAnz(), 2);
  EXPECT_EQ(GetDwxVal(1, 5, 0), 9);
  EXPECT_EQ(Name(1, 5), L"c");
  EXPECT_EQ(CreateDwxChecked(3, 5, 0, 0, 1, L"a"), 12);  // the name of the point on cell 2, ignoring case
  EXPECT_EQ(CreateDwxChecked(2, 5, 0, 4, 1, L"a"), 0);   // on its own cell it replaces
  EXPECT_EQ(CreateDwxChecked(3, 5, 0, 0, 1, L""), 2);
  EXPECT_EQ(CreateDwxChecked(3, 5, 0, 0, 1, L"x;y"), 3);
  int x, y, z;
  ASSERT_EQ(GetDwxPos(L"C", &x, &y, &z), 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(GetDwxPos(L"zz", &x, &y, &z), 1);
  EXPECT_EQ(DelDwx(1, 5, 0), 0);
  EXPECT_EQ(DelDwx(1, 5, 0), 1);
  EXPECT_EQ(IsDwxFree(1, 5, 0), 1);
}

TEST_F(DwxTest, NameOrderStepsAndDefaultNames) {
  const wchar_t* names[] = {L"b", L"A", L"DW_000005", L"c"};
  for (int i = 0; i < 4; i++) ASSERT_EQ(DwxCreate(i, 5, 0, 0, 1, names[i]), 0);
  wchar_t out[DWX_NAME_MAX + 1];
  ASSERT_EQ(StepDwxName(L"A", out, 1), 0);
  EXPECT_STREQ(out, L"b");
  ASSERT_EQ(StepDwxName(L"A", out, -1), 0);  // wraps to the last
  EXPECT_STREQ(out, L"DW_000005");
  ASSERT_EQ(StepDwxName(L"unknown", out, 3), 0);  // the first
  EXPECT_STREQ(out, L"A");
  // Four points: DW_000005 is taken, so the first numbered fallback.
  ASSERT_EQ(NewDwxName(out), 0);
  EXPECT_STREQ(out, L"    DW_000005_00");
  DwxClear();
  EXPECT_EQ(StepDwxName(L"q", out, 1), 1);
  EXPECT_STREQ(out, L"q");
  ASSERT_EQ(NewDwxName(out), 0);
  EXPECT_STREQ(out, L"       DW_000001");
}

TEST_F(DwxTest, MatchDwxAnswers) {
  // Trains of line 4 get line 9; other lines are not selected.
  const uint32_t items[] = {1, 4, LCF_NEXT_LIN, 9};
  ASSERT_EQ(DwxCreate(1, 5, 0, 0, 0x11, L"P"), 0);
  ASSERT_EQ(DwxSetItems(1, 5, 0, items, 4), 0);
  EXPECT_EQ(DwxSetItems(2, 5, 0, items, 4), 2);
  EXPECT_EQ(DwxSetItems(1, 5, 0, items, LINCOND_MAX + 1), 1);
  const struct {
    int x;
    uint32_t dir, lin;
    int want;
    uint32_t linAfter;
  } cases[] = {
      {2, 0x01, 4, 1, 4},  // no point
      {1, 0x02, 4, 2, 4},  // direction not in the mask
      {1, 0x10, 5, 2, 5},  // no entry selects line 5
      {1, 0x01, 4, 0, 9},  // applies
  };
  for (const auto& c : cases) {
    uint32_t lin = c.lin, number = 3;
    LinCondVals v{};
    v.lin = &lin, v.number = &number;
    EXPECT_EQ(MatchDwx(c.x, 5, 0, c.dir, &v), c.want) << c.x << " " << c.dir << " " << c.lin;
    EXPECT_EQ(lin, c.linAfter);
  }
}

// Deleting a line drops an entry whose only action was the change to it: left bare ("5(L=9)" as "5") it would
// catch every train of line 5 before the entries behind it. An entry with another action keeps it.
TEST_F(DwxTest, DeletedLineTakesAnEntryThatOnlyChangedToIt) {
  const uint32_t items[] = {1, 5, LCF_NEXT_LIN, 9,               // 5(L=9)
                            1, 5, LCF_NEXT_LIN | LCF_NUMBER, 9, 42,  // 5(L=9,N=42)
                            1, 5, LCF_NUMBER, 7};                // 5(N=7)
  ASSERT_EQ(DwxCreate(1, 5, 0, 0, 0x1, L"P"), 0);
  ASSERT_EQ(DwxSetItems(1, 5, 0, items, 13), 0);
  DelDwxLins(9);
  const uint32_t* got = nullptr;
  int n = 0;
  ASSERT_EQ(GetDwx(1, 5, 0, &got, &n, nullptr, nullptr), 0);
  EXPECT_EQ(std::vector<uint32_t>(got, got + n), (std::vector<uint32_t>{1, 5, LCF_NUMBER, 42, 1, 5, LCF_NUMBER, 7}));
}

TEST_F(DwxTest, ChunkRoundTripInNameOrder) {
  const uint32_t items[] = {1, 4, LCF_NEXT_LIN, 9};
  ASSERT_EQ(DwxCreate(60000, 5, -2, -3, 0x81, L"b"), 0);
  ASSERT_EQ(DwxCreate(2, 6, 0, 12, 0x1, L"A"), 0);
  ASSERT_EQ(DwxSetItems(60000, 5, -2, items, 4), 0);
  Bytes saved = WriteWith(SaveDwx);
  ByteBuilder head;
  head.Tag("DWXP").U32(2).Pos(2, 6, 0).U16(1).U32(12).U32(0).U16('A').U16(0);
  ASSERT_GT(saved.size(), head.b.size());
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + (long)head.b.size()), head.b);  // A before b
  DwxClear();
  ASSERT_EQ(ReadWith(saved, [] { return LoadDwx(0x3862, 0); }), 0);
  EXPECT_EQ(GetDwxAnz(), 2);
  EXPECT_EQ(GetDwxVal(60000, 5, -2), -3);
  EXPECT_EQ(Name(2, 6), L"A");
  EXPECT_EQ(WriteWith(SaveDwx), saved);
}

TEST_F(DwxTest, DamagedChunksRefused) {
  auto one = [](uint32_t count, uint32_t items, int nameUnits) {
    ByteBuilder b;
    b.Tag("DWXP").U32(count).Pos(1, 1, 0).U16(1).U32(0).U32(items);
    for (int i = 0; i < nameUnits; i++) b.U16('n');
    b.U16(0);
    return b.b;
  };
  const struct {
    Bytes bytes;
    int want;
  } cases[] = {
      {one(DWX_MAX + 1, 0, 1), 3},      // more points than the store holds
      {one(1, LINCOND_MAX + 1, 1), 3},  // a condition longer than any list
      {one(1, 0, DWX_NAME_MAX + 1), 3}, // a name without its end
      {ByteBuilder().Tag("DWXQ").U32(0).b, 3},
      {one(1, 0, DWX_NAME_MAX), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWith(c.bytes, [] { return LoadDwx(0x3862, 0); }), c.want);
  EXPECT_EQ(GetDwxAnz(), 1);
  EXPECT_EQ(ReadWith(Bytes(), [] { return LoadDwx(0x3700, 0); }), 0);  // no chunk in files this old
}

// The load writes its version and count from trace level 1 and every point with its name from level 2.
TEST_F(DwxTest, LoadTracesPointsWithTheirNames) {
  ASSERT_EQ(DwxCreate(12, 5, -1, 7, 0x1, L"Nord"), 0);
  const Bytes saved = WriteWith(SaveDwx);
  for (int level = 0; level <= 2; level++) {
    ASSERT_EQ(Trace(nullptr), 0);
    ASSERT_EQ(ReadWith(saved, [level] { return LoadDwx(0x3862, level); }), 0);
    const std::vector<unsigned char> raw = ReadFileBytes(ProgramDir() + TRACE_FILE_NAME);
    std::wstring text;
    for (size_t i = 2; i + 1 < raw.size(); i += 2) text += (wchar_t)(raw[i] | raw[i + 1] << 8);
    const auto has = [&](const std::wstring& line) { return text.find(line + L"\r\n") != std::wstring::npos; };
    EXPECT_EQ(has(L"LoadDwx fv=3862h") && has(L"anzahl=1"), level >= 1) << level;
    EXPECT_EQ(has(L"n=\"            Nord\" x=   12 y=    5 z=-1 b=7"), level >= 2) << level;
  }
}

}  // namespace
