// The hot-key dialogs: the display order and the key list, a binding edited through the scripted
// seam (a duplicate refused, the no-key item), and under Xvfb the list dialog with a row
// double-clicked into the binding dialog.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "dialogs/dlg_hotkey.h"
#include "dlg_fix.h"
#include "shell/hotkeys.h"

namespace {

using namespace dlgfix;

/** An entry's two bindings. */
struct Keys {
  int m1 = 0, k1 = 0, k2 = 0, m2 = 0;
  static Keys Of(int entry) {
    Keys k;
    GetHotKey(entry, &k.m1, &k.k1, &k.k2, &k.m2);
    return k;
  }
  bool operator==(const Keys& o) const { return m1 == o.m1 && k1 == o.k1 && k2 == o.k2 && m2 == o.m2; }
};

class HotKeyDlg : public OptDlgTest {
 protected:
  // Each test starts from the default bindings, whichever test of the program ran before it.
  void SetUp() override {
    OptDlgTest::SetUp();
    HotKeyClear();
    ApplyHotKeyDefaults();
  }
  void TearDown() override {
    HotKeyClear();
    ApplyHotKeyDefaults();
    OptDlgTest::TearDown();
  }
  /** The row of an entry's binding (second: its second binding). */
  static int RowOf(int entry, int second) {
    for (int row = 0; row < HOTKEY_ROWS; row += 2)
      if (GetHotKeyRow(row, nullptr, nullptr) == entry) return row + second;
    return -1;
  }
  /** Picks the key list item and ticks the modifier boxes 470..474 (Shift, Ctrl, Alt, left, right Windows). */
  static void Pick(DlgDesc* d, int index, int boxes) {
    uint8_t* item = DlgFindItem(d, 590);
    ASSERT_NE(item, nullptr);
    DlgPutField(item, offsetof(DlgListItem, selection), (int32_t)index);
    for (int b = 0; b < 5; b++) Tick(d, 470 + b, (boxes >> b) & 1);
  }
};

TEST_F(HotKeyDlg, DisplayTableHoldsEveryEntryOnce) {
  std::set<int> entries, texts;
  for (int row = 0; row < HOTKEY_ROWS; row++) {
    int text = 0, allowed = 0;
    const int entry = GetHotKeyRow(row, &text, &allowed);
    ASSERT_GE(entry, 0) << row;
    ASSERT_LT(entry, HOTKEY_ENTRIES);
    EXPECT_EQ(GetHotKeyRow(row ^ 1, nullptr, nullptr), entry);  // both rows of a pair
    entries.insert(entry);
    texts.insert(text);
    // Display number 111 (rows 220, 221) still allows all five modifiers, 112 only Ctrl and Shift.
    EXPECT_EQ(allowed, row < 222 ? 31 : 3) << row;
  }
  EXPECT_EQ(entries.size(), 159u);
  EXPECT_EQ(texts.size(), 159u);
  int text = 0;
  EXPECT_EQ(GetHotKeyRow(0, &text, nullptr), 27);
  EXPECT_EQ(text, 17367);
  EXPECT_EQ(GetHotKeyRow(317, &text, nullptr), 106);
  EXPECT_EQ(text, 17493);
  EXPECT_EQ(GetHotKeyRow(-1, nullptr, nullptr), -1);
  EXPECT_EQ(GetHotKeyRow(318, nullptr, nullptr), -1);
}

TEST_F(HotKeyDlg, KeyListCodes) {
  const struct {
    int index, code;
  } kCases[] = {{0, 0x800000}, {1, 'A'},         {26, 'Z'},         {27, '0'},         {37, 0x800070},
                {60, 0x800087}, {61, 0x800060},  {71, 0x800020},    {85, 0x800028},    {92, 0x8000BA},
                {103, 0x8000DF}, {104, -1},      {-1, -1}};
  for (const auto& c : kCases) EXPECT_EQ(KeyListCode(c.index), c.code) << c.index;
}

TEST_F(HotKeyDlg, DuplicateBindingNamesTheOtherEntryAndChangesNothing) {
  // Entry 0 (display number 2) gets Ctrl+Alt+Shift+K; entry 1 then asks for the same.
  ASSERT_EQ(SetHotKey(0, 1, HK_CTRL | HK_ALT | HK_SHIFT, 'K'), -1);
  int m1 = 0, k1 = 0, k2 = 0, m2 = 0;
  GetHotKey(1, &m1, &k1, &k2, &m2);
  SetMsgBoxHooks([](HWND, const wchar_t* text, const wchar_t*, uint16_t help, int) {
    gBoxes.push_back(help - 50000);
    EXPECT_NE(std::wstring(text).find(L"  2: "), std::wstring::npos) << std::string(text, text + wcslen(text));
    return 2;
  }, nullptr);
  gDescScript = [](int n, DlgDesc* d) {
    if (n > 0) return 1;  // shown again: cancel
    Pick(d, 11, 7);      // 'K' with Shift, Ctrl and Alt
    return 2;
  };
  EXPECT_EQ(EditHotKeyRow(main_, RowOf(1, 0)), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{370});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 185);
  int n1 = 0, nk1 = 0, nk2 = 0, n2 = 0;
  GetHotKey(1, &n1, &nk1, &nk2, &n2);
  EXPECT_EQ(n1, m1);
  EXPECT_EQ(nk1, k1);
  EXPECT_EQ(nk2, k2);
}

