/**
 * @file lfst.h Slow-speed spots: per cell the speed a train may run from there on, one value or tables by
 * kind and category, limited to or sparing the trains a line condition selects; the store, the train
 * query, the "LFST" chunk and the line hooks.
 */
#pragma once
#include <cstdint>

/** Limits of the store. */
enum : int {
  LFST_MAX = 90000,  // spots
  LFST_CATS = 10,    // categories per table
};

/** Flags of a spot. */
enum : uint32_t {
  LFSTF_C_DEPART = 0x01,  // state 0x0400 and 0x8000: table C
  LFSTF_C_DEPOT = 0x02,   // state 0x0001 and 0x8000: table C
  LFSTF_ALT_SIGN = 0x04,  // drawn in the substitute form unless the display option is on
  LFSTF_SELECT = 0x08,    // the condition selects the trains that are affected
  LFSTF_EXEMPT = 0x10,    // the condition spares the trains it matches
  LFSTF_SINGLE = 0x20,    // one value for every train
};

//--- Protocol steps

int LfstInit();
void LfstExit();
void LfstClear();
/** Chunk "LFST"; 0 or the first stream error. */
int SaveLfst();
/**
 * Reads the chunk in the form of file version fv; 0, 1..2 stream, 3 tag or a damaged count, 4 a spot not
 * stored. Before 0x3808 the forms come from the cells, and a spot on a cell without a slow-speed symbol
 * is dropped.
 */
int LoadLfst(uint16_t fv);
/** The save's check of every spot: 0, or the code the reader would answer with *rec the spot's place. */
int CheckLfstRecords(int* rec);
int FindNextLfstByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                      int* z);
int CountLfstLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** 0; 1 some list could not be grown. */
int CopyLfstLin(int srcLin, int newLin);
void DelLfstLins(int lin);

//--- Store

int GetLfstCount();
/** 1 for a slow-speed symbol; the form range into lo, hi when given. */
int IsLfstSym(uint32_t code, int* lo, int* hi);
/** 1 when a spot is at the cell, else 0 (its flags may have bit 31, which `GetLfst` gives as negative). */
int HasLfst(int x, int y, int z);
/**
 * The spot's flags, -1 when none; the outs that are given: the condition (cond has room for 1500 words),
 * table A's first value, the direction mask.
 */
int GetLfst(int x, int y, int z, int* condLen, uint32_t* cond, int32_t* first, uint32_t* dirs);
/**
 * The 30 speeds (thousandths) by train kind 1..3 and category 1..10 as a train reads them, whatever directions
 * the spot serves: with flag 0x20 its one value everywhere; 0, 1 no spot.
 */
int GetLfstTab(int x, int y, int z, int32_t tab[3][LFST_CATS]);
/** The form, or 100 + (form & 1) for flag 0x04 unless trueForm or the display option; 0 when none. */
int GetLfstKind(int x, int y, int z, int trueForm);
/** 0; 1 no spot. */
int SetLfstKind(int x, int y, int z, int form);
/**
 * Stores a spot without looking at the cell (tables of LFST_CATS values; B and C may be null with flag
 * 0x20); 0, 1 store full, out of memory or a condition longer than 1500 words.
 */
int CreateLfst(int x, int y, int z, int condLen, const uint32_t* cond, int32_t form, uint32_t dirs, uint32_t flags,
               const int32_t* tabC, const int32_t* tabB, const int32_t* tabA);
/** Replaces the spot at the cell (`CreateLfst`'s codes) and marks the layout modified. */
int SetLfst(int x, int y, int z, int condLen, const uint32_t* cond, int32_t form, uint32_t dirs, uint32_t flags,
            const int32_t* tabC, const int32_t* tabB, const int32_t* tabA);
/** 0 deleted; 1 none. */
int DelLfst(int x, int y, int z);
/**
 * Changes the forms of the spots in the box whose symbol matches (class mask, or with 0 the code's groups);
 * the number changed, -1 for a code above 0x3907 without a class mask.
 */
int ReplaceLfstForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                     uint32_t classMask, int32_t fromForm, int32_t toForm);

//--- Old layouts

/**
 * The slow-speed cell of an old layout at (x, y) on the ground level: the symbol (176..183, with create
 * the old 184..191) becomes the current slow-speed symbol of its direction; with create the cell gets a
 * default spot. The form; -1 no such symbol, -2 an empty cell under a train, -3 the spot not stored.
 */
int ConvLfstCell(int x, int y, int create);
/** After loading a file before 0x3808: `ConvLfstCell` with create over the raster; the count, -1 a spot not stored. */
int ReplLafa();

//--- Simulation

/** What the train engine hands in about a train; lin or number 0: no condition check. */
struct LfstZug {
  uint32_t lin, number, state, kind, category;
  uint32_t stateB, fzgFlags, length, count;
};

/** The speed limit for a train entering in direction bit dir (0 lifts it); -1 no spot, -2 other direction, -3 not affected. */
int32_t CheckLfstForZug(int x, int y, int z, uint32_t dir, const LfstZug* t);

//--- Block text, block hooks and list

/** Section "LFST_A" of the spots inside the box; 0 or the clipboard line error. */
int ExportLfst(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads the section back shifted by the offset; 0, 1 some spot not stored (its cell emptied), 2 format error. */
int ImportLfst(int dx, int dy, int dz);
int MoveLfstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchLfstBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelLfstBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** The slow-speed part of the list export (with info, each cell's info text); 0 or the first write error. */
int ListLfst(int info);
