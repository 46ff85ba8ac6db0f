// Layout raster: cells in sparse tiles, the extent, the chunk in every form, positions in files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "netz_io.h"
#include "network/modules.h"
#include "network/netz.h"
#include "platform/mem.h"

namespace {

// The file version handed to the loader for chunks in the form that SaveNetz writes.
const uint16_t FV_NOW = 0x3862;

// Asks for the block count alone; the other outs are passed as null. The tests compare two of
// these counts, so blocks held by other parts of the program do not matter.
int32_t LiveBlocks() {
  int32_t blocks = 0;
  MemStatus(nullptr, nullptr, nullptr, nullptr, &blocks, nullptr);
  return blocks;
}

// Every test starts with an empty raster, no hooks and a known block count, and ends with a check
// that clearing the raster gives all its memory back.
class Netz : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream must be ready before any test saves or loads. A failed assertion here keeps the
    // test body from running.
    ASSERT_EQ(FileInit(), 0);
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    NetzTilesChanged = 0;
    NetzSetZugCellHook(nullptr);
    NetzSetWinLevelHook(nullptr);
    // Counted after the clear, so that tiles left from before are not part of the base value.
    blocks0_ = LiveBlocks();
  }
  void TearDown() override {
    NetzClear();
    EXPECT_EQ(LiveBlocks(), blocks0_) << "every tile and block freed";
    // The hooks are global and would otherwise stay in force for the next test.
    NetzSetZugCellHook(nullptr);
    NetzSetWinLevelHook(nullptr);
  }
  int Tiles() {
    // Starts at -1, so an out that was left unwritten cannot pass for "no tiles".
    int n = -1;
    NetzTileInfo(&n, nullptr, nullptr, nullptr);
    return n;
  }
  int32_t blocks0_ = 0;
};

TEST_F(Netz, NewRasterIsEmpty) {
  EXPECT_EQ(GetNetz(0, 0, 0), CC_EMPTY);
  EXPECT_EQ(GetNetz(65535, 65535, -4), CC_EMPTY);
  EXPECT_EQ(GetNetz(32768, 100, -2), CC_EMPTY);
  EXPECT_EQ(NetzIsEmpty(), 1);
  // The 7s are marks: an empty raster answers 1 and must leave the caller's values alone.
  int a = 7, b = 7, c = 7, d = 7, e = 7, f = 7;
  EXPECT_EQ(GetLayoutExtent(&a, &b, &c, &d, &e, &f, 0), 1);
  EXPECT_EQ(a, 7);  // outs unchanged
  // Without NETZ_EXT_GROW the arguments are the corners of an area to scan, here the whole raster.
  // With it they are the x, y and level of one cell.
  EXPECT_EQ(UpdNetzExtent(0, 0, 65535, 65535), 1);
  int tiles, kb, w, h;
  NetzTileInfo(&tiles, &kb, &w, &h);
  EXPECT_EQ(tiles, 0);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
}

TEST_F(Netz, StoringEmptyCreatesNothing) {
  // Storing "empty" is accepted with 1, though it makes no tile. A 0 would mean that the position
  // lies outside the raster.
  EXPECT_EQ(SetNetz(100, 100, 0, CC_EMPTY), 1);
  EXPECT_EQ(NetzIsEmpty(), 1);
  EXPECT_EQ(NetzTilesChanged, 0);
  EXPECT_EQ(LiveBlocks(), blocks0_);
  // Nor does it clear a cell that holds something: that is what ClrNetz is for.
  EXPECT_EQ(SetNetz(100, 100, 0, 0x0001), 1);
  EXPECT_EQ(SetNetz(100, 100, 0, CC_EMPTY), 1);
  EXPECT_EQ(GetNetz(100, 100, 0), 0x0001);
}

// Shows the whole range of ClrNetz answers: 1 for a cleared cell in a tile that stays, 0 when the
// tile went with it, -1 outside the raster, -2 where there is no tile and -3 for a cell that is
// empty already.
TEST_F(Netz, LastCellClearedFreesTileAndBlock) {
  EXPECT_EQ(SetNetz(40, 50, -1, 0x0036), 1);
  EXPECT_EQ(NetzTilesChanged, 1);
  EXPECT_EQ(Tiles(), 1);
  EXPECT_EQ(LiveBlocks(), blocks0_ + 2);  // a block and the slab of its tile
  // Lies in the same 32 x 32 tile, so the tile count stays at 1. Code 0x0000 is a real symbol and
  // not the empty cell.
  EXPECT_EQ(SetNetz(41, 50, -1, 0x0000), 1);
  EXPECT_EQ(Tiles(), 1);
  // Reset so that the next lines show which clear sets it: the flag reports tiles made or freed,
  // not changed cells.
  NetzTilesChanged = 0;

  EXPECT_EQ(ClrNetz(40, 50, -1), 1);  // the tile still holds a cell
  EXPECT_EQ(NetzTilesChanged, 0);
  EXPECT_EQ(ClrNetz(40, 50, -1), -3);
  EXPECT_EQ(ClrNetz(40, 50, 0), -2);
  EXPECT_EQ(ClrNetz(65536, 50, -1), -1);
  EXPECT_EQ(ClrNetz(40, 50, -5), -1);
  EXPECT_EQ(ClrNetz(41, 50, -1), 0);  // emptied and freed
  EXPECT_EQ(NetzTilesChanged, 1);
  EXPECT_EQ(Tiles(), 0);
  EXPECT_EQ(NetzIsEmpty(), 1);
  EXPECT_EQ(LiveBlocks(), blocks0_);
}

TEST_F(Netz, ClearingRunsInEitherDirectionFreesAtTheLastCell) {
  // Fills the whole tile at (64, 96): the low five bits of i are the column, the rest is the row.
  // For example, i = 33 is the cell (65, 97).
  for (int i = 0; i < 1024; i++) SetNetz(64 + (i & 31), 96 + (i >> 5), 0, 0x0001);
  for (int i = 0; i < 1023; i++) ASSERT_EQ(ClrNetz(64 + (i & 31), 96 + (i >> 5), 0), 1) << i;
  EXPECT_EQ(ClrNetz(64 + 31, 96 + 31, 0), 0);
  for (int i = 0; i < 1024; i++) SetNetz(64 + (i & 31), 96 + (i >> 5), 0, 0x0001);
  // The same from the other end. Whichever cell is left over, first or last, the tile must stay
  // until that one is cleared.
  for (int i = 1023; i > 0; i--) ASSERT_EQ(ClrNetz(64 + (i & 31), 96 + (i >> 5), 0), 1) << i;
  EXPECT_EQ(ClrNetz(64, 96, 0), 0);
  EXPECT_EQ(NetzIsEmpty(), 1);
}

