/** @file dlg_wei.h The switch dialogs. */
#pragma once
#include <cstdint>

/** The default variant of new switches (options key BauformWei, 0..2). */
int GetWeiDefVar();
/** 0 stored; 1 outside 0..2, nothing stored. */
int SetWeiDefVar(int v);

/**
 * Edits the switch (part 0) or one part (1..4) of a cell where the new code replaces the old one: 0 nothing
 * to place (no switch was there and none was made), 1 leave the cell as it was, 2 put the new code into the
 * cell, 3 empty the cell (its switch records were removed).
 */
int EditWei(int x, int y, int z, uint32_t newCode, uint32_t oldCode, int part);
/**
 * The same for a symbol of two or four parts: 0 not such a symbol, or stopped before anything was deleted;
 * 1 stopped after switch records of the cell were deleted (the caller empties the cell); 2 done.
 */
int EditWeiMulti(int x, int y, int z, uint32_t newCode, uint32_t oldCode);
