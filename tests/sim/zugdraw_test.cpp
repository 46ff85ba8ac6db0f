// Vehicle pieces per cell, the draw flags, train labels and their copies in a render snapshot.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "network/lin.h"
#include "network/netz.h"
#include "objects/info.h"
#include "shell/stepask.h"
#include "network/dispflags.h"
#include "sim/zug.h"
#include "sim/zugdraw.h"
#include "sim/zugsnap.h"
#include "sim/zugwalk_fix.h"

namespace {

const uint32_t N = 0x01, E = 0x08, W = 0x04, NE = 0x80;
const uint32_t kUnder = 0x1005;  // the code every train cell covers

struct Cell {
  int x, y;
};

/** Draw tests lay trains cell by cell (no raster stamps): cells head first, the last one behind the tail. */
class ZugDrawTest : public ::testing::Test {
 protected:
  // Each test starts with no trains and with drawing switched on. The label settings are global,
  // so the old pair is kept here, and TearDown puts it back after tests that call SetZugTxte.
  void SetUp() override {
    FreeAllZug();
    SetSimDisplay(1);
    oldTxte_ = GetZugTxte(&oldLines_);
  }
  void TearDown() override {
    FreeAllZug();
    SetSimDisplay(1);
    SetZugTxte(oldTxte_, oldLines_);
  }

  // The last entry of cells lies behind the tail, so the cell count is one less than the list:
  // four cells give n = 3, with entries 0 to 3 filled. The list needs at least one cell, because
  // cells[0] is read for the allocation. The record ends up in the train list and is released by
  // FreeAllZug, so callers must not free it themselves.
  static ZugRec* Lay(const std::vector<Cell>& cells, const std::vector<uint32_t>& lengths, int subPos, int dx, int dy,
                     uint32_t flags = 0, uint32_t number = 7, uint32_t wait = 0) {
    int n = int(cells.size()) - 1;
    ZugRec* t = AllocZug(n, int(lengths.size()), cells[0].x, cells[0].y, 0);
    EXPECT_NE(t, nullptr);
    t->homeLine = t->curLine = 1;
    t->number = number;
    t->flags = flags;
    t->subPos = subPos;
    t->queueTime = wait;  // seconds to wait when the flags queue it
    t->dirX = dx;
    t->dirY = dy;
    uint32_t len = 0;
    // Ids count up from 0x100, which lets ExpectPieces recognise a vehicle by its index from the
    // code of a piece.
    for (size_t i = 0; i < lengths.size(); i++) {
      t->vehicles[i].id = 0x100 + uint32_t(i);
      t->vehicles[i].length = lengths[i];
      len += lengths[i];
    }
    t->length = len;
    // The loop runs to n inclusive. Entries 0 to n - 1 get kUnder, the code a draw query hands
    // back for a covered cell, while the entry behind the tail covers nothing and gets CC_EMPTY.
    for (int i = 0; i <= n; i++) {
      ZugCells(t)[i].x = uint32_t(cells[size_t(i)].x);
      ZugCells(t)[i].y = uint32_t(cells[size_t(i)].y);
      ZugCells(t)[i].saved = i < n ? kUnder : CC_EMPTY;
    }
    // Linking comes last, since the flags decide whether the train is queued and queueTime must
    // hold its seconds by then.
    EXPECT_EQ(InsertZug(t), 0);
    return t;
  }

