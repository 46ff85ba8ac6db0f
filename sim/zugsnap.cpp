/** @file zugsnap.cpp Snapshots of the train cells for the render threads. */
#include "sim/zugsnap.h"

#include <algorithm>

#include "platform/mem.h"
#include "sim/zug.h"

namespace {

thread_local const ZugSnap* tBound = nullptr;

bool Less(const ZugSnapCell& a, const ZugSnapCell& b) {
  if (a.z != b.z) return a.z < b.z;
  if (a.y != b.y) return a.y < b.y;
  return a.x < b.x;
}

/** Room for one more element in a growing array; 1 out of memory. */
template <typename T>
int Grow(T** items, int32_t count, int32_t* cap, int32_t first) {
  if (count < *cap) return 0;
  int32_t n = *cap ? *cap * 2 : first;
  int32_t bytes = n * (int32_t)sizeof(T);
  void* p = *items ? MemReAlloc(*items, bytes) : MemAlloc(bytes);
  if (!p) return 1;
  *items = static_cast<T*>(p);
  *cap = n;
  return 0;
}

const ZugSnapCell* Find(const ZugSnap* s, int x, int y, int z) {
  if (!s || !s->count) return nullptr;
  ZugSnapCell key{x, y, z, 0, 0, -1, {}};
  const ZugSnapCell* e = s->cells + s->count;
  const ZugSnapCell* b = s->cells;
  const ZugSnapCell* p = std::lower_bound(b, e, key, Less);
  return (p != e && p->x == x && p->y == y && p->z == z) ? p : nullptr;
}

}  // namespace

int ZugSnapBuild(ZugSnap* s, int x1, int y1, int x2, int y2) {
  s->count = 0;
  s->labelCount = 0;
  s->valid = 0;
  s->gen = ZugCellGen();
  s->stamp = ZugLabelStamp();
  s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
  // Without the trains drawn a render thread still needs the codes under them: the cells without pieces.
  const bool drawn = GetSimDisplay() != 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next) {
    if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) continue;
    const ZugCell* c = ZugCells(t);
    for (uint32_t i = 0; i <= t->cellCount; i++) {
      const ZugCell& e = c[i];
      if (e.saved == CC_EMPTY || (int)e.x < x1 || (int)e.x > x2 || (int)e.y < y1 || (int)e.y > y2) continue;
      // What the renderer draws of the train is copied here, so that a render thread never reads trains.
      if (Grow(&s->cells, s->count, &s->cap, 64)) {
        s->count = s->labelCount = 0;
        return 1;
      }
      ZugSnapCell& sc = s->cells[s->count++];
      sc = ZugSnapCell{(int32_t)e.x, (int32_t)e.y, e.z, t->marker, (uint16_t)e.saved, -1, {}};
      sc.draw.flagA = 1;
      if (!drawn) continue;
      ZugDrawEntry(t, (int)i, &sc.draw);
      if (i != 0) continue;
      LabelRec lab;
      if (!ZugLabelOf(t, &lab)) continue;
      if (Grow(&s->labels, s->labelCount, &s->labelCap, 16)) {
        s->count = s->labelCount = 0;
        return 1;
      }
      s->labels[s->labelCount] = lab;
      sc.label = s->labelCount++;
    }
  }
  // Stable: where two trains claim a cell, the one first in the train list wins, as in the cell queries.
  std::stable_sort(s->cells, s->cells + s->count, Less);
  s->valid = 1;
  return 0;
}

CellCode ZugSnapCode(const ZugSnap* s, int x, int y, int z) {
  const ZugSnapCell* p = Find(s, x, y, z);
  return p ? (CellCode)p->code : (CellCode)CC_EMPTY;
}

CellCode ZugSnapDraw(const ZugSnap* s, int x, int y, int z, ZugDrawInfo* out) {
  const ZugSnapCell* p = Find(s, x, y, z);
  if (!p) {
    *out = ZugDrawInfo{};
    out->flagA = 1;
    return CC_EMPTY;
  }
  *out = p->draw;
  return (CellCode)p->code;
}

int ZugSnapLabel(const ZugSnap* s, int x, int y, int z, LabelRec* out) {
  const ZugSnapCell* p = Find(s, x, y, z);
  if (!p || p->label < 0 || p->label >= s->labelCount) {
    *out = LabelRec{};
    out->xOffset = LABEL_NONE;
    return 0;
  }
  *out = s->labels[p->label];
  return 1;
}

void ZugSnapFree(ZugSnap* s) {
  MemFree(s->cells);
  MemFree(s->labels);
  *s = ZugSnap{};
}

int PublishZugSnap(ZugSnapPair* p, NuLock* lockA, int x1, int y1, int x2, int y2) {
  uint32_t gen = ZugCellGen();
  uint32_t stamp = ZugLabelStamp();
  auto current = [&](const ZugSnap& s) {
    return s.valid && s.gen == gen && s.stamp == stamp && s.x1 == x1 && s.y1 == y1 && s.x2 == x2 && s.y2 == y2;
  };
  if (current(p->buf[p->front & 1])) return 0;
  ZugSnap& back = p->buf[(p->front & 1) ^ 1];
  // A back snapshot left from a busy lock is still good while nothing changed.
  if (!current(back) && ZugSnapBuild(&back, x1, y1, x2, y2)) return 2;
  if (!NuTryEnterLock(lockA)) return 1;
  p->front = (p->front & 1) ^ 1;
  NuLeaveLock(lockA);
  return 0;
}

const ZugSnap* FrontZugSnap(const ZugSnapPair* p) { return &p->buf[p->front & 1]; }

void FreeZugSnapPair(ZugSnapPair* p) {
  ZugSnapFree(&p->buf[0]);
  ZugSnapFree(&p->buf[1]);
  p->front = 0;
}

void BindZugSnap(const ZugSnap* s) { tBound = s; }

CellCode ZugSnapCodeBound(int x, int y, int z) { return ZugSnapCode(tBound, x, y, z); }
CellCode ZugSnapDrawBound(int x, int y, int z, ZugDrawInfo* out) { return ZugSnapDraw(tBound, x, y, z, out); }
int ZugSnapLabelBound(int x, int y, int z, LabelRec* out) { return ZugSnapLabel(tBound, x, y, z, out); }
