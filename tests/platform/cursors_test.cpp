// Mouse pointers: the choice for a window and area, the busy nesting, the options, and the pointer
// files that the program carries.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cursors.h"
#include "shell/startup.h"
#include "support/test_util.h"
#include "tools/cursorgen/cursorgen.h"

namespace {

HCURSOR Own(int resource) { return LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource)); }
HCURSOR Sys(const wchar_t* id) { return LoadCursorW(nullptr, id); }

int gPaletteRepaints = 0;
int gDialogOpen = 0;

class Cursors : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMousePresentFn([] { return 1; });
    static const CursorHooks kHooks = {[] { return gDialogOpen; }, nullptr, nullptr, [] { gPaletteRepaints++; }};
    SetCursorHooks(&kHooks);
    gPaletteRepaints = gDialogOpen = 0;
    ASSERT_EQ(InitCursor(), 0);
  }
  void TearDown() override {
    SetCursorStyle(CUR_STYLE_OWN);
    ExitCursor();
    SetMousePresentFn(nullptr);
    InstallLayerHooks();  // the program's own hooks again
  }
};

TEST(CursorChoice, AreasInTheirOrder) {
  const RECT block = {100, 50, 163, 81};
  const struct {
    int dialog, area, curEdit, opt, x, y, hasBlock;
    int index, result;
  } kCases[] = {
      // a dialog is open: prohibition everywhere, even while an edge is dragged
      {1, 3, 1, 9, 10, 5, 1, CUR_NO, 0},
      // a block edge being dragged
      {0, 2, 0, 9, 200, 150, 0, CUR_SIZE_WE, 2},
      {0, 3, 0, 9, 200, 150, 0, CUR_SIZE_WE, 3},
      {0, 4, 0, 9, 200, 150, 0, CUR_SIZE_NS, 4},
      {0, 5, 1, 9, 10, 5, 0, CUR_SIZE_NS, 5},
      // the scrolling edges of the current edit window (client 400 x 300)
      {0, 0, 1, 9, 10, 5, 0, CUR_SCROLL_UP_LEFT, 1},
      {0, 0, 1, 9, 10, 150, 0, CUR_SCROLL_LEFT, 1},
      {0, 0, 1, 9, 384, 150, 0, CUR_SCROLL_RIGHT, 1},
      {0, 0, 1, 9, 383, 150, 0, -1, 0},
      {0, 0, 1, 9, 200, 11, 0, CUR_SCROLL_UP, 1},
      {0, 0, 1, 9, 200, 12, 0, -1, 0},
      {0, 0, 1, 9, 200, 288, 0, CUR_SCROLL_DOWN, 1},
      {0, 0, 1, 9, 390, 5, 0, CUR_SCROLL_UP_RIGHT, 1},
      {0, 0, 1, 9, 5, 290, 0, CUR_SCROLL_DOWN_LEFT, 1},
      {0, 0, 1, 9, 399, 299, 0, CUR_SCROLL_DOWN_RIGHT, 1},
      {0, 0, 1, 8, 10, 5, 0, -1, 0},   // edge scrolling off
      {0, 0, 0, 9, 10, 5, 0, -1, 0},   // not the current edit window
      {0, 0, 1, 9, -1, 5, 0, -1, 0},   // outside the client area
      {0, 0, 1, 9, 400, 5, 0, -1, 0},
      // block edges: within 3 pixels, left before right before top before bottom
      {0, 0, 1, 9, 101, 60, 1, CUR_SIZE_WE, 2},
      {0, 0, 1, 9, 98, 60, 1, CUR_SIZE_WE, 2},
      {0, 0, 1, 9, 97, 60, 1, -1, 0},  // on the grown rectangle's border: outside
      {0, 0, 1, 9, 165, 60, 1, CUR_SIZE_WE, 3},
      {0, 0, 1, 9, 130, 52, 1, CUR_SIZE_NS, 4},
      {0, 0, 1, 9, 130, 83, 1, CUR_SIZE_NS, 5},
      {0, 0, 1, 9, 130, 84, 1, -1, 0},
      {0, 0, 1, 9, 101, 51, 1, CUR_SIZE_WE, 2},  // a corner is the left edge
      {0, 0, 1, 9, 130, 65, 1, -1, 0},           // inside the block
      {0, 0, 0, 9, 101, 60, 1, -1, 0},           // another window
  };
  for (const auto& c : kCases) {
    WndCursorFacts f = {};
    f.dialogOpen = c.dialog;
    f.area = c.area;
    f.isCurEdit = c.curEdit;
    f.mausOpt = c.opt;
    f.pt = {c.x, c.y};
    f.client = {400, 300};
    f.hasBlock = c.hasBlock;
    f.block = block;
    int index = 99;
    EXPECT_EQ(ChooseWndCursor(f, &index), c.result) << c.x << "," << c.y << " area " << c.area;
    EXPECT_EQ(index, c.index) << c.x << "," << c.y << " area " << c.area;
  }
  // A scrolling edge wins over a block edge under it.
  WndCursorFacts f = {0, 0, 1, 9, {101, 5}, {400, 300}, 1, {100, 2, 163, 81}};
  int index = 99;
  EXPECT_EQ(ChooseWndCursor(f, &index), 1);
  EXPECT_EQ(index, CUR_SCROLL_UP);
}

