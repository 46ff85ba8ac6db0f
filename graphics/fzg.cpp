/** @file fzg.cpp Vehicle sets: the loaded-set list with its cache, and the vehicle records' queries. */
#include "graphics/fzg.h"

#include <cstddef>
#include <cstring>

#include "platform/mem.h"
#include "platform/text.h"
#include "sim/zugstat.h"

namespace {

// Links are followed through next; InsertFzgSatz keeps ids ascending unless a set is put at the
// head, so lookups scan the list without relying on order.
FzgSetRec* gHead = nullptr;
// One-entry cache of FindFzgSatz; key 1 means empty (no set id is 1).
uint32_t gCacheKey = 1;
// Borrowed pointer into the list: whatever links, unlinks or replaces sets must reset the cache,
// or a lookup could return a freed record.
FzgSetRec* gCacheRec = nullptr;

const uint32_t kPlaceholderTexts[4] = {5581, 5582, 5583, 5584};

/** Library text numbers 1..39999 live in the second table at number + 65536. */
uint32_t LibTextNr(uint32_t n) { return n >= 1 && n <= 39999 ? n + 65536 : n; }

/** The i-th string (from 0) of a buffer of strings each ended by 0. */
const wchar_t* NthString(const wchar_t* s, int i) {
  while (i-- > 0) s += wcslen(s) + 1;
  return s;
}

}  // namespace

FzgSetRec* FindFzgSatz(uint32_t setId) {
  if (setId == gCacheKey) return gCacheRec;
  for (FzgSetRec* s = gHead; s; s = s->next)
    if (s->id == setId) {
      gCacheKey = setId;
      gCacheRec = s;
      return s;
    }
  // A miss is not remembered; it only drops the previous hit, so repeated lookups of an absent set
  // walk the list each time.
  gCacheKey = 1;
  gCacheRec = nullptr;
  return nullptr;
}

void ResetFzgSatzCache() {
  gCacheKey = 1;
  gCacheRec = nullptr;
}

FzgSetRec* GetFzgSatzList() { return gHead; }

// The previous list is not freed here; a caller that still needs it has to fetch it with
// GetFzgSatzList first.
void SetFzgSatzList(FzgSetRec* head) {
  gHead = head;
  ResetFzgSatzCache();
}

// Splits the id into set and index: 0x123 looks for index 3 in set 0x120. The index is searched
// for because a vehicle's position in the array may differ from it.
FzgRec* FindFzg(uint32_t id) {
  FzgSetRec* s = FindFzgSatz(id & ~FZG_INDEX_MASK);
  if (!s) return nullptr;
  for (uint32_t i = 0; i < s->count; i++)
    if (s->fzg[i].index == (id & FZG_INDEX_MASK)) return &s->fzg[i];
  return nullptr;
}

uint32_t GetFzgLen(uint32_t id) {
  if (FzgRec* f = FindFzg(id)) return (uint32_t)f->length;
  return (id & FZG_PLACEHOLDER) ? (id & ~FZG_PLACEHOLDER) : 0;
}

uint32_t GetFzgFlags(uint32_t id) {
  if (FzgRec* f = FindFzg(id)) return f->flags;
  return (id & FZG_PLACEHOLDER) ? 4096 : 0xFFFFFFFFu;
}

