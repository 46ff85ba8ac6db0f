/** @file bereich.h Region commands: the marked block or the whole layout moved and copied. */
#pragma once

/** Moves the region: the marked block with block set, else the whole layout. */
void MoveBereichCmd(int block);
/** Copies the marked block to the clipboard. */
void CopyBereichCmd();

/** The region-variant setting: returns the flags and gives the two indexes (outs may be null). */
int GetBereichVar(int* from, int* to);
/** Flags -1 or -2 set the defaults (0, 1, 1): 0; an index outside 0..13 sets the defaults: 1; else stored: 0. */
int SetBereichVar(int from, int to, int flags);
