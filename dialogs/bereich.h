/** @file bereich.h The region-variant setting kept for the variant change and the options file. */
#pragma once

/** The region-variant setting: returns the flags and gives the two indexes (outs may be null). */
int GetBereichVar(int* from, int* to);
/** Flags -1 or -2 set the defaults (0, 1, 1): 0; an index outside 0..13 sets the defaults: 1; else stored: 0. */
int SetBereichVar(int from, int to, int flags);
