/**
 * @file edflags.cpp Editor flags. The clock repaint on a change of the run mode joins when the clock
 * fields are painted by their module.
 */
#include "sim/edflags.h"

namespace {

int gModified = 0;
int gRunning = 0;
ModifiedChangedFn gOnModifiedChanged = nullptr;

void ModifiedChanged() {
  if (gOnModifiedChanged) gOnModifiedChanged();
}

}  // namespace

ModifiedChangedFn SetModifiedChangedHook(ModifiedChangedFn fn) {
  ModifiedChangedFn old = gOnModifiedChanged;
  gOnModifiedChanged = fn;
  return old;
}

int IsModified() { return gModified; }

// The main window's caption shows the modified mark: its owner refreshes it when the flag changes.
void SetModified() {
  if (gModified) return;
  gModified = 1;
  ModifiedChanged();
}

void ClearModified() {
  if (!gModified) return;
  gModified = 0;
  ModifiedChanged();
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
