/** @file dlg_netz.cpp The layout scale and raster grid dialog. */
#include "dialogs/dlg_netz.h"

// The dialog itself joins with the clock and scale dialogs.
void EditNetzParam() {}
