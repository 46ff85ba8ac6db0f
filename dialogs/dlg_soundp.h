/** @file dlg_soundp.h The sound point dialog. */
#pragma once
#include <cstdint>

/** Edits the sound point of a cell with a sound-point symbol code: 1 it stands afterwards, 0 otherwise. */
int EditSoundP(int x, int y, int z, uint32_t code);
