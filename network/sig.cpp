/**
 * @file sig.cpp Signal installations and elements: the number space, the lists and hash tables, making,
 * changing and deleting records, default names and the dependents of each installation.
 */
#include "network/sig.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/uhrstate.h"
#include "network/lincond.h"
#include "network/modules.h"
#include "network/sigint.h"
#include "network/wei.h"
#include "network/dep.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/str.h"
#include "platform/text.h"
#include "network/edflags.h"

namespace sigint {

namespace {

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

}  // namespace

/**
 * The name order of StrCmpEx (ignoring case, from the first non-blank) in the cases the locale cannot
 * change, so that the name lists are searched without a locale compare for most steps: the same
 * characters up to a point where both names go on with a digit, or where one ends and the other goes on
 * with a digit, or with a letter when nothing came before. Digits and letters are never ignored, digits
 * sort by their value before every letter and never join a neighbour into one sorting unit. Anything
 * else, and names too long for the compare of the ANSI mode, go to StrCmpEx.
 */
int SigNameCmp(const wchar_t* a, const wchar_t* b) {
  const int kShort = 80;  // two such names stay within the compare of the ANSI mode, double-byte too
  const wchar_t* p = a ? a + SkipBlanks(a) : L"";
  const wchar_t* q = b ? b + SkipBlanks(b) : L"";
  int i = 0;
  while (i < kShort && p[i] && p[i] == q[i]) i++;
  if (i < kShort && wcsnlen(p + i, kShort) < kShort && wcsnlen(q + i, kShort) < kShort) {
    const wchar_t c = p[i], d = q[i];
    if (!c && !d) return 0;  // the same text
    if (IsAsciiDigit(c) && IsAsciiDigit(d)) return c < d ? -1 : 1;
    if ((!c || !d) && (IsAsciiDigit(c | d) || (i == 0 && IsAsciiLetter(c | d)))) return c ? 1 : -1;
  }
  return StrCmpEx(a, b, SCMP_NOCASE | SCMP_SKIPBLANKS);
}

SigAnlRec* gAnls = nullptr;
SigElemRec* gElems = nullptr;
SigAnlRec* gSched = nullptr;
SigElemRec* gDelay = nullptr;
SigElemRec* gTimed = nullptr;
CellBuckets<SigElemRec, HASH_SIZE> gCells[2];
int gAnlCount = 0, gElemCount = 0;
volatile int gBlinkOn = 1;

namespace {
void NoRedraw(int, int, int, int) {}
int AllAnima() { return 31; }
int NoParts(CellCode, int) { return 0; }
// The sounds live above the network: start-up gives the bell its voice.
void NoBell(int, int, int, int) {}
const SigHooks kDefaultHooks = {NoRedraw, AllAnima, NoParts, NoBell};
}  // namespace

SigHooks gHooks = kDefaultHooks;
int gBatch = 0;

WeekTime NowWeekTime() { return UhrWeekTime(); }

WeekTime SchedNext(const SigAnlSched* s) {
  if (!s || !s->bytes || s->length < 1) return 0;
  WeekTime now = NowWeekTime();
  return SaZeitNext(s->bytes, (int)(now >> 24 & 0x7F), (int)(now >> 16 & 0xFF), (int)(now >> 8 & 0xFF),
                    (int)(now & 0xFF), 0, nullptr);
}

}  // namespace sigint

using namespace sigint;

namespace {

const wchar_t kFallbackLetters[] = L"SZHVKB";  // when text 14140 is short
const TextId TEXT_NAME_LETTERS = 14140;

// The number table: what each number names, and of which kind.
enum : uint8_t { SLOT_FREE = 0, SLOT_ANL = 1, SLOT_ELEM = 2 };
struct Slot {
  void* rec;
  uint8_t kind;
};
Slot* gTab = nullptr;
uint32_t gTabSize = 0;
uint32_t gTabUsed = 0;  // slots in use: the table goes with the last record, as it came with the first
uint32_t gCursor = 1;  // never reset

int gAutoJoin = 1;
uint32_t gCurAnl = 0;
SigAnlRec* gIter = nullptr;  // GetSigAnl's iteration

bool SlotUsed(uint32_t nr) { return nr >= 1 && nr < gTabSize && gTab[nr].kind != SLOT_FREE; }

/** 0 registered; 1 outside the space, in use, or no memory. */
int Register(uint32_t nr, void* rec, uint8_t kind) {
  if (nr < 1 || nr > SIG_NR_MAX) return 1;
  if (nr >= gTabSize) {
    // Whole steps of 2048: the size then follows the highest number, not the order numbers came in.
    uint32_t size = (nr + 2048) & ~2047u;
    Slot* t = (Slot*)(gTab ? MemReAlloc(gTab, (int32_t)(size * sizeof(Slot))) : MemAlloc((int32_t)(size * sizeof(Slot))));
    if (!t) return 1;
    memset(t + gTabSize, 0, (size - gTabSize) * sizeof(Slot));
    gTab = t;
    gTabSize = size;
  }
  if (gTab[nr].kind != SLOT_FREE) return 1;
  gTab[nr].rec = rec;
  gTab[nr].kind = kind;
  gTabUsed++;
  return 0;
}

void Unregister(uint32_t nr) {
  if (nr < 1 || nr >= gTabSize || gTab[nr].kind == SLOT_FREE) return;
  gTab[nr] = Slot{nullptr, SLOT_FREE};
  // A paste that is taken back deletes every record it made: the memory counters then come back too.
  if (--gTabUsed == 0) {
    MemFree(gTab);
    gTab = nullptr;
    gTabSize = 0;
  }
}

bool NameEq(const wchar_t* a, const wchar_t* b) { return sigint::SigNameCmp(a, b) == 0; }
bool NameLess(const wchar_t* a, const wchar_t* b) { return sigint::SigNameCmp(a, b) < 0; }

void CopyName(wchar_t* d, const wchar_t* s) {
  int i = 0;
  for (; s && s[i] && i < SIG_NAME_MAX; i++) d[i] = s[i];
  d[i] = 0;
}

template <class T>
bool CopyArr(const T* src, int n, T** dst) {
  *dst = nullptr;
  if (n < 1 || !src) return true;
  *dst = (T*)MemAlloc((int32_t)(n * sizeof(T)));
  if (!*dst) return false;
  memcpy(*dst, src, n * sizeof(T));
  return true;
}

void FreeArr(void* p) {
  if (p) MemFree(p);
}

//--- Lists

/**
 * A list in its list order as an array, kept while the list is sorted by name. Names are then found and
 * inserted by halving instead of a locale compare per record: on a sorted list the first record that does not
 * sort before a name is where the walk of the list would stop, so the results are the walk's. A list that
 * stops being sorted (loaded in another order) drops its array and is walked as before until cleared.
 */
template <class R>
struct NameOrder {
  std::vector<R*> recs;
  bool use = true;

