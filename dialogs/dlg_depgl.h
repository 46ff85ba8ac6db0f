/** @file dlg_depgl.h The depot track dialog. */
#pragma once
#include <cstdint>

/** Creates or edits the depot track of a cell: 1 the track stands (or was changed), 0 cancelled. */
int EditDepGl(int x, int y, int z, uint32_t code);
