/**
 * @file cursors.cpp Mouse pointers. Until the pointer set is built, every window shows the arrow and the
 * block-edge areas are passed through, so that dragging a block edge keeps working.
 */
#include "platform/cursors.h"

#include "platform/nu.h"

namespace {
int gMausOpt = 9;
}  // namespace

int SetWndCursor(HWND, int area) {
  NuSetCursor(NuLoadCursor(nullptr, IDC_ARROW));
  return (area >= 2 && area <= 5) ? area : 0;
}
int SetCursorMode(int mode) { return mode; }
int GetMausOpt() { return gMausOpt; }
void SetMausOpt(int bits) { gMausOpt = bits; }
