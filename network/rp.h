/**
 * @file rp.h Rp points: per cell an action word for the movement engine with its parameters, handed to the
 * trains the point's lists select (type 31) or do not exclude (type 32); the store, the train query with
 * its question, the "RNGP" chunk and the line and depot-track hooks.
 */
#pragma once
#include <cstdint>
#include <vector>

/** Limits and values of the store. */
enum : int {
  RP_MAX = 40000,
  RP_SELECTED = 31,   // acts only on selected trains
  RP_ALL = 32,        // acts on every train not excluded
  RP_USER_STOP = 65535,
};

/** Flags of a point. */
enum : uint32_t {
  RPF_MARKER = 0x0001,  // shown in the marker variant unless the display option is on
  RPF_SKIP = 0x4000,    // the next train passes without action
  RPF_FORCE = 0x8000,   // the next train acts whatever the lists say
};

/** The lists of a point, by the number `GetRpData` takes. */
enum { RP_L1 = 1, RP_L2 = 2, RP_D1 = 4, RP_D2 = 5 };

/** One point; its list words L1, L2, D1, D2 in this order. */
struct RpRec {
  RpRec* next;        // creation order
  RpRec* nextBucket;  // bucket x & 15
  int32_t x, y, z;
  int32_t type;       // RP_SELECTED or RP_ALL
  uint32_t dirs;      // directions of travel it acts on
  int32_t kind;       // state of the symbol shown
  uint32_t flags;
  int32_t len[4];     // L1 (exclusions), L2 (selections), D1, D2 (depot-track pairs) in words
  uint32_t action;    // the movement engine's action bits
  int32_t count;      // vehicles for action 0x40; the sign chooses the end
  int32_t time1, time2, time3, wait;
  std::vector<uint32_t> words;
};

//--- Protocol steps

int RpInit();
void RpClear();
void RpExit();
/** Chunk "RNGP" in list order; 0 or the first stream error. */
int SaveRp();
/** Reads the chunk; 0 (also for files without one), 1..2 stream, 3 tag or a damaged value, 4 not stored. */
int LoadRp(uint16_t fv, int trace);
/** The save's check of every point: 0, or the code the reader would answer with *rec the point's place. */
int CheckRpRecords(int* rec);
/** The rows hook: 2 and the cell when found, 0 at the end. */
int FindNextRpByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
int CountRpLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** 0; 1 some list could not be grown. */
int CopyRpLin(int srcLin, int newLin);
void DelRpLins(int lin);
void DelRpDepGl(int dep, int track);
void RenumRpDepGl(int dep, int oldTrack, int newTrack);

//--- Store

int GetRpAnz();
/** The point at the cell, null none. */
RpRec* FindRp(int x, int y, int z);
/** 1 for an Rp symbol; the kind range into lo, hi when given. */
int IsRpSym(uint32_t code, int* lo, int* hi);
/** The kind; without raw, 100 + (kind & 1) for flag 0x1 unless the display option is on; 0 none. */
int GetRpKind(int x, int y, int z, int raw);
/** 0; 1 no point. */
int SetRpKind(int x, int y, int z, int kind);
/** x -1 first, -2 next, else the point at the cell; out flags and dirs may be null. The type, 0 when no (more) point. */
int IterRp(int* x, int* y, int* z, uint32_t* flags, uint32_t* dirs);
/** 1 deleted (layout marked modified); 0 none. */
int DelRpAt(int x, int y, int z);
/**
 * The rule for an Rp point wherever it comes from (the layout file, a block text): 0 it may be stored;
 * 3 a type other than 31 or 32, a list longer than 1500 words, or a line list that is no sound line
 * condition. lens: L1, L2, D1, D2; words: their words in that order.
 */
int CheckRpRec(int type, const int* lens, const uint32_t* words);
/** Replaces the point at the cell by a new one with defaults; 0, 1 store full or out of memory. */
int SetRp(int x, int y, int z, int kind, uint32_t dirs, int type);
/**
 * Sets the values and the lists (words: L1 + L2 + D1 + D2 in that order); 0; 1 a list longer than
 * 1500 words or out of memory (the point stays as it was); 2 no point; 3 type not 31 or 32.
 */
int SetRpData(int x, int y, int z, const uint32_t* words, uint32_t flags, int32_t time1, int32_t time3, int32_t time2,
              int32_t wait, int32_t count, uint32_t action, int d2, int d1, int l2, int l1);
/** The length of list which (RP_L1..RP_D2) and the values, given whenever the point exists; 0 none. */
int GetRpData(int x, int y, int z, int32_t* time1, int32_t* time3, int32_t* time2, int32_t* wait, int32_t* count,
              uint32_t* action, const uint32_t** list, int which);
/**
 * Gives the points in the box of kind oldKind (and, without keep, oldKind ^ 1) whose symbol matches (class
 * mask, or with 0 the code's variant) and whose direction is in dirMask the new kind; the number changed,
 * -1 for a code above 14599 without a class mask.
 */
int SetRpKindInBlock(int x1, int y1, int z1, int x2, int y2, int z2, int oldKind, int newKind, int keep,
                     uint32_t dirMask, uint32_t code, uint32_t classMask);

//--- Simulation

/** What a point reads of a train. */
struct RpZug {
  uint32_t state;      // state word A: 0x1 heading for its destination depot, 0x200 manual control
  uint32_t stateB;     // 0x4 keeps the train together
  uint32_t homeLine, lin, number;
  uint32_t kind, category, fzgFlags, length, count;
  uint32_t destDepot, destTrack;
};

/**
 * A train stepping onto the cell in direction bit dir: the action word | 1 when the point acts, 0 when not,
 * RP_USER_STOP when the user stopped the simulation; the outs as the action needs them.
 */
uint32_t RpEval(const RpZug* t, int x, int y, uint32_t dir, int z, uint32_t* lin, uint32_t* number, int32_t* count,
                int32_t* time2, int32_t* time3, int32_t* time1, int32_t* wait);

/** What the question to the user shows. */
struct RpAskInfo {
  int x, y, z;
  uint32_t dir;       // the train's direction bit
  uint32_t code;      // the point's cell code
  int kind;           // its kind, raw
  int focus;          // 120..122
  int actEnabled;     // button 122 may be pressed
  int actText;        // the text of button 122
};
/** Buttons of the question. */
enum RpAskButton { RP_ASK_NONE = 120, RP_ASK_LIGHT = 121, RP_ASK_ACT = 122, RP_ASK_UNFOLLOW = 123,
                   RP_ASK_PLAIN_FOLLOW = 124, RP_ASK_STOP = 125 };
/** Asks the user; the button that ended it, 0 closed. Following the train belongs to the hook (123, 124). */
typedef int (*RpAskFn)(const RpAskInfo* info);
/** Sets the question hook (null: the default, closed); returns the former one. */
RpAskFn SetRpAskHook(RpAskFn fn);

//--- Block text, block hooks and list

/** Section "RP_A" of the points inside the box; 0 or the clipboard line error. */
int ExportRp(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the section back shifted by the offset; 0; bit 1 some point not created (its cell emptied, its
 * lines read all the same), bit 2 some lists not set; 4 format error.
 */
int ImportRp(int dx, int dy, int dz);
int MoveRpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchRpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelRpBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** The Rp part of the list export (with info, each cell's info text); 0 or the first write error. */
int RpReport(int info);
