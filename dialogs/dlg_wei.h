/** @file dlg_wei.h The switch dialogs: the type chooser, number and variant, the parts of a multi-part switch. */
#pragma once
#include <windows.h>

#include <cstdint>

/** The default variant of new switches (options key BauformWei, 0..2). */
int GetWeiDefVar();
/** 0 stored; 1 outside 0..2, nothing stored. */
int SetWeiDefVar(int v);

/** Characters of the switch number text that dialogs 31, 38 and 46 share, terminator included. */
const int WEI_NR_TEXT_CAP = 7;
/** The shared switch number text (WEI_NR_TEXT_CAP characters). */
wchar_t* WeiNrText();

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

/**
 * Dialog 30: the type of the switch with the directions dirs[4] (entry, branches 1..3). On entry the variant
 * becomes the switch's (old type not 0) or the default; the number is the one shown. The type chosen (1, 2,
 * 3, 4, 21, 11, 12, 14, 15), 0 for Cancel.
 */
int ChooseWeiTyp(int x, int y, int z, int* variant, const uint32_t* dirs, int32_t* nr, int oldTyp, uint32_t code);
/** Dialog 31: number and variant of the switch of code; OK stores both into the arguments (0), Cancel 1. */
int EditWeiNrVar(int x, int y, int z, int* variant, int32_t* nr, uint32_t code);
/** Dialog 30's procedure: the engine's, with the dice drawn into static 280. */
INT_PTR CALLBACK DlgF_EditWeiTyp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Draws the two dice into the rectangle (the client area of static 280). */
void DrawWeiTypDice(HDC dc, const RECT* r);

/** How the switch dialogs create a switch (tests put a failing one in); returns the former. Null: `AddWei`. */
typedef int (*WeiAddFn)(int x, int y, int z, uint32_t pos, uint32_t ri0, uint32_t ri1, uint32_t ri2, uint32_t ri3,
                        int32_t nr, int typ, int part);
WeiAddFn SetWeiAdder(WeiAddFn fn);