int GetFzgTexte(uint32_t id, const wchar_t* texts[5]) {
  // Cleared first, so a return of 1 leaves five nulls and a placeholder's fifth text stays null.
  for (int i = 0; i < 5; i++) texts[i] = nullptr;
  FzgSetRec* s = FindFzgSatz(id & ~FZG_INDEX_MASK);
  FzgRec* f = FindFzg(id);
  if (!f) {
    if (!(id & FZG_PLACEHOLDER)) return 1;
    for (int i = 0; i < 4; i++) texts[i] = GetText(kPlaceholderTexts[i]);
    return 0;
  }
  if (s->id & FZG_USER_SET) {
    if (!s->texts) return 1;
    int before = (int)(f - s->fzg);  // vehicles standing before it in the set
    // String 0 is the set's name, so the third vehicle (before = 2) starts at string 11. The file
    // order of the vehicles counts here, not their index.
    const wchar_t* p = NthString(s->texts, 1 + 5 * before);
    for (int i = 0; i < 5; i++, p += wcslen(p) + 1) texts[i] = p;
    return 0;
  }
  // Numbers already raised while reading are above 39999 and pass LibTextNr unchanged; those read
  // as 32 bits may still need raising.
  for (int i = 0; i < 5; i++)
    if (f->textNr[i]) texts[i] = GetText(LibTextNr(f->textNr[i]));
  return 0;
}

// Here n is the position in the array; the id returned carries that vehicle's own index.
uint32_t GetFzgIdByIndex(uint32_t setId, int n) {
  FzgSetRec* s = FindFzgSatz(setId);
  if (!s || n < 0 || (uint32_t)n >= s->count) return 0;
  return setId | s->fzg[n].index;
}

int IsFzgSatzLoaded(uint32_t setId) { return FindFzgSatz(setId) ? 1 : 0; }

uint32_t GetFirstFzgSatz() { return gHead ? gHead->id : 0; }

int CountFzgSaetze(int* sets, int* setsInUse, int* vehiclesInUse) {
  int nSets = 0, nSetsUsed = 0, nUsed = 0, nFzg = 0;
  for (FzgSetRec* s = gHead; s; s = s->next) {
    nSets++;
    bool used = false;
    for (uint32_t i = 0; i < s->count; i++, nFzg++)
      if (CountFzgUse(s->id | s->fzg[i].index) > 0) nUsed++, used = true;
    if (used) nSetsUsed++;
  }
  if (sets) *sets = nSets;
  if (setsInUse) *setsInUse = nSetsUsed;
  if (vehiclesInUse) *vehiclesInUse = nUsed;
  return nFzg;
}

// Without all, the scan stops at the first vehicle in use, so the result is then a yes or no, not
// a sum.
int CountFzgSatzInUse(uint32_t setId, int all) {
  FzgSetRec* s = FindFzgSatz(setId);
  if (!s) return 0;
  int sum = 0;
  for (uint32_t i = 0; i < s->count; i++) {
    int n = CountFzgUse(s->id | s->fzg[i].index);
    if (n > 0 && !all) return 1;
    sum += n;
  }
  return sum;
}

namespace {
// Either width of a 32-column field: text after a TAB moves to end in column 32.
template <class C>
void PadTab32(C* field) {
  int t = 0;
  while (t < 32 && field[t] && field[t] != (C)'\t') t++;
  if (t >= 32 || field[t] != (C)'\t') return;
  int last = 31;
  while (last >= 2 && (field[last] == (C)' ' || field[last] == 0)) last--;
  field[t] = (C)' ';
  // Nothing but blanks follows the TAB, so replacing it was enough.
  if (last <= t) return;
  int n = last - t;  // characters after the TAB
  // The copy is needed because the blank fill wipes the source. With "AB", TAB, "CD" and blanks, t
  // = 2, last = 4 and n = 2, so "CD" lands in elements 30 and 31.
  C moved[32];
  memcpy(moved, field + t + 1, n * sizeof(C));
  for (int i = t; i < 32; i++) field[i] = (C)' ';
  memcpy(field + 32 - n, moved, n * sizeof(C));
}
}  // namespace

void PadTabW(wchar_t* field) { PadTab32(field); }
void PadTabA(char* field) { PadTab32(field); }

