/** @file lincond.h Line-condition lists: the word format, matching a train, applying the actions, overlap tests. */
#pragma once
#include <cstddef>
#include <cstdint>

#include "network/netver.h"
#include "platform/weektime.h"

/** Most words one line-condition list holds. */
const int LINCOND_MAX = 1500;
/** Most line ids, time windows or value words one entry holds. */
const int LINCOND_MAX_ITEMS = 40;


/** Flag bits of an entry: which parts follow. */
enum LinCondFlag : uint32_t {
  // selection parts, in storage order
  LCF_TIMES = 0x00008000,       // 1 + 3c: time windows (from, to, repetition word)
  LCF_CHANCE = 0x04000000,      // 2: q, p
  LCF_VALUES = 0x00010000,      // 1 + c: train numbers, -1 between two values makes a range
  LCF_KIND_MASK = 0x00800000,   // 1
  LCF_CAT_MASK = 0x01000000,    // 1
  LCF_STATE_MASK = 0x02000000,  // 1
  LCF_COUNT_CMP = 0x08000000,   // 2: operator, b << 16 | a
  LCF_LEN_CMP = 0x10000000,     // 2: operator, b << 16 | a in 1/32 cell
  // action parts, in storage order
  LCF_NEXT_LIN = 0x00004000,    // 1
  LCF_LEN_RANGE = 0x00000800,   // 1: to << 16 | from
  LCF_KIND = 0x00000002,        // 1
  LCF_CAT = 0x00000400,         // 1
  LCF_SETTING = 0x00001000,     // 1: 1, 4 or 2
  LCF_NUMBER = 0x00002000,      // 1: number or a keyword form
  LCF_RATE1 = 0x00000200,       // 1
  LCF_RATE2 = 0x00000100,       // 1
  LCF_SWITCH08 = 0x00000080,    // 1: state word B bit 0x08 (1 clears, 0 sets)
  LCF_SWITCH04 = 0x00000040,    // 1: state word B bit 0x04 (1 sets, else clears)
  LCF_DEPARTURES = 0x00000020,  // 1 + 4c: time, depot, track, slot
  LCF_TRIPS = 0x00000010,       // 1 + 4c
  LCF_VMAX = 0x00000008,        // 1
  LCF_SIGNED = 0x00000004,      // 1
  LCF_STOP_WAIT = 0x00040000,   // 1
  LCF_HOLD = 0x00000001,        // 1
  LCF_DEPOT = 0x00020000,       // 1, or 3 with bit 2 of its word: depot, track
  LCF_DECISION = 0x00080000,    // 2: the word 1, then 0 or 1
};

/** Every selection flag. */
const uint32_t LCF_SELECTION = LCF_TIMES | LCF_CHANCE | LCF_VALUES | LCF_KIND_MASK | LCF_CAT_MASK |
                               LCF_STATE_MASK | LCF_COUNT_CMP | LCF_LEN_CMP;
/** Every action flag. */
const uint32_t LCF_ACTIONS = LCF_NEXT_LIN | LCF_LEN_RANGE | LCF_KIND | LCF_CAT | LCF_SETTING | LCF_NUMBER |
                             LCF_RATE1 | LCF_RATE2 | LCF_SWITCH08 | LCF_SWITCH04 | LCF_DEPARTURES | LCF_TRIPS |
                             LCF_VMAX | LCF_SIGNED | LCF_STOP_WAIT | LCF_HOLD | LCF_DEPOT | LCF_DECISION;

/** Operator codes of the count and length compares. */
enum LinCondOp : uint32_t {
  LCOP_EQ = 0x1000006,  // = (a..b with a range)
  LCOP_NE = 0x1000007,  // # (outside a..b with a range)
  LCOP_LT = 0x1000008,
  LCOP_LE = 0x1000009,
  LCOP_GT = 0x100000A,
  LCOP_GE = 0x100000B,
};

/** List kinds: which action parts the entries of a list may hold. */
enum LinCondKind {
  LCK_PLAIN = 1,  // stops, slow-speed spots, log points, sound points, signal elements, switches
  LCK_TP = 2,     // Tp points
  LCK_DWX = 3,    // Dwx points
  LCK_RP = 4,     // Rp points: renumbering and relining
};

/** The action flags that entries of a list of that kind may hold; 0 for an unknown kind. */
uint32_t LinCondKindActions(int kind);

/**
 * The train values `EvalLinCond` reads and writes. Each is a pointer; a caller leaves null what its list
 * kind cannot hold (a null value reads as 0 and is not written). Timed lists are arrays of six.
 */
struct LinCondVals {
  uint32_t* lin;            ///< current line id; 0x4000 writes the next line
  uint32_t* number;         ///< train number; the entry's number word, 0 = keep
  uint32_t* stateA;         ///< state word A; hold and depot settings
  uint32_t* stateB;         ///< state word B; the two switch values
  uint32_t* kind;           ///< 1..3
  uint32_t* category;       ///< 1..10
  const uint32_t* fzgFlags; ///< flag word V of the leading vehicle (in only)
  const uint32_t* length;   ///< train length in 1/32 cell (in only)
  const uint32_t* count;    ///< vehicle count (in only)
  uint32_t* lenFrom;        ///< length range from
  uint32_t* lenTo;          ///< length range to
  uint32_t* setting;        ///< the three-way setting
  uint32_t* rate1;
  uint32_t* rate2;
  uint32_t* vmax;           ///< maximum speed in thousandths
  int32_t* signedValue;
  uint32_t* stopWait;       ///< longest stop wait in seconds
  uint32_t* depTime;        ///< timed departures: six times
  uint32_t* depDepot;
  uint32_t* depTrack;
  uint32_t* tripTime;       ///< timed trips: six times
  uint32_t* tripDepot;
  uint32_t* tripTrack;
  const uint32_t* homeDepot;  ///< defaults of the depot setting (in only)
  const uint32_t* homeTrack;
  uint32_t* destDepot;
  uint32_t* destTrack;
  uint32_t* decision;       ///< preset by the caller (2 = none)
};

