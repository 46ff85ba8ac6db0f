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

int Push(ZugSnap* s, const ZugSnapCell& c) {
  if (s->count == s->cap) {
    int32_t cap = s->cap ? s->cap * 2 : 64;
    int32_t bytes = cap * (int32_t)sizeof(ZugSnapCell);
    void* p = s->cells ? MemReAlloc(s->cells, bytes) : MemAlloc(bytes);
    if (!p) return 1;
    s->cells = static_cast<ZugSnapCell*>(p);
    s->cap = cap;
  }
  s->cells[s->count++] = c;
  return 0;
}

}  // namespace

int ZugSnapBuild(ZugSnap* s, int x1, int y1, int x2, int y2) {
  s->count = 0;
  s->valid = 0;
  s->gen = ZugCellGen();
  s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
  if (GetSimDisplay()) {
    for (const ZugRec* t = GetZugList(); t; t = t->next) {
      if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) continue;
      const ZugCell* c = ZugCells(t);
      for (uint32_t i = 0; i <= t->cellCount; i++) {
        const ZugCell& e = c[i];
        if (e.saved == CC_EMPTY || (int)e.x < x1 || (int)e.x > x2 || (int)e.y < y1 || (int)e.y > y2) continue;
        if (Push(s, ZugSnapCell{(int32_t)e.x, (int32_t)e.y, e.z, t->marker, (uint16_t)e.saved})) {
          s->count = 0;
          return 1;
        }
      }
    }
  }
  // Stable: where two trains claim a cell, the one first in the train list wins, as in the cell queries.
  std::stable_sort(s->cells, s->cells + s->count, Less);
  s->valid = 1;
  return 0;
}

CellCode ZugSnapCode(const ZugSnap* s, int x, int y, int z) {
  if (!s || !s->count) return CC_EMPTY;
  ZugSnapCell key{x, y, z, 0, 0};
  const ZugSnapCell* e = s->cells + s->count;
  const ZugSnapCell* b = s->cells;
  const ZugSnapCell* p = std::lower_bound(b, e, key, Less);
  return (p != e && p->x == x && p->y == y && p->z == z) ? (CellCode)p->code : (CellCode)CC_EMPTY;
}

void ZugSnapFree(ZugSnap* s) {
  MemFree(s->cells);
  *s = ZugSnap{};
}

int PublishZugSnap(ZugSnapPair* p, NuLock* lockA, int x1, int y1, int x2, int y2) {
  uint32_t gen = ZugCellGen();
  auto current = [&](const ZugSnap& s) {
    return s.valid && s.gen == gen && s.x1 == x1 && s.y1 == y1 && s.x2 == x2 && s.y2 == y2;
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
