/** @file wei.cpp Switches: the store, the type data setters and the geometry of switch symbols. */
#include "network/wei.h"

#include <cstring>

#include "network/lincond.h"
#include "network/netver.h"
#include "network/rp.h"
#include "network/weiint.h"
#include "platform/mem.h"
#include "platform/numtime.h"
#include "platform/text.h"
#include "network/dispflags.h"
#include "network/edflags.h"

namespace weiint {

CellHash<WeiRec, HASH_SIZE> gStore;
WeiRec* gEnumCursor = nullptr;

namespace {
// Where the walk for the lowest free number ends when it meets no gap: the highest number so far. Kept
// while records are only appended at the tail, which the paste of many switches does.
bool gFreeWalkOk = true;
int32_t gFreeWalkLast = 0;

void TailLinked(WeiRec* r) {
  if (r->next) {
    gFreeWalkOk = false;
    return;
  }
  if (!gFreeWalkOk) return;
  if (r->Nr > gFreeWalkLast + 1) gFreeWalkOk = false;  // a gap: the walk stops there
  else if (r->Nr > gFreeWalkLast) gFreeWalkLast = r->Nr;
}
}  // namespace

void ForgetFreeNr() { gFreeWalkOk = false; }

int32_t RecSize(int typ, int words) {
  int32_t base = (int32_t)sizeof(WeiRec);
  switch (typ) {
    case 1: case 2: case 3: case 4: return base;
    case 11: return base + (int32_t)sizeof(WeiTyp11);
    case 12: return base + (int32_t)sizeof(WeiTyp12);
    case 14: return base + (int32_t)sizeof(WeiTyp14);
    case 15: return base + (int32_t)sizeof(WeiTyp15);
    case 21: case 22: case 23: return base + (int32_t)sizeof(WeiTypLin) + words * (int32_t)sizeof(uint32_t);
    default: return -1;
  }
}

int LinWordCount(const WeiRec* r) {
  const WeiTypLin* h = WeiTLin(r);
  int n = 0;
  for (int i = 0; i < 6; i++) n += h->len[i];
  return n;
}

WeiRec* Unlink(WeiRec* r) {
  gFreeWalkOk = false;
  return gStore.ListUnlink(r);
}

void LinkAfter(WeiRec* r, WeiRec* after) {
  gStore.ListLinkAfter(r, after);
  TailLinked(r);
}

void LinkSorted(WeiRec* r) {
  WeiRec* after = nullptr;
  // The walk ends with the last record sorting up to r: when that is the tail, it is the tail.
  WeiRec* const tail = gStore.tail;
  if (r->Nr != 0 && tail && (tail->Nr < r->Nr || (tail->Nr == r->Nr && tail->part <= r->part))) {
    LinkAfter(r, tail);
    return;
  }
  if (r->Nr != 0) {
    for (WeiRec* q = gStore.head; q; q = q->next)
      if (q->Nr < r->Nr || (q->Nr == r->Nr && q->part <= r->part)) after = q;
  }
  LinkAfter(r, after);
}

// Puts the record n where o stands in the list and its bucket (same cell).
void Replace(WeiRec* o, WeiRec* n) {
  gStore.Replace(o, n);
  if (gEnumCursor == o) gEnumCursor = n;
}

int CountPositive(int a, int b, int c) { return (a > 0) + (b > 0) + (c > 0); }

}  // namespace weiint

using namespace weiint;

namespace {

bool IsSwitchTyp(int typ) { return RecSize(typ, 0) > 0; }

WeiRec* FindTyp(int x, int y, int z, int part, int typ, int* rc) {
  WeiRec* r = FindWeiAt(x, y, z, part);
  *rc = !r ? 1 : r->typ != typ ? 2 : 0;
  return *rc ? nullptr : r;
}

}  // namespace

//--- Store

void WeiInit() { gStore.ClearBuckets(); }

void WeiClear() {
  gStore.Clear([](WeiRec* r) { MemFree(r); });
  gEnumCursor = nullptr;
  gFreeWalkOk = true;
  gFreeWalkLast = 0;
}

void WeiExit() { WeiClear(); }

WeiRec* FirstWei() { return gStore.head; }
int GetWeiCount() { return gStore.count; }

WeiRec* FindWeiAt(int x, int y, int z, int part) {
  return gStore.FindIf(x, y, z, [=](const WeiRec* r) {
    return r->x == x && r->y == y && r->z == z && (part == -1 || r->part == part);
  });
}

