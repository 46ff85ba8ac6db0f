/**
 * @file timetab.h Weekly timetables as text: the seven day slots of a schedule unpacked into hour rows and
 * packed back, the grouping of equal days, the list export of a schedule, and the property copy of Tp
 * points, Dwx points and signal installations through the clipboard.
 *
 * A packed weekly timetable is the seven slots of `SAZEIT_SLOT` bytes that `SaZeitSplit` writes: slot
 * d - 1 holds day d, byte 0 its own day bit, then the day's hour entries, 255 and 0.
 */
#pragma once

#include "platform/dayrows.h"

/** One time as an hour row writes it: the minute alone for second 0, else with the time separator or "mmss"; the marker for state B. */
void DayRowEntry(int minute, int second, int toB, wchar_t out[16]);
/** Calls fn for every moment of one day's schedule bytes (as `ParseDayRows` writes them), hour by hour; a range of hours gives each of its hours. */
void ForEachDayMoment(const unsigned char* day, void (*fn)(void* ctx, int hour, int minute, int second, int toB),
                      void* ctx);
/**
 * Writes day 1..7 of the slots as 24 hour rows (an hour entry over a range of hours fills each of its
 * rows); a row takes no further entry from 493 characters on for a time with seconds, 496 for a minute.
 * Returns the number of entries written; a day outside 1..7 gives 24 empty rows.
 */
int UnpackDayTimetable(const unsigned char* slots, int day, DayRow* rows);
/**
 * Reads the rows (`ParseDayRows` with the marker mode) and, when they parse, stores the day in the slot of
 * every day of the 7-bit mask with that day's own bit. 0 (also for an empty mask), or the reader's fault
 * with badRow; the slots then stay as they were.
 */
int PackDayTimetable(const DayRow* rows, int mask, int* badRow, int markerMode, unsigned char* slots);
/**
 * Groups the days by equal entries: masks[d - 1] holds the group of the first day d of each group, the
 * others 0. Returns the index of the mask that holds day 1..7, -1 for another day.
 */
int FindDayGroup(const unsigned char* slots, int masks[7], int day);
/**
 * Writes a schedule into the list-export file: per day group the weekday names, then one line per hour
 * entry ("   7: 05,35?" or " 7- 9: ...") or text 21720 when it has none. 0, or the first write error.
 */
int SaZeitToList(const unsigned char* schedule);

/** Clipboard data types of the property copy. */
enum ObjPropsType { PROPS_TP = 2, PROPS_DWX = 3, PROPS_SIGANL = 4 };

/**
 * Puts the properties on the clipboard as a text of data type 2, 3 or 4: the name, the condition and the
 * further text as one line each (missing ones empty, control characters removed), for types 2 and 4 with
 * slots the 7 x 24 hour rows of days 1..7, then an empty line. 0 done; 1 another type or a failed start
 * or line; else the `EndCopy` result.
 */
int CopyObjProps(int type, const wchar_t* name, const wchar_t* cond, const wchar_t* prop, const unsigned char* slots);
/**
 * Reads a property copy from the clipboard for an element of data type kind. Nothing changes unless the
 * clipboard holds type 2, 3 or 4 and every line needed reads; then the condition is taken from any type,
 * the name and the property line only from kind's own type, and with slots the hour rows of a type other
 * than 3 are packed day by day (marker mode 1 for kind 2, else read and ignored): a day whose rows do not
 * parse keeps its entries after the parser's message. Sizes count characters with the terminator; a size
 * below 1 or no buffer skips that line. 0, or -1: the clipboard holds no property copy (the clipboard
 * module has shown why: 616 another kind of text or none, 609 a copy of another version) or a line is
 * missing. The paste stays open for the caller.
 */
int ReadObjProps(int kind, wchar_t* name, int nameSize, int propSize, wchar_t* prop, unsigned char* slots,
                 int condSize, wchar_t* cond);
/** `ReadObjProps`, then the paste is ended whatever it gave. */
int PasteObjProps(int kind, wchar_t* name, int nameSize, int propSize, wchar_t* prop, unsigned char* slots,
                  int condSize, wchar_t* cond);
