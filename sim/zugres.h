/**
 * @file zugres.h Look-ahead and route reservation: a train reserves its way through reservation points
 * (bit 0x4000 on the raster codes), uses it up cell by cell and releases it; and the test that keeps a
 * train from cutting diagonally through another train's way.
 */
#pragma once
#include <cstdint>

struct ZugRec;

/** Longest look-ahead walk before a closed loop without stopping cells is assumed. */
const int ZUG_LOOKAHEAD_MAX = 10000;

/** 1 when the train may go on (reserving what it needs), 0 when it must wait (atPoint: at a reservation point). */
int ZugLookAhead(ZugRec* t, int atPoint);
/**
 * Reserves n cells ahead of the head (fewer when a stopping cell comes first): 1, or 0 on a conflict, when
 * every cell this call reserved is released again (never another train's). *reserved (may be null) gets
 * the number of cells it left reserved.
 */
int ReserveAhead(ZugRec* t, int n, int* reserved = nullptr);
/** Removes the reservation bit from up to n cells ahead of the head. */
void ZugFreeAhead(ZugRec* t, int n);
/** 0 head and reserved cells inside the box, 1 all outside, 2 on both sides. */
int ZugAheadInBox(ZugRec* t, int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Releases the reservation of every train whose reservation crosses the box, or lies wholly in it when
 * inside is set; 1 when any was released.
 */
int ZugFreeAheadInBlock(int x1, int y1, int z1, int x2, int y2, int z2, int inside);
/** After a load: the reserved-ahead count of a train with a reservation, from the raster. */
void RestoreZugReserve(ZugRec* t);
/** The train whose reservation covers cell 1 and, unless x2 is -1, also cell 2; null none. */
ZugRec* FindReservingZug(int x1, int y1, int z1, int z2, int y2, int x2);
/** The train whose reservation covers the cell, null none. */
ZugRec* ZugReservingCell(int x, int y, int z);
/** Releases the train's whole reservation. */
void ZugDropReserve(ZugRec* t);
/**
 * After a change of the train's line, number, kind, category, attributes or track systems released its
 * reservation: it looks ahead again by its new rules (`ZugLookAhead` with mode; 1 reports a way ending right
 * ahead as a reservation point does), unless it runs on sight (attribute 8).
 */
void RenewZugAhead(ZugRec* t, int mode);
/** 1 when a diagonal step from (px, py) to (nx, ny) at level z would cut through another train or its way. */
int DiagCrossBlocked(int px, int ny, int nx, ZugRec* t, int dz, int dy, int dx, int z, int py);