WeiRec* FindWeiNr(int32_t nr) {
  for (WeiRec* r = gStore.head; r; r = r->next)
    if (r->Nr == nr) return r;
  return nullptr;
}

int CheckWeiRec(const WeiRec* t) {
  if (RecSize(t->typ, 0) < 0 || (uint32_t)t->Nr > (uint32_t)WEI_NR_MAX || (uint32_t)t->part > 4) return 3;
  if ((t->Ri0 | t->Ri1 | t->Ri2 | t->Ri3) > 0xFFFF) return 3;
  return 0;
}

int CheckWeiLists(const int32_t* lens, const uint32_t* words) {
  int at = 0;
  for (int i = 0; i < 3; i++) {
    if (LinCondCheck(words + at, lens[i], NV_CURRENT)) return 3;
    at += lens[i];
  }
  return 0;
}

int DoCreateWei(WeiRec* after, const WeiRec* tpl, WeiRec** out) {
  int32_t size = RecSize(tpl->typ, 0);
  if (size < 0) return 2;
  WeiRec* r = (WeiRec*)MemAlloc(size);
  if (!r) return 1;
  memset(r, 0, (size_t)size);
  memcpy(r, tpl, sizeof(WeiRec));
  r->next = r->nextBucket = nullptr;
  if (after)
    LinkAfter(r, after);
  else
    LinkSorted(r);
  gStore.BucketAdd(r);
  gStore.count++;
  if (!after && r->part != 0 && r->Nr != 0) DoSetWeiNr(r->x, r->y, r->z, r->Nr);
  if (out) *out = r;
  return 0;
}

WeiRec* SetWeiDat(WeiRec* r, uint32_t decision, int l1, int l2, int l3, int d1, int d2, int d3,
                  const uint32_t* words) {
  if (!r || !WeiIsLinTyp(r->typ)) return nullptr;
  const int lens[6] = {l1, l2, l3, d1, d2, d3};
  int total = 0;
  for (int l : lens) {
    if (l < 0) return nullptr;
    total += l;
  }
  // No more than six lists can hold (each at most LINCOND_MAX words, the bound of a line condition and of a
  // pair list): a damaged length cannot make the block's size run past the int it is computed in. Each list's
  // own bound is the entry points' (SetWeiLinLists, the file reader) and the save's record check.
  if (total > 6 * LINCOND_MAX) return nullptr;
  // A fresh block first: when it cannot be had the old record stays where it is.
  WeiRec* n = (WeiRec*)MemAlloc(RecSize(r->typ, total));
  if (!n) return nullptr;
  memcpy(n, r, sizeof(WeiRec));
  WeiTypLin* h = WeiTLin(n);
  h->decision = decision;
  memcpy(h->len, lens, sizeof lens);
  if (total > 0) memcpy(WeiLinWords(n), words, (size_t)total * sizeof(uint32_t));
  Replace(r, n);
  MemFree(r);
  return n;
}

int AddWei(int x, int y, int z, uint32_t pos, uint32_t ri0, uint32_t ri1, uint32_t ri2, uint32_t ri3, int32_t nr,
           int typ, int part) {
  if (nr < 1 || nr > WEI_NR_MAX) return 3;
  int ox, oy, oz;
  if (GetWeiPos(nr, &ox, &oy, &oz) && (ox != x || oy != y || oz != z)) return 2;
  WeiRec* old = FindWeiAt(x, y, z, part);
  WeiRec t{};
  t.x = x, t.y = y, t.z = z, t.Nr = nr, t.typ = typ, t.part = part, t.pos = pos;
  t.Ri0 = ri0, t.Ri1 = ri1, t.Ri2 = ri2, t.Ri3 = ri3;
  // The new record comes first, so that a failure leaves the old part and the Rp point in place.
  WeiRec* r = nullptr;
  if (DoCreateWei(nullptr, &t, &r)) return 1;
  if (old) FreeWei(old);
  DelRpAt(x, y, z);
  if (part >= 1) SetWeiState(x, y, z, pos);
  SetModified();
  return 0;
}

int DelWei(int x, int y, int z, int part) {
  if (part < 0 || part > 4) return 0;
  WeiRec* r = FindWeiAt(x, y, z, part);
  if (!r) return 0;
  FreeWei(r);
  SetModified();
  return 1;
}