TEST_F(Netz, BlockBordersAndLevels) {
  // x 32767 and 32768 of one row lie in different blocks.
  SetNetz(32767, 10, 0, 0x0001);
  SetNetz(32768, 10, 0, 0x0002);
  EXPECT_EQ(Tiles(), 2);
  EXPECT_EQ(LiveBlocks(), blocks0_ + 2 + 1);  // two blocks, their tiles from one slab
  // The same x and y on levels 0 and -4: one block slot (of the block that x 32767 lies in), two tiles.
  SetNetz(5, 5, 0, 0x0003);
  SetNetz(5, 5, -4, 0x0004);
  EXPECT_EQ(Tiles(), 4);
  // The two new tiles fit into the block and the slab that are there already, so nothing more is
  // allocated.
  EXPECT_EQ(LiveBlocks(), blocks0_ + 2 + 1);
  static const struct { int x, y, z; CellCode code; } kCells[] = {
      {32767, 10, 0, 0x0001}, {32768, 10, 0, 0x0002}, {5, 5, 0, 0x0003}, {5, 5, -4, 0x0004},
      {5, 5, -1, CC_EMPTY},   {5, 5, -3, CC_EMPTY},   {32766, 10, 0, CC_EMPTY},
  };
  // The cells expected to be empty are neighbours in x or level of filled ones, so a mixed-up
  // index would show.
  for (const auto& c : kCells) EXPECT_EQ(GetNetz(c.x, c.y, c.z), c.code) << c.x << "," << c.y << "," << c.z;
}

TEST_F(Netz, CornersOfTheRasterAndOutside) {
  static const struct { int x, y, z; } kCorners[] = {
      {0, 0, 0}, {65535, 0, 0}, {0, 65535, -4}, {65535, 65535, -4}, {31, 31, -2}, {32, 32, -3},
  };
  CellCode code = 0x0100;
  // Each position gets its own code, so two positions that fell on the same cell would be noticed
  // when they are read back.
  for (const auto& c : kCorners) EXPECT_EQ(SetNetz(c.x, c.y, c.z, code++), 1);
  code = 0x0100;
  for (const auto& c : kCorners) {
    EXPECT_EQ(GetNetz(c.x, c.y, c.z), code);
    EXPECT_EQ(GetNetzChecked(c.x, c.y, c.z), code);
    ASSERT_NE(GetNetzPtr(c.x, c.y, c.z), nullptr);
    EXPECT_EQ(*GetNetzPtr(c.x, c.y, c.z), code++);
  }
  // One step beyond each side of the raster, including the levels: 0 is the top one and -4 the
  // lowest.
  static const struct { int x, y, z; } kOutside[] = {{-1, 0, 0}, {65536, 0, 0}, {0, 65536, 0}, {0, -1, 0},
                                                     {0, 0, 1},  {0, 0, -5},    {65536, 65536, 0}};
  for (const auto& c : kOutside) {
    // The writer answers 0 and both readers answer empty, so callers may ask for neighbours past
    // the edge without checking first.
    EXPECT_EQ(SetNetz(c.x, c.y, c.z, 0x0001), 0);
    EXPECT_EQ(GetNetzChecked(c.x, c.y, c.z), CC_EMPTY);
    EXPECT_EQ(GetNetz(c.x, c.y, c.z), CC_EMPTY);
    EXPECT_EQ(GetNetzPtr(c.x, c.y, c.z), nullptr);
  }
  EXPECT_NE(GetNetzPtr(1, 0, 0), nullptr) << "an empty cell of a tile has an address";
  EXPECT_EQ(GetNetzPtr(100, 0, 0), nullptr) << "a cell without a tile has none";
}

TEST_F(Netz, PointerWritesAreSeen) {
  SetNetz(3, 4, 0, 0x0001);
  // The pointer leads into the tile itself and not to a copy, so a write through it changes the
  // raster at once. Cells with neighbouring x in a tile lie side by side in memory.
  CellCode* p = GetNetzPtr(3, 4, 0);
  ASSERT_NE(p, nullptr);
  *p = 0xBF07;
  EXPECT_EQ(GetNetz(3, 4, 0), 0xBF07);
  EXPECT_EQ(GetNetzPtr(4, 4, 0), p + 1);
}

// Each call reads one cell and moves x on. Where no tile exists, x jumps to the start of the next
// one: 0 to 32 to 64. The tile at 64 exists, so the next six calls go cell by cell to 70.
TEST_F(Netz, ScanJumpsOverAbsentTiles) {
  SetNetz(70, 3, 0, 0x0009);
  int x = 0;
  EXPECT_EQ(NetzScanCell(&x, 3, 0), CC_EMPTY);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(NetzScanCell(&x, 3, 0), CC_EMPTY);
  EXPECT_EQ(x, 64);
  for (int i = 0; i < 6; i++) EXPECT_EQ(NetzScanCell(&x, 3, 0), CC_EMPTY);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(NetzScanCell(&x, 3, 0), 0x0009);
  EXPECT_EQ(x, 71);
  x = 17;
  // The jump goes to the next multiple of 32 and not 32 cells onward, so 17 becomes 32. Level -1
  // has no tile here although level 0 has.
  EXPECT_EQ(NetzScanCell(&x, 3, -1), CC_EMPTY);
  EXPECT_EQ(x, 32);
  x = 65535;
  EXPECT_EQ(NetzScanCell(&x, 3, 0), CC_EMPTY);
  // Past the right edge x becomes 65536, which ends a loop that runs while x is inside the raster.
  EXPECT_EQ(x, 65536);
}

int gLevel[6];
// Reads the array without a range check, so NetzViewLevel has to turn down windows 6 and -1 before
// it asks.
int LevelOf(int w) { return gLevel[w]; }

