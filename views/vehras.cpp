/**
 * @file vehras.cpp The vehicle rasterisers. Until they are built every member draws nothing, so a
 * train shows only the layout under it.
 */
#include "views/vehras.h"

#include <cstdint>

void DrawVehSide1(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehSide2(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehSide4(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehSideLow1(uint32_t, uint32_t, int, int, int) {}
void DrawVehSideLow2(uint32_t, uint32_t, int, int, int) {}
void DrawVehDiagA1(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagA2(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagA4(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagB1(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagB2(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagB4(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehEnd1(uint32_t, uint32_t, int, int, int, int) {}
void DrawVehEnd2(uint32_t, uint32_t, int, int, int, int) {}
void DrawVehEnd4(uint32_t, uint32_t, int, int, int, int) {}
void DrawVehSideUp1(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehSideUp2(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehSideUp4(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagAUp1(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagAUp2(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagAUp4(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagBUp1(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagBUp2(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehDiagBUp4(uint32_t, uint32_t, int, int, int, int, int) {}
void DrawVehEndUp1(uint32_t, uint32_t, int, int, int, int) {}
void DrawVehEndUp2(uint32_t, uint32_t, int, int, int, int) {}
void DrawVehEndUp4(uint32_t, uint32_t, int, int, int, int) {}
void DrawVehSpeckle(uint32_t, uint32_t, int, int, int, int, int, int) {}
