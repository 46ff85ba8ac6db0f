/** @file dlg_depgl.h The depot track dialog (63). */
#pragma once
#include <cstdint>

/**
 * Creates or edits the depot track of the cell with the cell code: 1 when the track was created, changed,
 * moved or deleted (or stands unchanged after OK); 0 on Cancel, after the train-table buttons, after No to
 * the question about an existing depot, and when no edit window is active.
 */
int EditDepGl(int x, int y, int z, uint32_t code);
