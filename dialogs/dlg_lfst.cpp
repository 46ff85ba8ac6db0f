/** @file dlg_lfst.cpp The slow-speed spot dialog. Until it is built, a new spot gets the dialog's defaults. */
#include "dialogs/dlg_lfst.h"

#include "objects/lfst.h"
#include "views/palette.h"

// One value for every train; 0 lifts no limit until the user sets one.
int EditLfst(int x, int y, int z, uint32_t code) {
  if (GetLfst(x, y, z, nullptr, nullptr, nullptr, nullptr) >= 0) return 1;
  if (!IsLfstSym(code, nullptr, nullptr)) return 0;
  const int32_t speeds[LFST_CATS] = {};
  return SetLfst(x, y, z, 0, nullptr, KindDefaultVariant(code), 1u << (code & 7), LFSTF_SINGLE, nullptr, nullptr,
                 speeds) == 0 ? 1 : 0;
}