  void Clear() {
    recs.clear();
    use = true;
  }
  void Drop() {
    std::vector<R*>().swap(recs);
    use = false;
  }
  /** Index of r, searched from both ends at once (records come and go mostly at the ends); size() when absent. */
  size_t PosOf(const R* r) const {
    const size_t n = recs.size();
    for (size_t i = 0; i < (n + 1) / 2; i++) {
      if (recs[n - 1 - i] == r) return n - 1 - i;
      if (recs[i] == r) return i;
    }
    return n;
  }
  /** The first position whose name does not sort before name. */
  size_t LowerBound(const wchar_t* name) const {
    return size_t(std::partition_point(recs.begin(), recs.end(), [&](const R* r) { return NameLess(r->name, name); }) -
                  recs.begin());
  }
  /** Puts r at i; check: whether the position may break the order (not one LowerBound gave). */
  void InsertAt(size_t i, R* r, bool check) {
    if (!use) return;
    if (i > recs.size()) return Drop();
    if (check && ((i > 0 && NameLess(r->name, recs[i - 1]->name)) ||
                  (i < recs.size() && NameLess(recs[i]->name, r->name))))
      return Drop();
    try {
      recs.insert(recs.begin() + std::ptrdiff_t(i), r);
    } catch (const std::bad_alloc&) {
      Drop();
    }
  }
  void Remove(const R* r) {
    if (!use) return;
    const size_t i = PosOf(r);
    if (i < recs.size()) recs.erase(recs.begin() + std::ptrdiff_t(i));
    else Drop();
  }
  /** The first record of the list whose name equals name, or null; only while use. */
  R* Find(const wchar_t* name) const {
    const size_t i = LowerBound(name);
    return i < recs.size() && NameEq(recs[i]->name, name) ? recs[i] : nullptr;
  }
};

NameOrder<SigAnlRec> gAnlOrder;
NameOrder<SigElemRec> gElemOrder;

void InsertAnlByName(SigAnlRec* a) {
  if (gAnlOrder.use) {
    const size_t i = gAnlOrder.LowerBound(a->name);
    SigAnlRec** pp = i ? &gAnlOrder.recs[i - 1]->next : &gAnls;
    a->next = *pp;
    *pp = a;
    gAnlOrder.InsertAt(i, a, false);
    return;
  }
  SigAnlRec** pp = &gAnls;
  while (*pp && NameLess((*pp)->name, a->name)) pp = &(*pp)->next;
  a->next = *pp;
  *pp = a;
}

template <class R, class F>
void Unlink(R** head, R* r, F link) {
  for (R** pp = head; *pp; pp = &((*pp)->*link))
    if (*pp == r) {
      *pp = r->*link;
      return;
    }
}

void SchedAdd(SigAnlRec* a) {
  if (!a->sched) return;
  a->sched->next = SchedNext(a->sched);
  a->nextSched = gSched;
  gSched = a;
}

void InsertElemByName(SigElemRec* e) {
  if (gElemOrder.use) {
    const size_t i = gElemOrder.LowerBound(e->name);
    SigElemRec** pp = i ? &gElemOrder.recs[i - 1]->next : &gElems;
    e->next = *pp;
    *pp = e;
    gElemOrder.InsertAt(i, e, false);
    return;
  }
  SigElemRec** pp = &gElems;
  while (*pp && NameLess((*pp)->name, e->name)) pp = &(*pp)->next;
  e->next = *pp;
  *pp = e;
}

int Table(const SigElemRec* e) { return e->type == 10 ? 1 : 0; }

void HashAdd(SigElemRec* e) { gCells[Table(e)].BucketAdd(e); }

// From both tables: the element may have changed its type since it went in.
void HashRemove(SigElemRec* e) {
  for (auto& t : gCells) t.BucketRemove(e);
}

void DelayAdd(SigElemRec* e) {
  if (!(e->flags & SEF_DELAYED)) return;
  e->nextDelay = gDelay;
  gDelay = e;
}

/** Takes the element out of the list, the delay list, its bucket and the timer list. */
void ElemUnlinkAll(SigElemRec* e) {
  // With the order at hand the predecessor is known without a walk of the list.
  const size_t i = gElemOrder.use ? gElemOrder.PosOf(e) : 0;
  if (gElemOrder.use && i < gElemOrder.recs.size()) {
    SigElemRec** pp = i ? &gElemOrder.recs[i - 1]->next : &gElems;
    if (*pp == e) *pp = e->next;
    else Unlink(&gElems, e, &SigElemRec::next);
    gElemOrder.recs.erase(gElemOrder.recs.begin() + std::ptrdiff_t(i));
  } else {
    Unlink(&gElems, e, &SigElemRec::next);
    gElemOrder.Remove(e);
  }
  Unlink(&gDelay, e, &SigElemRec::nextDelay);
  HashRemove(e);
  TimerStop(e);
}

void FreeElemArrays(SigElemRec* e) {
  FreeArr(e->tokens);
  FreeArr(e->listA);
  FreeArr(e->listB);
  FreeArr(e->linCond);
  FreeArr(e->pairs);
}

void FreeSched(SigAnlSched* s) {
  if (!s) return;
  FreeArr(s->bytes);
  MemFree(s);
}

void FreeAnl(SigAnlRec* a) {
  FreeSched(a->sched);
  FreeArr(a->desc);
  FreeArr(a->deps);
  MemFree(a);
}

/** The element's arrays (bounded) copied from the data; false when memory ran short (nothing kept). */
struct ElemArrays {
  uint32_t* tokens = nullptr;
  int32_t* listA = nullptr;
  int32_t* listB = nullptr;
  uint32_t* linCond = nullptr;
  uint32_t* pairs = nullptr;
  int tokenCount = 0, listACount = 0, listBCount = 0, linCondLen = 0, pairCount = 0;
  void Free() {
    FreeArr(tokens);
    FreeArr(listA);
    FreeArr(listB);
    FreeArr(linCond);
    FreeArr(pairs);
  }
};

int Bound(int n, int max) { return n < 0 ? 0 : n > max ? max : n; }

bool CopyElemArrays(const uint32_t* tokens, int nt, const int32_t* a, int na, const int32_t* b, int nb,
                    const uint32_t* lc, int nlc, const uint32_t* pairs, int np, ElemArrays* out) {
  out->tokenCount = tokens ? Bound(nt, SIG_TOKENS_MAX) : 0;
  out->listACount = a ? Bound(na, SIG_LIST_MAX) : 0;
  out->listBCount = b ? Bound(nb, SIG_LIST_MAX) : 0;
  out->linCondLen = lc ? Bound(nlc, LINCOND_MAX) : 0;
  out->pairCount = pairs ? (np < 0 ? 0 : np) : 0;
  if (CopyArr(tokens, out->tokenCount, &out->tokens) && CopyArr(a, out->listACount, &out->listA) &&
      CopyArr(b, out->listBCount, &out->listB) && CopyArr(lc, out->linCondLen, &out->linCond) &&
      CopyArr(pairs, out->pairCount, &out->pairs))
    return true;
  out->Free();
  return false;
}

void PutArrays(SigElemRec* e, const ElemArrays& a) {
  e->tokens = a.tokens;
  e->tokenCount = a.tokenCount;
  e->listA = a.listA;
  e->listACount = a.listACount;
  e->listB = a.listB;
  e->listBCount = a.listBCount;
  e->linCond = a.linCond;
  e->linCondLen = a.linCondLen;
  e->pairs = a.pairs;
  e->pairCount = a.pairCount;
}

/** Empty pending data of a direction whose list is empty. */
void ClearIdleDirections(SigElemRec* e) {
  if (e->listACount == 0) {
    e->delayA = 0;
    e->pendA = NoPending();
    e->pendCountA = 0;
  }
  if (e->listBCount == 0) {
    e->delayB = 0;
    e->pendB = NoPending();
    e->pendCountB = 0;
  }
}

int ClampDelay(int d) { return d < 0 ? 0 : d > SIG_DELAY_MAX ? SIG_DELAY_MAX : d; }

bool NamesAnl(const SigElemRec* e, uint32_t nr) {
  for (int i = 0; i < e->tokenCount; i++)
    if (e->tokens[i] == nr) return true;
  return false;
}

bool ListsName(const SigElemRec* e, uint32_t nr) {
  for (int i = 0; i < e->listACount; i++)
    if ((uint32_t)(e->listA[i] < 0 ? -e->listA[i] : e->listA[i]) == nr) return true;
  for (int i = 0; i < e->listBCount; i++)
    if ((uint32_t)(e->listB[i] < 0 ? -e->listB[i] : e->listB[i]) == nr) return true;
  return false;
}

/** The one installation the element names (tokens and both lists), 0 for none or several. */
uint32_t OnlyAnl(const SigElemRec* e) {
  uint32_t one = 0;
  auto take = [&](uint32_t n) {
    if (n < 1 || n > SIG_NR_MAX) return true;
    if (one && one != n) return false;
    one = n;
    return true;
  };
  for (int i = 0; i < e->tokenCount; i++)
    if (!take(e->tokens[i])) return 0;
  for (int i = 0; i < e->listACount; i++)
    if (!take((uint32_t)(e->listA[i] < 0 ? -e->listA[i] : e->listA[i]))) return 0;
  for (int i = 0; i < e->listBCount; i++)
    if (!take((uint32_t)(e->listB[i] < 0 ? -e->listB[i] : e->listB[i]))) return 0;
  return one;
}

/** Drops the element's number from stops and Tp positions and unlinks the elements linked to it. */
void DropRefsTo(const SigElemRec* e, bool links = true) {
  ModDelSigElem(e->nr);
  if (!links) return;
  for (SigElemRec* o = gElems; o; o = o->next)
    if (o->link == e->nr) o->link = 0;
}

int RemoveFromList(int32_t* list, int n, uint32_t nr) {
  int k = 0;
  for (int i = 0; i < n; i++)
    if ((uint32_t)(list[i] < 0 ? -list[i] : list[i]) != nr) list[k++] = list[i];
  return k;
}

int AddDep(SigAnlRec* a, uint32_t nr) {
  for (int i = 0; i < a->depCount; i++)
    if (a->deps[i] == nr) return 0;
  if (a->depCount == a->depCap) {
    int cap = a->depCap ? a->depCap * 2 : 4;
    uint32_t* d = (uint32_t*)(a->deps ? MemReAlloc(a->deps, cap * 4) : MemAlloc(cap * 4));
    if (!d) return 1;
    a->deps = d;
    a->depCap = cap;
  }
  a->deps[a->depCount++] = nr;
  return 0;
}

int AddDepsOf(const SigElemRec* src, uint32_t nr) {
  int rc = 0;
  for (int i = 0; i < src->tokenCount; i++) {
    uint32_t t = src->tokens[i];
    if (t < 1 || t > SIG_NR_MAX) continue;
    SigAnlRec* a = FindSigAnl(t);
    if (!a || AddDep(a, nr)) rc = 1;
  }
  return rc;
}

const wchar_t* NameOrEmpty(const wchar_t* s) { return s ? s : L""; }

}  // namespace

