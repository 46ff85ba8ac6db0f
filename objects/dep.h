/** @file dep.h Depots and depot tracks: what other modules ask of the depot module. */
#pragma once
#include <cstdint>

/** 1 when a depot track inside the box refers to installation n, else 0. */
int FindDepSigAnlInBlock(uint32_t n, int x1, int y1, int z1, int x2, int y2, int z2);
/** Removes the references to installation n from every depot track. */
void DelDepSigAnl(uint32_t n);
/**
 * A depot track's data (every out may be null; list entries copied only with a buffer and a length
 * above 0): 0, or 1 when the depot or track does not exist.
 */
int GetDepGlDat(int dep, int track, int* x, int* y, int* z, int* dir, int* condLen, uint32_t* cond, int* leaveLen,
                int32_t* leave, int* arriveLen, int32_t* arrive, int* exitSpeed, uint32_t* flags);
