/** @file wndslots.cpp The window slots that the dialog engine, the info box and the views read. */
#include "ui/wndslots.h"

#include "platform/hookwire.h"

HWND hMainWnd = nullptr;
int FullWidthOpt = 0;

namespace {
EditWin gWin[EDIT_SLOTS];
int gActive = -1;
int gPrev = -1;
WndTitlesFn gWndTitles = nullptr;
int gSwallow = 0;     // consume the next left-button message
int gIgnoreDrag = 0;  // ignore left-button drags until the next left-button message
}  // namespace

EditWin* GetEditWin(int w) { return (w >= 0 && w < EDIT_SLOTS) ? &gWin[w] : nullptr; }

int EditWinIndex(const EditWin* e) { return e >= gWin && e < gWin + EDIT_SLOTS ? (int)(e - gWin) : -1; }

int GetActiveView() { return gActive; }
void SetActiveView(int w) {
  w = (w >= 0 && w < EDIT_SLOTS) ? w : -1;
  if (gActive >= 0 && w != gActive) gPrev = gActive;
  gActive = w;
}
int GetPrevActiveView() { return gPrev; }

HWND CurrentEditWnd() {
  EditWin* e = GetEditWin(GetActiveView());
  return e ? e->hwnd : nullptr;
}

WndTitlesFn SetWndTitlesHook(WndTitlesFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  WndTitlesFn old = gWndTitles;
  gWndTitles = fn;
  return old;
}

void RefreshWndTitles(int which) {
  if (gWndTitles) gWndTitles(which);
}

void SwallowNextClick(int ignoreDrag) {
  gSwallow = 1;
  if (ignoreDrag) gIgnoreDrag = 1;
}

int TakeSwallowedClick() {
  if (!gSwallow) return 0;
  gSwallow = 0;
  return 1;
}

int IsDragIgnored() { return gIgnoreDrag; }
void ClearDragIgnore() { gIgnoreDrag = 0; }
void ClearClickFlags() { gSwallow = gIgnoreDrag = 0; }

void ForgetLeftPresses() {
  for (EditWin& e : gWin) e.leftPressed = 0;
}