void FreeWei(WeiRec* r) {
  gFreeWalkOk = false;
  gStore.Unlink(r);
  if (gEnumCursor == r) gEnumCursor = nullptr;
  MemFree(r);
}

namespace {
/** Whether some record at the cell carries another number than nr. */
bool CellNumberDiffers(int x, int y, int z, int32_t nr) {
  for (int part = 0; part <= 4; part++)
    if (const WeiRec* r = FindWeiAt(x, y, z, part))
      if (r->Nr != nr) return true;
  return false;
}
}  // namespace

int SetWeiNr(int x, int y, int z, int32_t nr) {
  const bool changes = CellNumberDiffers(x, y, z, nr);
  const int rc = DoSetWeiNr(x, y, z, nr);
  if (rc == 0) MarkObjLabels(OBJTXTE_WEI);
  // DoSetWeiNr leaves the parts of a multi-part switch unmarked, as the loader's repair wants it; a number the
  // user gave them is a change of the layout and would else be lost unasked on Close or New.
  if (rc == 0 && changes) SetModified();
  return rc;
}

int DoSetWeiNr(int x, int y, int z, int32_t nr) {
  if (nr < 1 || nr > WEI_NR_MAX) return 2;
  int ox, oy, oz;
  if (GetWeiPos(nr, &ox, &oy, &oz) && (ox != x || oy != y || oz != z)) return 3;
  WeiRec* any = FindWeiAt(x, y, z, -1);
  if (!any) return 1;
  WeiRec* single = FindWeiAt(x, y, z, 0);
  if (single) {
    if (single->Nr == nr) return 0;
    Unlink(single);
    single->Nr = nr;
    LinkSorted(single);
    SetModified();
    return 0;
  }
  WeiRec* parts[4];
  bool same = true;
  for (int p = 1; p <= 4; p++) {
    parts[p - 1] = FindWeiAt(x, y, z, p);
    if (parts[p - 1] && parts[p - 1]->Nr != nr) same = false;
  }
  if (same) return 0;
  for (WeiRec* r : parts)
    if (r) {
      Unlink(r);
      r->Nr = nr;
    }
  WeiRec* prev = nullptr;
  for (WeiRec* r : parts) {
    if (!r) {
      prev = nullptr;  // a missing part: the next one goes in sorted
      continue;
    }
    if (prev)
      LinkAfter(r, prev);
    else
      LinkSorted(r);
    prev = r;
  }
  return 0;
}

int32_t GetWeiNr(int x, int y, int z) {
  WeiRec* r = FindWeiAt(x, y, z, -1);
  return r ? r->Nr : 0;
}

int GetWeiPos(int32_t nr, int* x, int* y, int* z) {
  if (nr == 0) return 0;
  WeiRec* r = FindWeiNr(nr);
  if (!r) return 0;
  CellOut(r, x, y, z);
  return 1;
}

int32_t NewWeiNr() {
  if (gFreeWalkOk) return gFreeWalkLast + 1 > WEI_NR_MAX ? 0 : gFreeWalkLast + 1;
  int32_t last = 0;
  for (WeiRec* r = gStore.head; r; r = r->next) {
    if (r->Nr > last + 1) return last + 1 > WEI_NR_MAX ? 0 : last + 1;
    if (r->Nr > last) last = r->Nr;
  }
  gFreeWalkOk = true;
  gFreeWalkLast = last;
  return last + 1 > WEI_NR_MAX ? 0 : last + 1;
}

int SetWeiPart(int x, int y, int z, uint32_t ri0, uint32_t ri1, uint32_t ri2, uint32_t ri3, int newPart, int oldPart) {
  if (newPart != oldPart && FindWeiAt(x, y, z, newPart)) return 2;
  WeiRec* r = FindWeiAt(x, y, z, oldPart);
  if (!r) return 1;
  Unlink(r);
  r->part = newPart;
  LinkSorted(r);
  r->Ri0 = ri0, r->Ri1 = ri1, r->Ri2 = ri2, r->Ri3 = ri3;
  SetModified();
  return 0;
}

