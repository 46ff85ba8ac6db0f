/**
 * @file vehras.h The vehicle rasterisers: the pictures of a train's vehicles put onto the cell tiles,
 * one family per running direction (own cell or rising from the cell below), one member per tile scale.
 *
 * A piece is one vehicle's share of a cell: id (bit 30: a placeholder of that length), the direction word
 * (one direction bit, 0x8000 reversed), x0..x1 its units from the vehicle's front end and dx its start in
 * the cell, in 1/32 cell. plain removes the class bits of the pixels; doors shows the open-door pictures.
 */
#pragma once
#include <cstdint>

struct FzgRec;

/** The doors option: with off set the door pictures are never drawn (options key "Tueren" 'z'). Default 0. */
void SetVehDoorsOff(int off);
int GetVehDoorsOff();

/**
 * The side-view picture of scale s (1, 2, 4) for a piece, or null; record gets the vehicle (null when not
 * loaded). dx, x0 and x1 are turned into scale s and, for E, SE and NE, counted from the other end of the
 * vehicle and placed from the other side of the tile (also without a picture). Picture row r, column c
 * is at r x stride + c.
 */
const uint32_t* GetVehPicture(uint32_t id, uint32_t drawWord, int* dx, int* x0, int* x1, int* stride,
                              FzgRec** record, int s, int doors);

// Side views in the own cell (W and E): track under the train, and none (the low family).
void DrawVehSide1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehSide2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehSide4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehSideLow1(uint32_t id, uint32_t dir, int x0, int x1, int dx);
void DrawVehSideLow2(uint32_t id, uint32_t dir, int x0, int x1, int dx);
/** The scale-2 drawing enlarged into the scale-4 tile, so the vehicle stays visible at every zoom. */
void DrawVehSideLow4(uint32_t id, uint32_t dir, int x0, int x1, int dx);
// Diagonals in the own cell: A the SE-NW diagonal, B the SW-NE one.
void DrawVehDiagA1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagA2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagA4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagB1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagB2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagB4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
// End views (N and S) in the own cell.
void DrawVehEnd1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain);
void DrawVehEnd2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain);
void DrawVehEnd4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain);
// The parts of vehicles of the cell below that rise into the cell above it.
void DrawVehSideUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehSideUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehSideUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagAUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagAUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagAUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagBUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagBUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehDiagBUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain, int doors);
void DrawVehEndUp1(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain);
void DrawVehEndUp2(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain);
void DrawVehEndUp4(uint32_t id, uint32_t dir, int x0, int x1, int dx, int plain);

/** Random dots over the vehicle's marked ranges; fromBelow for a vehicle of the cell below. */
void DrawVehSpeckle(uint32_t id, uint32_t dir, int x0, int x1, int dx, int fromBelow, int s, int seed);
/** The speckle of an end view (N, S); `DrawVehSpeckle` hands those on. */
void DrawVehSpeckleEnd(uint32_t id, uint32_t dir, int x0, int x1, int dx, int fromBelow, int s, int seed);
