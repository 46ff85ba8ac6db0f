/** @file zug.h Train-module services the layout modules ask for (answers without trains until trains exist). */
#pragma once
#include <cstdint>

/**
 * Four counts for one line: trains homed on it, of those the ones standing in a depot on it, trains of other
 * lines now running on it, and trains homed on it now running on another line.
 */
void CountLinZug(uint32_t lin, uint32_t* homed, uint32_t* homedInDepot, uint32_t* foreignOnLine,
                 uint32_t* homedElsewhere);
/**
 * Adds, for every train wholly inside the box, one to the counter of its home line and of its current line
 * when that differs; -1 for n below 1 or a missing array, else 0.
 */
int CountLinZugBox(const int* lins, int n, int* counts, int x1, int y1, int z1, int x2, int y2, int z2);
/** Re-sorts the train list by the line table's order of home lines, then by number. */
void SortZugList();
/** Does nothing: called for a new layout and after a line was renamed or moved. */
void ZugNopHook();
/** Category and kind of an old train type value (files before lists were stored as u32). */
void OldKindBits(uint32_t bits, uint32_t* category, uint32_t* kind);

/** The letter of a train kind 1..3 (first character of its language text); '*' for 0, '?' for any other value. */
wchar_t ZugArtChar(uint32_t kind);
/** The letter of a train category 1..10 (first character of its language text); '*' for 0, '?' for any other value. */
wchar_t ZugKatChar(uint32_t category);

/** Refreshes the train cell pointers into the raster. */
void StampZugMarks(int stamp);

/** Stores the code under the train that stands on the cell (and redraws it); nothing where no train stands. */
void SetZugCellCode(int x, int y, int z, uint16_t code);

/** Releases the reservations of every train ahead inside the box (nothing until trains exist). */
void ZugFreeAheadInBlock(int x1, int y1, int z1, int x2, int y2, int z2);
