/** @file dlg_hst.cpp The stop property dialog. Until it is built it keeps its option. */
#include "dialogs/dlg_hst.h"

namespace {
int gStoreHst = 0;
}

int GetStoreHst() { return gStoreHst; }
void SetStoreHst(int on) { gStoreHst = on ? 1 : 0; }