  uint32_t oldTxte_ = 0;
  int oldLines_ = 0;
};

/** One expected piece: vehicle index, first and last unit, start, direction. */
struct Piece {
  int veh, first, last, start;
  uint32_t dir;
};

// Checks the pieces of one cell in order from its front. A wrong count ends this helper at once,
// so the loop never reads entries that were not filled, but the calling test goes on.
void ExpectPieces(const ZugDrawInfo& d, const std::vector<Piece>& want, const char* what) {
  ASSERT_EQ(d.count, int(want.size())) << what;
  for (size_t i = 0; i < want.size(); i++) {
    EXPECT_EQ(d.codes[i], 0x100u + uint32_t(want[i].veh)) << what << " piece " << i;
    EXPECT_EQ(d.pos[i].first, want[i].first) << what << " piece " << i;
    EXPECT_EQ(d.pos[i].last, want[i].last) << what << " piece " << i;
    EXPECT_EQ(d.pos[i].start, want[i].start) << what << " piece " << i;
    EXPECT_EQ(d.dirs[i], want[i].dir) << what << " piece " << i;
  }
  // The codes are a list ended by 0, so the array needs one slot more than there can be pieces.
  EXPECT_EQ(d.codes[want.size()], 0u) << what;
}

// A cell is 32 units long and subPos is where the front of the train lies in the head cell. With
// 28, units 0 to 3 fit there, and the next cell takes units 4 to 35. The third takes the last 12
// units of vehicle 0 at 0 to 11, so vehicle 1 begins at 12 and shows 20 units.
TEST_F(ZugDrawTest, HeadCellHoldsOnlyTheFrontOfTheFirstVehicle) {
  Lay({{10, 10}, {9, 10}, {8, 10}, {7, 10}}, {48, 32}, 28, 1, 0);
  ZugDrawInfo d;
  EXPECT_EQ(GetZugDrawRec(10, 10, 0, &d, CC_EMPTY), kUnder);
  ExpectPieces(d, {{0, 0, 3, 28, E}}, "head");
  GetZugDrawRec(9, 10, 0, &d, CC_EMPTY);
  ExpectPieces(d, {{0, 4, 35, 0, E}}, "second");
  GetZugDrawRec(8, 10, 0, &d, CC_EMPTY);
  ExpectPieces(d, {{0, 36, 47, 0, E}, {1, 0, 19, 12, E}}, "third");
  // No train covers the cell ahead of the head, so the fallback code passed as the last argument
  // comes back.
  EXPECT_EQ(GetZugDrawRec(11, 10, 0, &d, CC_EMPTY), CC_EMPTY);
  EXPECT_EQ(d.count, 0);
}

// Geometries: the train runs north and turns east (curve at entry 1, or at the head), east then north,
// east after a north-east diagonal, and straight north.
const std::vector<Cell> kNorthAfterEast = {{10, 9}, {10, 10}, {9, 10}, {8, 10}};
const std::vector<Cell> kEastAfterNorth = {{11, 10}, {10, 10}, {10, 11}, {10, 12}};
// Without a cell ahead, the curve is the head cell itself, and its direction comes from dirX and
// dirY.
const std::vector<Cell> kEastAfterNorthAtHead = {{10, 10}, {10, 11}, {10, 12}};
const std::vector<Cell> kEastAfterDiagonal = {{11, 10}, {10, 10}, {9, 11}, {8, 12}};
const std::vector<Cell> kNorth = {{10, 9}, {10, 10}, {10, 11}, {10, 12}};

// In a curve cell a vehicle may be split in two pieces: the front one points the way the train
// leaves the cell ("here"), the rear one the way it came in ("behind"). The cases pin where the
// switch falls, or which direction wins when the vehicle stays whole.
TEST_F(ZugDrawTest, CurveAndVerticalCellRules) {
  struct Case {
    const char* what;
    const std::vector<Cell>* cells;
    int dx, dy;
    std::vector<uint32_t> lengths;
    int k;
    std::vector<Piece> pieces;
  };
  // In the case names, r is the number of units a vehicle still has from the point where it first
  // appears in the cell. Lengths {16, 64} at k = 1 show it: the cell covers train units 32 to 63,
  // vehicle 1 began at 16, so its units 16 to 63 are left and r is 48. With {40, 40}, vehicle 0
  // has r = 8, so the direction switches at 8, where vehicle 1 begins.
  const Case kCases[] = {
      {"48 units east into north: switch at 16", &kNorthAfterEast, 0, -1, {48, 48}, 1,
       {{0, 32, 47, 0, N}, {1, 0, 15, 16, E}}},
      {"vertical, r 32 beginning here: the behind direction", &kNorthAfterEast, 0, -1, {32, 32, 32}, 1,
       {{1, 0, 31, 0, E}}},
      {"vertical, r 32 begun earlier: switch at 16", &kNorthAfterEast, 0, -1, {16, 48, 16}, 1,
       {{1, 16, 31, 0, N}, {1, 32, 47, 16, E}}},
      {"vertical, r above 32 begun earlier: switch at 16", &kNorthAfterEast, 0, -1, {16, 64}, 1,
       {{1, 16, 31, 0, N}, {1, 32, 47, 16, E}}},
      {"vertical, r above 32 beginning here: the behind direction", &kNorthAfterEast, 0, -1, {32, 64}, 1,
       {{1, 0, 31, 0, E}}},
      {"out of a vertical cell at the head: the behind direction", &kEastAfterNorthAtHead, 1, 0, {64}, 0,
       {{0, 0, 31, 0, N}}},
      {"out of a vertical cell, last vehicle of 32: here", &kEastAfterNorth, 1, 0, {32, 32}, 1,
       {{1, 0, 31, 0, E}}},
      {"out of a vertical cell, r 32 not last: here", &kEastAfterNorth, 1, 0, {32, 32, 32}, 1,
       {{1, 0, 31, 0, E}}},
      {"out of a vertical cell, r above 32 begun earlier", &kEastAfterNorth, 1, 0, {16, 64}, 1,
       {{1, 16, 31, 0, E}, {1, 32, 47, 16, N}}},
      {"out of a vertical cell, r above 32 beginning here", &kEastAfterNorth, 1, 0, {32, 64}, 1,
       {{1, 0, 15, 0, E}, {1, 16, 31, 16, N}}},
      {"out of a vertical cell, r below 32: switch at r", &kEastAfterNorth, 1, 0, {40, 40}, 1,
       {{0, 32, 39, 0, E}, {1, 0, 23, 8, N}}},
      {"diagonal into east: switch at 16", &kEastAfterDiagonal, 1, 0, {64}, 1,
       {{0, 32, 47, 0, E}, {0, 48, 63, 16, NE}}},
      {"straight north", &kNorth, 0, -1, {48}, 1, {{0, 32, 47, 0, N}}},
  };
  // All cases use subPos 0, so cell k covers the train units 32k to 32k + 31.
  for (const Case& c : kCases) {
    FreeAllZug();
    Lay(*c.cells, c.lengths, 0, c.dx, c.dy);
    const Cell& at = (*c.cells)[size_t(c.k)];
    ZugDrawInfo d;
    EXPECT_EQ(GetZugDrawRec(at.x, at.y, 0, &d, CC_EMPTY), kUnder) << c.what;
    ExpectPieces(d, c.pieces, c.what);
  }
}

TEST_F(ZugDrawTest, NeverMoreThanEightPiecesAndReversedPlaceholders) {
  // Sixteen vehicles of two units fill one cell: only eight pieces fit the arrays.
  ZugRec* t = Lay({{10, 10}, {9, 10}}, std::vector<uint32_t>(16, 2), 0, 1, 0);
  t->vehicles[1].flags = 0x1000 | 0x8000;  // a reversed placeholder
  int flagA = -1, flagB = -1;
  // One spare element behind each array holds a canary that shows a write past the end. The codes
  // get two, because the slot after the eighth piece belongs to the closing 0.
  ZugPiecePos pos[ZUG_DRAW_PIECES + 1];
  uint32_t flags[ZUG_DRAW_PIECES + 1], dirs[ZUG_DRAW_PIECES + 1], codes[ZUG_DRAW_PIECES + 2];
  const uint32_t kCanary = 0xDEADBEEF;
  pos[ZUG_DRAW_PIECES].first = int32_t(kCanary);
  flags[ZUG_DRAW_PIECES] = dirs[ZUG_DRAW_PIECES] = codes[ZUG_DRAW_PIECES + 1] = kCanary;
  // The pointer for flagB comes before the one for flagA; swapping them would still compile.
  EXPECT_EQ(GetZugDrawInfo(10, 10, 0, &flagB, &flagA, pos, flags, dirs, codes, CC_EMPTY), kUnder);
  EXPECT_EQ(codes[ZUG_DRAW_PIECES], 0u);
  EXPECT_EQ(codes[ZUG_DRAW_PIECES + 1], kCanary);
  EXPECT_EQ(pos[ZUG_DRAW_PIECES].first, int32_t(kCanary));
  EXPECT_EQ(flags[ZUG_DRAW_PIECES], kCanary);
  EXPECT_EQ(dirs[ZUG_DRAW_PIECES], kCanary);
  // Pieces of two units lie end to end, so the eighth starts at 7 * 2 = 14.
  EXPECT_EQ(pos[7].start, 14);
  EXPECT_EQ(codes[1], 2u | 0x40000000u);  // its length, marked
  // The reversed bit 0x8000 of the vehicle is carried over into the direction of its piece.
  EXPECT_EQ(dirs[1], E | 0x8000u);
  EXPECT_EQ(flagA, 1);
  EXPECT_EQ(flagB, 0);
}

// In these cases flagA drops to 0 for a halted train. flagB needs 0x100000 together with a side
// bit that fits the heading: 0x40000 facing west or 0x200000 facing east.
TEST_F(ZugDrawTest, DrawFlags) {
  struct Case {
    uint32_t flags;
    int dx;  // 1 east (0x08), -1 west (0x04)
    int flagA, flagB;
  } const kCases[] = {
      {0x100000 | 0x40000, -1, 1, 1},   // opposite side, facing west
      {0x100000 | 0x40000, 1, 1, 0},    // opposite side, facing east
      {0x100000 | 0x200000, 1, 1, 1},   // same side, facing east
      {0x100000 | 0x200000, -1, 1, 0},  // same side, facing west
      {0x40000, -1, 1, 0},              // side not known
      {0x200000, 1, 1, 0},
      {ZF_HALTED, 1, 0, 0},             // halted by the user
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    Lay({{10, 10}, {10 - c.dx, 10}}, {32}, 0, c.dx, 0, c.flags);
    // The start value -1 is no valid result, so a flag the call leaves unwritten fails the
    // comparison. The piece arrays may be null when just the flags are wanted.
    int a = -1, b = -1;
    GetZugDrawInfo(10, 10, 0, &b, &a, nullptr, nullptr, nullptr, nullptr, CC_EMPTY);
    EXPECT_EQ(a, c.flagA) << std::hex << c.flags << " " << c.dx;
    EXPECT_EQ(b, c.flagB) << std::hex << c.flags << " " << c.dx;
  }
}

TEST_F(ZugDrawTest, DrawingOffGivesNoPieces) {
  Lay({{10, 10}, {9, 10}}, {32}, 0, 1, 0);
  SetSimDisplay(0);
  ZugDrawInfo d;
  // The code under the train, so that the track is drawn where the train stands.
  EXPECT_EQ(GetZugDrawRec(10, 10, 0, &d, CC_EMPTY), ZugCells(GetZugList())[0].saved);
  // Guards the comparison above, which would also hold if both sides were empty.
  EXPECT_NE(GetZugDrawRec(10, 10, 0, &d, CC_EMPTY), CC_EMPTY);
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.codes[0], 0u);
}

