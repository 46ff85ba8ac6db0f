// The line dialogs: the reference rows of a line (module order, kind letters, the position code, a full
// buffer), the list driver's delete and its disabled buttons through the scripted seam, and the real line
// list under Xvfb (a line moved up from the top, a row chosen by its letter, closed).
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/linliste.h"
#include "network/lin.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/lfst.h"
#include "platform/text.h"
#include "wei_fix.h"

namespace {

using namespace dlgfix;

const CellCode kMainStop = 56 * 8;  // a signal element of type 1
const CellCode kTrigger = 49 * 8;   // a signal element of type 10
const uint32_t N = 1, S = 2, W = 4, E = 8;

class LinDlg : public WeiStoresTest {
 protected:
  void SetUp() override {
    WeiStoresTest::SetUp();
    ASSERT_EQ(SigInit(), 0);
    LfstClear();
    saved_ = *GetLinListState();
    *GetLinListState() = LinListState{0, 0, 0, 0, 0, -1, 0, 0};
  }
  void TearDown() override {
    LfstClear();
    *GetLinListState() = saved_;
    WeiStoresTest::TearDown();
  }
  static uint32_t Line(const wchar_t* name) {
    EXPECT_EQ(AddLin(name, 0, 0), 0) << name;
    return (uint32_t)FindLinByName(name);
  }
  static void SlowSpot(int x, int y, int z, uint32_t lin) {
    const uint32_t cond[] = {1, lin, 0};
    int32_t t[LFST_CATS] = {};
    ASSERT_EQ(SetLfst(x, y, z, 3, cond, 2, 1, LFSTF_EXEMPT, t, t, t), 0);  // the flag keeps the condition
  }
  static void Switch(int x, int nr, uint32_t lin) {
    SetNetz(x, 5, 0, 72);
    ASSERT_EQ(AddWei(x, 5, 0, 0, W, E, N, S, nr, 22, 0), 0);
    const uint32_t l1[] = {1, lin, 0};
    const uint32_t* lists[6] = {l1, nullptr, nullptr, nullptr, nullptr, nullptr};
    const int lens[6] = {3, 0, 0, 0, 0, 0};
    ASSERT_EQ(SetWeiLinLists(x, 5, 0, 0, lists, lens), 0);
  }
  static void SigElem(int x, CellCode code, const wchar_t* name, uint32_t lin) {
    SetNetz(x, 10, 0, code);
    ASSERT_EQ(NewSigElem(x, 10, 0, 0, code), 0);
    SigElemData d{};
    ASSERT_NE(GetSigElemData(x, 10, 0, &d), 0);
    const uint32_t lc[] = {1, lin, 0};
    d.name = name;
    d.flags |= SEF_LIN_SELECT;  // the condition is kept only with a line mode
    d.linCondLen = 3, d.linCond = lc;
    ASSERT_EQ(SetSigElemData(x, 10, 0, &d), 0);
  }
  static wchar_t Letter(int k) {
    const wchar_t* t = GetText(18710);
    return t && (int)wcslen(t) > k ? t[k] : L'?';
  }
  /** What a row shows behind its opening code, up to its 0. */
  static std::wstring Shown(const wchar_t* row) {
    std::wstring s;
    for (int i = 6; i < LIN_REF_ROW - 1; i++) s += row[i] == 6 ? L'|' : row[i];
    return s;
  }
  static std::wstring Padded(std::wstring s) {
    s.resize(LIN_REF_ROW - 7, L' ');
    return s;
  }
  LinListState saved_{};
};

TEST_F(LinDlg, ReferenceRowsInModuleOrder) {
  const uint32_t lin = Line(L"S1");
  Line(L"S2");
  SigElem(6, kTrigger, L"Kontakt", lin);
  SigElem(5, kMainStop, L"Einfahrsignal_Nord_1", lin);  // 20 characters: the field's width
  Switch(3, 4711, lin);
  SlowSpot(2, 5, 0, lin);
  SlowSpot(65535, 65535, -4, lin);
  std::vector<wchar_t> buf(10 * LIN_REF_ROW, L'#');
  ASSERT_EQ(BuildLinRefRows(lin, buf.data(), (int)buf.size()), 0);

  struct Row {
    int x, y, z;
    std::wstring shown;
  } kRows[] = {
      {65535, 65535, -4, std::wstring(1, Letter(3)) + L"  65535 65535 -4 |"},  // the lowest level first
      {2, 5, 0, std::wstring(1, Letter(3)) + L"      2     5 +0 |"},
      {3, 5, 0, std::wstring(1, Letter(4)) + L"      3     5 +0 |   4711"},
  };
  std::vector<Row> want(std::begin(kRows), std::end(kRows));
  // The signal rows follow in the element list's order: type 10 gets letter 7, the others 6.
  std::vector<Row> sig = {{6, 10, 0, std::wstring(1, Letter(7)) + L"      6    10 +0 |Kontakt"},
                          {5, 10, 0, std::wstring(1, Letter(6)) + L"      5    10 +0 |Einfahrsignal_Nord_1"}};
  if (FirstSigElem() && FirstSigElem()->x == 5) std::swap(sig[0], sig[1]);
  want.insert(want.end(), sig.begin(), sig.end());

  const wchar_t* p = buf.data();
  for (const Row& r : want) {
    ASSERT_EQ(p[0], 6) << r.x;
    int x = -1, y = -1, z = -1;
    EXPECT_EQ(DecodeLinRefPos(p, &x, &y, &z), 0);
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(z, r.z);
    EXPECT_EQ(Shown(p), Padded(r.shown));
    EXPECT_EQ(p[LIN_REF_ROW - 1], 0);
    p += LIN_REF_ROW;
  }
  EXPECT_EQ(p[0], 0);  // the list's end
}

TEST_F(LinDlg, FullBufferKeepsAClosedList) {
  const uint32_t lin = Line(L"S1");
  for (int x = 1; x <= 4; x++) SlowSpot(x, 5, 0, lin);
  struct Case {
    int size, rc, rows;
  } kCases[] = {
      {4 * LIN_REF_ROW + 1, 0, 4},  // room for the list's end too
      {4 * LIN_REF_ROW, 1, 3},      // exactly four rows: the last gives way to the end
      {LIN_REF_ROW + 1, 0 + 1, 1},
      {LIN_REF_ROW, 1, 0},
      {LIN_REF_ROW - 1, 1, 0},  // shorter than a row
  };
  for (const Case& c : kCases) {
    std::vector<wchar_t> buf((size_t)c.size, L'#');
    EXPECT_EQ(BuildLinRefRows(lin, buf.data(), c.size), c.rc) << c.size;
    int rows = 0;
    for (const wchar_t* p = buf.data(); p < buf.data() + c.size && p[0]; p += LIN_REF_ROW) rows++;
    EXPECT_EQ(rows, c.rows) << c.size;
    EXPECT_EQ(buf[(size_t)rows * LIN_REF_ROW], 0) << c.size;
  }
  EXPECT_EQ(BuildLinRefRows(lin, nullptr, 1000), 1);
}

// A reference at x = 0 carries a 0 as the first word of its position code: its row still shows the kind
// letter and the position, drawn for real by the dialog.
TEST_F(LinDlg, ReferenceAtColumnZeroShowsItsRow) {
  const uint32_t lin = Line(L"S1");
  SlowSpot(0, 5, 0, lin);
  std::vector<wchar_t> buf(2 * LIN_REF_ROW + 1);
  SetOptDlgRunner(WndRunner);
  int ink = -1, w = 0;
  gWndScript = [&](HWND dlg) {
    std::unique_ptr<DibCanvas> c;
    w = DrawListItemInto(dlg, 590, 0, 16, &c);
    ink = InkBesides(*c, 8, 8 + 8 * 20, 16, DlgColour(18));  // the letter and "0 5 +0"
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
  };
  EXPECT_EQ(ShowLinRefs(lin, 1, buf.data(), (int)buf.size()), 1);
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 17);
  ASSERT_GT(w, 8 + 8 * 20);
  EXPECT_GT(ink, 0) << "the row shows its letter and position";
}

