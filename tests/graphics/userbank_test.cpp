// User-symbol banks: the older tile banks, the loaders' results and the frees.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../platform/file_fixture.h"
#include "graphics/farben.h"
#include "graphics/grafik.h"
#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "graphics/userbank.h"
#include "gzg_image.h"
#include "platform/files.h"
#include "platform/mem.h"

namespace {

const int kBank = 3, kFirst = 5832 + 90 * kBank;
const uint16_t N = 65535;
using Tiles = std::array<uint16_t, 6>;

std::vector<uint8_t> Header() {
  static const char kText[] = "old bank\r\n\x1A";
  return std::vector<uint8_t>(kText, kText + sizeof kText - 1);
}

/** A 2357 bank: Q quarters of one byte per pixel (quarter k all pixel k % 16), symbols from tiles. */
std::vector<uint8_t> Bank2357(int q, const Tiles& sym0, const Tiles& others = {N, 0, N, N, N, N}) {
  auto o = Header();
  PutU16(o, 2357);
  PutU16(o, (uint32_t)q);
  PutU16(o, 0);
  for (int k = 0; k < q; ++k) o.insert(o.end(), 128, (uint8_t)(k % 16));
  PutU16(o, 22867);
  PutU16(o, 21581);
  for (int i = 0; i < 36; ++i)
    for (uint16_t t : i == 0 ? sym0 : others) PutU16(o, t);
  return o;
}

int32_t LiveBlocks() {
  int32_t n = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &n, nullptr);
  return n;
}

const SymBlock& Block(int symbol) { return SymTab[kFirst + symbol]->variants[0].blocks[0]; }
uint32_t Px(int symbol, int part, int r, int c) {
  const SymBlock& b = Block(symbol);
  return b.pic[part][0][r * b.pos[part][0].width + c];
}
bool BankEmpty() {
  for (int i = 0; i < 90; ++i)
    if (SymTab[kFirst + i]) return false;
  return true;
}

class UserBank : public ::testing::Test {
 protected:
  void SetUp() override {
    GetDirPath(DIR_LAYOUTS, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_LAYOUTS, tmp_.dir().c_str());
    ASSERT_EQ(AllocSymTab(), 0);
  }
  void TearDown() override {
    FreeSymTab();
    SetDirPath(DIR_LAYOUTS, saved_);
  }
  int Load(const std::vector<uint8_t>& bytes) {
    tmp_.Put(L"bank.uzg", bytes);
    return LoadUserBank(kBank, L"bank.uzg");
  }
  TempFolder tmp_;
  wchar_t saved_[FILE_PATH_MAX];
};

TEST_F(UserBank, TileBankSymbolsFillersAndMirrors) {
  ASSERT_EQ(Load(Bank2357(4, {N, 5, N, N, N, N})), 0);
  // Symbol 0: t1 alone moves to t2; tile 5 lies beyond Q, so columns alternate 0 and 15.
  const SymBlock& b = Block(0);
  ASSERT_EQ(b.partCount[0], 1);
  EXPECT_EQ(b.pos[0][0].x, 0);
  EXPECT_EQ(b.pos[0][0].y, 0);
  EXPECT_EQ(b.pos[0][0].plane, 2);
  EXPECT_EQ(b.pos[0][0].width, 32);
  EXPECT_EQ(b.pos[0][0].height, 16);
  EXPECT_STREQ(b.name[0], L"ex .UZG");
  EXPECT_EQ(Px(0, 0, 3, 0), GetPalColorDib(0));
  EXPECT_EQ(Px(0, 0, 3, 1), GetPalColorDib(15));
  EXPECT_EQ(Px(1, 0, 3, 0), GetPalColorDib(15));  // the mirror
  EXPECT_EQ(Block(1).pos[0][0].plane, 2);
  // Symbol 2 shows tile 0 read from the file: quarter q holds pixel q in columns 8q..8q+7.
  for (int c : {0, 9, 17, 31}) EXPECT_EQ(Px(2, 0, 5, c), GetPalColorDib(c / 8));
  EXPECT_EQ(Px(3, 0, 5, 0), GetPalColorDib(3));
  EXPECT_EQ(SymTab[kFirst + 72], nullptr);
}

