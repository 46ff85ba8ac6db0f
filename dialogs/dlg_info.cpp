/** @file dlg_info.cpp The info-text dialog. Stand-in until the info-text dialog replaces this file: nothing is shown. */
#include "dialogs/dlg_info.h"

int EditInfoAtPos(int, int, int, int) { return 0; }