TEST_F(LinDlg, PositionCodeCarriesTwentyFourBitsAndALevel) {
  struct Case {
    int x, y, z;
  } kCases[] = {{0x12345, 0x10001, -4}, {70000, 65536, 0}, {65535, 5, -1}, {0xFFFFFF, 0xABCDEF, -4}};
  for (const Case& c : kCases) {
    const wchar_t row[] = {6, (wchar_t)(c.x & 0xFFFF), (wchar_t)(c.y & 0xFFFF),
                           (wchar_t)((c.x >> 16 & 0xFF) | (c.y >> 16 & 0xFF) << 8), (wchar_t)(uint16_t)(int16_t)c.z,
                           0, L'L', 0};
    int x = 0, y = 0, z = 0;
    ASSERT_EQ(DecodeLinRefPos(row, &x, &y, &z), 0);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
  }
  const wchar_t plain[] = L"L   1";
  EXPECT_EQ(DecodeLinRefPos(plain, nullptr, nullptr, nullptr), 1);
}

TEST_F(LinDlg, EmptyTableDisablesTheLineButtons) {
  std::vector<int> off, on;
  gDescScript = [&](int, DlgDesc* d) {
    for (int c = 120; c <= 127; c++) {
      const uint8_t* item = DlgFindItem(d, c);
      if (item && item[0] == DLG_TEXT_OFF) off.push_back(c);
      if (item && item[0] == DLG_TEXT_ON) on.push_back(c);
    }
    return 1;  // Close: the engine answers as for Cancel
  };
  LinListeCmd();
  EXPECT_EQ(off, (std::vector<int>{120, 121, 122, 124}));
  EXPECT_EQ(on, (std::vector<int>{123, 125, 126, 127}));
  ASSERT_EQ(gOpened.size(), 1u);
  EXPECT_EQ(gOpened[0].templ, 16);
}

