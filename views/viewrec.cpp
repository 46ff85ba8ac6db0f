/** @file viewrec.cpp The views of the edit windows. */
#include "views/viewrec.h"

#include <cstring>

static_assert(VIEW_SLOTS == EDIT_SLOTS, "a view for every window slot");

namespace {
EditView gView[VIEW_SLOTS];

// Every window slot has its view from the start, before the edit windows set their defaults.
struct SlotsLinked {
  SlotsLinked() {
    for (int i = 0; i < VIEW_SLOTS; i++) GetEditWin(i)->view = &gView[i];
  }
} gSlotsLinked;
}  // namespace

EditView* GetEditView(int w) { return (w >= 0 && w < VIEW_SLOTS) ? &gView[w] : nullptr; }

void DefaultEditView(EditView* v) {
  memset(v, 0, sizeof *v);
  v->viewMode = 1;
  v->zoom = 1;
  v->cursorX = v->cursorY = 32768;
  v->symbolsShown = 1;
}

int ViewZoomValid(int mode, int zoom) {
  switch (mode) {
    case 1:
      return zoom == 1 || zoom == 2 || zoom == 4 || zoom == 6 || zoom == 8;
    case 2:
      return zoom == 1 || zoom == 2 || zoom == 4 || zoom == 8;
    case 3:
      return zoom >= 1 && zoom <= 256 && (zoom & (zoom - 1)) == 0;
  }
  return 0;
}

int FileViewIndex() {
  const int w = GetActiveView();
  return w < 0 ? 0 : w;
}
