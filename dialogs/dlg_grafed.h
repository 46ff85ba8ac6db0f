/** @file dlg_grafed.h The graphic editor's dialog and its entry points. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui/dialog.h"

/** Opens the graphic editor on a vehicle picture at zoom 1, 2 or 4; any other zoom returns at once. */
void EditFzgGrafik(uint32_t vehicleId, int zoom);

/** Opens the graphic editor on a symbol picture at zoom 1, 2 or 4; any other zoom returns at once. */
void EditSymGrafik(int code, int state, int block, int zoom, int variant);

/** The procedure of dialogs 170 (vehicle), 171 (user symbol) and 172 (layout symbol). */
INT_PTR CALLBACK DlgF_EditZoom2Fzg(HWND window, UINT msg, WPARAM wp, LPARAM lp);

/** Edits entry n (0 .. 7) of the symbol's attribute list with dialog 173: 0 changed, -1 cancelled or unchanged. */
int EditSymAttrEntry(HWND window, int n);
/** Statics 240 .. 263 and buttons 130 .. 137 from the attribute list; dc may be null (no pictures). */
void DrawSymAttrList(HWND window, HDC dc, DlgDesc* list);
/** The class part of the left (combo 600) or right (601) colour from the combo's selection. */
void SetEditColorClass(HWND window, DlgDesc* list, int combo);
/** Placement category A (combo 602) or B (603) from the combo's selection. */
void SetEditCategory(HWND window, DlgDesc* list, int combo);

/** The editor's descriptor of the dialog that runs (tests). */
DlgDesc* GrafEditDesc();
/** The new scroll offset of a view's bar (292 .. 295 vehicle, 292 symbol) for a scroll code; viewSize the control's width or height. */
int GrafScrollOffset(int bar, int code, int pos, int offset, int viewSize);
/** One step of a spin bar on the editor's state (window may be null); 1 when the value changed. */
int GrafSpin(HWND window, int bar, int code);
