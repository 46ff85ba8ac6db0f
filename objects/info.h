/**
 * @file info.h Info texts: one free text per cell, kept in position order (y, x, then descending z) in a
 * list and in 256 buckets by x; their chunk "INFO", their section "INFO_A", their block hooks. Their texts travel
 * in the block text as escaped lines (network/esclines.h).
 */
#pragma once
#include <cstdint>

#include "network/esclines.h"


/** Empties the buckets; 1. */
int InfoInit();
/** Frees every text. */
void InfoExit();
/** Frees every text: count 0, buckets empty. */
void InfoClear();
/** Number of texts; total (may be null) gets the sum of their lengths, the final 0s included. */
int GetInfoAnz(int* total);
/**
 * Prepares the cell's text for n characters (with the 0): an existing text is replaced by a new,
 * uninitialised one; n below 2 deletes it. 0, or 1 out of memory (the old text stays).
 */
int SetInfo(int x, int y, int z, int n);
/** Stores text into the prepared record, cut to its length; a blank text deletes it. 0, or 1 when the cell has no text. */
int PutInfoText(int x, int y, int z, const wchar_t* text);
/** Copies at most n characters of the cell's text into buf (a cut text ends at buf[n - 1] = 0); 0, 1 when none. */
int GetInfoText(int x, int y, int z, int n, wchar_t* buf);
/** Length of the cell's text with its 0; 0 when there is none. Walks one bucket only (the train engine asks at every cell). */
int GetInfoLen(int x, int y, int z);
/**
 * 1 and the position of the first text after (x, y, z) in position order; with wrap the first of all
 * when none follows; with exactly one text, that one. 0 when there is none.
 */
int InfoFindNext(int* x, int* y, int* z, int wrap);
/**
 * 1 and the position of the next text after (x, y, z) that holds pattern (`StrStr2` flags); 0 at the end,
 * when the user aborts, or when fewer than two texts exist and the first tried did not match.
 */
int InfoSearchText(int* x, int* y, int* z, int flags, const wchar_t* pattern);
/** Writes text 3820, the cell's text and CR LF into the open list file; 0 (also with no text) or the stream error. */
int WriteInfoToList(int x, int y, int z);
/** 0 and the bounding box of every text; 1 when there is none. */
int InfoExtent(int* minX, int* minY, int* minZ, int* maxX, int* maxY, int* maxZ);

/** Chunk "INFO" in position order; 0 or the first stream error. */
int SaveInfo();
/** Reads the chunk "INFO" of file version fv; 0, 1 short read, 3 tag or value, 4 length below 2 or no memory. */
int LoadInfo(uint16_t fv);
/** The save's check of every info text: 0, or the code the reader would answer with *rec its place. */
int CheckInfoRecords(int* rec);
/** Section "INFO_A" of the texts inside the box; 0 or the line error. */
int ExportInfo(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads section "INFO_A" moved by the offset; 0, 1 a text could not be stored, 2 read or format error. */
int ImportInfo(int dx, int dy, int dz);
/** Moves the texts inside the box by the offset. */
int MoveInfoBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/** Maps the texts inside the box through the block stretch; a text pushed off the raster is dropped. */
int StretchInfoBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Deletes the texts inside the box. */
int DelInfoBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** 2 when a text inside the source box lies outside the target box, else 1 when one lies inside it, else 0. */
int TestInfoBlock(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2, int ty2,
                  int tz2);
