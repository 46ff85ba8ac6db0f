/** @file wei.h Switches: what other modules ask of the switch module. */
#pragma once
#include <cstdint>

/** Adds to counters[i] the references of switches inside the box to installation nrs[i]; 0. */
int CountWeiSigAnlInBlock(const uint32_t* nrs, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** Drops every reference of a switch to the installation. */
void DelWeiSigAnl(uint32_t nr);
