/**
 * @file compose.cpp Cell composition. Stand-in until the composition and the symbol pictures land:
 * the markers are special symbols, and without a symbol table there is nothing to draw.
 */
#include "views/compose.h"

void DrawCellMarkers(int flags, int s) { (void)flags, (void)s; }
