// Go to switch, the switch list and the Rp point list: the item word, the filter groups, digit type-ahead,
// the rows' texts and going to the element picked, through the dialogs' seam and real dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/dlg_wei.h"
#include "dialogs/weiliste.h"
#include "views/preview.h"
#include "views/viewrec.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

struct Row {
  int32_t nr;
  int typ, part;
  bool operator==(const Row& o) const { return nr == o.nr && typ == o.typ && part == o.part; }
};
std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.nr << "/" << r.typ << "/" << r.part; }

std::vector<Row> ListRows(HWND dlg) {
  std::vector<Row> rows;
  HWND list = GetDlgItem(dlg, 590);
  const int n = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < n; i++) {
    Row r{};
    r.nr = UnpackWeiListItem((uint32_t)SendMessageW(list, LB_GETITEMDATA, i, 0), &r.typ, &r.part);
    rows.push_back(r);
  }
  return rows;
}

void Click(HWND dlg, int id) { SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }
void Radio(HWND dlg, int id) {
  CheckRadioButton(dlg, 400, 402, id);
  Click(dlg, id);
}

class WeiListe : public WeiStoresTest {
 protected:
  void SetUp() override {
    WeiStoresTest::SetUp();
    slot_.Take();
  }
  void TearDown() override {
    slot_.Restore();
    WeiStoresTest::TearDown();
  }
  /** A switch of the code at the cell (parts of a multi-part code as listed) with type and number. */
  static void Put(int x, uint32_t code, int typ, int32_t nr, std::vector<int> parts = {0}) {
    uint32_t d[4];
    ASSERT_EQ(WeiCodeDirs((CellCode)code, &d[0], &d[1], &d[2], &d[3]), 0);
    SetNetz(x, 3, 0, code);
    for (int p : parts) ASSERT_EQ(AddWei(x, 3, 0, 0, d[0], d[1], d[2], p ? 0 : d[3], nr, typ, p), 0);
  }
  /** Puts the list's filter mode back to all switches. */
  static void ModeAll() {
    if (GetWeiListeMode() == 0) return;
    SetOptDlgRunner(WndRunner);
    gWndScript = [](HWND dlg) {
      Radio(dlg, 400);
      Click(dlg, IDCANCEL);
    };
    WeiListeCmd();
    gWndScript = nullptr;
  }
  ActiveSlot slot_;
};

TEST_F(WeiListe, ItemWord) {
  struct Case {
    int32_t nr;
    int typ, part;
  } kCases[] = {{1, 1, 0}, {262143, 23, 4}, {77, 11, 2}, {5, 15, 1}, {0x3FFFF, 21, 3}};
  for (const Case& c : kCases) {
    const uint32_t w = PackWeiListItem(c.nr, c.typ, c.part);
    EXPECT_EQ(w & 0x7FFFFF, uint32_t(c.nr));
    EXPECT_EQ(w >> 24 & 0x1F, uint32_t(c.typ));
    EXPECT_EQ(w >> 29, uint32_t(c.part));
    int typ = -1, part = -1;
    EXPECT_EQ(UnpackWeiListItem(w, &typ, &part), c.nr);
    EXPECT_EQ(typ, c.typ);
    EXPECT_EQ(part, c.part);
  }
}

TEST_F(WeiListe, RowTextMarksAMissingNumber) {
  Put(2, 48, 2, 41);
  const std::wstring row = WeiListRowText(PackWeiListItem(41, 2, 0));
  ASSERT_GE(row.size(), 16u);
  EXPECT_EQ(row.substr(0, 1), std::wstring(1, wchar_t(2)));
  EXPECT_EQ(row.substr(4, 7), L"    41 ");
  EXPECT_EQ(row[11], wchar_t(2));
  EXPECT_EQ(row[12], wchar_t(1));
  EXPECT_EQ(row[13], wchar_t(48));
  EXPECT_EQ(row.back(), WeiTypChar(2));
  ASSERT_EQ(DoSetWeiNr(2, 3, 0, 42), 0);  // renumbered while the list is open
  EXPECT_EQ(WeiListRowText(PackWeiListItem(41, 2, 0)).substr(4, 7), L"****** ");
  EXPECT_EQ(WeiListRowText(PackWeiListItem(42, 2, 3)).substr(4, 7), L"    42c");
}

