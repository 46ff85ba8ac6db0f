// The area tool commands through the dialog seam: the remembered parameters, the line with its checks
// and the continue flag, the scatter area checks and parameters, the variant change; dialog 80 for real.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "dialogs/bereich.h"
#include "dialogs/dlg_bau.h"
#include "dialogs/dlg_fix.h"
#include "files/areacmd.h"
#include "files/areatool.h"
#include "files/netfile_fix.h"
#include "support/dibcanvas.h"
#include "platform/nu.h"
#include "platform/text.h"
#include "ui/dlgitems.h"
#include "views/celltile.h"
#include "views/blockmark.h"
#include "views/posmark.h"
#include "views/viewrec.h"

namespace {

using namespace dlgfix;

// Runs the build and variant commands with scripted dialog answers, then checks the boxes, the
// reopened dialogs, the remembered parameters and the cells drawn. A test sets gDescScript, whose
// result ends each opening (2 is OK, 1 cancels), calls a command and reads gOpened and gBoxes.
// Parameters, line point, variants and view 0 outlive a test, so SetUp saves them before changing
// anything and TearDown puts them back. A test starts on an empty layout with view 0 active and
// its cursor at 100, 100.
class AreaCmd : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    NewLayout();
    GetBauParams(saved_);
    from_ = 0, to_ = 1;
    flags_ = GetBereichVar(&from_, &to_);
    lineX_ = GetBauLinieParam(&lineY_);
    view_ = *GetEditView(0);
    active_ = GetActiveView();
    SetActiveView(0);
    Cursor(100, 100);
    BlockMode(4);
  }
  void TearDown() override {
    SetBauParams(saved_);
    SetBereichVar(from_, to_, flags_);
    SetBauLinieParam(lineX_, lineY_);
    *GetEditView(0) = view_;
    SetActiveView(active_);
    NewLayout();
    OptDlgTest::TearDown();
  }
  static void Cursor(int x, int y, int z = 0) {
    EditView* v = GetEditView(0);
    v->cursorX = x, v->cursorY = y, v->level = z;
  }
  static void Type(DlgDesc* d, int edit, const wchar_t* text) { wcscpy(EditBuf(d, edit), text); }
  static int Param(int i) {
    int p[BAU_PARAM_COUNT];
    GetBauParams(p);
    return p[i];
  }
  // Reads the whole set, changes one entry and writes all of it back, so the others keep their
  // values. A failing ASSERT_EQ leaves only this helper; the calling test runs on.
  static void SetParam(int i, int v) {
    int p[BAU_PARAM_COUNT];
    GetBauParams(p);
    p[i] = v;
    ASSERT_EQ(SetBauParams(p), 0);
  }
  int saved_[BAU_PARAM_COUNT] = {};
  int from_ = 0, to_ = 1, flags_ = 1, lineX_ = 0, lineY_ = 0, active_ = -1;
  EditView view_ = {};
};

// Positions count from 1, so position 9 gives type 21 and position 25 type 19; outside 1..25 the
// answer is 0.
TEST_F(AreaCmd, LineTypeTable) {
  const int kWant[25] = {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 9, 10, 11, 12, 13, 14, 15, 16, 25, 17, 20, 18, 19};
  for (int i = 1; i <= 25; i++) EXPECT_EQ(BauLineType(i), kWant[i - 1]) << i;
  EXPECT_EQ(BauLineType(0), 0);
  EXPECT_EQ(BauLineType(26), 0);
}

TEST_F(AreaCmd, SetBauParamKeepsTheValuesBeforeTheBadOne) {
  ASSERT_EQ(SetBauParam(1, 2, 1, 10, 10, 10, 10, 10, 1, 10, 20, 20, 0, 0, 65535, 65535), 0);
  // The eleventh value, 31, is the bad one. The ten before it are stored; from there on the
  // earlier 20, 20, 0, 0, 65535, 65535 stay, even though 16 would be a valid size.
  EXPECT_EQ(SetBauParam(3, 7, 0, 1, 2, 3, 4, 5, 9, 100, 31, 16, 10, 20, 300, 400) & 0xFF, 1);
  int p[BAU_PARAM_COUNT];
  GetBauParams(p);
  const int kWant[BAU_PARAM_COUNT] = {3, 7, 0, 1, 2, 3, 4, 5, 9, 100, 20, 20, 0, 0, 65535, 65535};
  for (int i = 0; i < BAU_PARAM_COUNT; i++) EXPECT_EQ(p[i], kWant[i]) << i;
}

