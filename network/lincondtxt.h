/** @file lincondtxt.h Line conditions as text: the parser and the formatter of the condition language. */
#pragma once
#include <cstdint>

#include "platform/zeittxt.h"

/** Results of `ParseLinCond` below 0: what went wrong. */
enum LinCondParseCode {
  LCP_SYNTAX = -1,        // a name or syntax error
  LCP_OVERLAP_EMPTY = -2, // overlap check: an entry without selection meets another of the same line
  LCP_DEPOT = -3,         // an unresolved depot track (also: overlap check, two entries select one train)
  LCP_TIMES = -4,
  LCP_FULL = -5,          // the list would exceed 1500 words
  LCP_NEXT_LIN = -6,
  LCP_NO_ACTION = -7,     // a Dwx entry without an action part
  LCP_LEN_RANGE = -8,
  LCP_KIND = -9,          // kind or category
  LCP_ANY_NO_SEL = -10,   // any line without a selection part
  LCP_VALUES = -11,
  LCP_NO_OP = -12,
  LCP_NUMBER = -13,
  LCP_SETTING = -14,
  LCP_RATE1 = -15,
  LCP_RATE2 = -16,
  LCP_SWITCH08 = -17,
  LCP_SWITCH04 = -18,
  LCP_DEPARTURES = -19,
  LCP_TRIPS = -20,
  LCP_VMAX = -21,
  LCP_SIGNED = -22,
  LCP_HOLD = -23,
  LCP_TOO_MANY_LINS = -24,
  LCP_LIN_COMBINATION = -25,
  LCP_DEPOT_SETTING = -26,
  LCP_STOP_WAIT = -27,
  LCP_KIND_MASK = -28,
  LCP_CAT_MASK = -29,
  LCP_REPEATED_SEL = -30,
  LCP_REPEATED_ACTION = -31,
  LCP_STATE_MASK = -32,
  LCP_EMPTY_TP = -33,
  LCP_CHANCE = -34,
  LCP_COUNT_CMP = -35,
  LCP_LEN_CMP = -36,
  LCP_WRONG_OP = -37,
  LCP_DECISION = -38,
};

/**
 * Reads a line-condition text into target (room for 1500 words) for a list of kind 1..4. Returns the number of
 * words written (0 for an empty text) or a `LinCondParseCode` after showing its message. quiet: the parser's
 * own messages and checks are left out and an entry naming an unknown line, or whose next line or timed group
 * cannot be read, is dropped while reading goes on. A second list (len2 above 0) is checked for entries that
 * would select the same trains as the new ones.
 */
int ParseLinCond(const wchar_t* text, uint32_t* target, int kind, int quiet, int len2, const uint32_t* list2);
/**
 * `ParseLinCond` with every message kept in msg (when given) instead of shown, its position counted in the
 * text; the question whether to create an unknown line is kept unanswered, which refuses the line.
 */
int ParseLinCondEx(const wchar_t* text, uint32_t* target, int kind, int quiet, int len2, const uint32_t* list2,
                   TextMsg* msg);

/** The option letter of the first part whose flag is in flags ('?' when the letter text is too short). */
wchar_t LinCondLetter(uint32_t flags);
/** The flag of the part whose option letter is ch, 0 when none. */
uint32_t LinCondFlagOfLetter(wchar_t ch);

/** What a value reader needs besides its text; positions of its messages count from base. */
struct LcParseCtx {
  const wchar_t* base;     ///< start of the whole text
  int kind;                ///< list kind 1..4
  int quiet;               ///< quiet reading (`ParseLinCond`)
  TextMsg* msg;            ///< kept messages, or null: boxes
  wchar_t letter;          ///< the option letter read
  uint32_t op;             ///< the operator read
  int slot;                ///< slot of a timed group, 0..6
  const uint32_t* lins;    ///< the entry's line ids
  int nLins;
  int drop;                ///< set by a quiet reader: drop the entry
};

/*
 * The option value readers: each reads the value at text into out (the words of its part) and answers the
 * characters consumed, or the `LinCondParseCode` of its part after its message. Each stops at the first
 * character that does not belong to its value.
 */

/** Time windows: out = count, then from, to, repetition per window. */
int ParseLcTimes(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Value list: out = count, then values (-1 between the ends of a range). */
int ParseLcValues(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Kind mask: out = the mask. */
int ParseLcKindMask(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Category mask: out = the mask. */
int ParseLcCatMask(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** State mask: out = the mask. */
int ParseLcStateMask(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Chance: out = q, p. */
int ParseLcChance(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Count compare: out = operator, b << 16 | a. */
int ParseLcCountCmp(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Length compare: out = operator, b << 16 | a in 1/32 cell. */
int ParseLcLengthCmp(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Next line: out = the line id. */
int ParseLcNextLine(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Length range: out = to << 16 | from. */
int ParseLcLenRange(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Kind: out = 1..3, 0 for '*'. */
int ParseLcKind(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Category: out = 1..10, 0 for '*'. */
int ParseLcCat(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Train number: out = the number or a keyword form. */
int ParseLcNumber(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Setting: out = 1, 4 or 2. */
int ParseLcSetting(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Rate 1 (letter of 0x200) or rate 2: out = hundredths. */
int ParseLcRate(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Switch value of state bit 0x08: out = 0 or 1. */
int ParseLcSwitchB8(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Switch value of state bit 0x04: out = 0 or 1. */
int ParseLcSwitchB4(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** One group of timed departures (letter of 0x20) or trips: out = time, depot, track, slot. */
int ParseLcTimed(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Maximum speed: out = thousandths. */
int ParseLcSpeed(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Signed value: out = the value. */
int ParseLcSigned(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Longest stop wait: out = seconds. */
int ParseLcWait(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Hold setting: out = 0, 1 or 3. */
int ParseLcHold(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Depot setting: out = w, and with bit 2 of w the depot and track. */
int ParseLcDepot(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);
/** Decision: out = 1, then 0 or 1. */
int ParseLcDecision(const wchar_t* text, uint32_t* out, LcParseCtx* ctx);

/**
 * Writes a line-condition list as text into buf (size characters): compact (lineBreaks 0: entries separated by
 * ", ") or broken (1: one entry per line). Returns 0 when the whole list was written. 1 when it did not fit
 * and 2 when the list is damaged: the text then holds what was written up to a name, part or separator and
 * ends in the cut mark (text 21024), which the parser refuses, so that a cut text never reads back as a
 * shorter condition. Nothing is ever written past size characters.
 */
int FormatLinCond(wchar_t* buf, int size, const uint32_t* list, int lineBreaks, int len);

/**
 * Names a depot track in the depot module's reference form (name, ':' and the track; a negative track without
 * padding, 0 none) into name: 0 done, else no such depot track.
 */
typedef int (*LcDepNameFn)(uint32_t depot, int track, wchar_t* name, wchar_t* shortName);
/**
 * Resolves a typed depot-track reference (the depot chooser's arguments: text, flags, bad-character message,
 * empty-name message, out track word, out range end): the depot number above 0, 0 for none, -1 after an error.
 */
typedef int (*LcDepPickFn)(wchar_t* text, int flags, int badCharMsg, int emptyMsg, uint32_t* track,
                           uint32_t* rangeEnd);
/**
 * Lets the depot module name and resolve the depot tracks of timed lists and depot settings. Until it does
 * (or with null), no depot track exists: a reference is refused as naming no depot, and a stored depot is
 * written as "?".
 */
void SetLinCondDepotRefs(LcDepNameFn name, LcDepPickFn pick);
