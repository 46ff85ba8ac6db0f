// The region commands through the dialog seam: the move offsets and their ranges, the enlarge ratios and
// their checks, the refusals before anything changes, the paste target and its questions, the paste
// warnings; dialog 83 for real.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dlg_fix.h"
#include "files/bereichcmd.h"
#include "files/blocktext.h"
#include "files/netfile_fix.h"
#include "network/netz.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "ui/infobox.h"
#include "views/blockmark.h"

namespace {

using namespace dlgfix;

int gAnswer = MSG_YES;  // what a question box answers
int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAnswer : MSG_OK;
}

/** Answers each opening by its template: the move, enlarge and paste dialogs with OK after edit, the questions with confirm. */
struct Script {
  std::function<void(int n, DlgDesc* d)> edit;  // types into the dialog before it ends
  int confirm = MSG_YES;
  int okTimes = 1;  // how many of the value dialogs end with OK; the next is cancelled
};

class Bereich : public OptDlgTest {
 protected:
  static void SetUpTestSuite() {
    // No progress box may open: closing one waits for a main window that is never shown.
    while (InfoBoxLevel() < INFOBOX_MAX_LEVELS - 1 && InfoBoxOpen(L"", L"region tests", 0, 0) >= 0) {
    }
  }
  static void TearDownTestSuite() {
    while (InfoBoxLevel() >= 0) InfoBoxClose();
  }
  void SetUp() override {
    OptDlgTest::SetUp();
    SetMsgBoxHooks(AnswerBox, nullptr);
    gAnswer = MSG_YES;
    NewLayout();
    GetStretchRatios(ratios_);
    levels_ = GetBlockLevels();
    SetBlockLevels(1, 0);  // the block spans every level
    BlockMode(4);
    slot_.Take();
  }
  void TearDown() override {
    SetStretchRatios(ratios_);
    SetBlockLevels(levels_, 0);
    BlockMode(4);
    slot_.Restore();
    NewLayout();
    OptDlgTest::TearDown();
  }
  static void Cursor(int x, int y, int z) {
    EditView* v = GetEditView(GetActiveView());
    v->cursorX = x, v->cursorY = y, v->level = z;
  }
  /** A cell, with the layout's extent grown as placing grows it. */
  static void Cell(int x, int y, int z, CellCode code) {
    SetNetz(x, y, z, code);
    UpdNetzExtent(NETZ_EXT_GROW, x, y, z);
  }
  static EditView* View() { return GetEditView(GetActiveView()); }
  static void Block(int x1, int y1, int x2, int y2) { ASSERT_LE(SetBlock(x1, y1, -4, x2, y2, 0, 1), 1); }
  static void Type(DlgDesc* d, int edit, const wchar_t* text) { wcscpy(EditBuf(d, edit), text); }
  static DlgEditItem Edit(DlgDesc* d, int control) { return DlgItemAs<DlgEditItem>(DlgFindItem(d, control)); }
  static std::wstring Str(DlgDesc* d, int control) {
    const wchar_t* t = DlgItemAs<DlgTextStrItem>(DlgFindItem(d, control)).text;
    return t ? t : L"";
  }
  /** Runs the scripted dialogs: value dialogs (83, 85, 156) edited then OK okTimes, then Cancel; questions confirmed. */
  void Run(const Script& s) {
    values_ = 0;
    gDescScript = [this, s](int n, DlgDesc* d) {
      const int t = gOpened[n].templ;
      if (t == 84 || t == 86) return s.confirm;
      if (values_++ >= s.okTimes) return 1;
      if (s.edit) s.edit(n, d);
      return 2;
    };
  }
  std::vector<int> Templates() const {
    std::vector<int> t;
    for (const Opened& o : gOpened) t.push_back(o.templ);
    return t;
  }
  int ratios_[4] = {};
  int levels_ = 0, values_ = 0;
  ActiveSlot slot_;
};

