// Graphic editor tools: painting with undo and redo, mirroring, and the pixel clipboard as text and bitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boxrec.h"
#include "graphics/grafedit.h"
#include "platform/clipbrd.h"
#include "support/test_util.h"

namespace {

const HWND kWin = (HWND)(intptr_t)0x10;  // a window without hooks: the modified flag follows the pixels

/** A vehicle editor at zoom 2 on a picture 40 grid pixels long, no vehicle loaded. */
class EditTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadShippedTexts());
    ResetGrafEditState();
    ASSERT_EQ(AllocEditBuffer(1), 0);
    GrafEdit.length = 40, GrafEdit.height = 16, GrafEdit.width = 16, GrafEdit.depth = 8;
    GrafEdit.doorMode = 2;
    FreeEditUndo(nullptr);
  }
  void TearDown() override {
    FreeEditUndo(nullptr);
    FreeEditBuffer();
    ClearCopy(0);
    ResetGrafEditState();
  }
  static void Select(int view, int x1, int y1, int x2, int y2) {
    GrafEdit.selStart = GrafEdit.selEnd = view;
    GrafEdit.selX1 = x1, GrafEdit.selY1 = y1, GrafEdit.selX2 = x2, GrafEdit.selY2 = y2;
  }
  static void Put(int view, int x, int y, uint32_t v) { *GetEditPixelPtr(view, x, y, 0) = v; }
  static uint32_t At(int view, int x, int y) { return GetEditPixel(view, x, y, 0); }
  static void Paint(int x, int y, uint32_t value) {
    GrafEdit.leftClass = value >> 24 == 0x80 ? value : value & 0xFF000000u;
    GrafEdit.leftRgb = value & 0xFFFFFF;
    EditPointerAction(kWin, EV_SIDE1, x, y, x, y, 0, 0);
  }
  BoxNumbers boxes_;
};

TEST_F(EditTool, CopiesASelectionAsTextAndPastesItBack) {
  Select(EV_SIDE1, 4, 50, 6, 51);
  for (int i = 0; i < 6; ++i) Put(EV_SIDE1, 4 + i % 3, 50 + i / 3, 0x00A0B0C0u + i);
  Put(EV_SIDE1, 5, 51, EDIT_EMPTY);
  // Without a clipboard owner the hand-over fails (message 614) and the text stays in the copy buffer.
  EXPECT_EQ(CopyEditBlock(), 2);
  EXPECT_EQ(boxes_.Seen(), std::vector<int>{614});
  const std::wstring text = GetCopyText();
  EXPECT_EQ(text, L"QKZORV_COPY v=3871-0000 dtyp=G\r\nxd=3 yd=2\r\n"
                  L"00a0b0c0,00a0b0c1,00a0b0c2,00a0b0c3,80000001,00a0b0c5");

  // Pasted at x 20: the empty pixel is skipped with the check box on, pasted with it off.
  for (int x = 20; x < 23; ++x) Put(EV_SIDE1, x, 51, 0x123456);
  const std::wstring body = text.substr(text.find(L"\r\n") + 2);
  ASSERT_EQ(SetPasteText(body.c_str()), 0);
  EXPECT_EQ(PasteEditTextLines(kWin, EV_SIDE1, 20, EDIT_EMPTY, 50), 0);
  EXPECT_EQ(At(EV_SIDE1, 20, 50), 0x00A0B0C0u);
  EXPECT_EQ(At(EV_SIDE1, 22, 51), 0x00A0B0C5u);
  EXPECT_EQ(At(EV_SIDE1, 21, 51), 0x123456u);
  EXPECT_EQ(GrafEdit.modified, 1);
  ASSERT_EQ(SetPasteText(body.c_str()), 0);
  EXPECT_EQ(PasteEditTextLines(kWin, EV_SIDE1, 20, EDIT_NOPAINT, 50), 0);
  EXPECT_EQ(At(EV_SIDE1, 21, 51), EDIT_EMPTY);

  // One undo record per paste: undoing both gives the pixels before them.
  EditUndo(kWin);
  EditUndo(kWin);
  EXPECT_EQ(At(EV_SIDE1, 20, 50), EDIT_EMPTY);
  EXPECT_EQ(At(EV_SIDE1, 21, 51), 0x123456u);
}

