/** @file dlg_rp.h The Rp point dialog. */
#pragma once
#include <cstdint>

/** The default variant of new Rp points (options key BauformRp, 0..3). */
int GetRpDefVar();
/** 0 stored; 1 outside 0..3, nothing stored. */
int SetRpDefVar(int v);

/** Edits the Rp point of a cell with an Rp symbol code: 0 written, 1 cancelled, 2 the point could not be stored. */
int EditRp(int x, int y, int z, uint32_t code);
