/** @file help.cpp The help file. Until its module is built a help request does nothing. */
#include "platform/help.h"

int ShowHilfe(int) { return 0; }
