/** @file zeittxt.h Typed times of day and weekday sets: reading and writing them in the one form all dialogs use. */
#pragma once
#include <cstdint>

// The time separator setting (GetZeitTrennz, SetZeitTrennz) lives beside the time helpers that read it.
#include "platform/numtime.h"

/** Capacity of a kept message text, terminator included. */
const int TEXT_MSG_CAP = 512;

/**
 * A message a text reader found, kept instead of shown, so that a caller (or a test) can look at it or show
 * it later: the box number, its text and where the fault was found.
 */
struct TextMsg {
  int no;        ///< message number; 0 when none was given
  int pos;       ///< character index in the read text where the fault was found; -1 unknown
  int question;  ///< 1 when the message is a question (kept unanswered: taken as No)
  wchar_t text[TEXT_MSG_CAP];
};

/** Empties a kept message (no number, no position, no text). */
void ClearTextMsg(TextMsg* msg);
/**
 * Routes one message of a reader: kept in msg when one is given and it holds none yet (a later message
 * never replaces the first), else shown as an error box. Returns 0.
 */
int ReportTextMsg(TextMsg* msg, int no, int pos, const wchar_t* text);
/** Shows a kept message in its box: an error box, or a question box for a question (3 Yes, 4 No, 1 Cancel). */
int ShowTextMsg(const TextMsg* msg);

/**
 * Reads a time of day with an optional weekday set, from one text (minField null) or from an hour, a minute
 * and an optional second field. Returns 0 done; -1 done with weekdays but no clock time (00:00:00); 1, 2
 * or 3 the failing part (text, weekday or hour; minute; second), after its message when messages is set.
 * end (may be null) gets where the caller goes on; time the day mask << 24 | hour << 16 | minute << 8 | second.
 */
int ParseZeit(const wchar_t* text, const wchar_t* minField, const wchar_t* secField, int withSec, int messages,
              int* end, uint32_t* time);
/**
 * `ParseZeit` with its message kept in msg (when given) instead of shown, and rawEnd (may be null) set to the
 * end of the time itself, before the characters that `ParseZeit`'s end position steps over.
 */
int ParseZeitEx(const wchar_t* text, const wchar_t* minField, const wchar_t* secField, int withSec, int messages,
                int* end, uint32_t* time, TextMsg* msg, int* rawEnd);

/** Weekday 1..7 (Monday 1) whose name the text starts with; 0 when none (message 819 when asked). */
int ParseWochentag(const wchar_t* text, int message);
/** `ParseWochentag` with its message kept in msg (when given). */
int ParseWochentagEx(const wchar_t* text, int message, TextMsg* msg);
/**
 * Reads a weekday set: names joined by '+', runs by '-' (Friday-Monday wraps over the week end). Returns the
 * 7-bit set (never 0 on success) or 0 after an error; consumed (may be null) gets the characters read.
 */
int ParseWochentage(const wchar_t* text, int* consumed, int message);
/** `ParseWochentage` with its message kept in msg (when given). */
int ParseWochentageEx(const wchar_t* text, int* consumed, int message, TextMsg* msg);

/** Writes the names of a weekday set (runs of three or more as first-last): 0, or 1 when it would not fit (buffer empty). */
int WochentageText(uint32_t set, wchar_t* buf, int size);

/** `TimeMaskText` flags. */
enum TimeMaskFlags {
  TMT_NO_SECONDS = 1,  // leave out the seconds
  TMT_TWO_DIGIT = 2,   // two-digit hour (with a separator)
  TMT_EVERY_DAY = 4,   // name "every day" for a time of all days (else such a time has no day part)
  TMT_DAYS_ONLY = 8,   // the day part alone
};
/** Writes a `WeekTime` with its day names: 0, or 1 when it would not fit (buffer unchanged). */
int TimeMaskText(uint32_t time, wchar_t* buf, int size, int flags);