// Bytes behind the bank are never read, however many there are: the load takes what it needs and no more memory.
TEST_F(UserBank, ALongTailBehindTheBankChangesNothing) {
  std::vector<uint8_t> bytes = Bank2357(4, {N, 5, N, N, N, N});
  bytes.resize(bytes.size() + 48 * 1024 * 1024, 0x5A);
  ASSERT_EQ(Load(bytes), 0);
  EXPECT_EQ(Px(2, 0, 5, 9), GetPalColorDib(1));
  EXPECT_EQ(Px(3, 0, 5, 0), GetPalColorDib(3));
}

TEST_F(UserBank, StackedTilesAndOverlay) {
  ASSERT_EQ(Load(Bank2357(8, {1, 0, N, 1, N, N})), 0);
  const SymBlock& b = Block(0);
  ASSERT_EQ(b.partCount[0], 2);
  EXPECT_EQ(b.pos[0][0].y, -16);
  EXPECT_EQ(b.pos[0][0].plane, 3);
  EXPECT_EQ(b.pos[1][0].height, 32);
  EXPECT_EQ(Px(0, 1, 0, 0), GetPalColorDib(4));   // t3 (tile 1) on top
  EXPECT_EQ(Px(0, 1, 16, 0), GetPalColorDib(0));  // t2 (tile 0) below it
}

TEST_F(UserBank, StackedPictureStandsOnTheCellsBottomEdge) {
  // The stack's bottom row is t1/t2 at height 0 however tall it grows; the top row shows the highest tile.
  const struct {
    Tiles t;
    int height, topTile;
  } kCases[] = {
      {{N, 2, N, N, N, N}, 16, 2},
      {{N, N, 2, 3, N, N}, 32, 3},
      {{N, 2, N, 3, 4, N}, 48, 4},
      {{N, 2, N, 3, 4, 5}, 64, 5},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Load(Bank2357(24, c.t)), 0);
    const SymPartPos& p = Block(0).pos[0][0];
    EXPECT_EQ(p.y, 0) << c.height;
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(Block(1).pos[0][0].y, 0) << c.height;  // the mirror stands alike
    EXPECT_EQ(Px(0, 0, 0, 0), GetPalColorDib(4 * c.topTile % 16)) << c.height;
    EXPECT_EQ(Px(0, 0, c.height - 1, 0), GetPalColorDib(8 % 16)) << c.height;  // tile 2 at the bottom
  }
}

TEST_F(UserBank, MaskBitAndMagic144) {
  auto o = Header();
  PutU16(o, 1589);
  PutU16(o, 4);
  PutU16(o, 0);
  for (int k = 0; k < 4; ++k)
    for (int r = 0; r < 16; ++r) o.insert(o.end(), {0xFF, 0x00, 0x00, 0x00, (uint8_t)(k == 0 && r == 0 ? 0x80 : 0)});
  PutU16(o, 22867);
  PutU16(o, 21581);
  for (int i = 0; i < 36; ++i)
    for (uint16_t t : Tiles{N, 0, N, N, N, N}) PutU16(o, t);
  ASSERT_EQ(Load(o), 0);
  EXPECT_EQ(Px(0, 0, 0, 0), GetPalColorDib(255));
  EXPECT_EQ(Px(0, 0, 0, 1), GetPalColorDib(1));
  EXPECT_EQ(Px(0, 0, 1, 0), GetPalColorDib(1));

  o = Header();
  PutU16(o, 144);
  PutU16(o, 0);
  for (int i = 0; i < 36; ++i)
    for (int k = 0; k < 4 * 16; ++k) o.insert(o.end(), {0x00, 0xFF, 0xFF, 0x00});  // index 6
  ASSERT_EQ(Load(o), 0);
  EXPECT_EQ(Px(0, 0, 0, 0), GetPalColorDib(126));
  EXPECT_EQ(Block(5).pos[0][0].y, 0);
}

