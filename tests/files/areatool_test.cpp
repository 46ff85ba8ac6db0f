// The area tools: line walks with their pieces, the erase type, random scatter, code replacement, variants.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "files/areatool.h"
#include "files/netfile_fix.h"
#include "platform/nu.h"
#include "ui/infobox.h"
#include "ui/wndslots.h"

namespace {

typedef std::tuple<int, int, int> Cell;
typedef std::map<Cell, CellCode> Cells;

/** Every non-empty cell of the box at level z. */
Cells Snapshot(int x1, int y1, int x2, int y2, int z = 0) {
  Cells out;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++)
      if (GetNetz(x, y, z) != CC_EMPTY) out[Cell(x, y, z)] = GetNetz(x, y, z);
  return out;
}

class AreaTool : public ::testing::Test {
 protected:
  // The tools' progress boxes stand on a main window, as in the program.
  static void SetUpTestSuite() {
    saved_ = hMainWnd;
    hMainWnd = NuCreateWindowEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  }
  static void TearDownTestSuite() {
    NuDestroyWindow(hMainWnd);
    hMainWnd = saved_;
  }
  void SetUp() override {
    ASSERT_NE(hMainWnd, nullptr);
    NewLayout();
    ClearModified();
  }
  void TearDown() override {
    EXPECT_EQ(InfoBoxLevel(), -1);  // every box closed again
    SetRandomSeed(-1);
    NewLayout();
  }
  static HWND saved_;
};
HWND AreaTool::saved_ = nullptr;

