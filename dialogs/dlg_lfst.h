/** @file dlg_lfst.h The slow-speed spot dialog. */
#pragma once
#include <cstdint>

/** Edits the slow-speed spot of a cell with a slow-speed symbol code: 1 the spot stands afterwards, 0 otherwise. */
int EditLfst(int x, int y, int z, uint32_t code);
