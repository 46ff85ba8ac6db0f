// Buffer stops: the store, the kinds by symbol, the kind replacement and the chunk.
#include <gtest/gtest.h>

#include "network/netz.h"
#include "objects/prell.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "network/edflags.h"

namespace {

// Network and buffer stop store outlive a single test, so both are emptied before and after each
// one. Save and Load wrap the store's chunk in a coded data file, which lets a test compare return
// codes and file bytes.
class PrellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    PrellClear();
  }
  void TearDown() override {
    PrellClear();
    NetzClear();
  }
  TempFolder tmp_;
  static int Save(const wchar_t* name) {
    if (FileOpenWrite(name, 0, DIR_DATA)) return -1;
    FileCodedWrite();
    int rc = SavePrell();
    int close = FileCloseWrite();
    // The file is closed even when saving failed, and the save's own code wins over the close's.
    return rc ? rc : close;
  }
  // Returns -1 if the file cannot be opened, otherwise the loader's code, which the damaged chunk
  // cases compare.
  static int Load(const wchar_t* name) {
    if (FileOpenRead(name, 0, DIR_DATA)) return -1;
    FileCodedRead();
    int rc = LoadPrell(0x3862);
    FileCloseRead();
    return rc;
  }
};

TEST_F(PrellTest, StoreLookupsAndReplacement) {
  EXPECT_EQ(GetPrellWait(5, 5, 0), -1);
  EXPECT_EQ(GetPrellKind(5, 5, 0), 0);
  EXPECT_EQ(DelPrell(5, 5, 0), 1);
  EXPECT_EQ(SetPrellKind(5, 5, 0, 1), 1);
  // Cleared first, so that the flag read after SetPrell can only come from that call.
  ClearModified();
  ASSERT_EQ(SetPrell(5, 5, 0, 2, 30), 0);
  EXPECT_EQ(IsModified(), 1);
  // SetPrell replaces the record at its cell, so the count stays 1, whereas AddPrell below puts a
  // second one beside it.
  ASSERT_EQ(SetPrell(5, 5, 0, 3, 40), 0);
  EXPECT_EQ(GetPrellCount(), 1);
  EXPECT_EQ(GetPrellWait(5, 5, 0), 40);
  ASSERT_EQ(AddPrell(5, 5, 0, 1, 50), 0);  // a second record at the cell: the newer is found first
  EXPECT_EQ(GetPrellCount(), 2);
  EXPECT_EQ(GetPrellWait(5, 5, 0), 50);
  ASSERT_EQ(AddPrell(21, 5, 0, 0, 7), 0);  // the same bucket as x 5
  EXPECT_EQ(GetPrellWait(21, 5, 0), 7);
  EXPECT_EQ(DelPrell(5, 5, 0), 0);
  // The delete took only the newest record (50), so the older one with 40 is found again.
  EXPECT_EQ(GetPrellWait(5, 5, 0), 40);
}

TEST_F(PrellTest, KindRangeBySymbol) {
  static const struct {
    uint32_t code;
    int is, hi;
  } kCases[] = {
      {0x1400 | 170, 1, 11}, {0x1A00 | 170, 1, 7}, {0x0200 | 170, 1, 3}, {0x4000 | 0x1400 | 175, 1, 11},
      {0x0200 | 176, 0, -1}, {0x3200 | 170, 0, -1}, {0x7908, 0, -1},
  };
  for (const auto& c : kCases) {
    int lo = -1, hi = -1;
    EXPECT_EQ(IsPrellSym(c.code, &lo, &hi), c.is) << std::hex << c.code;
    if (c.is) {
      // Packs both ends into one number: 0..11 gives 0 * 100 + 11 = 11, while a range starting at
      // 1 would give 111.
      EXPECT_EQ(lo * 100 + hi, c.hi) << std::hex << c.code;
    }
  }
}

