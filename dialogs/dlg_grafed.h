/** @file dlg_grafed.h Entry points of the graphic editor. */
#pragma once
#include <cstdint>

/** Opens the graphic editor on a vehicle picture at zoom 1, 2 or 4; any other zoom returns at once. */
void EditFzgGrafik(uint32_t vehicleId, int zoom);

/** Opens the graphic editor on a symbol picture at zoom 1, 2 or 4; any other zoom returns at once. */
void EditSymGrafik(int code, int state, int block, int zoom, int variant);