TEST_F(EditTool, HundredValuesMakeTwoLinesOfFifty) {
  Select(EV_SIDE1, 0, 0, 9, 9);
  for (int i = 0; i < 100; ++i) Put(EV_SIDE1, i % 10, i / 10, (uint32_t)i);
  EXPECT_EQ(CopyEditBlock(), 2);
  std::wstring want = L"QKZORV_COPY v=3871-0000 dtyp=G\r\nxd=10 yd=10\r\n";
  wchar_t v[16];
  for (int i = 0; i < 100; ++i) {
    swprintf(v, 16, L"%08x,", i);
    want += v;
    if (i == 49) want += L"\r\n";
  }
  EXPECT_EQ(std::wstring(GetCopyText()), want);

  ASSERT_EQ(SetPasteText(want.substr(want.find(L"\r\n") + 2).c_str()), 0);
  EXPECT_EQ(PasteEditTextLines(nullptr, EV_SIDE1, 100, EDIT_EMPTY, 20), 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(At(EV_SIDE1, 100 + i % 10, 20 + i / 10), (uint32_t)i) << i;
}

TEST_F(EditTool, PasteRefusesBadTextAndRunWords) {
  static const struct {
    const wchar_t* text;
    int result;
  } kCases[] = {
      {L"xd=0 yd=1\r\n00000001", 3},
      {L"size 2 2\r\n00000001", 3},
      {L"xd=2 yd=1\r\n00000001", 2},            // the line ends early
      {L"xd=2 yd=1\r\n00000001,c0000005", 2},   // a run word cannot be stored in a picture
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(SetPasteText(c.text), 0);
    EXPECT_EQ(PasteEditTextLines(nullptr, EV_SIDE1, 0, EDIT_EMPTY, 0), c.result) << c.text;
  }
  EXPECT_EQ(At(EV_SIDE1, 1, 0), EDIT_EMPTY);
  ASSERT_EQ(SetPasteText(L"xd=1 yd=1\r\n00000001"), 0);
  EXPECT_EQ(PasteEditTextLines(nullptr, EV_SIDE1, 1024, EDIT_EMPTY, 0), 1);  // right of the view
}

// A block text may give any width: the widest one pasted right of a view's start (where start and width overflow
// an int) has one undo record, and undo gives back every pixel the paste changed.
TEST_F(EditTool, TheWidestBlockTextIsUndoneWhole) {
  static const struct {
    int kind, view, x, y;
  } kCases[] = {{1, EV_SIDE1, 2, 50}, {0, EV_SIDE2, 2, 0}, {0, EV_SIDE2, 200, 700}};
  for (const auto& c : kCases) {
    ASSERT_EQ(AllocEditBuffer(c.kind), 0);
    FreeEditUndo(nullptr);
    ASSERT_EQ(SetPasteText(L"xd=2147483647 yd=1\r\n00000001,00000002,00000003"), 0);
    EXPECT_EQ(PasteEditTextLines(kWin, c.view, c.x, EDIT_EMPTY, c.y), 2) << c.x;  // its line ends early
    ASSERT_EQ(At(c.view, c.x + 2, c.y), 3u) << c.x;
    EXPECT_EQ(CountEditUndo(nullptr), 1) << c.x;
    EditUndo(kWin);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(c.view, c.x + i, c.y), EDIT_EMPTY) << c.x << " column " << i;
  }
}

TEST_F(EditTool, UndoRedoAndTheRedoTail) {
  Paint(0, 40, 0x111111);
  Paint(2, 40, 0x222222);
  int inEffect;
  EXPECT_EQ(CountEditUndo(&inEffect), 2);
  EditUndo(kWin);
  EXPECT_EQ(At(EV_SIDE1, 2, 40), EDIT_EMPTY);
  EXPECT_EQ(At(EV_SIDE1, 0, 40), 0x111111u);
  EditRedo(kWin);
  EXPECT_EQ(At(EV_SIDE1, 3, 41), 0x222222u);  // the whole 2 x 2 block at zoom 2
  EditUndo(kWin);
  Paint(4, 40, 0x333333);  // drops the undone record
  EXPECT_EQ(CountEditUndo(&inEffect), 2);
  EXPECT_EQ(inEffect, 2);
  EditRedo(kWin);
  EXPECT_EQ(At(EV_SIDE1, 2, 40), EDIT_EMPTY);

  // Painting a pixel's own value records nothing and leaves the modified flag alone.
  EditModified(nullptr, 2);
  Paint(4, 40, 0x333333);
  EXPECT_EQ(CountEditUndo(nullptr), 2);
  EXPECT_EQ(GrafEdit.modified, 0);
  Paint(4, 40, 0x444444);
  EXPECT_EQ(GrafEdit.modified, 1);
}

