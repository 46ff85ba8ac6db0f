// Find, go to position, the saved positions and the replace choosers, through the dialogs' scripted
// seam on a stand-in edit window; the saved-positions list also as the real dialog with its menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_pos.h"
#include "dialogs/dlg_replace.h"
#include "dialogs/dlg_suche.h"
#include "dlg_fix.h"
#include "network/netz.h"
#include "objects/info.h"
#include "objects/strings.h"
#include "views/posmark.h"
#include "views/search.h"
#include "views/testwin.h"
#include "views/viewnav.h"

namespace {

using namespace dlgfix;

const int W = 2;  // the slot of the stand-in window

int gAnswer = MSG_NO;  // the answer to questions
int AnswerBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int question) {
  gBoxes.push_back(helpId - 50000);
  return question ? gAnswer : MSG_OK;
}

class Finding : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    SetMsgBoxHooks(AnswerBox, nullptr);
    gAnswer = MSG_NO;
    ASSERT_EQ(NetzInit(), 0);
    kept_.Keep();
    StringClear();
    InfoClear();
    active_ = GetActiveView();
    EditWin* e = OpenTestWin(W, 640, 480);
    EditView& v = *e->view;
    v.viewMode = 1;
    v.zoom = 1;
    v.cellsX = 20, v.cellsY = 30;
    v.originX = v.originY = 100;
    v.cursorX = v.cursorY = 110;
    v.level = 0;
    v.subX = v.subY = 0;
    v.history = new uint32_t[3 * 64]();
    v.histIndex = v.histEnd = 0;
    SetActiveView(W);
    for (int i = 0; i < POSMARK_COUNT; i++) SetPosMark(i, 1000 + i, 2000, 0, L"", 0);
  }
  void TearDown() override {
    for (int i = 0; i < POSMARK_COUNT; i++) SetPosMark(i, 32768, 32768, 0, L"", 0);
    StringClear();
    InfoClear();
    delete[] GetEditView(W)->history;
    GetEditView(W)->history = nullptr;
    SetActiveView(active_);
    kept_.Restore();
    OptDlgTest::TearDown();
  }
  static EditView& v() { return *GetEditView(W); }
  static std::vector<int> Cursor() { return {v().cursorX, v().cursorY, v().level}; }
  static void Text(int x, int y, const wchar_t* four) {
    StringCell c = {};
    wcsncpy(c.ch, four, 4);
    c.count = (int)wcslen(c.ch);
    c.flags = SCELL_FIRST | SCELL_LAST;
    c.style1 = c.style2 = c.style3 = 0x80000001;
    ASSERT_LE(SetStringCell(x, y, 0, &c), SSET_CREATED);
  }
  KeptViews kept_;
  int active_ = -1;
};

// Runs first in this program: no search has been done yet.
TEST_F(Finding, FindNextBeforeAnySearchDoesNothing) {
  ASSERT_EQ(GetSuchKind(), 0);
  SucheWeiter();
  EXPECT_TRUE(gOpened.empty());
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(Cursor(), (std::vector<int>{110, 110, 0}));
}

TEST(SuchHistory, AddSuchText) {
  auto fill = [] {
    AddSuchText(nullptr);
    for (int i = 19; i >= 0; i--) AddSuchText((L"text" + std::to_wstring(i)).c_str());
  };
  struct Case {
    const wchar_t* add;
    const wchar_t* top;
    int at5;    // the number in "text<n>" now at entry 5, -1 for the added text
    int at19;   // the same at entry 19
  } kCases[] = {
      {L"TEXT5", L"TEXT5", 4, 19},    // a case variant of entry 5 takes its place on top
      {L"  text0", L"text0", 5, 19},  // entry 0 itself: nothing moves
      {L"new", L"new", 4, 18},        // a 21st text: the last drops out
  };
  for (const Case& c : kCases) {
    fill();
    AddSuchText(c.add);
    EXPECT_STREQ(GetSuchText(0), c.top) << c.add;
    EXPECT_EQ(std::wstring(GetSuchText(5)), L"text" + std::to_wstring(c.at5)) << c.add;
    EXPECT_EQ(std::wstring(GetSuchText(19)), L"text" + std::to_wstring(c.at19)) << c.add;
    int same = 0;
    for (int i = 0; i < SUCH_HIST_MAX; i++) same += _wcsicmp(GetSuchText(i), c.top) == 0;
    EXPECT_EQ(same, 1) << c.add;
  }
  AddSuchText(std::wstring(40, L'x').c_str());
  EXPECT_EQ(std::wstring(GetSuchText(0)), std::wstring(32, L'x'));
  AddSuchText(nullptr);
  for (int i = 0; i < SUCH_HIST_MAX; i++) EXPECT_STREQ(GetSuchText(i), L"") << i;
  EXPECT_EQ(GetSuchText(20), nullptr);
  EXPECT_EQ(GetSuchText(-1), nullptr);
}

