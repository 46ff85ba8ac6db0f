/** @file dlg_waehle.h The symbol replace chooser. */
#pragma once

/**
 * Replaces every cell holding the cursor cell's graphic or special symbol by a symbol chosen from the
 * palette's list. 2 no edit window is active, 1 the cell holds no such symbol, 0 otherwise.
 */
int WaehleElementIEE();
