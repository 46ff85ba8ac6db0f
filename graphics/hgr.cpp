/**
 * @file hgr.cpp The background picture. Until its loader is built no picture is ever loaded: every
 * sample is transparent and no rectangle is shown.
 */
#include "graphics/hgr.h"

uint32_t PixBgSample(int, int) { return 0x80010000u; }

int GetHgrShownRect(int*, int*, int*, int*) { return 0; }

void PlanTileBgSample(int, int, int) {}