TEST_F(Finding, TextNotFoundAsksThenSearchesFromTheStart) {
  gAnswer = MSG_YES;
  gDescScript = [](int, DlgDesc* d) {
    wchar_t* t = DlgItemAs<DlgComboItem>(DlgFindItem(d, 600)).buffer;
    wcscpy(t, L"Bahnhof");
    Choose(d, 400, 401, 400);
    Choose(d, 402, 403, 402);
    return 2;
  };
  SucheText(1);
  EXPECT_EQ(gBoxes, (std::vector<int>{374, 375}));
  EXPECT_EQ(GetSuchKind(), 1);
  EXPECT_STREQ(GetSuchText(0), L"Bahnhof");

  // Find next from the cursor finds a text further on, once there is one.
  Text(120, 130, L"BAHN");
  AddSuchText(L"bahn");
  gBoxes.clear();
  SucheWeiter();
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(Cursor(), (std::vector<int>{120, 130, 0}));
  // After the history was emptied, find next does nothing.
  AddSuchText(nullptr);
  v().cursorX = 110;
  SucheWeiter();
  EXPECT_EQ(v().cursorX, 110);
  EXPECT_EQ(gOpened.size(), 1u);
}

TEST_F(Finding, ElementSearchWithNoKeyAsks398) {
  gDescScript = [](int, DlgDesc* d) {
    for (int k = 470; k <= 479; k++) Tick(d, k, false);
    return 2;
  };
  SucheElement(1);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 20);
  EXPECT_EQ(gBoxes, (std::vector<int>{398}));
  EXPECT_EQ(GetSuchElemOpt() & FIND_SLOTS, 0u);
  EXPECT_EQ(GetSuchKind(), 2);
}

TEST_F(Finding, GoToPositionChecksEachField) {
  struct Case {
    const wchar_t *x, *y, *z;
    int box, focus;
  } kCases[] = {
      {L"5", L"6", L"1", 373, 142},
      {L"", L"6", L"0", 371, 140},
      {L"5", L"y", L"0", 371, 141},
      {L"70000", L"6", L"0", 372, 140},
      {L"5", L"-1", L"0", 372, 141},
  };
  for (const Case& c : kCases) {
    gOpened.clear();
    gBoxes.clear();
    gDescScript = [&c](int n, DlgDesc* d) {
      if (n > 0) return 1;
      wcscpy(EditBuf(d, 140), c.x);
      wcscpy(EditBuf(d, 141), c.y);
      wcscpy(EditBuf(d, 142), c.z);
      return 2;
    };
    GotoPosCmd();
    EXPECT_EQ(gBoxes, (std::vector<int>{c.box})) << c.x << "," << c.y << "," << c.z;
    ASSERT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(gOpened[1].focus, c.focus) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(Cursor(), (std::vector<int>{110, 110, 0}));
  }
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_STREQ(EditBuf(d, 140), L"  110");
    wcscpy(EditBuf(d, 140), L"300");
    wcscpy(EditBuf(d, 142), L"-2");
    return 2;
  };
  GotoPosCmd();
  EXPECT_EQ(Cursor(), (std::vector<int>{300, 110, -2}));
}

