/** @file sigfile.cpp The signal chunk of the layout file: "SIGS" with the installations, then "SIGE" with the elements. */
#include <climits>
#include <cstdarg>
#include <cwchar>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/sig.h"
#include "network/netver.h"
#include "network/sigint.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/trace.h"

using namespace sigint;

namespace {

const uint32_t kTagSigs = ChunkTag('S', 'I', 'G', 'S');
const uint32_t kTagSige = ChunkTag('S', 'I', 'G', 'E');
const uint16_t kOldTag = 0x4953;  // the letters S I

// Bounds of what a file may claim before anything is allocated for it.
const uint32_t MAX_SCHED_BYTES = 7 * SAZEIT_SLOT;
const uint32_t MAX_DESC_CHARS = 65535;
const uint32_t MAX_PAIR_WORDS = 4000;

int gDropped = 0;  // conditions dropped by the last load

//--- Writing

int WriteName(const wchar_t* name) {
  for (int i = 0; name[i]; i++)
    if (int rc = FileWriteU16((uint16_t)name[i])) return rc;
  return FileWriteU16(0);
}

int WriteWords(const uint32_t* w, int n) {
  for (int i = 0; i < n; i++)
    if (int rc = FileWriteU32(w[i])) return rc;
  return 0;
}

int WritePending(const SigPending& p, int32_t count) {
  int rc = FileWriteByte(p.hour);
  if (rc || p.hour == 255) return rc;
  if ((rc = FileWriteByte(p.minute)) || (rc = FileWriteByte(p.second)) || (rc = FileWriteByte(p.day))) return rc;
  return FileWriteU32((uint32_t)count);
}

int SaveAnl(const SigAnlRec* a) {
  int rc;
  if ((rc = FileWriteU32(a->nr)) || (rc = WriteName(a->name)) || (rc = FileWriteU32(a->flags)) ||
      (rc = FileWriteU32((uint32_t)a->count)) || (rc = FileWriteU32((uint32_t)a->max)) ||
      (rc = FileWriteU32((uint32_t)a->threshold)))
    return rc;
  if (a->flags & 1) {
    const SigAnlSched* s = a->sched;
    if ((rc = FileWriteU32(s->flags)) || (rc = FileWriteU32(s->length)) || (rc = FileWriteU32(s->hold)) ||
        (rc = FileWriteBytes(s->bytes, (int)s->length)))
      return rc;
  }
  if ((rc = FileWriteU32((uint32_t)a->descLen))) return rc;
  for (int i = 0; i < a->descLen; i++)
    if ((rc = FileWriteU16((uint16_t)a->desc[i]))) return rc;
  return 0;
}

int SaveElem(const SigElemRec* e) {
  int rc;
  if ((rc = FileWriteU32(e->flags)) || (rc = WriteXYZ(e->x, e->y, e->z)) || (rc = FileWriteU32(e->nr)) ||
      (rc = WriteName(e->name)) || (rc = FileWriteU32((uint32_t)e->state)) ||
      (rc = FileWriteU32((uint32_t)e->tokenCount)) || (rc = WriteWords(e->tokens, e->tokenCount)) ||
      (rc = FileWriteU32(0)) || (rc = FileWriteU32(e->link)) || (rc = FileWriteU32((uint32_t)e->value)))
    return rc;
  if ((e->flags & SEF_EXTRA) && (rc = FileWriteU32((uint32_t)e->extraValue))) return rc;
  if ((rc = FileWriteU32((uint32_t)e->listACount)) || (rc = WriteWords((const uint32_t*)e->listA, e->listACount)) ||
      (rc = FileWriteU32((uint32_t)e->listBCount)) || (rc = WriteWords((const uint32_t*)e->listB, e->listBCount)))
    return rc;
  if (e->flags & SEF_DELAYED) {
    if ((rc = FileWriteU32((uint32_t)e->delayA)) || (rc = FileWriteU32((uint32_t)e->delayB)) ||
        (rc = WritePending(e->pendA, e->pendCountA)) || (rc = WritePending(e->pendB, e->pendCountB)))
      return rc;
  }
  if (e->flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) {
    if ((rc = FileWriteU32((uint32_t)e->linCondLen)) || (rc = WriteWords(e->linCond, e->linCondLen))) return rc;
  }
  if (e->flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) {
    if ((rc = FileWriteU32((uint32_t)e->pairCount)) || (rc = WriteWords(e->pairs, e->pairCount))) return rc;
  }
  return 0;
}

//--- Reading

void Tr(int trace, int level, const wchar_t* fmt, ...) {
  if (trace < level) return;
  wchar_t buf[160];
  va_list ap;
  va_start(ap, fmt);
  vswprintf(buf, 160, fmt, ap);
  va_end(ap);
  Trace(buf);
}

/** A name of at most 20 characters and its 0; 3 when the first 21 units hold no 0. */
int ReadName(wchar_t* name) {
  for (int i = 0; i <= SIG_NAME_MAX; i++) {
    uint16_t c;
    if (int rc = FileReadU16(&c)) return rc;
    name[i] = (wchar_t)c;
    if (c == 0) return 0;
  }
  return 3;
}

int ReadWords(uint32_t* w, uint32_t n) {
  for (uint32_t i = 0; i < n; i++)
    if (int rc = FileReadU32(&w[i])) return rc;
  return 0;
}

int ReadPending(SigPending* p, int32_t* count) {
  *p = NoPending();
  *count = 0;
  uint8_t hour;
  if (int rc = FileReadByte(&hour)) return rc;
  if (hour == 255) return 0;
  uint8_t m, s, d;
  uint32_t n;
  int rc;
  if ((rc = FileReadByte(&m)) || (rc = FileReadByte(&s)) || (rc = FileReadByte(&d)) || (rc = FileReadU32(&n))) return rc;
  // A moment outside the day or the week is dropped rather than left to fire never or at random.
  if (hour < 24 && m < 60 && s < 60 && d >= 1 && d <= 7) {
    *p = SigPending{d, hour, m, s};
    *count = (int32_t)n;
  }
  return 0;
}

int32_t ClampI(uint32_t v, int32_t lo, int32_t hi) {
  int64_t x = (int32_t)v;
  return x < lo ? lo : x > hi ? hi : (int32_t)x;
}

int LoadAnl(uint16_t fv, int trace) {
  SigAnlRec t{};
  uint32_t nr, flags, count, max, threshold;
  int rc;
  if ((rc = FileReadU32(&nr))) return rc;
  if (nr < 1 || nr > SIG_NR_MAX) return 3;
  t.nr = nr;
  if ((rc = ReadName(t.name))) return rc;
  if (fv < NV_SIG_NO_PAD) {
    uint8_t pad;
    if ((rc = FileReadByte(&pad))) return rc;
  }
  if ((rc = FileReadU32(&flags)) || (rc = FileReadU32(&count)) || (rc = FileReadU32(&max)) ||
      (rc = FileReadU32(&threshold)))
    return rc;
  t.flags = (uint8_t)flags;
  t.max = ClampI(max, 1, INT32_MAX);
  t.threshold = ClampI(threshold, 1, t.max);
  t.count = ClampI(count, 0, t.max);
  t.state = t.count < t.threshold ? SIG_FREE : SIG_OCCUPIED;
  Tr(trace, 2, L"n=\"%20s\" SaNr=%6u", t.name, nr);
  if (t.flags & 1) {
    uint32_t sf, len, hold;
    if ((rc = FileReadU32(&sf)) || (rc = FileReadU32(&len)) || (rc = FileReadU32(&hold))) return rc;
    if (len < 1 || len > MAX_SCHED_BYTES) return 3;
    SigAnlSched* s = (SigAnlSched*)MemAlloc(sizeof(SigAnlSched));
    uint8_t* bytes = (uint8_t*)MemAlloc((int32_t)len);
    if (!s || !bytes) {
      if (s) MemFree(s);
      if (bytes) MemFree(bytes);
      return 4;
    }
    *s = SigAnlSched{(uint8_t)sf, len, hold % WEEK_SECONDS, 0, bytes};
    if ((uint32_t)FileReadBytes(bytes, (int)len) != len || SaZeitCheck(bytes, (int)len) < 0) {
      MemFree(bytes);
      MemFree(s);
      return 3;
    }
    t.sched = s;
  }
  SigAnlRec* a = MakeAnl(t);  // takes the schedule block over, or frees it
  if (!a) return 4;
  uint32_t n;
  if ((rc = FileReadU32(&n))) return rc;
  if (n > MAX_DESC_CHARS) return 3;
  if (n > 0) {
    a->desc = (wchar_t*)MemAlloc((int32_t)(n * sizeof(wchar_t)));
    if (!a->desc) return 4;
    for (uint32_t i = 0; i < n; i++) {
      uint16_t c;
      if (FileReadU16(&c)) return 1;
      a->desc[i] = (wchar_t)c;
    }
    a->descLen = (int32_t)n;
  }
  return 0;
}

/** What one element of the file holds; the arrays sized for the bounds. */
struct ElemBuf {
  uint32_t tokens[SIG_TOKENS_MAX];
  int32_t listA[SIG_LIST_MAX], listB[SIG_LIST_MAX];
  uint32_t linCond[LINCOND_MAX];
  uint32_t pairs[MAX_PAIR_WORDS];
};

int LoadElem(uint16_t fv, int trace, ElemBuf* b, SigElemRec** last, XYZ* prev) {
  SigElemRec t{};
  uint32_t v;
  int rc;
  if ((rc = FileReadU32(&t.flags)) || (rc = ReadXYZ(&t.x, &t.y, &t.z, fv)) || (rc = FileReadU32(&t.nr)) ||
      (rc = ReadName(t.name)) || (rc = FileReadU32(&v)))
    return rc;
  t.state = (int32_t)v;
  t.type = SigElemType(GetCellCode(t.x, t.y, t.z));
  if ((rc = FileReadU32(&v))) return rc;
  if (v > SIG_TOKENS_MAX) return 3;
  t.tokenCount = (int32_t)v;
  if ((rc = ReadWords(b->tokens, v))) return rc;
  t.tokens = b->tokens;
  if (fv >= NV_SIG_RESERVED && (rc = FileReadU32(&v))) return rc;
  if ((rc = FileReadU32(&t.link)) || (rc = FileReadU32(&v))) return rc;
  t.value = (int32_t)v;
  if (fv >= NV_SIG_EXTRA && (t.flags & SEF_EXTRA)) {
    if ((rc = FileReadU32(&v))) return rc;
    t.extraValue = (int32_t)v;
  }
  for (int k = 0; k < 2; k++) {
    int32_t* list = k ? b->listB : b->listA;
    if ((rc = FileReadU32(&v))) return rc;
    if (v > SIG_LIST_MAX) return 3;
    if ((rc = ReadWords((uint32_t*)list, v))) return rc;
    (k ? t.listBCount : t.listACount) = (int32_t)v;
    (k ? t.listB : t.listA) = list;
  }
  t.pendA = t.pendB = NoPending();
  if (t.flags & SEF_DELAYED) {
    if ((rc = FileReadU32(&v))) return rc;
    t.delayA = t.delayB = ClampI(v, 0, SIG_DELAY_MAX);
    if (fv >= NV_SIG_DELAY_B) {
      if ((rc = FileReadU32(&v))) return rc;
      t.delayB = ClampI(v, 0, SIG_DELAY_MAX);
    }
    if ((rc = ReadPending(&t.pendA, &t.pendCountA))) return rc;
    if (fv >= NV_SIG_DELAY_B) {
      if ((rc = ReadPending(&t.pendB, &t.pendCountB))) return rc;
    } else {
      t.pendB = t.pendA;
      t.pendCountB = -t.pendCountA;
    }
  }
  t.blink = t.timer = -1;
  if (t.flags & (SEF_LIN_SELECT | SEF_LIN_EXCLUDE)) {
    if ((rc = FileReadU32(&v))) return rc;
    if (v > LINCOND_MAX) return 3;
    if ((rc = ReadWords(b->linCond, v))) return rc;
    int len = (int)v;
    if (fv < NV_LINCOND_REPEAT && len > 0) {
      len = UpgradeLinCondTimes(b->linCond, len, 0);
      if (len < 0) return 4;
    }
    if (LinCondCheck(b->linCond, len, NV_CURRENT)) return 3;
    t.linCond = b->linCond;
    t.linCondLen = len;
  }
  if (t.flags & (SEF_DEP_SELECT | SEF_DEP_EXCLUDE)) {
    if ((rc = FileReadU32(&v))) return rc;
    if (v > MAX_PAIR_WORDS) return 3;
    if ((rc = ReadWords(b->pairs, v))) return rc;
    t.pairs = b->pairs;
    t.pairCount = (int32_t)v;
  }
  Tr(trace, 2, L"n=\"%20s\" nr=%6u x=%5d y=%5d z=%2d", t.name, t.nr, t.x, t.y, t.z);
  // A condition naming no installation would never evaluate: the element keeps no condition.
  for (int i = 0; i < t.tokenCount; i++) {
    if (t.tokens[i] >= 1 && t.tokens[i] <= SIG_NR_MAX && !FindSigAnl(t.tokens[i])) {
      gDropped++;
      Tr(1, 1, L"LoadSig: %s nr=%u names no installation %u, condition dropped", t.name, t.nr,
         t.tokens[i]);
      t.tokenCount = 0;
      break;
    }
  }
  if (t.x == prev->x && t.y == prev->y && t.z == prev->z) return 0;  // a second element on one cell is dropped
  SigElemRec* e = MakeElem(t, *last, 0);
  if (!e) return 4;
  *last = e;
  *prev = XYZ{t.x, t.y, t.z};
  return 0;
}

/**
 * Files before NV_SIG_SPLIT: the two-letter tag, a dropped word and the installation count; a chunk
 * without installations ends there. Installations in that form come with the older loader (3 until then).
 */
int LoadOldEmpty(uint16_t fv, int trace) {
  uint16_t tag, dropped;
  int rc;
  if ((rc = FileReadU16(&tag))) return rc;
  if (tag != kOldTag) return 3;
  if ((rc = FileReadU16(&dropped))) return rc;
  uint32_t count;
  if (fv >= NV_SIG_U32) {
    rc = FileReadU32(&count);
  } else {
    uint16_t c16;
    rc = FileReadU16(&c16);
    count = c16;
  }
  if (rc) return rc;
  Tr(trace, 1, L"sigsys=%d", (int)count);
  return count == 0 ? 0 : 3;
}

}  // namespace

