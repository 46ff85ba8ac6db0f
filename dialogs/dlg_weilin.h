/**
 * @file dlg_weilin.h The line-condition switch dialog, and the condition texts it shares with the Rp point
 * dialog: the stored lists shown, read, copied and pasted as texts.
 */
#pragma once
#include <cstdint>

/** Characters of a condition text field, terminator included. */
const int COND_TEXT_CAP = 4001;
/** Words of the parse buffer: three line conditions and three depot-track lists of 1500 words each. */
const int COND_PARSE_WORDS = 9000;

/**
 * The lists stored at the cell (the switch part of type 21..23, else the Rp point) as texts: line
 * conditions 1..3, depot-track lists 1..3 (an Rp point fills lists 1 and 2 and its words 1..6, the six
 * values in the order of its record: option word, count, times 1..3, wait). Every pointer may be null.
 * 0, or the number 1..6 of the first list whose text did not fit its field.
 */
int CondListsToTexts(int x, int y, int z, wchar_t* d3, wchar_t* d2, wchar_t* d1, wchar_t* l3, wchar_t* l2,
                     wchar_t* l1, int32_t* w3, int32_t* w5, int32_t* w4, int32_t* w6, int32_t* w2, uint32_t* w1,
                     int part);
/** `CondListsToTexts` with note 828 when a list did not fit; its result. */
int LoadCondTexts(int x, int y, int z, wchar_t* d3, wchar_t* d2, wchar_t* d1, wchar_t* l3, wchar_t* l2, wchar_t* l1,
                  int32_t* w3, int32_t* w5, int32_t* w4, int32_t* w6, int32_t* w2, uint32_t* w1, int part);
/**
 * Reads the texts (null: an empty list; else edit buffers of COND_TEXT_CAP characters, into which a depot
 * track picked for a faulty reference is written back) into buf (COND_PARSE_WORDS) one list after the other: line
 * conditions 1..3, then depot-track lists 1..3. Mode 0 a switch, 1 an Rp point (its second line list is of
 * kind 4; counts 3 and 6 are not written). 0 and the word counts, or the number 1..6 of the first list that
 * failed (its reader showed why).
 */
int ParseCondTexts(int mode, wchar_t* l1, wchar_t* l2, int* c6, int* c5, int* c4, int* c3, int* c2, int* c1,
                   uint32_t* buf, wchar_t* d3, wchar_t* d2, wchar_t* d1, wchar_t* l3);
/** A stored list that stands in for its text: its words are taken as they are (null words: the text is read). */
struct CondKeptList {
  const uint32_t* words = nullptr;
  int len = 0;
};
/**
 * `ParseCondTexts` over texts[6] (line conditions 1..3, then depot-track lists 1..3), each kept list (kept may be
 * null) standing in for its text; counts[6] get the word counts on success. A kept line list that follows a line
 * list read from its text is checked against those before it, as the reader checks a typed one.
 */
int ParseCondTextsKept(int mode, wchar_t* const* texts, const CondKeptList* kept, uint32_t* buf, int* counts);
/**
 * Copies a condition set (data type 5 for switch types 21..23, 6 for Rp types 31, 32; any other type
 * copies nothing): seven lines, a null text leaving its line out. 0 done, 1 failed (reported).
 */
int CopyCondTexts(const wchar_t* l1, const wchar_t* l2, const wchar_t* l3, int type, const wchar_t* d3,
                  const wchar_t* d2, const wchar_t* d1);
/**
 * Pastes a condition set of either data type into the texts (a null text drops its line; in mode 1 texts 3
 * and 6 take 10 and 43 characters, the others 4000); type gets line 7 (0 when no number). 0 done, or the
 * clipboard routines' result.
 */
int PasteCondTexts(wchar_t* l1, wchar_t* l2, wchar_t* l3, int mode, int* type, wchar_t* d3, wchar_t* d2,
                   wchar_t* d1);

/**
 * Places the line-condition switch of symbol code with the directions dirs[4] at (x, y, z, part), in the
 * variant, with the number (below 1: a new one). 0 written, 1 cancelled with the cell as before, 2 the
 * switch could not be created.
 */
int EditWeiLinCond(int x, int y, int z, int variant, const uint32_t* dirs, int32_t nr, uint32_t code, int part);

/** How the dialog stores the lists (tests put a failing one in); returns the former. Null: `SetWeiLinLists`. */
typedef int (*WeiLinListsFn)(int x, int y, int z, int part, const uint32_t* const* lists, const int* lens);
WeiLinListsFn SetWeiLinListsWriter(WeiLinListsFn fn);
