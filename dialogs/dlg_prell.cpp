/** @file dlg_prell.cpp The buffer stop dialog. Until it is built, a new buffer stop gets the dialog's defaults. */
#include "dialogs/dlg_prell.h"

#include "objects/prell.h"
#include "views/palette.h"

int EditPrell(int x, int y, int z, uint32_t code) {
  if (GetPrellWait(x, y, z) >= 0) return 1;
  if (!IsPrellSym(code, nullptr, nullptr)) return 0;
  return SetPrell(x, y, z, KindDefaultVariant(code), 0) == 0 ? 1 : 0;
}
