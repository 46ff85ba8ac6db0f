/** @file posmark.h Position marks: the 200 named cells of a layout with their alarms. */
#pragma once
#include <cstdint>

/** Number of position marks of a layout. */
const int POSMARK_COUNT = 200;
/** Most characters of a mark's name, without the terminator. */
const int POSMARK_NAME_MAX = 64;

/**
 * Reads mark i: its cell, its name (POSMARK_NAME_MAX + 1 characters) and its alarm (`WeekTime`
 * without seconds, 0 none). Every out may be null. 1 when i is outside 0..199, else 0.
 */
int GetPosMark(int i, int* x, int* y, int* z, wchar_t* name, uint32_t* alarm);
/**
 * Sets mark i. The name (may be null) is taken only when it is shorter than 65 characters, else the
 * old name stays. The cell is stored unchecked: callers pass valid cells. 1 when i is outside 0..199.
 */
int SetPosMark(int i, int x, int y, int z, const wchar_t* name, uint32_t alarm);
