/** @file dlg_rp.h The Rp point dialog (39) and its parameters (40). */
#pragma once
#include <cstdint>

/** The default variant of new Rp points (options key BauformRp, 0..3). */
int GetRpDefVar();
/** 0 stored; 1 outside 0..3, nothing stored. */
int SetRpDefVar(int v);

/**
 * Edits the Rp point of a cell with an Rp symbol code: 0 written, 1 cancelled (the cell's Rp point as it
 * was), 2 the point could not be stored.
 */
int EditRp(int x, int y, int z, uint32_t code);
/**
 * Dialog 40 on the option word w1 and the five numbers: after OK the new option word (the numbers
 * stored), else w1 with the numbers unchanged.
 */
uint32_t EditRpParam(uint32_t w1, int32_t* w2, int32_t* w6, int32_t* w3, int32_t* w5, int32_t* w4);

/** How the dialog stores values and lists (tests put a failing one in); returns the former. Null: `SetRpData`. */
typedef int (*RpDataFn)(int x, int y, int z, const uint32_t* words, uint32_t flags, int32_t time1, int32_t time3,
                        int32_t time2, int32_t wait, int32_t count, uint32_t action, int d2, int d1, int l2, int l1);
RpDataFn SetRpDataWriter(RpDataFn fn);
