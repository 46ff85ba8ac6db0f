/** @file dlg_rp.cpp The Rp point dialog. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_rp.h"

#include "network/rp.h"
#include "views/palette.h"

namespace {
int gDefVar = 0;
}

int GetRpDefVar() { return gDefVar; }
int SetRpDefVar(int v) { return v < 0 || v > 3 ? 1 : (gDefVar = v, 0); }

// Until the dialog is built a new point is of type 31 with the module's defaults.
int EditRp(int x, int y, int z, uint32_t code) {
  if (FindRp(x, y, z)) return 0;
  if (!IsRpSym(code, nullptr, nullptr)) return 1;
  return SetRp(x, y, z, KindDefaultVariant(code), 1u << (code & 7), 31) == 0 ? 0 : 2;
}