TEST_F(EditTool, ZoomOnePaintRecordsItsBlock) {
  GrafEdit.halfPixel = 8;
  Put(EV_SIDE1, 4, 44, 0x55);
  Paint(8, 40, 0x777777);
  for (int y = 38; y < 46; ++y)
    for (int x = 6; x < 14; ++x)
      EXPECT_EQ(At(EV_SIDE1, x, y), x >= 8 && x < 12 && y >= 40 && y < 44 ? 0x777777u : EDIT_EMPTY) << x << "," << y;
  EditUndo(kWin);
  for (int y = 40; y < 44; ++y)
    for (int x = 8; x < 12; ++x) EXPECT_EQ(At(EV_SIDE1, x, y), EDIT_EMPTY);
  EXPECT_EQ(At(EV_SIDE1, 4, 44), 0x55u);
}

TEST_F(EditTool, MiddleButtonAndColourPick) {
  GrafEdit.leftClass = 0, GrafEdit.leftRgb = 0x102030;
  GrafEdit.rightClass = 0, GrafEdit.rightRgb = 0x305071;
  EXPECT_EQ(EditPaintValue(2), 0x203850u);  // each byte's average, rounded down
  GrafEdit.rightClass = EDIT_EMPTY;
  EXPECT_EQ(EditPaintValue(2), EDIT_NOPAINT);
  EXPECT_EQ(EditPointerAction(kWin, EV_SIDE1, 0, 40, 0, 40, 2, 0), 0);
  EXPECT_EQ(At(EV_SIDE1, 0, 40), EDIT_EMPTY);
  Put(EV_SIDE1, 1, 41, 0x51ABCDEF);
  EditPointerAction(kWin, EV_SIDE1, 0, 40, 1, 41, 1, EK_CTRL);
  EXPECT_EQ(GrafEdit.rightClass, 0x51000000u);
  EXPECT_EQ(GrafEdit.rightRgb, 0xABCDEFu);
}

TEST_F(EditTool, MirrorExchangesTheOuterColumns) {
  Select(EV_SIDE1, 0, 50, 2, 50);
  Put(EV_SIDE1, 0, 50, 1), Put(EV_SIDE1, 1, 50, 2), Put(EV_SIDE1, 2, 50, 3);
  EXPECT_EQ(MirrorEditBlock(kWin), 0);
  EXPECT_EQ(At(EV_SIDE1, 0, 50), 3u);
  EXPECT_EQ(At(EV_SIDE1, 1, 50), 2u);
  EXPECT_EQ(At(EV_SIDE1, 2, 50), 1u);
  Select(EV_SIDE1, 100, 0, 102, 0);  // outside the content area, all empty
  EXPECT_EQ(MirrorEditBlock(kWin), 3);
  GrafEdit.selEnd = EV_SIDE2;
  EXPECT_EQ(MirrorEditBlock(kWin), 1);
}

/** A bitmap block: header, colour table, rows. */
std::vector<uint8_t> Dib(int w, int h, int bits, const std::vector<uint32_t>& table, const std::vector<uint8_t>& rows) {
  BITMAPINFOHEADER hd = {};
  hd.biSize = sizeof hd, hd.biWidth = w, hd.biHeight = h, hd.biPlanes = 1, hd.biBitCount = (WORD)bits;
  hd.biClrUsed = (DWORD)table.size();
  std::vector<uint8_t> b((uint8_t*)&hd, (uint8_t*)&hd + sizeof hd);
  for (uint32_t c : table)
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(c >> (8 * i)));
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