//--- Shared with the other source files

namespace sigint {

SigAnlRec* MakeAnl(const SigAnlRec& tpl) {
  SigAnlRec* a = (SigAnlRec*)MemAlloc(sizeof(SigAnlRec));
  if (!a) {  // the template's schedule and description are the record's: freed with it when none is made
    FreeSched(tpl.sched);
    FreeArr(tpl.desc);
    return nullptr;
  }
  *a = tpl;
  a->next = a->nextSched = nullptr;
  a->deps = nullptr;
  a->depCount = a->depCap = 0;
  if (Register(a->nr, a, SLOT_ANL)) {
    FreeSched(a->sched);
    FreeArr(a->desc);
    MemFree(a);
    return nullptr;
  }
  gAnlCount++;
  InsertAnlByName(a);
  SchedAdd(a);
  return a;
}

SigElemRec* MakeElem(const SigElemRec& tpl, SigElemRec* after, int byName) {
  SigElemRec* e = (SigElemRec*)MemAlloc(sizeof(SigElemRec));
  if (!e) return nullptr;
  *e = tpl;
  ElemArrays arr;
  if (!CopyElemArrays(tpl.tokens, tpl.tokenCount, tpl.listA, tpl.listACount, tpl.listB, tpl.listBCount, tpl.linCond,
                      tpl.linCondLen, tpl.pairs, tpl.pairCount, &arr)) {
    MemFree(e);
    return nullptr;
  }
  PutArrays(e, arr);
  if (Register(e->nr, e, SLOT_ELEM)) {
    arr.Free();
    MemFree(e);
    return nullptr;
  }
  ClearIdleDirections(e);
  e->delayA = ClampDelay(e->delayA);
  e->delayB = ClampDelay(e->delayB);
  gElemCount++;
  if (byName) {
    InsertElemByName(e);
  } else if (after) {
    e->next = after->next;
    after->next = e;
    gElemOrder.InsertAt(gElemOrder.PosOf(after) + 1, e, true);
  } else {
    e->next = gElems;
    gElems = e;
    gElemOrder.InsertAt(0, e, true);
  }
  e->nextDelay = nullptr;
  DelayAdd(e);
  HashAdd(e);
  e->timer = -1;
  e->nextTimed = nullptr;
  return e;
}

int RebuildDeps() {
  for (SigAnlRec* a = gAnls; a; a = a->next) a->depCount = 0;
  int rc = 0;
  for (SigElemRec* e = gElems; e; e = e->next) {
    if (e->type < 1 || e->type > 4) continue;
    if (AddDepsOf(e, e->nr)) rc = 1;
    if ((e->type == 2 || e->type == 3) && e->link) {
      const SigElemRec* l = FindSigElem(e->link);
      if (l && AddDepsOf(l, e->nr)) rc = 1;
    }
  }
  return rc;
}

void CheckLink(SigElemRec* e) {
  if ((e->type != 2 && e->type != 3) || !FindSigElem(e->link) || e->link == e->nr) e->link = 0;
}

void TimerStop(SigElemRec* e) {
  if (e->timer != -1) Unlink(&gTimed, e, &SigElemRec::nextTimed);
  e->timer = -1;
  e->nextTimed = nullptr;
}

void TimerStart(SigElemRec* e, int ticks) {
  TimerStop(e);
  e->timer = ticks;
  e->nextTimed = gTimed;
  gTimed = e;
}

void BucketAdd(SigElemRec* e) { HashAdd(e); }
void BucketRemove(SigElemRec* e) { HashRemove(e); }

uint32_t SoleAnl(const SigElemRec* e) { return OnlyAnl(e); }

int RenumberAnl(SigAnlRec* a, uint32_t nr) {
  const uint32_t old = a->nr;
  // The new slot first: the only record's slot given up first would take the table with it.
  if (nr != old) {
    if (Register(nr, a, SLOT_ANL)) return 1;
    Unregister(old);
  }
  a->nr = nr;
  return 0;
}

void SortAnlsByName() {
  SigAnlRec* a = gAnls;
  gAnls = nullptr;
  gAnlOrder.Clear();  // names may have been given in place; the sort builds the order anew
  while (a) {
    SigAnlRec* n = a->next;
    InsertAnlByName(a);
    a = n;
  }
}

wchar_t SigNameLetter(int type) {
  int idx = 0;
  switch (type) {
    case 10: idx = 1; break;
    case 1: idx = 2; break;
    case 2: idx = 3; break;
    case 3: idx = 4; break;
    case 4: idx = 5; break;
    default: idx = 0; break;
  }
  const wchar_t* letters = GetText(TEXT_NAME_LETTERS);
  return idx < StrLen(letters) ? letters[idx] : kFallbackLetters[idx];
}

void FreeElemQuiet(SigElemRec* e) {
  if (e->type >= 1 && e->type <= 4) DropRefsTo(e);
  Unregister(e->nr);
  ElemUnlinkAll(e);
  FreeElemArrays(e);
  MemFree(e);
  gElemCount--;
}

}  // namespace sigint

