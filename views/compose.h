/** @file compose.h Cell composition: the planes of a cell's pictures put into the cell tiles. */
#pragma once

/**
 * Draws a cell's markers into the tile of scale s (1, 2, 4): flag 1 the info-text marker, flags 2 and 4
 * the first and second log-point marker.
 */
void DrawCellMarkers(int flags, int s);
