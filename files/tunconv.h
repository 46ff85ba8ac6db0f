/** @file tunconv.h The conversion of old layouts: tunnels on the ground level rebuilt below ground. */
#pragma once

/**
 * Rebuilds every tunnel of a layout older than 0x383C (a run of level-0 cells between two portal
 * symbols) one to four levels below ground, with ramps at both ends. Opens its own progress box, which
 * the caller closes. Returns the number of tunnels that failed (their positions "x,y,z" are then on the
 * clipboard), or -1 when a cell could not be stored (out of memory).
 */
int ConvertOldTunnels();