TEST_F(WeiListe, GroupsCountsAndTypeAhead) {
  Put(2, 48, 22, 31);               // single, two branches, lines
  Put(3, 72, 11, 5);                // single, three branches, counter
  Put(4, 12, 1, 300, {1, 2, 3, 4});  // crossing switch
  Put(5, 16, 2, 7, {1, 2});         // double switch
  Put(6, 48, 1, 36);
  std::vector<Row> all, byType, byKind;
  std::vector<std::wstring> counts;
  std::vector<INT_PTR> ahead;
  std::vector<int> selected;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    all = ListRows(dlg);
    for (int id : {202, 203, 204, 205, 206, 207, 208, 216, 217, 218, 219, 220, 221}) {
      wchar_t t[16];
      GetDlgItemTextW(dlg, id, t, 16);
      counts.push_back(t);
    }
    HWND list = GetDlgItem(dlg, 590);
    // Numbers in list order: 5, 7, 7, 31, 36, 300 x 4. From the third 300, '3' finds the last, then wraps
    // to 31, then 36; no number starts with 9.
    SendMessageW(list, LB_SETCURSEL, 7, 0);
    for (wchar_t ch : {L'3', L'3', L'3', L'9'}) {
      ahead.push_back(SendMessageW(dlg, WM_CHARTOITEM, MAKEWPARAM(ch, 0), (LPARAM)list));
      selected.push_back((int)SendMessageW(list, LB_GETCURSEL, 0, 0));
    }
    SendMessageW(list, LB_SETCURSEL, (WPARAM)-1, 0);
    ahead.push_back(SendMessageW(dlg, WM_CHARTOITEM, MAKEWPARAM(L'3', 0), (LPARAM)list));
    Radio(dlg, 401);
    byType = ListRows(dlg);
    Radio(dlg, 402);
    byKind = ListRows(dlg);
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_SELCHANGE), (LPARAM)list);
    Click(dlg, IDCANCEL);
  };
  WeiListeCmd();
  EXPECT_EQ(all, (std::vector<Row>{{5, 11, 0}, {7, 2, 1}, {7, 2, 2}, {31, 22, 0}, {36, 1, 0}, {300, 1, 1},
                                   {300, 1, 2}, {300, 1, 3}, {300, 1, 4}}));
  EXPECT_EQ(counts, (std::vector<std::wstring>{L"5", L"2", L"1", L"1", L"0", L"0", L"0", L"2", L"1", L"0", L"1",
                                               L"1", L"5"}));
  EXPECT_EQ(ahead, (std::vector<INT_PTR>{-2, -2, -2, -1, -1}));
  EXPECT_EQ(selected, (std::vector<int>{8, 3, 4, 4}));
  // Type groups: 1; 2..4; 21..23; 11; 12; 14; 15.
  EXPECT_EQ(byType, (std::vector<Row>{{36, 1, 0}, {300, 1, 1}, {300, 1, 2}, {300, 1, 3}, {300, 1, 4}, {7, 2, 1},
                                      {7, 2, 2}, {31, 22, 0}, {5, 11, 0}}));
  // Kind groups: single two-branch, single three-branch, ..., double switches, crossing switches.
  EXPECT_EQ(byKind, (std::vector<Row>{{31, 22, 0}, {36, 1, 0}, {5, 11, 0}, {7, 2, 1}, {7, 2, 2}, {300, 1, 1},
                                      {300, 1, 2}, {300, 1, 3}, {300, 1, 4}}));
  // The mode and the row stay for the next opening.
  EXPECT_EQ(GetWeiListeMode(), 2);
  int radio = 0, row = -1;
  gWndScript = [&](HWND dlg) {
    radio = IsDlgButtonChecked(dlg, 402) ? 402 : 0;
    row = (int)SendDlgItemMessageW(dlg, 590, LB_GETCURSEL, 0, 0);
    SendDlgItemMessageW(dlg, 590, LB_SETCURSEL, 6, 0);
    Click(dlg, IDOK);
  };
  WeiListeCmd();
  EXPECT_EQ(radio, 402);
  EXPECT_EQ(row, 2);
  // OK goes to the switch of the row picked: row 6 of the kind groups is part b of switch 300.
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorX, 4);
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorY, 3);
  ModeAll();
  EXPECT_EQ(GetWeiListeMode(), 0);
}

