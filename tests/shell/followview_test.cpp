// The following window keeps the followed train in view: recorded navigation calls per follow option.
#include <gtest/gtest.h>

#include <vector>

#include "shell/followview.h"
#include "shell/pump.h"
#include "sim/zug.h"
#include "sim/zugdraw.h"
#include "sim/zugstep.h"
#include "sim/zugadmin.h"
#include "views/viewrec.h"

namespace {

struct Call {
  char kind;  // 'g' GotoPos, 's' ScrollSubCell, 'c' SetCursorXY
  int a, b, c;
  bool operator==(const Call& o) const { return kind == o.kind && a == o.a && b == o.b && c == o.c; }
};
std::vector<Call> gCalls;

// The fake scrolls the view as the navigation will: by zoom-1 pixels of the fine scroll.
int FakeGoto(int, int x, int y, int z) {
  gCalls.push_back({'g', x, y, z});
  return 1;
}
int FakeScroll(int w, int dx, int dy) {
  gCalls.push_back({'s', dx, dy, 0});
  EditView* v = GetEditView(w);
  v->subX += dx;
  v->subY += dy;
  return 1;
}
void FakeCursor(int w, int x, int y) {
  EditView* v = GetEditView(w);
  v->cursorX = x;
  v->cursorY = y;
}
const FollowNav kFake = {FakeGoto, FakeScroll, FakeCursor};

class FollowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = SetFollowNav(&kFake);
    oldOpt_ = GetFollowOpt();
    saved_ = *GetEditView(0);
    Reset();
  }
  void TearDown() override {
    Clear();
    SetFollowNav(old_);
    SetFollowOpt(oldOpt_);
    *GetEditView(0) = saved_;
  }
  /** Window 0 follows, its view centred on (110, 215); no train yet. */
  static void Reset() {
    FreeAllZug();
    gCalls.clear();
    EditView* v = GetEditView(0);
    v->viewMode = 1;
    v->zoom = 1;
    v->originX = 100, v->originY = 200;
    v->cellsX = 20, v->cellsY = 30;  // centre (110, 215)
    v->cursorX = 110, v->cursorY = 215;
    v->subX = v->subY = 0;
    v->level = 0;
    SetFollowWnd(0);
    SetFollowState(1);
  }
  static void Clear() {
    SetFollowZug(nullptr);
    FreeAllZug();
    SetFollowWnd(-1);
    EndFollowZug();
  }
  /** A followed one-cell train with its head at (x, y, z) that has just moved. */
  static void Follow(int x, int y, int z) {
    ZugRec* t = AllocZug(1, 1, x, y, z);
    ASSERT_NE(t, nullptr);
    t->homeLine = t->curLine = 1;
    t->number = 1;
    t->flags = ZF_FOLLOWED;
    ZugCells(t)[0].saved = 0x1000;
    ASSERT_EQ(InsertZug(t), 0);
    SetFollowZug(t);
    MarkFollowUpdate();
  }
  const FollowNav* old_ = nullptr;
  uint32_t oldOpt_ = 0;
  EditView saved_ = {};
};

TEST_F(FollowViewTest, SmoothOneCellRightOfTheCentre) {
  SetFollowOpt(FOLLOW_SMOOTH);
  Follow(111, 215, 0);
  EXPECT_EQ(FollowZugView(), 1);
  EXPECT_EQ(gCalls, (std::vector<Call>{{'s', 4, 0, 0}}));
  EXPECT_EQ(GetEditView(0)->cursorX, 111);
  EXPECT_EQ(FollowZugView(), 0);  // the flag was taken
  EXPECT_EQ(ZugFollowSmooth(), 1);  // so every sub-step of the train updates the view
}

TEST_F(FollowViewTest, ByOptions) {
  struct Case {
    const char* what;
    uint32_t opt;
    int mode;
    int x, y, z;
    int answer;
    std::vector<Call> calls;
  } const kCases[] = {
      {"other level", 0, 1, 105, 210, -2, 1, {{'g', 105, 210, -2}}},
      {"other level kept", FOLLOW_KEEP_LEVEL, 1, 105, 210, -2, 0, {}},
      {"inside", 0, 1, 105, 210, 0, 0, {}},
      {"outside", 0, 1, 300, 210, 0, 1, {{'g', 300, 210, 0}}},
      {"outside, level kept", FOLLOW_KEEP_LEVEL, 1, 300, 210, -3, 1, {{'g', 300, 210, 0}}},
      {"smooth outside", FOLLOW_SMOOTH, 1, 99, 210, 0, 1, {{'g', 99, 210, 0}}},
      {"smooth at the centre", FOLLOW_SMOOTH, 1, 110, 215, 0, 0, {}},
      {"smooth up-left", FOLLOW_SMOOTH, 1, 109, 213, 0, 1, {{'s', -4, -2, 0}, {'s', 0, -2, 0}}},
      {"smooth in the track plan", FOLLOW_SMOOTH, 2, 111, 216, 0, 1, {{'s', 16, 16, 0}}},
  };
  for (const Case& c : kCases) {
    Reset();
    SetFollowOpt(c.opt);
    GetEditView(0)->viewMode = c.mode;
    Follow(c.x, c.y, c.z);
    EXPECT_EQ(FollowZugView(), c.answer) << c.what;
    EXPECT_EQ(gCalls, c.calls) << c.what;
    Clear();
  }
}

TEST_F(FollowViewTest, NothingWithoutAMoveOrWhileHeld) {
  Follow(300, 210, 0);
  TakeFollowUpdate();
  EXPECT_EQ(FollowZugView(), 0);
  MarkFollowUpdate();
  SetFollowState(2);  // held by user input: the move waits
  EXPECT_EQ(FollowZugView(), 0);
  SetFollowState(1);
  EXPECT_EQ(FollowZugView(), 1);
  EXPECT_EQ(gCalls, (std::vector<Call>{{'g', 300, 210, 0}}));
}

}  // namespace
