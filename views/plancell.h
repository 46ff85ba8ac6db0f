/**
 * @file plancell.h Track-plan cells: the connection bits of a cell code, one plan cell drawn into the
 * plan square of `CellTile2` and copied to a window or a preview's device context, and the area redraw
 * of a track-plan view.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "network/netz.h"

/** The dot value that draws no dot. */
const int PLAN_NO_DOT = 65535;

/**
 * The connection bits of a code: half-lines 0x01..0x80 of directions 0..7, the further line pieces
 * from 0x10000, direction ticks in bits 8..15 and a mark kind in bits 28..30; 0 for codes above 29183.
 */
uint32_t TrackConnBits(uint32_t code);
/** The eight direction bits of the code's track symbol, 0 when none. */
uint32_t GetCellDirMask(uint32_t code);

/**
 * One plan cell of window w (0..5) or of a preview's pseudo-window (6..9, drawn into dc) with its top-left
 * at pixel (px, py); lineColour and bg are pixel values, bg transparent for the fill colour of level z.
 */
void DrawPlanCell(HDC dc, int w, int px, int py, CellCode code, int sigState, uint32_t lineColour, uint32_t bg,
                  int x, int y, int z);
/** Draws the bits, their mark and the dot (`PLAN_NO_DOT` none) into the plan square and copies it. */
void DrawTrackCell(HDC dc, int w, int px, int py, uint32_t bits, int dot, uint32_t lineColour, uint32_t bg, int x,
                   int y, int z);

/** Redraws the inclusive pixel rectangle of track-plan window w, grid and block marks included. */
void RedrawPlanArea(int w, int left, int top, int right, int bottom);
/** Installs the track-plan bodies of the area redraw and of the redraw requests. */
void InstallPlanBodies();
