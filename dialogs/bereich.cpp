/** @file bereich.cpp Region commands. Until the region dialogs are built, they change nothing. */
#include "dialogs/bereich.h"

void MoveBereichCmd(int) {}
void CopyBereichCmd() {}
