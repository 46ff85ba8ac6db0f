/** @file dlg_bau.h Area tool parameters: the remembered end point of the line-drawing command. */
#pragma once

/** The line end point: returns x and gives y; -1 or -2 in either coordinate means none. */
int GetBauLinieParam(int* y);
/** Sets the line end point (x, y 0..65535, or -1 / -2 for none). */
void SetBauLinieParam(int x, int y);

/** The parameters of the building-area tools in the order of `SetBauParam`. */
const int BAU_PARAM_COUNT = 16;
/** Gives the 15 parameters after the line width (any out may be null); returns the line width. */
int GetBauParam(int* type, int* cont, int* a, int* b, int* c, int* d, int* e, int* area, int* patches,
                int* patchW, int* patchH, int* x1, int* y1, int* x2, int* y2);
/**
 * Checks and stores the 16 parameters in order, stopping at the first bad one (the values before it
 * stay stored): 0, or a value whose low byte is 1.
 */
int SetBauParam(int width, int type, int cont, int a, int b, int c, int d, int e, int area, int patches,
                int patchW, int patchH, int x1, int y1, int x2, int y2);