//--- Types and classes

int SigElemType(CellCode code, int* minState, int* maxState) {
  int type = 0, lo = 0, hi = 0;
  if (code < CC_GRAFIK) {
    switch ((code & CC_KIND_MASK) >> 3) {
      case 49: type = 10, hi = 11; break;
      case 50: case 51: case 52: type = 3, hi = 173; break;
      case 53: case 54: type = 2, hi = 185; break;
      case 55: case 56: type = 1, hi = 191; break;
      case 57: case 58: type = 4, hi = 23; break;
      default: break;
    }
    if (type >= 1 && type <= 3 && code >= 0x1C00 && code <= 0x1FFF) lo = 6, hi = 11;
  }
  if (minState) *minState = lo;
  if (maxState) *maxState = hi;
  return type;
}

int SigCodeAspect(CellCode code) {
  if (code >= 0x3908) return 0;
  switch ((code & CC_KIND_MASK) >> 3) {
    case 50: case 53: case 55: case 57: return 3;
    case 51: case 54: return 4;
    case 52: case 56: case 58: return 2;
    default: return 0;
  }
}

int IsSigElemCode(CellCode code) {
  int t = SigElemType(code);
  return t >= 1 && t <= 4;
}

//--- Protocol

int SigInit() {
  SigClear();
  return 0;
}

