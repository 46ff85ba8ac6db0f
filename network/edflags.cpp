/** @file edflags.cpp Editor flags. */
#include "network/edflags.h"
#include "platform/hookwire.h"

namespace {

// Holds the editor's flags and tells the owners of two hooks when the modified flag or the run
// mode really changes. Setting a flag to the value it already has calls no hook. The new value is
// stored before the hook runs, so a hook that asks for it gets the new state.
int gModified = 0;
int gRunning = 0;
int gSymCatMode = 0;
int gConfirm = 1;
int gPlaceUnderZug = 0;
int gDamaged = 0;
ModifiedChangedFn gOnModifiedChanged = nullptr;
RunModeChangedFn gOnRunModeChanged = nullptr;

void ModifiedChanged() {
  if (gOnModifiedChanged) gOnModifiedChanged();
}

}  // namespace

ModifiedChangedFn SetModifiedChangedHook(ModifiedChangedFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  ModifiedChangedFn old = gOnModifiedChanged;
  gOnModifiedChanged = fn;
  return old;
}

RunModeChangedFn SetRunModeChangedHook(RunModeChangedFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  RunModeChangedFn old = gOnRunModeChanged;
  gOnRunModeChanged = fn;
  return old;
}

int IsModified() { return gModified; }
int IsNetDamaged() { return gDamaged; }
void SetNetDamaged(int on) { gDamaged = on ? 1 : 0; }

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
  int run;
  switch (mode) {
    case 0: run = !gRunning; break;
    case 1: run = 0; break;
    case 2: run = 1; break;
    // An unknown mode leaves the run state alone.
    default: return;
  }
  if (run == gRunning) return;
  gRunning = run;
  if (gOnRunModeChanged) gOnRunModeChanged(run);
}

int GetRunMode() { return gRunning; }

int SwapRunFlag(int running) {
  int old = gRunning;
  // Kept to 0 or 1, because SetRunMode compares and toggles the flag as such. The run-mode hook is
  // not called here.
  gRunning = running ? 1 : 0;
  return old;
}

int GetSymCatMode() { return gSymCatMode; }
// Stored as given, not reduced to 0 or 1.
void SetSymCatMode(int v) { gSymCatMode = v; }

int GetPlaceUnderZug() { return gPlaceUnderZug; }
void SetPlaceUnderZug(int on) { gPlaceUnderZug = on ? 1 : 0; }

// Any op other than 1 or 2 only asks for the state.
int ConfirmMode(int op) {
  if (op == 1) gConfirm = 1;
  else if (op == 2) gConfirm = 0;
  return gConfirm ? 1 : 2;
}
