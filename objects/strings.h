/**
 * @file strings.h Layout texts: runs of text cells on one row, four characters a cell, one record per
 * run in (y, x, descending z) order in a list and in 256 buckets by y; their chunk "ZKTN", their section
 * "STRING_A" and their block hooks.
 */
#pragma once
#include <cstdint>

/** The default style words of a cell: default text colour, no background, frame in the text colour. */
const uint32_t STRING_STYLE_DEFAULT = 0x80000001;
/** Style 3 for no frame. */
const uint32_t STRING_NO_FRAME = 0x80000100;
/** Most characters of one text: it may not reach past x 65535. */
const int STRING_CHARS_MAX = 65536 * 4;

/** Flags of a `StringCell`. */
enum StringCellFlags {
  SCELL_FIRST = 1,  // the first cell of its text
  SCELL_LAST = 2,   // the last cell of its text
};

/** One cell as it is exchanged: four characters (a 0 ends the cell early) and the style words of its text. */
struct StringCell {
  wchar_t ch[5];
  uint32_t style1, style2, style3;
  int flags;  // StringCellFlags
  int count;  // characters 0..4
};

/** Results of `SetStringCell`. */
enum StringSetResult {
  SSET_CHANGED = 0,   // an existing text changed
  SSET_CREATED = 1,   // a text created, extended or joined
  SSET_REMOVED = 2,   // a cell removed
  SSET_RANGE = 3,     // position outside x, y 0..65535 or z -4..0
  SSET_NONE = 5,      // nothing to remove
  SSET_NOMEM = 11,    // out of memory
};

/** Empties the buckets; 0. */
int StringInit();
/** Frees every text. */
void StringExit();
/** Frees every text: list empty, count 0, buckets empty. */
void StringClear();

/** Writes one cell, removing, joining, splitting or changing texts as needed; a `StringSetResult`. */
int SetStringCell(int x, int y, int z, const StringCell* cell);
/** 0 and the cell (its characters, count, flags, style words); 1 when no text covers it. */
int GetStringCell(int x, int y, int z, StringCell* cell);
/** 1 when a text covers the cell; offset (may be null) gets 4 * (x - the text's x). */
int FindStringAt(int x, int y, int z, int* offset);
/** 1 when a text covers the cell. */
int IsStringAt(int x, int y, int z);
/** Number of texts. */
int GetStringCount();
/** 0 and the bounding box of every text cell; 1 when there is none. */
int GetStringExtent(int* minX, int* minY, int* minZ, int* maxZ, int* maxY, int* maxX);
/**
 * The next place after (x, y, z) where text (minLen characters compared, `StrStr2` flags) occurs:
 * 0 and its cell, 1 none.
 */
int FindNextStringText(int x, int y, int z, int flags, int minLen, const wchar_t* text, int* outZ, int* outY,
                       int* outX);

/** Chunk "ZKTN"; 0 or the first stream error. */
int SaveStrings();
/** Reads the chunk "ZKTN" of file version fv; 0, 1 short read, 3 tag or value, 4 out of memory. */
int LoadStrings(uint16_t fv);
/** The save's check of every layout text: 0, or the code the reader would answer with *rec its place. */
int CheckStringRecords(int* rec);
/** Section "STRING_A" of the text cells inside the box; 0 or the line error. */
int ExportStrings(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads section "STRING_A" moved by the offset; 0, 1 a cell ran out of memory, 2 format error. */
int ImportStrings(int dx, int dy, int dz);
/** Moves the cells inside the box; 1 when a cell could not be stored, else 0. */
int MoveStringBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/** Maps each text with a cell inside the box through the block stretch by its middle cell; 1 on lack of memory. */
int StretchStringBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Deletes the cells inside the box; 1 when a cell outside could not be stored again, else 0. */
int DelStringBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** 2 when a text cell inside the source box lies outside the target box, else 1 when one lies inside it, else 0. */
int TestStringBlock(int sx1, int sy1, int sz1, int sx2, int sy2, int sz2, int tx1, int ty1, int tz1, int tx2,
                    int ty2, int tz2);
