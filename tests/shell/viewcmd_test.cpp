// View modes and the zoom chain, the View menu's items, the dispatcher's tail and the context menu.
#include <gtest/gtest.h>

#include <vector>

#include "network/netz.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/nu.h"
#include "platform/cursors.h"
#include "shell/command.h"
#include "shell/menus.h"
#include "shell/pump.h"
#include "shell/startup.h"
#include "shell/viewcmd.h"
#include "views/redraw.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

class ViewCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TestMainWindow();
    CloseAllEditWindows();
    InitEditSlots();
    ASSERT_EQ(CreateEditWnd(1), 0);
  }
  static void TearDownTestSuite() { CloseAllEditWindows(); }
  void SetUp() override {
    e = GetEditWin(0);
    ASSERT_NE(e->hwnd, nullptr);
    ActivateEditWnd(0);
  }
  EditWin* e = nullptr;
};

TEST_F(ViewCommands, ZoomChain) {
  struct Case {
    int mode, zoom, cmd, result, newMode, newZoom;
  } const cases[] = {
      {1, 8, VIEW_ZOOM_IN, 5, 1, 8},   {1, 4, VIEW_ZOOM_IN, 0, 1, 6},  {1, 2, VIEW_ZOOM_IN, 0, 1, 4},
      {2, 8, VIEW_ZOOM_OUT, 0, 3, 1},  {3, 1, VIEW_ZOOM_IN, 0, 2, 8},  {1, 1, VIEW_ZOOM_OUT, 0, 2, 1},
      {2, 1, VIEW_ZOOM_IN, 0, 1, 1},   {1, 6, VIEW_ZOOM_OUT, 0, 1, 4}, {3, 256, VIEW_ZOOM_OUT, 5, 3, 256},
      {1, 1, 0, 3, 1, 1},              {1, 1, 7, 3, 1, 1},             {1, 1, 1, 2, 1, 1},
  };
  for (const Case& c : cases) {
    e->view->viewMode = c.mode;
    e->view->zoom = c.zoom;
    ResizeEditBuffers(0, e->clientW, e->clientH, 0);
    EXPECT_EQ(SetViewMode(0, c.cmd, c.cmd == 1 ? 1 : 0), c.result) << c.mode << "/" << c.zoom << " by " << c.cmd;
    EXPECT_EQ(e->view->viewMode, c.newMode) << c.mode << "/" << c.zoom;
    EXPECT_EQ(e->view->zoom, c.newZoom) << c.mode << "/" << c.zoom;
  }
  EXPECT_EQ(SetViewMode(0, 1, 3), 4);
  EXPECT_EQ(SetViewMode(0, 2, 6), 4);
  EXPECT_EQ(SetViewMode(6, 1, 1), 1);
}

TEST_F(ViewCommands, ZoomOutKeepsTheCursorAtItsRelativePlace) {
  // Within the track plan: a jump to the pixel map centres its view on the cursor instead.
  e->view->viewMode = 2;
  e->view->zoom = 2;
  ResizeEditBuffers(0, e->clientW, e->clientH, 0);
  int w0 = e->view->cellsX, h0 = e->view->cellsY;
  e->view->originX = 1000;
  e->view->originY = 1000;
  e->view->cursorX = 1000 + (w0 - 1) / 2;
  e->view->cursorY = 1000 + (h0 - 1) / 2;
  ASSERT_EQ(ZoomOut(0), 0);
  EXPECT_EQ(e->view->viewMode, 2);
  EXPECT_EQ(e->view->zoom, 4);
  // Half way across before, half way across after (the new view is wider in cells).
  EXPECT_EQ(e->view->cursorX - e->view->originX, (int)((int64_t)((w0 - 1) / 2) * e->view->cellsX / (w0 - 1)));
  EXPECT_EQ(e->view->cursorY - e->view->originY, (int)((int64_t)((h0 - 1) / 2) * e->view->cellsY / (h0 - 1)));
  EXPECT_GT(e->view->cellsX, w0);
}

TEST(ViewModeMenu, EveryView) {
  const int mode1[][2] = {{1, 348}, {2, 347}, {4, 346}, {6, 345}, {8, 344}};
  for (auto& p : mode1) EXPECT_EQ(ViewModeMenuId(1, p[0]), p[1]);
  for (int s = 0; s < 4; s++) EXPECT_EQ(ViewModeMenuId(2, 1 << s), 349 + s);
  for (int s = 0; s < 9; s++) EXPECT_EQ(ViewModeMenuId(3, 1 << s), 353 + s);
  for (auto bad : {std::make_pair(1, 3), {2, 16}, {3, 512}, {0, 1}, {4, 1}, {2, 6}})
    EXPECT_EQ(ViewModeMenuId(bad.first, bad.second), -1) << bad.first << "/" << bad.second;
}

TEST_F(ViewCommands, UnusedIdsAndEmptyRecentSlotsOnlyRunTheTail) {
  NetzTilesChanged = 1;
  AddRecentFile(nullptr);
  DoMenuCommand(413);
  EXPECT_EQ(NetzTilesChanged, 0);
  DoMenuCommand(272);  // empty slot: nothing opened, nothing breaks
  StartCursorMode();
  DoMenuCommand(336);  // zoom keeps the special cursor mode
  EXPECT_EQ(IsCursorModeOn(), 1);
  DoMenuCommand(413);
  EXPECT_EQ(IsCursorModeOn(), 0);
}