TEST_F(UserBank, InvalidTilesEmptyTheBank) {
  const Tiles bad[] = {
      {N, N, N, 7, N, N},  // t1 and t2 both none
      {N, 1, N, N, 2, N},  // t4 without t3
      {N, 1, N, 2, N, 3},  // t5 without t4
      {0, 1, N, 2, 3, 4},  // t5 with t0
      {N, 144, N, N, N, N},  // beyond the bank's tiles
  };
  for (const Tiles& t : bad) {
    ASSERT_EQ(Load(Bank2357(4, {N, 1, N, N, N, N})), 0);
    EXPECT_EQ(Load(Bank2357(4, {N, 1, N, N, N, N}, t)), 6) << t[0] << ' ' << t[1] << ' ' << t[3];
    EXPECT_TRUE(BankEmpty());
  }
}

TEST_F(UserBank, EveryTruncationFailsCleanly) {
  const auto full = Bank2357(6, {N, 5, N, N, N, N});
  const int32_t before = LiveBlocks();
  for (size_t n = Header().size(); n < full.size(); n += 3) {
    EXPECT_EQ(Load(std::vector<uint8_t>(full.begin(), full.begin() + (long)n)), 6) << n;
    EXPECT_TRUE(BankEmpty());
    ASSERT_EQ(LiveBlocks(), before) << n;
  }
  EXPECT_EQ(Load(full), 0);
}

TEST_F(UserBank, LoaderResultsAndFrees) {
  EXPECT_EQ(LoadGrSymSet(1, L"x.uzg"), 12);
  EXPECT_EQ(LoadUserElemSet(1, L"x.uzg"), 12);
  EXPECT_EQ(LoadUserBank(110, L"bank.uzg"), 11);
  EXPECT_EQ(LoadUserBank(0, L""), 3);
  EXPECT_EQ(LoadUserBank(0, L"none.uzg"), 3);
  EXPECT_EQ(FreeGrSymSet(21), 1);
  EXPECT_EQ(FreeUserElem(61), 2);
  // The element graphics of file 1 (states 72..77 of kinds 440..455, in class 0 and class 2): their slots
  // stay, their pictures go; the slot's other variants are the program's own pictures and stay whole.
  for (uint32_t code : {440u, 440u + 7168u}) {
    SCOPED_TRACE(code);
    const int slot = SymCodeToIndex(code, 72), own = GetSymVariant(code, 72, nullptr);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(own, 24);
    SymRec* rec = GrowSymRec(slot, own + 2);  // the next file's variant after it
    ASSERT_NE(rec, nullptr);
    for (int v : {0, own, own + 1, own + 2}) {
      rec->variants[v].blockCount = 3;
      rec->variants[v].blocks[2].pic[1][0] = (uint32_t*)MemAlloc(16);
      rec->variants[v].blocks[2].partCount[0] = 2;
    }
    EXPECT_EQ(FreeUserElem(1), 0);
    ASSERT_EQ(SymTab[slot], rec);
    for (int v : {own, own + 1}) {
      EXPECT_EQ(rec->variants[v].blocks[2].pic[1][0], nullptr) << v;
      EXPECT_EQ(rec->variants[v].blocks[2].partCount[0], 0) << v;
      EXPECT_EQ(rec->variants[v].blockCount, 1) << v;
    }
    for (int v : {0, own + 2}) {
      EXPECT_NE(rec->variants[v].blocks[2].pic[1][0], nullptr) << v;
      EXPECT_EQ(rec->variants[v].blocks[2].partCount[0], 2) << v;
      EXPECT_EQ(rec->variants[v].blockCount, 3) << v;
    }
  }
}

