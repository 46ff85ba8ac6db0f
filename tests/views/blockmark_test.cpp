// The block mark: its states, corners, level modes and the frame edges it asks to redraw, recorded
// in place of the redraw requests.
#include <gtest/gtest.h>

#include <vector>

#include "views/blockmark.h"
#include "views/redraw.h"
#include "views/testwin.h"
#include "views/viewrec.h"

namespace {

// Read before any test can change it.
const int kStartState = BlockMode(3);

struct Req {
  int x, y, z, flags, state;  // state: the mark's state while the request was filed
};
std::vector<Req> gReqs;
void Record(int x, int y, int z, int flags) { gReqs.push_back({x, y, z, flags, BlockMode(3)}); }

// Records redraw requests in place of the real redraw and starts with no view active. TearDown
// sets the level mode back to 0, which the level test counts on, while Record is still installed,
// so a request from that change cannot reach the former function.
class Block : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_.Keep();
    old_ = SetBlockRedrawFn(Record);
    active_ = GetActiveView();
    SetActiveView(-1);
    gReqs.clear();
  }
  void TearDown() override {
    SetBlockLevels(0, 0);
    SetBlockRedrawFn(old_);
    SetActiveView(active_);
    kept_.Restore();
  }
  /** The edges whose middle cell a request of the given state names, for the box (x1, y1)-(x2, y2). */
  static int Edges(int state, int x1, int y1, int x2, int y2) {
    // The middle cell tells the edges apart, since a corner cell lies on two of them. Looking at
    // level 0 is enough, as requests are filed for five levels even when the block lies on one.
    // For (10, 10)-(26, 20) the middle is (18, 15), so the top edge is looked for at (18, 10).
    int mx = (x1 + x2) / 2, my = (y1 + y2) / 2, m = 0;
    for (const Req& r : gReqs) {
      if (r.state != state || r.z != 0) continue;
      if (r.x == mx && r.y == y1 && r.flags == RD_ALL) m |= BE_TOP;
      if (r.x == mx && r.y == y2 && r.flags == RD_PIXMAP) m |= BE_BOTTOM;
      if (r.x == x1 && r.y == my && r.flags == RD_ALL) m |= BE_LEFT;
      if (r.x == x2 && r.y == my && r.flags == RD_PIXMAP) m |= BE_RIGHT;
    }
    return m;
  }
  KeptViews kept_;
  BlockRedrawFn old_ = nullptr;
  int active_ = -1;
};

TEST_F(Block, StartsAtStateTwoHundredFiftyAndToggles) {
  EXPECT_EQ(kStartState, 250);
  // 250 counts as not shown: the first toggle gives 1, the second 0.
  EXPECT_EQ(BlockMode(2), 1);
  EXPECT_EQ(BlockMode(2), 0);
  EXPECT_EQ(BlockMode(6), 1);
  EXPECT_EQ(BlockMode(7), 1);
  gReqs.clear();
  EXPECT_EQ(BlockMode(1), 1);  // shown already: nothing redrawn
  EXPECT_TRUE(gReqs.empty());
  EXPECT_EQ(BlockMode(4), 0);
  EXPECT_TRUE(gReqs.empty());
}

TEST_F(Block, CornersKeepTheirOrderAndTheBoxIsNormalised) {
  ASSERT_EQ(SetBlock(30, 40, 0, 10, 20, -2, 0), 0);
  int c[6], b[6];
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  EXPECT_EQ(std::vector<int>(c, c + 6), (std::vector<int>{30, 40, 0, 10, 20, -2}));
  ASSERT_EQ(SetBlockLevels(2, 0), 0);
  EXPECT_EQ(GetBlock(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 2);
  EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{10, 20, -2, 30, 40, 0}));
  EXPECT_EQ(SetBlock(30, 40, 0, 10, 20, -2, 1), 1);
  EXPECT_EQ(BlockMode(3), 1);
  // Each row breaks one limit: x below 0, x above 65535, level above 0, level below -4. A refusal
  // gives 2 and must leave the stored corners as they were.
  const int bad[][6] = {{-1, 0, 0, 5, 5, 0}, {0, 0, 0, 65536, 5, 0}, {0, 0, 1, 5, 5, 0}, {0, 0, 0, 5, 5, -5}};
  for (const auto& v : bad) EXPECT_EQ(SetBlock(v[0], v[1], v[2], v[3], v[4], v[5], 1), 2);
  GetBlockCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  EXPECT_EQ(std::vector<int>(c, c + 6), (std::vector<int>{30, 40, 0, 10, 20, -2}));
}

