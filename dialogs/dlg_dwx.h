/** @file dlg_dwx.h The Dwx point dialog. */
#pragma once

/** The value of new Dwx points (options key BauformDwx, 0..1). */
int GetDwxDefVar();
/** 0 stored; 1 outside 0..1, nothing stored. */
int SetDwxDefVar(int v);