int EnumWei(int* x, int* y, int* z, uint32_t* ri0, uint32_t* ri1, uint32_t* ri2, uint32_t* ri3, int32_t* nr,
            int* part) {
  if (!gStore.head) return 0;
  WeiRec* r;
  const bool walk = *x == -1 || *x == -2;
  if (*x == -1)
    r = gStore.head;
  else if (*x == -2)
    r = gEnumCursor ? gEnumCursor->next : nullptr;
  else
    r = FindWeiAt(*x, *y, *z, part ? *part : 0);
  gEnumCursor = r;
  if (!r) return 0;
  if (walk) CellOut(r, x, y, z);
  if (part) *part = r->part;
  if (nr) *nr = r->Nr;
  if (ri0) *ri0 = r->Ri0;
  if (ri1) *ri1 = r->Ri1;
  if (ri2) *ri2 = r->Ri2;
  if (ri3) *ri3 = r->Ri3;
  return r->typ;
}

uint32_t GetWeiState(int x, int y, int z) {
  WeiRec* r = FindWeiAt(x, y, z, -1);
  return r ? r->pos : 0;
}

int SetWeiState(int x, int y, int z, uint32_t pos) {
  WeiRec* any = FindWeiAt(x, y, z, -1);
  if (!any) return 1;
  if (WeiRec* s = FindWeiAt(x, y, z, 0)) {
    s->pos = pos;
  } else if (WeiRec* p1 = FindWeiAt(x, y, z, 1)) {
    p1->pos = pos;
    WeiRec* r = p1->next;
    for (int i = 0; i < 3 && r && r->x == x && r->y == y && r->z == z; i++, r = r->next) r->pos = pos;
  }
  SetModified();
  return 0;
}

void WeiResort(WeiRec* r) {
  Unlink(r);
  LinkSorted(r);
}

//--- Symbols

int WeiCodeKind(CellCode code, int* rangeLo, int* rangeHi) {
  if (code >= 0x7908 || (code & ~0x4000) >= 0x3200) return 0;
  int k = code & 0x1FF;
  int kind, hi;
  if (k >= 48 && k <= 79) kind = 1, hi = 2;
  else if (k >= 80 && k <= 87) kind = 1, hi = 0;
  else if (k >= 88 && k <= 95) kind = 5, hi = 1;
  else if (k >= 12 && k <= 15) kind = 4, hi = 2;
  else if (k >= 16 && k <= 23) kind = 3, hi = 2;
  else if (k >= 472 && k <= 495) kind = 2, hi = 0;
  else return 0;
  if (rangeLo) *rangeLo = 0;
  if (rangeHi) *rangeHi = hi;
  return kind;
}

int WeiCodeDirs(CellCode code, uint32_t* ri0, uint32_t* ri1, uint32_t* ri2, uint32_t* ri3) {
  // Direction indices of Ri0..Ri3 for kinds 12..23 (four each) and 48..95 (8: no third branch).
  static const uint8_t kMulti[12][4] = {
      {0, 5, 1, 4}, {0, 7, 1, 6}, {2, 5, 3, 4}, {2, 6, 3, 7}, {0, 4, 1, 5}, {1, 5, 0, 4},
      {0, 6, 1, 7}, {1, 7, 0, 6}, {3, 5, 2, 4}, {2, 4, 3, 5}, {2, 7, 3, 6}, {3, 6, 2, 7},
  };
  static const uint8_t kSingle[48][4] = {
      {2, 3, 4, 8}, {2, 3, 7, 8}, {3, 2, 5, 8}, {3, 2, 6, 8}, {1, 0, 7, 8}, {1, 0, 5, 8}, {0, 1, 6, 8}, {0, 1, 4, 8},
      {6, 7, 3, 8}, {6, 7, 0, 8}, {7, 6, 2, 8}, {7, 6, 1, 8}, {4, 5, 0, 8}, {4, 5, 2, 8}, {5, 4, 1, 8}, {5, 4, 3, 8},
      {1, 5, 7, 8}, {0, 4, 6, 8}, {3, 6, 5, 8}, {2, 7, 4, 8}, {5, 3, 1, 8}, {4, 2, 0, 8}, {7, 1, 2, 8}, {6, 0, 3, 8},
      {1, 0, 5, 7}, {0, 1, 4, 6}, {3, 2, 6, 5}, {2, 3, 7, 4}, {5, 4, 3, 1}, {4, 5, 2, 0}, {7, 6, 1, 2}, {6, 7, 0, 3},
      {2, 3, 1, 8}, {2, 3, 0, 8}, {3, 2, 0, 8}, {3, 2, 1, 8}, {1, 0, 3, 8}, {1, 0, 2, 8}, {0, 1, 2, 8}, {0, 1, 3, 8},
      {0, 1, 6, 5}, {0, 1, 4, 7}, {2, 3, 4, 6}, {2, 3, 7, 5}, {5, 4, 3, 0}, {5, 4, 1, 2}, {6, 7, 3, 1}, {6, 7, 0, 2},
  };
  if (code >= 0x7908) {
    *ri0 = *ri1 = *ri2 = *ri3 = 0;
    return 1;
  }
  int k = code & 0x1FF;
  if (k >= 472 && k <= 479) k -= 400;
  else if (k >= 480 && k <= 487) k -= 408;
  else if (k >= 488 && k <= 495) k -= 416;
  const uint8_t* row;
  if (k >= 12 && k <= 23) row = kMulti[k - 12];
  else if (k >= 48 && k <= 95) row = kSingle[k - 48];
  else {
    *ri3 = 0;
    return 1;
  }
  uint32_t* out[4] = {ri0, ri1, ri2, ri3};
  for (int i = 0; i < 4; i++) *out[i] = row[i] == 8 ? 0 : 1u << row[i];
  return 0;
}

