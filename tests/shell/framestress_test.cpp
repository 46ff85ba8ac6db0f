// Six edit windows rendering at 60 frames a second while the GUI thread creates, moves and deletes trains,
// text cells and element labels: no crash, no hang, no block left behind, and frames still come afterwards.
// With ZORV_SHOT_HOLD set, the labelled layout stays on screen that many seconds at the end (for a screenshot).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics/farben.h"
#include "network/netz.h"
#include "network/wei.h"
#include "objects/strings.h"
#include "platform/mem.h"
#include "shell/pump.h"
#include "network/dispflags.h"
#include "sim/zug.h"
#include "sim/zugadmin.h"
#include "support/cell_layout.h"
#include "views/frame.h"
#include "views/redraw.h"
#include "views/viewrec.h"
#include "wnd_setup.h"

namespace {

const int X = kCellLayoutX, Y = kCellLayoutY;

int32_t LiveBlocks() {
  uint32_t a, b, c, d;
  int32_t bytes, blocks;
  MemStatus(&a, &b, &c, &bytes, &blocks, &d);
  return blocks;
}

/** A train of three cells on row y with its head at x, its markers in the raster. */
ZugRec* PutTrain(uint32_t number, int x, int y) {
  ZugRec* t = AllocZug(3, 1, x, y, 0);
  if (!t) return nullptr;
  t->homeLine = t->curLine = 1;
  t->number = number;
  t->flags = 0;
  t->dirX = 1;
  t->vehicles[0].length = 64;
  t->length = 64;
  for (int i = 0; i < 3; i++) {
    ZugCells(t)[i].x = uint32_t(x - i);
    ZugCells(t)[i].y = uint32_t(y);
    ZugCells(t)[i].saved = i < 2 ? GetNetz(x - i, y, 0) : CC_EMPTY;
  }
  if (InsertZug(t)) {
    FreeZugRec(t);
    return nullptr;
  }
  for (int i = 0; i < 2; i++) SetNetz(x - i, y, 0, t->marker);
  ZugCellsChanged();
  for (int i = 0; i < 3; i++) RedrawAround(x - i, y, 0);
  return t;
}

/** Puts the layout back under the train's cells. */
void Lift(ZugRec* t) {
  for (int i = 0; i < 2; i++) {
    const ZugCell& c = ZugCells(t)[i];
    SetNetz((int)c.x, (int)c.y, 0, c.saved);
    RedrawAround((int)c.x, (int)c.y, 0);
  }
}

/** One cell to the right. */
void Step(ZugRec* t) {
  Lift(t);
  for (int i = 0; i < 3; i++) {
    ZugCell& c = ZugCells(t)[i];
    c.x++;
    c.saved = i < 2 ? GetNetz((int)c.x, (int)c.y, 0) : CC_EMPTY;
  }
  for (int i = 0; i < 2; i++) SetNetz((int)ZugCells(t)[i].x, (int)ZugCells(t)[i].y, 0, t->marker);
  ZugCellsChanged();
  for (int i = 0; i < 3; i++) RedrawAround((int)ZugCells(t)[i].x, (int)ZugCells(t)[i].y, 0);
}

void Remove(ZugRec* t) {
  Lift(t);
  FreeZug(t);
  ZugCellsChanged();
}

void PutText(int x, int y, const wchar_t* s) {
  StringCell c = {};
  for (int i = 0; i < 4 && s[i]; i++) c.ch[i] = s[i];
  c.style1 = c.style2 = STRING_STYLE_DEFAULT;
  c.style3 = STRING_STYLE_DEFAULT;
  SetStringCell(x, y, 0, &c);
  RedrawAround(x, y, 0);
}

TEST(FrameStress, SixWindowsAt60WhileTrainsTextsAndLabelsChange) {
  Watchdog dog(180000, "six windows rendering while trains, texts and labels change");
  TestMainWindow();
  CloseAllEditWindows();
  InitEditSlots();
  ASSERT_EQ(0, NetzInit());
  NetzClear();
  WeiInit();
  WeiClear();
  StringInit();
  StringClear();
  FreeAllZug();
  BuildCellLayout();
  ShippedPictures pictures;
  ASSERT_TRUE(pictures.ok());
  ASSERT_EQ(AddWei(X + 3, Y + 1, 0, 0, 4, 8, 1, 0, 12, 12, 0), 0);  // the layout's switch, number 12
  int objLines, zugLines;
  const uint32_t objFlags = GetObjTxte(&objLines), zugFlags = GetZugTxte(&zugLines);
  const int texts = GetShowTxte(), sim = GetSimDisplay(), dayNight = GetTagNachtOpt();
  SetTagNachtOpt(0);
  SetObjTxte(0x101 | 0x40 | 0x80, 0);
  SetZugTxte(1 | 8 | 16, 0);
  SetShowTxte(1);
  SetSimDisplay(1);
  SetFrameRate(60);
  const int32_t blocksBefore = LiveBlocks();

  for (int i = 0; i < EDIT_SLOTS; i++) {
    ASSERT_EQ(CreateEditWnd(1), 0) << "window " << i;
    EditWin* e = GetEditWin(i);
    EditView& v = *e->view;
    v.viewMode = i < 3 ? 1 : i < 5 ? 2 : 3;
    v.zoom = i == 1 ? 2 : 1;
    v.originX = X - 1, v.originY = Y - 1, v.subX = v.subY = 0;
    v.cursorX = X + 2, v.cursorY = Y + 1;
    v.level = 0;
    v.symbolsShown = 1;
    RedrawWinArea(i, 0, 0, e->clientW - 1, e->clientH - 1);
  }
  PutText(X, Y, L"Zorv");
  PutText(X + 1, Y, L"sim\x18");

  std::vector<ZugRec*> trains;
  uint32_t next = 1;
  const DWORD end = GetTickCount() + 3000;
  for (int k = 0; (int)(end - GetTickCount()) > 0; k++) {
    if (k % 4 == 0 && trains.size() < 6) {
      int row = Y + 1 + 4 * (int)(next % 2);  // the track and the road
      if (ZugRec* t = PutTrain(next++, X + 1, row)) trains.push_back(t);
    }
    for (size_t i = 0; i < trains.size();) {
      if ((int)ZugCells(trains[i])[0].x >= X + 6) {
        Remove(trains[i]);
        trains.erase(trains.begin() + (long)i);
      } else {
        Step(trains[i++]);
      }
    }
    // Text cells come and go, some with the special glyphs; the label settings flip.
    const wchar_t glyph[5] = {wchar_t(24 + k % 8), 0, 0, 0, 0};
    PutText(X + 2 + k % 4, Y + 3, k % 3 ? glyph : L"");
    if (k % 7 == 0) {
      SetObjTxte(k % 2 ? (0x1 | 0x40 | 0x80 | 0x8000) : (0x101 | 0x40 | 0x80), k % 5);
      SetZugTxte(k % 2 ? (2 | 8 | 16 | 4) : (1 | 8 | 16), k % 5);
      RedrawWindows(2);
    }
    GetEditWin(k % EDIT_SLOTS)->view->cursorX = X + k % 5;
    PublishFrameSnaps();
    PumpMessages(1);
    Sleep(5);
  }
  // The cells views' frames drew the texts and labels (the GUI thread alone swaps snapshots, so it may look).
  EXPECT_FALSE(FrontFrameSnap(0)->texts.empty());
  EXPECT_FALSE(FrontFrameSnap(0)->elemLabels.empty());
  EXPECT_FALSE(FrontFrameSnap(3)->elemLabels.empty()) << "track plan";
  for (ZugRec* t : trains) Remove(t);
  trains.clear();
  PublishFrameSnaps();

  // Every window still shows frames.
  for (int w = 0; w < EDIT_SLOTS; w++) {
    EditWin* e = GetEditWin(w);
    InterlockedExchange(&e->dirty, 1);
    const bool shown = PumpUntil([e] { return !e->dirty; });
    EXPECT_TRUE(shown) << "window " << w << " shows no frame any more";
  }

  if (const char* hold = getenv("ZORV_SHOT_HOLD")) {
    // One cells view at zoom 2 in front, with the switch's label, a train's label, texts and the cursor.
    for (int w = 1; w < EDIT_SLOTS; w++) CloseEditWnd(w);
    EditWin* e = GetEditWin(0);
    e->view->zoom = 2;
    MoveWindow(e->hwnd, 0, 120, 720, 460, TRUE);
    ActivateEditWnd(0);
    SetObjTxte(0x101 | 0x40 | 0x80, 0);
    SetZugTxte(1 | 8 | 16, 0);
    PutTrain(next++, X + 4, Y + 5);
    RedrawWindows(2);
    std::printf("holding the windows for a screenshot\n");
    std::fflush(stdout);
    const DWORD until = GetTickCount() + 1000u * (DWORD)atoi(hold);
    while ((int)(until - GetTickCount()) > 0) {
      PublishFrameSnaps();
      PumpMessages(20);
    }
    FreeAllZug();
  }

  CloseAllEditWindows();
  FreeAllZug();
  StringClear();
  EXPECT_EQ(LiveBlocks(), blocksBefore) << "blocks left behind";
  SetFrameRate(-2);
  SetObjTxte(objFlags, objLines);
  SetZugTxte(zugFlags, zugLines);
  SetShowTxte(texts);
  SetSimDisplay(sim);
  SetTagNachtOpt(dayNight);
  FreeAllZug();
  StringClear();
  WeiClear();
  NetzClear();
}

}  // namespace
