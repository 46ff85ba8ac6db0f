/** @file dlg_prell.h The buffer stop dialog. */
#pragma once
#include <cstdint>

/** Edits the buffer stop of a cell with a buffer-stop symbol code: 1 it stands afterwards, 0 otherwise. */
int EditPrell(int x, int y, int z, uint32_t code);
