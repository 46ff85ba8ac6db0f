/** @file filecmd.cpp The file-menu commands. Until they are built, closing never asks to save. */
#include "files/filecmd.h"

int AskSaveChanges() { return 1; }
