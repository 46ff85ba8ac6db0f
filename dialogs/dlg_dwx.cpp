/** @file dlg_dwx.cpp The Dwx point dialog. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_dwx.h"

namespace {
int gDefVar = 0;
}

int GetDwxDefVar() { return gDefVar; }
int SetDwxDefVar(int v) { return v < 0 || v > 1 ? 1 : (gDefVar = v, 0); }
