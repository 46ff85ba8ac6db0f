/** @file dlg_hst.cpp The stop dialog and the remembered kinds of the four element dialogs (stop, slow-speed spot, sound point, buffer stop). Until the dialog is built, only its remembered variant for new elements is kept here. */
#include "dialogs/dlg_hst.h"

#include "objects/hst.h"
#include "views/palette.h"

namespace {
int gHst = 2, gLfst = 0, gSoundP = 0, gPrell = 0;

int Store(int* to, int v, int hi) {
  if (v < 0 || v > hi) return 1;
  *to = v;
  return 0;
}
}  // namespace

int GetHstDlgVar() { return gHst; }
int SetHstDlgVar(int v) { return Store(&gHst, v, 16); }
int GetLfstDlgVar() { return gLfst; }
int SetLfstDlgVar(int v) { return Store(&gLfst, v, 17); }
int GetSoundPDlgVar() { return gSoundP; }
int SetSoundPDlgVar(int v) { return Store(&gSoundP, v, 13); }
int GetPrellDlgVar() { return gPrell; }
int SetPrellDlgVar(int v) { return Store(&gPrell, v, 11); }

namespace {
int gStoreHst = 0;
}

int GetStoreHst() { return gStoreHst; }
void SetStoreHst(int on) { gStoreHst = on ? 1 : 0; }

// Until the dialog is built a new stop takes the defaults the dialog offers: category 1, the symbol's
// own direction, the remembered kind.
int EditHst(int x, int y, int z, uint32_t code) {
  if (GetHst(x, y, z, nullptr) >= 0) return 1;
  if (!IsHstSym(code, nullptr, nullptr)) return 0;
  return SetHst(x, y, z, 0, nullptr, 0, nullptr, KindDefaultVariant(code), 0, 0, 1u << (code & 7), 0, 1) <= 0 ? 1 : 0;
}
