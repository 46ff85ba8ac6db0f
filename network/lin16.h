/**
 * @file lin16.h The line-condition and depot-track lists of switches and Rp points as files before 0x3835
 * kept them (16-bit words): read entry by entry, then converted to the u32 form of the current program.
 */
#pragma once
#include <cstdint>

/** At most this many 16-bit words are collected per record; a longer list is a damaged file. */
const int LIN16_WORDS_MAX = 2400;

/** The collected words of one record: line entries first, then two words per depot-track pair. */
struct Lin16Lists {
  int e[3];  // entries of line lists 1..3
  int p[3];  // pairs of depot lists 1..3
  int n;     // words collected
  uint16_t w[2 * LIN16_WORDS_MAX + 8];  // room for the oldest entries grown to the two-word form
};

/** Empties the lists. */
void Lin16Clear(Lin16Lists* l);
/** One entry of the oldest form (a word, two more with bit 15, one more with bit 14); 0, 3 too long, or the stream error. */
int ReadLin16Oldest(Lin16Lists* l);
/** One entry of the two-word form; b keeps only the bits of keep (two more words for 0x8000, one for 0x4000). */
int ReadLin16Entry(Lin16Lists* l, uint16_t keep);
/** One depot-track pair (u16 depot, u16 track). */
int ReadLin16Pair(Lin16Lists* l);
/**
 * Oldest entries of the files before 0x3503 (no counts) sorted by their flags: bit 13 depot list 1, bit 12
 * depot list 2, every other one line list lineList (0 or 1); the flags cleared, then all grown to the
 * two-word form. 0; 3 a damaged entry.
 */
int Lin16SortOldest(Lin16Lists* l, int lineList);
/** All oldest entries grown to the two-word form (files 0x3503..0x3759). 0; 3 a damaged entry. */
int Lin16GrowOldest(Lin16Lists* l);
/**
 * The u32 form of the first converter step: three line lists, then three pair lists (len[0..5] in words).
 * 0; 3 counts that do not fit the words, a damaged entry or a list longer than a line condition holds.
 */
int Lin16Convert(const Lin16Lists* l, uint32_t* words, int32_t* len);
/**
 * nLists line lists followed by nLists pair lists (len in words) brought to the current time-window form;
 * list i gets the number part when bit i of addNumber is set (an empty one becomes the entry for any line
 * with the number part). The pairs move behind the grown lists.
 * 0; 4 a list that cannot be brought over.
 */
int UpgradeListTimes(uint32_t* words, int32_t* len, int nLists, unsigned addNumber);

/**
 * A line-condition list of n 16-bit words as files before 0x3835 keep it for Dwx and Tp points, read and
 * brought to the first u32 form (`ConvertLinCond`; with oldest, files before 0x375A, the oldest entries grown
 * first) into out (LINCOND_MAX words) and its length into len. 0; 3 a count no list can have; 4 a list that
 * cannot be converted; or the stream error.
 */
int ReadLinCond16(uint32_t n, int oldest, uint32_t* out, int* len);
/**
 * A list of a file before 0x3857 in the current time-window form, in place (out holds LINCOND_MAX words):
 * the new length, or negative when it cannot be brought over. Lists of newer files are returned as they are.
 */
int UpgradeFileLinCond(uint16_t fv, uint32_t* list, int len);