TEST_F(ViewCommands, ContextMenuAtTheCursorCell) {
  e->view->viewMode = 1;
  e->view->zoom = 1;
  ResizeEditBuffers(0, e->clientW, e->clientH, 0);
  e->view->cursorX = e->view->originX + 2;
  e->view->cursorY = e->view->originY + 1;
  e->view->level = 0;
  POINT pt;
  ASSERT_EQ(ContextMenuPoint(0, -1, &pt), 0);
  POINT cell = {e->view->cursorX, e->view->cursorY};
  GridToPixel(0, &cell);
  ClientToScreen(e->hwnd, &cell);
  EXPECT_EQ(pt.x, cell.x);
  EXPECT_EQ(pt.y, cell.y);

  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(2));
  ASSERT_NE(menu, nullptr);
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_EQ(GetNetzChecked(e->view->cursorX, e->view->cursorY, 0), CC_EMPTY);
  SetupContextMenu(popup, 0);
  EXPECT_TRUE(GetMenuState(popup, 497, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(popup, 501, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(popup, 504, MF_BYCOMMAND) & MF_GRAYED);  // no train, none followed
  DestroyMenu(menu);
}

// A right button held at a border scrolls: each pump step moves the cursor once the scroll interval has passed.
TEST_F(ViewCommands, EdgeScrollStepsTheCursorAtTheScrollInterval) {
  e->view->viewMode = 1;
  e->view->zoom = 1;
  ResizeEditBuffers(0, e->clientW, e->clientH, 0);
  const int delay = GetScrollDelay();
  SetScrollDelay(100);  // the longest interval: two steps at once never both move
  e->view->cursorX = e->view->originX + 3;
  e->view->cursorY = e->view->originY + 3;
  const int x0 = e->view->cursorX, y0 = e->view->cursorY;
  DWORD before = 0;  // the tick before the step that moved
  ASSERT_TRUE(WaitFor([&] {
    before = GetTickCount();
    EdgeScrollStep(2 | 8);
    return e->view->cursorX != x0;
  }));
  EXPECT_EQ(e->view->cursorX, x0 + 1);
  EXPECT_EQ(e->view->cursorY, y0 + 1);
  EdgeScrollStep(2 | 8);
  // Only a step surely inside the interval can be held to it: a busy machine may take longer than the interval
  // between two lines (the tick's own step is up to about 16 ms).
  if (GetTickCount() - before + 20 < 100) EXPECT_EQ(e->view->cursorX, x0 + 1) << "within the interval";
  else e->view->cursorX = x0 + 1, e->view->cursorY = y0 + 1;
  ASSERT_TRUE(WaitFor([&] {
    EdgeScrollStep(1);
    return e->view->cursorX != x0 + 1;
  }));
  EXPECT_EQ(e->view->cursorX, x0);
  EXPECT_EQ(e->view->cursorY, y0 + 1);
  SetScrollDelay(delay);
}

TEST_F(ViewCommands, MenuHelpIdsOfEveryPopup) {
  HMENU bar = GetMenu(e->hwnd);
  ASSERT_NE(bar, nullptr);
  const int rows[][2] = {{1, 40001}, {2, 40002}, {3, 40003}, {4, 40004},     {5, 40006},     {6, 40007},
                         {7, 40005}, {0x203, 40014}, {0x507, 40013}, {0x50F, 40015}, {0x510, 40012}, {0x108, 40011}};
  for (auto& r : rows) {
    HMENU p = r[0] < 256 ? GetSubMenu(bar, r[0] - 1) : GetSubMenu(GetSubMenu(bar, (r[0] >> 8) - 1), (r[0] & 255) - 1);
    ASSERT_NE(p, nullptr) << std::hex << r[0];
    int pos = -1;
    EXPECT_EQ(MenuHelpId(e->hwnd, p, &pos), r[1]) << std::hex << r[0];
    EXPECT_EQ(pos, r[0]);
    InitMenuItems(e->hwnd, p);  // every popup takes its texts without failing
  }
  e->view->viewMode = 1;
  e->view->zoom = 8;
  HMENU view = GetSubMenu(bar, 2);
  InitMenuItems(e->hwnd, view);
  EXPECT_TRUE(GetMenuState(view, 336, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(view, 344, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(MenuHelpId(e->hwnd, CreatePopupMenu(), nullptr), 0);
}

}  // namespace

namespace {
std::vector<int> gViewerBoxes;
int RecordViewerBox(HWND, const wchar_t* text, const wchar_t*, uint16_t helpId, int) {
  gViewerBoxes.push_back(helpId - 50000);
  EXPECT_STREQ(text, GetText(8008));
  return MSG_OK;
}
}  // namespace

// The viewer stores nothing: save, save-as and the password command only say so, each with its note.
TEST(ViewerCommands, SaveSaveAsAndPasswordOnlyShowTheirNotes) {
  CommandFn old258 = SetCommandHandler(258, nullptr), old259 = SetCommandHandler(259, nullptr);
  CommandFn old265 = SetCommandHandler(265, nullptr);
  InstallFileCommands(1);
  gViewerBoxes.clear();
  SetMsgBoxHooks(RecordViewerBox, nullptr);
  for (int id : {258, 259, 265}) DoMenuCommand(id);
  InstallLayerHooks();
  SetCommandHandler(258, old258), SetCommandHandler(259, old259), SetCommandHandler(265, old265);
  EXPECT_EQ(gViewerBoxes, (std::vector<int>{233, 233, 235}));
}

#include "files/filecmd.h"

// The viewer's save and save-as stand in for the writers: after their note they report 0, as a save that went well.
TEST(ViewerCommands, SaveAndSaveAsReportZeroAfterTheirNote) {
  gViewerBoxes.clear();
  SetMsgBoxHooks(RecordViewerBox, nullptr);
  const int save = ViewerCmdSave(), saveAs = ViewerCmdSaveAs();
  InstallLayerHooks();
  EXPECT_EQ(save, 0);
  EXPECT_EQ(saveAs, 0);
  EXPECT_EQ(gViewerBoxes, (std::vector<int>{233, 233}));
}
