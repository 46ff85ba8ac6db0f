// What start-up connects to the movement engine and the signals, seen through what they do: trains over
// graphic track symbols and up their ramps, a turn on a ramp, a level crossing's blink from its shipped
// picture, and the context menu's train commands at the cursor.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/grafik.h"
#include "graphics/gzg.h"
#include "graphics/symcodetab.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "network/sig.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "shell/command.h"
#include "shell/startup.h"
#include "sim/zugadmin.h"
#include "sim/zugturn.h"
#include "sim/zugwalk_fix.h"
#include "support/cell_layout.h"
#include "views/anim.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

using namespace walkfix;

const uint32_t kGr = 0x3200;  // first graphic symbol code

/** Graphic symbols with one attribute list each (direction mask, kind, out, in) in their slots for the test's time. */
class TrackSyms {
 public:
  struct Entry {
    uint8_t dirs, kind, out, in;
  };
  explicit TrackSyms(const std::vector<std::pair<uint32_t, std::vector<Entry>>>& syms)
      : recs_(syms.size()), vars_(syms.size()) {
    if (!SymTab && AllocSymTab() == 0) ownTab_ = true;
    for (size_t i = 0; i < syms.size(); i++) {
      SymBlock& b = vars_[i].blocks[0];
      vars_[i].blockCount = 1;
      b.flags = SYMF_ATTRS;
      b.attrCount = (uint8_t)syms[i].second.size();
      for (size_t e = 0; e < syms[i].second.size(); e++) {
        const Entry& en = syms[i].second[e];
        b.attrDirs[e] = en.dirs, b.attrKind[e] = en.kind, b.attrOut[e] = en.out, b.attrIn[e] = en.in;
      }
      recs_[i].variantCount = 1;
      recs_[i].variants = &vars_[i];
      const int slot = SYM_GRSET_FIRST + (int)(syms[i].first - kGr);
      kept_.push_back({slot, SymTab[slot]});
      SymTab[slot] = &recs_[i];
    }
  }
  ~TrackSyms() {
    for (auto& k : kept_) SymTab[k.first] = k.second;
    if (ownTab_) FreeSymTab();
  }

 private:
  std::vector<SymRec> recs_;
  std::vector<SymVariant> vars_;
  std::vector<std::pair<int, SymRec*>> kept_;
  bool ownTab_ = false;
};

class Wired : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    InstallLayerHooks();
  }
  void TearDown() override {
    InstallLayerHooks();
    WalkTest::TearDown();
  }
};

// Level -1: rails, a straight graphic symbol at x 5, a graphic ramp up at x 7 whose top stands at level 0;
// level 0 goes on east in rails. Rail trains (mask 1) pass east and west.
TEST_F(Wired, TrainsRunOverAGraphicTrackSymbolAndUpItsRamp) {
  const uint32_t kStraight = kGr + 1, kRampUp = kGr + 2, kRampTop = kGr + 3;
  TrackSyms syms({{kStraight, {{1, 0, 3, 3}, {1, 0, 2, 2}}},  // E and W pass on
                  {kRampUp, {{1, 3, 3, 3}}},                  // kind 3: up one level, going E
                  {kRampTop, {{1, 2, 3, 3}}}});               // kind 2: its upper end
  const struct {
    bool wired;
    int endX, endZ;
  } kCases[] = {{true, 11, 0}, {false, 4, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.wired ? "as started" : "without the symbol answers");
    FreeAllZug();
    NetzClear();
    Events().clear();
    if (!c.wired) SetStepSymHook(nullptr);
    Lay(1, 5, -1, 1, 0, 4, Rail(K_WE));
    SetNetz(5, 5, -1, (CellCode)kStraight);
    SetNetz(6, 5, -1, Rail(K_WE));
    SetNetz(7, 5, -1, (CellCode)kRampUp);
    SetNetz(7, 5, 0, (CellCode)kRampTop);
    Lay(8, 5, 0, 1, 0, 4, Rail(K_WE));
    ZugRec* t = Place(1, 2, 3, 5, -1, 1, 0);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 12; i++) StepCell(t);  // more than the way is long: it ends waiting at its end
    EXPECT_EQ(HeadX(t), c.endX);
    EXPECT_EQ(HeadZ(t), c.endZ);
    EXPECT_TRUE(InBucket(t));
    EXPECT_EQ(GetNetz(5, 5, -1), kStraight) << "the symbol stays, or comes back behind the train";
    InstallLayerHooks();
  }
}