// Pause is command 384's second default, stored without the special-key flag that the key list gives it:
// picked for another command it is still the same key press, refused with message 370 naming 384's entry.
TEST_F(HotKeyDlg, PauseOfCommand384IsRefusedToAnotherCommand) {
  const int holder = FindHotKeyCmd(384);
  ASSERT_GE(holder, 0);
  wchar_t number[16];
  swprintf(number, 16, L"%3d: ", RowOf(holder, 0) / 2 + 1);
  static std::wstring text;
  text.clear();
  SetMsgBoxHooks([](HWND, const wchar_t* t, const wchar_t*, uint16_t help, int) {
    gBoxes.push_back(help - 50000);
    text = t;
    return 2;
  }, nullptr);
  gDescScript = [](int n, DlgDesc* d) {
    if (n > 0) return 1;  // shown again: cancel
    Pick(d, 81, 0);      // Pause, no modifier
    return 2;
  };
  const Keys before = Keys::Of(0);
  EXPECT_EQ(EditHotKeyRow(main_, RowOf(0, 1)), 1);
  EXPECT_EQ(gBoxes, std::vector<int>{370});
  EXPECT_NE(text.find(number), std::wstring::npos);
  EXPECT_TRUE(Keys::Of(0) == before);
  EXPECT_EQ(KeyToCommand(HK_NAMED, VK_PAUSE), 384);
}

TEST_F(HotKeyDlg, NoKeyItemClearsTheBindingAndItsModifiers) {
  SetHotKey(5, 1, 0, 0);
  SetHotKey(5, 1, 0, 0);  // the default second binding moved up by the first call
  ASSERT_EQ(SetHotKey(5, 1, HK_CTRL | HK_SHIFT | HK_ALT, 'Q'), -1);
  gDescScript = [](int, DlgDesc* d) {
    EXPECT_EQ(DlgItemAs<DlgListItem>(DlgFindItem(d, 590)).selection, 17);  // 'Q'
    EXPECT_TRUE(Checked(d, 470));
    EXPECT_TRUE(Checked(d, 471));
    EXPECT_TRUE(Checked(d, 472));
    Pick(d, 0, 7);  // no key, the boxes still ticked
    return 2;
  };
  EXPECT_EQ(EditHotKeyRow(main_, RowOf(5, 0)), 0);
  int m1 = -1, k1 = -1, m2 = -1, k2 = -1;
  GetHotKey(5, &m1, &k1, &k2, &m2);
  EXPECT_LE(k1, 0);
  EXPECT_EQ(m1, 0);
  EXPECT_LE(k2, 0);
  // The no-key item again on the binding that has none: nothing changed, so the list is not refilled.
  gDescScript = [](int, DlgDesc* d) {
    Pick(d, 0, 1);
    return 2;
  };
  EXPECT_EQ(EditHotKeyRow(main_, RowOf(5, 0)), 1);
  EXPECT_EQ(EditHotKeyRow(main_, -1), -1);
}

TEST_F(HotKeyDlg, OnlyAllowedModifiersOffered) {
  const struct {
    int row;
    bool all;
  } kRows[] = {{220, true}, {221, true}, {222, false}, {317, false}};
  for (const auto& r : kRows) {
    gDescScript = [&](int, DlgDesc* d) {
      for (int b = 0; b < 5; b++) {
        const bool off = (DlgItemAs<DlgButtonItem>(DlgFindItem(d, 470 + b)).flags & DLG_BTN_OFF) != 0;
        EXPECT_EQ(off, !r.all && b >= 2) << r.row << " box " << 470 + b;  // Shift and Ctrl stay
      }
      return 1;
    };
    EXPECT_EQ(EditHotKeyRow(main_, r.row), 1);
  }
}

