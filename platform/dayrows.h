/**
 * @file dayrows.h One day of a weekly timetable as 24 hour rows of text: the reader that turns the rows
 * into the day's schedule bytes, the state-B marker character, and the grouping of equal days.
 */
#pragma once

/** Hour rows of one day. */
const int DAY_ROWS = 24;
/** Characters of one hour row, terminator included. */
const int DAY_ROW_CAP = 500;
/** One hour row: the times of that hour, "5,35" or "15:10,15:20?" (minute, or minute and second, marker). */
typedef wchar_t DayRow[DAY_ROW_CAP];

/** `ParseDayRows` results. */
enum DayRowFault {
  DRF_MINUTE = 3,   // minute above 59 (message 862)
  DRF_ORDER = 4,    // times not strictly rising (863)
  DRF_REF = 5,      // '*' or '#' reaching above the first row (861)
  DRF_NO_TIME = 6,  // no time where one is expected (864)
  DRF_MARKER = 7,   // a marker where none is allowed (865)
  DRF_SECOND = 11,  // second above 59 (780)
};

/** The state-B marker of hour rows: the first character of text 21825, '?' when that text is missing. */
wchar_t ListSepChar();

/**
 * Reads the 24 rows into one day's schedule bytes: 127, hour entries (hour, range byte 0x80 | last hour
 * when equal rows follow each other, entry bytes, 254), 255, 0. out holds `SAZEIT_SLOT` bytes. A row
 * starting with '*' repeats the row above, '#' the row two above. markerMode 1: the marker switches to
 * state B; 0: a marker is a fault; other values: read and ignored. Returns 0, or a `DayRowFault` after
 * its message with badRow (may be null) the row being read; count (may be null) gets the bytes written.
 */
int ParseDayRows(const DayRow* rows, int* badRow, unsigned char* out, int markerMode, int* count);

/**
 * The weekday set of day 1..7 (bit 0 = day 1) with every other day whose slot of the seven (`SaZeitSplit`)
 * holds the same entries; 0 for a day outside 1..7.
 */
int DayGroupMask(const unsigned char* slots, int day);