TEST_F(Bereich, EmptyLayoutIsRefusedBeforeAnyDialog) {
  Block(10, 10, 20, 20);
  MoveBereichCmd(0);
  StretchBereichCmd(0);
  CopyBereichCmd();
  EXPECT_EQ(gBoxes, std::vector<int>({907, 570, 550}));
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(Bereich, ABlockBesideTheLayoutHasNothingToMove) {
  Cell(10, 10, 0, 0x0101);
  Block(1000, 1000, 1010, 1010);
  MoveBereichCmd(1);
  StretchBereichCmd(1);
  EXPECT_EQ(gBoxes, std::vector<int>({926, 558}));
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(Bereich, ATrainAcrossTheBlockStopsMoveAndEnlarge) {
  BuildRichLayout();
  Block(30802, 30990, 30810, 31010);
  MoveBereichCmd(1);
  StretchBereichCmd(1);
  EXPECT_EQ(gBoxes, std::vector<int>({559, 559}));
  EXPECT_TRUE(gOpened.empty());
}

// A train at the layout's west end whose step behind it lies beyond the track, the layout moved to x 0: that step
// covers nothing and lies past the raster's edge, as a tail still inside a depot at the edge does; the move goes
// through, and the train stands on its cells at the edge and saves as the reader takes it.
TEST_F(Bereich, AMoveTakesATrainWhoseStepBehindItGoesPastTheEdge) {
  for (int x = 5; x <= 10; x++) Cell(x, 5, 0, 0x0000);
  const int cells[4][2] = {{7, 5}, {6, 5}, {5, 5}, {4, 5}};  // the extra entry covers nothing
  const ZugRec* t = PlaceTrain(0, cells, 3);
  ASSERT_NE(t, nullptr);
  Cursor(0, 5, 0);  // the offset -5
  ClearModified();
  Run({});
  MoveBereichCmd(0);
  EXPECT_EQ(Templates(), std::vector<int>({83, 84}));
  EXPECT_TRUE(gBoxes.empty());
  for (int x = 0; x <= 2; x++) EXPECT_EQ(GetNetz(x, 5, 0), t->marker) << x;
  EXPECT_EQ((int)ZugCells(t)[3].x, -1);
  int rec = -1;
  EXPECT_EQ(CheckZugRecords(&rec), 0);
  EXPECT_TRUE(IsModified());
}

// The offset ranges keep the region inside the raster; the start offsets come from the cursor.
TEST_F(Bereich, MoveOffsetRangesAtTheRegionsEdges) {
  const struct {
    const char* name;
    int cells[2][3];  // two cells spanning the layout
    int block[4];     // x1, y1, x2, y2; x1 -1: no block
    int cursor[3];
    const wchar_t* start[3];
    const wchar_t* range[3];
    int lo[3], hi[3];
    const wchar_t* size;
  } kCases[] = {
      {"layout", {{10, 20, -1}, {100, 200, 0}}, {-1}, {15, 30, -1}, {L"     5", L"    10", L"-1"},
       {L"   -10..65435", L"   -20..65335", L"-3..+0"}, {-10, -20, -3}, {65435, 65335, 0}, L"91 x 181 x 2"},
      {"layout at the raster's corners", {{0, 0, -4}, {65535, 65535, 0}}, {-1}, {7, 7, 0}, {L"     0", L"     0", L"+0"},
       {L"     0..0", L"     0..0", L"+0..+0"}, {0, 0, 0}, {0, 0, 0}, L"65536 x 65536 x 5"},
      {"block cut down to the layout", {{10, 20, -1}, {100, 200, 0}}, {50, 0, 300, 60}, {49, 1, -1},
       {L"    -1", L"     1", L"-1"}, {L"   -50..65435", L"   -20..65475", L"-3..+0"}, {-50, -20, -3}, {65435, 65475, 0},
       L"51 x 41 x 2"},
      {"cursor outside the ranges", {{10, 20, -1}, {100, 200, 0}}, {50, 0, 300, 60}, {65535, 0, -4},
       {L"     0", L"     0", L"+0"}, {L"   -50..65435", L"   -20..65475", L"-3..+0"}, {-50, -20, -3}, {65435, 65475, 0},
       L"51 x 41 x 2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    NewLayout();
    gOpened.clear(), gBoxes.clear();
    for (const auto& p : c.cells) Cell(p[0], p[1], p[2], 0x0101);
    if (c.block[0] >= 0) Block(c.block[0], c.block[1], c.block[2], c.block[3]);
    Cursor(c.cursor[0], c.cursor[1], c.cursor[2]);
    gDescScript = [&](int, DlgDesc* d) {
      for (int i = 0; i < 3; i++) {
        EXPECT_EQ(std::wstring(EditBuf(d, 140 + i)), c.start[i]) << i;
        EXPECT_EQ(Str(d, 193 + i), c.range[i]) << i;
        EXPECT_EQ(Edit(d, 140 + i).lowest, c.lo[i]) << i;
        EXPECT_EQ(Edit(d, 140 + i).highest, c.hi[i]) << i;
      }
      const std::wstring size = Str(d, 196);
      EXPECT_NE(size.find(c.size), std::wstring::npos) << ::testing::PrintToString(size);
      return 1;
    };
    MoveBereichCmd(c.block[0] >= 0 ? 1 : 0);
    EXPECT_EQ(Templates(), std::vector<int>({83}));
    EXPECT_TRUE(gBoxes.empty());
  }
}

TEST_F(Bereich, MoveFieldChecksAndZeroOffsets) {
  Cell(10, 10, 0, 0x0101);
  Cell(12, 12, 0, 0x0102);
  Cursor(10, 10, 0);
  const struct {
    int edit;
    const wchar_t* text;
    std::vector<int> boxes;
    int focus;
  } kCases[] = {{141, L"y", {908}, 141}, {140, L"65526", {909}, 140}, {142, L"+1", {909}, 142},
                {140, L"0", {}, -1}};
  for (const auto& c : kCases) {
    gOpened.clear(), gBoxes.clear();
    Script s;
    s.edit = [&](int n, DlgDesc* d) {
      if (n == 0) Type(d, c.edit, c.text);
    };
    Run(s);
    MoveBereichCmd(0);
    EXPECT_EQ(gBoxes, c.boxes) << c.edit;
    if (c.focus > 0) {
      ASSERT_EQ(gOpened.size(), 2u);
      EXPECT_EQ(gOpened[1].focus, c.focus);
    } else {
      EXPECT_EQ(Templates(), std::vector<int>({83}));  // offsets 0, 0, 0: no question
    }
  }
  EXPECT_EQ(GetNetz(10, 10, 0), 0x0101);
}

TEST_F(Bereich, BlockMoveChecksTheTargetAndFollowsWithTheCursor) {
  Cell(10, 10, 0, 0x0101);
  Cell(12, 12, 0, 0x0102);
  Cell(30, 10, 0, 0x0103);
  Block(10, 10, 12, 12);
  Cursor(30, 10, 0);  // an offset of 20 would land on the cell at 30
  Run({});
  MoveBereichCmd(1);
  EXPECT_EQ(gBoxes, std::vector<int>({928}));
  EXPECT_EQ(Templates(), std::vector<int>({83}));

  // The cursor on the target corner stays there.
  gOpened.clear(), gBoxes.clear();
  Cursor(20, 10, 0);
  Run({});
  MoveBereichCmd(1);
  EXPECT_EQ(Templates(), std::vector<int>({83, 84}));
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(GetNetz(20, 10, 0), 0x0101);
  EXPECT_EQ(GetNetz(22, 12, 0), 0x0102);
  EXPECT_EQ(GetNetz(10, 10, 0), CC_EMPTY);
  EXPECT_EQ(View()->cursorX, 20);

  // Typed offsets move the cursor along; No at the question changes nothing.
  for (int confirm : {MSG_NO, MSG_YES}) {
    gOpened.clear();
    Script s;
    s.confirm = confirm;
    s.edit = [](int, DlgDesc* d) { Type(d, 140, L"5"), Type(d, 141, L"1"); };
    Run(s);
    MoveBereichCmd(1);
  }
  EXPECT_EQ(GetNetz(25, 11, 0), 0x0101);
  EXPECT_EQ(GetNetz(20, 10, 0), CC_EMPTY);
  EXPECT_EQ(View()->cursorX, 25);
  EXPECT_EQ(View()->cursorY, 11);
}

TEST_F(Bereich, EnlargeRatioChecks) {
  Cell(10, 10, 0, 0x0101);
  Cell(20, 20, 0, 0x0102);
  const struct {
    const wchar_t* r[4];
    int focus;  // 0: accepted
  } kCases[] = {
      {{L"1", L"1", L"1", L"1"}, 140}, {{L"3", L"3", L"2", L"2"}, 140}, {{L"1", L"2", L"2", L"1"}, 140},
      {{L"x", L"1", L"2", L"1"}, 140}, {{L"2", L"0", L"2", L"1"}, 141}, {{L"2", L"1", L"1", L"2"}, 142},
      {{L"2", L"1", L"2", L"-1"}, 143}, {{L"2", L"1", L"1", L"1"}, 0},  {{L"1", L"1", L"3", L"2"}, 0},
  };
  for (const auto& c : kCases) {
    gOpened.clear(), gBoxes.clear();
    Script s;
    s.confirm = MSG_NO;
    s.edit = [&](int n, DlgDesc* d) {
      if (n == 0)
        for (int i = 0; i < 4; i++) Type(d, 140 + i, c.r[i]);
    };
    Run(s);
    StretchBereichCmd(0);
    if (c.focus) {
      EXPECT_EQ(gBoxes, std::vector<int>({571})) << c.focus;
      ASSERT_EQ(Templates(), std::vector<int>({85, 85}));
      EXPECT_EQ(gOpened[1].focus, c.focus);
    } else {
      EXPECT_TRUE(gBoxes.empty());
      EXPECT_EQ(Templates(), std::vector<int>({85, 86}));
    }
  }
  EXPECT_EQ(GetNetz(20, 20, 0), 0x0102);  // every question answered No

  // The last values typed come back, and a Yes enlarges.
  gOpened.clear();
  Script s;
  s.edit = [](int, DlgDesc* d) {
    EXPECT_EQ(std::wstring(EditBuf(d, 140)), L"1");
    EXPECT_EQ(std::wstring(EditBuf(d, 142)), L"3");
    EXPECT_EQ(std::wstring(EditBuf(d, 143)), L"2");
    Type(d, 140, L"2"), Type(d, 142, L"1"), Type(d, 143, L"1");
  };
  Run(s);
  StretchBereichCmd(0);
  EXPECT_EQ(GetNetz(30, 20, 0), 0x0102);
}

TEST_F(Bereich, EnlargeFirstAsksTwoToOneAndRefusesTheRastersEdge) {
  const int two[4] = {2, 1, 2, 1};
  SetStretchRatios(two);
  Cell(40000, 100, 0, 0x0101);
  Cell(60000, 100, 0, 0x0102);
  Script s;
  s.edit = [](int, DlgDesc* d) {
    EXPECT_EQ(std::wstring(EditBuf(d, 140)), L"2");
    EXPECT_EQ(std::wstring(EditBuf(d, 141)), L"1");
    EXPECT_EQ(Edit(d, 140).lowest, 2);
    EXPECT_EQ(Edit(d, 141).lowest, 1);
    EXPECT_EQ(Edit(d, 143).highest, 999);
  };
  Run(s);
  StretchBereichCmd(0);
  EXPECT_EQ(gBoxes, std::vector<int>({572}));
  ASSERT_EQ(Templates(), std::vector<int>({85, 85}));
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(GetNetz(60000, 100, 0), 0x0102);
}

TEST_F(Bereich, CutAndDelete) {
  Cell(10, 10, 0, 0x0101);
  Block(10, 10, 11, 11);
  gAnswer = MSG_NO;
  DeleteBereichCmd();
  EXPECT_EQ(GetNetz(10, 10, 0), 0x0101);
  gAnswer = MSG_YES;
  DeleteBereichCmd();
  EXPECT_EQ(GetNetz(10, 10, 0), CC_EMPTY);
  DeleteBereichCmd();  // nothing left
  EXPECT_EQ(gBoxes, std::vector<int>({565, 565, 565, 569}));

  gBoxes.clear();
  Cell(11, 11, 0, 0x0102);
  CutBereichCmd();
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(GetNetz(11, 11, 0), CC_EMPTY);
  // Pasted back through dialog 156 where it came from.
  Cursor(10, 10, 0);
  Run({});
  PasteBereichCmd(0);
  EXPECT_EQ(GetNetz(11, 11, 0), 0x0102);
  EXPECT_EQ(BlockMode(3), 1);

  // Nothing happens without a shown block.
  BlockMode(4);
  CutBereichCmd();
  EXPECT_EQ(GetNetz(11, 11, 0), 0x0102);
}

// The context menu's "Copy block" copies the shown block, as Edit > Copy region does; with no block shown, the cell at
// the cursor, which "Paste region here" takes.
TEST_F(Bereich, CopyBlockOfTheContextMenuTakesTheShownBlockElseTheCursorCell) {
  Cell(10, 10, 0, 0x0101);
  Cell(12, 11, 0, 0x0102);
  Cursor(12, 11, 0);
  const auto corners = [] {
    const std::wstring text = ClipText();
    const size_t at = text.find(L"\r\n") + 2;
    return at < 2 ? std::wstring() : text.substr(at, text.find(L"\r\n", at) - at);
  };
  const struct {
    bool shown;
    const wchar_t* corners;
  } kCases[] = {{true, L"10,10,-4,12,11,0"}, {false, L"12,11,0,12,11,0"}};
  for (const auto& c : kCases) {
    Block(10, 10, 12, 11);
    if (!c.shown) BlockMode(4);
    CopyMarkedBlock(12, 11, 0);
    EXPECT_EQ(corners(), c.corners) << (c.shown ? "shown" : "hidden");
  }
  EXPECT_EQ(gBoxes, std::vector<int>());
}

TEST_F(Bereich, PasteChecksSizeRangesAndTarget) {
  Cell(10, 10, 0, 0x0101);
  Cell(11, 10, 0, 0x0102);
  ASSERT_EQ(CopyBlockToClip(10, 10, 0, 11, 10, 0), 0);
  Cursor(40, 40, 0);
  PasteBereichCmd(1);  // 2 x 1 at the cursor
  EXPECT_EQ(gBoxes, std::vector<int>({574}));
  EXPECT_TRUE(gOpened.empty());

  // The ranges of the target, then a target out of range, then an occupied one answered No.
  gBoxes.clear();
  Cursor(65535, 10, -2);
  Script s;
  s.okTimes = 3;
  s.edit = [&](int n, DlgDesc* d) {
    if (n == 0) {
      EXPECT_EQ(std::wstring(EditBuf(d, 140)), L"65534");
      EXPECT_EQ(std::wstring(EditBuf(d, 142)), L"-2");
      EXPECT_EQ(Str(d, 193), L"    0..65534");
      EXPECT_EQ(Str(d, 195), L"-4..+0");
      EXPECT_EQ(Edit(d, 141).highest, 65535);
      Type(d, 140, L"65535");
    } else if (n == 1) {
      Type(d, 140, L"11"), Type(d, 141, L"10"), Type(d, 142, L"0");
    }
  };
  gAnswer = MSG_NO;
  Run(s);
  PasteBereichCmd(0);
  EXPECT_EQ(gBoxes, std::vector<int>({933, 934}));
  ASSERT_GE(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].focus, 140);
  EXPECT_EQ(gOpened[1].focus, 140);
  EXPECT_EQ(GetNetz(11, 10, 0), 0x0102);
  EXPECT_EQ(GetNetz(12, 10, 0), CC_EMPTY);

  // Yes deletes the target first and pastes.
  gBoxes.clear(), gOpened.clear();
  gAnswer = MSG_YES;
  s.okTimes = 1;
  s.edit = [](int, DlgDesc* d) { Type(d, 140, L"11"), Type(d, 141, L"10"), Type(d, 142, L"0"); };
  Run(s);
  PasteBereichCmd(0);
  EXPECT_EQ(gBoxes, std::vector<int>({934}));
  EXPECT_EQ(GetNetz(11, 10, 0), 0x0101);
  EXPECT_EQ(GetNetz(12, 10, 0), 0x0102);
}

// Each field takes its longest value and no more: a move offset "-65535", a paste coordinate "65535", a
// ratio "999" (its length is the ratios' only upper bound).
TEST_F(Bereich, FieldsHoldTheirLongestValueAndNoMore) {
  Cell(10, 10, 0, 0x0101);
  Cell(12, 12, 0, 0x0102);
  ASSERT_EQ(CopyBlockToClip(10, 10, 0, 10, 10, 0), 0);
  std::vector<std::pair<int, int>> held;  // template, characters a field holds
  gDescScript = [&](int n, DlgDesc* d) {
    for (int i = 0; i < (gOpened[n].templ == 85 ? 4 : 3); i++)
      held.push_back({gOpened[n].templ, Edit(d, 140 + i).capacity - 1});
    return 1;
  };
  MoveBereichCmd(0);
  StretchBereichCmd(0);
  PasteBereichCmd(0);
  EXPECT_EQ(held, (std::vector<std::pair<int, int>>{
                      {83, 6}, {83, 6}, {83, 6}, {85, 3}, {85, 3}, {85, 3}, {85, 3}, {156, 5}, {156, 5}, {156, 5}}));
}

TEST_F(Bereich, ADamagedCornerLineIsReported) {
  Cell(10, 10, 0, 0x0101);
  ASSERT_EQ(CopyBlockToClip(10, 10, 0, 10, 10, 0), 0);
  ASSERT_TRUE(OpenClipboardWaiting(hMainWnd));
  std::wstring text = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  const size_t corner = text.find(L"\r\n") + 2;
  text.replace(corner, text.find(L"\r\n", corner) - corner, L"1,2,3");
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(h);
  SetClipboardData(CF_UNICODETEXT, h);
  CloseClipboard();
  PasteBereichCmd(0);
  EXPECT_EQ(gBoxes, std::vector<int>({930}));
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(Bereich, PasteWarningsOneNoteEachInBitOrder) {
  ShowPasteWarnings(PASTE_WARNED | (1u << 21) | 1u);
  EXPECT_EQ(gBoxes, std::vector<int>({990, 575}));
  const int kMsg[23] = {990, 991, 992, 993, 994, 995, 996, 997, 998, 999, 988, 989,
                        987, 986, 984, 985, 982, 983, 981, 936, 980, 575, 576};
  for (int bit = 0; bit < 23; bit++) EXPECT_EQ(PasteWarnMsg(bit), kMsg[bit]) << bit;
  EXPECT_EQ(PasteWarnMsg(23), 0);
}

TEST_F(Bereich, MoveDialogForReal) {
  Cell(10, 20, -1, 0x0101);
  Cell(100, 200, 0, 0x0102);
  Cursor(15, 30, -1);
  SetOptDlgRunner(WndRunner);
  wchar_t size[100] = {}, dx[20] = {}, dz[20] = {}, range[40] = {}, caption[80] = {};
  gWndScript = [&](HWND h) {
    GetDlgItemTextW(h, 196, size, 100);
    GetDlgItemTextW(h, 140, dx, 20);
    GetDlgItemTextW(h, 142, dz, 20);
    GetDlgItemTextW(h, 193, range, 40);
    GetWindowTextW(h, caption, 80);
    EndDialog(h, 2);
  };
  MoveBereichCmd(0);
  EXPECT_EQ(std::wstring(size), std::wstring(GetText(20151)) + L" 91 x 181 x 2 " + GetText(20152));
  EXPECT_EQ(std::wstring(dx), L"     5");
  EXPECT_EQ(std::wstring(dz), L"-1");
  EXPECT_EQ(std::wstring(range), L"   -10..65435");
  EXPECT_EQ(std::wstring(caption), GetText(20140));
  EXPECT_TRUE(gBoxes.empty());
}

// The other four dialogs as the program shows them: each one's first text and a field read back.
TEST_F(Bereich, OtherDialogsForReal) {
  Cell(10, 10, 0, 0x0101);
  Cell(12, 12, 0, 0x0102);
  ASSERT_EQ(CopyBlockToClip(10, 10, 0, 10, 10, 0), 0);
  Cursor(10, 10, 0);
  SetOptDlgRunner(WndRunner);
  std::vector<std::wstring> firstTexts;
  gWndScript = [&](HWND h) {
    wchar_t t[200] = {};
    const int templ = gOpened.back().templ;
    GetDlgItemTextW(h, templ == 85 ? 194 : templ == 156 ? 196 : 190, t, 200);
    firstTexts.push_back(t);
    if (templ == 83) {
      SetDlgItemTextW(h, 140, L"3");
      SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(h, IDOK));
    } else if (templ == 84) {
      SendMessageW(h, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), (LPARAM)GetDlgItem(h, 7));  // No
    } else {
      EndDialog(h, 2);
    }
  };
  MoveBereichCmd(0);
  StretchBereichCmd(0);
  PasteBereichCmd(0);
  EXPECT_EQ(Templates(), std::vector<int>({83, 84, 85, 156}));
  EXPECT_EQ(firstTexts, std::vector<std::wstring>({GetText(20141), GetText(20143), GetText(20345), GetText(20221)}));
  EXPECT_EQ(GetNetz(10, 10, 0), 0x0101);  // No at the question
  EXPECT_TRUE(gBoxes.empty());
}

}  // namespace
