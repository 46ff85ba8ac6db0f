/** @file celledit.cpp Cell edit dispatch. Until it is built no dialog opens. */
#include "views/celledit.h"

void EditObjAtCursor(int) {}
