// The step-question function holds the whole program while it asks; the switch question as a real dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <process.h>

#include <vector>

#include "shell/followview.h"
#include "shell/pump.h"
#include "shell/stepask.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "sim/zugdraw.h"
#include "sim/zugstep.h"
#include "support/boxprobe.h"
#include "views/frame.h"
#include "views/viewnav.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

struct Probe {
  HWND wnd;
  int pumpOpen = -1, wndEnabled = -1, inner = -1;
};

int InnerAsk(void* ctx) {
  static_cast<Probe*>(ctx)->inner = 1;
  return 9;
}

int ScriptAsk(void* ctx) {
  auto* p = static_cast<Probe*>(ctx);
  p->pumpOpen = IsPumpOpen();
  p->wndEnabled = IsWindowEnabled(p->wnd) ? 1 : 0;
  return RunStepQuestion(InnerAsk, ctx) + 1;  // a question asked from a question runs at once
}

TEST(StepQuestion, HoldsEveryWindowAndTheStep) {
  HWND w = CreateWindowW(L"STATIC", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(w);
  SetPumpOpen(1);
  Probe p{w};
  EXPECT_EQ(RunStepQuestion(ScriptAsk, &p), 10);
  EXPECT_EQ(p.pumpOpen, 0);
  EXPECT_EQ(p.wndEnabled, 0);
  EXPECT_EQ(p.inner, 1);
  EXPECT_EQ(IsPumpOpen(), 1);
  EXPECT_TRUE(IsWindowEnabled(w));
  SetPumpOpen(0);
  DestroyWindow(w);
}

TEST(StepQuestion, SwitchQuestionAsARealDialog) {
  WeiAskInfo info{1, 2, 0, 4, 8, 1, 0, 48, 0, 2};
  {
    BoxWatcher answer(WEI_ASK_B2);
    EXPECT_EQ(AskWeiStep(&info), WEI_ASK_B2);
    auto seen = answer.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].title.empty());  // the caption comes from the language file
  }
  {
    BoxWatcher close(0);
    EXPECT_EQ(AskWeiStep(&info), 0);
  }
}

TEST(StepQuestion, RpQuestionAsARealDialog) {
  RpAskInfo info{1, 2, 0, 0x08, 195, 1, RP_ASK_ACT, 0, 15523};
  {
    BoxWatcher answer(RP_ASK_NONE);
    EXPECT_EQ(AskRpStep(&info), RP_ASK_NONE);
    auto seen = answer.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].title.empty());
  }
  {
    BoxWatcher close(0);
    EXPECT_EQ(AskRpStep(&info), 0);
  }
}

//--- What the frames draw while it asks

/** Holds a lock (none: null) from another thread for a while, as a frame holds its window's lock A. */
class LockHolder {
 public:
  LockHolder(NuLock* lock, DWORD ms) : lock_(lock), ms_(ms) {
    if (!lock) return;
    held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = (HANDLE)_beginthreadex(nullptr, 0, Run, this, 0, nullptr);
    WaitForSingleObject(held_, kWaitMs);
  }
  ~LockHolder() {
    if (!lock_) return;
    WaitForSingleObject(thread_, kWaitMs);
    CloseHandle(thread_);
    CloseHandle(held_);
  }

 private:
  static unsigned __stdcall Run(void* p) {
    auto* self = static_cast<LockHolder*>(p);
    NuEnterLock(self->lock_);
    SetEvent(self->held_);
    Sleep(self->ms_);
    NuLeaveLock(self->lock_);
    return 0;
  }
  NuLock* lock_;
  DWORD ms_;
  HANDLE held_ = nullptr, thread_ = nullptr;
};

struct SnapSeen {
  int w;
  int level = 99;  // the level the window's front snapshot was built for while it asked
};
int ReadSnap(void* ctx) {
  auto* s = static_cast<SnapSeen*>(ctx);
  const FrameSnap* f = FrontFrameSnap(s->w);
  s->level = f && f->valid ? f->key.level : 99;
  return 0;
}

// No step publishes the frame snapshots while a question asks: a window moved for the question (as the switch
// question moves the followed window) draws the texts, labels and cursor of where it stands, also when its frame
// held lock A as the question began.
TEST(StepQuestion, TheFramesDrawWhereTheWindowsStandWhileItAsks) {
  TestEditWnd win;
  ASSERT_NE(win.get(), nullptr);
  const int w = win.slot();
  for (const bool frameHolds : {false, true}) {
    GotoPos(w, 100, 100, 0);
    ASSERT_TRUE(PumpUntil([&] { return PublishFrameSnap(w) == FPUB_DONE && FrontFrameSnap(w)->key.level == 0; }));
    GotoPos(w, 100, 100, -1);
    SnapSeen seen{w};
    {
      LockHolder frame(frameHolds ? &GetEditWin(w)->lockA : nullptr, 100);
      RunStepQuestion(ReadSnap, &seen);
    }
    EXPECT_EQ(seen.level, -1) << (frameHolds ? "a frame held lock A as it began" : "lock A free");
  }
}

