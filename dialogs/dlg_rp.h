/** @file dlg_rp.h The Rp point dialog. */
#pragma once

/** The default variant of new Rp points (options key BauformRp, 0..3). */
int GetRpDefVar();
/** 0 stored; 1 outside 0..3, nothing stored. */
int SetRpDefVar(int v);
