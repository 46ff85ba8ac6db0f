// The step-question function holds the whole program while it asks; the switch question as a real dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include "shell/pump.h"
#include "shell/stepask.h"
#include "support/boxprobe.h"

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

}  // namespace
