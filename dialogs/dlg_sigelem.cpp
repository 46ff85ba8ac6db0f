/** @file dlg_sigelem.cpp The signal element dialogs. Until they are built they keep their option. */
#include "dialogs/dlg_sigelem.h"

namespace {
int gStoreSigA = 0;
}

int GetStoreSigA() { return gStoreSigA; }
void SetStoreSigA(int on) { gStoreSigA = on ? 1 : 0; }
