/**
 * @file eventpost.h How signals, switches and Tp points report a happening to the event log, which lives
 * with the simulation above them: through a writer start-up sets.
 */
#pragma once
#include <cstdint>

/** The event log's writer: (kind, x, y, z, home line, current line, train number, ref) -> its result. */
typedef int (*EventPostFn)(int kind, int x, int y, int z, uint32_t lineId, uint32_t lineId2, uint32_t trainNumber,
                           uint32_t ref);
/** Sets the writer; without one nothing is logged. */
void SetEventPostHook(EventPostFn fn);
/** Reports an event through the writer: its result, or 1 (ignored) without one. */
int PostEvent(int kind, int x, int y, int z, uint32_t lineId, uint32_t lineId2, uint32_t trainNumber, uint32_t ref);
