/** @file viewrec.cpp The views of the edit windows. */
#include "views/viewrec.h"

#include <cstring>

namespace {
EditView gView[VIEW_SLOTS];
int gActive = -1;
int gPrev = -1;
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

int GetActiveView() { return gActive; }
void SetActiveView(int w) {
  w = (w >= 0 && w < VIEW_SLOTS) ? w : -1;
  if (gActive >= 0 && w != gActive) gPrev = gActive;
  gActive = w;
}
int GetPrevActiveView() { return gPrev; }

int FileViewIndex() { return gActive < 0 ? 0 : gActive; }
