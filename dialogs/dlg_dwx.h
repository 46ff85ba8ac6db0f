/** @file dlg_dwx.h The Dwx point dialog. */
#pragma once
#include <cstdint>

/** The value of new Dwx points (options key BauformDwx, 0..1). */
int GetDwxDefVar();
/** 0 stored; 1 outside 0..1, nothing stored. */
int SetDwxDefVar(int v);

/** Edits the Dwx point of a cell with a Dwx symbol code: 2 the point was stored, 1 otherwise. */
int EditDwx(int x, int y, int z, uint32_t code);
