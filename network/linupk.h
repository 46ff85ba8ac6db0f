/** @file linupk.h Line and depot-track references in line conditions, older list forms, depot-track pair lists. */
#pragma once
#include <cstdint>

// Lists are changed in place; the caller stores the returned length.

/** 1 when some entry names the line among its line ids or as its next line; 0 otherwise (always for line 0). */
int LinCondHasLin(const uint32_t* list, int len, uint32_t lin);
/**
 * Removes the line from every entry (an entry left with no line, or whose next line it also is, goes); a next-line
 * part naming it goes too, or, with dropNextLin 1 and no other action, its whole entry. Returns the new length.
 */
int LinCondDelLin(uint32_t* list, int len, uint32_t lin, int dropNextLin);
/** Points timed groups and depot settings naming the depot track (any track for 0) to depot 0, track 0. */
int LinCondDelDepGl(uint32_t* list, int len, uint32_t depot, uint32_t track);
/** Renumbers the depot track old to new in timed groups and depot settings. */
void LinCondRenDepGl(uint32_t* list, int len, uint32_t depot, uint32_t newTrack, uint32_t oldTrack);
/**
 * Copies the list into target (1500 words) adding newLin after the first srcLin of every entry that names it:
 * 0 done; -1 len below 1 or newLin 0 (a plain copy); -2 no entry could take it; -3 some could not.
 */
int LinCondCopyLin(const uint32_t* src, int len, uint32_t* target, int* newLen, uint32_t newLin, uint32_t srcLin);

/** index + 2. */
int DepGlPairEnd(const uint32_t* list, int index);
/** Index of pair n: 2n. */
int DepGlPairIndex(const uint32_t* list, int n);
/** 1 when a pair has the depot and the track (track 0 on either side matches every track), else 0. */
int DepGlListHas(const uint32_t* list, int len, uint32_t depot, uint32_t track);
/** Removes the pairs of the depot with that track (every track for 0); returns the new length. */
int DepGlListDel(uint32_t* list, int len, uint32_t depot, uint32_t track);
/** Pairs (depot, old track) become (depot, new track). */
void DepGlListRenum(uint32_t* list, int len, uint32_t depot, uint32_t newTrack, uint32_t oldTrack);
/** The u16 pair list of old files as u32 pairs (depot, 0); returns the u32 word count (-1 for bad input). */
int DepGlListFrom16(const uint16_t* list, int count, uint32_t* target);

/**
 * Oldest list form to the u16 form with a flags word per entry, in place; the buffer must hold twice the count.
 * Returns the new word count, -1 when an entry runs past the end.
 */
int UpgradeLinCond16(uint16_t* list, int count);
/** Size in u16 words of the u16-form entry at entry. */
int LinCond16EntrySize(const uint16_t* entry);
/** index + the size of the u16-form entry there. */
int LinCond16EntryEnd(const uint16_t* list, int index);
/**
 * The u16 form to the first u32 form (two-word time windows) in target (1500 words). Returns the u32 word
 * count; -1 when it would exceed 1500 words, -2 when an entry runs past the end.
 */
int ConvertLinCond(const uint16_t* list, int count, uint32_t* target);
/**
 * The first u32 form to the current one in place (repetition words, keyword numbers); with addNumber every
 * entry gets the number part 0x200003E7. Returns the new count; -1 beyond 1500 words; -2 a bad list.
 */
int UpgradeLinCondTimes(uint32_t* list, int count, int addNumber);
/** The keyword numbers of 0x3856 files (-2, -3) to the current codes, in place; the end index, -2 bad list. */
int UpgradeLinCondOld(uint32_t* list, int count);
