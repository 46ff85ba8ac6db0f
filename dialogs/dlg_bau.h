/** @file dlg_bau.h Area tool parameters: the remembered end point of the line-drawing command. */
#pragma once

/** The line end point: returns x and gives y; -1 or -2 in either coordinate means none. */
int GetBauLinieParam(int* y);
/** Sets the line end point (x, y 0..65535, or -1 / -2 for none). */
void SetBauLinieParam(int x, int y);
