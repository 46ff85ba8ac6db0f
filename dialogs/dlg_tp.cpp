/** @file dlg_tp.cpp The Tp point dialog. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_tp.h"

namespace {
int gDefVar = 2;
}

int GetTpDefVar() { return gDefVar; }
int SetTpDefVar(int v) { return v < 0 || v > 18 ? 1 : (gDefVar = v, 0); }
