/**
 * @file poshist.cpp The position history of the edit windows. Each window's block holds entries of
 * (x, y, z); its index and end count 32-bit words, three to an entry.
 */
#include "views/poshist.h"

#include <cstdint>
#include <cstring>

#include "views/viewnav.h"
#include "views/viewrec.h"

namespace {

int gReplaying = 0;

/** The view with a history block, its counters bounded to the block (a damaged counter counts as empty). */
EditView* HistView(int w) {
  EditView* v = GetEditView(w);
  if (!v || !v->history) return nullptr;
  const int words = 3 * POSHIST_ENTRIES;
  if (v->histEnd < 0 || v->histEnd > words || v->histEnd % 3 || v->histIndex < 0 || v->histIndex > v->histEnd ||
      v->histIndex % 3)
    v->histIndex = v->histEnd = 0;
  return v;
}

bool OnRaster(int x, int y, int z) { return x >= 0 && x <= 65535 && y >= 0 && y <= 65535 && z >= -4 && z <= 0; }

/** Entry p takes the cursor of v. */
void Store(EditView* v, int p) {
  uint32_t* e = v->history + 3 * p;
  e[0] = (uint32_t)v->cursorX;
  e[1] = (uint32_t)v->cursorY;
  e[2] = (uint32_t)v->level;
}

/**
 * The cursor goes to a recorded place: a straight neighbour on the same level is one cursor step
 * (with its edge scrolling) outside the pixel map, anything else a jump.
 */
void GoTo(int w, const EditView* v, int x, int y, int z) {
  int dx = x - v->cursorX, dy = y - v->cursorY;
  if (z == v->level && v->viewMode != 3 && ((dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1)))) {
    if (dx > 0) CursorRight(w);
    else if (dx < 0) CursorLeft(w);
    else if (dy > 0) CursorDown(w);
    else CursorUp(w);
    return;
  }
  GotoPos(w, x, y, z);
}

/** Swaps entry p with the cursor: the cursor goes to the entry, the entry keeps where it was. */
void Replay(int w, EditView* v, int p) {
  const uint32_t* e = v->history + 3 * p;
  int x = (int)e[0], y = (int)e[1], z = (int)e[2];
  Store(v, p);
  gReplaying = 1;
  GoTo(w, v, x, y, z);
  gReplaying = 0;
}

}  // namespace

void HistPush(int w) {
  if (gReplaying) return;
  EditView* v = HistView(w);
  // A window without a cursor (-1) has no place to come back to.
  if (!v || !OnRaster(v->cursorX, v->cursorY, v->level)) return;
  int p = v->histIndex / 3;
  if (p >= 1) {
    const uint32_t* last = v->history + 3 * (p - 1);
    if (last[0] == (uint32_t)v->cursorX && last[1] == (uint32_t)v->cursorY && last[2] == (uint32_t)v->level) return;
  }
  if (p == POSHIST_ENTRIES) {
    memmove(v->history, v->history + 3, (size_t)(POSHIST_ENTRIES - 1) * 3 * sizeof(uint32_t));
    p--;
  }
  Store(v, p);
  v->histIndex = v->histEnd = 3 * (p + 1);
}

int HistCanBack(int w) {
  const EditView* v = HistView(w);
  return v && v->histIndex > 0 ? 1 : 0;
}

int HistCanForward(int w) {
  const EditView* v = HistView(w);
  return v && v->histIndex < v->histEnd ? 1 : 0;
}

void HistBack() {
  int w = GetActiveView();
  EditView* v = HistView(w);
  if (!v || v->histIndex <= 0) return;
  v->histIndex -= 3;
  Replay(w, v, v->histIndex / 3);
}

void HistForward() {
  int w = GetActiveView();
  EditView* v = HistView(w);
  if (!v || v->histIndex >= v->histEnd) return;
  int p = v->histIndex / 3;
  v->histIndex += 3;
  // The entry takes the place left, as back does, so that back after forward returns there.
  Replay(w, v, p);
}

void PosHistClear() {
  if (EditView* v = GetEditView(GetActiveView())) v->histIndex = v->histEnd = 0;
}
