// Cell search: the order of the walk over levels, columns and rows, the matching rules, the abort key,
// and the layout-text search that starts after the given cell.
#include <gtest/gtest.h>

#include <vector>

#include "network/netz.h"
#include "objects/strings.h"
#include "views/search.h"

namespace {

int gPolls = 0;
int gAbortAfter = -1;  // polls answered "not pressed" before the key counts as pressed; -1 never
int CountingPoll() {
  const int n = gPolls++;
  return gAbortAfter >= 0 && n >= gAbortAfter ? 1 : 0;
}

CellCode UnderTrain(int, int, int, CellCode marker) { return marker == 0xBF01 ? 0x0005 : CC_EMPTY; }

struct Cell {
  int x, y, z;
  CellCode code;
};

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, NetzInit());
    StringInit();
    gPolls = 0;
    gAbortAfter = -1;
    old_ = SetFindAbortPoll(CountingPoll);
  }
  void TearDown() override {
    SetFindAbortPoll(old_);
    NetzSetZugCellHook(nullptr);
    StringClear();
    NetzFree();
  }
  static void Put(const std::vector<Cell>& cells) {
    for (const Cell& c : cells) ASSERT_EQ(1, SetNetz(c.x, c.y, c.z, c.code));
    UpdNetzExtent(0, 0, 0, 0);
  }
  /** The hits of repeated searches from (-1, 0, z) until none is left. */
  static std::vector<Cell> Walk(int z, int flags, uint32_t code) {
    uint32_t codes[FIND_CODES] = {};
    for (uint32_t& c : codes) c = CC_EMPTY;
    codes[0] = code;
    std::vector<Cell> hits;
    int x = -1, y = 0;
    while (hits.size() < 20 && FindNextSym(&x, &y, &z, flags, codes)) hits.push_back({x, y, z, 0});
    return hits;
  }
  FindAbortFn old_ = nullptr;
};