TEST_F(Cursors, BusySectionsNest) {
  SetCursorMode(CUR_NORMAL);
  EXPECT_EQ(GetCursor(), Own(1));
  SetCursorMode(CUR_BUSY_BEGIN);
  EXPECT_EQ(SetCursorMode(CUR_BUSY_BEGIN), 0);  // inner: nothing set
  EXPECT_EQ(GetCursor(), Own(3));
  EXPECT_EQ(SetCursorMode(CUR_BUSY_END), 1);  // one still open
  EXPECT_EQ(GetCursor(), Own(3));
  SetWndCursor(nullptr, 0);  // a pointer update keeps the busy pointer
  EXPECT_EQ(GetCursor(), Own(3));
  SetCursorMode(CUR_BUSY_END);
  EXPECT_EQ(GetCursor(), Own(1));
  // More ends than begins change nothing for the next section.
  SetCursorMode(CUR_BUSY_END);
  SetCursorMode(CUR_BUSY_BEGIN);
  EXPECT_EQ(GetCursor(), Own(3));
  SetCursorMode(CUR_BUSY_END);
  EXPECT_EQ(GetCursor(), Own(1));
}

TEST_F(Cursors, BusyEndInPickModeRestoresThePickPointer) {
  SetCursorMode(CUR_PICK);
  EXPECT_EQ(GetCursorMode(), CUR_PICK);
  EXPECT_EQ(GetCursor(), Own(2));
  SetCursorMode(CUR_BUSY_BEGIN);
  EXPECT_EQ(GetCursor(), Own(3));
  SetCursorMode(CUR_BUSY_END);
  EXPECT_EQ(GetCursor(), Own(2));
  EXPECT_EQ(gPaletteRepaints, 0);
  SetCursorMode(CUR_NORMAL);
  EXPECT_EQ(gPaletteRepaints, 1);  // leaving the pick mode repaints the palette bar
  SetCursorMode(CUR_NORMAL);
  EXPECT_EQ(gPaletteRepaints, 1);
  EXPECT_EQ(SetCursorMode(44), 44);
  EXPECT_EQ(GetCursorMode(), CUR_NORMAL);
}

TEST_F(Cursors, StyleAndDialogPointer) {
  SetCursorStyle(CUR_STYLE_SYSTEM);
  EXPECT_EQ(GetCursorStyle(), CUR_STYLE_SYSTEM);
  SetCursorStyle(53);  // ignored
  EXPECT_EQ(GetCursorStyle(), CUR_STYLE_SYSTEM);
  EXPECT_EQ(SetWndCursor(nullptr, 0), 0);
  EXPECT_EQ(GetCursor(), Sys(IDC_ARROW));
  gDialogOpen = 1;
  EXPECT_EQ(SetWndCursor(nullptr, 2), 0);
  EXPECT_EQ(GetCursor(), Sys(IDC_NO));
  gDialogOpen = 0;
  EXPECT_EQ(SetWndCursor(nullptr, 4), 4);
  EXPECT_EQ(GetCursor(), Sys(IDC_SIZENS));
}

TEST_F(Cursors, WithoutAMouseNothingChanges) {
  ExitCursor();
  SetMousePresentFn([] { return 0; });
  EXPECT_EQ(InitCursor(), 2);
  HCURSOR before = SetCursor(Sys(IDC_CROSS));
  EXPECT_EQ(SetCursorMode(CUR_BUSY_BEGIN), CUR_BUSY_BEGIN);
  EXPECT_EQ(GetCursor(), Sys(IDC_CROSS));
  EXPECT_EQ(SetWndCursor(nullptr, 3), 0);
  EXPECT_EQ(GetCursor(), Sys(IDC_CROSS));
  SetCursor(before);
}

TEST(CursorOptions, ScrollDelay) {
  const struct {
    int ms, result, after;
  } kCases[] = {{5, 1, 55}, {-1, 0, 55}, {10, 0, 10}, {9, 1, 10}, {100, 0, 100}, {101, 1, 100}, {-1, 0, 55}};
  ASSERT_EQ(SetScrollDelay(-1), 0);
  for (const auto& c : kCases) {
    EXPECT_EQ(SetScrollDelay(c.ms), c.result) << c.ms;
    EXPECT_EQ(GetScrollDelay(), c.after) << c.ms;
  }
}

TEST(CursorFiles, ProgramCarriesAllEleven) {
  for (int r = 1; r <= CUR_OWN_COUNT; r++) EXPECT_NE(Own(r), nullptr) << r;
}

TEST(CursorFiles, ShippedFilesAreTheGeneratorsOutput) {
  const wchar_t* d = _wgetenv(L"ZORV_TEST_DATA");
  ASSERT_NE(d, nullptr) << "ZORV_TEST_DATA is not set";
  std::wstring dir = std::wstring(d) + L"\\..\\..\\resources\\cursors\\";
  std::vector<CursorFile> made = GenerateCursors();
  ASSERT_EQ((int)made.size(), CUR_OWN_COUNT);
  EXPECT_EQ(FolderNames(dir).size(), made.size());
  for (int i = 0; i < CUR_OWN_COUNT; i++) {
    EXPECT_EQ(made[i].resource, i + 1);
    std::wstring name(made[i].name.begin(), made[i].name.end());
    EXPECT_TRUE(ReadFileBytes(dir + name) == made[i].bytes) << made[i].name;
  }
}

}  // namespace