// The clear of a new layout or a load takes the pictures of the layout's own files with it: banks, graphic-symbol sets
// and user element files, while the program's own variants in the element slots stay.
TEST_F(UserBank, TheLayoutsClearEmptiesBanksSetsAndElementFiles) {
  const int32_t before = LiveBlocks();
  const int set = 4032 + 90 * 19;  // graphic-symbol set 20's first symbol
  for (int slot : {kFirst, 5832 + 90 * 109 + 89, set}) {
    SymRec* rec = GrowSymRec(slot, 0);
    ASSERT_NE(rec, nullptr);
    rec->variants[0].blocks[0].pic[0][0] = (uint32_t*)MemAlloc(16);
  }
  const int elemSlot = SymCodeToIndex(400, 54), own = GetSymVariant(400, 54, nullptr);  // file 41's first state
  ASSERT_GE(elemSlot, 0);
  SymRec* rec = GrowSymRec(elemSlot, own);
  ASSERT_NE(rec, nullptr);
  for (int v : {0, own}) rec->variants[v].blocks[0].pic[0][0] = (uint32_t*)MemAlloc(16);

  GrafikClear();
  EXPECT_TRUE(BankEmpty());
  EXPECT_EQ(SymTab[5832 + 90 * 109 + 89], nullptr);
  EXPECT_EQ(SymTab[set], nullptr);
  ASSERT_EQ(SymTab[elemSlot], rec);
  EXPECT_EQ(rec->variants[own].blocks[0].pic[0][0], nullptr);
  EXPECT_NE(rec->variants[0].blocks[0].pic[0][0], nullptr);
  FreeSymSlot(elemSlot);
  EXPECT_EQ(LiveBlocks(), before);
}

}  // namespace

//--- Name files

#include "graphics/fzg.h"

