/**
 * @file cellhash.h The store shape the modules that keep records by cell share: hash buckets chained by a
 * cell key (16 by x, newest first, unless the module says otherwise) and a singly linked list in the
 * module's own order.
 */
#pragma once
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/netz.h"
#include "platform/str.h"
#include "network/stretchpos.h"

/** Whether a shifted cell still lies on the raster (the sums are taken wide, so no offset wraps). */
inline bool CellOnRaster(int64_t x, int64_t y, int64_t z) {
  return x >= 0 && x <= NETZ_XY_MAX && y >= 0 && y <= NETZ_XY_MAX && z >= NETZ_Z_MIN && z <= NETZ_Z_MAX;
}

/**
 * Whether a cell code is an element symbol of the kinds lo..hi (code & 0x1FF): below 0x7908, and below
 * 0x3200 without the flag 0x4000.
 */
inline bool IsKindSym(uint32_t code, uint32_t lo, uint32_t hi) {
  return code < 0x7908 && (code & ~0x4000u) < 0x3200 && (code & 0x1FF) >= lo && (code & 0x1FF) <= hi;
}

/** The record's cell into the outs that are given. */
template <class T>
void CellOut(const T* r, int* x, int* y, int* z) {
  if (x) *x = r->x;
  if (y) *y = r->y;
  if (z) *z = r->z;
}

/** The default bucket key: the cell's x. */
struct CellKeyX {
  static uint32_t Of(int x, int, int) { return (uint32_t)x; }
};

/** A bucket key that mixes x and y: records lined up in a column would otherwise share one bucket. */
struct CellKeyXY {
  static uint32_t Of(int x, int y, int) { return ((uint32_t)x * 0x9E3779B1u ^ (uint32_t)y * 0x85EBCA77u) >> 24; }
};

/** The default bucket order: a record joins its bucket at the front, so the newest at a cell is found. */
struct CellNewestFirst {
  template <class T>
  static bool Before(const T*, const T*) {
    return true;
  }
};

/** Position order: y, then x, then descending z; records at one cell stay in the order they came. */
struct CellPosOrder {
  template <class T>
  static bool Before(const T* a, const T* b) {
    return a->y < b->y || (a->y == b->y && (a->x < b->x || (a->x == b->x && a->z > b->z)));
  }
};

/**
 * The buckets of a store of records by cell. T has the link `nextBucket` and the cell `x`, `y`, `z`. N
 * chains (a power of two) chosen by Key::Of(x, y, z) & (N - 1); in each a record goes before the first one
 * that Order::Before(record, other) puts it before. Several records may share a cell: Find gives the first.
 */
template <class T, int N = 16, class Key = CellKeyX, class Order = CellNewestFirst>
struct CellBuckets {
  static const int kBuckets = N;
  static_assert((N & (N - 1)) == 0, "the bucket count is a power of two");
  T* bucket[kBuckets] = {};

  static int Slot(int x, int y, int z) { return (int)(Key::Of(x, y, z) & (kBuckets - 1)); }
  T* Find(int x, int y, int z) const {
    return FindIf(x, y, z, [=](const T* r) { return r->x == x && r->y == y && r->z == z; });
  }
  /** The first record of the cell's bucket for which match(r) holds. */
  template <class Match>
  T* FindIf(int x, int y, int z, Match match) const {
    for (T* r = bucket[Slot(x, y, z)]; r; r = r->nextBucket)
      if (match(r)) return r;
    return nullptr;
  }
  /** Applies fn(r) to every record at the cell, in bucket order. */
  template <class Fn>
  void ForEachAt(int x, int y, int z, Fn fn) const {
    for (T* r = bucket[Slot(x, y, z)]; r; r = r->nextBucket)
      if (r->x == x && r->y == y && r->z == z) fn(r);
  }
  /** Applies fn(r) to every record, bucket by bucket. */
  template <class Fn>
  void ForEach(Fn fn) const {
    for (T* b : bucket)
      for (T* r = b; r; r = r->nextBucket) fn(r);
  }
  void BucketAdd(T* r) {
    T** p = &bucket[Slot(r->x, r->y, r->z)];
    while (*p && !Order::Before(r, *p)) p = &(*p)->nextBucket;
    r->nextBucket = *p;
    *p = r;
  }
  void BucketRemove(T* r) {
    for (T** p = &bucket[Slot(r->x, r->y, r->z)]; *p; p = &(*p)->nextBucket)
      if (*p == r) {
        *p = r->nextBucket;
        return;
      }
  }
  /** Puts n where o stands in its bucket; both have the same cell. */
  void BucketReplace(T* o, T* n) {
    for (T** p = &bucket[Slot(o->x, o->y, o->z)]; *p; p = &(*p)->nextBucket)
      if (*p == o) {
        *p = n;
        return;
      }
  }
  void ClearBuckets() {
    for (T*& b : bucket) b = nullptr;
  }
};