// Runs a nested dialog on the real window and gives the outer one its procedure back afterwards.
int NestedWndRunner(HWND parent, int templ, DLGPROC proc, DlgDesc* desc) {
  DLGPROC outer = gRealProc;
  const int r = WndRunner(parent, templ, proc, desc);
  gRealProc = outer;
  return r;
}

TEST_F(HotKeyDlg, RowDoubleClickedIntoTheBindingDialog) {
  // Entry 7 gets no binding at all, so its second row's button is off.
  SetHotKey(7, 1, 0, 0);
  SetHotKey(7, 1, 0, 0);  // the second binding moved up by the first call
  const int row = RowOf(7, 0);
  ASSERT_GE(row, 0);
  SetOptDlgRunner(NestedWndRunner);
  std::wstring rowText;
  bool firstOn = false, secondOn = true, sawEdit = false;
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    if (GetDlgItem(dlg, 470)) {  // dialog 185: pick F20 with Shift and confirm
      sawEdit = true;
      SendMessageW(list, LB_SETCURSEL, 37 + 19, 0);
      CheckDlgButton(dlg, 470, BST_CHECKED);
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
      return;
    }
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), HOTKEY_ROWS);
    UpdateHotKeyButton(dlg, row + 1);
    secondOn = IsWindowEnabled(GetDlgItem(dlg, 120));
    SendMessageW(list, LB_SETCURSEL, row, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)list);
    firstOn = IsWindowEnabled(GetDlgItem(dlg, 120));
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)list);
    wchar_t text[300] = L"";
    SendMessageW(list, LB_GETTEXT, row, (LPARAM)text);
    rowText = text;
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  CmdHotKeys();
  EXPECT_TRUE(sawEdit);
  EXPECT_TRUE(firstOn);
  EXPECT_FALSE(secondOn);
  int m1 = 0, k1 = 0;
  GetHotKey(7, &m1, &k1, nullptr, nullptr);
  EXPECT_EQ(k1, VK_F20);
  EXPECT_EQ(m1, HK_SHIFT | HK_NAMED);
  wchar_t want[120];
  ASSERT_EQ(HotKeyText(m1, k1, want, 1, 120), 0);
  EXPECT_NE(rowText.find(std::wstring(L"\t") + want), std::wstring::npos);
  ASSERT_GE(gOpened.size(), 2u);
  EXPECT_EQ(gOpened[0].templ, 184);
  EXPECT_EQ(gOpened[1].templ, 185);
}

// A double click counts as button 120, which is off for the second row of an entry without a first binding:
// no binding dialog opens there, so the key is not given to the entry's first binding instead.
TEST_F(HotKeyDlg, DoubleClickOnSecondRowWithoutFirstBindingIsRefused) {
  SetHotKey(7, 1, 0, 0);
  SetHotKey(7, 1, 0, 0);  // the second binding moved up by the first call
  const int second = RowOf(7, 1);
  ASSERT_GE(second, 0);
  SetOptDlgRunner(NestedWndRunner);
  bool on = true;
  gWndScript = [&](HWND dlg) {
    if (GetDlgItem(dlg, 470)) {  // dialog 185, which must not open: pick F20 and confirm
      SendMessageW(GetDlgItem(dlg, 590), LB_SETCURSEL, 37 + 19, 0);
      SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDOK));
      return;
    }
    HWND list = GetDlgItem(dlg, 590);
    SendMessageW(list, LB_SETCURSEL, second, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)list);
    on = IsWindowEnabled(GetDlgItem(dlg, 120)) != 0;
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)list);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  const Keys before = Keys::Of(7);
  CmdHotKeys();
  EXPECT_FALSE(on);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 184);
  EXPECT_TRUE(Keys::Of(7) == before);
}

// The list shows whole rows only: a row cut at the bottom would hide the second binding it holds.
TEST_F(HotKeyDlg, ListShowsWholeRows) {
  SetOptDlgRunner(WndRunner);
  int clientH = -1, rowH = 0;
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    RECT r = {};
    GetClientRect(list, &r);
    clientH = r.bottom - r.top;
    rowH = (int)SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  CmdHotKeys();
  ASSERT_GT(rowH, 0);
  ASSERT_GT(clientH, rowH * 10);
  EXPECT_EQ(clientH % rowH, 0) << "list " << clientH << " pixels high, rows " << rowH;
}

}  // namespace