TEST_F(Netz, ViewLevelLooksThroughSeeThroughCells) {
  NetzSetWinLevelHook(LevelOf);
  // The array outlives the test, so it is set in full here. Window 2 then looks at level -1 and
  // the others at level 0.
  for (int& l : gLevel) l = 0;
  gLevel[2] = -1;
  SetNetz(9, 9, 0, CC_SEE1);
  SetNetz(9, 9, -1, CC_SEE2);
  SetNetz(9, 9, -2, 0x0001);
  SetNetz(9, 9, -3, 0x0001);
  // The answer is the level of the window if the cell can be seen from there, otherwise -5, which
  // lies below the lowest level. Window 0 sees level -2 through the two see-through cells above
  // it, but -2 itself hides -3.
  static const struct { int w, z, want; } kCases[] = {
      {0, 0, 0},   {0, -1, 0},  {0, -2, 0},  {0, -3, -5},  // -2 blocks the view further down
      {2, -1, -1}, {2, -2, -1}, {2, 0, -5},               // above the window's level
      {6, 0, -5},  {-1, 0, -5},                            // no such window
  };
  for (const auto& c : kCases) EXPECT_EQ(NetzViewLevel(c.w, 9, 9, c.z), c.want) << c.w << " " << c.z;
  // With level -1 empty, the view from level 0 down to -2 is broken, although level 0 is still
  // see-through.
  ClrNetz(9, 9, -1);
  EXPECT_EQ(NetzViewLevel(0, 9, 9, -2), -5);  // an empty cell is not see-through
}

// Stands in for the train module. It knows marker 0xBF01 only, and the code it gives depends on x,
// so x 3 gives 0x0103 and a mixed-up cell would show.
CellCode UnderTrain(int x, int, int, CellCode marker) { return marker == 0xBF01 ? (CellCode)(0x0100 + x) : CC_EMPTY; }

TEST_F(Netz, CellCodeAsTheSymbolReallyThere) {
  // The flag bit is taken off by GetCellCode but stays in the raster, as the last check of this
  // test shows.
  SetNetz(1, 1, 0, 200 | CC_FLAG);
  SetNetz(2, 1, 0, CC_SEE1);
  SetNetz(3, 1, 0, 0xBF01);
  SetNetz(4, 1, 0, 0xD904);
  EXPECT_EQ(GetCellCode(1, 1, 0), 200);
  EXPECT_EQ(GetCellCode(2, 1, 0), CC_SEE1);
  EXPECT_EQ(GetCellCode(3, 1, 0), CC_EMPTY);  // no train module: no train holds the cell
  NetzSetZugCellHook(UnderTrain);
  EXPECT_EQ(GetCellCode(3, 1, 0), 0x0103);
  // With the hook set, a code that is not a train marker still comes back as it is.
  EXPECT_EQ(GetCellCode(4, 1, 0), 0xD904);
  EXPECT_EQ(GetNetz(1, 1, 0), 200 | CC_FLAG);
}

TEST_F(Netz, ExtentGrowsAndIsRecomputed) {
  EXPECT_EQ(UpdNetzExtent(NETZ_EXT_GROW, 65536, 0, 0), 2);
  // Growing takes any valid position, with no cell stored there. The two calls give x 90 to 100, y
  // 200 to 210 and levels -1 to 0.
  EXPECT_EQ(UpdNetzExtent(NETZ_EXT_GROW, 100, 200, -1), 0);
  EXPECT_EQ(UpdNetzExtent(NETZ_EXT_GROW, 90, 210, 0), 0);
  int a, b, c, d, e, f;
  ASSERT_EQ(GetLayoutExtent(&a, &b, &c, &d, &e, &f, 0), 0);
  EXPECT_EQ(std::make_tuple(a, b, c, d, e, f), std::make_tuple(90, 200, -1, 100, 210, 0));

  SetNetz(40, 1000, -3, 0x0001);
  SetNetz(45, 1001, -3, 0x0001);
  SetNetz(2000, 7, 0, 0x0001);
  SetNetz(33, 990, -2, 0x0001);  // inside the box of others: its tile is still scanned first or later
  // Works the box out from the stored cells. Its sides come from different ones: least x 33 from
  // the cell on level -2, least y 7 and greatest x 2000 from the one on level 0, greatest y 1001
  // from level -3.
  EXPECT_EQ(UpdNetzExtent(0, 0, 65535, 65535), 0);
  ASSERT_EQ(GetLayoutExtent(&a, &b, &c, &d, &e, &f, 0), 0);
  EXPECT_EQ(std::make_tuple(a, b, c, d, e, f), std::make_tuple(33, 7, -3, 2000, 1001, 0));
}

// A module with a box answers 0. The box lies on level -4, away from the cell used below.
int ObjBox(int* a, int* b, int* c, int* d, int* e, int* f) {
  *a = 5, *b = 6, *c = -4, *d = 7, *e = 8, *f = -4;
  return 0;
}

TEST_F(Netz, ExtentWithObjectsAsksTheirModules) {
  ModProcs rows[MOD_COUNT] = {};
  rows[MOD_LOG].extent = ObjBox;
  ModSetProcs(rows);
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  EXPECT_EQ(GetLayoutExtent(&a, &b, &c, &d, &e, &f, 0), 1);  // the raster alone is empty
  // The last argument adds the objects' box, so a layout without any track still has an extent.
  EXPECT_EQ(GetLayoutExtent(&a, &b, &c, &d, &e, &f, 1), 0);
  EXPECT_EQ(std::make_tuple(a, b, c, d, e, f), std::make_tuple(5, 6, -4, 7, 8, -4));
  UpdNetzExtent(NETZ_EXT_GROW, 100, 1, 0);
  EXPECT_EQ(GetLayoutExtent(&a, &b, &c, &d, &e, &f, 1), 0);
  // Each side is the wider of the two boxes. The raster's cell (100, 1, 0) sets the least y, the
  // greatest x and the top level; the object sets the rest.
  EXPECT_EQ(std::make_tuple(a, b, c, d, e, f), std::make_tuple(5, 1, -4, 100, 8, 0));
  // The Netz fixture does not touch the module table, and rows ends with this test, so it has to
  // be taken out here.
  ModSetProcs(nullptr);
}

// ---- positions in files ----