TEST_F(Block, OnlyTheChangedEdgesAreRedrawn) {
  // The masks add top 1, bottom 2, left 4 and right 8. Moving x2 from 20 to 26 shifts the right
  // edge and stretches top and bottom, 1 + 2 + 8 = 11. With x1 moved to 30 the box runs from 20 to
  // 30, so left and right both move: 15.
  struct Case {
    int from[6], to[6], mask;
    const char* what;
  } cases[] = {
      {{10, 10, 0, 20, 20, 0}, {10, 10, 0, 26, 20, 0}, 11, "x2 right: old right, top, bottom, new right"},
      {{10, 10, 0, 20, 20, 0}, {4, 10, 0, 20, 20, 0}, 7, "x1 left"},
      {{10, 10, 0, 20, 20, 0}, {30, 10, 0, 20, 20, 0}, 15, "x1 past x2"},
      {{10, 10, 0, 20, 20, 0}, {10, 10, 0, 20, 26, 0}, 14, "y2 down"},
      {{10, 10, 0, 20, 20, 0}, {10, 4, 0, 20, 20, 0}, 13, "y1 up"},
      {{20, 10, 0, 10, 20, 0}, {26, 10, 0, 10, 20, 0}, 11, "x1 as the right edge"},
      {{10, 10, 0, 20, 20, 0}, {10, 10, 0, 20, 20, -1}, 15, "a level"},
  };
  ASSERT_EQ(SetBlockLevels(2, 0), 0);
  for (const Case& c : cases) {
    const int* f = c.from;
    const int* t = c.to;
    // Setting the corners already stored gives 1, so each case must start from other corners than
    // the case before ended with.
    ASSERT_EQ(SetBlock(f[0], f[1], f[2], f[3], f[4], f[5], 0), 0);
    BlockMode(5);
    gReqs.clear();
    ASSERT_EQ(SetBlock(t[0], t[1], t[2], t[3], t[4], t[5], 1), 0) << c.what;
    // The old box is erased while the state reads 0, the new one drawn while it reads 1. Cases may
    // give their corners in either order, hence min and max.
    EXPECT_EQ(Edges(0, std::min(f[0], f[3]), std::min(f[1], f[4]), std::max(f[0], f[3]), std::max(f[1], f[4])), c.mask)
        << c.what << ": erased";
    EXPECT_EQ(Edges(1, std::min(t[0], t[3]), std::min(t[1], t[4]), std::max(t[0], t[3]), std::max(t[1], t[4])), c.mask)
        << c.what << ": drawn";
    EXPECT_EQ(BlockMode(3), 1);
  }
}

TEST_F(Block, FrameRequestsPerLevelStopAtTheRasterEnd) {
  ASSERT_EQ(SetBlock(10, 10, 0, 20, 20, 0, 0), 0);
  RedrawBlockEdges(BE_ALL);
  // Per level: top 11 + 1, bottom 11 + 11 + 1, left 11 + 1, right 11 + 11 + 1.
  EXPECT_EQ(gReqs.size(), 5u * 70);
  int beyond = 0;
  for (const Req& r : gReqs)
    if (r.x == 21 || r.y == 21) {
      EXPECT_EQ(r.flags, RD_CELLS | RD_PLAN);
      beyond++;
    }
  // Per level, 1 each for the top and left edges and 12 each for the bottom and right.
  EXPECT_EQ(beyond, 5 * 26);

  gReqs.clear();
  ASSERT_EQ(SetBlock(65530, 65532, 0, 65535, 65535, 0, 0), 0);
  RedrawBlockEdges(BE_ALL);
  // The box is 6 by 4 cells and ends at the raster's last column and row, so the extra cells
  // beyond its edges drop out.
  EXPECT_EQ(gReqs.size(), 5u * (6 + 6 + 4 + 4));
  for (const Req& r : gReqs) EXPECT_TRUE(r.x <= 65535 && r.y <= 65535);
}

TEST_F(Block, LevelsFollowTheLevelMode) {
  ASSERT_EQ(SetBlock(1, 2, -3, 4, 5, -1, 0), 0);
  int z1, z2;
  // 2 refuses an unknown mode; 1 below says the mode was set already.
  EXPECT_EQ(SetBlockLevels(3, 1), 2);
  EXPECT_EQ(SetBlockLevels(0, 0), 1);
  // Level mode 0 without an active or previously active window: the stored range.
  EXPECT_EQ(GetBlock(nullptr, nullptr, &z1, nullptr, nullptr, &z2), 0);
  EXPECT_EQ(z1, -3);
  EXPECT_EQ(z2, -1);
  ASSERT_EQ(SetBlockLevels(1, 0), 0);
  EXPECT_EQ(GetBlock(nullptr, nullptr, &z1, nullptr, nullptr, &z2), 1);
  EXPECT_EQ(z1, -4);
  EXPECT_EQ(z2, 0);
  ASSERT_EQ(SetBlockLevels(0, 0), 0);
  OpenTestWin(2, 64, 32);
  GetEditView(2)->level = -2;
  SetActiveView(2);
  GetBlock(nullptr, nullptr, &z1, nullptr, nullptr, &z2);
  EXPECT_EQ(z1, -2);
  EXPECT_EQ(z2, -2);
  SetActiveView(-1);  // the window before stands in
  GetBlock(nullptr, nullptr, &z1, nullptr, nullptr, &z2);
  EXPECT_EQ(z1, -2);
  // Shown, a change of the mode erases and draws the whole frame.
  BlockMode(5);
  gReqs.clear();
  ASSERT_EQ(SetBlockLevels(2, 1), 0);
  EXPECT_EQ(Edges(0, 1, 2, 4, 5), BE_ALL);
  EXPECT_EQ(Edges(1, 1, 2, 4, 5), BE_ALL);
}

}  // namespace