/** Labels read the raster's marker: these tests stamp the head cell. */
class ZugLabelTest : public ZugDrawTest {
 protected:
  // The success codes differ: NetzInit and AddLin return 0, LinInit returns 1. Clearing the lines
  // first makes L9 the entry at index 0, whose id is read back.
  void SetUp() override {
    ZugDrawTest::SetUp();
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    ASSERT_EQ(LinInit(), 1);
    LinClear();
    ASSERT_EQ(AddLin(L"L9", 0, 0), 0);
    line_ = GetLinId(0);
  }
  void TearDown() override {
    ZugDrawTest::TearDown();
    LinClear();
    NetzClear();
  }
  // Lays a straight train of 64 units with its cells trailing against the direction, then stamps
  // the head cell alone. The marker is read after Lay, once the train is allocated and linked.
  ZugRec* Head(uint32_t flags, int subPos = 0, int dx = 1, int dy = 0, uint32_t number = 7, uint32_t wait = 0) {
    ZugRec* t =
        Lay({{10, 10}, {10 - dx, 10 - dy}, {10 - 2 * dx, 10 - 2 * dy}}, {64}, subPos, dx, dy, flags, number, wait);
    t->curLine = line_;
    SetNetz(10, 10, 0, t->marker);
    return t;
  }
  uint32_t line_ = 0;
};