TEST_F(Finding, InsertAtMarkFiveMovesTheRestAndLosesTheLast) {
  gDescScript = [](int n, DlgDesc* d) {
    if (n > 0) return 1;
    DlgPutField(DlgFindItem(d, 590), offsetof(DlgListItem, selection), (int32_t)5);
    return 127;
  };
  EXPECT_EQ(VerwaltePosCmd(), 1);
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 26);
  for (int i = 0; i < POSMARK_COUNT; i++) {
    int x = 0, y = 0, z = 0;
    GetPosMark(i, &x, &y, &z, nullptr, nullptr);
    const int want = i < 5 ? 1000 + i : i == 5 ? 110 : 1000 + i - 1;
    EXPECT_EQ(x, want) << i;
  }
}

TEST_F(Finding, ANamelessMarkShowsTheLayoutTextAndKeepsItOnOk) {
  Text(1007, 2000, L"Nord");
  wchar_t row[POSLIST_ROW_LEN];
  ASSERT_EQ(BuildPosRow(7, row), 0);
  EXPECT_EQ(std::wstring(row + POSLIST_NAME_AT, 5), L"Nord ");
  EXPECT_EQ(std::wstring(row + POSLIST_ALARM_AT, 5), L"--:--");
  EXPECT_EQ(std::wstring(row + 4, 4), L"  7:");
  EXPECT_EQ(row[POSLIST_ROW_LEN - 1], 0);

  gDescScript = [](int, DlgDesc* d) {
    EXPECT_STREQ(EditBuf(d, 142), L"Nord");
    EXPECT_STREQ(EditBuf(d, 140), L"");
    wcscpy(EditBuf(d, 140), L"7");
    wcscpy(EditBuf(d, 141), L"5");
    return 2;
  };
  EXPECT_EQ(EditPosMark(7), 2);
  wchar_t name[POSMARK_NAME_MAX + 1];
  uint32_t alarm = 0;
  GetPosMark(7, nullptr, nullptr, nullptr, name, &alarm);
  EXPECT_STREQ(name, L"Nord");
  EXPECT_EQ(alarm, 127u << 24 | 7u << 16 | 5u << 8);
  BuildPosRow(7, row);
  EXPECT_EQ(std::wstring(row + POSLIST_ALARM_AT, 5), L" 7:05");

  // An empty hour clears the alarm.
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_STREQ(EditBuf(d, 141), L"05");
    EditBuf(d, 140)[0] = 0;
    return 2;
  };
  EditPosMark(7);
  GetPosMark(7, nullptr, nullptr, nullptr, nullptr, &alarm);
  EXPECT_EQ(alarm, 0u);
}

TEST_F(Finding, ReplaceChoosersOnAnEmptyCellDoNothing) {
  EXPECT_EQ(WaehleElementIEB(), 1);
  EXPECT_EQ(WaehleElementIEE(), 1);
  EXPECT_TRUE(gOpened.empty());
  SetActiveView(-1);
  EXPECT_EQ(WaehleElementIEB(), 2);
  EXPECT_EQ(WaehleElementIEE(), 2);
}

TEST_F(Finding, ReplaceAtCursorOpensTheChooserOfTheCell) {
  struct Case {
    CellCode code;
    int templ;
  } kCases[] = {{266, 12}, {440, 12}, {0x3200, 11}, {0xC101, 11}};
  for (const Case& c : kCases) {
    gOpened.clear();
    ASSERT_EQ(SetNetz(110, 110, 0, c.code), 1);
    ReplaceAtCursorCmd();  // the script cancels
    ASSERT_EQ(gOpened.size(), 1u) << c.code;
    EXPECT_EQ(gOpened[0].templ, c.templ) << c.code;
  }
}

