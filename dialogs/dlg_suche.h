/** @file dlg_suche.h Finding layout texts and elements. */
#pragma once

/** Finds a layout text: 1 asks for it (dialog 18), 2 searches again for the last one. */
void SucheText(int mode);