void SigExit() { SigClear(); }

void SigClear() {
  gCurAnl = 0;
  for (SigAnlRec* a = gAnls; a;) {
    SigAnlRec* n = a->next;
    FreeAnl(a);
    a = n;
  }
  for (SigElemRec* e = gElems; e;) {
    SigElemRec* n = e->next;
    FreeElemArrays(e);
    MemFree(e);
    e = n;
  }
  gAnls = nullptr;
  gElems = nullptr;
  gAnlOrder.Clear();
  gElemOrder.Clear();
  gSched = nullptr;
  gDelay = nullptr;
  gTimed = nullptr;
  gIter = nullptr;
  ForgetSigLinWalk();
  for (auto& t : gCells) t.ClearBuckets();
  gAnlCount = gElemCount = 0;
  FreeArr(gTab);
  gTab = nullptr;
  gTabSize = 0;
  gTabUsed = 0;
}

void SetSigHooks(const SigHooks* h) {
  HookNoteSet(__func__, h != nullptr);
  SigHooks d = kDefaultHooks;
  if (h) {
    if (h->redraw) d.redraw = h->redraw;
    if (h->anima) d.anima = h->anima;
    if (h->partMask) d.partMask = h->partMask;
    if (h->bell) d.bell = h->bell;
  }
  gHooks = d;
}

//--- Lookups

SigAnlRec* FindSigAnl(uint32_t nr) {
  return SlotUsed(nr) && gTab[nr].kind == SLOT_ANL ? (SigAnlRec*)gTab[nr].rec : nullptr;
}

SigElemRec* FindSigElem(uint32_t nr) {
  return SlotUsed(nr) && gTab[nr].kind == SLOT_ELEM ? (SigElemRec*)gTab[nr].rec : nullptr;
}

SigElemRec* FindSigElemIn(int type10, int x, int y, int z) {
  return gCells[type10 ? 1 : 0].Find(x, y, z);
}

SigElemRec* FindSigElemAt(int x, int y, int z) {
  SigElemRec* e = FindSigElemIn(0, x, y, z);
  return e ? e : FindSigElemIn(1, x, y, z);
}

int32_t FindSigName(const wchar_t* name) {
  if (!name || IsBlankStr(name)) return 0;
  if (gAnlOrder.use) {
    if (const SigAnlRec* a = gAnlOrder.Find(name)) return (int32_t)a->nr;
  } else {
    for (SigAnlRec* a = gAnls; a; a = a->next)
      if (NameEq(a->name, name)) return (int32_t)a->nr;
  }
  if (gElemOrder.use) {
    if (const SigElemRec* e = gElemOrder.Find(name)) return -(int32_t)e->nr;
  } else {
    for (SigElemRec* e = gElems; e; e = e->next)
      if (NameEq(e->name, name)) return -(int32_t)e->nr;
  }
  return 0;
}