bool operator==(const Cell& a, const Cell& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
std::ostream& operator<<(std::ostream& o, const Cell& c) { return o << "(" << c.x << "," << c.y << "," << c.z << ")"; }

TEST_F(Search, OrderByRowColumnAndHigherLevelFirst) {
  // The start (-1, 0) tests the first cell of the extent itself; the walk wraps to the next row past
  // the extent's right edge; one cell on two levels is found on the higher first, then the lower.
  Put({{10, 0, 0, 7}, {20, 0, -1, 1}, {12, 3, -1, 7}, {12, 3, -3, 7}, {13, 3, 0, 7}, {10, 4, -2, 7}});
  const std::vector<Cell> want = {{10, 0, 0, 0}, {12, 3, -1, 0}, {12, 3, -3, 0}, {13, 3, 0, 0}, {10, 4, -2, 0}};
  EXPECT_EQ(want, Walk(0, 1, 7));
}

TEST_F(Search, OneLevelOnly) {
  Put({{10, 0, 0, 7}, {11, 0, -2, 7}, {15, 3, 0, 7}});
  const std::vector<Cell> want = {{10, 0, 0, 0}, {15, 3, 0, 0}};
  EXPECT_EQ(want, Walk(0, 1 | FIND_ONE_LEVEL, 7));
  // One poll per row of one level: 1 row to the first hit, 4 to the second, none after the last cell.
  EXPECT_EQ(4 + 1 + 0, gPolls);
  EXPECT_EQ((std::vector<Cell>{{11, 0, -2, 0}}), Walk(-2, 1 | FIND_ONE_LEVEL, 7));
}

TEST_F(Search, NothingToFind) {
  uint32_t codes[FIND_CODES] = {7};
  int x = -1, y = 0, z = 0;
  EXPECT_EQ(0, FindNextSym(&x, &y, &z, 1, codes));  // an empty raster
  Put({{10, 0, 0, 7}});
  EXPECT_EQ(0, FindNextSym(&x, &y, &z, FIND_ONE_LEVEL | FIND_ANY_VARIANT, codes));  // no slot chosen
  EXPECT_EQ(-1, x);
  EXPECT_EQ(1, FindNextSym(&x, &y, &z, 1, codes));
}

TEST_F(Search, AbortKeyEndsWithNoHit) {
  Put({{10, 0, 0, 1}, {10, 5, 0, 7}});
  gAbortAfter = 2;  // pressed while the third row is scanned
  uint32_t codes[FIND_CODES] = {7};
  int x = -1, y = 0, z = 0;
  EXPECT_EQ(0, FindNextSym(&x, &y, &z, 1, codes));
  EXPECT_EQ(-1, x);
  EXPECT_EQ(0, y);
  EXPECT_EQ(0, z);
}

TEST_F(Search, LevelScanStartsAfterTheCellAndWrapsRows) {
  Put({{10, 0, 0, 7}, {10, 1, 0, 7}, {20, 5, 0, 1}});
  uint32_t codes[FIND_CODES] = {7};
  const struct {
    int x, y;
    int found, hx, hy;
  } kCases[] = {
      {-1, 0, 1, 10, 0},  // left of the box: its first column itself
      {5, -3, 1, 10, 0},  // above the box: its first cell
      {10, 0, 1, 10, 1},  // after the cell
      {20, 0, 1, 10, 1},  // at the right edge: the next row
      {20, 5, 0, 0, 0},   // the box's last cell
      {10, 6, 0, 0, 0},   // below the box
  };
  for (const auto& c : kCases) {
    int x = c.x, y = c.y;
    EXPECT_EQ(c.found, FindSymInLevel(&x, &y, 0, 5, 20, 0, 10, 1, codes)) << c.x << "," << c.y;
    if (c.found) {
      EXPECT_EQ(c.hx * 100 + c.hy, x * 100 + y) << c.x << "," << c.y;
    }
  }
}

TEST_F(Search, MatchingRules) {
  NetzSetZugCellHook(UnderTrain);
  const struct {
    CellCode cell;
    uint32_t want;
    int flags;
    bool match;
    const char* what;
  } kCases[] = {
      {0x0003 + 3 * 512, 0x0003, 0x0001, false, "another variant"},
      {0x0003 + 3 * 512, 0x0003 + 5 * 512, FIND_ANY_VARIANT | 1, true, "variants modulo 512"},
      {0xC101 + 256, 0xC101, FIND_ANY_VARIANT | 1, true, "special symbols modulo 256"},
      {0xC101 + 256, 0x0001 + 256, FIND_ANY_VARIANT | 1, false, "a special and a track symbol"},
      {0xD901, 0xD900, 0x0001, false, "bit 0 counts"},
      {0xD901, 0xD900, FIND_ANY_BIT0 | 1, true, "bit 0 ignored"},
      {0xC513, 0xC512, FIND_ANY_BIT0 | 1, false, "bit 0 below 0xC514"},
      {440, 448, 0x0001, true, "type 1 showing proceed: found as placed"},
      {440, 440, 0x0001, false, "type 1 showing proceed: not as shown"},
      {400, 408, 0x0001, true, "type 3 proceed"},
      {416, 408, 0x0001, true, "type 3 stop"},
      {448, 448, 0x0001, true, "type 1 stop unchanged"},
      {235, 219, 0x0001, true, "another form of one elevated track"},
      {235, 219, FIND_STATE | 1, false, "forms apart with the state"},
      {209, 210, 0x0001, true, "elevated track ends"},
      {235, 227 + 512, 0x0001, false, "elevated track of another style"},
      {0xBF01, 0x0005, 0x0001, true, "the code under a train"},
      {0x0005 | CC_FLAG, 0x0005, 0x0001, true, "a reserved cell"},
      {0x0007, 0x0007, 1 << 9, true, "slot 9"},
  };
  for (const auto& c : kCases) {
    NetzClear();
    Put({{3, 2, -1, c.cell}});
    uint32_t codes[FIND_CODES];
    for (uint32_t& k : codes) k = 0x0100;
    codes[c.flags & 1 ? 0 : 9] = c.want;
    int x = -1, y = 0, z = 0;
    EXPECT_EQ(c.match ? 1 : 0, FindNextSym(&x, &y, &z, c.flags, codes)) << c.what;
  }
}

TEST_F(Search, TextStartsAfterTheCellAndWraps) {
  StringCell cell = {};
  wcscpy(cell.ch, L"ABCD");
  cell.style1 = cell.style2 = STRING_STYLE_DEFAULT;
  cell.style3 = STRING_NO_FRAME;
  int x = 5, y = 2, z = 0;
  EXPECT_EQ(0, FindNextText(&x, &y, &z, 0, L"BC"));  // no texts
  for (const Cell& p : {Cell{5, 2, -1, 0}, Cell{6, 2, 0, 0}, Cell{0, 3, 0, 0}})
    ASSERT_EQ(SSET_CREATED, SetStringCell(p.x, p.y, p.z, &cell));
  const struct {
    Cell from, hit;
    int found;
  } kCases[] = {
      {{5, 2, 0}, {5, 2, -1}, 1},          // the level below
      {{5, 2, -1}, {6, 2, 0}, 1},          // not the start cell again
      {{5, 2, -4}, {6, 2, 0}, 1},          // past the lowest level: the next column
      {{65535, 2, -4}, {0, 3, 0}, 1},      // past the last column: the next row
      {{0, 3, 0}, {0, 0, 0}, 0},           // nothing after the last
      {{65535, 65535, -4}, {0, 0, 0}, 0},  // past the last row
  };
  for (const auto& c : kCases) {
    x = c.from.x, y = c.from.y, z = c.from.z;
    EXPECT_EQ(c.found, FindNextText(&x, &y, &z, 0, L"BC")) << c.from;
    if (c.found) {
      EXPECT_EQ(c.hit, (Cell{x, y, z, 0})) << c.from;
    }
  }
}

}  // namespace