// Bit 1 of the setting adds the line name, bit 2 the number with a dot, and 0x20 the waiting time.
// Train flag 0x8000 picks a second colour set: for a train to its depot, text and fill rise by 27
// (127 to 154, 128 to 155) and the frame by 1.
TEST_F(ZugLabelTest, TextsAndColours) {
  struct Case {
    uint32_t txte, flags, wait;
    const wchar_t* text;
    int32_t colours[3];
  } const kCases[] = {
      {1 | 2, 0, 0, L"L9/7.", {108, 109, 223}},
      {2, 0, 0, L"7.", {108, 109, 223}},
      {1, ZF_TO_DEPOT, 0, L"L9", {127, 128, 224}},
      {1, ZF_TO_DEPOT | 0x8000, 0, L"L9", {154, 155, 225}},
      {1, ZF_DEPART_START, 0, L"L9", {129, 130, 226}},
      {1, ZF_DEPART_START | 0x8000, 0, L"L9", {156, 157, 227}},
      {0x20, ZF_STANDING, 0, L"---", {108, 109, 223}},  // no Tp departure time
      {2 | 0x20, ZF_STANDING, 0, L"7. ---", {108, 109, 223}},
      {2 | 0x20, ZF_DWELL, 45, L"7. 45s", {108, 109, 223}},
      {0x20, 0, 0, L"", {108, 109, 223}},  // running: nothing to add
  };
  for (const auto& c : kCases) {
    FreeAllZug();
    SetZugTxte(c.txte | 8, -1);
    Head(c.flags, 0, 1, 0, 7, c.wait);
    LabelRec l;
    // A label is reported even when its text is empty, as in the last case. What counts is that
    // some content was chosen, unlike the 0 the next test expects.
    EXPECT_EQ(GetZugLabel(10, 10, 0, &l), 1) << c.text;
    EXPECT_STREQ(l.text, c.text);
    EXPECT_EQ(l.textColour, c.colours[0]) << c.text;
    EXPECT_EQ(l.fillColour, c.colours[1]) << c.text;
    EXPECT_EQ(l.frameColour, c.colours[2]) << c.text;
  }
}

