/** @file edflags.h Editor flags: the layout-modified flag and the run mode of the simulation. */
#pragma once

/** 1 when the layout has unsaved changes. */
int IsModified();
/** Marks the layout changed. */
void SetModified();
/** Marks the layout as saved (or freshly loaded). */
void ClearModified();
/** 0 toggle, 1 stop, 2 run; stopping a stopped or running a running simulation does nothing. */
void SetRunMode(int mode);
/** 1 while the simulation runs, 0 in the STOP state. */
int GetRunMode();

/** Called after the modified flag changed (the window titles show it); null: nothing. */
typedef void (*ModifiedChangedFn)();
/** Sets the hook; returns the former one. */
ModifiedChangedFn SetModifiedChangedHook(ModifiedChangedFn fn);