TEST(NetzXYZ, WrittenInTheNewestForm) {
  // These tests run without the Netz fixture, so they prepare the stream themselves.
  ASSERT_EQ(FileInit(), 0);
  // Seven bytes: x and y as 24 bits each, low byte first, then the level as a signed byte. The
  // writer checks no range; y 0x12345 lies outside the raster and is written as it is.
  static const struct { int x, y, z; Bytes bytes; } kCases[] = {
      {1, 2, -3, {0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0xFD}},
      {-1, -1, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
      {65535, 0x12345, -4, {0xFF, 0xFF, 0x00, 0x45, 0x23, 0x01, 0xFC}},
  };
  for (const auto& c : kCases) EXPECT_EQ(WriteWith([&] { return WriteXYZ(c.x, c.y, c.z); }), c.bytes);
}

TEST(NetzXYZ, ReadInTheFormOfEachVersion) {
  ASSERT_EQ(FileInit(), 0);
  // The width of the values depends on the file version, and the forms without a level read as
  // level 0. Answer 3 means out of range. The pair -1, -1 is let through as "no position", while
  // -2 is not. In the 16-bit forms 65535 stays 65535 and does not become -1.
  static const struct { uint16_t fv; Bytes bytes; int x, y, z, rc; } kCases[] = {
      {0x3862, ByteBuilder().Pos(5, 6, -4).b, 5, 6, -4, 0},
      {0x3862, ByteBuilder().Pos(-1, -1, 0).b, -1, -1, 0, 0},
      {0x3862, ByteBuilder().Pos(65536, 0, 0).b, 65536, 0, 0, 3},
      {0x3862, ByteBuilder().Pos(3, -2, 0).b, 3, -2, 0, 3},
      {0x3862, ByteBuilder().Pos(3, 4, -5).b, 3, 4, -5, 3},
      {0x3862, ByteBuilder().Pos(3, 4, 1).b, 3, 4, 1, 3},
      {0x3840, ByteBuilder().U16(65535).U16(7).U8(0xFC).b, 65535, 7, -4, 0},
      {0x3861, ByteBuilder().U16(1).U16(2).U8(0).b, 1, 2, 0, 0},
      {0x383C, ByteBuilder().U32(3).U32(4).U32(-2).b, 3, 4, -2, 0},
      {0x383F, ByteBuilder().U32(70000).U32(4).U32(0).b, 70000, 4, 0, 3},
      {0x383F, ByteBuilder().U32(-1).U32(-1).U32(0).b, -1, -1, 0, 0},
      {0x3835, ByteBuilder().U32(8).U32(9).b, 8, 9, 0, 0},
      {0x3834, ByteBuilder().U16(10).U16(11).b, 10, 11, 0, 0},
      {0x3400, ByteBuilder().U16(65535).U16(65535).b, 65535, 65535, 0, 0},
  };
  for (const auto& c : kCases) {
    // Marks that differ from every expected value. The outs are compared for refused positions
    // too, since the reader fills them before it refuses.
    int x = 99, y = 99, z = 99;
    EXPECT_EQ(ReadWith(c.bytes, [&] { return ReadXYZ(&x, &y, &z, c.fv); }), c.rc) << std::hex << c.fv;
    EXPECT_EQ(std::make_tuple(x, y, z), std::make_tuple(c.x, c.y, c.z)) << std::hex << c.fv;
  }
  int x, y, z;
  // Four of the seven bytes are present. A short file answers 1, which tells it apart from the 3
  // of a bad value.
  EXPECT_EQ(ReadWith(Bytes{1, 0, 0, 2}, [&] { return ReadXYZ(&x, &y, &z, 0x3862); }), 1);  // end of file
}

// ---- the chunk ----

Bytes Header(uint32_t tiles) { return ByteBuilder().Tag("NETZ").Tag("QU32").U32(32).U32(32).U32(5).U32(tiles).b; }

// An empty result means that the scratch file could not be opened, since even an empty raster
// saves a header.
Bytes Saved(int* rc = nullptr) { return WriteWith(SaveNetz, rc); }

// Answers the loader's code, or -100 if the scratch file could not be opened.
int Load(const Bytes& b, uint16_t fv = FV_NOW) { return ReadWith(b, [&] { return LoadNetz(fv); }); }

TEST_F(Netz, EmptyRasterSavesHeaderOnly) {
  int rc = -1;
  EXPECT_EQ(Saved(&rc), Header(0));
  EXPECT_EQ(rc, 0);
  // A chunk without tiles is valid. The load still sets NetzTilesChanged, though the raster was
  // empty before and after.
  EXPECT_EQ(Load(Header(0)), 0);
  EXPECT_EQ(NetzIsEmpty(), 1);
  EXPECT_EQ(NetzTilesChanged, 1);
}

TEST_F(Netz, GoldenTileBytes) {
  // 225 empty cells, one code, the rest empty.
  SetNetz(225 & 31, 225 >> 5, 0, 0x1234);
  // A byte below 32 is followed by a code for that many cells plus one; a byte from 32 up stands
  // for that number less 31 empty cells, so at most 224. Here 225 empty cells take 0xFF and 0x20.
  // After the single code 798 are left: three times 224 and 126, written as 126 + 31 = 0x9D.
  Bytes want = ByteBuilder().Raw(Header(1)).Pos(0, 0, 0).Raw({0xFF, 0x20, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x9D}).b;
  EXPECT_EQ(Saved(), want);
  NetzClear();

  // 33 equal codes (across the end of the first row), the rest empty.
  for (int i = 0; i < 33; i++) SetNetz(i & 31, i >> 5, 0, 0x0001);
  // A run of codes holds at most 32 cells, so 33 take 0x1F and 0x00, each with its code. The run
  // goes on across the row end, because cells are coded in one sequence through the tile. The
  // other 991 are four times 224 and 95, and 95 + 31 is 0x7E.
  want = ByteBuilder().Raw(Header(1)).Pos(0, 0, 0).Raw({0x1F, 0x01, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E}).b;
  EXPECT_EQ(Saved(), want);
  NetzClear();

  // Mixed runs on level -1: 3 straights, a see-through cell, 2 straights, 26 empty, a switch, the rest empty.
  const int x0 = 32, y0 = 64;
  const CellCode row[6] = {0x0000, 0x0000, 0x0000, CC_SEE1, 0x0000, 0x0000};
  for (int i = 0; i < 6; i++) SetNetz(x0 + i, y0, -1, row[i]);
  SetNetz(x0, y0 + 1, -1, 0x0036);
  // The 26 empty cells up to the end of the first row are one byte, 26 + 31 = 0x39. The
  // see-through cell breaks the run of straights into 3 and 2, since only equal codes are joined.
  want = ByteBuilder()
             .Raw(Header(1))
             .Pos(32, 64, -1)
             .Raw({0x02, 0x00, 0x00, 0x00, 0x01, 0xC0, 0x01, 0x00, 0x00, 0x39, 0x00, 0x36, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                   0x7E})
             .b;
  EXPECT_EQ(Saved(), want);
  Bytes again = want;
  NetzClear();
  EXPECT_EQ(Load(again), 0);
  EXPECT_EQ(GetNetz(x0 + 3, y0, -1), CC_SEE1);
  EXPECT_EQ(GetNetz(x0, y0 + 1, -1), 0x0036);
  // Saving the loaded raster gives the same bytes, so nothing was lost or added on the way.
  EXPECT_EQ(Saved(), want);
}

TEST_F(Netz, TrainMarkersAreSavedAsTheCodeUnderTheTrain) {
  NetzSetZugCellHook(UnderTrain);
  SetNetz(2, 0, 0, 0xBF01);
  SetNetz(3, 0, 0, 0xBF02);  // a marker with nothing under it saves as empty
  // 2 empty (0x21), 0x0102 once, then 1021 empty: 224 x 4 = 896, 125 -> 125 + 31 = 156.
  Bytes want = ByteBuilder().Raw(Header(1)).Pos(0, 0, 0).Raw({0x21, 0x00, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 156}).b;
  // The hook is asked while the tile is coded, so the file holds the track under the train and no
  // marker.
  EXPECT_EQ(Saved(), want);
  EXPECT_EQ(GetNetz(2, 0, 0), 0xBF01) << "the raster itself keeps the marker";

  // A train on a run of the code under it does not break the run.
  SetNetz(1, 0, 0, 0x0102);
  SetNetz(3, 0, 0, 0x0102);
  SetNetz(4, 0, 0, 0xBF01);  // 0x0104: ends the run
  want = ByteBuilder().Raw(Header(1)).Pos(0, 0, 0).Raw({0x20, 0x02, 0x02, 0x01, 0x00, 0x04, 0x01, 0xFF, 0xFF, 0xFF,
                                                        0xFF, 154}).b;
  // Runs are formed from the codes after the hook has been asked: x 1 to 3 hold 0x0102, a marker
  // and 0x0102, and become one run of three. The marker at x 4 stands for 0x0104 and starts a run
  // of its own. The last byte is 123 + 31 = 154.
  EXPECT_EQ(Saved(), want);
}

TEST_F(Netz, TilesFreedInAnyOrderGiveTheirMemoryBack) {
  // Enough tiles for several slabs; freed in a scrambled order, then made again into the gaps.
  std::vector<int> order(300);
  for (int i = 0; i < 300; i++) order[i] = i;
  // A fixed seed, so that a failure can be repeated with the same order.
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  // The second round starts from whatever the first left behind in the allocator.
  for (int round = 0; round < 2; round++) {
    // One cell per tile, spread over the five levels, so each clear below frees its tile and
    // answers 0.
    for (int i : order) ASSERT_EQ(SetNetz(32 * i, 64, -(i % 5), (CellCode)i), 1);
    EXPECT_EQ(Tiles(), 300);
    for (int k = 0; k < 150; k++) ASSERT_EQ(ClrNetz(32 * order[k], 64, -(order[k] % 5)), 0);
    for (int k = 0; k < 150; k++) ASSERT_EQ(SetNetz(32 * order[k], 64, -(order[k] % 5), 1), 1);
    // Tiles that were freed and made again hold 1; the others must still hold their own number,
    // untouched by the reuse beside them.
    for (int i = 0; i < 300; i++) ASSERT_EQ(GetNetz(32 * i, 64, -(i % 5)), std::find(order.begin(), order.begin() + 150, i) != order.begin() + 150 ? 1 : i);
    for (int i = 299; i >= 0; i--) ASSERT_EQ(ClrNetz(32 * i, 64, -(i % 5)), 0);
    EXPECT_EQ(Tiles(), 0);
    EXPECT_EQ(LiveBlocks(), blocks0_) << "round " << round;
  }
}

// Freed tiles' memory is used again: a tile made from it, by a cell stored or by a load, must not show
// the codes of the tiles that were there before.
TEST_F(Netz, TilesMadeAgainFromFreedMemoryStartEmpty) {
  const int kTiles = 200;  // several slabs
  // Every cell of every tile gets a code, so anything left in reused memory would be visible
  // wherever it lies.
  auto fillAll = [&] {
    for (int t = 0; t < kTiles; t++)
      for (int i = 0; i < 1024; i++) ASSERT_EQ(SetNetz(32 * t + (i & 31), 96 + (i >> 5), 0, 0x0123), 1);
  };
  // Expects just the sixth cell of each tile to be filled. The tile count is passed in because the
  // last check runs beside further tiles.
  auto expectOneCellEach = [&](const char* how, int tiles) {
    EXPECT_EQ(Tiles(), tiles) << how;
    for (int t = 0; t < kTiles; t++)
      for (int i = 0; i < 1024; i++)
        ASSERT_EQ(GetNetz(32 * t + (i & 31), 96 + (i >> 5), 0), i == 5 ? 0x0007 : CC_EMPTY) << how << " " << t;
  };
  fillAll();
  NetzClear();
  EXPECT_EQ(LiveBlocks(), blocks0_) << "memory kept for reuse is not counted live";
  for (int t = 0; t < kTiles; t++) ASSERT_EQ(SetNetz(32 * t + 5, 96, 0, 0x0007), 1);
  expectOneCellEach("stored", kTiles);

  ByteBuilder chunk;
  chunk.Raw(Header(kTiles));
  // Five empty cells (5 + 31), one code 0x0007, then the remaining 1018 as four times 224 and 122,
  // and 122 + 31 is 0x99.
  for (int t = 0; t < kTiles; t++) chunk.Pos(32 * t, 96, 0).Raw({5 + 31, 0x00, 0x07, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x99});
  fillAll();
  NetzClear();
  fillAll();  // the load reads beside these tiles, then frees them: its own come from the first ones
  ASSERT_EQ(Load(chunk.b), 0);
  expectOneCellEach("loaded", kTiles);
  // Tiles made now take the memory the replaced raster gave up, and only that.
  for (int t = 0; t < kTiles; t++)
    for (int i = 0; i < 1024; i += 7) ASSERT_EQ(SetNetz(32 * t + (i & 31), 2048 + (i >> 5), -1, 0x0321), 1);
  // The new tiles lie on level -1 at other rows. If one of them shared memory with a loaded tile,
  // its codes would show up in this check.
  expectOneCellEach("loaded, with more tiles made", 2 * kTiles);
  NetzClear();
  NetzReleasePool();
  EXPECT_EQ(LiveBlocks(), blocks0_);
}

/** A decoder written from the format, apart from the loader: every cell of a saved chunk. */
typedef std::map<std::tuple<int, int, int>, CellCode> CellMap;
// Answers false if the file ends too early, the tiles are out of order or bytes are left over. The
// header values are read but not compared, because GoldenTileBytes covers them. Only filled cells
// go into the map.
bool ReferenceDecode(const Bytes& f, CellMap* out) {
  size_t p = 0;
  auto u8 = [&](unsigned* v) { if (p + 1 > f.size()) return false; *v = f[p++]; return true; };
  auto u16 = [&](unsigned* v) { unsigned lo, hi; if (!u8(&lo) || !u8(&hi)) return false; *v = lo | hi << 8; return true; };
  auto u32 = [&](unsigned* v) { unsigned lo, hi; if (!u16(&lo) || !u16(&hi)) return false; *v = lo | hi << 16; return true; };
  unsigned tag, sub, w, h, l, n;
  if (!u32(&tag) || !u32(&sub) || !u32(&w) || !u32(&h) || !u32(&l) || !u32(&n)) return false;
  // Level -10 lies below any real one, so the first tile passes the order check.
  std::tuple<int, int, int> last(-10, -1, -1);  // (z, y, x) of the tile before: the order must rise
  for (unsigned k = 0; k < n; k++) {
    unsigned x, xh, y, yh, z;
    if (!u16(&x) || !u8(&xh) || !u16(&y) || !u8(&yh) || !u8(&z)) return false;
    int zz = (int8_t)z;
    std::tuple<int, int, int> key(zz, (int)y, (int)x);
    // Strictly rising by level, then y, then x, so a tile that appears twice fails as well.
    if (!(last < key)) return false;
    last = key;
    for (int i = 0; i < 1024;) {
      unsigned r, code = CC_EMPTY;
      if (!u8(&r)) return false;
      int cnt = r >= 32 ? (int)r - 31 : (int)r + 1;
      if (r < 32 && !u16(&code)) return false;
      for (int j = 0; j < cnt && i < 1024; j++, i++)
        if (code != CC_EMPTY) (*out)[std::make_tuple((int)x + (i & 31), (int)y + (i >> 5), zz)] = (CellCode)code;
    }
  }
  // Every byte must have been used; a file with anything after the last tile is refused.
  return p == f.size();
}

TEST_F(Netz, CodedChunkWithEscapesAndStreamRunsLoadsBack) {
  // Codes whose bytes are the coded stream's escapes, long empty stretches the stream writes as runs of
  // its own, and enough tiles that the runs of cells straddle the reader's 16 KB buffers.
  std::mt19937 rng(777);
  const CellCode kCodes[] = {0x00C5, 0xC5B5, 0x10B5, 0xB5C5, 0x0000, 0x0036};
  CellMap model;
  for (int t = 0; t < 400; t++) {
    const int tx = (int)(rng() % 2048), ty = (int)(rng() % 2048), z = -(int)(rng() % 5);
    for (int i = (int)(rng() % 900); i < 1024;) {
      const int run = 1 + (int)(rng() % 40);
      const CellCode c = rng() % 4 == 0 ? (CellCode)CC_EMPTY : kCodes[rng() % 6];
      for (int j = 0; j < run && i < 1024; j++, i++) {
        const int x = tx * 32 + (i & 31), y = ty * 32 + (i >> 5);
        if (c == CC_EMPTY) {
          // The answer is ignored: the cell may be empty already or have no tile. The clear
          // matters where a tile position is drawn twice, so that raster and model stay alike.
          ClrNetz(x, y, z);
          model.erase(std::make_tuple(x, y, z));
        } else {
          ASSERT_EQ(SetNetz(x, y, z, c), 1);
          model[std::make_tuple(x, y, z)] = c;
        }
      }
    }
  }
  // Counted and not taken as 400, since two draws can hit the same tile and a draw may leave no
  // filled cell.
  const int tiles = Tiles();
  const std::wstring path = ScratchPath(L"coded.bin");
  ASSERT_EQ(FileOpenWrite(path.c_str(), 0, DIR_AS_GIVEN), 0);
  // Coding is switched on after the open and before the first byte is saved. WriteWith is not used
  // here because it stays in raw mode.
  ASSERT_EQ(FileCodedWrite(), 0);
  ASSERT_EQ(SaveNetz(), 0);
  ASSERT_EQ(FileCloseWrite(), 0);
  // Makes sure that the file is long enough to cross the reader's buffer several times; otherwise
  // the test would prove little.
  EXPECT_GT(ReadFileBytes(path).size(), 3u * 16384);
  NetzClear();
  ASSERT_EQ(FileOpenRead(path.c_str(), 0, DIR_AS_GIVEN), 0);
  // Must come after the open and before the load, as on the writing side.
  FileCodedRead();
  EXPECT_EQ(LoadNetz(FV_NOW), 0);
  FileCloseRead();
  DeleteFileW(path.c_str());
  EXPECT_EQ(Tiles(), tiles);
  // Mismatches are counted, so a broken load gives one failure and not thousands.
  long long wrong = 0;
  for (const auto& m : model) wrong += GetNetz(std::get<0>(m.first), std::get<1>(m.first), std::get<2>(m.first)) != m.second;
  EXPECT_EQ(wrong, 0);
}

TEST_F(Netz, RandomTilesRoundTrip) {
  std::mt19937 rng(12345);
  const CellCode kCodes[] = {0x0000, 0x0001, 0x0036, CC_SEE1, 0xD904, 0x3201, 0x4005};
  CellMap model;
  for (int t = 0; t < 150; t++) {
    int tx = (int)(rng() % 2048), ty = (int)(rng() % 2048), z = -(int)(rng() % 5);
    // Every seventh tile goes to column 1023 or 1024, which start at x 32736 and 32768, on the two
    // sides of the block border.
    if (t % 7 == 0) tx = 1023 + (t & 1);  // both sides of a block border
    for (int i = 0; i < 1024;) {
      // About a quarter of the runs may reach 300 cells, longer than one byte can hold for codes
      // (32) or for empty cells (224), so both kinds of split occur.
      int run = 1 + (int)(rng() % (rng() % 4 == 0 ? 300 : 40));
      CellCode c = rng() % 3 == 0 ? (CellCode)CC_EMPTY : kCodes[rng() % 7];
      for (int j = 0; j < run && i < 1024; j++, i++) {
        int x = tx * 32 + (i & 31), y = ty * 32 + (i >> 5);
        if (c == CC_EMPTY) {
          ClrNetz(x, y, z);
          model.erase(std::make_tuple(x, y, z));
        } else {
          ASSERT_EQ(SetNetz(x, y, z, c), 1);
          model[std::make_tuple(x, y, z)] = c;
        }
      }
    }
  }
  Bytes saved = Saved();
  CellMap decoded;
  // Checking the file with a separate decoder keeps an error that saver and loader share from
  // cancelling itself out.
  ASSERT_TRUE(ReferenceDecode(saved, &decoded));
  EXPECT_TRUE(decoded == model);

  int tiles = Tiles();
  int e[6];
  // The extent is found here by scanning the cells. After the load it is read without a scan, so
  // the loader must have worked it out itself.
  ASSERT_EQ(UpdNetzExtent(0, 0, 65535, 65535), 0);
  ASSERT_EQ(GetLayoutExtent(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], 0), 0);
  NetzClear();
  ASSERT_EQ(Load(saved), 0);
  EXPECT_EQ(Tiles(), tiles);
  for (const auto& kv : model)
    ASSERT_EQ(GetNetz(std::get<0>(kv.first), std::get<1>(kv.first), std::get<2>(kv.first)), kv.second);
  // Equal bytes although the tiles were first made in random order: the order in the file depends
  // on position alone.
  EXPECT_EQ(Saved(), saved);
  int got[6];
  ASSERT_EQ(GetLayoutExtent(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5], 0), 0);
  EXPECT_TRUE(std::equal(e, e + 6, got)) << "the extent a load finds is the one a scan finds";
}

