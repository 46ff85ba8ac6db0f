/**
 * @file poshist.h The position history of each edit window: the last 1024 places its cursor left,
 * retraced by the back and forward commands (313, 314). GUI thread only.
 */
#pragma once

/** Entries of a window's history. */
const int POSHIST_ENTRIES = 1024;

/**
 * Records the cursor of window w before a move: nothing while the history replays, for a bad slot,
 * without a history block or when the last entry is this place. A full history drops its oldest
 * entry; the forward part is discarded.
 */
void HistPush(int w);
/** 1 when back (forward) can be used in window w. */
int HistCanBack(int w);
int HistCanForward(int w);
/** The active window's cursor goes back to the place before the last move (forward: after it). */
void HistBack();
void HistForward();
/** Empties the active window's history (new layout, after a load). */
void PosHistClear();