TEST_F(AreaCmd, BereichVarOutOfRangeGivesTheDefaults) {
  ASSERT_EQ(SetBereichVar(5, 7, 2 | 8), 0);
  // 14 is one past the last choice, 13. The refused call also drops the stored 5 and 7.
  EXPECT_EQ(SetBereichVar(14, 0, 0), 1);
  int from = -1, to = -1;
  EXPECT_EQ(GetBereichVar(&from, &to), 1);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 1);
}

TEST_F(AreaCmd, LineToItselfAsksAgain) {
  // The remembered point equals the cursor from SetUp, so the line would start and end on the same
  // cell.
  SetBauLinieParam(100, 100);
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) {
      EXPECT_EQ(std::wstring(EditBuf(d, 140)), L"  100");
      EXPECT_EQ(std::wstring(EditBuf(d, 144)), L"+0");
    }
    return n == 0 ? 2 : 1;
  };
  BauStreckeCmd();
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 80);
  EXPECT_EQ(gBoxes, std::vector<int>({905}));
}

TEST_F(AreaCmd, LineFieldChecks) {
  const struct {
    int edit;
    const wchar_t* text;
    int box;
  } kCases[] = {{140, L"x", 901}, {145, L"", 901}, {143, L"65536", 902}, {140, L"-1", 902},
                {144, L"1", 918},  {144, L"-5", 918}, {145, L"10", 906}, {145, L"0", 906}};
  // Each case spoils one field at the first opening; the second must put the focus there and is
  // then cancelled. A coordinate outside 0..65535 gives box 902, a level outside -4..0 gives 918.
  for (const auto& c : kCases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n == 0) Type(d, c.edit, c.text);
      else EXPECT_EQ(std::wstring(EditBuf(d, c.edit)), c.text);  // the input is kept
      return n == 0 ? 2 : 1;
    };
    BauStreckeCmd();
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.edit) << c.edit;
    EXPECT_EQ(gBoxes, std::vector<int>({c.box})) << c.edit;
  }
  EXPECT_EQ(GetNetz(100, 100, 0), CC_EMPTY);
}

TEST_F(AreaCmd, ContinuedLinesDrawTheirJointCellOnce) {
  for (bool cont : {true, false}) {
    NewLayout();
    // With -1, -1 no point is remembered, so the first line starts at the position mark, 200, 200,
    // and runs to the cursor.
    SetBauLinieParam(-1, -1);
    ASSERT_EQ(SetPosMark(0, 200, 200, 0, L"", 0), 0);
    gBoxes.clear();
    gDescScript = [&](int, DlgDesc* d) {
      Choose(d, 400, 424, 400);
      Tick(d, 470, cont);
      Type(d, 145, L"1");
      return 2;
    };
    Cursor(210, 200);
    BauStreckeCmd();
    int y, x = GetBauLinieParam(&y);
    if (cont) {
      EXPECT_EQ(x, 210);
      EXPECT_EQ(y, 200);
    } else {
      SetBauLinieParam(210, 200);  // the second line starts at the first one's end all the same
    }
    Cursor(220, 200);
    BauStreckeCmd();
    for (int cx = 200; cx <= 220; cx++) EXPECT_NE(GetNetz(cx, 200, 0), CC_EMPTY) << cx;
    // Without the continue flag the joint cell is met again, occupied.
    EXPECT_EQ(gBoxes, cont ? std::vector<int>() : std::vector<int>({904}));
    EXPECT_EQ(Param(BP_CONT), cont ? 1 : 0);
    EXPECT_EQ(Param(BP_TYPE), 1);
  }
}

