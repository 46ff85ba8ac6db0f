/**
 * @file closegate.h Closing waits for the work under way. A command that shows a box or runs a dialog lets
 * the GUI thread take messages in the middle of its work; a close taken there (the main window's, an edit
 * window's, the session's end) would destroy windows and free the layout under it. Such a close is
 * remembered and given again once the work has ended.
 */
#pragma once
#include <windows.h>

/**
 * Work of the GUI thread under way for its lifetime: a message of the program's windows, a step of the
 * message loop, the start-up once the modules stand. When the last one ends, the closes that waited are
 * given again (WM_CLOSE posted to each window that still stands).
 */
struct WorkScope {
  WorkScope();
  ~WorkScope();
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;
};

/**
 * Asked by the close of window (from within its own message, or a command's own step): 1 when other work is
 * under way beneath it, the close then remembered for later; 0 when the close may go on now.
 */
int CloseMustWait(HWND window);