TEST_F(LinDlg, DeleteMovesTheRememberedRowUp) {
  struct Case {
    int row;
    int rowAfter;
  } kCases[] = {{0, 0}, {3, 2}};
  for (const Case& c : kCases) {
    LinClear();
    std::vector<uint32_t> ids;
    for (const wchar_t* n : {L"A1", L"B2", L"C3", L"D4", L"E5"}) ids.push_back(Line(n));
    *GetLinListState() = LinListState{c.row, 0, ids[(size_t)c.row], 0, 0, -1, 0, 0};
    gOpened.clear();
    gDescScript = [](int n, DlgDesc*) { return n == 0 ? 124 : 1; };
    LinListeCmd();
    EXPECT_EQ(gOpened.size(), 2u);
    EXPECT_EQ(GetLinCount() & 0xFFFF, 4u) << c.row;
    wchar_t gone[16];
    EXPECT_EQ(GetLinName(ids[(size_t)c.row], gone, 0), 1) << c.row;
    EXPECT_EQ(GetLinListState()->row, c.rowAfter);
    EXPECT_EQ(GetLinListState()->lin, ids[(size_t)c.row]);  // the close did not run the real dialog
  }
}

TEST_F(LinDlg, NewLineNameTakenStaysOpen) {
  Line(L"A1");
  gDescScript = [](int n, DlgDesc* d) {
    if (n == 0) return 123;
    if (n == 1 || n == 2) {
      wcscpy(EditBuf(d, 140), n == 1 ? L"A1" : L"N7");
      return 2;
    }
    return 1;
  };
  LinListeCmd();
  ASSERT_EQ(gOpened.size(), 4u);
  EXPECT_EQ(gOpened[1].templ, 14);
  EXPECT_EQ(gOpened[2].templ, 14);
  EXPECT_EQ(gBoxes, std::vector<int>{381});
  EXPECT_GT(FindLinByName(L"N7"), 0);
}