/** Where the parts of one entry start: offsets from the entry's first word, -1 when absent. */
struct LinCondParts {
  uint32_t flags;  ///< the flags word (at offset 1 + n)
  int n;           ///< line ids, at offsets 1..n
  int times, chance, values, kindMask, catMask, stateMask, countCmp, lenCmp;
  int actions;     ///< the first action part, or where it would start
  int nextLin, lenRange, kind, cat, setting, number, rate1, rate2, sw08, sw04, departures, trips, vmax, signedV,
      stopWait, hold, depot, decision;
  int numberAt;    ///< where the number part starts or would start
};

/**
 * Lays out the entry at entry within avail words in the form of file version fv; strict: counts within their
 * bounds and no unknown flag. Returns the entry's size, -1 when it is damaged or runs past avail.
 */
int LinCondLayout(const uint32_t* entry, int avail, uint16_t fv, int strict, LinCondParts* out);
/** Words of the entry that starts at entry, in the form of file version fv. */
int LinCondEntrySize(const uint32_t* entry, uint16_t fv);
/** index + the size of the entry there: the index of the next entry. */
int LinCondEntryEnd(const uint32_t* list, int index, uint16_t fv);
/** Index of entry n (0-based), stepping with two-word time windows (the form before repetition words). */
int LinCondEntryIndex(const uint32_t* list, int n);
/**
 * Checks a list read from a file or the clipboard word by word before it is used: 0 well formed;
 * 1 length outside 0..1500; 2 a count out of bounds; 3 an entry runs past the end; 4 unknown flag bits.
 */
int LinCondCheck(const uint32_t* list, int len, uint16_t fv);
/** A stored condition as a layout file would bring it back: 0; 3 longer than max words or not sound. */
int CheckStoredLinCond(const uint32_t* list, size_t len, int max = LINCOND_MAX);

/**
 * Index of the first action part of the first entry that matches the train at week time now, -1 when none
 * (or len below 1). flagsOut gets the entry's flags, winEnd the end of the time window that held (0 without
 * windows); either may be null.
 */
int MatchLinCond(const uint32_t* list, int len, uint32_t lin, WeekTime* winEnd, uint32_t* flagsOut, uint32_t fzgFlags,
                 uint32_t length, uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t category, uint32_t kind,
                 WeekTime now, uint32_t number);
/**
 * 1 when an entry matches the train now. With a time T: 1 when the matching windows hold on up to T;
 * 0 and the moment the condition stops holding written to *time otherwise.
 */
int FindLinCond(const uint32_t* list, int len, uint32_t lin, WeekTime* time, uint32_t fzgFlags, uint32_t length,
                uint32_t count, uint32_t stateA, uint32_t stateB, uint32_t category, uint32_t kind,
                uint32_t number);
/** 2 when len is below 1; 0 when no entry matches now (nothing written); 1 when the actions were applied. */
int EvalLinCond(const uint32_t* list, int len, LinCondVals* vals);

/** 1 p times in q (drawn anew each call), else 0. */
int LinCondChance(uint32_t q, uint32_t p);
/** 1 when value is in the value list part [c, words...], 0 when not, 2 when the list is empty. */
int LinCondInValList(const uint32_t* part, uint32_t value);
/** Whether bit k-1 of the kind mask is set. */
int LinCondMaskHas(uint32_t mask, uint32_t k);
/** Whether bit k-1 of the category mask is set. */
int LinCondMaskHas2(uint32_t mask, uint32_t k);
/** 1 when a set bit's state test holds for the state words and the vehicle flag word, else 0. */
int LinCondStateTest(uint32_t mask, uint32_t stateB, uint32_t stateA, uint32_t fzgFlags);
/** 1 when the count compare holds for the vehicle count (a count below 1 always holds). */
int LinCondCountCmp(uint32_t op, uint32_t value, uint32_t count);
/** 1 when the length compare holds for the train length, all rounded up to multiples of 32. */
int LinCondLengthCmp(uint32_t op, uint32_t value, uint32_t length);

/** 2 when either value list part is empty, 1 when some value of A lies in B, else 0. */
int LinCondValListsOverlap(const uint32_t* partA, const uint32_t* partB);
/** 1 when both count compares [op, value] hold for one probe, else 0. */
int LinCondCountCmpsOverlap(const uint32_t* cmpA, const uint32_t* cmpB);
/** 1 when both length compares [op, value] hold for one probe, else 0. */
int LinCondLengthCmpsOverlap(const uint32_t* cmpA, const uint32_t* cmpB);

/**
 * Lets the depot module answer whether a depot track exists (1) for the depot setting; until one is set,
 * no depot track counts as existing and the depot setting changes nothing.
 */
void SetLinCondDepGlTest(int (*exists)(uint32_t depot, uint32_t track));