uint32_t NextFreeSigNr() {
  if ((uint32_t)(gAnlCount + gElemCount) >= SIG_NR_MAX) return 0;
  for (;;) {
    if (gCursor < 1 || gCursor > SIG_NR_MAX) gCursor = 1;
    if (!SlotUsed(gCursor)) return gCursor;
    gCursor++;
  }
}

SigNrState GetSigNrState() { return SigNrState{gCursor, gTabSize}; }

void SetSigNrState(const SigNrState& s) {
  gCursor = s.cursor;
  if (!gTab || s.tabSize >= gTabSize) return;
  for (uint32_t nr = s.tabSize; nr < gTabSize; nr++)
    if (gTab[nr].kind != SLOT_FREE) return;
  if (s.tabSize == 0) {
    MemFree(gTab);  // only when no slot is used at all: the counter says so too
    gTab = nullptr;
    gTabSize = 0;
    return;
  }
  if (Slot* t = (Slot*)MemReAlloc(gTab, (int32_t)(s.tabSize * sizeof(Slot)))) {
    gTab = t;
    gTabSize = s.tabSize;
  }
}

int GetSigAnlCount() { return gAnlCount; }

int GetSigElemCount(int* type10) {
  if (type10) {
    int n = 0;
    for (SigElemRec* e = gElems; e; e = e->next) n += e->type == 10;
    *type10 = n;
  }
  return gElemCount;
}

SigAnlRec* FirstSigAnl() { return gAnls; }
SigElemRec* FirstSigElem() { return gElems; }

//--- Installations

uint32_t NewSigAnl(uint32_t nr, int withName) {
  if (nr == 0) {
    nr = NextFreeSigNr();
    if (!nr) return 0;
  } else if (nr > SIG_NR_MAX || SlotUsed(nr)) {
    return 0;
  }
  SigAnlRec t{};
  t.nr = nr;
  t.state = SIG_FREE;
  t.max = 1;
  t.threshold = 1;
  if (withName && MakeSigElemName(t.name, -1)) return 0;
  return MakeAnl(t) ? nr : 0;
}

int SetSigAnl(uint32_t nr, const SigAnlData* d, uint32_t* outNr) {
  if (nr > SIG_NR_MAX) return 2;
  SigAnlRec* a = FindSigAnl(nr);
  // Names are unique on creation too: a second installation of one name could never be told apart.
  const wchar_t* name = NameOrEmpty(d->name);
  if (!IsBlankStr(name)) {
    for (SigAnlRec* o = gAnls; o; o = o->next)
      if (o != a && NameEq(o->name, name)) return 3;
    for (SigElemRec* e = gElems; e; e = e->next)
      if (NameEq(e->name, name)) return 4;
  }
  if (d->max < 1) return 11;
  if (d->threshold < 1) return 12;
  if (d->count > d->max || d->count < 0) return 13;
  if (d->threshold > d->max) return 14;
  bool withSched = d->schedLen > 0 && d->sched;
  // A schedule whose bytes do not read as one (a pasted text can carry such) is refused: the schedule
  // tick would walk it past its end, and every later save would refuse the layout. The paste, the one
  // caller that can hand one over, counts 15 as any failure to store.
  if (withSched && SaZeitCheck(d->sched, d->schedLen) < 0) return 15;
  if (!a) {
    uint32_t made = NewSigAnl(nr, 0);
    if (!made) return 1;
    a = FindSigAnl(made);
  }
  SigAnlSched* s = nullptr;
  wchar_t* desc = nullptr;
  if (withSched) {
    s = (SigAnlSched*)MemAlloc(sizeof(SigAnlSched));
    if (!s) return 1;
    *s = SigAnlSched{d->schedFlags, (uint32_t)d->schedLen, HoldInWeek(d->hold), 0, nullptr};
    if (!CopyArr(d->sched, d->schedLen, &s->bytes)) {
      MemFree(s);
      return 1;
    }
  }
  int descLen = d->desc ? (d->descLen < 0 ? 0 : d->descLen) : 0;
  if (!CopyArr(d->desc, descLen, &desc)) {
    FreeSched(s);
    return 1;
  }
  uint8_t flags = (uint8_t)((d->flags & ~1u) | (s ? 1 : 0));
  bool schedChanged = (s == nullptr) != (a->sched == nullptr) ||
                      (s && (s->flags != a->sched->flags || s->hold != a->sched->hold ||
                             s->length != a->sched->length || memcmp(s->bytes, a->sched->bytes, s->length) != 0));
  if (flags != a->flags || d->max != a->max || d->threshold != a->threshold || schedChanged) SetModified();
  a->flags = flags;
  a->max = d->max;
  a->threshold = d->threshold;
  a->count = d->count;
  if (a->count >= a->threshold && a->state == SIG_FREE) SetSigAnlState(a, SIG_OCCUPIED);
  else if (a->count < a->threshold && a->state == SIG_OCCUPIED) SetSigAnlState(a, SIG_FREE);
  Unlink(&gSched, a, &SigAnlRec::nextSched);
  FreeSched(a->sched);
  a->sched = s;
  FreeArr(a->desc);
  a->desc = desc;
  a->descLen = desc ? descLen : 0;
  CopyName(a->name, name);
  Unlink(&gAnls, a, &SigAnlRec::next);
  gAnlOrder.Remove(a);
  InsertAnlByName(a);
  SchedAdd(a);
  SetModified();
  if (outNr) *outNr = a->nr;
  return 0;
}