TEST_F(ZugLabelTest, NoLabelWithoutSettingOrHead) {
  SetZugTxte(8 | 16, -1);  // shown in both views, but no contents chosen
  Head(0);
  LabelRec l;
  EXPECT_EQ(GetZugLabel(10, 10, 0, &l), 0);
  EXPECT_EQ(l.xOffset, LABEL_NONE);
  SetZugTxte(2, -1);
  EXPECT_EQ(GetZugLabel(9, 10, 0, &l), 0);  // not the head
  EXPECT_EQ(l.xOffset, LABEL_NONE);
  EXPECT_EQ(GetZugLabel(-1, 10, 0, &l), 0);
  EXPECT_EQ(GetZugLabel(10, 10, 0, &l), 1);
}

// With subPos 8 the y offset is 4 against the vertical direction. The x offsets are not mirrored
// around the 16 of a vertical heading: east gives 20, west gives 8.
TEST_F(ZugLabelTest, OffsetsFromSubPositionAndDirection) {
  struct Case {
    int dx, dy, x, y;
  } const kCases[] = {{1, 0, 20, 0}, {-1, 0, 8, 0}, {0, -1, 16, 4}, {0, 1, 16, -4}, {1, 1, 20, -4}};
  SetZugTxte(2, -1);
  for (const auto& c : kCases) {
    FreeAllZug();
    Head(0, 8, c.dx, c.dy);
    LabelRec l;
    ASSERT_EQ(GetZugLabel(10, 10, 0, &l), 1);
    EXPECT_EQ(l.xOffset, c.x) << c.dx << "," << c.dy;
    EXPECT_EQ(l.yOffset, c.y) << c.dx << "," << c.dy;
  }
}

