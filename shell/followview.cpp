/** @file followview.cpp The edit window that follows a train keeps the train in view. */
#include "shell/followview.h"

#include <windows.h>

#include "platform/nu.h"
#include "shell/pump.h"
#include "ui/wndslots.h"
#include "sim/zug.h"
#include "sim/zugdraw.h"
#include "sim/zugstep.h"
#include "sim/zugadmin.h"
#include "views/pixmap.h"
#include "views/statusbar.h"
#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

const FollowNav kOwnNav = {GotoPos, ScrollSubCell, SetCursorXY};
const FollowNav* gNav = &kOwnNav;

// The followed train's caption (its speed, state and distance) changes with nearly every cell it runs, and
// setting a caption repaints the whole window frame with its menu bar and scroll bars, which costs more than
// many simulation steps: it is refreshed at most this often, the last change always within that time.
const DWORD TITLE_INTERVAL_MS = 250;
DWORD gTitleTick = 0;
int gTitleDue = 0;

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

/** Pixel map: the map scrolls by whole pixels towards the head, and the cursor goes to it. */
void FollowPixMap(int w, const EditView& v, int x, int y) {
  int zoom = v.zoom > 0 ? v.zoom : 1;
  int px = (x - (v.originX + v.cellsX / 2)) / zoom;
  int py = (y - (v.originY + v.cellsY / 2)) / zoom;
  if (px > 0) ScrollPixRight(w, px);
  else if (px < 0) ScrollPixLeft(w, -px);
  if (py > 0) ScrollPixDown(w, py);
  else if (py < 0) ScrollPixUp(w, -py);
  gNav->setCursorXY(w, x, y);
}

/** Cells and track plan: steps of the fine scroll towards the head, the cursor moving along. */
void FollowSmooth(int w, EditView* v, int x, int y) {
  int sx = Sign(x - (v->originX + v->cellsX / 2));
  int sy = Sign(y - (v->originY + v->cellsY / 2));
  bool plan = v->viewMode == 2;
  // Each step moves the cursor one cell, so the cursor meets the head within a view's width.
  for (int guard = 0; (sx || sy) && guard < 65536; guard++) {
    int ox = v->originX, oy = v->originY, fx = v->subX, fy = v->subY;
    gNav->scrollSubCell(w, sx * (plan ? 16 : 4), sy * (plan ? 16 : 2));
    bool movedX = v->originX != ox || v->subX != fx;
    bool movedY = v->originY != oy || v->subY != fy;
    gNav->setCursorXY(w, v->cursorX + sx, v->cursorY + sy);
    if (sx && (!movedX || (x - v->cursorX) * sx <= 0)) sx = 0;
    if (sy && (!movedY || (y - v->cursorY) * sy <= 0)) sy = 0;
  }
  EditWin* e = GetEditWin(w);
  if (e && e->hwnd) {
    NuSetScrollPos(e->hwnd, SB_HORZ, v->cursorX, TRUE);
    NuSetScrollPos(e->hwnd, SB_VERT, v->cursorY, TRUE);
  }
  ShowCursorPos(0);
}

}  // namespace

const FollowNav* SetFollowNav(const FollowNav* nav) {
  const FollowNav* old = gNav;
  gNav = nav ? nav : &kOwnNav;
  return old;
}

int FollowZugView() {
  const ZugRec* t = GetFollowZug();
  const EditView* fv = GetEditView(GetFollowWnd());
  // Smooth following in a cells view needs the train's every sub-step, not only its cell steps.
  SetZugFollowSmooth(t && fv && fv->viewMode == 1 && (GetFollowOpt() & FOLLOW_SMOOTH));
  if (!t) return 0;
  const bool update = TakeFollowUpdate();
  // The caption's speed and distance stay current while the view is held too.
  gTitleDue |= update;
  const DWORD now = NuGetTickCount();
  if (gTitleDue && now - gTitleTick >= TITLE_INTERVAL_MS) {
    RefreshWndTitles(-1);
    gTitleTick = now;
    gTitleDue = 0;
  }
  if (!update) return 0;
  // Held by user input: the view stays where the user put it (following again catches up at once).
  if (GetFollowState() == 2) return 0;
  int w = GetFollowWnd();
  EditView* v = GetEditView(w);
  if (!v) return 0;
  const ZugCell& head = ZugCells(t)[0];
  int x = (int)head.x, y = (int)head.y, z = head.z;
  uint32_t opt = GetFollowOpt();
  if (!(opt & FOLLOW_KEEP_LEVEL)) {
    if (v->level != z) {
      gNav->gotoPos(w, x, y, z);
      return 1;
    }
  } else {
    z = v->level;
  }
  bool inside = x >= v->originX && x < v->originX + v->cellsX && y >= v->originY && y < v->originY + v->cellsY;
  if (!inside || !(opt & FOLLOW_SMOOTH)) {
    if (inside) return 0;
    gNav->gotoPos(w, x, y, z);
    return 1;
  }
  if (v->viewMode == 3) {
    FollowPixMap(w, *v, x, y);
    return 1;
  }
  if (x == v->originX + v->cellsX / 2 && y == v->originY + v->cellsY / 2) return 0;
  FollowSmooth(w, v, x, y);
  return 1;
}

FollowAskPlace FollowWndToQuestion(int x, int y, int z) {
  FollowAskPlace place = {-1, 0};
  const int w = GetFollowWnd();
  const EditView* v = GetEditView(w);
  if (!GetFollowZug() || !v || v->level == z) return place;
  place.window = w;
  place.level = v->level;
  gNav->gotoPos(w, x, y, z);
  return place;
}

void FollowWndAfterQuestion(const FollowAskPlace& place, int x, int y) {
  if (place.window < 0 || !(GetFollowOpt() & FOLLOW_KEEP_LEVEL) || !GetEditView(place.window)) return;
  gNav->gotoPos(place.window, x, y, place.level);
}
