// Animated symbols: the definition files and their notes, the choice of a definition, the tick with its
// redraws, the cells kept only while a cells view shows them, and the cells a clock element covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "graphics/gzg.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/file_fixture.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "shell/startup.h"
#include "ui/wndslots.h"
#include "views/anim.h"
#include "views/redraw.h"
#include "views/render.h"
#include "views/testwin.h"
#include "views/viewrec.h"

namespace {

struct Box {
  int number;
  std::wstring text;
};
std::vector<Box> gBoxes;
int RecordBox(HWND, const wchar_t* text, const wchar_t*, uint16_t helpId, int) {
  gBoxes.push_back({helpId - 50000, text});
  return MSG_OK;
}

struct Drawn {
  int x, y;
};
std::vector<Drawn> gDrawn;
void NoArea(int, int, int, int, int) {}
void RecCompose(int, int, int, int x, int y, int, int, int) { gDrawn.push_back({x, y}); }
void NoPlan(int, int, int, int, int, int, uint32_t, uint32_t, int, CellCode) {}
void NoPix(int, int, int, CellCode, int) {}

/** The user-symbol set files: set 3 is "bank3.uzg", the others have none. */
int SetFile(int n, wchar_t* buf) {
  wcscpy(buf, n == 3 ? L"bank3.uzg" : L"");
  return 0;
}

std::vector<unsigned char> Ascii(const std::string& s) { return {s.begin(), s.end()}; }

const char kGood[] = "xd=0,b=1,yd=0,h=1,st=1,sym=50000\n0,5,5,-1\n";

class Anim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, FileInit());
    ASSERT_EQ(0, NetzInit());
    kept_.Keep();
    gBoxes.clear();
    gDrawn.clear();
    SetMsgBoxHooks(RecordBox, nullptr);
    static const RedrawBodies kRec = {NoArea, NoArea, NoArea, RecCompose, NoPlan, NoPix};
    SetRedrawBodies(&kRec);
    GetDirPath(DIR_PROGRAM, program_, FILE_PATH_MAX);
    GetDirPath(DIR_LAYOUTS, layouts_, FILE_PATH_MAX);
    SetDirPath(DIR_PROGRAM, tmp_.dir().c_str());
    SetDirPath(DIR_LAYOUTS, tmp_.dir().c_str());
    SetAnimSetFileHook(SetFile);
    setting_ = GetAnimSetting();
    SetAnimSetting(ANIM_ALL);
  }
  void TearDown() override {
    AnimExit();
    SetAnimSetting(setting_);
    SetAnimSetFileHook(nullptr);
    SetDirPath(DIR_PROGRAM, program_);
    SetDirPath(DIR_LAYOUTS, layouts_);
    SetRedrawBodies(nullptr);
    InstallLayerHooks();
    SetRandomSeed(-1);
    kept_.Restore();
  }
  /** Starts the module on a "zorv.znm" of the text given. */
  int Start(const std::string& text) {
    tmp_.Put(L"zorv.znm", Ascii(text));
    gBoxes.clear();
    AnimInit();
    return 0;
  }
  static int DefCount() {
    int n = 0;
    for (const AnimDef* d = FirstAnimDef(); d; d = d->next) n++;
    return n;
  }
  /** A cells view in slot 0 showing 100 x 100 cells from (ox, oy) on level 0. */
  static void View(int ox, int oy) {
    EditWin* e = GetEditWin(0);
    if (!e->hwnd) OpenTestWin(0, 3200, 1600, false);
    EditView& v = *e->view;
    v.viewMode = 1, v.zoom = 1, v.originX = ox, v.originY = oy, v.level = 0, v.subX = v.subY = 0;
    v.cellsX = v.cellsY = 100;
  }

  TempFolder tmp_;
  KeptViews kept_;
  wchar_t program_[FILE_PATH_MAX], layouts_[FILE_PATH_MAX];
  int setting_ = 0;
};