TEST_F(EditTool, BitmapPastesAsTable) {
  const std::vector<uint32_t> table = {0x000000, 0x1E140A, 0x00FF00};  // entries as blue, green, red bytes
  static const struct {
    const char* what;
    int w, h, bits;
    std::vector<uint32_t> table;
    std::vector<uint8_t> rows;
    int result;
    std::vector<uint32_t> want;  // the pasted rows from the top, left to right
  } kCases[] = {
      {"32 bits", 1, 1, 32, {}, {10, 20, 30, 0}, 0, {0x001E140A}},
      {"24 bits", 1, 1, 24, {}, {10, 20, 30, 0}, 0, {0x001E140A}},
      {"8 bits, bottom row first", 2, 2, 8, table, {2, 0, 0, 0, 1, 1, 0, 0}, 0, {0x1E140A, 0x1E140A, 0x0000FF00, 0}},
      {"4 bits: high nibble first", 3, 1, 4, table, {0x12, 0x00, 0, 0}, 0, {0x1E140A, 0x00FF00, 0}},
      {"negative height: top row first", 1, -2, 8, table, {1, 0, 0, 0, 2, 0, 0, 0}, 0, {0x1E140A, 0x00FF00}},
      {"index past the table", 2, 1, 8, table, {1, 3, 0, 0}, 7, {}},
      {"16 bits", 1, 1, 16, {}, {1, 2, 0, 0}, 7, {}},
      {"empty", 0, 1, 24, {}, {}, 6, {}},
  };
  for (const auto& c : kCases) {
    ClearEditBuffer();
    FreeEditUndo(nullptr);
    const std::vector<uint8_t> dib = Dib(c.w, c.h, c.bits, c.table, c.rows);
    EXPECT_EQ(PasteEditDibData(kWin, EV_SIDE1, 10, 20, dib.data(), dib.size()), c.result) << c.what;
    const int w = c.w, rows = c.h < 0 ? -c.h : c.h;
    for (size_t i = 0; i < c.want.size(); ++i)
      EXPECT_EQ(At(EV_SIDE1, 10 + (int)i % w, 20 + (int)i / w), c.want[i]) << c.what << " pixel " << i;
    if (c.result) {
      EXPECT_EQ(At(EV_SIDE1, 10, 20), EDIT_EMPTY) << c.what;
      EXPECT_EQ(CountEditUndo(nullptr), 0) << c.what;  // refused before anything changed
    } else {
      EXPECT_EQ(At(EV_SIDE1, 10 + w, 20), EDIT_EMPTY) << c.what;
      EXPECT_EQ(At(EV_SIDE1, 10, 20 + rows), EDIT_EMPTY) << c.what;
    }
  }
}

// A symbol block taller than the view (832 rows, y -64 .. 767) stands on the view's bottom row: the view
// holds its bottom rows, its top rows are dropped; one undo record covers the view's rows.
TEST_F(EditTool, ASymbolBlockTallerThanTheViewKeepsItsBottomRows) {
  const int kRows = EDIT_SYM_H + 2;
  std::wstring text = L"xd=1 yd=" + std::to_wstring(kRows) + L"\r\n";
  std::vector<uint8_t> rows;
  wchar_t v[16];
  for (int i = 0; i < kRows; ++i) {  // row i (from the top) holds the value i
    swprintf(v, 16, L"%08x,", i);
    text += v;
    if (i % 50 == 49) text += L"\r\n";
    rows.insert(rows.end(), {(uint8_t)i, (uint8_t)(i >> 8), 0, 0});
  }
  const std::vector<uint8_t> dib = Dib(1, -kRows, 24, {}, rows);
  for (int how = 0; how < 2; ++how) {
    ASSERT_EQ(AllocEditBuffer(0), 0);
    FreeEditUndo(nullptr);
    if (how == 0) {
      ASSERT_EQ(SetPasteText(text.c_str()), 0);
      EXPECT_EQ(PasteEditTextLines(kWin, EV_SIDE2, 0, EDIT_NOPAINT, 767), 0);
    } else {
      EXPECT_EQ(PasteEditDibData(kWin, EV_SIDE2, 0, 767, dib.data(), dib.size()), 0);
    }
    EXPECT_EQ(At(EV_SIDE2, 0, 767), 2u) << how;
    EXPECT_EQ(At(EV_SIDE2, 0, -64), (uint32_t)kRows - 1) << how;
    EXPECT_EQ(At(EV_SIDE2, 1, 0), EDIT_EMPTY) << how;
    EXPECT_EQ(CountEditUndo(nullptr), 1) << how;
    EditUndo(kWin);
    EXPECT_EQ(At(EV_SIDE2, 0, 767), EDIT_EMPTY) << how;
    EXPECT_EQ(At(EV_SIDE2, 0, -64), EDIT_EMPTY) << how;
  }
}

}  // namespace
