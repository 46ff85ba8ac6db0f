/** @file log.h Log files: what the movement engine asks of them. */
#pragma once
#include <cstdint>

/** 1 while a log file is being written. */
int IsLogFileOpen();
/** Lines for log points and for the followed train at a step from (x, y, z) to (x2, y2, z2). */
void LogZugMove(int x, int y, int z, int x2, int y2, int z2, uint32_t dir, uint32_t homeLine, uint32_t curLine,
                uint32_t number, uint32_t state, uint32_t kind, uint32_t category, uint32_t speed, uint32_t slowLimit,
                uint32_t fzgFlags, uint32_t length, uint32_t count, uint32_t attrs);
/**
 * The log point after (x, y, z) in position order: 1 and its position; with wrap the first of all when
 * none follows; with exactly one point, that one. 0 when there is none.
 */
int NextLogPunkt(int* x, int* y, int* z, int wrap);
