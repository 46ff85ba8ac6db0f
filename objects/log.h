/** @file log.h Log files: what the movement engine asks of them. */
#pragma once
#include <cstdint>

struct ZugRec;

/** 1 while a log file is being written. */
int IsLogFileOpen();
/** Lines for log points and for the followed train at a step from (x, y, z) to (x2, y2, z2). */
void LogZugMove(int x, int y, int z, int x2, int y2, int z2, uint32_t dir, uint32_t homeLine, uint32_t curLine,
                uint32_t number, uint32_t state, uint32_t kind, uint32_t category, uint32_t speed, uint32_t slowLimit,
                uint32_t fzgFlags, uint32_t length, uint32_t count, uint32_t attrs);
/**
 * The log-point line of a train event at (x, y, z): kind 0 departure after a stop, 1 dwell start at a stop, 2
 * departure from a Tp waiting place, 3 start of waiting at a Tp, 4 departure from a Tp or after a turn, 5 dwell
 * start at a Tp, 6 departure with a recorded Tp value (time, seconds; -1 none); (x2, y2, z2) the Tp's cell.
 */
void LogZugEvent(int x, int y, int z, int32_t time, int kind, const ZugRec* t, int x2, int y2, int z2);
/**
 * The log point after (x, y, z) in position order: 1 and its position; with wrap the first of all when
 * none follows; with exactly one point, that one. 0 when there is none.
 */
int NextLogPunkt(int* x, int* y, int* z, int wrap);