//--- Type data

int SetWeiTyp11Dat(int x, int y, int z, int part, int c1, int c2, int c3, int cyclePos, uint32_t t1, uint32_t t2,
                   uint32_t t3, int r1, int r2, int r3) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 11, &rc);
  if (!r) return rc;
  int sum = c1 + c2 + c3;
  // A negative count or position is refused too: no cycle holds one.
  if (c1 < 0 || c2 < 0 || c3 < 0 || CountPositive(c1, c2, c3) < 2 || cyclePos < 0 || cyclePos >= sum) return 3;
  // A reset position is a cycle position too: outside the cycle the reset would leave the counter without a branch.
  const uint32_t t[3] = {t1, t2, t3};
  const int rp[3] = {r1, r2, r3};
  for (int i = 0; i < 3; i++)
    if (t[i] && (rp[i] < 0 || rp[i] >= sum)) return 3;
  WeiTyp11* d = WeiT11(r);
  d->count[0] = c1, d->count[1] = c2, d->count[2] = c3;
  d->counter = sum - cyclePos;
  d->resetTime[0] = t1, d->resetTime[1] = t2, d->resetTime[2] = t3;
  d->resetVal[0] = (uint16_t)(sum - r1), d->resetVal[1] = (uint16_t)(sum - r2), d->resetVal[2] = (uint16_t)(sum - r3);
  return 0;
}

int GetWeiTyp11Dat(int x, int y, int z, int part, int* c1, int* c2, int* c3, int* cyclePos, uint32_t* t1, uint32_t* t2,
                   uint32_t* t3, int* r1, int* r2, int* r3) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 11, &rc);
  if (!r) return 1;
  const WeiTyp11* d = WeiT11(r);
  int sum = d->count[0] + d->count[1] + d->count[2];
  *c1 = d->count[0], *c2 = d->count[1], *c3 = d->count[2];
  *cyclePos = sum - d->counter;
  *t1 = d->resetTime[0], *t2 = d->resetTime[1], *t3 = d->resetTime[2];
  *r1 = sum - d->resetVal[0], *r2 = sum - d->resetVal[1], *r3 = sum - d->resetVal[2];
  return 0;
}

int SetWeiTyp12Dat(int x, int y, int z, int part, int w1, int w2, int w3) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 12, &rc);
  if (!r) return rc;
  if (w1 < 0 || w2 < 0 || w3 < 0 || CountPositive(w1, w2, w3) < 2) return 3;  // a negative weight is no chance
  WeiTyp12* d = WeiT12(r);
  if (d->weight[0] == w1 && d->weight[1] == w2 && d->weight[2] == w3) return 0;
  d->weight[0] = w1, d->weight[1] = w2, d->weight[2] = w3;
  d->draw = RandomN(32768) % (w1 + w2 + w3);
  SetModified();
  return 0;
}

int GetWeiTyp12Dat(int x, int y, int z, int part, int* w1, int* w2, int* w3) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 12, &rc);
  if (!r) return 1;
  const WeiTyp12* d = WeiT12(r);
  *w1 = d->weight[0], *w2 = d->weight[1], *w3 = d->weight[2];
  return 0;
}

int SetWeiTyp14Dat(int x, int y, int z, int part, const uint32_t* words12) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 14, &rc);
  if (!r) return rc;
  WeiTyp14* d = WeiT14(r);
  if (memcmp(d->w, words12, sizeof d->w) == 0) return 0;
  memcpy(d->w, words12, sizeof d->w);
  SetModified();
  return 0;
}