int GetFzgSatzInfo(uint32_t setId, int* count, uint32_t* nextId, wchar_t name[33]) {
  FzgSetRec* s = FindFzgSatz(setId);
  if (!s) return 0;
  if (count) *count = (int)s->count;
  if (nextId) *nextId = s->next ? s->next->id : 0;
  if (name) {
    const wchar_t* src = (s->id & FZG_USER_SET) ? (s->texts ? s->texts : L"") : GetText(LibTextNr(s->textNr));
    int i = 0;
    for (; i < 32 && src[i]; i++) name[i] = src[i];
    // Blanks fill all 32 columns, since PadTabW works on the full width and does not stop at a
    // terminator.
    for (; i < 32; i++) name[i] = L' ';
    name[32] = 0;
    PadTabW(name);
  }
  return 1;
}

const wchar_t* GetFzgZoomInfo(uint32_t id, int zoom) {
  FzgRec* f = FindFzg(id);
  if (!f) return nullptr;
  if (zoom == 2) return f->pics[1].text;
  if (zoom == 4) return f->pics[2].text;
  return nullptr;
}

void InsertFzgSatz(FzgSetRec* set, int atHead) {
  if (!set) return;
  if (atHead || !gHead || gHead->id > set->id) {
    set->next = gHead;
    gHead = set;
  } else {
    FzgSetRec* p = gHead;
    while (p->next && p->next->id <= set->id) p = p->next;
    set->next = p->next;
    p->next = set;
  }
  // A set put at the head may share its id with a cached one and must now be found first.
  ResetFzgSatzCache();
}

namespace {
int ZoomSlot(int zoom) { return zoom == 1 ? 0 : zoom == 2 ? 1 : zoom == 4 ? 2 : -1; }
}  // namespace

void FreeFzgZoom(FzgSetRec* set, int zoom) {
  int z = ZoomSlot(zoom);
  if (!set || z < 0) return;
  for (uint32_t i = 0; i < set->count && i < 16; i++) {
    FzgPics& p = set->fzg[i].pics[z];
    if (!p.slot[0]) continue;
    // Slot 0 is the start of the block that the other slots and the text point into, so one free
    // releases them all; the pointer is saved before the record is cleared.
    uint32_t* block = p.slot[0];
    memset(&p, 0, sizeof p);
    MemFree(block);
  }
}

void FreeFzgSatz(FzgSetRec* set, int n) {
  if (!set) return;
  // texts shares its storage with textNr, so the user bit must be tested before freeing; in a
  // library set this is a number.
  if ((set->id & FZG_USER_SET) && set->texts) MemFree(set->texts);
  uint32_t saved = set->count;
  // FreeFzgZoom goes by count, so it is lowered for a partly read set: if the third of five
  // vehicles fails, n is 3 and the untouched rest is skipped.
  set->count = (uint32_t)n < saved ? (uint32_t)(n < 0 ? 0 : n) : saved;
  FreeFzgZoom(set, 1);
  FreeFzgZoom(set, 2);
  FreeFzgZoom(set, 4);
  MemFree(set);
}

int UnloadFzgSatz(uint32_t setId, int notify) {
  FzgSetRec* s = FindFzgSatz(setId);
  if (!s) return 1;
  // Done while the set is still linked, so its vehicles can still be looked up.
  if (notify)
    for (uint32_t i = 0; i < s->count; i++) MarkFzgMissing(s->id | s->fzg[i].index);
  FreeFzgZoom(s, 2);
  FreeFzgZoom(s, 4);
  // Walks the links themselves, so the head needs no special case; the loop ends because s was
  // just found in this list.
  FzgSetRec** pp = &gHead;
  while (*pp != s) pp = &(*pp)->next;
  *pp = s->next;
  FreeFzgSatz(s, (int)s->count);
  // The lookup above left s in the cache, and s is now freed.
  ResetFzgSatzCache();
  return 0;
}

void FreeAllFzgSaetze() {
  while (gHead) {
    FzgSetRec* s = gHead;
    // The head moves on before the free, as next lies inside the record being released.
    gHead = s->next;
    FreeFzgSatz(s, (int)s->count);
  }
  ResetFzgSatzCache();
}
