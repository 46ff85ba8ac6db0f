/** @file dlg_opt.cpp The option dialogs. */
#include "dialogs/dlg_opt.h"

// The dialogs join with the other option dialogs.
void EditDateiOpt(HWND parent) { (void)parent; }