TEST_F(Netz, DamagedChunksLeaveThePreviousRaster) {
  // One full row of code 0x0001, then 992 empty cells: four times 224 and 96, and 96 + 31 is 0x7F.
  Bytes tile = ByteBuilder().Pos(32, 32, 0).Raw({0x1F, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E + 1}).b;
  Bytes good = ByteBuilder().Raw(Header(1)).Raw(tile).b;
  // Answer 3 stands for a value that cannot be right and 1 for a file that ends too soon. One
  // level has 2048 x 2048 = 4194304 tiles, hence the limit for the count. Of the overlong runs,
  // the empty one adds up to 1120 cells and the other to 991 + 32 + 2 = 1025, both above 1024.
  static const struct { const char* what; Bytes bytes; int rc; } kCases[] = {
      {"tag", ByteBuilder().Tag("NETY").Tag("QU32").U32(32).U32(32).U32(5).U32(0).b, 3},
      {"sub-tag", ByteBuilder().Tag("NETZ").Tag("QUAD").U32(32).U32(32).U32(5).U32(0).b, 3},
      {"width", ByteBuilder().Tag("NETZ").Tag("QU32").U32(64).U32(32).U32(5).U32(0).b, 3},
      {"levels", ByteBuilder().Tag("NETZ").Tag("QU32").U32(32).U32(32).U32(4).U32(0).b, 3},
      {"count beyond the raster", Header(5u * 4194304u + 1u), 3},
      {"x not on a tile", ByteBuilder().Raw(Header(1)).Pos(33, 0, 0).Raw({0xFF}).b, 3},
      {"x beyond the raster", ByteBuilder().Raw(Header(1)).Pos(65536, 0, 0).Raw({0xFF}).b, 3},
      {"no position", ByteBuilder().Raw(Header(1)).Pos(-1, -1, 0).Raw({0xFF}).b, 3},
      {"level", ByteBuilder().Raw(Header(1)).Pos(0, 0, -5).Raw({0xFF}).b, 3},
      {"empty run past the tile", ByteBuilder().Raw(Header(1)).Pos(0, 0, 0).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).b, 3},
      {"code run past the tile",
       ByteBuilder().Raw(Header(1)).Pos(0, 0, 0).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x1F, 1, 0, 0x01, 1, 0}).b, 3},
      {"count above the tiles present", ByteBuilder().Raw(Header(2)).Raw(tile).b, 1},
  };
  for (const auto& c : kCases) {
    SetNetz(7, 7, 0, 0x0042);
    // Taken after the cell is stored, so any tile that a failed load had begun must be freed again
    // to match.
    int32_t blocks = LiveBlocks();
    NetzTilesChanged = 0;
    EXPECT_EQ(Load(c.bytes), c.rc) << c.what;
    EXPECT_EQ(GetNetz(7, 7, 0), 0x0042) << c.what;
    EXPECT_EQ(GetNetz(32, 32, 0), CC_EMPTY) << c.what;
    EXPECT_EQ(Tiles(), 1) << c.what;
    EXPECT_EQ(LiveBlocks(), blocks) << c.what;
    EXPECT_EQ(NetzTilesChanged, 0) << c.what;
  }
  // Every cut of a good chunk fails, and leaves the raster as it was.
  for (size_t n = 0; n < good.size(); n++) {
    Bytes cut(good.begin(), good.begin() + n);
    EXPECT_NE(Load(cut), 0) << n;
    EXPECT_EQ(Tiles(), 1);
  }
  // The whole chunk must load, which shows that the cuts failed for being short and not for some
  // other reason.
  EXPECT_EQ(Load(good), 0);
  EXPECT_EQ(GetNetz(7, 7, 0), CC_EMPTY) << "a good load replaces the raster";
  EXPECT_EQ(GetNetz(32, 32, 0), 0x0001);
  EXPECT_EQ(GetNetz(63, 63, 0), CC_EMPTY);
}

