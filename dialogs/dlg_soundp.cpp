/** @file dlg_soundp.cpp The sound point dialog. Until it is built, a new sound point gets the dialog's defaults. */
#include "dialogs/dlg_soundp.h"

#include "objects/soundp.h"
#include "views/palette.h"

// A new point plays the train's first running sound, as the dialog's first choice.
int EditSoundP(int x, int y, int z, uint32_t code) {
  if (FindSoundP(x, y, z)) return 1;
  if (!IsSoundPSym(code, nullptr, nullptr)) return 0;
  return SetSoundP(x, y, z, 0, nullptr, KindDefaultVariant(code), 1u << (code & 7), SPF_FIRST) == 0 ? 1 : 0;
}