// Each chooser's previews name their symbol's picture file beside them (the cursor's in 201, the chosen one
// in 202), and the variant chooser shows the cursor's cell as well.
TEST_F(Finding, ChoosersNameTheirSymbolsAndShowTheCell) {
  struct Case {
    CellCode code;
    int templ;
    bool cell;
  } kCases[] = {{266, 12, true}, {0x3200, 11, false}};
  for (const Case& c : kCases) {
    ASSERT_EQ(SetNetz(110, 110, 0, c.code), 1);
    bool seen = false;
    gDescScript = [&](int, DlgDesc* d) {
      seen = true;
      const DlgPreviewItem p = DlgItemAs<DlgPreviewItem>(DlgFindItem(d, 540));
      EXPECT_EQ(p.code, (uint32_t)c.code);
      EXPECT_TRUE(p.flags & 2);
      EXPECT_EQ(p.descControl, 201);
      const DlgPreviewSelItem s = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
      EXPECT_TRUE(s.flags & 2);
      EXPECT_EQ(s.descControl, 202);
      int cells = 0;
      for (uint8_t* it = d; it && it[0] < DLG_END; it = DlgNextItem(it))
        if (it[0] == DLG_CELL && DlgItemAs<DlgCellItem>(it).value == (uint32_t)c.code) cells++;
      EXPECT_EQ(cells, c.cell ? 1 : 0);
      return 1;
    };
    ReplaceAtCursorCmd();
    EXPECT_TRUE(seen) << c.templ;
    ASSERT_FALSE(gOpened.empty());
    EXPECT_EQ(gOpened.back().templ, c.templ);
  }
}

TEST_F(Finding, ElementChooserRemembersItsOptions) {
  ResetReplaceChoices();
  ASSERT_EQ(SetNetz(110, 110, 0, 440 + 2), 1);  // a type-1 signal element facing direction 2
  struct Case {
    int box;
    uint32_t bits;
  } kCases[] = {{472, 8}, {473, 4}, {470, 1}, {471, 2}};
  for (const Case& c : kCases) {
    gDescScript = [&c](int, DlgDesc* d) {
      Choose(d, 407, 408, 408);
      for (int k = 470; k <= 473; k++) Tick(d, k, k == c.box);
      Choose(d, 400, 401, 400);
      return 2;
    };
    WaehleElementIEB();
    EXPECT_EQ(GetIebChoice().classMask, c.bits) << c.box;
    EXPECT_EQ(GetIebChoice().dirMask, 1u << 2) << c.box;
  }
  // A type-3 signal starts from its own code, not the type-1 choice.
  ASSERT_EQ(SetNetz(110, 110, 0, 400 + 1), 1);
  uint32_t shown = 0;
  gDescScript = [&shown](int, DlgDesc* d) {
    const DlgPreviewSelItem it = DlgItemAs<DlgPreviewSelItem>(DlgFindItem(d, 340));
    shown = it.entries[it.index];
    EXPECT_TRUE(Checked(d, 408));
    return 1;
  };
  WaehleElementIEB();
  EXPECT_EQ(shown & 0xFFFF, 401u);
  EXPECT_EQ(GetIebChoice().code, 442u);
}

// The real dialog 26: the buttons follow the row, and the row's menu opened from the keyboard goes there.
std::vector<HWND> gMenus;
int gMenuHelp = 0;                  // the program's menu help number as the position list sets it
std::vector<int> gMenuHelpWhileOpen;  // and as it stood while the menu was open

void CALLBACK PickFirstMenuItem(HWND, UINT, UINT_PTR id, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu) return;
  KillTimer(nullptr, id);
  gMenus.push_back(menu);
  gMenuHelpWhileOpen.push_back(gMenuHelp);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(Finding, SavedPositionsListAndItsMenu) {
  SetPosMark(3, 200, 201, -1, L"Depot", 0);
  SetOptDlgRunner(WndRunner);
  gMenus.clear();
  gMenuHelpWhileOpen.clear();
  static const PosListHooks kHooks = {nullptr, nullptr, [](int n) { gMenuHelp = n; }};
  SetPosListHooks(&kHooks);
  std::vector<int> enabled;
  int typed = -1;
  gWndScript = [&enabled, &typed](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), POSLIST_ROWS);
    auto select = [&](int row) {
      SendMessageW(list, LB_SETCURSEL, row, 0);
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)list);
    };
    for (int row : {0, 199, 201}) {
      select(row);
      for (int b : {122, 125, 126, 127}) enabled.push_back(IsWindowEnabled(GetDlgItem(dlg, b)) ? 1 : 0);
    }
    // A typed digit finds the next row whose label starts with it.
    select(0);
    SendMessageW(dlg, WM_CHARTOITEM, MAKEWPARAM(L'7', 0), (LPARAM)list);
    typed = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    select(3);
    SetTimer(nullptr, 0, 50, PickFirstMenuItem);
    SendMessageW(dlg, WM_CONTEXTMENU, (WPARAM)list, -1);
  };
  EXPECT_EQ(VerwaltePosCmd(), 120);
  EXPECT_EQ(gMenus.size(), 1u);
  EXPECT_EQ(enabled, (std::vector<int>{1, 0, 1, 1, /*199*/ 1, 1, 0, 1, /*201*/ 0, 0, 0, 0}));
  EXPECT_EQ(typed, 7);
  EXPECT_EQ(Cursor(), (std::vector<int>{200, 201, -1}));
  // F1 in the menu opens its own page while it is open, and the number is cleared after it.
  EXPECT_EQ(gMenuHelpWhileOpen, std::vector<int>{41030});
  EXPECT_EQ(gMenuHelp, 0);
  SetPosListHooks(nullptr);
}