int GetWeiTyp14Dat(int x, int y, int z, int part, uint32_t* words12) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 14, &rc);
  if (!r) return 1;
  memcpy(words12, WeiT14(r)->w, sizeof WeiT14(r)->w);
  return 0;
}

int SetWeiTyp15Dat(int x, int y, int z, int part, const int* lens, const uint32_t* const* toks, uint32_t option) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 15, &rc);
  if (!r) return rc;
  for (int i = 0; i < 3; i++)
    if (lens[i] < 0 || lens[i] > WEI_COND_MAX) return 3;
  WeiTyp15* d = WeiT15(r);
  bool same = d->option == (option & 0xFF);
  for (int i = 0; i < 3 && same; i++)
    same = lens[i] > 0 && d->cond[i].len == lens[i] && memcmp(d->cond[i].tok, toks[i], lens[i] * sizeof(uint32_t)) == 0;
  if (same) return 0;
  for (int i = 0; i < 3; i++) {
    d->cond[i].len = lens[i];
    memset(d->cond[i].tok, 0, sizeof d->cond[i].tok);
    if (lens[i] > 0) memcpy(d->cond[i].tok, toks[i], lens[i] * sizeof(uint32_t));
  }
  d->option = option & 0xFF;  // stored as one byte
  SetModified();
  return 0;
}

int GetWeiTyp15Dat(int x, int y, int z, int part, int* lens, uint32_t (*toks)[WEI_COND_MAX], uint32_t* option) {
  int rc;
  WeiRec* r = FindTyp(x, y, z, part, 15, &rc);
  if (!r) return 1;
  const WeiTyp15* d = WeiT15(r);
  for (int i = 0; i < 3; i++) {
    lens[i] = d->cond[i].len;
    memcpy(toks[i], d->cond[i].tok, sizeof d->cond[i].tok);
  }
  *option = d->option;
  return 0;
}

int SetWeiLinLists(int x, int y, int z, int part, const uint32_t* const* lists, const int* lens) {
  WeiRec* r = FindWeiAt(x, y, z, part);
  if (!r) return 2;
  if (!WeiIsLinTyp(r->typ)) return 3;
  int total = 0;
  for (int i = 0; i < 6; i++) {
    // A list longer than a line condition or a pair list can be (the parsers and the line copy keep that
    // bound) could not be saved and read back.
    if (lens[i] < 0 || lens[i] > LINCOND_MAX) return 1;
    total += lens[i];
  }
  uint32_t* buf = (uint32_t*)MemAlloc((total + 1) * (int32_t)sizeof(uint32_t));
  if (!buf) return 1;
  int at = 0;
  for (int i = 0; i < 6; i++) {
    if (lens[i] > 0) memcpy(buf + at, lists[i], lens[i] * sizeof(uint32_t));
    at += lens[i];
  }
  WeiRec* n = SetWeiDat(r, 0, lens[0], lens[1], lens[2], lens[3], lens[4], lens[5], buf);
  MemFree(buf);
  if (!n) return 1;
  SetModified();
  return 0;
}

int GetWeiLinList(int x, int y, int z, int part, int which, const uint32_t** list) {
  WeiRec* r = FindWeiAt(x, y, z, part);
  if (!r || !WeiIsLinTyp(r->typ) || which < 1 || which > 6) return 0;
  const WeiTypLin* h = WeiTLin(r);
  int at = 0;
  for (int i = 0; i < which - 1; i++) at += h->len[i];
  if (h->len[which - 1] < 1) return 0;
  if (list) *list = WeiLinWords(r) + at;
  return h->len[which - 1];
}

// One letter per switch type, in the order of the index below.
static const TextId kWeiTypLettersText = 21165;

wchar_t WeiTypChar(int typ) {
  int k = typ == 1 ? 0
          : (typ >= 2 && typ <= 4) ? 1
          : (typ >= 21 && typ <= 23) ? 2
          : typ == 11 ? 3
          : typ == 12 ? 4
          : typ == 14 ? 5
          : typ == 15 ? 6
                      : 7;
  // A missing text answers a marker, not letters.
  return GetTextLen(kWeiTypLettersText) - 1 > k ? GetText(kWeiTypLettersText)[k] : L'?';
}
