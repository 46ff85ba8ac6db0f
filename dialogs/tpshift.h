/** @file tpshift.h Moving every time of a day's hour rows by an offset, and the dialog that asks for it. */
#pragma once

#include "platform/dayrows.h"

/**
 * Moves every time of the rows by offset seconds, wrapping over midnight, each into its new hour's row in
 * rising order. 0 done; 1 offset 0 or beyond one day; 10 + bad row when the rows do not parse (after the
 * reader's message); 30 + hour when that row would reach its capacity. The rows change only on 0.
 */
int ShiftDayRows(DayRow* rows, int offset);
/**
 * Asks for the offset (dialog 44; the fields keep what was typed for the whole process) and shifts the rows.
 * 0 shifted, left without OK or offset 0; else the bad row + 1 or, after message 775, the full hour + 1.
 * forTp only chooses the caption.
 */
int ShiftDayTimes(DayRow* rows, int forTp);