TEST_F(Netz, OldFormHeadersAreChecked) {
  // What is accepted depends on the file version passed in, so the same marker or tag can be right
  // in one version and wrong in another. The last argument of each case is the expected answer.
  static const struct { const char* what; uint16_t fv; Bytes bytes; int rc; } kCases[] = {
      {"old tag N Z", 0x3400, ByteBuilder().U16(0x5A4E).U32(0).U8(1).b, 3},
      {"marker 255 before 0x3500", 0x3400, ByteBuilder().U16(0x504E).U32(0).U8(255).b, 3},
      {"no marker 255 from 0x3835", 0x3836, ByteBuilder().Tag("NETZ").U32(0).U8(1).b, 3},
      {"u32 tag from 0x3835", 0x3836, ByteBuilder().U16(0x504E).U32(0).U8(255).b, 3},
      {"flat words beyond the blocks", 0x3400, ByteBuilder().U16(0x504E).U32(16385).U8(1).b, 3},
      {"flat blocks beyond the words", 0x3400, ByteBuilder().U16(0x504E).U32(3).U8(2).b, 3},
      {"flat, no words", 0x3400, ByteBuilder().U16(0x504E).U32(0).U8(0).b, 0},
      {"quad size", 0x3840, ByteBuilder().Tag("NETZ").Tag("QUAD").U32(32).U32(32).U32(5).U32(0).b, 3},
      {"quad levels", 0x3840, ByteBuilder().Tag("NETZ").Tag("QUAD").U32(64).U32(64).U32(4).U32(0).b, 3},
      {"quad count beyond the raster", 0x3840,
       ByteBuilder().Tag("NETZ").Tag("QUAD").U32(64).U32(64).U32(5).U32(5u * 1024u * 1024u + 1u).b, 3},
      {"quad tile off its grid", 0x3840,
       ByteBuilder().Tag("NETZ").Tag("QUAD").U32(64).U32(64).U32(5).U32(1).U16(32).U16(0).U8(0).b, 3},
      {"quad skip past the tile", 0x3840,
       ByteBuilder().Tag("NETZ").Tag("QUAD").U32(64).U32(64).U32(5).U32(1).U16(0).U16(0).U8(0).U16(0x8001).U16(0x80FF)
           .U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF)
           .U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).U16(0x80FF).b, 3},
      {"old QU sub-tag", 0x3836, ByteBuilder().Tag("NETZ").U32(0).U8(255).U16(0x5552).b, 3},
  };
  for (const auto& c : kCases) {
    SetNetz(7, 7, 0, 0x0042);
    EXPECT_EQ(Load(c.bytes, c.fv), c.rc) << c.what;
    // The flat form without words is valid and replaces the raster, so the old cell is looked for
    // only after a refusal.
    if (c.rc) {
      EXPECT_EQ(GetNetz(7, 7, 0), 0x0042) << c.what;
    }
  }
}

