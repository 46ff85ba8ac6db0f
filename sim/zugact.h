/**
 * @file zugact.h What the elements of the layout do to a train that the cell walk moves: switches,
 * signals, stops, Tp, Dwx and Rp points, slow-speed spots, buffer stops, depot tracks.
 */
#pragma once
#include <cstdint>

struct ZugRec;

/**
 * The element of the cell (x, y, z) the train is about to enter, of step-table behaviour b: -1 the step
 * goes on (*dir may have changed, *mark the cell's signal trigger), else the step's result code.
 */
int ZugCellAction(ZugRec* t, int x, int y, int z, int b, int* dir, uint8_t* mark);
/** The stop check when the head reaches the far edge of a stop cell. */
void ZugStopCheck(ZugRec* t);
/** The Tp check at the far edge of a Tp cell; 1 when the sub-step ends there without its redraw. */
int ZugTpCheck(ZugRec* t);
/** The train met another at the other's entry k: 1 when it now dwells behind it at a shared platform. */
int JoinStopQueue(ZugRec* t, ZugRec* other, int k);
/** Fires the signal trigger marks of the train's cells (tail 1: the cell the tail left). */
void FireZugSignalMarks(ZugRec* t, int tail);
