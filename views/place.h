/** @file place.h Symbol placement at the cursor, and the classifiers of elevated symbols it needs. */
#pragma once
#include <cstdint>

/**
 * Places the palette symbol of a digit key ('0'..'9', other keys do nothing) at the active window's cursor:
 * the old element's record goes, the new one's is made through its editor, elevated track gets its support
 * below; advance moves the cursor on in the symbol's drawing direction.
 */
void PlaceFromPalette(int key, int advance);
/** Mouse placing: places the palette's selected slot without advancing; the edit windows swallow the click. */
void PlaceSelectedSlot();

/** The element editors placing asks for the new element's record: the element dialogs, which start-up sets. */
struct PlaceEditors {
  int (*hst)(int x, int y, int z, uint32_t code);
  int (*lfst)(int x, int y, int z, uint32_t code);
  int (*tp)(int x, int y, int z, uint32_t code);
  int (*dwx)(int x, int y, int z, uint32_t code);
  int (*prell)(int x, int y, int z, uint32_t code);
  int (*soundP)(int x, int y, int z, uint32_t code);
  int (*sigElem)(int x, int y, int z, uint32_t code);
  int (*wei)(int x, int y, int z, uint32_t newCode, uint32_t oldCode, int part);
  int (*weiMulti)(int x, int y, int z, uint32_t newCode, uint32_t oldCode);
  int (*rp)(int x, int y, int z, uint32_t code);
  int (*depGl)(int x, int y, int z, uint32_t code);
};
/**
 * Replaces the editors (copied; tests script their answers); null: every editor answers as if cancelled, so
 * an element that needs a record is not placed.
 */
void SetPlaceEditors(const PlaceEditors* eds);
/** The editors in force (the cell edit dispatch opens the same ones). */
const PlaceEditors& GetPlaceEditors();

/**
 * What kind of elevated symbol a code is: 1 elevated track, 2 an elevated track end, 3 a graphic symbol
 * whose attribute list has an entry of kind 1 or 2; 0 none (and for every code above 0x7907).
 */
int GetElevClass(uint32_t code);
/** `GetElevClass` of what really stands at a cell: under a train, the code the train covers. */
int GetCellElevClass(int x, int y, int z);
/** 1 a support symbol of elevated track, 2 a graphic symbol with an attribute entry of kind 3; else 0. */
int IsElevCompanion(uint32_t code);
/** The support symbol that belongs under an elevated symbol; 0xC000 when there is none. */
uint32_t ElevCompanionCode(uint32_t code);

/**
 * Stores a symbol code in a cell, grows the layout extent by it and marks the layout changed; redraw
 * repaints the cell and its neighbours. 1 stored or nothing to do (code 0xC000), 0 the raster refused it.
 */
int SetCellSym(int x, int y, int z, int redraw, uint32_t code);
/**
 * Empties a cell (with its animation); the layout extent is recomputed when the cell lay on its border.
 * Nothing happens when the raster is empty.
 */
void ClearCellSym(int x, int y, int z, int redraw);
/**
 * The direction the cursor moves on after placing a code: 0 up, 1 down, 2 left, 3 right, 4 right and
 * down, 5 left and up, 6 left and down, 7 right and up; by the placement scheme of `GetSymCatMode`.
 */
int GetPlaceDir(uint32_t code);
