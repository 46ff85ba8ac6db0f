/** @file upgcode.h Cell-code upgrade chain: old numberings of cell codes brought to the current one. */
#pragma once
#include <cstdint>

/**
 * Reads the next cell word of an old raster form and converts it from the numbering of file version fv;
 * fv 0 resets the reader and reads nothing. 0 and the word, the stream error, or 3 for files from
 * 0x3853 on (they store current codes).
 */
int UpgCellCode(uint16_t* word, uint16_t fv);
/** A cell code of the numbering of file version fv (below 0x3853) in the current numbering. */
uint16_t UpgOldCode(uint16_t code, uint16_t fv);
/** A code saved under a train in a file of version fv: the steps of 0x3505, 0x3750, 0x3752, 0x3835 and 0x383F. */
uint16_t UpgOldZugCode(uint16_t code, uint16_t fv);

/** Converts a code from the numbering before 0x3505. */
uint16_t UpgCode3505(uint16_t code);
/** Converts a code from the numbering before 0x3750. */
uint16_t UpgCode3750(uint16_t code);
/** Converts a code from the numbering before 0x3752. */
uint16_t UpgCode3752(uint16_t code);
/** Converts a code from the numbering before 0x3835. */
uint16_t UpgCode3835(uint16_t code);
/** Converts a code from the numbering before 0x3839. */
uint16_t UpgCode3839(uint16_t code);
/** Converts a code from the numbering before 0x383F; acts only for files from 0x380A on. */
uint16_t UpgCode383F(uint16_t code, uint16_t fv);
/** Converts a code from the numbering before 0x3845 (user symbols in banks of 90). */
uint16_t UpgCode3845(uint16_t code, uint16_t fv);
