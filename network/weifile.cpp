/** @file weifile.cpp The switch chunk "WEIN" of the layout file, and the repair of multi-part switches after a load. */
#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "network/lincond.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/wei.h"
#include "network/weiint.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/trace.h"

using namespace weiint;

namespace {

const uint32_t kTag = ChunkTag('W', 'E', 'I', 'N');

void Tr(int trace, int level, const wchar_t* fmt, ...) {
  if (trace < level) return;
  wchar_t buf[200];
  va_list ap;
  va_start(ap, fmt);
  vswprintf(buf, 200, fmt, ap);
  va_end(ap);
  Trace(buf);
}

//--- Writing

int WriteWords(const uint32_t* w, int n) {
  for (int i = 0; i < n; i++)
    if (int rc = FileWriteU32(w[i])) return rc;
  return 0;
}

int SaveTypeData(const WeiRec* r) {
  int rc = 0;
  switch (r->typ) {
    case 11: {
      const WeiTyp11* d = WeiT11(r);
      for (int i = 0; i < 3 && !rc; i++) rc = FileWriteU16((uint16_t)d->count[i]);
      if (rc || (rc = FileWriteU16((uint16_t)d->counter))) return rc;
      for (int i = 0; i < 3; i++) {
        if ((rc = FileWriteU32(d->resetTime[i]))) return rc;
        if (d->resetTime[i] && (rc = FileWriteU16(d->resetVal[i]))) return rc;
      }
      return 0;
    }
    case 12: {
      const WeiTyp12* d = WeiT12(r);
      for (int i = 0; i < 3 && !rc; i++) rc = FileWriteU16((uint16_t)d->weight[i]);
      if (rc || (rc = FileWriteU16((uint16_t)d->draw)) || (rc = FileWriteU16(0))) return rc;
      return FileWriteU16(0);
    }
    case 14: return WriteWords(WeiT14(r)->w, 12);
    case 15: {
      const WeiTyp15* d = WeiT15(r);
      for (int i = 0; i < 3; i++)
        if ((rc = FileWriteU32((uint32_t)d->cond[i].len)) || (rc = WriteWords(d->cond[i].tok, d->cond[i].len)))
          return rc;
      return FileWriteByte((uint8_t)d->option);
    }
    case 21: case 22: case 23: {
      const WeiTypLin* h = WeiTLin(r);
      for (int i = 0; i < 6; i++)
        if ((rc = FileWriteU32((uint32_t)h->len[i]))) return rc;
      if ((rc = FileWriteU32(h->decision))) return rc;
      return WriteWords(WeiLinWords(r), LinWordCount(r));
    }
    default: return 0;
  }
}

int SaveRec(const WeiRec* r) {
  int rc;
  if ((rc = WriteXYZ(r->x, r->y, r->z)) || (rc = FileWriteU32((uint32_t)r->Nr)) ||
      (rc = FileWriteByte((uint8_t)r->typ)) || (rc = FileWriteU16((uint16_t)r->Ri0)) ||
      (rc = FileWriteU16((uint16_t)r->Ri1)) || (rc = FileWriteU16((uint16_t)r->Ri2)) ||
      (rc = FileWriteU16((uint16_t)r->Ri3)) || (rc = FileWriteU32(r->pos)) || (rc = FileWriteU16((uint16_t)r->part)))
    return rc;
  for (int i = 0; i < (r->Ri3 ? 6 : 4); i++)
    if ((rc = FileWriteU32(r->limit[i]))) return rc;
  return SaveTypeData(r);
}

//--- Reading

int ReadWords(uint32_t* w, uint32_t n) {
  for (uint32_t i = 0; i < n; i++)
    if (int rc = FileReadU32(&w[i])) return rc;
  return 0;
}

/** Type data of one record, for every type the store knows. */
struct TypeBuf {
  WeiTyp11 t11;
  WeiTyp12 t12;
  WeiTyp14 t14;
  WeiTyp15 t15;
  uint32_t decision;
  int32_t len[6];
  uint32_t words[6 * LINCOND_MAX];
};

int ReadTypeData(int typ, uint16_t fv, TypeBuf* b) {
  int rc;
  uint16_t v16;
  uint32_t v32;
  switch (typ) {
    case 11: {
      WeiTyp11& d = b->t11;
      d = WeiTyp11{};
      for (int i = 0; i < 3; i++) {
        if ((rc = FileReadU16(&v16))) return rc;
        d.count[i] = v16;
      }
      if ((rc = FileReadU16(&v16))) return rc;
      d.counter = v16;
      for (int i = 0; i < 3; i++) {
        if ((rc = FileReadU32(&d.resetTime[i]))) return rc;
        if (d.resetTime[i] && (rc = FileReadU16(&d.resetVal[i]))) return rc;
      }
      // A counter outside the cycle would never reach a branch in order: the cycle starts anew.
      int sum = d.count[0] + d.count[1] + d.count[2];
      if (d.counter < 1 || d.counter > sum) d.counter = 1;
      return 0;
    }
    case 12: {
      int32_t v[6];
      for (int i = 0; i < 6; i++) {
        if ((rc = FileReadU16(&v16))) return rc;
        v[i] = v16;
      }
      WeiTyp12& d = b->t12;
      d = WeiTyp12{{v[0], v[1], v[2]}, v[3]};
      int sum = v[0] + v[1] + v[2];
      d.draw = sum > 0 ? d.draw % sum : 0;
      return 0;
    }
    case 14: return ReadWords(b->t14.w, 12);
    case 15: {
      WeiTyp15& d = b->t15;
      memset(&d, 0, sizeof d);
      if (fv < NV_WEI_COND_U32) {
        // One installation per branch, 0 for none; a dropped byte and word follow the option.
        for (int i = 0; i < 3; i++) {
          if ((rc = FileReadU16(&v16))) return rc;
          d.cond[i].len = v16 ? 1 : 0;
          d.cond[i].tok[0] = v16;
        }
        uint8_t o, dropped;
        if ((rc = FileReadByte(&o)) || (rc = FileReadByte(&dropped)) || (rc = FileReadU16(&v16))) return rc;
        d.option = o;
        return 0;
      }
      for (int i = 0; i < 3; i++) {
        if ((rc = FileReadU32(&v32))) return rc;
        if (v32 > (uint32_t)WEI_COND_MAX) return 3;
        d.cond[i].len = (int32_t)v32;
        if ((rc = ReadWords(d.cond[i].tok, v32))) return rc;
      }
      uint8_t o;
      if ((rc = FileReadByte(&o))) return rc;
      d.option = o;
      return 0;
    }
    case 21: case 22: case 23: {
      uint32_t total = 0;
      for (int i = 0; i < 6; i++) {
        if ((rc = FileReadU32(&v32))) return rc;
        if (v32 > (uint32_t)LINCOND_MAX) return 3;  // a list never holds more; refuse before reading past it
        b->len[i] = (int32_t)v32;
        total += v32;
      }
      if ((rc = FileReadU32(&b->decision)) || (rc = ReadWords(b->words, total))) return rc;
      if (fv < NV_LINCOND_REPEAT) {
        // The line lists grow to the current time-window form; the pair words move behind them.
        static uint32_t pairs[3 * LINCOND_MAX];
        int lineWords = b->len[0] + b->len[1] + b->len[2];
        int pairWords = (int)total - lineWords;
        memcpy(pairs, b->words + lineWords, (size_t)pairWords * sizeof(uint32_t));
        static uint32_t grown[3 * LINCOND_MAX];
        int at = 0, out = 0;
        for (int i = 0; i < 3; i++) {
          uint32_t one[LINCOND_MAX];
          memcpy(one, b->words + at, (size_t)b->len[i] * sizeof(uint32_t));
          at += b->len[i];
          int n = b->len[i] > 0 ? UpgradeLinCondTimes(one, b->len[i], 0) : 0;
          if (n < 0) return 4;
          memcpy(grown + out, one, (size_t)n * sizeof(uint32_t));
          b->len[i] = n;
          out += n;
        }
        memcpy(b->words, grown, (size_t)out * sizeof(uint32_t));
        memcpy(b->words + out, pairs, (size_t)pairWords * sizeof(uint32_t));
      }
      int at = 0;
      for (int i = 0; i < 3; i++) {
        if (LinCondCheck(b->words + at, b->len[i], NV_CURRENT)) return 3;
        at += b->len[i];
      }
      return 0;
    }
    default: return 0;
  }
}

void PutTypeData(WeiRec* r, const TypeBuf* b) {
  switch (r->typ) {
    case 11: *WeiT11(r) = b->t11; break;
    case 12: *WeiT12(r) = b->t12; break;
    case 14: *WeiT14(r) = b->t14; break;
    case 15: *WeiT15(r) = b->t15; break;
    default: break;
  }
}

int LoadRec(uint16_t fv, int trace, TypeBuf* b, WeiRec** last, uint32_t* part1Pos) {
  WeiRec t{};
  uint32_t nr;
  uint8_t typ;
  uint16_t ri[4], part;
  int rc;
  if ((rc = ReadXYZ(&t.x, &t.y, &t.z, fv)) || (rc = FileReadU32(&nr)) || (rc = FileReadByte(&typ))) return rc;
  for (uint16_t& d : ri)
    if ((rc = FileReadU16(&d))) return rc;
  if ((rc = FileReadU32(&t.pos)) || (rc = FileReadU16(&part))) return rc;
  t.Nr = (int32_t)nr, t.typ = typ, t.part = part;
  t.Ri0 = ri[0], t.Ri1 = ri[1], t.Ri2 = ri[2], t.Ri3 = ri[3];
  if (fv >= NV_WEI_LIMITS) {
    for (int i = 0; i < (t.Ri3 ? 6 : 4); i++)
      if ((rc = FileReadU32(&t.limit[i]))) return rc;
  }
  Tr(trace, 2, L"nr=%6d-%d t=%2d x=%5d y=%5d z=%2d", t.Nr, t.part, t.typ, t.x, t.y, t.z);
  // A type of no known size leaves the rest of the chunk unreadable.
  if (RecSize(t.typ, 0) < 0) return 3;
  if (nr > (uint32_t)WEI_NR_MAX || part > 4) return 3;
  CellCode code = GetCellCode(t.x, t.y, t.z);
  int lo = 0, hi = 0;
  int kind = WeiCodeKind(code, &lo, &hi);
  if (fv < NV_WEI_POS_KEPT && kind && (t.pos < (uint32_t)lo || t.pos > (uint32_t)hi)) t.pos = (uint32_t)lo;
  if (t.part == 1) *part1Pos = t.pos;
  else if (t.part >= 2) t.pos = *part1Pos;
  if ((rc = ReadTypeData(t.typ, fv, b))) return rc;
  if (!kind) {
    Tr(trace, 1, L"Wei Fehler x=%d y=%d z=%d nr=%d-%d", t.x, t.y, t.z, t.Nr, t.part);
    return 0;
  }
  WeiRec* r = nullptr;
  rc = DoCreateWei(*last, &t, &r);
  if (rc) {
    Tr(trace, 1, L"Wei Fehler DoCreateWei rc=%d Nr=%d-%d x=%d y=%d z=%d typ=%d Ri0-3=%d %d %d %d", rc, t.Nr, t.part,
       t.x, t.y, t.z, t.typ, t.Ri0, t.Ri1, t.Ri2, t.Ri3);
    return rc == 1 ? 4 : 0;
  }
  PutTypeData(r, b);
  if (WeiIsLinTyp(r->typ)) {
    WeiRec* n = SetWeiDat(r, b->decision, b->len[0], b->len[1], b->len[2], b->len[3], b->len[4], b->len[5], b->words);
    if (!n) {
      Tr(trace, 1, L"Wei Fehler SetWeiDat rc=%d", 1);
      *last = r;
      return 4;
    }
    r = n;
  }
  *last = r;
  return 0;
}

// The numbers of the parts 0..4 at the record's cell, to see whether a renumbering changed any.
void CellNumbers(const WeiRec* r, int32_t* out) {
  for (int p = 0; p <= 4; p++) {
    WeiRec* q = FindWeiAt(r->x, r->y, r->z, p);
    out[p] = q ? q->Nr : -1;
  }
}

void TraceProblem(int trace, int code, const WeiRec* p, const WeiRec* r) {
  Tr(trace, 1, L"Problem%d WEI/DKW WeiNr1=%d-%d xyz=%d,%d,%d WeiNr2=%d-%d xyz=%d,%d,%d", code, p->Nr, p->part, p->x,
     p->y, p->z, r->Nr, r->part, r->x, r->y, r->z);
}

/** One repair pass; true when it changed something. */
bool RepairPass(int trace) {
  WeiRec* p = nullptr;
  int steps = 2 * gCount + 8;  // a relinking renumbering may move records behind r: the walk stays bounded
  for (WeiRec* r = gList; r && steps-- > 0; p = r, r = r->next) {
    if (!p || r->part == 0) continue;
    const bool sameCell = p->x == r->x && p->y == r->y && p->z == r->z;
    if (p->Nr == r->Nr && sameCell && p->part == 0) {
      TraceProblem(trace, 456, p, r);
      FreeWei(r);
      return true;
    }
    int32_t before[5], after[5];
    if (p->Nr == r->Nr && !sameCell) {
      TraceProblem(trace, 455, p, r);
      if (WeiRec* p1 = FindWeiAt(r->x, r->y, r->z, 1)) {
        CellNumbers(r, before);
        DoSetWeiNr(r->x, r->y, r->z, p1->Nr);
        CellNumbers(r, after);
        if (memcmp(before, after, sizeof before)) return true;
      }
      continue;
    }
    if (r->part >= 2 && p->part != r->part - 1) {
      TraceProblem(trace, 457, p, r);
      int32_t n = NewWeiNr();
      if (n == 0) continue;
      const int32_t pNr = p->Nr;
      CellNumbers(r, before);
      DoSetWeiNr(r->x, r->y, r->z, n);
      DoSetWeiNr(r->x, r->y, r->z, pNr);
      CellNumbers(r, after);
      // A renumbering that leaves every number as it was is no change, so the repeat ends.
      if (memcmp(before, after, sizeof before)) return true;
    }
  }
  return false;
}

bool Below(const WeiRec* a, const WeiRec* b) { return a->Nr < b->Nr || (a->Nr == b->Nr && a->part < b->part); }

}  // namespace