TEST_F(Anim, BadDefinitionLinesAreNotedWithTheirLineNumber) {
  // After a comment and a good definition, the fourth non-blank line is the one looked at.
  struct Case {
    const char* line;
    bool good;
  } const kCases[] = {
      {"xd=0,b=1,yd=0,h=1,st=0,sym=50000", false},       {"xd=0,b=0,yd=0,h=1,st=1,sym=50000", false},
      {"xd=0,b=1,yd=0,h=0,st=1,sym=50000", false},       {"xd=-2,b=1,yd=0,h=1,st=1,sym=50000", false},
      {"xd=0,b=1,yd=-2,h=1,st=1,sym=50000", false},      {"xd=1,b=2,yd=0,h=1,st=1,sym=50000", false},
      {"xd=0,b=1,yd=10,h=3,st=1,sym=50000", false},      {"xd=0,b=1,yd=0,h=1,st=2000000,sym=50000", false},
      {"xd=0,b=1,yd=0,h=1,st=1,sym=40000", false},       {"xd=0,b=1,yd=0,h=1,st=1", false},
      {" xd = -1, b = 3, yd = -1, h = 13, st = 1, sym = 50001", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Start(std::string(";animations\n\n") + kGood + c.line + "\n0,1,1,-1\nEND\n");
    if (c.good) {
      EXPECT_TRUE(gBoxes.empty());
      ASSERT_EQ(DefCount(), 2);
      const AnimDef* d = FirstAnimDef();
      EXPECT_EQ(d->code, 50001);
      EXPECT_EQ(d->xOffset, -1);
      EXPECT_EQ(d->width, 3);
      EXPECT_EQ(d->height, 13);
      EXPECT_EQ(d->top, 1 - (-1 + 13));
      continue;
    }
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].number, 546);
    std::wstring want = std::wstring(GetText(6801)) + L": \"zorv.znm\" " + GetText(6802) + L" 4";
    EXPECT_EQ(gBoxes[0].text, want);
    EXPECT_EQ(DefCount(), 1) << "the definition read before stays";
  }
}

TEST_F(Anim, SetFileLettersSoundsAndMissingSteps) {
  Start("END\n");
  // Set 3: number 5 for orientation A only; the letter E is refused.
  tmp_.Put(L"bank3.znm", Ascii("xd=0,b=1,yd=0,h=1,st=3,sym=5a\n1,2,3,0\n2,2,2,10000\n3,1,1,17\n"
                               "xd=0,b=1,yd=0,h=1,st=1,sym=5E\nEND\n"));
  EXPECT_EQ(LoadAnim(1), ANIM_LOAD_OK);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 546);
  EXPECT_NE(gBoxes[0].text.find(L"\"bank3.znm\""), std::wstring::npos);
  EXPECT_EQ(gBoxes[0].text.substr(gBoxes[0].text.size() - 2), L" 5");
  ASSERT_EQ(DefCount(), 1);
  const AnimDef* d = FirstAnimDef();
  EXPECT_EQ(d->code, 0xD900 + 2 * 90 + 5);
  EXPECT_EQ(d->letter, 1);
  EXPECT_EQ(d->steps[0].sound, -1);
  EXPECT_EQ(d->steps[1].sound, -1);
  EXPECT_EQ(d->steps[2].sound, 17);

  // Two steps announced, one given: the missing step (547) keeps its defaults, then the end is a bad line (546).
  gBoxes.clear();
  tmp_.Put(L"bank3.znm", Ascii("xd=0,b=1,yd=0,h=1,st=2,sym=89\n4,2,3,-1\nEND\n"));
  LoadAnim(1);
  ASSERT_EQ(gBoxes.size(), 2u);
  EXPECT_EQ(gBoxes[0].number, 547);
  EXPECT_EQ(gBoxes[0].text, std::wstring(GetText(6803)) + L": \"bank3.znm\" " + GetText(6802) + L" 3");
  EXPECT_EQ(gBoxes[1].number, 546);
  ASSERT_EQ(DefCount(), 1);
  d = FirstAnimDef();
  EXPECT_EQ(d->steps[0].phase, 4);
  EXPECT_EQ(d->steps[1].phase, 0);
  EXPECT_EQ(d->steps[1].minimum, 60);
  EXPECT_EQ(d->steps[1].sound, -1);

  // The set definitions go with the layout; a missing "zorv.znm" is noted.
  ResetAnim();
  EXPECT_EQ(DefCount(), 0);
  DeleteFileW(tmp_.Path(L"zorv.znm").c_str());
  gBoxes.clear();
  EXPECT_EQ(LoadAnim(0), ANIM_LOAD_NO_FILE);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_EQ(gBoxes[0].number, 545);
  EXPECT_EQ(gBoxes[0].text, std::wstring(GetText(6800)) + L": \"zorv.znm\"");
}

