/** @file viewer.h The build switch between the main program and the viewer. */
#pragma once

/** 1 in the viewer `zorvview` (no saving, no autosave, its own options file), 0 in `zorvsim`. */
extern const int IsViewer;
