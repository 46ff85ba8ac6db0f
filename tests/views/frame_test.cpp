// The frame passes drawn from a window's snapshot: the cursor's result codes, and text cells, element
// labels and the cursor frame as pixels of the window's memory DC.
#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
#include "network/wei.h"
#include "objects/strings.h"
#include "platform/blocks.h"
#include "network/dispflags.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "views/frame.h"
#include "views/pixcolor.h"
#include "views/testwin.h"
#include "views/viewrec.h"

namespace {

const int kW = 256, kH = 128;
const COLORREF kWhite = RGB(255, 255, 255);

int OpenAlways(int) { return 1; }

class FramePasses : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_.Keep();
    ASSERT_EQ(NetzInit(), 0);
    WeiInit();
    WeiClear();
    StringInit();
    StringClear();
    objFlags_ = GetObjTxte(&objLines_);
    texts_ = GetShowTxte();
    tnOpt_ = GetTagNachtOpt();
    SetTagNachtOpt(0);
    e_ = OpenTestWin(0, kW, kH);
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
    e_->memDC = dc_;
    EditView& v = *e_->view;
    v.viewMode = 1, v.zoom = 1, v.originX = 10, v.originY = 20, v.subX = v.subY = 0;
    v.cellsX = 8, v.cellsY = 8, v.level = 0, v.cursorX = 12, v.cursorY = 22;
    SetActiveView(0);
    oldHooks_ = SetZugFollowHooks(nullptr);
    SetZugFollowHooks(&oldHooks_);
    Clear();
  }
  void TearDown() override {
    EndFollowZug();
    FreeAllZug();
    SetZugFollowHooks(&oldHooks_);
    SetFollowState(0);
    SetActiveView(-1);
    FreeFrameSnaps(0);
    e_->memDC = nullptr;
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
    SetObjTxte(objFlags_, objLines_);
    SetShowTxte(texts_);
    SetTagNachtOpt(tnOpt_);
    StringClear();
    WeiClear();
    kept_.Restore();
  }
  void Clear() {
    RECT all = {0, 0, kW, kH};
    FillRect(dc_, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  }
  /** Publishes the snapshot and draws the cursor on a white picture. */
  int Cursor() {
    EXPECT_EQ(PublishFrameSnap(0), FPUB_DONE);
    Clear();
    return DrawCursorPass(0);
  }
  COLORREF Px(int x, int y) { return GetPixel(dc_, x, y) & 0xFFFFFF; }
  int Count(int x0, int y0, int x1, int y1, COLORREF c) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) n += Px(x, y) == c;
    return n;
  }

  KeptViews kept_;
  EditWin* e_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ old_ = nullptr;
  ZugFollowHooks oldHooks_ = {};
  uint32_t objFlags_ = 0;
  int objLines_ = 0, texts_ = 0, tnOpt_ = 0;
};

