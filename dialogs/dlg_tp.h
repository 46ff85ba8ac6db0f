/** @file dlg_tp.h The Tp point dialog. */
#pragma once

/** The value of new Tp points (options key BauformTp, 0..18). */
int GetTpDefVar();
/** 0 stored; 1 outside 0..18, nothing stored. */
int SetTpDefVar(int v);
