/**
 * @file genl.h The general chunk "GENL" of the layout file, the defaults of a new layout, and the
 * layout-wide settings that belong to no element module (start position, scale, raster grid,
 * background and lighting flags, the length of info text 2).
 */
#pragma once
#include <cstdint>

#include "graphics/hgr.h"     // the background-shown flag, which the chunk stores
#include "views/tiledraw.h"  // the raster grid, which the chunk stores

/** Lowest and highest cells per kilometre of the scale. */
const int NET_SCALE_MIN = 2;
const int NET_SCALE_MAX = 90;
// The lighting option bits (`TagNachtOpt`, `GetTagNachtOpt`) belong to the colour table (graphics/farben.h).

/** Writes the chunk in the newest form; 0 or the stream's write error. */
int SaveGenl();
/**
 * Reads the chunk of file version fv into its owners: 0; 1 end of file; 2 read error or info text 2
 * shorter than its count; 3 bad tag or a value out of range. Every form from 0x3400 on; what an older
 * form lacks gets its default. The fields read before a failure keep their new values.
 */
int LoadGenl(uint16_t fv);
/** Gives every field of the chunk its value for a new layout (start-up and the new-layout command). */
void NewLayoutDefaults();

/** The start position of the go-to-start command; any out may be null. */
void GetStartPos(int* x, int* y, int* z);
/** 0 set; 1 a coordinate outside the raster (nothing set). */
int SetStartPos(int x, int y, int z);
/** Cells per kilometre, 2..90. */
int GetNetScale();
/** Sets the scale and the speed constant 450000000 / scale; 1 outside 2..90 (nothing set). */
int SetNetScale(int cellsPerKm);
/** 450000000 / cells per kilometre: the trains' step periods derive from it. */
uint32_t GetSpeedConst();
/** Length of info text 2 in characters, terminator included. */
uint32_t GetAllgInfoLen();
void SetAllgInfoLen(uint32_t len);