// A turn whose new head stands on a ramp going down in the new direction: the head goes down a level.
TEST_F(Wired, ATurnOnARampTakesItsLevelStep) {
  for (bool wired : {true, false}) {
    SCOPED_TRACE(wired ? "as started" : "without elevation classes");
    FreeAllZug();
    NetzClear();
    if (!wired) SetZugElevHook(nullptr);
    SetNetz(5, 4, 0, Rail(K_NS));
    SetNetz(5, 5, 0, Rail(K_RAMP_DOWN));  // going N: down one level
    SetNetz(5, 6, 0, Rail(K_NS));
    ZugRec* t = Place(1, 2, 5, 6, 0, 0, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(TurnZug(t, 1, 0), 0);
    EXPECT_EQ(HeadY(t), 5);
    EXPECT_EQ(t->dirY, -1);
    EXPECT_EQ(t->dirZ, wired ? -1 : 0);
    InstallLayerHooks();
  }
}

// A diagonal step between two cells of another train passes when both carry that train over it on a bridge
// (elevated track going down across the step); without elevation classes it waits.
TEST_F(Wired, ADiagonalStepPassesUnderABridge) {
  for (bool wired : {true, false}) {
    SCOPED_TRACE(wired ? "as started" : "without elevation classes");
    FreeAllZug();
    NetzClear();
    if (!wired) SetZugElevHook(nullptr);
    for (int i = 3; i <= 7; i++) SetNetz(i, i, 0, Rail(2));  // straight NW-SE
    SetNetz(5, 6, 0, Rail(223));                              // elevated track, going down towards NE
    SetNetz(6, 5, 0, Rail(223));
    ZugRec* over = Place(2, 2, 6, 5, 0, 1, -1);  // on the bridge, heading NE
    ZugRec* t = Place(1, 2, 5, 5, 0, 1, 1);      // below, heading SE between the bridge's two cells
    ASSERT_NE(over, nullptr);
    ASSERT_NE(t, nullptr);
    StepCell(t);
    EXPECT_EQ(HeadX(t), wired ? 6 : 5);
    EXPECT_EQ(HeadY(t), wired ? 6 : 5);
    InstallLayerHooks();
  }
}

// The shipped picture of a closed level crossing has a second phase, an open one has none; the animation
// setting's signal bit switches the blink on and off.
TEST(WiredSignals, ALevelCrossingBlinksByItsShippedPictureAndTheAnimationSetting) {
  wchar_t savedDir[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, savedDir, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());
  SetMsgBoxHooks(SilentBox, nullptr);
  const int grafik = GrafikInit();
  const int anim = GetAnimSetting(), blink = GetSigBlink();
  struct Undo {
    wchar_t* dir;
    int anim, blink;
    ~Undo() {
      SigClear();
      NetzClear();
      SetAnimSetting(anim);
      SetSigBlink(blink);
      GrafikExit();
      SetDirPath(DIR_PROGRAM, dir);
      InstallLayerHooks();
    }
  } undo{savedDir, anim, blink};
  ASSERT_TRUE(grafik == GI_OK || grafik == GI_LOW_COLOR) << grafik;
  InstallLayerHooks();
  ASSERT_EQ(NetzInit(), 0);
  NetzClear();
  ASSERT_EQ(SigInit(), 0);
  const CellCode kOpen = 57 * 8, kClosed = 58 * 8;  // level crossings (type 4), open and closed
  SetNetz(8, 10, 0, kClosed);
  ASSERT_EQ(NewSigElem(8, 10, 0, 5, kClosed), 0);
  SetNetz(9, 10, 0, kOpen);
  ASSERT_EQ(NewSigElem(9, 10, 0, 5, kOpen), 0);
  SetSigBlink(1);
  const struct {
    int setting, closed, open;
  } kCases[] = {{ANIM_ALL, 9, -1}, {ANIM_ALL & ~ANIM_SIG, -1, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    SetAnimSetting(c.setting);
    FindSigElemAt(8, 10, 0)->blink = -1;
    FindSigElemAt(9, 10, 0)->blink = -1;
    SigBlinkReset();
    EXPECT_EQ(FindSigElemAt(8, 10, 0)->blink, c.closed);
    EXPECT_EQ(FindSigElemAt(9, 10, 0)->blink, c.open);
  }
  SetAnimSetting(0);
  EXPECT_EQ(SigBlinkCounting(), 0) << "no animation: the blink thread counts nothing";
}

// The context menu's train commands act on the train at the active window's cursor.
class WiredCommands : public Wired {
 protected:
  void SetUp() override {
    Wired::SetUp();
    ASSERT_NE(wnd_.get(), nullptr);
    w_ = GetActiveEditWnd();
    ASSERT_GE(w_, 0);
  }
  void TearDown() override {
    EndFollowZug();
    Wired::TearDown();
  }
  /** Puts the window's cursor on the cell and runs the command there. */
  void At(int x, int y, int id) {
    EditView* v = GetEditWin(w_)->view;
    v->cursorX = x, v->cursorY = y, v->level = 0;
    DoMenuCommand(id);
  }
  TestEditWnd wnd_;
  int w_ = -1;
};

TEST_F(WiredCommands, HaltStopAndFollowTheTrainAtTheCursor) {
  Lay(1, 5, 0, 1, 0, 8, Rail(K_WE));
  ZugRec* t = Place(1, 2, 5, 5, 0, 1, 0);
  ASSERT_NE(t, nullptr);
  At(5, 5, 502);
  EXPECT_TRUE(t->flags & ZF_HALTED);
  At(4, 5, 502);  // its second cell: the same train goes on
  EXPECT_FALSE(t->flags & ZF_HALTED);
  At(5, 5, 503);
  EXPECT_TRUE(t->flags & ZF_COUPLE_WAIT) << "stopped at once, waiting to be coupled";
  At(7, 5, 503);  // no train there: nothing happens
  EXPECT_EQ(GetZugCount(), 1);

  // 504 / 505: a train not followed is followed; at the followed train, or where none is, they step the mode.
  const struct {
    int x, id, mode;
  } kSteps[] = {
      {5, 504, 1},  // follow
      {5, 505, 2},  // manual control
      {7, 504, 1},  // no train here: back to following only
      {5, 504, 0},  // already following only: ends
      {5, 505, 2},  // followed under manual control at once
      {7, 505, 0},  // under manual control: ends
      {7, 504, 0},  // nothing followed, no train: nothing to follow
  };
  for (const auto& s : kSteps) {
    At(s.x, 5, s.id);
    EXPECT_EQ(GetFollowMode(), s.mode) << s.id << " at x " << s.x;
  }
}

}  // namespace
