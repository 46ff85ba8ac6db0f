/** @file weifile.cpp The switch chunk "WEIN" of the layout file, and the repair of multi-part switches after a load. */
#include <cstring>
#include <cwchar>

#include "network/lincond.h"
#include "network/lin16.h"
#include "network/linupk.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/wei.h"
#include "network/weiint.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/trace.h"

using namespace weiint;

namespace {

const uint32_t kTag = ChunkTag('W', 'E', 'I', 'N');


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

/** The file's 16-bit fields of a type's data and its lists: the reader's rules and the widths written above. */
int CheckWeiTypeData(const WeiRec* r) {
  auto fits16 = [](int32_t v) { return v >= 0 && v <= 0xFFFF; };
  switch (r->typ) {
    case 11: {
      const WeiTyp11* d = WeiT11(r);
      for (int i = 0; i < 3; i++)
        if (!fits16(d->count[i])) return 3;
      return fits16(d->counter) ? 0 : 3;
    }
    case 12: {
      const WeiTyp12* d = WeiT12(r);
      for (int i = 0; i < 3; i++)
        if (!fits16(d->weight[i])) return 3;
      return fits16(d->draw) ? 0 : 3;
    }
    case 15: {
      const WeiTyp15* d = WeiT15(r);
      for (int i = 0; i < 3; i++)
        if (d->cond[i].len < 0 || d->cond[i].len > WEI_COND_MAX) return 3;
      return d->option > 0xFF ? 3 : 0;
    }
    case 21: case 22: case 23: {
      const WeiTypLin* h = WeiTLin(r);
      int total = 0;
      for (int i = 0; i < 6; i++) {
        if (h->len[i] < 0 || h->len[i] > LINCOND_MAX) return 3;
        total += h->len[i];
      }
      if (total != LinWordCount(r)) return 3;
      return CheckWeiLists(h->len, WeiLinWords(r));
    }
    default: return 0;
  }
}

/** Whether a switch record is written so that the reader takes it back as it is. */
int CheckWeiSaved(const WeiRec* r) {
  int rc;
  if ((rc = CheckXYZ(r->x, r->y, r->z)) || (rc = CheckWeiRec(r))) return rc;
  return CheckWeiTypeData(r);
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
  Lin16Lists l16;
};

/** The parameters an Rp record of the switch chunk carries before its lists. */
struct OldRp {
  uint32_t action;
  int32_t count, time1, time2, time3, wait;
};

int ReadU16(uint16_t* v) { return FileReadU16(v); }
int ReadU16Into(int32_t* v) {
  uint16_t w;
  int rc = FileReadU16(&w);
  *v = w;
  return rc;
}

int ReadOldRpParams(uint16_t fv, uint32_t decision, OldRp* rp) {
  *rp = OldRp{0, 1, 30, 15, 15, 0};
  uint16_t w;
  int rc;
  if (fv < NV_RP_ACTION) return 0;
  if (fv < NV_WEI_TYPES) {
    rp->action = decision & ~0xEE00u;
    if ((rc = ReadU16(&w))) return rc;
    rp->count = (int16_t)w;
    return 0;
  }
  if ((rc = ReadU16(&w))) return rc;
  rp->action = w;
  if ((rc = ReadU16(&w))) return rc;
  rp->count = (int16_t)w;
  if (fv < NV_RP_TIMES) return 0;
  if ((rc = ReadU16Into(&rp->time1)) || (rc = ReadU16Into(&rp->time2)) || (rc = ReadU16Into(&rp->wait)) ||
      (rc = ReadU16(&w)))
    return rc;
  rp->time3 = rp->time2;
  return 0;
}

/** The 16-bit lists of the files before 0x3835, converted into b; rp given for an Rp record. */
int ReadLists16(int typ, uint16_t fv, TypeBuf* b, OldRp* rp) {
  Lin16Lists* l = &b->l16;
  Lin16Clear(l);
  uint16_t w;
  int rc, n = 0;
  if (fv >= NV_WEI_TYPES) {
    for (int i = 0; i < 6; i++) {
      if ((rc = ReadU16(&w))) return rc;
      (i < 3 ? l->e[i] : l->p[i - 3]) = w;
      n += w;
    }
  } else {
    if ((rc = ReadU16(&w))) return rc;
    n = w;
  }
  if ((rc = ReadU16(&w))) return rc;
  b->decision = w;
  if (rp && (rc = ReadOldRpParams(fv, b->decision, rp))) return rc;
  if (fv >= NV_RP_CHUNK) {
    const int pairs = l->p[0] + l->p[1] + l->p[2];
    if (n < pairs) return 3;
    for (int i = 0; i < n - pairs; i++)
      if ((rc = ReadLin16Entry(l, 0x8000))) return rc;
    for (int i = 0; i < pairs; i++)
      if ((rc = ReadLin16Pair(l))) return rc;
  } else {
    for (int i = 0; i < n; i++)
      if ((rc = ReadLin16Oldest(l))) return rc;
    // Before 0x3503 a flag in each entry told its list; a line-condition switch kept its lines in list 2.
    rc = fv < NV_WEI_TYPES ? Lin16SortOldest(l, typ == 21 || typ == 31 ? 1 : 0) : Lin16GrowOldest(l);
    if (rc) return rc;
  }
  return Lin16Convert(l, b->words, b->len);
}

/** The lists of types 21..23 and of old Rp records, in the form of the file version. */
int ReadLists(int typ, uint16_t fv, TypeBuf* b, OldRp* rp) {
  int rc;
  if (fv >= NV_U32_TAGS) {
    uint32_t v32, total = 0;
    for (int i = 0; i < 6; i++) {
      if ((rc = FileReadU32(&v32))) return rc;
      if (v32 > (uint32_t)LINCOND_MAX) return 3;  // a list never holds more; refuse before reading past it
      b->len[i] = (int32_t)v32;
      total += v32;
    }
    if ((rc = FileReadU32(&b->decision)) || (rc = ReadWords(b->words, total))) return rc;
  } else if ((rc = ReadLists16(typ, fv, b, rp))) {
    return rc;
  }
  // The line lists grow to the current time-window form; the pair words move behind them.
  if (fv < NV_LINCOND_REPEAT && (rc = UpgradeListTimes(b->words, b->len, 3, 0))) return rc;
  return CheckWeiLists(b->len, b->words);
}

/** The selection word of an old type-14 branch as its four words (kind masks 1..3, state bits). */
void OldSelection(uint16_t w, uint32_t* out) {
  static const uint32_t kKind1[5] = {0x003, 0x00C, 0x010, 0x060, 0x380};
  uint32_t k1 = 0;
  for (int i = 0; i < 5; i++)
    if (w & (1u << i)) k1 |= kKind1[i];
  out[0] = k1;
  out[1] = w & 0x20 ? 0x3FF : 0;
  out[2] = w & 0x40 ? 0x3FF : 0;
  out[3] = (w >> 8) & 0xF;
}

int ReadTyp11(uint16_t fv, WeiTyp11& d) {
  d = WeiTyp11{};
  uint16_t v16, h;
  int rc;
  if (fv < NV_WEI_TYPES) {
    uint8_t c1, c2, a, bb;
    if ((rc = FileReadByte(&c1)) || (rc = FileReadByte(&c2)) || (rc = FileReadByte(&a)) || (rc = FileReadByte(&bb)))
      return rc;
    d.count[0] = c1, d.count[1] = c2;
    if (a) d.counter = a + c2;
    if (bb) d.counter = bb;
  } else {
    for (int i = 0; i < 3; i++)
      if ((rc = ReadU16Into(&d.count[i]))) return rc;
    if ((rc = ReadU16(&v16))) return rc;
    if (fv < NV_RP_CHUNK) {
      d.counter = v16 & 0x7FFF;
      if (v16 & 0x8000) {
        uint16_t val;
        if ((rc = ReadU16(&h)) || (rc = ReadU16(&val))) return rc;
        if (h >> 8 != 255) d.resetTime[0] = (uint32_t)h << 8 | 0x7F000000u, d.resetVal[0] = val;
      }
    } else if (fv < NV_U32_TAGS) {
      d.counter = v16;
      for (int i = 0; i < 3; i++) {
        if ((rc = ReadU16(&h))) return rc;
        if (h >> 8 == 255) continue;
        d.resetTime[i] = (uint32_t)h << 8 | 0x7F000000u;
        if ((rc = ReadU16(&d.resetVal[i]))) return rc;
      }
    } else {
      d.counter = v16;
      for (int i = 0; i < 3; i++) {
        if ((rc = FileReadU32(&d.resetTime[i]))) return rc;
        if (d.resetTime[i] && (rc = FileReadU16(&d.resetVal[i]))) return rc;
      }
    }
  }
  // A counter outside the cycle (or none, as the oldest files may leave it) would never reach a branch in
  // order: the cycle starts anew.
  int sum = d.count[0] + d.count[1] + d.count[2];
  if (d.counter < 1 || d.counter > sum) d.counter = 1;
  for (int i = 0; i < 3; i++)
    if (d.resetTime[i]) d.resetVal[i] = (uint16_t)CycleResetValue(sum, d.resetVal[i]);
  return 0;
}

int ReadTypeData(int typ, uint16_t fv, TypeBuf* b) {
  int rc;
  uint16_t v16;
  uint32_t v32;
  switch (typ) {
    case 11: return ReadTyp11(fv, b->t11);
    case 12: {
      int32_t v[6];
      for (int i = 0; i < 6; i++) {
        if ((rc = FileReadU16(&v16))) return rc;
        v[i] = v16;
      }
      WeiTyp12& d = b->t12;
      d = WeiTyp12{{v[0], v[1], v[2]}, v[3]};
      int sum = v[0] + v[1] + v[2];
      d.draw = sum > 0 ? d.draw % sum : 0;  // a draw beyond the weights (a damaged file) is taken within them
      return 0;
    }
    case 14: {
      if (fv >= NV_U32_TAGS) return ReadWords(b->t14.w, 12);
      for (int i = 0; i < 3; i++) {
        if ((rc = ReadU16(&v16))) return rc;
        OldSelection(v16, b->t14.w + 4 * i);
      }
      return (rc = ReadU16(&v16)) ? rc : ReadU16(&v16);
    }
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
    case 21: case 22: case 23: return ReadLists(typ, fv, b, nullptr);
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

// The type numbers of files before 0x3503.
int OldType(int typ) {
  switch (typ) {
    case 4: return 21;
    case 5: return 22;
    case 6: return 11;
    case 132: return 31;
    case 133: return 32;
    default: return typ;
  }
}

// The symbol an old record takes its geometry from: codes beyond the symbol range count as empty.
CellCode GeometryCode(int x, int y, int z) {
  CellCode c = GetCellCode(x, y, z);
  return (c & ~0x4000) > 14599 ? (CellCode)CC_EMPTY : (CellCode)(c & ~0x4000);
}

/**
 * An Rp point kept in the switch chunk; dropped when its cell shows no Rp symbol, and in files from 0x375A on,
 * whose Rp chunk follows with the file's Rp points and empties the Rp points before it reads them.
 */
int LoadOldRp(const WeiRec& t, uint16_t fv, int trace, TypeBuf* b) {
  OldRp rp;
  int rc = ReadLists(t.typ, fv, b, &rp);
  if (rc) return rc;
  if (fv >= NV_RP_CHUNK || !IsRpSym(GetCellCode(t.x, t.y, t.z), nullptr, nullptr)) {
    TraceAt(trace, 1, L"Rp Fehler x=%d y=%d z=%d", t.x, t.y, t.z);
    return 0;
  }
  if (SetRp(t.x, t.y, t.z, 0, t.Ri1, t.typ)) return 4;
  // An Rp point has line lists 1, 2 and depot lists 1, 2 of the six.
  const int32_t* len = b->len;
  const int lines = len[0] + len[1] + len[2];
  static uint32_t words[4 * LINCOND_MAX];
  memcpy(words, b->words, (size_t)(len[0] + len[1]) * sizeof(uint32_t));
  memcpy(words + len[0] + len[1], b->words + lines, (size_t)(len[3] + len[4]) * sizeof(uint32_t));
  rc = SetRpData(t.x, t.y, t.z, words, b->decision, rp.time1, rp.time3, rp.time2, rp.wait, rp.count, rp.action,
                 len[4], len[3], len[1], len[0]);
  if (rc) {
    TraceAt(trace, 1, L"Wei Fehler SetWeiDat rc=%d", rc);
    return 4;
  }
  return 0;
}

int LoadRec(uint16_t fv, int trace, TypeBuf* b, WeiRec** last) {
  WeiRec t{};
  uint32_t nr;
  uint8_t typ;
  uint16_t part = 0;
  int rc;
  if ((rc = ReadXYZ(&t.x, &t.y, &t.z, fv))) return rc;
  if (fv >= NV_WEI_NR_U32) {
    rc = FileReadU32(&nr);
  } else {
    uint16_t n16 = 0;
    rc = FileReadU16(&n16);
    nr = n16;
  }
  if (rc || (rc = FileReadByte(&typ))) return rc;
  t.typ = fv < NV_WEI_TYPES ? OldType(typ) : typ;
  const bool isRp = t.typ == 31 || t.typ == 32;
  if (fv >= NV_WEI_GEOMETRY) {
    uint16_t ri[4];
    for (uint16_t& d : ri)
      if ((rc = FileReadU16(&d))) return rc;
    t.Ri0 = ri[0], t.Ri1 = ri[1], t.Ri2 = ri[2], t.Ri3 = ri[3];
    if (fv >= NV_WEI_POS && (rc = FileReadU32(&t.pos))) return rc;
    if (fv >= NV_RP_CHUNK && (rc = FileReadU16(&part))) return rc;
    if (fv >= NV_WEI_LIMITS) {
      for (int i = 0; i < (t.Ri3 ? 6 : 4); i++)
        if ((rc = FileReadU32(&t.limit[i]))) return rc;
    }
  } else {
    uint8_t dropped;
    if ((rc = FileReadByte(&dropped))) return rc;
    const CellCode code = GeometryCode(t.x, t.y, t.z);
    if (isRp) t.Ri1 = 1u << (code & 7);
    else WeiCodeDirs(code, &t.Ri0, &t.Ri1, &t.Ri2, &t.Ri3);
  }
  // A number outside the number space gets a free one after the load, as an unnumbered switch of an old file.
  t.Nr = nr > (uint32_t)WEI_NR_MAX ? 0 : (int32_t)nr, t.part = part;
  TraceAt(trace, 2, L"nr=%6d-%d t=%2d x=%5d y=%5d z=%2d", (int32_t)nr, t.part, t.typ, t.x, t.y, t.z);
  CellCode code = GetCellCode(t.x, t.y, t.z);
  int lo = 0, hi = 0;
  int kind = WeiCodeKind(code, &lo, &hi);
  if (fv < NV_WEI_POS_KEPT && kind && (t.pos < (uint32_t)lo || t.pos > (uint32_t)hi)) t.pos = (uint32_t)lo;
  if (isRp) return LoadOldRp(t, fv, trace, b);
  // An unknown type has no type data: only its record is dropped (by DoCreateWei), the chunk reads on.
  if ((rc = ReadTypeData(t.typ, fv, b))) return rc;
  // A part above 4 belongs to no switch: dropped as a record on a cell without a switch symbol.
  if (!kind || part > 4) {
    TraceAt(trace, 1, L"Wei Fehler x=%d y=%d z=%d nr=%d-%d", t.x, t.y, t.z, t.Nr, t.part);
    return 0;
  }
  WeiRec* r = nullptr;
  // Older files kept no list order: their switches are inserted sorted.
  rc = DoCreateWei(fv >= NV_WEI_LINKED ? *last : nullptr, &t, &r);
  if (rc) {
    TraceAt(trace, 1, L"Wei Fehler DoCreateWei rc=%d Nr=%d-%d x=%d y=%d z=%d typ=%d Ri0-3=%d %d %d %d", rc, t.Nr, t.part,
       t.x, t.y, t.z, t.typ, t.Ri0, t.Ri1, t.Ri2, t.Ri3);
    return rc == 1 ? 4 : 0;
  }
  PutTypeData(r, b);
  if (WeiIsLinTyp(r->typ)) {
    WeiRec* n = SetWeiDat(r, b->decision, b->len[0], b->len[1], b->len[2], b->len[3], b->len[4], b->len[5], b->words);
    if (!n) {
      TraceAt(trace, 1, L"Wei Fehler SetWeiDat rc=%d", 1);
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

// The present part of r's switch next below r's part, none when r is its lowest part.
const WeiRec* LowerPartAt(const WeiRec* r) {
  for (int part = r->part - 1; part >= 1; part--)
    if (const WeiRec* q = FindWeiAt(r->x, r->y, r->z, part)) return q;
  return nullptr;
}

void TraceProblem(int trace, int code, const WeiRec* p, const WeiRec* r) {
  TraceAt(trace, 1, L"Problem%d WEI/DKW WeiNr1=%d-%d xyz=%d,%d,%d WeiNr2=%d-%d xyz=%d,%d,%d", code, p->Nr, p->part, p->x,
     p->y, p->z, r->Nr, r->part, r->x, r->y, r->z);
}

// The parts of a multi-part switch carry one number. Files linked in list order (0x3759 on) keep a second
// number at a cell as it was written, wherever it stands in the list: the cell takes its lowest part's
// number (part 1's when present), else r's, else a free one. True when the cell was renumbered. A cell that
// also holds a single switch is left to the rules for that.
bool UnifyCellNumber(int trace, const WeiRec* r) {
  const WeiRec* lowest = LowerPartAt(r);
  if (!lowest) return false;
  while (const WeiRec* q = LowerPartAt(lowest)) lowest = q;
  if (lowest->Nr == r->Nr || FindWeiAt(r->x, r->y, r->z, 0)) return false;
  TraceProblem(trace, 457, lowest, r);
  const int32_t keep[2] = {lowest->Nr, r->Nr};
  for (int32_t n : keep)
    if (DoSetWeiNr(r->x, r->y, r->z, n) == 0) return true;
  const int32_t n = NewWeiNr();
  return n != 0 && DoSetWeiNr(r->x, r->y, r->z, n) == 0;
}

/** One repair pass; true when it changed something. */
bool RepairPass(int trace) {
  WeiRec* p = nullptr;
  int steps = 2 * GetWeiCount() + 8;  // a relinking renumbering may move records behind r: the walk stays bounded
  for (WeiRec* r = FirstWei(); r && steps-- > 0; p = r, r = r->next) {
    if (r->part == 0) continue;
    if (UnifyCellNumber(trace, r)) return true;
    if (!p) continue;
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
      // Behind the part below it at its cell, or the lowest part there (part 1 missing): no renumbering can
      // bring a missing part back, it would only hand the switch another free number at every pass and load.
      if (!LowerPartAt(r) || LowerPartAt(r) == p) continue;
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

/** Sorts the list by number and part; the records moved. */
int SortPass() {
  int moves = 0;
  for (bool moved = true; moved;) {
    moved = false;
    WeiRec* p = nullptr;
    for (WeiRec* r = FirstWei(); r; p = r, r = r->next) {
      if (p && Below(r, p)) {
        Unlink(r);
        LinkSorted(r);
        moves++;
        moved = true;
        break;
      }
    }
  }
  return moves;
}

}  // namespace

int SaveWei() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)GetWeiCount()))) return rc;
  for (const WeiRec* r = FirstWei(); r; r = r->next)
    if ((rc = SaveRec(r))) return rc;
  return 0;
}

int CheckWeiRecords(int* rec) {
  int i = 0;
  for (const WeiRec* r = FirstWei(); r; r = r->next, i++)
    if (int rc = CheckWeiSaved(r)) return *rec = i, rc;
  return 0;
}

int WeiRepairAndSort(int trace) {
  int changes = 0;
  TraceAt(trace, 2, L"WEI.Load.NSort00");
  // Every change either deletes a record or changes a number to the lowest free one or to part 1's; the
  // bound only guards against a cycle of renumberings the rules above cannot rule out.
  const int maxPasses = 4 * GetWeiCount() + 8;
  int pass = 0;
  for (; pass < maxPasses && RepairPass(trace); pass++) changes++;
  TraceAt(trace, 2, L"WEI.Load.NSort01");
  // The repair looks at neighbours in the list: after the list as read, the sorted list, until a pass finds
  // nothing. The save writes it sorted, so the next load finds nothing to repair in what this one left.
  for (;; pass++) {
    changes += SortPass();
    if (pass >= maxPasses || !RepairPass(trace)) break;
    changes++;
  }
  TraceAt(trace, 2, L"WEI.Load.NSortE");
  return changes;
}

int LoadWei(uint16_t fv, int trace) {
  TraceAt(trace, 1, L"LoadWei fv=%xh", (unsigned)fv);
  uint32_t v;
  int rc;
  if (fv >= NV_U32_TAGS) {
    if ((rc = FileReadU32(&v))) return rc;
    if (v != kTag) return 3;
  } else {
    uint16_t tag;
    if ((rc = FileReadU16(&tag))) return rc;
    if (tag != 0x4557) return 3;  // "WE"
  }
  WeiClear();
  if (fv >= NV_RP_CHUNK) {
    rc = FileReadU32(&v);
  } else {
    uint16_t n16 = 0;
    rc = FileReadU16(&n16);
    v = n16;
  }
  if (rc) return rc;
  TraceAt(trace, 1, L"anzahl=%d", (int)v);
  TypeBuf* b = (TypeBuf*)MemAlloc(sizeof(TypeBuf));
  if (!b) return 4;
  WeiRec* last = nullptr;
  for (uint32_t i = 0; i < v && !rc; i++) rc = LoadRec(fv, trace, b, &last);
  MemFree(b);
  if (rc) return rc;
  // Number 0 belongs to old files only; such a record gets the lowest number not in use, as they do.
  int32_t n = 1;
  for (WeiRec* r = FirstWei(); r; r = r->next) {
    if (r->Nr != 0) continue;
    while (FindWeiNr(n)) n++;
    r->Nr = n;
  }
  ForgetFreeNr();
  WeiRepairAndSort(trace);
  // The later parts show the position of part 1 at their cell, wherever the file put them; taking the
  // part 1 read last instead would hand them that of another cell, or of a record dropped above.
  for (WeiRec* r = FirstWei(); r; r = r->next)
    if (r->part >= 2)
      if (const WeiRec* p1 = FindWeiAt(r->x, r->y, r->z, 1)) r->pos = p1->pos;
  return 0;
}