TEST_F(Anim, NewestDefinitionWinsUnlessItsLetterDiffers) {
  Start("xd=0,b=1,yd=0,h=1,st=1,sym=50000\n1,5,5,-1\nxd=0,b=1,yd=0,h=1,st=1,sym=50000B\n2,5,5,-1\nEND\n");
  ASSERT_TRUE(gBoxes.empty());
  struct Case {
    int k, phase;
  } const kCases[] = {{0, 2}, {2, 2}, {1, 1}, {3, 1}};
  for (const Case& c : kCases) {
    const AnimDef* d = FindAnimDef(50000, c.k, nullptr, nullptr, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->steps[0].phase, c.phase) << "orientation " << c.k;
  }
  EXPECT_EQ(FindAnimDef(50001, 0, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Anim, StartsWeightedByMinimumDurations) {
  Start("xd=0,b=1,yd=0,h=1,st=2,sym=50000\n0,1,1,-1\n1,99,99,-1\nEND\n");
  int counts[2] = {0, 0};
  SetRandomSeed(7);
  for (int i = 0; i < 400; i++) {
    int step = -1, timer = -1, period = -1;
    ASSERT_NE(FindAnimDef(50000, 0, &step, &timer, &period), nullptr);
    ASSERT_TRUE(step == 0 || step == 1);
    EXPECT_EQ(period, step == 0 ? 1 : 99);
    EXPECT_LE(timer, period);
    counts[step]++;
  }
  EXPECT_GT(counts[1], 360);
}

TEST_F(Anim, TickAdvancesTheStepAndRedrawsItsRectangle) {
  Start("xd=0,b=2,yd=1,h=3,st=2,sym=50000\n1,3,3,-1\n2,4,4,-1\nEND\n");
  ASSERT_EQ(1, SetNetz(10, 20, 0, 50000));
  View(0, 0);
  SetRandomSeed(11);
  ASSERT_EQ(RebuildAnim(6, -1, 0, 0, 0), 0);
  ASSERT_EQ(GetAnimCellCount(), 1);
  const AnimCell* c = FirstAnimCell();
  const int step = c->step, left = c->period - c->timer;
  for (int i = 0; i < left; i++) AnimTick();
  EXPECT_EQ(c->step, step);
  EXPECT_EQ(c->counter, 0);
  EXPECT_TRUE(gDrawn.empty());
  int counter = 0;
  EXPECT_EQ(AnimSymPhase(10, 20, 0, 50000, &counter), step + 1);
  AnimTick();
  EXPECT_EQ(c->step, 1 - step);
  EXPECT_EQ(c->counter, 1);
  EXPECT_EQ(c->timer, 0);
  EXPECT_EQ(c->period, step == 0 ? 4 : 3);
  EXPECT_EQ(AnimSymPhase(10, 20, 0, 50000, &counter), 2 - step);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(AnimSymPhase(10, 20, 0, CC_EMPTY, nullptr), 0);
  // Rows y + 1 - yd - h .. y - yd = 17..19, columns 10..11.
  std::vector<std::pair<int, int>> drawn;
  for (const Drawn& d : gDrawn) drawn.push_back({d.x, d.y});
  std::sort(drawn.begin(), drawn.end());
  std::vector<std::pair<int, int>> want = {{10, 17}, {10, 18}, {10, 19}, {11, 17}, {11, 18}, {11, 19}};
  EXPECT_EQ(drawn, want);
}

TEST_F(Anim, CellsLiveOnlyWhileAViewShowsThem) {
  Start("xd=0,b=1,yd=0,h=1,st=2,sym=50000\n0,3,9,-1\n1,3,9,-1\nEND\n");
  ASSERT_EQ(1, SetNetz(10, 20, 0, 50000));
  ASSERT_EQ(1, SetNetz(30, 20, -1, 50000));  // below the view's level, not seen through
  View(0, 0);
  RebuildAnim(6, -1, 0, 0, 0);
  EXPECT_EQ(GetAnimCellCount(), 1);
  View(200, 0);
  RebuildAnim(0, -1, 0, 0, 0);
  EXPECT_EQ(GetAnimCellCount(), 0) << "scrolled out of every cells view";
  View(0, 0);
  RebuildAnim(0, 0, 0, 20, 99);  // the strip a scroll uncovered
  ASSERT_EQ(GetAnimCellCount(), 1);
  EXPECT_EQ(FirstAnimCell()->x, 10);
  EXPECT_EQ(FirstAnimCell()->counter, 0);
  // A see-through cell above lets the lower symbol be seen and animated.
  ASSERT_EQ(1, SetNetz(30, 20, 0, CC_SEE1));
  RebuildAnim(6, -1, 0, 0, 0);
  EXPECT_EQ(GetAnimCellCount(), 2);
  DelAnimCell(30, 20, -1);
  EXPECT_EQ(GetAnimCellCount(), 1);
  // Placing starts a cell only inside a view; switching animation off drops them all.
  EXPECT_EQ(AddAnimCell(12, 20, 0, 50000), 0);
  EXPECT_EQ(AddAnimCell(150, 20, 0, 50000), 0);
  EXPECT_EQ(GetAnimCellCount(), 2);
  SetAnimSetting(0);
  RebuildAnim(6, -1, 0, 0, 0);
  EXPECT_EQ(GetAnimCellCount(), 0);
}

// A train cell and a symbol's cell at one place: the one made later answers for the place, also when the
// train cell moved there after or before the symbol's cell was made.
TEST_F(Anim, TrainCellMovedOntoAnimatedSymbolKeepsTheLaterCellFirst) {
  Start("xd=0,b=1,yd=0,h=1,st=1,sym=50000\n7,5,5,-1\nEND\n");
  ASSERT_EQ(1, SetNetz(10, 20, 0, 50000));
  View(0, 0);
  struct Case {
    bool trainFirst;
    int phase;
  };
  for (const Case& k : {Case{true, 7}, Case{false, 0}}) {
    SetAnimSetting(0);
    RebuildAnim(6, -1, 0, 0, 0);
    SetAnimSetting(ANIM_ALL);
    ASSERT_EQ(GetAnimCellCount(), 0);
    for (int made = 0; made < 2; made++) {
      if ((made == 0) == k.trainFirst) {
        ASSERT_EQ(TriggerAnimCell(-1, 0, 0, 12, 20, 0), 0);
      } else {
        ASSERT_EQ(AddAnimCell(10, 20, 0, 50000), 0);
      }
    }
    ASSERT_EQ(TriggerAnimCell(12, 20, 0, 10, 20, 0), 0);  // the train cell travels onto the symbol
    EXPECT_EQ(GetAnimCellCount(), 2);
    EXPECT_EQ(AnimSymPhase(10, 20, 0, 50000, nullptr), k.phase) << "train cell made first: " << k.trainFirst;
    EXPECT_EQ(AnimSymPhase(12, 20, 0, 50000, nullptr), 0);
    DelAnimCell(10, 20, 0);
    EXPECT_EQ(GetAnimCellCount(), 0);
  }
}

TEST_F(Anim, ClockCellExtent) {
  bool ownTab = false;
  if (!SymTab) {
    ASSERT_EQ(AllocSymTab(), 0);
    ownTab = true;
  }
  const uint32_t code = 0xD901;
  const int slot = GrSymCodeToIndex(code);
  ASSERT_GE(slot, 0);
  SymRec* kept = SymTab[slot];
  SymVariant var{};
  var.blockCount = 1;
  SymRec rec{1, &var};
  SymTab[slot] = &rec;
  struct Case {
    int cx, cy, cw, ch;
    int x0, y0, w, h;
  } const kCases[] = {
      {16, 8, 20, 10, 0, 0, 1, 1},   // inside the cell
      {30, 14, 20, 12, 0, 0, 2, 2},  // into the next column and the row above
      {-4, 20, 8, 4, -1, -1, 2, 1},  // left of the cell, one row up
  };
  for (const Case& c : kCases) {
    SymBlock& b = var.blocks[0];
    b.flags = SYMF_CLOCK;
    b.clockGeom[0][0] = (int16_t)c.cx, b.clockGeom[0][1] = (int16_t)c.cy;
    b.clockGeom[0][2] = (int16_t)c.cw, b.clockGeom[0][3] = (int16_t)c.ch;
    int x0 = 9, y0 = 9, w = 9, h = 9;
    ASSERT_EQ(GetClockCellExtent(code, 0, &x0, &y0, &w, &h), 1);
    EXPECT_EQ(x0, c.x0);
    EXPECT_EQ(y0, c.y0);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  var.blocks[0].flags = 0;
  int x0, y0, w, h;
  EXPECT_EQ(GetClockCellExtent(code, 0, &x0, &y0, &w, &h), 0);
  SymTab[slot] = kept;
  if (ownTab) FreeSymTab();
}

}  // namespace

TEST_F(Anim, TheShippedDefinitionsLoadWithoutANote) {
  // The program folder's own zorv.znm: every definition read, none noted as bad, each with its steps.
  SetDirPath(DIR_PROGRAM, program_);
  gBoxes.clear();
  AnimInit();
  EXPECT_TRUE(gBoxes.empty()) << (gBoxes.empty() ? 0 : gBoxes[0].number);
  EXPECT_EQ(DefCount(), 12);
  for (const AnimDef* d = FirstAnimDef(); d; d = d->next) {
    EXPECT_GE(d->stepCount, 2) << std::hex << d->code;
    for (int i = 0; i < d->stepCount; i++) EXPECT_TRUE(d->steps[i].phase >= 0 && d->steps[i].phase <= 99);
  }
}
