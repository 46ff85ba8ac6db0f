// The layout text dialog: what it reads from the row, what it writes and clears, moving the start,
// the edge of the layout, a refused store, the style words and their radios, the pasted style line;
// and dialog 19 on the screen (its previews by their pixels, copy and paste through the clipboard).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dlg_string.h"
#include "dlg_fix.h"
#include "graphics/farben.h"
#include "objects/strings.h"
#include "platform/clipbrd.h"
#include "platform/text.h"
#include "support/test_util.h"
#include "ui/dlgitems.h"
#include "views/viewrec.h"

namespace {

using namespace dlgfix;

TEST(StringStyleLine, TakesThreeNumbersThatFitTheirWords) {
  struct Case {
    const wchar_t* line;
    int ok;
  } kCases[] = {
      {L"80000001,80000001,80000116", 1}, {L"ff,40ff0000,80000100", 1}, {L"1,2,3  ", 1},
      {L"1,2", 0},                        {L"zz", 0},                   {L"", 0},
      // Words a layout text may hold though the radios do not make them (a file or a block brings them).
      {L"80000001,80000002,0", 1},        {L"80000116,0,0", 1},          {L"1000000,0,0", 1},
      {L"1, 2,3 and more", 1},
      {L"100000000,0,0", 0},              // past 32 bits: no word holds it
  };
  for (const Case& c : kCases) {
    uint32_t w[3] = {7, 8, 9};
    EXPECT_EQ(ParseStringStyleLine(c.line, w), c.ok) << c.line;
    if (!c.ok) {
      EXPECT_TRUE(w[0] == 7 && w[1] == 8 && w[2] == 9) << c.line;
    }
  }
  uint32_t w[3];
  ASSERT_EQ(ParseStringStyleLine(L"ff,40ff0000,80000100", w), 1);
  EXPECT_TRUE(w[0] == 0xFF && w[1] == 0x40FF0000 && w[2] == STRING_NO_FRAME);
  ASSERT_EQ(ParseStringStyleLine(L"80000116,1000000,0", w), 1);
  EXPECT_TRUE(w[0] == 0x80000116 && w[1] == 0x1000000 && w[2] == 0);
}

TEST(CharMap, StartedByItsPathInTheSystemFolder) {
  wchar_t sys[MAX_PATH], path[MAX_PATH + 16];
  ASSERT_GT(GetSystemDirectoryW(sys, MAX_PATH), 0u);
  for (int mode : {1, 0}) {  // the ANSI mode asks the system's ANSI form
    ModeScope scope(mode);
    ASSERT_EQ(CharMapPath(path, MAX_PATH + 16), 0) << mode;
    EXPECT_EQ(std::wstring(path), std::wstring(sys) + L"\\charmap.exe") << mode;
    EXPECT_EQ(CharMapPath(path, (int)wcslen(sys) + 5), 1) << mode;
    EXPECT_STREQ(path, L"") << mode;
  }
}

/** One store of a cell as the dialog made it. */
struct Store {
  int x;
  std::wstring text;
  bool operator==(const Store& o) const { return x == o.x && text == o.text; }
};
std::vector<Store> gStores;
int gFailAt = -1;  // the store (0-based) that runs out of memory

int RecordStore(int x, int y, int z, const StringCell* c) {
  gStores.push_back({x, std::wstring(c->ch, (size_t)c->count)});
  if ((int)gStores.size() - 1 == gFailAt) return SSET_NOMEM;
  return SetStringCell(x, y, z, c);
}

class LayoutText : public OptDlgTest {
 protected:
  void SetUp() override {
    OptDlgTest::SetUp();
    StringClear();
    slot_.Take();
    gStores.clear();
    gFailAt = -1;
    SetStringStoreHook(RecordStore);
  }
  void TearDown() override {
    SetStringStoreHook(nullptr);
    slot_.Restore();
    StringClear();
    OptDlgTest::TearDown();
  }
  /** Writes text from x on row y with one style for all three words. */
  static void Put(int x, int y, const std::wstring& text, uint32_t s1 = STRING_STYLE_DEFAULT,
                  uint32_t s2 = STRING_STYLE_DEFAULT, uint32_t s3 = STRING_STYLE_DEFAULT) {
    for (size_t i = 0; i < text.size(); i += 4) {
      StringCell c{};
      std::wstring part = text.substr(i, 4);
      wmemcpy(c.ch, part.c_str(), part.size());
      c.count = (int)part.size();
      c.style1 = s1, c.style2 = s2, c.style3 = s3;
      ASSERT_LE(SetStringCell(x + (int)(i / 4), y, 0, &c), SSET_CREATED);
    }
  }
  /** The text of the row from x on as the cells hold it. */
  static std::wstring Row(int x, int y) {
    std::wstring s;
    StringCell c;
    for (; GetStringCell(x, y, 0, &c) == 0; x++) s.append(c.ch, (size_t)c.count);
    return s;
  }
  /** Answers each following opening in turn: the text typed (null: left) and the result. */
  void Answers(std::vector<std::pair<const wchar_t*, int>> a) {
    const int first = (int)gOpened.size();
    gDescScript = [a, first](int n, DlgDesc* d) {
      n -= first;
      if (n >= (int)a.size()) return 1;
      if (a[n].first) wcscpy(EditBuf(d, 140), a[n].first);
      return a[n].second;
    };
  }
  static const int kSlot = ActiveSlot::kSlot;
  ActiveSlot slot_;
};

TEST_F(LayoutText, ReadFromTheCursorCellAndShortened) {
  Put(10, 3, L"ABCDEFGHI");
  std::wstring shown;
  gDescScript = [&](int, DlgDesc* d) {
    shown = EditBuf(d, 140);
    return 1;
  };
  EditStringAt(11, 3, 0);  // the middle of the text
  EXPECT_EQ(shown, L"EFGHI");
  EXPECT_TRUE(gStores.empty());

  Answers({{L"xyz", 2}});
  EditStringAt(10, 3, 0);
  EXPECT_EQ(gStores, (std::vector<Store>{{10, L"xyz"}, {11, L""}, {12, L""}}));
  EXPECT_EQ(Row(10, 3), L"xyz");
  EXPECT_FALSE(IsStringAt(11, 3, 0));
  EXPECT_EQ(gOpened[1].templ, 19);
  EXPECT_EQ(gOpened[1].focus, 140);
}

TEST_F(LayoutText, StartMovedLeftTwice) {
  Put(10, 3, L"ABCDEFGHI");
  Answers({{nullptr, 123}, {nullptr, 123}, {nullptr, 2}});
  EditStringAt(10, 3, 0);
  EXPECT_EQ(gOpened.size(), 3u);
  EXPECT_EQ(Row(8, 3), L"ABCDEFGHI");
  EXPECT_FALSE(IsStringAt(11, 3, 0));
  EXPECT_FALSE(IsStringAt(12, 3, 0));
  EXPECT_EQ(GetEditView(kSlot)->cursorX, 8);
  EXPECT_EQ(GetEditView(kSlot)->cursorY, 3);
  // Confirmed unchanged where it stands: nothing is written.
  gStores.clear();
  Answers({{nullptr, 2}});
  EditStringAt(8, 3, 0);
  EXPECT_TRUE(gStores.empty());
}

TEST_F(LayoutText, TextPastTheEdgeChangesNothing) {
  Put(65533, 3, L"ab");
  Answers({{L"0123456789abc", 2}, {nullptr, 1}});  // four cells from 65533 would reach x 65536
  EditStringAt(65533, 3, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{364});
  EXPECT_TRUE(gStores.empty());
  EXPECT_EQ(Row(65533, 3), L"ab");
  // Twelve characters end at x 65535: written.
  Answers({{L"0123456789ab", 2}});
  EditStringAt(65533, 3, 0);
  EXPECT_EQ(Row(65533, 3), L"0123456789ab");
}

TEST_F(LayoutText, RefusedStorePutsTheRowBack) {
  const uint32_t blue = 0x0000FF;
  Put(10, 3, L"ABCDEFGHI", blue);
  Put(6, 3, L"left");  // a text nearby stays as it is
  Answers({{L"0123456789ABCDEF", 2}, {nullptr, 1}});
  gFailAt = 2;
  EditStringAt(10, 3, 0);
  EXPECT_EQ(gBoxes, std::vector<int>{361});
  ASSERT_EQ(gOpened.size(), 2u);
  EXPECT_EQ(Row(10, 3), L"ABCDEFGHI");
  EXPECT_FALSE(IsStringAt(13, 3, 0));
  EXPECT_FALSE(IsStringAt(9, 3, 0));
  StringCell c;
  ASSERT_EQ(GetStringCell(12, 3, 0, &c), 0);
  EXPECT_EQ(c.style1, blue);
  EXPECT_EQ(c.flags & SCELL_FIRST, 0);
  ASSERT_EQ(GetStringCell(10, 3, 0, &c), 0);
  EXPECT_NE(c.flags & SCELL_FIRST, 0);
  ASSERT_EQ(GetStringCell(6, 3, 0, &c), 0);
  EXPECT_EQ(c.style1, STRING_STYLE_DEFAULT);
  EXPECT_EQ(Row(6, 3), L"left");
}

TEST_F(LayoutText, RadiosMakeTheWordsAndANewTextStartsWithTheLastStyle) {
  const uint32_t pink = 0x00FF80C0;
  Put(10, 3, L"abc", pink | STRING_STYLE_BIT30, STRING_STYLE_DEFAULT, STRING_NO_FRAME);
  int seen[3] = {};
  gDescScript = [&](int, DlgDesc* d) {
    seen[0] = CheckedRadio(d, 400, 402), seen[1] = CheckedRadio(d, 403, 405), seen[2] = CheckedRadio(d, 406, 410);
    Choose(d, 400, 402, 401);  // the colour kept, bit 30 cleared
    Choose(d, 403, 405, 405);  // from none: palette colour 0 with bit 30
    Choose(d, 406, 410, 407);
    return 2;
  };
  EditStringAt(10, 3, 0);
  EXPECT_EQ(seen[0], 402);
  EXPECT_EQ(seen[1], 403);
  EXPECT_EQ(seen[2], 406);
  StringCell c;
  ASSERT_EQ(GetStringCell(10, 3, 0, &c), 0);
  EXPECT_EQ(c.style1, pink);
  EXPECT_EQ(c.style2, (GetPalColorDib(0) & 0xFFFFFF) | STRING_STYLE_BIT30);
  EXPECT_EQ(c.style3, STRING_FRAME_DEFAULT);

  // A new text elsewhere starts with the style just confirmed.
  gDescScript = [&](int, DlgDesc* d) {
    seen[0] = CheckedRadio(d, 400, 402), seen[1] = CheckedRadio(d, 403, 405), seen[2] = CheckedRadio(d, 406, 410);
    wcscpy(EditBuf(d, 140), L"new");
    return 2;
  };
  EditStringAt(30, 7, 0);
  EXPECT_EQ(seen[0], 401);
  EXPECT_EQ(seen[1], 405);
  EXPECT_EQ(seen[2], 407);
  ASSERT_EQ(GetStringCell(30, 7, 0, &c), 0);
  EXPECT_EQ(c.style1, pink);

  // An empty text removes the text; without an active window nothing opens.
  Answers({{L"", 2}});
  EditStringAt(30, 7, 0);
  EXPECT_FALSE(IsStringAt(30, 7, 0));
  const size_t opened = gOpened.size();
  SetActiveView(-1);
  EditStringAt(10, 3, 0);
  EXPECT_EQ(gOpened.size(), opened);
}

// --- Dialog 19 on the screen

/**
 * Puts lines on the clipboard as the program copies them (type 1: plain text); other test programs
 * running beside this one may hold the clipboard for a moment.
 */
void PutClipboard(int type, std::initializer_list<const wchar_t*> lines) {
  int rc = -1;
  WaitFor([&] {
    rc = StartCopy(type);
    for (const wchar_t* l : lines)
      if (rc == 0) rc = PutCopyLine(l);
    if (rc == 0) rc = EndCopy();
    return rc == 0;
  });
  ASSERT_EQ(rc, 0);
}

std::wstring ItemText(HWND dlg, int id) {
  wchar_t buf[400];
  GetDlgItemTextW(dlg, id, buf, 400);
  return buf;
}

void Click(HWND dlg, int id) { SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dlg, id)); }

