/**
 * @file edflags.cpp Editor flags. The clock repaint on a change of the run mode joins when the clock
 * fields are painted by their module.
 */
#include "views/edflags.h"

#include "shell/standins.h"

namespace {

int gModified = 0;
int gRunning = 0;

}  // namespace

int IsModified() { return gModified; }

// The main window's caption shows the modified mark: refresh it when the flag changes.
void SetModified() {
  if (gModified) return;
  gModified = 1;
  SetWndTitles(0);
}

void ClearModified() {
  if (!gModified) return;
  gModified = 0;
  SetWndTitles(0);
}

void SetRunMode(int mode) {
  switch (mode) {
    case 0: gRunning = !gRunning; break;
    case 1: gRunning = 0; break;
    case 2: gRunning = 1; break;
    default: break;
  }
}

int GetRunMode() { return gRunning; }