int SaveWei() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)GetWeiCount()))) return rc;
  for (const WeiRec* r = FirstWei(); r; r = r->next)
    if ((rc = SaveRec(r))) return rc;
  return 0;
}

int WeiRepairAndSort(int trace) {
  int changes = 0;
  Tr(trace, 2, L"WEI.Load.NSort00");
  // Every change either deletes a record or changes a number to the lowest free one or to part 1's; the
  // bound only guards against a cycle of renumberings the rules above cannot rule out.
  const int maxPasses = 4 * GetWeiCount() + 8;
  for (int pass = 0; pass < maxPasses && RepairPass(trace); pass++) changes++;
  Tr(trace, 2, L"WEI.Load.NSort01");
  for (bool moved = true; moved;) {
    moved = false;
    WeiRec* p = nullptr;
    for (WeiRec* r = gList; r; p = r, r = r->next) {
      if (p && Below(r, p)) {
        Unlink(r);
        LinkSorted(r);
        changes++;
        moved = true;
        break;
      }
    }
  }
  Tr(trace, 2, L"WEI.Load.NSortE");
  return changes;
}

int LoadWei(uint16_t fv, int trace) {
  Tr(trace, 1, L"LoadWei fv=%xh", (unsigned)fv);
  // Older forms of the chunk come with the loader of older files.
  if (fv < NV_U32_TAGS) return 3;
  uint32_t v;
  int rc;
  if ((rc = FileReadU32(&v))) return rc;
  if (v != kTag) return 3;
  WeiClear();
  if ((rc = FileReadU32(&v))) return rc;
  Tr(trace, 1, L"anzahl=%d", (int)v);
  TypeBuf* b = (TypeBuf*)MemAlloc(sizeof(TypeBuf));
  if (!b) return 4;
  WeiRec* last = nullptr;
  uint32_t part1Pos = 0;
  for (uint32_t i = 0; i < v && !rc; i++) rc = LoadRec(fv, trace, b, &last, &part1Pos);
  MemFree(b);
  if (rc) return rc;
  // Number 0 belongs to old files only; such a record gets the lowest number not in use, as they do.
  int32_t n = 1;
  for (WeiRec* r = FirstWei(); r; r = r->next) {
    if (r->Nr != 0) continue;
    while (FindWeiNr(n)) n++;
    r->Nr = n;
  }
  WeiRepairAndSort(trace);
  return 0;
}