/** The colour at the middle of a control's place, the dialog shown and painted. */
COLORREF PixelOf(HWND dlg, int id) {
  ShowWindow(dlg, SW_SHOWNORMAL);
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  if (GetCtlRect(dlg, id, &r) != 0) return CLR_INVALID;
  HDC dc = GetDC(dlg);
  COLORREF c = GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ReleaseDC(dlg, dc);
  return c;
}

class LayoutTextOnScreen : public LayoutText {
 protected:
  void SetUp() override {
    LayoutText::SetUp();
    SetOptDlgRunner(WndRunner);
  }
};

TEST_F(LayoutTextOnScreen, EditedWithItsPreviewsShown) {
  Put(10, 3, L"Hello", 0x112233);
  std::wstring shown, hint;
  COLORREF text = 0, back = 0, afterRadio = 0;
  bool chooseOn = false, chooseOff = true, leftOn = false;
  gWndScript = [&](HWND dlg) {
    shown = ItemText(dlg, 140);
    hint = ItemText(dlg, 191);
    text = PixelOf(dlg, 280);
    back = PixelOf(dlg, 281);
    chooseOn = IsWindowEnabled(GetDlgItem(dlg, 120)) != FALSE;
    chooseOff = IsWindowEnabled(GetDlgItem(dlg, 121)) != FALSE;
    leftOn = IsWindowEnabled(GetDlgItem(dlg, 123)) != FALSE;
    SendDlgItemMessageW(dlg, 400, BM_CLICK, 0, 0);  // the default text colour
    afterRadio = PixelOf(dlg, 280);
    SetDlgItemTextW(dlg, 140, L"Bye");
    Click(dlg, IDOK);
  };
  EditStringAt(10, 3, 0);
  EXPECT_EQ(shown, L"Hello");
  EXPECT_EQ(hint.rfind(GetText(18503), 0), 0u) << "the hint starts with its first text";
  EXPECT_NE(hint.find(GetText(18506)), std::wstring::npos);
  EXPECT_EQ(text, RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(back, GetFarbeTN(0));
  EXPECT_EQ(afterRadio, GetFarbeTN(105));
  EXPECT_TRUE(chooseOn);
  EXPECT_FALSE(chooseOff);
  EXPECT_TRUE(leftOn);
  EXPECT_EQ(Row(10, 3), L"Bye");
  StringCell c;
  ASSERT_EQ(GetStringCell(10, 3, 0, &c), 0);
  EXPECT_EQ(c.style1, STRING_STYLE_DEFAULT);
  EXPECT_FALSE(IsStringAt(11, 3, 0));
}

TEST_F(LayoutTextOnScreen, CopyAndPasteTextAndStyle) {
  Put(0, 3, L"Copied", 0x40ABCDEF, 0x000102, STRING_NO_FRAME);
  std::wstring afterPaste, afterDamaged, afterPlain;
  COLORREF pasted = 0, kept = 0;
  bool leftOn = true;
  gWndScript = [&](HWND dlg) {
    leftOn = IsWindowEnabled(GetDlgItem(dlg, 123)) != FALSE;  // the start is at x 0
    PutClipboard(7, {L"Copied", L"40abcdef,102,80000100"});  // as button 104 copies it
    SendDlgItemMessageW(dlg, 400, BM_CLICK, 0, 0);
    SetDlgItemTextW(dlg, 140, L"changed");
    Click(dlg, 105);  // text and style back from the clipboard
    afterPaste = ItemText(dlg, 140);
    pasted = PixelOf(dlg, 280);
    // A damaged style line: only the text is taken.
    PutClipboard(7, {L"second", L"1,2"});
    Click(dlg, 105);
    afterDamaged = ItemText(dlg, 140);
    kept = PixelOf(dlg, 280);
    PutClipboard(1, {L"plain line", L"ff,ff,ff"});
    Click(dlg, 105);
    afterPlain = ItemText(dlg, 140);
    Click(dlg, IDOK);
  };
  EditStringAt(0, 3, 0);
  EXPECT_FALSE(leftOn);
  EXPECT_EQ(afterPaste, L"Copied");
  EXPECT_EQ(pasted, RGB(0xAB, 0xCD, 0xEF));
  EXPECT_EQ(afterDamaged, L"second");
  EXPECT_EQ(kept, RGB(0xAB, 0xCD, 0xEF));
  EXPECT_EQ(afterPlain, L"plain line");
  StringCell c;
  ASSERT_EQ(GetStringCell(0, 3, 0, &c), 0);
  EXPECT_EQ(Row(0, 3), L"plain line");
  // The plain text's second line is a valid style line: taken as well.
  EXPECT_EQ(c.style1, 0xFFu);
  EXPECT_EQ(c.style3, 0xFFu);
  EXPECT_TRUE(gBoxes.empty());
}

}  // namespace