TEST_F(FramePasses, CursorResults) {
  EXPECT_EQ(Cursor(), CPASS_DRAWN);
  // The frame of cell (12, 22) at pixels (64, 32)..(95, 47); its inside stays.
  const COLORREF ink = QuadToRgb(DayNightColor(GetFarbe(106), 0, 0, 0));
  EXPECT_EQ(Px(64, 32), ink);
  EXPECT_EQ(Px(95, 47), ink);
  EXPECT_EQ(Px(80, 40), kWhite);
  EXPECT_EQ(Px(96, 48), kWhite);

  e_->view->cursorX = -1;
  EXPECT_EQ(Cursor(), CPASS_NO_CURSOR);
  EXPECT_EQ(Count(0, 0, kW - 1, kH - 1, kWhite), kW * kH);
  e_->view->cursorX = 12;

  SetActiveView(1);
  EXPECT_EQ(Cursor(), CPASS_NOT_ACTIVE);
  SetActiveView(0);

  // The followed window shows no cursor while following, and shows it again while following is suspended.
  ZugFollowHooks hooks = {};
  hooks.wndOpen = OpenAlways;
  SetZugFollowHooks(&hooks);
  ZugRec* t = AllocZug(1, 1, 30, 30, 0);
  ASSERT_NE(t, nullptr);
  t->homeLine = t->curLine = 1, t->number = 1, t->flags = 0;
  ZugCells(t)[0].saved = 0x1000;
  ASSERT_EQ(InsertZug(t), 0);
  ASSERT_EQ(FollowZug(1, 1, 0, 0, 0), 0);
  e_->view->cursorX = 12, e_->view->cursorY = 22;
  EXPECT_EQ(Cursor(), CPASS_FOLLOWED);
  EXPECT_EQ(Count(0, 0, kW - 1, kH - 1, kWhite), kW * kH);
  SetFollowState(2);
  EXPECT_EQ(Cursor(), CPASS_DRAWN);
  EndFollowZug();

  e_->ready = 0;
  EXPECT_EQ(Cursor(), CPASS_NOT_READY);
  e_->ready = 1;
  e_->memDC = nullptr;
  EXPECT_EQ(Cursor(), CPASS_NO_DC);
  e_->memDC = dc_;
  EXPECT_EQ(DrawCursorPass(6), CPASS_BAD_INDEX);
  EXPECT_EQ(DrawCursorPass(2), CPASS_NO_WINDOW);
}

// A symbol placed with a digit key writes the buffer, the next frame shows it and clears dirty, and only then
// does the cursor step on: the new snapshot must still bring a frame, or the frame stays on the placed cell.
TEST_F(FramePasses, ASnapshotWithAMovedCursorAsksForAFrame) {
  std::vector<uint32_t> copy((size_t)e_->pixCount);
  e_->dibCopy = copy.data();
  e_->dirty = 1;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  EditFrameCopy(e_);  // the render thread drew it
  ASSERT_EQ(e_->dirty, 0);
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  EXPECT_EQ(e_->dirty, 0) << "a frame drawn asks for no further frame";
  e_->dibCopy = nullptr;
  e_->view->cursorX = 13;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  EXPECT_EQ(e_->dirty, 1);
  Clear();
  EXPECT_EQ(DrawCursorPass(0), CPASS_DRAWN);
  const COLORREF ink = QuadToRgb(DayNightColor(GetFarbe(106), 0, 0, 0));
  EXPECT_EQ(Px(96, 32), ink) << "the frame stands on the cell the cursor moved to";
  EXPECT_EQ(Px(64, 32), kWhite);
}

TEST_F(FramePasses, PixelMapCursorIsACrossOfElevenPixels) {
  EditView& v = *e_->view;
  v.viewMode = 3, v.zoom = 1, v.originX = 100, v.originY = 100, v.cursorX = 110, v.cursorY = 120;
  EXPECT_EQ(Cursor(), CPASS_DRAWN);
  const COLORREF ink = GetFarbeTN(107);
  EXPECT_EQ(Count(0, 20, kW - 1, 20, ink), 11);  // x 5..15
  EXPECT_EQ(Count(10, 0, 10, kH - 1, ink), 11);  // y 15..25
  EXPECT_EQ(Px(5, 20), ink);
  EXPECT_EQ(Px(10, 25), ink);
}

