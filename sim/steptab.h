/** @file steptab.h The step table of the cell walk and the map of cell kinds to its rows (fixed data). */
#pragma once
#include <cstdint>

/** Rows of the step table. */
const int STEP_ROWS = 260;
/** Kinds a cell code can have (its low 9 bits). */
const int STEP_KINDS = 512;

/**
 * The step table: per row eight entries, one per direction of entry in the column order W, E, N, S, NW,
 * SW, NE, SE. Bits 0..7 the leaving direction index (8 keep, 9 no way), bits 8..14 the behaviour, bit 15
 * a reservation point.
 */
extern const uint16_t kStepTab[STEP_ROWS][8];
/** The row of the step table for each cell kind 0..511. */
extern const uint16_t kKindRow[STEP_KINDS];
