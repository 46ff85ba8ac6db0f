/** @file closegate.cpp The closes that wait for the work under way. */
#include "shell/closegate.h"

#include "platform/nu.h"

namespace {

// GUI thread only.
int gDepth = 0;
// The main window and six edit windows at most; a window asking twice waits once.
HWND gWaiting[8];
int gWaitingCount = 0;

}  // namespace

WorkScope::WorkScope() { gDepth++; }

WorkScope::~WorkScope() {
  if (--gDepth > 0 || gWaitingCount == 0) return;
  const int n = gWaitingCount;
  gWaitingCount = 0;
  for (int i = 0; i < n; i++)
    if (IsWindow(gWaiting[i])) NuPostMessage(gWaiting[i], WM_CLOSE, 0, 0);
}

int CloseMustWait(HWND window) {
  // The close's own message (or command) is one piece of work; anything more runs beneath it.
  if (gDepth <= 1) return 0;
  for (int i = 0; i < gWaitingCount; i++)
    if (gWaiting[i] == window) return 1;
  if (gWaitingCount < (int)(sizeof gWaiting / sizeof gWaiting[0])) gWaiting[gWaitingCount++] = window;
  return 1;
}
