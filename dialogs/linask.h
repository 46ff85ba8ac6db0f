/** @file linask.h The question of the line import: create a line the pasted text names but the layout lacks? */
#pragma once
#include "network/lin.h"  // the answers

/**
 * Asks whether the missing line name is to be created (caption text 12120, the text "%s: %s" of text 12125 and
 * the name, buttons 120 create, 121 create all, 122 skip, 123 skip all). Returns the button, 1 for any other close.
 */
int AskLinImport(const wchar_t* name);
