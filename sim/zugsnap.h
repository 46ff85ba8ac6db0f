/**
 * @file zugsnap.h Snapshots of the train cells for the render threads. The GUI thread builds one per
 * window and publishes it under the window's lock A; a render thread binds the snapshot of its window
 * while it holds that lock, and its marker codes then resolve from the snapshot, never from trains.
 */
#pragma once
#include <cstdint>

#include "network/netz.h"
#include "platform/nulock.h"
#include "sim/zugdraw.h"

/** One train cell in a snapshot: its position, the marker there, the code under the train, its vehicle pieces. */
struct ZugSnapCell {
  int32_t x, y, z;
  uint16_t marker;
  uint16_t code;
  int32_t label;  // index into the snapshot's labels, -1 none (only a head cell has one)
  ZugDrawInfo draw;
};

/** The train cells of one box, sorted by (z, y, x), with the labels of the heads among them. */
struct ZugSnap {
  ZugSnapCell* cells;
  int32_t count, cap;
  LabelRec* labels;
  int32_t labelCount, labelCap;
  uint32_t gen;    // `ZugCellGen` when built
  uint32_t stamp;  // `ZugLabelStamp` when built
  int32_t x1, y1, x2, y2;
  int32_t valid;
};

/** A window's two snapshots: the front one is read under lock A, the back one built outside it. */
struct ZugSnapPair {
  ZugSnap buf[2];
  int32_t front;
};

/** GUI thread: the train cells inside the box (every level) into s; 0, or 1 out of memory (s left empty). */
int ZugSnapBuild(ZugSnap* s, int x1, int y1, int x2, int y2);
/** The code under a train at the cell in s, CC_EMPTY none. */
CellCode ZugSnapCode(const ZugSnap* s, int x, int y, int z);
/** The pieces at the cell in s (none when no train cell is there); the code under the train, CC_EMPTY none. */
CellCode ZugSnapDraw(const ZugSnap* s, int x, int y, int z, ZugDrawInfo* out);
/** The label of the train whose head is at the cell in s: 1 and the record, else 0 (x offset LABEL_NONE). */
int ZugSnapLabel(const ZugSnap* s, int x, int y, int z, LabelRec* out);
/** Frees the cells of s and empties it. */
void ZugSnapFree(ZugSnap* s);

/**
 * GUI thread: when the trains, their labels or the box changed since the front snapshot, builds the back one and swaps
 * it to the front under lockA, which is only tried. 0 the front is current, 1 lock busy (try again at the
 * next step), 2 out of memory.
 */
int PublishZugSnap(ZugSnapPair* p, NuLock* lockA, int x1, int y1, int x2, int y2);
/** The front snapshot; read it only while holding the window's lock A. */
const ZugSnap* FrontZugSnap(const ZugSnapPair* p);
/** Frees both snapshots (no render thread may read them any more). */
void FreeZugSnapPair(ZugSnapPair* p);

/** This thread resolves marker codes from s from now on (null: no trains). */
void BindZugSnap(const ZugSnap* s);
/** The code under a train at the cell in the snapshot this thread bound, CC_EMPTY without one. */
CellCode ZugSnapCodeBound(int x, int y, int z);
/** `ZugSnapDraw` and `ZugSnapLabel` on the snapshot this thread bound. */
CellCode ZugSnapDrawBound(int x, int y, int z, ZugDrawInfo* out);
int ZugSnapLabelBound(int x, int y, int z, LabelRec* out);
