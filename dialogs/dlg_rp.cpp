/** @file dlg_rp.cpp The Rp point dialog. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_rp.h"

namespace {
int gDefVar = 0;
}

int GetRpDefVar() { return gDefVar; }
int SetRpDefVar(int v) { return v < 0 || v > 3 ? 1 : (gDefVar = v, 0); }