//--- The following window during a question

struct Move {
  int x, y, z;
  size_t asked;  // questions seen when it moved: 0 before the question, 1 after it
  bool operator==(const Move& o) const { return x == o.x && y == o.y && z == o.z && asked == o.asked; }
};
std::vector<Move> gMoves;
BoxWatcher* gWatcher = nullptr;

int RecordGoto(int w, int x, int y, int z) {
  gMoves.push_back({x, y, z, gWatcher ? gWatcher->Seen().size() : 0});
  GetEditView(w)->level = z;
  return 1;
}
int NoScroll(int, int, int) { return 1; }
void NoCursor(int, int, int) {}
const FollowNav kRecorder = {RecordGoto, NoScroll, NoCursor};

/** Window 0 follows a train under manual control; the questions ask about the cell (1, 2) at some level. */
class FollowedQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    oldNav_ = SetFollowNav(&kRecorder);
    oldOpt_ = GetFollowOpt();
    saved_ = *GetEditView(0);
    Fresh();
  }
  /** A new followed train under manual control, nothing recorded yet. */
  void Fresh() {
    SetFollowZug(nullptr);
    FreeAllZug();
    t_ = AllocZug(1, 1, 1, 2, -1);
    ASSERT_NE(t_, nullptr);
    t_->homeLine = t_->curLine = 1;
    t_->number = 1;
    t_->flags = ZF_FOLLOWED | ZF_MANUAL;
    ZugCells(t_)[0].saved = 0x1000;
    ASSERT_EQ(InsertZug(t_), 0);
    SetFollowZug(t_);
    SetFollowWnd(0);
    gMoves.clear();
  }
  void TearDown() override {
    SetFollowZug(nullptr);
    SetFollowWnd(-1);
    FreeAllZug();
    SetFollowNav(oldNav_);
    SetFollowOpt(oldOpt_);
    *GetEditView(0) = saved_;
  }
  const FollowNav* oldNav_ = nullptr;
  uint32_t oldOpt_ = 0;
  EditView saved_ = {};
  ZugRec* t_ = nullptr;
};

TEST_F(FollowedQuestion, TheWindowShowsTheCellWhileItAsks) {
  struct Case {
    const char* what;
    uint32_t opt;
    int level, asked;  // the window's level, the question's
    int answer;
    std::vector<Move> moves;
    bool followed, manual;
  } const kCases[] = {
      {"other level, kept: there and back", FOLLOW_KEEP_LEVEL, 0, -1, WEI_ASK_PLAIN_FOLLOW,
       {{1, 2, -1, 0}, {1, 2, 0, 1}}, true, false},
      {"other level: there only", 0, -3, -1, WEI_ASK_B1, {{1, 2, -1, 0}}, true, true},
      {"its own level: no move", FOLLOW_KEEP_LEVEL, -1, -1, WEI_ASK_B2, {}, true, true},
      {"ended following, kept: back all the same", FOLLOW_KEEP_LEVEL, 0, -2, WEI_ASK_UNFOLLOW,
       {{1, 2, -2, 0}, {1, 2, 0, 1}}, false, false},
  };
  for (const Case& c : kCases) {
    Fresh();
    SetFollowOpt(c.opt);
    GetEditView(0)->level = c.level;
    WeiAskInfo info{1, 2, c.asked, 4, 8, 1, 0, 48, 0, 2};
    {
      BoxWatcher answer(c.answer);
      gWatcher = &answer;
      EXPECT_EQ(AskWeiStep(&info), c.answer) << c.what;
      gWatcher = nullptr;
    }
    EXPECT_EQ(gMoves, c.moves) << c.what;
    EXPECT_EQ(GetFollowZug() == t_, c.followed) << c.what;
    EXPECT_EQ((t_->flags & ZF_MANUAL) != 0, c.manual) << c.what;
  }
}

// The Rp question moves the window and takes button 124 the same way.
TEST_F(FollowedQuestion, RpQuestionShowsThePointAndFollowsPlainly) {
  SetFollowOpt(FOLLOW_KEEP_LEVEL);
  GetEditView(0)->level = 0;
  RpAskInfo info{1, 2, -1, 0x08, 195, 1, RP_ASK_ACT, 0, 15523};
  {
    BoxWatcher answer(RP_ASK_PLAIN_FOLLOW);
    gWatcher = &answer;
    EXPECT_EQ(AskRpStep(&info), RP_ASK_PLAIN_FOLLOW);
    gWatcher = nullptr;
  }
  EXPECT_EQ(gMoves, (std::vector<Move>{{1, 2, -1, 0}, {1, 2, 0, 1}}));
  EXPECT_EQ(GetFollowZug(), t_);
  EXPECT_EQ(t_->flags & ZF_MANUAL, 0u);
}

}  // namespace
