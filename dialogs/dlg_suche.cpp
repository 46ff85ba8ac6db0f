/** @file dlg_suche.cpp Finding layout texts and elements. Until the search dialogs are built, nothing is found. */
#include "dialogs/dlg_suche.h"

void SucheText(int) {}
