/** @file siglin.cpp The signal elements' line hooks (their line conditions) and depot-track hooks (their pairs). */
#include <cstring>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/sig.h"
#include "network/sigint.h"
#include "platform/mem.h"
#include "platform/str.h"

using namespace sigint;

namespace {

// Where FindNextSigByLin stands: the element found last and the box of the starting call. The element is
// kept by number, so that one deleted meanwhile ends the walk instead of leaving it on freed memory.
uint32_t gFoundNr = 0;
int gBox[6] = {};
bool gWalked = false;  // a walk has started

bool InBox(const SigElemRec* e, const int* b) { return InBox3D(e->x, e->y, e->z, b[0], b[1], b[2], b[3], b[4], b[5]); }

}  // namespace

// With gWalked cleared, an x1 of -1 no longer continues anything: FindNextSigByLin takes it as a
// plain box coordinate.
void sigint::ForgetSigLinWalk() {
  gWalked = false;
  gFoundNr = 0;
}

// Returns 1 with the next match, or 0 when there is none. A continuing call (x1 of -1) uses the
// box stored by the starting call and ignores its own, but lin is read afresh from each call.
int FindNextSigByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z) {
  SigElemRec* e;
  if (x1 == -1 && gWalked) {
    SigElemRec* last = gFoundNr ? FindSigElem(gFoundNr) : nullptr;
    e = last ? last->next : nullptr;
  } else {
    gWalked = true;
    const int box[6] = {x1, y1, z1, x2, y2, z2};
    memcpy(gBox, box, sizeof gBox);
    e = FirstSigElem();
  }
  for (; e; e = e->next) {
    if (!InBox(e, gBox) || !LinCondHasLin(e->linCond, e->linCondLen, (uint32_t)lin)) continue;
    gFoundNr = e->nr;
    if (name) StrCpy(name, e->name);
    CellOut(e, x, y, z);
    return 1;
  }
  // gWalked stays set, so further calls with x1 of -1 keep returning 0 instead of starting over.
  gFoundNr = 0;
  return 0;
}

// Adds to the counters without clearing them, so the caller must zero them first. An element adds
// at most one per entry of lins, however often its conditions name that line.
int CountSigLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counters) return -1;
  const int box[6] = {x1, y1, z1, x2, y2, z2};
  for (const SigElemRec* e = FirstSigElem(); e; e = e->next) {
    if (e->linCondLen < 1 || !InBox(e, box)) continue;
    for (int i = 0; i < n; i++)
      if (LinCondHasLin(e->linCond, e->linCondLen, (uint32_t)lins[i])) counters[i]++;
  }
  return 0;
}

int CopySigLin(int srcLin, int newLin) {
  static uint32_t buf[LINCOND_MAX];
  int result = 0;
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) {
    if (e->linCondLen < 1) continue;
    int len = 0;
    int rc = LinCondCopyLin(e->linCond, e->linCondLen, buf, &len, (uint32_t)newLin, (uint32_t)srcLin);
    if (rc == -2 || rc == -3) result = 1;
    // Only a longer result is stored. As len starts at 0, an element for which no new conditions
    // were produced keeps its array untouched.
    if (len <= e->linCondLen) continue;
    uint32_t* grown = (uint32_t*)MemReAlloc(e->linCond, (int32_t)(len * sizeof(uint32_t)));
    if (!grown) {
      result = 1;
      // This element keeps its old conditions and length; the walk goes on, so a result of 1 can
      // mean that some elements were changed and others not.
      continue;
    }
    memcpy(grown, buf, len * sizeof(uint32_t));
    e->linCond = grown;
    e->linCondLen = len;
  }
  return result;
}

void DelSigLins(int lin) {
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) {
    if (e->linCondLen < 1) continue;
    // The list is edited in place and keeps its allocation while any condition remains.
    e->linCondLen = LinCondDelLin(e->linCond, e->linCondLen, (uint32_t)lin, 0);
    if (e->linCondLen < 1) {
      MemFree(e->linCond);
      e->linCond = nullptr;
      e->linCondLen = 0;
      // The select flag qualifies existing conditions, so it goes with the last of them; the
      // exclude flag, which ListSigElem reads for an empty list, is kept.
      e->flags &= ~SEF_LIN_SELECT;
    }
  }
}

void DelSigDepGl(int dep, int track) {
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) {
    if (e->pairCount < 1) continue;
    e->pairCount = DepGlListDel(e->pairs, e->pairCount, (uint32_t)dep, (uint32_t)track);
    if (e->pairCount < 1) {
      MemFree(e->pairs);
      e->pairs = nullptr;
      e->pairCount = 0;
      e->flags &= ~SEF_DEP_SELECT;
    }
  }
}

// Renames tracks within the existing pairs, so the pair count stays as it is. DepGlListRenum takes
// the new track before the old one.
void RenumSigDepGl(int dep, int oldTrack, int newTrack) {
  for (SigElemRec* e = FirstSigElem(); e; e = e->next)
    if (e->pairCount > 0) DepGlListRenum(e->pairs, e->pairCount, (uint32_t)dep, (uint32_t)newTrack, (uint32_t)oldTrack);
}
