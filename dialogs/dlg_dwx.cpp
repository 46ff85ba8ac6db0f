/** @file dlg_dwx.cpp The Dwx point dialog. Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_dwx.h"

#include "objects/dwx.h"
#include "views/palette.h"

namespace {
int gDefVar = 0;
}

int GetDwxDefVar() { return gDefVar; }
int SetDwxDefVar(int v) { return v < 0 || v > 1 ? 1 : (gDefVar = v, 0); }

// Until the dialog is built a new point gets a generated name and no rule.
int EditDwx(int x, int y, int z, uint32_t code) {
  if (!IsDwxFree(x, y, z)) return 2;
  wchar_t name[DWX_NAME_MAX + 1];
  if (!IsDwxSym(code, nullptr, nullptr) || NewDwxName(name)) return 1;
  return DwxCreate(x, y, z, KindDefaultVariant(code), 1u << (code & 7), name) == 0 ? 2 : 1;
}
