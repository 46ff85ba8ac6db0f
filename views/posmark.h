/**
 * @file posmark.h Position marks: the 200 named cells of a layout with their weekly alarms, and their
 * block hooks. GUI thread only.
 */
#pragma once
#include <cstdint>

/** Number of position marks of a layout. */
const int POSMARK_COUNT = 200;
/** Most characters of a mark's name, without the terminator. */
const int POSMARK_NAME_MAX = 64;
/** The dialog of a mark's alarm (its template) and its button that opens the saved positions. */
const int POSMARK_ALARM_DLG = 163;
const int POSMARK_ALARM_LIST = 120;

/**
 * Reads mark i: its cell, its name (POSMARK_NAME_MAX + 1 characters) and its alarm (`WeekTime`
 * without seconds: day mask << 24 | hour << 16 | minute << 8, 0 none). Every out may be null. 1 when
 * i is outside 0..199, else 0.
 */
int GetPosMark(int i, int* x, int* y, int* z, wchar_t* name, uint32_t* alarm);
/**
 * Sets mark i. The name (may be null) is taken only when it is shorter than 65 characters, else the
 * old name stays. 1 when i is outside 0..199 or the cell lies outside the raster (nothing set).
 */
int SetPosMark(int i, int x, int y, int z, const wchar_t* name, uint32_t alarm);
/**
 * Marks i..198 move one place on (mark 199 is lost) and mark i becomes (x, y, z) without name and
 * alarm; the layout is marked modified. 1 when i is outside 0..199 or the cell is not valid.
 */
int InsertPosMark(int i, int x, int y, int z);
/**
 * The mark at place from moves to place to, the marks between move one place towards from; the
 * layout is marked modified. 1 when either lies outside 0..199 or both are equal.
 */
int MovePosMark(int from, int to);
/** Block move: every mark inside the box (corners included) moves by (dx, dy, dz), clamped to the raster. */
void MovePosMarks(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/**
 * Block stretch: every mark inside the box gets x = x1 + (x - x1) * nx / dx and the same in y (x1, y1
 * the box's low corner), clamped to the raster; an axis with a denominator of 0 stays.
 */
void StretchPosMarks(int x1, int y1, int z1, int x2, int y2, int z2, int nx, int dx, int ny, int dy);

/**
 * Once every simulated minute: each mark whose alarm has today's day bit, the hour and the minute
 * stops the simulation, goes to the mark in the active window and shows the alarm dialog; the marks
 * of one minute fire in order.
 */
void PosMarkAlarmTick();
/** What the alarm needs of the windows above: an edit window made active, and the saved-positions list. */
struct PosMarkAlarmHooks {
  void (*activateWindow)();  // with none active: the one active before, else the first existing
  void (*positionsDialog)();
};
/** Sets the hooks (null: neither is done); start-up sets them. */
void SetPosMarkAlarmHooks(const PosMarkAlarmHooks* hooks);
