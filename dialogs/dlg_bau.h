/**
 * @file dlg_bau.h The area tools' remembered parameters (line, scatter, line end point) and the scatter
 * dialogs: the area choice (81) and the scatter parameters (82).
 */
#pragma once
#include <windows.h>

/** The line end point: returns x and gives y; -1 or -2 in either coordinate means none. */
int GetBauLinieParam(int* y);
/** Sets the line end point (x, y 0..65535, or -1 / -2 for none). */
void SetBauLinieParam(int x, int y);

/** The parameters of the building-area tools in the order of `SetBauParam`. */
const int BAU_PARAM_COUNT = 16;
/** Indexes of the parameters in that order. */
enum BauParamIndex {
  BP_WIDTH, BP_TYPE, BP_CONT, BP_A, BP_B, BP_C, BP_D, BP_E, BP_AREA, BP_PATCHES, BP_PATCH_W, BP_PATCH_H,
  BP_X1, BP_Y1, BP_X2, BP_Y2,
};
/** Gives the 15 parameters after the line width (any out may be null); returns the line width. */
int GetBauParam(int* type, int* cont, int* a, int* b, int* c, int* d, int* e, int* area, int* patches,
                int* patchW, int* patchH, int* x1, int* y1, int* x2, int* y2);
/**
 * Checks and stores the 16 parameters in order, stopping at the first bad one (the values before it
 * stay stored): 0, or a value whose low byte is 1.
 */
int SetBauParam(int width, int type, int cont, int a, int b, int c, int d, int e, int area, int patches,
                int patchW, int patchH, int x1, int y1, int x2, int y2);
/** All 16 parameters in the order of `SetBauParam`. */
void GetBauParams(int v[BAU_PARAM_COUNT]);
/** `SetBauParam` with the 16 values of v. */
int SetBauParams(const int v[BAU_PARAM_COUNT]);

/** Dialog 82, the scatter counts A..E and the patch size: 0 when stored, else 1 in the low byte. */
int EditBauParam(HWND parent);
/** Dialog 81: edit 140 (patch count) is enabled unless radio 400 is set, edits 141..144 (region) only with radio 409. */
void UpdBauFlaecheCtl(HWND dlg);
/** The procedure of dialog 81: keeps the fields' enabled state with the area choice and opens dialog 82 on button 120. */
INT_PTR CALLBACK DlgF_BauFlaeche(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