TEST_F(LinDlg, RealListMovesUpChoosesByLetterAndCloses) {
  const uint32_t a = Line(L"Alpha"), b = Line(L"Beta"), c = Line(L"Gamma");
  *GetLinListState() = LinListState{0, 0, a, 0, 0, -1, 0, 0};
  SetOptDlgRunner(WndRunner);
  std::vector<uint32_t> order;
  int selAfterUp = -1, selAfterLetter = -1, rows = 0;
  gWndScript = [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 590);
    rows = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(121, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 121));
    for (int i = 0; GetLinId(i); i++) order.push_back(GetLinId(i));
    selAfterUp = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    SendMessageW(list, WM_CHAR, L'g', 0);
    selAfterLetter = (int)SendMessageW(list, LB_GETCURSEL, 0, 0);
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  LinListeCmd();
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(order, (std::vector<uint32_t>{b, c, a}));  // the first line went to the end
  EXPECT_EQ(selAfterUp, 2);                             // and stayed selected
  EXPECT_EQ(selAfterLetter, 1);                         // "g" finds Gamma, now on row 1
  EXPECT_EQ(GetLinListState()->row, 1);
  EXPECT_EQ(GetLinListState()->lin, 0u);  // leaving the list forgets the line
}

// A remembered row the list no longer has (another layout, fewer lines) falls back to row 0, and the
// buttons act on row 0's line, the one shown selected.
TEST_F(LinDlg, RealListFallsBackToRowZeroAndItsLine) {
  const uint32_t a = Line(L"Alpha");
  Line(L"Beta");
  *GetLinListState() = LinListState{7, 5, 0, 0, 0, -1, 0, 0};
  SetOptDlgRunner(WndRunner);
  int sel = -1;
  uint32_t lin = 0;
  gWndScript = [&](HWND dlg) {
    sel = (int)SendMessageW(GetDlgItem(dlg, 590), LB_GETCURSEL, 0, 0);
    lin = GetLinListState()->lin;
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 8));
  };
  LinListeCmd();
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(lin, a);
  EXPECT_EQ(GetLinListState()->row, 0);
}

TEST_F(LinDlg, ReferencesJumpToThePickedRow) {
  const uint32_t lin = Line(L"S1");
  SlowSpot(3, 5, 0, lin);
  SlowSpot(7, 9, 0, lin);
  std::vector<wchar_t> rows(3 * LIN_REF_ROW);
  ASSERT_EQ(BuildLinRefRows(lin, rows.data(), (int)rows.size()), 0);
  int x0 = 0;
  DecodeLinRefPos(rows.data(), &x0, nullptr, nullptr);
  ASSERT_EQ(x0, 7);
  ActiveSlot slot;
  slot.Take();
  *GetLinListState() = LinListState{0, 0, lin, 0, 0, -1, 0, 0};
  std::wstring caption;
  gDescScript = [&](int n, DlgDesc* d) {
    if (n == 0) return 126;
    caption = DlgItemAs<DlgCaptionItem>(d).text;
    DlgPutField(DlgFindItem(d, 590), offsetof(DlgListItem, selection), (int32_t)1);
    return 2;
  };
  LinListeCmd();
  const EditView v = *GetEditView(ActiveSlot::kSlot);
  slot.Restore();
  ASSERT_EQ(gOpened.size(), 2u);  // the jump ends the line list
  EXPECT_EQ(gOpened[1].templ, 17);
  EXPECT_EQ(caption, std::wstring(GetText(18700)) + L" \"S1\" (2 " + GetText(18701) + L")");
  // The module lists (7, 9) first: row 1 is the other spot.
  EXPECT_EQ(v.cursorX, 3);
  EXPECT_EQ(v.cursorY, 5);
}

