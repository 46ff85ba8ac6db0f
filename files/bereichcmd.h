/**
 * @file bereichcmd.h Region commands: the marked block (or the whole layout) moved, enlarged, cut,
 * copied, deleted, and a clipboard block pasted, each checked and confirmed before it acts.
 */
#pragma once
#include <cstdint>

/** Menu 319 and the key V: moves the shown block (block 1) or the whole layout (block 0); dialogs 83, 84. */
void MoveBereichCmd(int block);
/** Menu 320: enlarges the shown block (block 1) or the whole layout (block 0) by two ratios; dialogs 85, 86. */
void StretchBereichCmd(int block);
/** Menu 322: copies the shown block to the clipboard. */
void CopyBereichCmd();
/**
 * Menu 508 (context menu "Copy block"): copies the shown block as menu 322 does; with no block shown, the
 * one cell x, y, z at the cursor, the block that "Paste region here" takes.
 */
void CopyMarkedBlock(int x, int y, int z);
/** Menu 321: copies the shown block to the clipboard and deletes it. */
void CutBereichCmd();
/** Menu 324: deletes the shown block after asking. */
void DeleteBereichCmd();
/** Menu 323 (atCursor 0, the target asked in dialog 156) and 509 (atCursor 1, a one-cell block at the cursor). */
void PasteBereichCmd(int atCursor);

/** The enlarge ratios the next dialog 85 shows (x numerator, x denominator, y numerator, y denominator). */
void GetStretchRatios(int* r);
/** Sets them (no checks: the dialog checks what it reads). */
void SetStretchRatios(const int* r);

/** The message of paste warning bit 0..22, 0 outside. */
int PasteWarnMsg(int bit);
/** Shows one note per set warning bit of a paste result, in bit order. */
void ShowPasteWarnings(uint32_t result);