// The real dialog 26 shows again after each button on the row the button acted on (a moved mark's new row), and a new
// opening on the row left last with its top row; Edit... opens that row's mark, which takes the name typed.
TEST_F(Finding, SavedPositionsShowAgainOnTheRowActedOn) {
  SetOptDlgRunner(WndRunner);
  struct Step {
    int select;  // the row the user picks first, -1 none
    int button;  // then pressed (OK of the mark dialog, Close of the list)
    int shown;   // the row selected as the list showed, -1 not checked
  };
  // The last step is the next opening's.
  static const Step kSteps[] = {{1, 121, -1}, {-1, 122, 1},  {-1, IDOK, -1}, {-1, 126, 1}, {-1, 125, 2},
                                {-1, 127, 1}, {150, 121, 1}, {-1, 8, 150},   {-1, 8, 150}};
  size_t step = 0;
  std::vector<std::wstring> marks;  // the captions of the mark dialog
  int topPicked = -1;
  std::vector<int> tops;  // the top row as the list showed row 150
  gWndScript = [&](HWND dlg) {
    ASSERT_LT(step, std::size(kSteps));
    const Step s = kSteps[step++];
    HWND list = GetDlgItem(dlg, 590);
    if (!list) {
      wchar_t caption[80] = L"";
      GetWindowTextW(dlg, caption, 80);
      marks.push_back(caption);
      SetDlgItemTextW(dlg, 142, L"Bahnhof");
    } else {
      const int sel = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
      if (s.shown >= 0) EXPECT_EQ(sel, s.shown) << "step " << step - 1;
      if (s.shown == 150) tops.push_back((int)SendMessageW(list, LB_GETTOPINDEX, 0, 0));
      if (s.select >= 0) {
        SendMessageW(list, LB_SETCURSEL, s.select, 0);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)list);
        topPicked = (int)SendMessageW(list, LB_GETTOPINDEX, 0, 0);
      }
    }
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(s.button, BN_CLICKED), (LPARAM)GetDlgItem(dlg, s.button));
  };
  EXPECT_EQ(VerwaltePosCmd(), 1);  // Close
  EXPECT_EQ(VerwaltePosCmd(), 1);  // Close
  EXPECT_EQ(step, std::size(kSteps));
  EXPECT_EQ(tops, (std::vector<int>{topPicked, topPicked}));
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].back(), L'1') << "Edit... opened another mark";
  wchar_t name[POSMARK_NAME_MAX + 1];
  int x = 0, y = 0, z = 0;
  GetPosMark(0, &x, nullptr, nullptr, name, nullptr);
  EXPECT_EQ(x, 1000);
  EXPECT_STREQ(name, L"") << "mark 0 took the name typed for another";
  // The edited mark, at the cursor since Set to cursor, one place on after the insert at its row.
  GetPosMark(2, &x, &y, &z, name, nullptr);
  EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{110, 110, 0}));
  EXPECT_STREQ(name, L"Bahnhof");
}

}  // namespace
