// Train sounds: who may sound, audibility, sound points and the running sound's due times.
#include <gtest/gtest.h>
#include <windows.h>

#include "objects/sound.h"
#include "objects/soundp.h"
#include "shell/startup.h"
#include "sim/zugsound.h"
#include "sim/zugwalk_fix.h"

namespace {

using namespace walkfix;

HWND gWnd = nullptr;
SoundView gView{};

HWND TestWnd() { return gWnd; }
int ViewOf(int slot, SoundView* out) {
  if (slot != 0) return 0;
  *out = gView;
  return 1;
}

class ZugSound : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    SoundExit();
    SoundInit();
    gWnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SetSoundWndHook(TestWnd);
    SetSoundViewHook(ViewOf);
    SoundOpt(SOUNDOPT_SET_ON, 1);
    gView = SoundView{1, 1, 0, 0, 0, 20, 10};
  }
  void TearDown() override {
    SoundOpt(SOUNDOPT_SET_ON, 0);
    SoundOpt(SOUNDOPT_SET_BITS, 0);
    SoundExit();
    SoundInit();
    DestroyWindow(gWnd);
    gWnd = nullptr;
    InstallLayerHooks();
    WalkTest::TearDown();
  }
  static std::vector<std::pair<WPARAM, LPARAM>> Posted() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    MSG m;
    while (PeekMessageW(&m, gWnd, WM_SOUND_REQUEST, WM_SOUND_REQUEST, PM_REMOVE)) out.push_back({m.wParam, m.lParam});
    return out;
  }
};

TEST_F(ZugSound, SoundPointRequestsFollowTheOptionsAndTheView) {
  Lay(0, 5, 0, 1, 0, 60, Rail(K_WE));
  ASSERT_EQ(CreateSoundP(8, 5, 0, 0, nullptr, 1, 0xFF, 1), 0);
  const struct { int bits; bool followed; int viewX; int posted; LPARAM lp; } kCases[] = {
      {SOUNDOPT_FOLLOWED, false, 0, 0, 0},   // only the followed train sounds
      {SOUNDOPT_FOLLOWED, true, 0, 1, 0},
      {SOUNDOPT_ALL_ZUG, false, 0, 1, 0},   // every train
      {SOUNDOPT_ALL_ZUG, false, 10, 1, SNDREQ_DISTANT},  // the head lies within half a view of it
      {SOUNDOPT_ALL_ZUG, false, 40, 0, 0},  // too far to hear
      {0, true, 0, 0, 0},                   // neither option bit
  };
  for (const auto& c : kCases) {
    SoundOpt(SOUNDOPT_SET_BITS, c.bits);
    gView.ox = c.viewX;
    ZugRec* t = Place(1, 1, 7, 5, 0, 1, 0, 0, c.followed ? ZF_FOLLOWED : 0);
    t->pointSound = 42;
    Posted();
    ZugSoundPoint(t, 8, 5, 0);
    auto p = Posted();
    ASSERT_EQ(int(p.size()), c.posted) << c.bits << " " << c.followed << " " << c.viewX;
    if (c.posted) {
      EXPECT_EQ(p[0].first, WPARAM(42));
      EXPECT_EQ(p[0].second, c.lp);
    }
    FreeAllZug();
  }
  // Direction bits: a point for trains moving W is silent for one moving E.
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_ALL_ZUG);
  gView.ox = 0;
  ASSERT_EQ(SetSoundP(8, 5, 0, 0, nullptr, 1, 0x04, 1), 0);
  ZugRec* t = Place(1, 1, 7, 5, 0, 1, 0);
  t->pointSound = 42;
  ZugSoundPoint(t, 8, 5, 0);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(ZugSound, RunningSoundRepeatsUntilStopped) {
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_ALL_ZUG);
  ASSERT_EQ(AddSound(9, 3000, L"run.wav", L""), 0);
  Lay(0, 5, 0, 1, 0, 60, Rail(K_WE));
  ASSERT_EQ(CreateSoundP(8, 5, 0, 0, nullptr, 1, 0xFF, 5), 0);
  ASSERT_EQ(CreateSoundP(9, 5, 0, 0, nullptr, 1, 0xFF, 8), 0);
  ZugRec* t = Place(1, 1, 7, 5, 0, 1, 0);
  t->runSound = 9;
  ZugSoundPoint(t, 8, 5, 0);
  ASSERT_EQ(Posted().size(), 1u);
  ASSERT_NE(t->runSoundDue, -1);
  t->runSoundDue = int32_t(GetTickCount() - 1);  // due now
  ZugSoundTick();
  EXPECT_EQ(Posted().size(), 1u);
  ZugSoundTick();
  EXPECT_TRUE(Posted().empty());  // next time 3 s later
  ZugSoundPoint(t, 9, 5, 0);
  EXPECT_EQ(t->runSoundDue, -1);
  // Due times wrap with the tick count.
  EXPECT_EQ(ZugSoundDue(5, int32_t(0xFFFFFFF0u)), 1);
  EXPECT_EQ(ZugSoundDue(0xFFFFFFF0u, 5), 0);
  EXPECT_EQ(ZugSoundDue(100, 100), 1);
}

// The start sound comes with joining the running list.
TEST_F(ZugSound, StartSoundOnJoiningTheRunningList) {
  SoundOpt(SOUNDOPT_SET_BITS, SOUNDOPT_ALL_ZUG);
  Lay(0, 5, 0, 1, 0, 20, Rail(K_WE));
  ZugRec* t = Place(1, 1, 7, 5, 0, 1, 0);
  t->startSound = 11;
  Posted();
  UnlinkRunList(t);
  PushRunList(t);
  auto p = Posted();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].first, WPARAM(11));
}

}  // namespace
