/** @file zugstep.h The movement engine's steps of the trains: the cell walk and the per-tick step. */
#pragma once

struct ZugRec;

/** One cell step of a train (a polling train tries to move on); 0 moved, else it stays. */
int ZugCellStep(ZugRec* z);
/** The per-tick step of every train of the running list. */
void StepZugList();