int GetSigAnl(int32_t nr, SigAnlData* out, uint32_t* outNr) {
  SigAnlRec* a;
  if (nr == -1) a = gIter = gAnls;
  else if (nr == -2) a = gIter = gIter ? gIter->next : nullptr;
  else a = FindSigAnl((uint32_t)nr);
  if (!a) return 0;
  if (out) {
    *out = SigAnlData{};
    out->name = a->name;
    out->flags = a->flags;
    out->count = a->count;
    out->max = a->max;
    out->threshold = a->threshold;
    if (a->sched) {
      out->schedFlags = a->sched->flags;
      out->schedLen = (int32_t)a->sched->length;
      out->hold = a->sched->hold;
      out->sched = a->sched->bytes;
    }
    out->descLen = a->descLen;
    out->desc = a->desc;
  }
  if (outNr) *outNr = a->nr;
  return a->state;
}

int GetSigAnlName(uint32_t nr, wchar_t* name) {
  SigAnlRec* a = FindSigAnl(nr);
  if (!a) return 0;
  if (name) CopyName(name, a->name);
  return a->state;
}

int GetSigAnlState(uint32_t nr) {
  SigAnlRec* a = FindSigAnl(nr);
  return a ? a->state : 0;
}

uint32_t GetPrevSigAnl(uint32_t nr) {
  SigAnlRec* prev = nullptr;
  for (SigAnlRec* a = gAnls; a; prev = a, a = a->next)
    if (a->nr == nr) return prev ? prev->nr : 0;
  return 0;
}

uint32_t NextSigAnl(uint32_t nr) {
  SigAnlRec* a = FindSigAnl(nr);
  return a && a->next ? a->next->nr : 0;
}

int DeleteSigAnl(uint32_t nr) {
  SigAnlRec* a = FindSigAnl(nr);
  if (!a) return 1;
  for (SigElemRec* e = gElems; e; e = e->next)
    if (NamesAnl(e, nr)) return 2;
  int counter = 0;
  CountWeiSigAnlInBlock(&nr, 1, &counter, 0, 0, NETZ_Z_MIN, NETZ_XY_MAX, NETZ_XY_MAX, NETZ_Z_MAX);
  if (counter > 0 || FindDepSigAnlInBlock(nr, 0, 0, NETZ_Z_MIN, NETZ_XY_MAX, NETZ_XY_MAX, NETZ_Z_MAX)) return 2;
  for (SigElemRec* e = gElems; e; e = e->next) {
    e->listACount = RemoveFromList(e->listA, e->listACount, nr);
    e->listBCount = RemoveFromList(e->listB, e->listBCount, nr);
  }
  DelDepSigAnl(nr);
  DelWeiSigAnl(nr);
  Unregister(nr);
  if (gCurAnl == nr) gCurAnl = 0;
  if (gIter == a) gIter = nullptr;
  Unlink(&gAnls, a, &SigAnlRec::next);
  gAnlOrder.Remove(a);
  Unlink(&gSched, a, &SigAnlRec::nextSched);
  FreeAnl(a);
  gAnlCount--;
  RebuildDeps();  // no element names it any more, so this cannot miss it
  SetModified();
  return 0;
}

//--- Elements

int NewSigElem(int x, int y, int z, int32_t state, CellCode code) {
  int type = SigElemType(code);
  if (!type) return 3;
  uint32_t nr = NextFreeSigNr();
  if (!nr) return 2;
  SigElemRec t{};
  t.x = x, t.y = y, t.z = z;
  t.type = type;
  t.state = state;
  t.nr = nr;
  t.pendA = t.pendB = NoPending();
  t.blink = t.timer = -1;
  return MakeElem(t, nullptr, 1) ? 0 : 2;
}

int GetSigElemData(int x, int y, int z, SigElemData* out, uint32_t* outNr) {
  SigElemRec* e = FindSigElemAt(x, y, z);
  if (!e) return 0;
  if (out) {
    *out = SigElemData{};
    out->name = e->name;
    out->flags = e->flags;
    out->type = e->type;
    out->delayA = e->delayA;
    out->delayB = e->delayB;
    out->value = e->value;
    out->extraValue = e->extraValue;
    if (e->flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) out->linCondLen = e->linCondLen, out->linCond = e->linCond;
    if (e->flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) out->pairCount = e->pairCount, out->pairs = e->pairs;
    out->tokenCount = e->tokenCount;
    out->tokens = e->tokens;
    out->link = e->link;
    out->listACount = e->listACount;
    out->listA = e->listA;
    out->listBCount = e->listBCount;
    out->listB = e->listB;
    out->pasteKey = e->pasteKey;
    out->pasteLinkKey = e->pasteLinkKey;
  }
  if (outNr) *outNr = e->nr;
  return e->type;
}