TEST_F(PrellTest, KindsInBoxRelativeAndAbsolute) {
  const int kinds[] = {4, 5, 6, 7};
  for (int i = 0; i < 4; i++) {
    SetNetz(10 + i, 10, 0, 0x1400 | 170);  // kinds 0..11, direction 2
    ASSERT_EQ(AddPrell(10 + i, 10, 0, kinds[i], 0), 0);
  }
  SetNetz(20, 10, 0, 0x0200 | 170);  // kinds 0..3: 8 does not fit
  ASSERT_EQ(AddPrell(20, 10, 0, 4, 0), 0);
  // Returns the number of records changed: here 4 became 8 and 7 became 11, while 5 and 6 stay.
  EXPECT_EQ(SetPrellKindsInBox(0, 0, -4, 100, 100, 0, 0, 0xFF, 0, 1u << 1, 8, 5), 2);
  const int want[] = {8, 5, 6, 11};
  for (int i = 0; i < 4; i++) EXPECT_EQ(GetPrellKind(10 + i, 10, 0), want[i]) << i;
  EXPECT_EQ(GetPrellKind(20, 10, 0), 4);
  // Absolute, by group without class mask; direction 2 must be in the mask.
  EXPECT_EQ(SetPrellKindsInBox(0, 0, -4, 100, 100, 0, 1, 0x03, 0x1400 | 170, 0, 9, 5), 0);
  // 0x04 is the bit of direction 2, where 0x03 held only 0 and 1. Just x 11 still has kind 5,
  // hence one change.
  EXPECT_EQ(SetPrellKindsInBox(0, 0, -4, 100, 100, 0, 1, 0x04, 0x1400 | 170, 0, 9, 5), 1);
  EXPECT_EQ(GetPrellKind(11, 10, 0), 9);
  EXPECT_EQ(SetPrellKindsInBox(0, 0, -4, 100, 100, 0, 1, 0xFF, 0x3908, 0, 9, 5), -1);
}

TEST_F(PrellTest, RoundTripKeepsTheOrder) {
  ASSERT_EQ(AddPrell(1, 2, 0, 3, 60), 0);
  ASSERT_EQ(AddPrell(65535, 65535, -4, 11, -1), 0);
  ASSERT_EQ(AddPrell(17, 2, -2, 0, 0), 0);
  ASSERT_EQ(Save(L"p.bin"), 0);
  PrellClear();
  ASSERT_EQ(Load(L"p.bin"), 0);
  EXPECT_EQ(GetPrellCount(), 3);
  // A wait of -1 is also the answer for an empty cell, so the kind 11 on the next line is what
  // proves the record came back.
  EXPECT_EQ(GetPrellWait(65535, 65535, -4), -1);
  EXPECT_EQ(GetPrellKind(65535, 65535, -4), 11);
  EXPECT_EQ(GetPrellWait(1, 2, 0), 60);
  ASSERT_EQ(Save(L"p2.bin"), 0);
  // The lookups do not show the order of the records; equal bytes from a second save do.
  EXPECT_EQ(tmp_.Get(L"p.bin"), tmp_.Get(L"p2.bin"));
}

TEST_F(PrellTest, DamagedChunksRefused) {
  static const struct {
    uint32_t tag, count;
    int records;
    int want;
  } kCases[] = {
      {0x424C5250, PRELL_MAX + 1, 0, 3},
      {0x424C5251, 0, 0, 3},
      {0x424C5250, 2, 1, 1},  // cut short: the stream's code
      {0x424C5250, 1, 1, 0},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(FileOpenWrite(L"bad.bin", 0, DIR_DATA), 0);
    FileCodedWrite();
    FileWriteU32(c.tag);
    FileWriteU32(c.count);
    // Written by hand so that the count in the header can disagree with the records that follow.
    for (int i = 0; i < c.records; i++) WriteXYZ(3, 4, 0), FileWriteU32(5), FileWriteU32(1);
    ASSERT_EQ(FileCloseWrite(), 0);
    EXPECT_EQ(Load(L"bad.bin"), c.want) << c.count;
    // A refused chunk must leave the store empty, even the one cut short after a whole record.
    EXPECT_EQ(GetPrellCount(), c.want ? 0 : 1);
  }
}

}  // namespace