TEST_F(AreaCmd, OwnRegionTooNarrowForAPatch) {
  // The typed region covers columns 100 to 119, which is 119 - 100 + 1 = 20 and less than 25.
  // Field 143 holds the 119 and gets the focus.
  SetParam(BP_PATCH_W, 25);
  gDescScript = [](int n, DlgDesc* d) {
    if (n) return 1;
    Choose(d, 400, 409, 409);
    const wchar_t* kRegion[4] = {L"100", L"100", L"119", L"200"};
    for (int i = 0; i < 4; i++) Type(d, 141 + i, kRegion[i]);
    return 2;
  };
  BauFlaecheCmd();
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 81);
  EXPECT_EQ(gOpened[1].focus, 143);
  EXPECT_EQ(gBoxes, std::vector<int>({913}));
  EXPECT_EQ(Param(BP_X2), saved_[BP_X2]);  // nothing stored
}

TEST_F(AreaCmd, OnePatchAtTheCursorIgnoresThePatchCount) {
  // The script types no number into the count field, yet with the area at the cursor chosen no box
  // appears and the 7 stays.
  SetParam(BP_PATCHES, 7);
  SetParam(BP_PATCH_W, 16);
  SetParam(BP_PATCH_H, 20);
  Cursor(1000, 2000);
  gDescScript = [](int, DlgDesc* d) {
    Choose(d, 400, 409, 400);
    Type(d, 140, L"none");
    return 2;
  };
  BauFlaecheCmd();
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(Param(BP_AREA), 1);
  EXPECT_EQ(Param(BP_PATCHES), 7);
  int inside = 0, outside = 0;
  // Scans 30 cells each way from the cursor. Columns 992 to 1008 are 17 for a patch 16 wide, so
  // the check holds whichever side the even size leans to.
  for (int y = 1970; y <= 2030; y++)
    for (int x = 970; x <= 1030; x++) {
      if (GetNetz(x, y, 0) == CC_EMPTY) continue;
      (x >= 1000 - 8 && x <= 1000 + 8 && y >= 2000 - 10 && y <= 2000 + 10 ? inside : outside)++;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(AreaCmd, ScatterParameterChecks) {
  // Counts go up to 64 and patch sides from 15 to 30: 65, 31 and 14 lie just outside, and the end
  // of the test stores the limits themselves.
  const struct {
    int edit;
    const wchar_t* text;
    int box, focus;
  } kCases[] = {{145, L"x", 921, 145}, {142, L"65", 922, 142}, {145, L"31", 924, 145},
                {146, L"14", 925, 146}};
  for (const auto& c : kCases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n) return 1;
      for (int e = 140; e <= 144; e++) Type(d, e, e == 142 ? L"3" : L"");  // unreadable counts are 0
      Type(d, c.edit, c.text);
      return 2;
    };
    EXPECT_EQ(EditBauParam(nullptr) & 0xFF, 1);
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[0].templ, 82);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.edit;
    EXPECT_EQ(gBoxes, std::vector<int>({c.box})) << c.edit;
  }
  gOpened.clear();
  gBoxes.clear();
  gDescScript = [](int n, DlgDesc* d) {
    if (n) return 1;
    for (int e = 140; e <= 144; e++) Type(d, e, L" 0");
    return 2;
  };
  EditBauParam(nullptr);
  EXPECT_EQ(gBoxes, std::vector<int>({923}));
  // Stored: the seven values.
  gDescScript = [](int, DlgDesc* d) {
    const wchar_t* kTyped[7] = {L"1", L"", L"64", L"0", L"5", L"15", L"30"};
    for (int i = 0; i < 7; i++) Type(d, 140 + i, kTyped[i]);
    return 2;
  };
  EXPECT_EQ(EditBauParam(nullptr), 0);
  const int kWant[7] = {1, 0, 64, 0, 5, 15, 30};
  // The typed values land in two runs of parameters: i = 0..4 at BP_A + i, i = 5 and 6 at
  // BP_PATCH_W + 0 and + 1.
  for (int i = 0; i < 7; i++) EXPECT_EQ(Param(i < 5 ? BP_A + i : BP_PATCH_W + i - 5), kWant[i]) << i;
}

