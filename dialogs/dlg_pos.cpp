/**
 * @file dlg_pos.cpp Go to position and the saved positions. Until the list dialog is built, asking for
 * it shows nothing and answers as a cancelled dialog.
 */
#include "dialogs/dlg_pos.h"

int VerwaltePosCmd() { return 1; }
