/** @file edflags.h Editor flags: the run mode of the simulation, the layout-modified flag, the placement scheme and the overwrite warning. */
#pragma once

/** 1 when the layout has unsaved changes. */
int IsModified();
/** Marks the layout changed. */
void SetModified();
/** Marks the layout as saved (or freshly loaded). */
void ClearModified();
/** The layout-damaged flag: set when a load met inconsistent data; cleared by a new layout. */
int IsNetDamaged();
void SetNetDamaged(int on);
/** 0 toggle, 1 stop, 2 run; stopping a stopped or running a running simulation does nothing. */
void SetRunMode(int mode);
/** 1 while the simulation runs, 0 in the STOP state. */
int GetRunMode();
/**
 * Sets the run flag to running (0 or 1) without any repaint and returns the former value: a box that
 * must hold the simulation while it is open clears it and puts the former value back afterwards.
 */
int SwapRunFlag(int running);
/** The placement scheme of the cursor advance: 0 left to right, 1 right to left. */
int GetSymCatMode();
void SetSymCatMode(int v);
/** 1 when the digit keys may place a symbol on a cell that a train occupies (a hidden switch, off by default). */
int GetPlaceUnderZug();
void SetPlaceUnderZug(int on);
/** 1 switches the overwrite warning on and returns 1; 2 off and returns 2; else 1 when on, 2 when off. */
int ConfirmMode(int op);

/** Called after the modified flag changed (the window titles show it); null: nothing. */
typedef void (*ModifiedChangedFn)();
/** Sets the hook; returns the former one. */
ModifiedChangedFn SetModifiedChangedHook(ModifiedChangedFn fn);
/**
 * Called after the run mode changed, with the new value: the follow view resumes, the alarm field and
 * the clock fields are repainted. Null: nothing.
 */
typedef void (*RunModeChangedFn)(int running);
/** Sets the hook; returns the former one. */
RunModeChangedFn SetRunModeChangedHook(RunModeChangedFn fn);