// Golden walks: every cell the line writes, and nothing else near it.
TEST_F(AreaTool, LineWalksGiveTheirPieces) {
  const struct {
    int x1, y1, x2, y2, width, type, rc;
    Cells cells;
  } kCases[] = {
      // T0 along x: five straight pieces.
      {10, 10, 14, 10, 1, 1, 0,
       {{{10, 10, 0}, 0x1000}, {{11, 10, 0}, 0x1000}, {{12, 10, 0}, 0x1000}, {{13, 10, 0}, 0x1000},
        {{14, 10, 0}, 0x1000}}},
      // Flat going down: straight, transition before the step, diagonal, transition after it.
      {10, 10, 13, 12, 1, 1, 0,
       {{{10, 10, 0}, 0x1000}, {{11, 10, 0}, 0x101C}, {{12, 11, 0}, 0x1002}, {{13, 12, 0}, 0x101E}}},
      // Equal differences walk flat and end one row short of the end point.
      {0, 0, 3, 3, 1, 1, 0,
       {{{0, 0, 0}, 0x1000}, {{1, 0, 0}, 0x101C}, {{2, 1, 0}, 0x1002}, {{3, 2, 0}, 0x101E}}},
      // The same drawn backwards: the end points are swapped first.
      {13, 12, 10, 10, 1, 1, 0,
       {{{10, 10, 0}, 0x1000}, {{11, 10, 0}, 0x101C}, {{12, 11, 0}, 0x1002}, {{13, 12, 0}, 0x101E}}},
      // Steep going right: straight along y, transitions 8 (before) and 9 (after).
      {10, 10, 11, 13, 1, 1, 0,
       {{{10, 10, 0}, 0x1001}, {{10, 11, 0}, 0x101A}, {{11, 12, 0}, 0x1018}, {{11, 13, 0}, 0x1001}}},
      // W1 three wide going down: bands toward lower y, fillers 12 below and 14 above the step.
      {10, 10, 13, 12, 3, 18, 0,
       {{{10, 8, 0}, 0xC600}, {{10, 9, 0}, 0xC600}, {{10, 10, 0}, 0xC600},
        {{11, 8, 0}, 0xC600}, {{11, 9, 0}, 0xC600}, {{11, 10, 0}, 0xC600}, {{11, 11, 0}, 0xC604},
        {{12, 8, 0}, 0xC602}, {{12, 9, 0}, 0xC600}, {{12, 10, 0}, 0xC600}, {{12, 11, 0}, 0xC600},
        {{12, 12, 0}, 0xC604},
        {{13, 9, 0}, 0xC602}, {{13, 10, 0}, 0xC600}, {{13, 11, 0}, 0xC600}, {{13, 12, 0}, 0xC600}}},
      // M0 going up: filler 15 places nothing, filler 13 lands below the next band.
      {10, 10, 12, 9, 2, 13, 0,
       {{{10, 10, 0}, 0xC100}, {{10, 9, 0}, 0xC100}, {{11, 10, 0}, 0xC100}, {{11, 9, 0}, 0xC100},
        {{12, 10, 0}, 0xC14F}, {{12, 9, 0}, 0xC149}, {{12, 8, 0}, 0xC149}}},
      // Start equal to end draws nothing.
      {10, 10, 10, 10, 1, 1, 2, {}},
      // Bands that leave the raster leave those cells and report it.
      {0, 0, 3, 0, 2, 1, 1, {{{0, 0, 0}, 0x1000}, {{1, 0, 0}, 0x1000}, {{2, 0, 0}, 0x1000}, {{3, 0, 0}, 0x1000}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2 << " type " << c.type);
    NewLayout();
    EXPECT_EQ(DrawTrackLine(c.x1, c.y1, c.x2, c.y2, 0, c.width, c.type | LT_QUIET), c.rc);
    EXPECT_EQ(Snapshot(0, 0, 20, 20), c.cells);
  }
}

TEST_F(AreaTool, LineLeavesOccupiedCells) {
  SetNetz(12, 10, 0, 0x3200);
  SetNetz(13, 10, 0, 0xC601);
  EXPECT_EQ(DrawLineCells(10, 10, 14, 10, 0, 1, 5), 1);  // R0
  EXPECT_EQ(GetNetz(12, 10, 0), 0x3200);
  EXPECT_EQ(GetNetz(13, 10, 0), 0xC601);
  EXPECT_EQ(GetNetz(11, 10, 0), 0x0200);
  EXPECT_EQ(GetNetz(14, 10, 0), 0x0200);
  // W0 may cover area pieces, though not other symbols.
  EXPECT_EQ(DrawLineCells(10, 10, 14, 10, 0, 1, 20), 1);
  EXPECT_EQ(GetNetz(13, 10, 0), 0x1E00);
  EXPECT_EQ(GetNetz(12, 10, 0), 0x3200);
  EXPECT_EQ(DrawLineCells(0, 0, 4, 0, 0, 1, 26), 3);  // no such type
}

// The erase type empties plain cells but keeps every symbol whose element record lies at the cell.
TEST_F(AreaTool, EraseKeepsCellsWithRecords) {
  const struct {
    const char* what;
    CellCode code;
    int (*make)(int x, int y);
    int (*has)(int x, int y);
  } kCases[] = {
      {"stop", 0x1108, [](int x, int y) { return SetHst(x, y, 0, 0, nullptr, 0, nullptr, 2, 0, 0, 1, 0, 1); },
       [](int x, int y) { return GetHst(x, y, 0, nullptr) >= 0 ? 1 : 0; }},
      {"buffer stop", 0x10A8, [](int x, int y) { return AddPrell(x, y, 0, 1, 1); },
       [](int x, int y) { return GetPrellWait(x, y, 0) >= 0 ? 1 : 0; }},
      {"Dwx", 0x10C8, [](int x, int y) { return DwxCreate(x, y, 0, 1, 1, L"areadwx"); },
       [](int x, int y) { return 1 - IsDwxFree(x, y, 0); }},
      {"Rp", 0x10C0, [](int x, int y) { return SetRp(x, y, 0, 1, 1, 1); },
       [](int x, int y) { return FindRp(x, y, 0) ? 1 : 0; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    NewLayout();
    for (int x = 10; x <= 14; x++) SetNetz(x, 10, 0, 0x1000);
    SetNetz(12, 10, 0, c.code);
    ASSERT_EQ(c.make(12, 10), 0);
    SetNetz(13, 10, 0, c.code);  // the same symbol without a record goes
    SetNetz(14, 10, 0, 0x5000);  // a flagged code stays
    EXPECT_EQ(DrawLineCells(10, 10, 14, 10, 0, 1, LT_ERASE), 1);
    EXPECT_EQ(Snapshot(0, 0, 20, 20), (Cells{{{12, 10, 0}, c.code}, {{14, 10, 0}, 0x5000}}));
    EXPECT_EQ(c.has(12, 10), 1);
  }
  NewLayout();
  SetNetz(11, 10, 0, 0x1000);
  EXPECT_EQ(DrawLineCells(10, 10, 14, 10, 0, 1, LT_ERASE), 0);
  EXPECT_TRUE(NetzIsEmpty());
}

//--- Scatter

TEST_F(AreaTool, ScatterCodesStayInTheirCategories) {
  const std::vector<std::vector<std::pair<uint32_t, uint32_t>>> kRanges = {
      {{0xD100, 0xD165}, {0xD200, 0xD259}},
      {{0xD300, 0xD3A1}},
      {{0xD400, 0xD491}, {0xD500, 0xD5B9}, {0xD600, 0xD62F}},
      {{0xCB00, 0xCB6D}, {0xCC00, 0xCC45}},
      {{0xC800, 0xC88F}},
  };
  SetRandomSeed(7);
  for (int cat = 0; cat < 5; cat++) {
    bool seenLast = false;
    for (int i = 0; i < 3000; i++) {
      const uint32_t code = ScatterCode(cat);
      bool in = false;
      for (const auto& r : kRanges[cat]) in = in || (code >= r.first && code <= r.second);
      ASSERT_TRUE(in) << cat << " " << std::hex << code;
      const bool unusable = code == 0xD10A || code == 0xD10B || (code >= 0xD154 && code <= 0xD157);
      ASSERT_FALSE(cat == 0 && unusable);
      seenLast = seenLast || code == kRanges[cat].back().second;
    }
    EXPECT_TRUE(seenLast) << cat;  // the draw reaches the last code of the last range
  }
}

TEST_F(AreaTool, ScatterRefusesBadRegionsAndFullRectangles) {
  EXPECT_EQ(ScatterPatches(100, 100, 400, 400, 3, 14, 20, 1, 0, 0, 0, 0), 3);
  EXPECT_EQ(ScatterPatches(100, 100, 400, 400, 3, 20, 31, 1, 0, 0, 0, 0), 3);
  EXPECT_EQ(ScatterPatches(100, 100, 118, 400, 3, 20, 20, 1, 0, 0, 0, 0), 3);  // one cell too narrow
  EXPECT_EQ(ScatterSymbols(100, 100, 100, 120, 1, 0, 0, 0, 0), 3);
  EXPECT_TRUE(NetzIsEmpty());
  for (int y = 100; y <= 110; y++)
    for (int x = 100; x <= 110; x++) SetNetz(x, y, 0, 0x3200);
  const Cells full = Snapshot(90, 90, 120, 120);
  EXPECT_EQ(ScatterSymbols(100, 100, 110, 110, 0, 0, 0, 0, 1), 2);
  EXPECT_EQ(Snapshot(90, 90, 120, 120), full);
  // One empty cell is found by the search.
  ClrNetz(107, 109, 0);
  EXPECT_EQ(ScatterSymbols(100, 100, 110, 110, 0, 0, 0, 0, 1), 0);
  EXPECT_GE(GetNetz(107, 109, 0), 0xC800);
  EXPECT_LE(GetNetz(107, 109, 0), 0xC88F);
}

TEST_F(AreaTool, ScatterOnNarrowRectanglesStaysInside) {
  SetRandomSeed(11);
  for (int w = 1; w <= 8; w++) {
    SCOPED_TRACE(w);
    NewLayout();
    EXPECT_EQ(ScatterSymbols(200, 200, 200 + w, 230, 2, 2, 2, 2, 2), 0);
    const Cells all = Snapshot(150, 150, 260, 260);
    EXPECT_EQ(all.size(), 10u);
    for (const auto& c : all) {
      EXPECT_GE(std::get<0>(c.first), 200);
      EXPECT_LE(std::get<0>(c.first), 200 + w);
    }
  }
}

TEST_F(AreaTool, PatchesOfARegionOnePatchWideStartAtItsLeftEdge) {
  // 90 + 20 crosses a tile boundary; moved off it the patch would start at 108 and leave the region.
  SetRandomSeed(3);
  EXPECT_EQ(ScatterPatches(90, 100, 109, 300, 12, 20, 15, 0, 0, 0, 0, 40), 0);
  const Cells all = Snapshot(0, 0, 400, 400);
  EXPECT_FALSE(all.empty());
  int maxX = 0;
  for (const auto& c : all) {
    EXPECT_GE(std::get<0>(c.first), 90);
    EXPECT_LE(std::get<0>(c.first), 109);
    maxX = std::max(maxX, std::get<0>(c.first));
  }
  EXPECT_GE(maxX, 105);  // the patches reach the right edge of the region
  EXPECT_EQ(IsModified(), 1);
}

TEST_F(AreaTool, APatchMovedOntoTheRegionsLastColumnStartsAtItsLeftEdge) {
  // Region 110..159, patches 20 wide: a start of 110..127 crosses the tile boundary at 128 and moved off it
  // would end on column 159, the region's last; it goes to 110 instead. Starts 128..139 stay as drawn.
  // Rows 64..83 lie in one tile row, so only x moves.
  SetRandomSeed(5);
  EXPECT_EQ(ScatterPatches(110, 64, 159, 83, 30, 20, 20, 0, 0, 0, 0, 400), 0);
  int minX = 1 << 20, maxX = 0;
  for (const auto& c : Snapshot(0, 0, 400, 400)) {
    minX = std::min(minX, std::get<0>(c.first));
    maxX = std::max(maxX, std::get<0>(c.first));
  }
  EXPECT_EQ(minX, 110);
  EXPECT_EQ(maxX, 158);
}

TEST_F(AreaTool, OneSeedScattersTheSameTwice) {
  Cells first;
  for (int run = 0; run < 2; run++) {
    NewLayout();
    SetRandomSeed(4242);
    EXPECT_EQ(ScatterPatches(1000, 1000, 1300, 1200, 20, 18, 22, 5, 5, 5, 5, 5), 0);
    Cells cells = Snapshot(990, 990, 1310, 1210);
    EXPECT_GT(cells.size(), 400u);
    if (run == 0) first = cells;
    else EXPECT_EQ(cells, first);
  }
}

//--- Code replacement

TEST_F(AreaTool, ReplaceCodesInABox) {
  EXPECT_EQ(ReplaceCodes(0, 0, 0, 100, 100, 0, 0x1234, 0x3300, 0), 2);  // a track code
  EXPECT_EQ(ReplaceCodes(0, 0, 0, 100, 100, 0, 0x3200, 0xBF10, 0), 2);  // a train marker
  for (int x = 10; x <= 14; x++) SetNetz(x, 10, 0, 0x3200);
  SetNetz(12, 40, 0, 0x3200);  // outside the box
  SetNetz(12, 11, 0, 0x3201);
  // Corners in any order.
  EXPECT_EQ(ReplaceCodes(14, 20, 0, 11, 5, 0, 0x3200, 0x3300, 0), 0);
  EXPECT_EQ(Snapshot(0, 0, 50, 50), (Cells{{{10, 10, 0}, 0x3200}, {{11, 10, 0}, 0x3300}, {{12, 10, 0}, 0x3300},
                                           {{13, 10, 0}, 0x3300}, {{14, 10, 0}, 0x3300}, {{12, 11, 0}, 0x3201},
                                           {{12, 40, 0}, 0x3200}}));
  EXPECT_EQ(IsModified(), 1);
  // Replacing by empty clears the cells.
  EXPECT_EQ(ReplaceCodes(0, 0, 0, 50, 50, 0, 0x3300, CC_EMPTY, 0), 0);
  EXPECT_EQ(GetNetz(12, 10, 0), CC_EMPTY);
}

TEST_F(AreaTool, ReplaceCodePairsKeepBitZero) {
  SetNetz(10, 10, -2, 0xC600);
  SetNetz(11, 10, -2, 0xC601);
  SetNetz(12, 10, -2, 0xC602);
  EXPECT_EQ(ReplaceCodes(0, 0, -4, 20, 20, 0, 0xC601, 0xC610, RC_PAIRS), 0);
  EXPECT_EQ(Snapshot(0, 0, 20, 20, -2),
            (Cells{{{10, 10, -2}, 0xC610}, {{11, 10, -2}, 0xC611}, {{12, 10, -2}, 0xC602}}));
  // Without the flag only the exact code.
  EXPECT_EQ(ReplaceCodes(0, 0, -4, 20, 20, 0, 0xC611, 0xC620, 0), 0);
  EXPECT_EQ(GetNetz(10, 10, -2), 0xC610);
  EXPECT_EQ(GetNetz(11, 10, -2), 0xC620);
  // The see-through pair finds the empty cells too, tiles or none.
  ClrNetz(11, 10, -2);
  SetNetz(12, 10, -2, CC_SEE1);
  EXPECT_EQ(ReplaceCodes(11, 10, -2, 12, 100, -2, CC_SEE1, 0xC630, RC_PAIRS), 0);
  EXPECT_EQ(GetNetz(11, 10, -2), 0xC630);
  EXPECT_EQ(GetNetz(12, 10, -2), 0xC631);
  EXPECT_EQ(GetNetz(12, 100, -2), 0xC630);  // no tile was there
}

TEST_F(AreaTool, ReplaceThatWritesNothingAnswersOne) {
  SetNetz(10, 10, 0, 0x3200 | CC_FLAG);  // a flagged match is left
  SetNetz(11, 10, 0, 0x3300);
  EXPECT_EQ(ReplaceCodes(0, 0, 0, 20, 20, 0, 0x3200, 0x3201, 0), 1);
  EXPECT_EQ(GetNetz(10, 10, 0), 0x3200 | CC_FLAG);
  EXPECT_EQ(ReplaceCodes(0, 0, 0, 20, 20, 0, 0x3300, 0x3300, 0), 1);  // the same code
  EXPECT_EQ(IsModified(), 0);
}

//--- Variants

TEST_F(AreaTool, VariantCycle) {
  const struct {
    uint32_t v;
    int step, next;
  } kCases[] = {
      {0x0000, 1, 0x0200}, {0x1400, 1, 0x1600}, {0x1600, 1, 0x1C00}, {0x1800, 1, 0x1A00}, {0x2E00, 1, 0x3000},
      {0x3000, 1, 0x0000}, {0x0000, -1, 0x3000}, {0x0200, -1, 0x0000}, {0x1600, -1, 0x1400},
      {0x1800, -1, 0x1200}, {0x1C00, -1, 0x1600}, {0x1E00, -1, 0x1C00}, {0x3000, -1, 0x2E00},
      {0x3200, 1, -1}, {0x3200, -1, -1},
  };
  for (const auto& c : kCases) EXPECT_EQ(NextVariant(c.v, c.step), c.next) << std::hex << c.v << " " << c.step;
  // 23 steps forward come back to the start, and so do 23 back.
  for (int step : {1, -1}) {
    int v = 0, n = 0;
    do v = NextVariant((uint32_t)v, step), n++;
    while (v != 0 && n < 100);
    EXPECT_EQ(n, 23);
  }
}

TEST_F(AreaTool, StepCellVariantAtACell) {
  const struct {
    CellCode code;
    int step, rc;
    CellCode after;
  } kCases[] = {
      {0x1605, 1, 0, 0x1C05}, {0x0005, -1, 0, 0x3005}, {0x1C05, 1, 0, 0x1E05}, {0x1E05, -1, 0, 0x1C05},
      {0x0205, 1, 0, 0x0405}, {0x5605, 1, 0, 0x5C05},  // the flag stays
      {0xC601, 1, 0, 0xC600}, {0xC600, -1, 0, 0xC601}, {0xD123, 1, 0, 0xD122},
      {0x3205, 1, 1, 0x3205}, {0xC100, 1, 1, 0xC100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code << " " << c.step);
    SetNetz(20, 20, -1, c.code);
    EXPECT_EQ(StepCellVariant(20, 20, -1, c.step), c.rc);
    EXPECT_EQ(GetNetz(20, 20, -1), c.after);
  }
  EXPECT_EQ(StepCellVariant(30, 30, 0, 1), 1);  // empty
}

TEST_F(AreaTool, SetCellVariantKeepsRecordsInRange) {
  SetNetz(10, 10, 0, 0x1108);  // a stop of the wide variant: forms 0..16
  ASSERT_EQ(SetHst(10, 10, 0, 0, nullptr, 0, nullptr, 10, 0, 0, 1, 0, 1), 0);
  SetNetz(11, 10, 0, 0x10A8);  // a buffer stop: kinds 0..11, of 0x1800.. 0..7
  ASSERT_EQ(AddPrell(11, 10, 0, 5, 1), 0);
  EXPECT_EQ(SetCellVariant(10, 10, 0, 0x1000, 0x1800, 0), 0);
  EXPECT_EQ(GetNetz(10, 10, 0), 0x1908);
  EXPECT_EQ(GetHstKind(10, 10, 0, 1), 2);  // the narrow variant allows form 2 only
  EXPECT_EQ(SetCellVariant(11, 10, 0, 0x1000, 0x1800, 0), 0);
  EXPECT_EQ(GetPrellKind(11, 10, 0), 5);  // still in range
  EXPECT_EQ(IsModified(), 1);
  // Refused: a variant that does not match, switch kinds 472..495 from 4096 on, kinds 456..471 in 7168..8191.
  const struct {
    CellCode code;
    uint32_t from, to;
  } kRefused[] = {{0x1005, 0x1200, 0x1400}, {0x01D8, 0x0000, 0x1000}, {0x01C8, 0x0000, 0x1C00}};
  for (const auto& r : kRefused) {
    SetNetz(12, 10, 0, r.code);
    EXPECT_EQ(SetCellVariant(12, 10, 0, r.from, r.to, 0), 1) << std::hex << r.code;
    EXPECT_EQ(GetNetz(12, 10, 0), r.code);
  }
}

TEST_F(AreaTool, SetCellVariantPairBitFlags) {
  const struct {
    CellCode code;
    int flags, rc;
    CellCode after;
  } kCases[] = {
      {0x0205, 0, 0, 0x0A05},                    // 0x0000/0x0200 -> 0x0800 keeping the bit
      {0x0005, 0, 0, 0x0805},
      {0x0205, VF_ONLY_WITHOUT, 1, 0x0205},
      {0x0005, VF_ONLY_WITH, 1, 0x0005},
      {0x0205, VF_NEW_WITHOUT, 0, 0x0805},
      {0x0005, VF_NEW_WITH, 0, 0x0A05},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code << " " << c.flags);
    SetNetz(5, 5, 0, c.code);
    EXPECT_EQ(SetCellVariant(5, 5, 0, 0x0000, 0x0800, c.flags), c.rc);
    EXPECT_EQ(GetNetz(5, 5, 0), c.after);
  }
}

TEST_F(AreaTool, ChangeVariantBox) {
  EXPECT_EQ(ChangeVariantBox(0, 0, 0, 10, 10, 0, 0x3A00, 0x1000, 1), 2);
  EXPECT_EQ(ChangeVariantBox(0, 0, 0, 10, 10, 0, 0x1000, 0x3A00, 1), 2);
  EXPECT_EQ(ChangeVariantBox(0, 0, 0, 10, 10, 0, 0x1000, 0x1200, 0), 1);
  EXPECT_EQ(IsModified(), 0);
  SetNetz(3, 3, 0, 0x1001);
  SetNetz(4, 3, -1, 0x1002);
  SetNetz(5, 3, 0, 0x1201);
  SetNetz(40, 3, 0, 0x1001);  // outside
  EXPECT_EQ(ChangeVariantBox(10, 10, -4, 0, 0, 0, 0x1001, 0x1601, 0), 0);
  EXPECT_EQ(GetNetz(3, 3, 0), 0x1601);
  EXPECT_EQ(GetNetz(4, 3, -1), 0x1602);
  EXPECT_EQ(GetNetz(5, 3, 0), 0x1201);
  EXPECT_EQ(GetNetz(40, 3, 0), 0x1001);
  EXPECT_EQ(IsModified(), 1);
}

}  // namespace
