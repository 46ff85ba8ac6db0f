/** @file chartab.h Character equivalences (zorv.lnx): accented and special characters folded to base letters. */
#pragma once

/**
 * Loads zorv.lnx from the program folder into the character table. 0 loaded; 1 cannot open or no
 * byte-order mark (note box 583); 2 read error, missing end line or out of memory (note box 584).
 * A failed load leaves the table as it was.
 */
int LoadCharTable();
/** As `LoadCharTable` for another file and folder (`DirId`). */
int LoadCharTableFile(const wchar_t* name, int dirId);
/**
 * The base character of ch: upper-cased when upper is non-zero or ch is upper case, else as stored
 * (lower case). A character in no record comes back upper-cased (upper) or unchanged.
 */
wchar_t FoldChar(wchar_t ch, int upper);
/** Frees the character table (part of `TextExit`). */
void CharTableFree();
