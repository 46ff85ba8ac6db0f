/** @file dlg_tp.cpp The Tp point dialog. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_tp.h"

#include "objects/tp.h"
#include "views/palette.h"

namespace {
int gDefVar = 2;
}

int GetTpDefVar() { return gDefVar; }
int SetTpDefVar(int v) { return v < 0 || v > 18 ? 1 : (gDefVar = v, 0); }

// Until the dialog is built a new position becomes a Tp of its own with a generated name.
int EditTp(int x, int y, int z, uint32_t code) {
  if (GetTpPosRec(x, y, z)) return 2;
  wchar_t name[TP_NAME_MAX + 1];
  if (!IsTpSym(code, nullptr, nullptr) || MakeTpName(name)) return 1;
  TpDat d{};
  d.name = name;
  d.form = KindDefaultVariant(code);
  d.dirs = 1u << (code & 7);
  return SetTpDat(x, y, z, &d) == 0 ? 2 : 1;
}