TEST_F(ZugLabelTest, SnapshotCarriesPiecesAndLabels) {
  SetZugTxte(1 | 2, -1);
  Head(0, 8);
  ZugSnap s = {};
  ASSERT_EQ(ZugSnapBuild(&s, 0, 0, 20, 20), 0);
  // The range takes in one free cell at either end, 7 and 11, so the snapshot must also agree with
  // the live query where no train stands.
  for (int x = 7; x <= 11; x++) {
    ZugDrawInfo a, b;
    EXPECT_EQ(ZugSnapDraw(&s, x, 10, 0, &a), GetZugDrawRec(x, 10, 0, &b, CC_EMPTY));
    ASSERT_EQ(a.count, b.count) << x;
    for (int i = 0; i < a.count; i++) {
      EXPECT_EQ(a.dirs[i], b.dirs[i]);
      EXPECT_EQ(a.pos[i].start, b.pos[i].start);
    }
  }
  LabelRec l;
  ASSERT_EQ(ZugSnapLabel(&s, 10, 10, 0, &l), 1);
  EXPECT_STREQ(l.text, L"L9/7.");
  EXPECT_EQ(ZugSnapLabel(&s, 9, 10, 0, &l), 0);
  EXPECT_EQ(l.xOffset, LABEL_NONE);
  ZugSnapFree(&s);
}

}  // namespace

namespace {

using namespace walkfix;

// The hook lambda captures nothing, so it records the x of each shown cell through this function's
// static vector, which the test empties before each round.
std::vector<int>& InfoShown() {
  static std::vector<int> v;
  return v;
}

/** The info text of a cell the followed train enters shows only with follow option 1. */
TEST_F(WalkTest, InfoTextOfTheFollowedTrainByFollowOption) {
  uint32_t oldOpt = GetFollowOpt();
  SetZugInfoHook([](int x, int, int) { InfoShown().push_back(x); });
  for (uint32_t opt : {0u, uint32_t(FOLLOW_INFO)}) {
    NetzClear();
    FreeAllZug();
    InfoClear();
    InfoShown().clear();
    SetFollowOpt(opt);
    Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
    ASSERT_EQ(SetInfo(6, 5, 0, 4), 0);
    ASSERT_EQ(PutInfoText(6, 5, 0, L"abc"), 0);
    ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0, 0, ZF_FOLLOWED);
    ZugCellStep(t);
    // The train must have entered cell 6 in both rounds; otherwise an empty list for option 0
    // would prove nothing.
    EXPECT_EQ(HeadX(t), 6);
    EXPECT_EQ(InfoShown(), opt ? std::vector<int>{6} : std::vector<int>{}) << opt;
  }
  SetZugInfoHook(AskInfoStep);  // as start-up set it
  SetFollowOpt(oldOpt);
  InfoClear();
}

}  // namespace
