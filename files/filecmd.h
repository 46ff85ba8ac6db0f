/** @file filecmd.h The file-menu commands. */
#pragma once

/** Asks whether to save a modified layout; 0 the user cancelled, else go on. */
int AskSaveChanges();
