/**
 * @file edflags.cpp Editor flags. The caption refresh on a change of the modified flag and the clock
 * repaint on a change of the run mode join when the windows that show them exist.
 */
#include "views/edflags.h"

namespace {

int gModified = 0;
int gRunning = 0;

}  // namespace

int IsModified() { return gModified; }

void SetModified() { gModified = 1; }

void ClearModified() { gModified = 0; }

void SetRunMode(int mode) {
  switch (mode) {
    case 0: gRunning = !gRunning; break;
    case 1: gRunning = 0; break;
    case 2: gRunning = 1; break;
    default: break;
  }
}

int GetRunMode() { return gRunning; }