int SetSigElemData(int x, int y, int z, const SigElemData* d) {
  SigElemRec* e = FindSigElemAt(x, y, z);
  if (!e) return 1;
  // A condition naming no installation is refused here, so that one can never be stored.
  for (int i = 0; d->tokens && i < d->tokenCount && i < SIG_TOKENS_MAX; i++)
    if (d->tokens[i] >= 1 && d->tokens[i] <= SIG_NR_MAX && !FindSigAnl(d->tokens[i])) return 3;
  bool withLc = d->flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE), withPairs = d->flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE);
  ElemArrays arr;
  if (!CopyElemArrays(d->tokens, d->tokenCount, d->listA, d->listACount, d->listB, d->listBCount,
                      withLc ? d->linCond : nullptr, d->linCondLen, withPairs ? d->pairs : nullptr, d->pairCount, &arr))
    return 2;
  FreeElemArrays(e);
  PutArrays(e, arr);
  ElemUnlinkAll(e);
  CopyName(e->name, NameOrEmpty(d->name));
  e->flags = d->flags;
  e->type = d->type;
  e->delayA = ClampDelay(d->delayA);
  e->delayB = ClampDelay(d->delayB);
  e->pasteKey = d->pasteKey;
  e->pasteLinkKey = d->pasteLinkKey;
  e->link = d->link;
  e->value = d->value;
  e->extraValue = (d->flags & SEF_EXTRA) ? d->extraValue : 0;
  e->pendA = e->pendB = NoPending();
  e->pendCountA = e->pendCountB = 0;
  InsertElemByName(e);
  e->nextDelay = nullptr;
  DelayAdd(e);
  HashAdd(e);
  // A block import knows when no link can name the fresh element it gives its data.
  if (e->type == 10 || e->type == 2) DropRefsTo(e, gBatch != BATCH_NO_STALE_LINKS);
  CheckLink(e);
  if (!gBatch) {
    if (RebuildDeps()) return 2;
    EvalSigElem(e);
    for (SigElemRec* o = gElems; o; o = o->next)
      if (o->link == e->nr) EvalSigElem(o);
  }
  SetModified();
  return 0;
}

int GetSigElemName(uint32_t nr, wchar_t* name) {
  SigElemRec* e = FindSigElem(nr);
  if (!e) return 1;
  if (name) CopyName(name, e->name);
  return 0;
}

int GetSigElemPos(uint32_t nr, int* x, int* y, int* z) {
  SigElemRec* e = FindSigElem(nr);
  if (!e) return 1;
  CellOut(e, x, y, z);
  return 0;
}

int GetSigElemTypeNr(uint32_t nr) {
  SigElemRec* e = FindSigElem(nr);
  return e ? e->type : 0;
}

int DeleteSigElem(int x, int y, int z, int keepCur) {
  SigElemRec* e = FindSigElemAt(x, y, z);
  if (!e) return 1;
  if (e->type >= 1 && e->type <= 4) DropRefsTo(e);
  uint32_t cur = 0;
  if (!keepCur && gAutoJoin && gCurAnl && OnlyAnl(e) == gCurAnl) cur = gCurAnl;
  Unregister(e->nr);
  ElemUnlinkAll(e);
  FreeElemArrays(e);
  MemFree(e);
  gElemCount--;
  if (RebuildDeps()) return 2;
  if (cur) {
    int t10 = 0;
    if (CountSigAnlUsers(cur, &t10, 1) == 0 && t10 == 0) DeleteSigAnl(cur);
  }
  return 0;
}

int MakeSigElemName(wchar_t* buf, int type) {
  buf[0] = 0;
  uint32_t nr = NextFreeSigNr();
  if (!nr) return 1;
  const wchar_t c = SigNameLetter(type);
  swprintf(buf, SIG_NAME_MAX + 1, L"%lc%u", c, (unsigned)nr);
  if (!FindSigName(buf)) return 0;
  for (int k = 0; k <= 99; k++) {
    swprintf(buf, SIG_NAME_MAX + 1, L"%lc_%06u_%02d", c, (unsigned)nr, k);
    if (!FindSigName(buf)) return 0;
  }
  buf[0] = 0;
  return 1;
}

int GetCurSigAnl(uint32_t* nr) {
  if (nr) *nr = gCurAnl;
  return gAutoJoin;
}

int SetCurSigAnl(int on, uint32_t nr) {
  gAutoJoin = on ? 1 : 0;
  gCurAnl = nr;
  if (on && !FindSigAnl(nr)) {
    gCurAnl = 0;
    return 1;
  }
  return 0;
}

int CountSigAnlUsers(uint32_t nr, int* type10Users, int onlyDeps) {
  SigAnlRec* a = FindSigAnl(nr);
  if (onlyDeps && a && a->depCount > 0) {
    if (type10Users) *type10Users = 0;
    return 1;
  }
  int n = 0, n10 = 0;
  for (SigElemRec* e = gElems; e; e = e->next) {
    bool uses = NamesAnl(e, nr) || ListsName(e, nr);
    if (!uses && e->link) {
      const SigElemRec* l = FindSigElem(e->link);
      uses = l && NamesAnl(l, nr);
    }
    if (!uses) continue;
    if (e->type == 10) n10++;
    else n++;
  }
  if (type10Users) *type10Users = n10;
  return n;
}

int CountSigElemLinks(uint32_t nr) {
  if (nr < 1 || nr > SIG_NR_MAX) return 0;
  int n = 0;
  for (SigElemRec* e = gElems; e; e = e->next)
    if ((e->type == 2 || e->type == 3) && e->link == nr) n++;
  return n;
}