// A multi-part switch that a layout kept without its part 2 is listed in the kind groups and counted there once, as
// a whole one is: the counts agree with the list.
TEST_F(WeiListe, AMultiPartSwitchWithoutItsPartTwoIsCountedOnce) {
  Put(4, 12, 1, 300, {1, 3, 4});  // crossing switch
  Put(5, 16, 2, 7, {1});          // double switch
  Put(6, 88, 1, 9, {1, 2});       // whole
  std::vector<std::wstring> counts;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    for (int id : {216, 217, 218, 219, 220, 221}) {
      wchar_t t[16];
      GetDlgItemTextW(dlg, id, t, 16);
      counts.push_back(t);
    }
    Click(dlg, IDCANCEL);
  };
  WeiListeCmd();
  EXPECT_EQ(counts, (std::vector<std::wstring>{L"0", L"0", L"1", L"1", L"1", L"3"}));
}

TEST_F(WeiListe, NothingToListOpensNothing) {
  WeiListeCmd();
  RpListeCmd();
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(WeiListe, GotoSwitchNumberChecks) {
  Put(9, 48, 1, 12);
  struct Case {
    const wchar_t* text;
    int box;
  } kCases[] = {{L"abc", 870}, {L"12 x", 870}, {L"0", 871}, {L"262144", 871}, {L"99", 872}, {L"", 870}};
  for (const Case& c : kCases) {
    gBoxes.clear(), gOpened.clear();
    gDescScript = [&](int n, DlgDesc* d) {
      if (n > 0) return 1;
      wcscpy(EditBuf(d, 140), c.text);
      return 2;
    };
    GotoWeiNr();
    EXPECT_EQ(gBoxes, std::vector<int>{c.box}) << c.text;
    ASSERT_EQ(gOpened.size(), 2u) << c.text;
    EXPECT_EQ(gOpened[1].focus, 140);
  }
  // The reopened dialog shows the number as typed; a found switch moves the cursor.
  gBoxes.clear(), gOpened.clear();
  std::wstring shown;
  gDescScript = [&](int n, DlgDesc* d) {
    shown = EditBuf(d, 140);
    wcscpy(EditBuf(d, 140), L" 12 ");
    return 2;
  };
  GotoWeiNr();
  EXPECT_EQ(shown, L"");  // as the last check left it
  EXPECT_TRUE(gBoxes.empty());
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorX, 9);
  EXPECT_EQ(std::wstring(WeiNrText()), L" 12 ");
}

// List 590 of the switch list: a double click ends the dialog as OK does, going to the switch of the row; its
// other notifications are left to the engine, as every other command is.
TEST_F(WeiListe, ListNotificationsAndTheDoubleClick) {
  Put(2, 48, 22, 31);
  Put(6, 48, 1, 36);
  std::vector<INT_PTR> answers;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    for (int code : {LBN_SELCHANGE, LBN_SETFOCUS, LBN_KILLFOCUS, LBN_SELCANCEL})
      answers.push_back(DlgF_WeiListe(dlg, WM_COMMAND, MAKEWPARAM(590, code), (LPARAM)list));
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(590, LBN_DBLCLK), (LPARAM)list);
  };
  WeiListeCmd();
  EXPECT_EQ(answers, std::vector<INT_PTR>(4, 0));  // the engine's answer to a list's notification
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorX, 6);
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorY, 3);
}

TEST_F(WeiListe, RpListGoesToThePointPicked) {
  const uint32_t kRp = 192;
  for (int x : {3, 8, 12}) {
    SetNetz(x, 11, 0, kRp);
    ASSERT_EQ(SetRp(x, 11, 0, 0, 1, 31), 0);
  }
  int count = 0, height = 0;
  SetOptDlgRunner(WndRunner);
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    height = (int)SendMessageW(list, LB_GETITEMHEIGHT, 1, 0);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    Click(dlg, IDOK);
  };
  RpListeCmd();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(height, std::abs(GetSymIconHeight(kRp, 0, 1)) + 2);
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorX, 8);
  EXPECT_EQ(GetEditView(ActiveSlot::kSlot)->cursorY, 11);
}

}  // namespace