/** The fixture file of an old raster form from tests/data/network. */
Bytes Fixture(const char* name) {
  // The folder comes from the environment. If it is not set, the check fails but the function goes
  // on, and the caller must test for empty bytes.
  const char* dir = getenv("ZORV_TEST_DATA");
  EXPECT_NE(dir, nullptr);
  std::string path = std::string(dir ? dir : "") + "\\network\\" + name;
  // Widens the path byte by byte, which is right for plain ASCII paths only.
  return ReadFileBytes(std::wstring(path.begin(), path.end()));
}

TEST_F(Netz, OldFormsFromFixtures) {
  struct Cell { int x, y, z; CellCode code; };
  // The loader turns old codes into the present ones: old 9 becomes 0x0001 in both forms that use
  // it. The tile count is that of the raster after the load, in 32 x 32 tiles. One old tile of 64
  // x 64 can therefore become several, as in the last case, where its first and last cells lie in
  // different tiles.
  static const struct { const char* file; uint16_t fv; int tiles; std::vector<Cell> cells; } kCases[] = {
      // Flat form: old codes 9, a zero word (skip one), 210, 0x800 + 30, eight skips of 256 (wrapping
      // to the next row at x 4), 24, 696.
      {"netz_3400_flat.bin", 0x3400, 1,
       {{0, 0, 0, 0x0001}, {1, 0, 0, CC_EMPTY}, {2, 0, 0, 0x1220}, {3, 0, 0, 0x402A}, {4, 1, 0, 0x0002},
        {5, 1, 0, 0xCD04}, {4, 0, 0, CC_EMPTY}}},
      // 64 x 64 tiles with u16 sub-tag and count: old 9 at (64, 128), old 12 after a skip of 256;
      // at (0, 0): a zero word, an empty word, old 715.
      {"netz_3500_quad.bin", 0x3500, 2,
       {{64, 128, 0, 0x0001}, {65, 132, 0, 0x0008}, {0, 0, 0, CC_EMPTY}, {2, 0, 0, 0xD10A}}},
      // u32 tag, word count and 255, then the u16 sub-tag; codes 0xCDB6, kind 290, user symbol 0xE048.
      {"netz_3836_quad.bin", 0x3836, 1, {{128, 64, 0, 0xCDB3}, {129, 64, 0, 0x018A}, {130, 64, 0, 0xD95A}}},
      // u32 "QUAD" with u16 sizes and level count; position with z -2; kind 291.
      {"netz_383c_quad.bin", 0x383C, 1, {{0, 64, -2, 0x018B}, {1, 64, -2, CC_EMPTY}}},
      // u32 sizes; the tile in the last corner of level -4; a user symbol, then a code in its last cell.
      {"netz_3840_quad.bin", 0x3840, 2, {{65472, 65472, -4, 0xD95A}, {65535, 65535, -4, 0x0005}}},
  };
  for (const auto& c : kCases) {
    NetzClear();
    Bytes b = Fixture(c.file);
    // Stops at a missing or unreadable fixture, before the loader's answer could be mistaken for a
    // fault in the form.
    ASSERT_FALSE(b.empty()) << c.file;
    EXPECT_EQ(Load(b, c.fv), 0) << c.file;
    EXPECT_EQ(Tiles(), c.tiles) << c.file;
    for (const Cell& cell : c.cells) EXPECT_EQ(GetNetz(cell.x, cell.y, cell.z), cell.code) << c.file << " " << cell.x;
  }
  int a, b, cz, d, e, f;
  // Describes the last fixture, whose two filled cells are opposite corners of one old tile on
  // level -4.
  ASSERT_EQ(GetLayoutExtent(&a, &b, &cz, &d, &e, &f, 0), 0);  // recomputed after the load
  EXPECT_EQ(std::make_tuple(a, b, cz, d, e, f), std::make_tuple(65472, 65472, -4, 65535, 65535, -4));
}

}  // namespace
