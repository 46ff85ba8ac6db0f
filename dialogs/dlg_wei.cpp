/** @file dlg_wei.cpp The switch dialogs. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_wei.h"

namespace {
int gDefVar = 0;
}

int GetWeiDefVar() { return gDefVar; }
int SetWeiDefVar(int v) { return v < 0 || v > 2 ? 1 : (gDefVar = v, 0); }
