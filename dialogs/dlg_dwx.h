/** @file dlg_dwx.h The Dwx point dialog. */
#pragma once
#include <windows.h>

#include <cstdint>

/** The value of new Dwx points (options key BauformDwx, 0..1). */
int GetDwxDefVar();
/** 0 stored; 1 outside 0..1, nothing stored. */
int SetDwxDefVar(int v);

/** Edits the Dwx point of a cell with a Dwx symbol code: 2 the point was stored, 1 otherwise. */
int EditDwx(int x, int y, int z, uint32_t code);

/** Procedure of dialog 41: fills the two legends of the condition notation when the dialog opens. */
INT_PTR CALLBACK DlgF_EditDwx(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Fills lists 590 and 591 of the dialog with the legend rows: 0, -1 without a dialog, -2 a list refused a row. */
int FillDwxLegends(HWND dlg);
/** Creates or changes the point at the cell: 0, or 1 after a message. */
int SetDwxMsg(int x, int y, int z, int value, uint32_t dirs, const wchar_t* name);