TEST_F(AreaCmd, VariantChangeStoresItsChoiceAndNotesNothingChanged) {
  ASSERT_EQ(SetBereichVar(2, 5, 1 | 4), 0);
  // The stored values choose the ticked buttons: 400 + 2 = 402, 414 + 5 = 419, flag 1 gives 428
  // and flag 4 gives 431. The new choices read back likewise, 429 and 432 as 2 | 8.
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(CheckedRadio(d, 400, 413), 402);
    EXPECT_EQ(CheckedRadio(d, 414, 427), 419);
    EXPECT_EQ(CheckedRadio(d, 428, 430), 428);
    EXPECT_EQ(CheckedRadio(d, 431, 433), 431);
    Choose(d, 400, 413, 413);
    Choose(d, 414, 427, 414);
    Choose(d, 428, 430, 429);
    Choose(d, 431, 433, 432);
    return 2;
  };
  ChangeVarBereichCmd();
  EXPECT_EQ(gOpened[0].templ, 88);
  int from = 0, to = 0;
  EXPECT_EQ(GetBereichVar(&from, &to), 2 | 8);
  EXPECT_EQ(from, 13);
  EXPECT_EQ(to, 0);
  EXPECT_EQ(gBoxes, std::vector<int>({900}));  // the layout is empty
}

TEST_F(AreaCmd, NothingWithoutAnActiveEditWindow) {
  SetActiveView(-1);
  // Answers OK, so a command that went ahead without an active view would show in gOpened.
  gDescScript = [](int, DlgDesc*) { return 2; };
  BauStreckeCmd();
  ChangeVarBereichCmd();
  BauFlaecheCmd();
  EXPECT_TRUE(gOpened.empty());
}

// The window script gets only a handle, but DlgPaintItems needs the descriptor too. It belongs to
// the caller, so use it only while the dialog runs.
DlgDesc* gShownDesc = nullptr;
int KeepDescRunner(HWND parent, int templ, DLGPROC proc, DlgDesc* desc) {
  gShownDesc = desc;
  return WndRunner(parent, templ, proc, desc);
}

// Dialog 80 as the program shows it: the remembered type ticked, the previews painted, a width that is
// refused and the dialog shown again.
TEST_F(AreaCmd, LineDialogForReal) {
  // True if no tile DCs existed before; only then does the test free them at its end.
  const bool ownTiles = GetSymScratch() == nullptr;
  ASSERT_EQ(0, InitTileDCs());
  SetOptDlgRunner(KeepDescRunner);
  SetParam(BP_TYPE, 3);
  SetBauLinieParam(100, 100);
  int opened = 0;
  int painted = 0;
  uint32_t beside = 0;
  gWndScript = [&](HWND h) {
    if (opened++ == 0) {
      EXPECT_TRUE(NuIsDlgButtonChecked(h, 402));
      EXPECT_FALSE(NuIsDlgButtonChecked(h, 400));
      UpdateWindow(h);
      wchar_t text[64] = {};
      GetDlgItemTextW(h, 400, text, 64);
      EXPECT_EQ(std::wstring(text), GetText(20115));
      // Preview 542 painted over its whole cell at its place, the canvas left as it was beside it.
      RECT r = {8 + 2 * 100, 18, 8 + 2 * 100, 18};
      // Turns dialog units into pixels for this dialog's font. Type 3 sits in the third column, 8
      // + 2 * 100 = 208; only the corner is used.
      MapDialogRect(h, &r);
      const uint32_t kFill = 0x123456;
      DibCanvas cv(r.left + 40, r.top + 20, kFill);
      DlgPaintItems(h, cv.dc(), gShownDesc);
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 32; x++) painted += cv.At(r.left + x, r.top + y) != kFill;
      beside = cv.At(r.left - 2, r.top + 8);
      SetDlgItemTextW(h, 145, L"0");
      // Posted, not sent, so the button press waits in the queue while the script finishes.
      PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else {
      PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
  };
  // Away from the remembered 100, 100, so box 905 cannot come up and only the width 0 is refused.
  Cursor(150, 120);
  BauStreckeCmd();
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(gBoxes, std::vector<int>({906}));
  EXPECT_EQ(painted, 32 * 16);
  EXPECT_EQ(beside, 0x123456u);
  EXPECT_EQ(gOpened[1].focus, 145);
  if (ownTiles) FreeTileDCs();
}

}  // namespace