TEST_F(FramePasses, TextCellsDrawnFromTheSnapshot) {
  SetShowTxte(1);
  // "AB" in red on green with a frame in the text colour, at cell (11, 21): pixels (32, 16)..
  StringCell c = {};
  c.ch[0] = L'A', c.ch[1] = L'B';
  c.style1 = 0x00FF0000, c.style2 = 0x0000FF00, c.style3 = PIX_NONE;
  ASSERT_LE(SetStringCell(11, 21, 0, &c), SSET_CREATED);
  e_->view->cursorX = -1;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  // The text goes away in the layout; the frame still draws what the snapshot holds.
  StringClear();
  Clear();
  DrawTextsPass(0);
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
  EXPECT_EQ(Count(32, 16, 47, 16, red), 16) << "top frame line over two characters";
  EXPECT_EQ(Count(32, 31, 47, 31, red), 16) << "bottom frame line";
  EXPECT_EQ(Count(32, 16, 32, 31, red), 16) << "left edge of the first cell";
  EXPECT_EQ(Count(47, 16, 47, 31, red), 16) << "right edge of the last cell";
  EXPECT_GT(Count(33, 17, 46, 30, green), 0) << "background";
  EXPECT_GT(Count(33, 17, 46, 30, red), 0) << "characters";
  EXPECT_EQ(Count(48, 16, 63, 31, kWhite), 16 * 16) << "nothing beyond the two characters";
  // The change's redraw request marks the window; once a frame has taken the snapshot, the next one knows the
  // text is gone.
  std::vector<uint32_t> copy((size_t)e_->pixCount);
  e_->dibCopy = copy.data();
  e_->dirty = 1;
  EditFrameCopy(e_);
  e_->dibCopy = nullptr;
  e_->dirty = 1;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  Clear();
  DrawTextsPass(0);
  EXPECT_EQ(Count(0, 0, kW - 1, kH - 1, kWhite), kW * kH);
}

TEST_F(FramePasses, ElementLabelBoxAndText) {
  SetNetz(13, 23, 0, 48);  // switch type 12, number 12
  ASSERT_EQ(AddWei(13, 23, 0, 0, 4, 8, 1, 0, 12, 12, 0), 0);
  SetObjTxte(0x101 | 0x40, 0);
  e_->view->cursorX = -1;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  const FrameSnap* s = FrontFrameSnap(0);
  ASSERT_EQ(s->elemLabels.size(), 1u);
  Clear();
  DrawElemLabelsPass(0);
  // Cell (13, 23) at pixels (96, 48); the box is centred on the cell's middle, x 112.
  const COLORREF fill = GetFarbeTN(160), frame = GetFarbeTN(212), text = GetFarbeTN(159);
  EXPECT_GT(Count(96, 48, 127, 63, fill), 0);
  EXPECT_GT(Count(96, 48, 127, 63, frame), 0);
  EXPECT_GT(Count(96, 48, 127, 63, text), 0);
  EXPECT_EQ(Px(112, 47), kWhite) << "the box starts at the cell's top";
  // Boxes off (flag 0x8000): only the text.
  SetObjTxte(0x101 | 0x40 | 0x8000, 0);
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  Clear();
  DrawElemLabelsPass(0);
  EXPECT_EQ(Count(80, 40, 143, 71, fill), 0);
  EXPECT_GT(Count(96, 48, 127, 63, text), 0);
  // A track-plan view does not draw labels meant for cells views.
  e_->view->viewMode = 2;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  EXPECT_EQ(FrontFrameSnap(0)->elemPass, 0);
}

// A wide track plan passes over the tiles the raster lacks: the labels of the cells it has, tiles apart and
// at the view's edges, are all there.
TEST_F(FramePasses, AWideTrackPlanKeepsTheLabelsOfCellsTilesApart) {
  const int kCells[][2] = {{10, 20}, {31, 20}, {32, 21}, {10 + 32 * 40 + 7, 20 + 32 * 30}, {10 + 2000, 20 + 1500}};
  int number = 1;
  for (const auto& c : kCells) {
    SetNetz(c[0], c[1], 0, 48);
    ASSERT_EQ(AddWei(c[0], c[1], 0, 0, 4, 8, 1, 0, number++, 12, 0), 0);
  }
  SetObjTxte(0x101 | 0x80, 0);
  EditView& v = *e_->view;
  v.viewMode = 2, v.zoom = 128, v.originX = 10, v.originY = 20, v.cellsX = 2000, v.cellsY = 1500, v.cursorX = -1;
  ASSERT_EQ(PublishFrameSnap(0), FPUB_DONE);
  const FrameSnap* s = FrontFrameSnap(0);
  ASSERT_EQ(s->elemPass, 1);
  EXPECT_EQ(s->elemLabels.size(), std::size(kCells));
}

}  // namespace