/**
 * The store of a module's records by cell: the buckets of CellBuckets and a singly linked list (`next`) in
 * the module's own order. The list's order is Order too where the module links with OrderedSpot; a module
 * with an order of its own links with ListLinkAfter and ListUnlink and keeps buckets and count itself.
 */
template <class T, int N = 16, class Key = CellKeyX, class Order = CellNewestFirst>
struct CellHash : CellBuckets<T, N, Key, Order> {
  using Buckets = CellBuckets<T, N, Key, Order>;
  using Buckets::BucketAdd;
  using Buckets::BucketRemove;
  using Buckets::bucket;
  T* head = nullptr;
  T* tail = nullptr;
  int count = 0;
  T* linCursor = nullptr;  // the line-rows walk's last find
  int linBox[6] = {};
  bool linWalked = false;  // a line-rows walk has started since the store was emptied

  /** The record that r goes behind in the list's order (null: the head), walking on from `from` (null: the head). */
  T* OrderedSpot(const T* r, T* from) const {
    T* prev = from;
    for (T* p = from ? from->next : head; p && !Order::Before(r, p); p = p->next) prev = p;
    return prev;
  }
  /** Links r into the list only, after `after` (null: at the head). */
  void ListLinkAfter(T* r, T* after) {
    T** p = after ? &after->next : &head;
    r->next = *p;
    *p = r;
    if (!r->next) tail = r;
  }
  /** Takes r out of the list only; its predecessor (null at the head). */
  T* ListUnlink(T* r) {
    T* prev = nullptr;
    for (T** p = &head; *p; prev = *p, p = &(*p)->next)
      if (*p == r) {
        *p = r->next;
        if (tail == r) tail = prev;
        break;
      }
    r->next = nullptr;
    return prev;
  }
  /** Links r after `after` (null: at the head) and into its bucket; counts it. */
  void LinkAfter(T* r, T* after) {
    ListLinkAfter(r, after);
    BucketAdd(r);
    count++;
  }
  /** Takes r out of the list and its bucket; uncounts it. */
  void Unlink(T* r) {
    ListUnlink(r);
    BucketRemove(r);
    if (r == linCursor) linCursor = nullptr;
    r->nextBucket = nullptr;
    count--;
  }
  /** Puts n where o stands in the list and its bucket (same cell), the line-rows walk's place too. */
  void Replace(T* o, T* n) {
    for (T** p = &head; *p; p = &(*p)->next)
      if (*p == o) {
        *p = n;
        break;
      }
    this->BucketReplace(o, n);
    if (tail == o) tail = n;
    if (linCursor == o) linCursor = n;
  }
  /** Frees every record with del; list, count and buckets empty. */
  template <class Del>
  void Clear(Del del) {
    for (T* r = head; r;) {
      T* n = r->next;
      del(r);
      r = n;
    }
    head = tail = nullptr;
    linCursor = nullptr;
    linWalked = false;
    count = 0;
    this->ClearBuckets();
  }
  /**
   * The save's check: 0 when the count is within max and check(r) answers 0 for every record; else the
   * first failure's code with *rec its place in the list (max for a count above it).
   */
  template <class Check>
  int CheckAll(int max, Check check, int* rec) const {
    if (count > max) return *rec = max, 3;
    int i = 0;
    for (const T* r = head; r; r = r->next, i++)
      if (int rc = check(r)) return *rec = i, rc;
    return 0;
  }
  /**
   * Applies fn(r) to every record inside the box; the record changes its bucket with its cell. With buckets
   * newest first the buckets are sifted once, the others keeping their order, and the moved records go to
   * the heads of their new buckets in list order: they end as taking each record out and putting it back one
   * by one leaves them, without a walk of a bucket per record. Without the memory for that, one by one.
   */
  template <class Fn>
  void RemapBox(int x1, int y1, int z1, int x2, int y2, int z2, Fn fn) {
    auto in = [=](const T* r) { return InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2); };
    if (std::is_same<Order, CellNewestFirst>::value) {
      std::vector<T*> moved;
      bool sift = true;
      try {
        for (T* r = head; r; r = r->next)
          if (in(r)) moved.push_back(r);
      } catch (const std::bad_alloc&) {
        sift = false;
      }
      if (sift) {
        if (moved.empty()) return;
        for (T*& b : bucket)
          for (T** p = &b; *p;) {
            T* r = *p;
            if (in(r)) {
              *p = r->nextBucket;
              r->nextBucket = nullptr;
            } else {
              p = &r->nextBucket;
            }
          }
        for (T* r : moved) {
          fn(r);
          BucketAdd(r);
        }
        return;
      }
    }
    for (T* r = head; r; r = r->next) {
      if (!in(r)) continue;
      BucketRemove(r);
      fn(r);
      BucketAdd(r);
    }
  }
  /**
   * Takes every record inside the box out of list and bucket, then puts each back in the list's order at the
   * cell fn(r) gave it, or frees it with del when fn answers false (a cell off the raster or taken).
   */
  template <class Fn, class Del>
  void ReinsertBox(int x1, int y1, int z1, int x2, int y2, int z2, Fn fn, Del del) {
    T* taken = nullptr;
    for (T* r = head; r;) {
      T* n = r->next;
      if (InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2)) {
        Unlink(r);
        r->next = taken;
        taken = r;
      }
      r = n;
    }
    while (taken) {
      T* r = taken;
      taken = r->next;
      r->next = nullptr;
      if (!fn(r)) {
        del(r);
        continue;
      }
      // Records coming in order go behind the last one without a walk.
      LinkAfter(r, OrderedSpot(r, tail && !Order::Before(r, tail) ? tail : nullptr));
    }
  }
  /** The block move: every record inside the box shifted by the offset. */
  void MoveBox(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
    RemapBox(x1, y1, z1, x2, y2, z2, [=](T* r) {
      r->x += dx;
      r->y += dy;
      r->z += dz;
    });
  }
  /** The block stretch: x and y of every record inside the box through `StretchCellPos`; z stays. */
  void StretchBox(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
    RemapBox(x1, y1, z1, x2, y2, z2, [=](T* r) {
      int nx = r->x, ny = r->y;
      StretchCellPos(x1, y1, r->x, &ny, &nx, yDen, yNum, xDen, xNum, r->z, r->y);
      r->x = nx;
      r->y = ny;
    });
  }
  /** The block delete: every record inside the box unlinked and freed with del. */
  template <class Del>
  void DelBox(int x1, int y1, int z1, int x2, int y2, int z2, Del del) {
    DropIf([=](const T* r) { return InBox3D(r->x, r->y, r->z, x1, y1, z1, x2, y2, z2); }, del);
  }
  /** Unlinks every record for which drop(r) holds and frees it with del, in one walk of the list. */
  template <class Drop, class Del>
  void DropIf(Drop drop, Del del) {
    T* prev = nullptr;
    for (T** p = &head; *p;) {
      T* r = *p;
      if (!drop(r)) {
        prev = r;
        p = &r->next;
        continue;
      }
      *p = r->next;
      if (tail == r) tail = prev;
      BucketRemove(r);
      if (r == linCursor) linCursor = nullptr;
      r->next = r->nextBucket = nullptr;
      count--;
      del(r);
    }
  }
  static void CellOut(const T* r, int* x, int* y, int* z) { ::CellOut(r, x, y, z); }
  /**
   * The line-rows walk: the next record inside the box for which names(r) holds, null at the end. x1 = -1
   * continues after the last find with the box given then; any other x1 starts at the head, and so does
   * -1 when no walk has started (there is no last find to go on from).
   */
  template <class Names>
  T* NextNaming(int x1, int y1, int z1, int x2, int y2, int z2, Names names) {
    T* r;
    if (x1 == -1 && linWalked) {
      r = linCursor ? linCursor->next : nullptr;
    } else {
      linWalked = true;
      const int box[6] = {x1, y1, z1, x2, y2, z2};
      for (int i = 0; i < 6; i++) linBox[i] = box[i];
      r = head;
    }
    const int* b = linBox;
    for (; r; r = r->next)
      if (InBox3D(r->x, r->y, r->z, b[0], b[1], b[2], b[3], b[4], b[5]) && names(r)) break;
    linCursor = r;
    return r;
  }
};

/** Adds newLin beside srcLin in the list (`LinCondCopyLin`); 0, or 1 when it could not be grown. */
inline int CopyLinInList(std::vector<uint32_t>& list, int srcLin, int newLin) {
  static uint32_t buf[LINCOND_MAX];
  const int len = (int)list.size();
  if (len < 1) return 0;
  int newLen = len;
  int rc = LinCondCopyLin(list.data(), len, buf, &newLen, (uint32_t)newLin, (uint32_t)srcLin);
  int result = rc != 0 && rc != -1 ? 1 : 0;
  if (rc == -1 || newLen <= len) return result;  // nothing grew: the list stays
  try {
    list.assign(buf, buf + newLen);
  } catch (...) {
    result = 1;
  }
  return result;
}
