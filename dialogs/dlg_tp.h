/** @file dlg_tp.h The Tp point dialog. */
#pragma once
#include <cstdint>

/** The value of new Tp points (options key BauformTp, 0..18). */
int GetTpDefVar();
/** 0 stored; 1 outside 0..18, nothing stored. */
int SetTpDefVar(int v);

/** Edits the Tp position of a cell with a Tp symbol code: 2 the position was stored, 1 otherwise. */
int EditTp(int x, int y, int z, uint32_t code);
