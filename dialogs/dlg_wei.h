/** @file dlg_wei.h The switch dialogs. */
#pragma once

/** The default variant of new switches (options key BauformWei, 0..2). */
int GetWeiDefVar();
/** 0 stored; 1 outside 0..2, nothing stored. */
int SetWeiDefVar(int v);