int SaveSig() {
  int rc;
  if ((rc = FileWriteU32(kTagSigs)) || (rc = FileWriteU32((uint32_t)GetSigAnlCount()))) return rc;
  for (const SigAnlRec* a = FirstSigAnl(); a; a = a->next)
    if ((rc = SaveAnl(a))) return rc;
  if ((rc = FileWriteU32(kTagSige)) || (rc = FileWriteU32((uint32_t)GetSigElemCount()))) return rc;
  for (const SigElemRec* e = FirstSigElem(); e; e = e->next)
    if ((rc = SaveElem(e))) return rc;
  return 0;
}

int LoadSig(uint16_t fv, int trace) {
  Tr(trace, 1, L"LoadSig fv=%xh", (unsigned)fv);
  SigClear();
  gDropped = 0;
  if (fv < NV_SIG_SPLIT) return LoadOldEmpty(fv, trace);
  uint32_t v;
  int rc;
  if ((rc = FileReadU32(&v))) return rc;
  if (v != kTagSigs) return 3;
  if ((rc = FileReadU32(&v))) return rc;
  if (v > SIG_NR_MAX) return 3;
  Tr(trace, 1, L"sigsys=%d", (int)v);
  for (uint32_t i = 0; i < v; i++)
    if ((rc = LoadAnl(fv, trace))) return rc;
  Tr(trace, 1, L"SigEl");
  if ((rc = FileReadU32(&v))) return rc;
  if (v != kTagSige) return 3;
  if ((rc = FileReadU32(&v))) return rc;
  if (v > SIG_NR_MAX) return 3;
  Tr(trace, 1, L"anzahl=%d", (int)v);
  ElemBuf* b = (ElemBuf*)MemAlloc(sizeof(ElemBuf));
  if (!b) return 4;
  SigElemRec* last = nullptr;
  XYZ prev{-1, -1, -1};
  for (uint32_t i = 0; i < v && !rc; i++) rc = LoadElem(fv, trace, b, &last, &prev);
  MemFree(b);
  if (rc) return rc;
  for (SigElemRec* e = FirstSigElem(); e; e = e->next) CheckLink(e);
  return RebuildDeps() ? 4 : 0;
}

int SigLoadDropped() { return gDropped; }