// The name fields of dialogs 14 and 15 hold 14 characters: a 12-character line name typed between double quotes
// fits whole, so a new line goes behind the line so named, and a line moved behind it gets there.
TEST_F(LinDlg, NameFieldsTakeAQuotedFullLengthName) {
  const uint32_t full = Line(L"ABCDEFGHIJKL"), z = Line(L"Z9");
  *GetLinListState() = LinListState{0, 0, z, 0, 0, -1, 0, 0};
  SetOptDlgRunner(WndRunner);
  const std::wstring quoted = L"\"ABCDEFGHIJKL\"";
  auto type = [](HWND dlg, int control, const std::wstring& text) {
    HWND edit = GetDlgItem(dlg, control);
    SetWindowTextW(edit, L"");
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
    wchar_t back[32] = L"";
    GetWindowTextW(edit, back, 32);
    return std::wstring(back);
  };
  std::vector<std::wstring> typed;
  int lists = 0;
  gWndScript = [&](HWND dlg) {
    int result = 2;  // a dialog shown again after a refused name is cancelled
    switch (gOpened.back().templ) {
      case 16:
        // New line first; then Z9 (row 2 behind the new line) renamed to move; then close.
        lists++;
        if (lists == 2) SendMessageW(GetDlgItem(dlg, 590), LB_SETCURSEL, 2, 0);
        result = lists == 1 ? 123 : lists == 2 ? 120 : 8;
        break;
      case 14:
        type(dlg, 140, L"N7");
        typed.push_back(type(dlg, 141, quoted));
        if (typed.size() == 1) result = 1;
        break;
      case 15:
        typed.push_back(type(dlg, 142, quoted));
        if (typed.size() == 2) result = 1;
        break;
    }
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(result, BN_CLICKED), (LPARAM)GetDlgItem(dlg, result));
  };
  LinListeCmd();
  EXPECT_EQ(typed, (std::vector<std::wstring>{quoted, quoted}));
  EXPECT_TRUE(gBoxes.empty()) << "message " << (gBoxes.empty() ? 0 : gBoxes[0]);
  std::vector<uint32_t> order;
  for (int i = 0; GetLinId(i); i++) order.push_back(GetLinId(i));
  EXPECT_EQ(order, (std::vector<uint32_t>{full, z, (uint32_t)FindLinByName(L"N7")}));
}

// The rename takes a name as the new-line dialog does: a trailing blank or the quotes of a 12-character name do
// not make it too long; 13 characters are.
TEST_F(LinDlg, RenameTakesANameAsTheNewLineDialogDoes) {
  static const struct {
    const wchar_t* typed;
    const wchar_t* name;  // afterwards; the old name: refused with one message
  } kCases[] = {
      {L"ABCDEFGHIJKL ", L"ABCDEFGHIJKL"},
      {L"\"ABCDEFGHIJKL\"", L"ABCDEFGHIJKL"},
      {L"ABCDEFGHIJKLM", L"Old"},
  };
  for (const auto& c : kCases) {
    LinClear();
    const uint32_t id = Line(L"Old");
    *GetLinListState() = LinListState{0, 0, id, 0, 0, -1, 0, 0};
    gOpened.clear();
    static const wchar_t* typed;
    typed = c.typed;
    gDescScript = [](int n, DlgDesc* d) {
      if (n == 0) return 120;
      if (n == 1) {
        wcscpy(EditBuf(d, 141), typed);
        return 2;
      }
      return 1;
    };
    LinListeCmd();
    wchar_t name[16] = L"";
    GetLinName(id, name, 0);
    EXPECT_STREQ(name, c.name) << c.typed;
    // The rename dialog shows once, and again after a refused name.
    EXPECT_EQ(gOpened.size(), wcscmp(c.name, L"Old") == 0 ? 4u : 3u) << c.typed;
  }
}

}  // namespace