namespace {

struct UzzRec {
  uint16_t key;
  std::vector<uint8_t> name;  // up to 22 bytes as stored
  std::vector<std::vector<uint8_t>> strings;
  std::vector<uint16_t> flags;
};

std::vector<uint8_t> Record(const UzzRec& r) {
  std::vector<uint8_t> tail;
  for (const auto& s : r.strings) {
    tail.insert(tail.end(), s.begin(), s.end());
    tail.push_back(0);
  }
  tail.push_back(0);
  for (uint16_t f : r.flags) {
    for (uint32_t v : {0u, (uint32_t)f, 0u, 0u, 7u, 65535u}) PutU16(tail, v);
  }
  std::vector<uint8_t> o;
  for (uint32_t v : {(uint32_t)r.key, 1u, (uint32_t)tail.size(), (uint32_t)r.flags.size()}) PutU16(o, v);
  auto nm = r.name;
  nm.resize(22, 0);
  o.insert(o.end(), nm.begin(), nm.end());
  PutU16(o, 1);
  PutU16(o, 0);
  o.insert(o.end(), tail.begin(), tail.end());
  return o;
}

std::vector<uint8_t> NameFile(const std::vector<UzzRec>& recs) {
  auto o = Header();
  o.insert(o.end(), {0x5A, 0xC7, 0x47});
  std::vector<std::vector<uint8_t>> bodies;
  for (const auto& r : recs) bodies.push_back(Record(r));
  size_t after = 0;  // bytes of the records before this one
  for (size_t i = 0; i < recs.size(); ++i) {
    PutU16(o, recs[i].key);
    const size_t rest = 6 * (recs.size() - 1 - i) + 2;  // later entries and the end key
    PutU32(o, (uint32_t)(rest + after));
    after += bodies[i].size();
  }
  PutU16(o, 0);
  for (const auto& b : bodies) o.insert(o.end(), b.begin(), b.end());
  return o;
}

std::vector<uint8_t> B(const char* s) { return std::vector<uint8_t>(s, s + strlen(s)); }

std::vector<std::pair<int, std::wstring>> gBoxes;
int SetFile(int f, wchar_t* buf) {
  wcscpy(buf, f == 3 ? L"sets3.fzg" : f == 4 ? L"sets4.fzg" : f == 5 ? L"sets5.fzg" : L"");
  return 0;
}

class UzzFiles : public UserBank {
 protected:
  void SetUp() override {
    UserBank::SetUp();
    SetFzgSetFileHook(SetFile);
    SetUzzReportHook([](int msg, const wchar_t* line) { gBoxes.push_back({msg, line}); });
    ResetUzzReports();
    gBoxes.clear();
    tmp_.Put(L"sets3.uzz", NameFile(Recs()));
  }
  void TearDown() override {
    SetFzgSetFileHook(nullptr);
    SetUzzReportHook(nullptr);
    UserBank::TearDown();
  }
  static std::vector<UzzRec> Recs() {
    return {{50000, B("First"), {B("a"), B("b"), B("c")}, {1}},
            {50002, B("Name\t12"), {B("\x81"), B("#\x01"), B("z"), B("d"), B("e"), B("f"), B("g")}, {0x8001, 0x40}},
            {50005, {}, {B("x"), B("y"), B("w")}, {0}}};
  }
};

std::wstring Tabbed() { return L"Name" + std::wstring(26, L' ') + L"12"; }

TEST(PadTab, EightBitField) {
  char f[33] = "Name\t12";
  memset(f + 7, ' ', 25);
  PadTabA(f);
  EXPECT_STREQ(f, "Name                          12");
}

TEST_F(UzzFiles, NamesByKeyInFileThree) {
  wchar_t name[33];
  EXPECT_EQ(GetUzzName(name, 50022), 0);
  EXPECT_EQ(std::wstring(name), Tabbed());
  EXPECT_EQ(GetUzzName(name, 50020), 0);
  EXPECT_EQ(std::wstring(name), L"First" + std::wstring(27, L' '));
  EXPECT_EQ(GetUzzName(name, 50025), 0);
  EXPECT_STREQ(name, L"");
  EXPECT_EQ(GetUzzName(name, 50021), 4);
  EXPECT_EQ(GetUzzName(name, 50029), 4);
  EXPECT_EQ(GetUzzName(name, 50007), 3);  // file 1 has no name
  EXPECT_EQ(GetUzzName(name, 51000), 1);
}

// A name file far larger than ten sets' names is read only so far: the names in front are found.
TEST_F(UzzFiles, AHugeNameFileGivesTheNamesInFront) {
  std::vector<uint8_t> bytes = NameFile(Recs());
  bytes.resize(bytes.size() + 40 * 1024 * 1024, 0);
  tmp_.Put(L"sets3.uzz", bytes);
  wchar_t name[33];
  EXPECT_EQ(GetUzzName(name, 50020), 0);
  EXPECT_EQ(std::wstring(name), L"First" + std::wstring(27, L' '));
}

TEST_F(UzzFiles, TextsAndFlags) {
  uint32_t flags[16];
  wchar_t* t = nullptr;
  int n = 0;
  ASSERT_EQ(ReadUzzTexts(FZG_USER_SET | 22 << 4, flags, &t, &n), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(flags[0], 0x8001u);
  EXPECT_EQ(flags[1], 0x40u);
  std::vector<std::wstring> s;
  for (const wchar_t* p = t; s.size() < 11; p += wcslen(p) + 1) s.push_back(p);
  MemFree(t);
  EXPECT_EQ(s[0], Tabbed());
  EXPECT_EQ(s[1], L"\u00FC");  // converted from the OEM code page
  EXPECT_EQ(s[2], L"#\x01z");  // '#' and its two bytes taken as they stand, the 0 among them dropped
  EXPECT_EQ(s[3], L"d");
  EXPECT_EQ(s[4], L"");
  EXPECT_EQ(s[6], L"e");
  EXPECT_EQ(s[8], L"g");
  EXPECT_EQ(s[9], L"");

  ASSERT_EQ(ReadUzzTexts(FZG_USER_SET | 25 << 4, flags, &t, &n), 0);
  EXPECT_EQ(std::wstring(t), L"?uzz" + std::wstring(28, L' '));
  MemFree(t);
  EXPECT_EQ(ReadUzzTexts(FZG_USER_SET | 21 << 4, flags, &t, &n), 2);
  EXPECT_EQ(ReadUzzTexts(22 << 4, flags, &t, &n), 4);
  EXPECT_EQ(ReadUzzTexts(FZG_USER_SET | 1000 << 4, flags, &t, &n), 4);
}

TEST_F(UzzFiles, EachMessageOnce) {
  tmp_.Put(L"sets5.uzz", B("head\x1A\x5A\xC7\x48"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(OpenUzz(4), 1);  // no such file
    EXPECT_EQ(OpenUzz(5), 3);  // bad magic
  }
  tmp_.Put(L"sets5.uzz", B("head\x1A\x5A"));
  EXPECT_EQ(OpenUzz(5), 2);
  EXPECT_EQ(OpenUzz(5), 2);
  ASSERT_EQ(gBoxes.size(), 3u);
  EXPECT_EQ(gBoxes[0].first, 722);
  EXPECT_NE(gBoxes[0].second.find(L"\"sets4.uzz\""), std::wstring::npos);
  EXPECT_EQ(gBoxes[1].first, 727);
  EXPECT_EQ(gBoxes[2].first, 726);
  EXPECT_EQ(OpenUzz(1), 4);
}

TEST_F(UzzFiles, EveryTruncationFailsCleanly) {
  const auto full = NameFile({Recs()[0], Recs()[1]});
  const int32_t before = LiveBlocks();
  uint32_t flags[16];
  wchar_t* t = nullptr;
  int n = 0;
  for (size_t k = Header().size(); k < full.size(); ++k) {
    tmp_.Put(L"sets3.uzz", std::vector<uint8_t>(full.begin(), full.begin() + (long)k));
    EXPECT_NE(ReadUzzTexts(FZG_USER_SET | 22 << 4, flags, &t, &n), 0) << k;
    ASSERT_EQ(LiveBlocks(), before) << k;
  }
}

}  // namespace

namespace {

TEST_F(UzzFiles, EnumerateOlderFileByNames) {
  uint32_t id = 0, next = 1;
  wchar_t name[33];
  ASSERT_EQ(EnumFzgBib(&id, name, 0xFFFFFFFF, 0, &next, 3), 0);
  EXPECT_EQ(id, FZG_USER_SET | 20 << 4);
  EXPECT_EQ(next, FZG_USER_SET | 21 << 4);
  EXPECT_EQ(name[0], L'F');
  id = next;
  ASSERT_EQ(EnumFzgBib(&id, name, 0xFFFFFFFF, 0, &next, 3), 0);
  EXPECT_EQ(id, FZG_USER_SET | 22 << 4);
  EXPECT_EQ(std::wstring(name), Tabbed());
  id = FZG_USER_SET | 26 << 4;
  EXPECT_EQ(EnumFzgBib(&id, name, 0xFFFFFFFF, 0, &next, 3), 4);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(next, 0u);
}

}  // namespace

//--- Oldest set records

namespace {

/** Tile bytes of a record: 5-byte rows of one palette index (mask on the first pixel of tile B row 0). */
void TileRows(std::vector<uint8_t>& o, int index, int rows, bool maskFirst) {
  for (int r = 0; r < rows; ++r) {
    for (int p = 0; p < 4; ++p) o.push_back(index >> p & 1 ? 0xFF : 0x00);
    o.push_back(maskFirst && r == 0 ? 0x80 : 0x00);
  }
}

/** Set 22 (file 3, position 2) as one vehicle of two tiles: A = 2 (indexes 1 and 2), B = 1 (index 4). */
std::vector<uint8_t> OldestFile(int version, uint8_t firstSide0 = 0x80) {
  std::vector<uint8_t> desc = {2, firstSide0, 0x41, 0, 0, 1, 0, 0, 0};
  if (version < 0x3506)
    for (int i : {3, 4, 7, 8}) desc[i] += 2;  // front halves stored plus A
  std::vector<uint8_t> rec;
  PutU16(rec, 64032);
  for (uint32_t v : {2u, 1u, 1u, (uint32_t)desc.size()}) PutU16(rec, v);
  rec.insert(rec.end(), {'x', 0});
  rec.insert(rec.end(), desc.begin(), desc.end());
  for (int t : {1, 2}) {
    TileRows(rec, t, 14, false);
    if (version == 0x3400) rec.insert(rec.end(), 10, 0xEE);
  }
  TileRows(rec, 4, 4, true);
  auto o = Header();
  if (version == 0x3400) o.insert(o.end(), {0x46, 0xDA, 0x47});
  else o.insert(o.end(), {0x46, 0x5A, 0xC7, (uint8_t)(version >> 8), (uint8_t)version});
  PutU16(o, 64032);
  PutU32(o, 2);
  PutU16(o, 0);
  o.insert(o.end(), rec.begin(), rec.end());
  return o;
}

const uint32_t kOldId = FZG_USER_SET | 22 << 4;

class OldestSets : public UzzFiles {
 protected:
  void TearDown() override {
    FreeAllFzgSaetze();
    UzzFiles::TearDown();
  }
  int Read(const std::vector<uint8_t>& file) {
    FreeAllFzgSaetze();
    tmp_.Put(L"sets3.fzg", file);
    return ReadFzgSatz(kOldId, 0);
  }
};

TEST_F(OldestSets, ThreeVersionsSamePictures) {
  tmp_.Put(L"sets3.uzz", B("none\x1A"));  // no name file to be read: placeholders
  std::vector<std::vector<uint32_t>> seen;
  for (int v : {0x3400, 0x3506, 0x3509}) {
    ASSERT_EQ(Read(OldestFile(v)), 0) << std::hex << v;
    const FzgSetRec* s = FindFzgSatz(kOldId);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags, 0x8000u);
    EXPECT_EQ(s->texts[0], 0x00DC);
    EXPECT_STREQ(s->texts + 2, L"Z");
    const FzgRec& f = s->fzg[0];
    EXPECT_EQ(f.length, 16);
    EXPECT_EQ(f.geom[0].height, 14);
    EXPECT_EQ(f.geom[0].width, 8);
    EXPECT_EQ(f.geom[0].depth, 0);
    EXPECT_EQ(f.markStart[0], 4);
    EXPECT_EQ(f.markKind[0], 9);
    EXPECT_EQ(f.markLen[0], 12);
    const uint32_t* p = f.pics[0].slot[0];
    EXPECT_EQ(p[0], GetPalColorDib(2));   // first side: tile 1 at column 0
    EXPECT_EQ(p[8], GetPalColorDib(1));
    EXPECT_EQ(f.pics[0].slot[1][0], GetPalColorDib(2));  // other side: tile 1 first
    EXPECT_EQ(f.pics[0].slot[2][0], GetPalColorDib(255));
    EXPECT_EQ(f.pics[0].slot[2][1], GetPalColorDib(4));
    seen.emplace_back(p, p + 2 * 16 * 14 + 2 * 8 * 8);
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[1], seen[2]);
}

TEST_F(OldestSets, TextsAndFlagsFromTheNameFile) {
  tmp_.Put(L"sets3.uzz", NameFile({{50002, B("Old"), {B("a"), B("b"), B("c")}, {0x8041}}}));
  ASSERT_EQ(Read(OldestFile(0x3509)), 0);
  const FzgSetRec* s = FindFzgSatz(kOldId);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texts[0], L'O');
  EXPECT_EQ(s->fzg[0].flags, 8u | 16u | 1u);
}

TEST_F(OldestSets, TileIndexOfARefused) {
  EXPECT_EQ(Read(OldestFile(0x3506, 2)), 6);
  EXPECT_EQ(FindFzgSatz(kOldId), nullptr);
}

TEST_F(OldestSets, EveryTruncationFailsCleanly) {
  const auto full = OldestFile(0x3400);
  const int32_t before = LiveBlocks();
  for (size_t k = Header().size() + 11; k < full.size(); ++k) {
    EXPECT_NE(Read(std::vector<uint8_t>(full.begin(), full.begin() + (long)k)), 0) << k;
    ASSERT_EQ(FindFzgSatz(kOldId), nullptr);
    ASSERT_EQ(LiveBlocks(), before) << k;
  }
}

}  // namespace
