/**
 * @file viewnav.cpp View navigation. Until it is built, the cursor and the level move within their
 * ranges and paging and scrolling do nothing.
 */
#include "views/viewnav.h"

#include "views/anim.h"
#include "views/viewrec.h"

int GotoPos(int w, int x, int y, int z) {
  EditView* v = GetEditView(w);
  if (!v || x < 0 || x > 65535 || y < 0 || y > 65535 || z < -4 || z > 0) return 0;
  v->cursorX = x;
  v->cursorY = y;
  v->level = z;
  RebuildAnim(w, -1, 0, 0, 0);
  return 1;
}

void SetCursorXY(int w, int x, int y) {
  if (EditView* v = GetEditView(w)) {
    v->cursorX = x;
    v->cursorY = y;
  }
}

void StepCursor(int w, int dx, int dy) {
  if (EditView* v = GetEditView(w)) GotoPos(w, v->cursorX + dx, v->cursorY + dy, v->level);
}
void CursorLeft(int w) { StepCursor(w, -1, 0); }
void CursorRight(int w) { StepCursor(w, 1, 0); }
void CursorUp(int w) { StepCursor(w, 0, -1); }
void CursorDown(int w) { StepCursor(w, 0, 1); }
void PageLeft(int, int) {}
void PageRight(int, int) {}
void PageUp(int, int) {}
void PageDown(int, int) {}
int ScrollSubCell(int, int, int) { return 0; }

int LevelUp(int w) {
  EditView* v = GetEditView(w);
  if (!v || v->level >= 0) return 1;
  v->level++;
  RebuildAnim(w, -1, 0, 0, 0);
  return 0;
}

int LevelDown(int w) {
  EditView* v = GetEditView(w);
  if (!v || v->level <= -4) return 1;
  v->level--;
  RebuildAnim(w, -1, 0, 0, 0);
  return 0;
}
