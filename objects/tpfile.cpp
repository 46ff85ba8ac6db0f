/** @file tpfile.cpp The Tp points' chunk "TKTP" of the layout file. */
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "network/lin16.h"
#include "network/lincond.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/dwx.h"
#include "objects/tpint.h"
#include "platform/charconv.h"
#include "platform/chunkstream.h"
#include "platform/str.h"
#include "platform/trace.h"

using namespace tpint;

namespace {

const uint32_t kTag = ChunkTag('T', 'K', 'T', 'P');
const uint32_t kSchedMax = TP_SCHED_MAX;

int SavePos(const TpPosRec& p) {
  int rc;
  if ((rc = WriteXYZ(p.x, p.y, p.z))) return rc;
  const uint32_t w[] = {p.dirs,        (uint32_t)p.form, p.zug.line,   p.zug.number, p.zug.category,
                        p.zug.kind,    p.zug.stateB,     p.zug.stateA, p.zug.count,  p.zug.length,
                        p.zug.fzgFlags, p.arrival,       (uint32_t)p.order, p.sigElem};
  for (uint32_t v : w)
    if ((rc = FileWriteU32(v))) return rc;
  return 0;
}

// A value stored as a u32 from some version on and as a u16 before.
int ReadWord(bool wide, uint32_t* v) {
  if (wide) return FileReadU32(v);
  uint16_t w;
  int rc = FileReadU16(&w);
  *v = w;
  return rc;
}

// A reset time of the older files: hour and minute of every day, hour 255 for none.
WeekTime OldReset(uint16_t t) { return t >> 8 == 255 ? 0 : 0x7F000000u | (uint32_t)t << 8; }

// The form of a position: stored (once one lower from form 1), or in the oldest files taken from its cell,
// which then drops a position whose cell holds no old Tp symbol.
int ReadForm(uint16_t fv, TpPosRec* p, bool* dropped) {
  if (fv >= NV_TP_FORM) {
    uint32_t f;
    if (int rc = FileReadU32(&f)) return rc;
    p->form = (int32_t)f;
    if (fv < NV_TP_FORMS_NOW && p->form >= 1) p->form++;
    return 0;
  }
  if (*dropped) return 0;
  int f = ConvTpCell(p->x, p->y);
  if (f < 0) *dropped = true;
  else p->form = f;
  return 0;
}

// A whole position in the form of the file (in files before 0x3852 every position but the first).
int LoadPos(uint16_t fv, TpPosRec* p, bool* dropped) {
  *p = TpPosRec{};
  int rc = ReadXYZ(&p->x, &p->y, &p->z, fv);
  *dropped = rc == 3;  // a position off the raster is dropped, the rest of it is read
  if (rc && rc != 3) return rc;
  uint32_t v;
  if ((rc = ReadWord(fv >= NV_TP_POSITIONS, &p->dirs)) || (rc = ReadForm(fv, p, dropped)) ||
      (rc = ReadWord(fv >= NV_U32_TAGS, &v)))
    return rc;
  p->zug.line = v & 0xFFFF;
  TpZugWords& z = p->zug;
  if (fv >= NV_TP_NUMBER && (rc = FileReadU32(&z.number))) return rc;
  if (fv >= NV_TP_KIND && ((rc = FileReadU32(&z.category)) || (rc = FileReadU32(&z.kind)))) return rc;
  if (fv >= NV_TP_STATES && ((rc = FileReadU32(&z.stateB)) || (rc = FileReadU32(&z.stateA)))) return rc;
  if (fv >= NV_TP_ZUG_SIZE &&
      ((rc = FileReadU32(&z.count)) || (rc = FileReadU32(&z.length)) || (rc = FileReadU32(&z.fzgFlags))))
    return rc;
  if (fv >= NV_TP_POSITIONS && (rc = FileReadU32(&p->arrival))) return rc;
  if ((rc = ReadWord(fv >= NV_TP_POSITIONS, &v))) return rc;
  p->order = (int32_t)v;
  if (fv >= NV_TP_SIGELEM && (rc = FileReadU32(&p->sigElem))) return rc;
  return 0;
}

// A name up to its 0 unit; 3 when no 0 unit ends it within 17 units.
int ReadName(wchar_t* out) {
  int n = 0;
  for (;;) {
    uint16_t u;
    if (int rc = FileReadU16(&u)) return rc;
    if (u == 0) break;
    if (n >= TP_NAME_MAX) return 3;
    out[n++] = (wchar_t)u;
  }
  out[n] = 0;
  return 0;
}

// The rule for a Tp's queue counts: positions, entries of list A and its room; 3 beyond their limits.
int CheckTpQueue(int count, int aCount, int maxA) {
  if (count < 0 || count > TP_POS_MAX || maxA < 0 || maxA > TP_A_MAX || aCount < 0 || aCount > maxA) return 3;
  return 0;
}

// Whether a Tp is written so that the reader takes it back as it is: its rules, and the widths it reads.
int CheckTpSaved(const TpRec* t) {
  if (wcsnlen(t->name, TP_NAME_MAX + 1) > TP_NAME_MAX) return 3;
  if (int rc = CheckTpQueue(t->count, t->aCount, t->maxA)) return rc;
  for (int i = 0; i < t->count; i++) {
    const TpPosRec& p = t->pos[i];
    // The reader drops a position off the raster and keeps 16 bits of the waiting train's line.
    if (CheckXYZ(p.x, p.y, p.z) || p.zug.line > 0xFFFF) return 3;
  }
  if (t->cond.size() > (size_t)LINCOND_MAX) return 3;
  if (LinCondCheck(t->cond.data(), (int)t->cond.size(), NV_CURRENT)) return 4;
  if (t->sched.size() > kSchedMax) return 3;
  return CheckTpSched(t->sched.data(), (int)t->sched.size());
}

}  // namespace

int SaveTp() {
  int rc;
  if ((rc = FileWriteU32(kTag)) || (rc = FileWriteU32((uint32_t)gTps.size()))) return rc;
  for (const TpRec* t : gTps) {
    if ((rc = FileWriteU32(t->flags)) || (rc = FileWriteU32((uint32_t)t->cond.size()))) return rc;
    for (int i = 0; t->name[i]; i++)
      if ((rc = FileWriteU16((uint16_t)t->name[i]))) return rc;
    if ((rc = FileWriteU16(0))) return rc;
    if ((t->flags & TPF_SPEED) && (rc = FileWriteU32((uint32_t)t->speed))) return rc;
    if ((rc = FileWriteU32((uint32_t)t->sched.size())) || (rc = FileWriteU16((uint16_t)t->count)) ||
        (rc = FileWriteU16((uint16_t)t->aCount)) || (rc = FileWriteU16(6)))
      return rc;
    for (WeekTime r : t->reset)
      if ((rc = FileWriteU32(r))) return rc;
    if ((rc = FileWriteU16((uint16_t)t->maxA))) return rc;
    for (int i = 0; i < t->aCount; i++)
      if ((rc = FileWriteU32(t->listA[i]))) return rc;
    for (int i = 0; i < t->count; i++)
      if ((rc = SavePos(t->pos[i]))) return rc;
    for (uint32_t w : t->cond)
      if ((rc = FileWriteU32(w))) return rc;
    if (!t->sched.empty() && (rc = FileWriteBytes(t->sched.data(), (int)t->sched.size()))) return rc;
  }
  return 0;
}

namespace {

/** What one record of the chunk gives, whatever the file's version. */
struct TpFileRec {
  TpStore s;
  wchar_t name[TP_NAME_MAX + 1];
  bool dwx;  // files before 0x375B: the record is a Dwx point
  int count;
  TpPosRec pos[TP_POS_MAX];
  bool dropped[TP_POS_MAX];
  std::vector<uint32_t> cond;
  int condLen;
  std::vector<unsigned char> sched;
};

/** Running numbers of the names made for the records of the oldest files. */
struct MadeNames {
  int dwx = 0, tp = 0;
};

int ReadRecName(uint16_t fv, bool dwx, MadeNames* made, wchar_t* name) {
  // Version 0x3504 stores no name either: its records are named as the older ones.
  if (fv < NV_TP_NAME16) {
    swprintf(name, TP_NAME_MAX + 1, dwx ? L"DW_%05d" : L"TP_%05d", dwx ? ++made->dwx : ++made->tp);
    return 0;
  }
  if (fv < NV_U32_TAGS) {
    char a[TP_NAME_MAX + 1] = {};
    if (FileReadBytes(a, TP_NAME_MAX) != TP_NAME_MAX) return 2;
    AnsiToWide(a, name, TP_NAME_MAX + 1);
    return 0;
  }
  return ReadName(name);
}

// The queue settings of a record that is no Dwx point: position 0's train words and order (older files),
// the position count, list A's counts and the reset times; 3 for counts beyond their limits.
int ReadQueue(uint16_t fv, TpFileRec* r) {
  TpStore& s = r->s;
  TpPosRec& p0 = r->pos[0];
  uint32_t v;
  uint16_t w, t;
  int rc;
  if (fv < NV_TP_DIRS) {
    r->count = 1;
    s.reset[0] = 0x7F030000;  // every day at 03:00:00
    return 0;
  }
  if (fv < NV_TP_POSITIONS) {
    if ((rc = ReadWord(fv >= NV_U32_TAGS, &v))) return rc;
    p0.zug.line = v & 0xFFFF;
    if (fv >= NV_TP_NUMBER && (rc = FileReadU32(&p0.zug.number))) return rc;
    if (fv >= NV_TP_KIND && ((rc = FileReadU32(&p0.zug.category)) || (rc = FileReadU32(&p0.zug.kind)))) return rc;
    if ((rc = FileReadU16(&w))) return rc;
    p0.order = w;
  }
  if ((rc = FileReadU16(&w))) return rc;
  // Older files count only the positions behind the first.
  r->count = fv < NV_TP_POSITIONS ? w + 1 : w;
  if (r->count > TP_POS_MAX) return 3;  // before anything is read by it
  if (fv < NV_TP_POSITIONS && p0.order > r->count) p0.order = 1;
  uint16_t aCount = 0, maxA = 0;
  if (fv >= NV_TP_RESETS) {
    uint16_t n;
    if ((rc = FileReadU16(&aCount)) || (rc = FileReadU16(&n))) return rc;
    if (n > (fv >= NV_U32_TAGS ? 6 : 3)) return 3;
    for (int i = 0; i < n; i++) {
      if (fv >= NV_U32_TAGS) {
        rc = FileReadU32(&s.reset[i]);
      } else if (!(rc = FileReadU16(&t))) {
        s.reset[i] = OldReset(t);
      }
      if (rc) return rc;
    }
    if ((rc = FileReadU16(&maxA))) return rc;
  } else {
    if ((rc = FileReadU16(&w))) return rc;
    if (w == 65535) {
      if ((rc = FileReadU16(&aCount)) || (rc = FileReadU16(&t)) || (rc = FileReadU16(&maxA)) ||
          (rc = FileReadU16(&w)))
        return rc;
      s.reset[0] = OldReset(t);
    } else {
      s.reset[0] = 0x7F030000;
    }
  }
  s.aCount = aCount;
  s.maxA = maxA;
  return 0;
}

// One record in the form of the file.
int ReadRec(uint16_t fv, MadeNames* made, TpFileRec* r, int trace) {
  TpStore& s = r->s;
  s = TpStore{};
  for (uint32_t& a : s.listA) a = 0xFFFFFFFFu;
  r->count = 0;
  r->pos[0] = TpPosRec{};
  r->dropped[0] = false;
  uint32_t v, condLen, schedLen = 0;
  uint16_t unused;
  int rc;
  if (fv < NV_TP_POSITIONS) {
    rc = ReadXYZ(&r->pos[0].x, &r->pos[0].y, &r->pos[0].z, fv);
    r->dropped[0] = rc == 3;
    if (rc && rc != 3) return rc;
  }
  if (fv < NV_DWX_CHUNK && (rc = FileReadU16(&unused))) return rc;
  if ((rc = ReadWord(fv >= NV_TP_FLAGS32, &s.flags))) return rc;
  r->dwx = fv < NV_DWX_CHUNK && (s.flags & 0x0002);
  if (fv < NV_TP_POSITIONS) {
    if (fv < NV_TP_DIRS) {
      r->pos[0].dirs = s.flags >> 8 & 0xFF;
      s.flags &= 0xFF;
    } else if ((rc = ReadWord(false, &r->pos[0].dirs))) {
      return rc;
    }
    if ((rc = ReadForm(fv, &r->pos[0], &r->dropped[0]))) return rc;
  }
  if ((rc = ReadWord(fv >= NV_U32_TAGS, &condLen)) || (rc = ReadRecName(fv, r->dwx, made, r->name))) return rc;
  if (!r->dwx && fv >= NV_TP_SPEED && (s.flags & TPF_SPEED)) {
    if ((rc = ReadWord(fv >= NV_U32_TAGS, &v))) return rc;
    s.speed = (int32_t)(fv >= NV_U32_TAGS ? v : v * 1000);
  }
  const bool hasSched = !r->dwx || fv < NV_TP_DIRS;
  if (hasSched && (rc = ReadWord(fv >= NV_U32_TAGS, &schedLen))) return rc;
  if (schedLen > kSchedMax) return 3;
  if (!r->dwx) {
    if ((rc = ReadQueue(fv, r))) return rc;
    if ((rc = CheckTpQueue(r->count, s.aCount, s.maxA))) return rc;
    TraceAt(trace, 2, L"n=\"%16ls\" s=%4xh g=%d LL=%d MaxA=%d A=%d", r->name, (unsigned)s.flags, r->count,
            (int)condLen, s.maxA, s.aCount);
    if (fv >= NV_TP_LISTA)
      for (int i = 0; i < s.aCount; i++)
        if ((rc = FileReadU32(&s.listA[i]))) return rc;
    for (int i = fv < NV_TP_POSITIONS ? 1 : 0; i < r->count; i++) {
      TpPosRec& p = r->pos[i];
      if ((rc = LoadPos(fv, &p, &r->dropped[i]))) return rc;
      TraceAt(trace, 3, L"G=%d x=%5d y=%5d z=%2d nPos=%d SigNr=%d", i, p.x, p.y, p.z, p.order, (int)p.sigElem);
    }
  } else {
    r->count = 1;
  }
  // The condition: u32 words, or the 16-bit form of the older files.
  r->cond.assign(LINCOND_MAX, 0);
  if (fv >= NV_U32_TAGS) {
    if (condLen > (uint32_t)LINCOND_MAX) return 3;
    for (uint32_t i = 0; i < condLen; i++)
      if ((rc = FileReadU32(&r->cond[i]))) return rc;
    r->condLen = (int)condLen;
  } else if ((rc = ReadLinCond16(condLen, fv < NV_TP_SPEED, r->cond.data(), &r->condLen))) {
    return rc;
  }
  r->condLen = UpgradeFileLinCond(fv, r->cond.data(), r->condLen);
  if (r->condLen < 0 || LinCondCheck(r->cond.data(), r->condLen, NV_CURRENT)) return 4;
  r->sched.assign(schedLen, 0);
  if (schedLen && FileReadBytes(r->sched.data(), (int)schedLen) != (int)schedLen) return 1;
  if (hasSched && fv < NV_U32_TAGS) {
    // The older schedules begin with a byte of their own and lack the final 0: every day, and the 0.
    if (!r->sched.empty()) r->sched[0] = 127;
    r->sched.push_back(0);
  }
  if (!r->dwx && CheckTpSched(r->sched.data(), (int)r->sched.size())) return 4;
  if (!r->dwx && fv < NV_TP_DIRS) {
    // The oldest files kept no waiting train: a train standing on the point waits there.
    uint32_t line = 0, number;
    const TpPosRec& p = r->pos[0];
    const int t = r->dropped[0] ? 0 : ModStandingTrainAt(p.x, p.y, p.z, &line, &number, nullptr);
    r->pos[0].zug.line = line;
    r->pos[0].order = t ? 1 : 0;
  }
  return 0;
}

// A Dwx point kept in the Tp chunk of files before 0x375B.
int StoreDwx(const TpFileRec& r, int trace) {
  const TpPosRec& p = r.pos[0];
  if (r.dropped[0]) {
    TraceAt(trace, 1, L"LoadTp-DWX Ign xyz=%d,%d,%d n=\"%ls\"", p.x, p.y, p.z, r.name);
    return 0;
  }
  if (CreateDwxChecked(p.x, p.y, p.z, 0, p.dirs, r.name) || DwxSetItems(p.x, p.y, p.z, r.cond.data(), r.condLen))
    return 4;
  return 0;
}

int StoreTp(uint16_t fv, TpFileRec& r, int trace) {
  TpStore s = r.s;
  s.name = r.name;
  int nr = 0;
  for (int i = 0; i < r.count; i++) {
    TpPosRec& p = r.pos[i];
    if (r.dropped[i]) {
      TraceAt(trace, 1, L"LoadTp-TP Ign xyz=%d,%d,%d n=\"%ls\"", p.x, p.y, p.z, r.name);
      continue;
    }
    if (fv < NV_TP_WAIT_NR && p.order > 0) {
      // Files before 0x3841 kept no number of a waiting train: the train standing there gives it.
      uint32_t line, number, dwell;
      ModStandingTrainAt(p.x, p.y, p.z, &line, &number, &dwell);
      if (fv != NV_TP_DWELL) dwell = 0;
      p.zug.number = dwell ? dwell : number;
    }
    s.zug = p.zug;
    s.arrival = p.arrival;
    s.order = -p.order;
    s.sigElem = p.sigElem;
    s.form = p.form;
    s.dirs = p.dirs;
    if (SetTp(p.x, p.y, p.z, s, &nr)) return 4;
  }
  const int schedLen = (int)r.sched.size();
  if (nr && SetTpLinSched(nr, r.condLen, schedLen, r.sched.data(), r.cond.data())) return 4;
  return 0;
}

// Files up to 0x3860 could leave gaps in the waiting orders: a single position waits first or not at all,
// and in a Tp of several each order falls to close the gap below it.
void CloseOrderGaps() {
  for (TpRec* t : gTps) {
    if (t->count == 1) {
      t->pos[0].order = t->pos[0].order >= 1 ? 1 : 0;
      continue;
    }
    for (int i = 0; i < t->count; i++) {
      int32_t& o = t->pos[i].order;
      if (o < 1) {
        o = 0;
        continue;
      }
      if (o == 1) continue;
      bool below = false;
      for (int j = 0; j < t->count; j++) below = below || t->pos[j].order == o - 1;
      if (!below) o--;
    }
  }
}

// The chunk's tag and count in the file's form.
int ReadTpHead(uint16_t fv, uint32_t* count) {
  if (fv >= NV_U32_TAGS) return ReadChunkHead(kTag, TP_MAX, count);
  uint16_t tag;
  int rc;
  if ((rc = FileReadU16(&tag))) return rc;
  if (tag != 0x5045) return 3;  // "EP"
  if ((rc = ReadWord(fv >= NV_DWX_CHUNK, count))) return rc;
  // Files before 0x375B kept the Dwx points here too.
  return *count > (uint32_t)TP_MAX + (fv < NV_DWX_CHUNK ? DWX_MAX : 0) ? 3 : 0;
}

}  // namespace

int CheckTpRecords(int* rec) {
  if (gTps.size() > (size_t)TP_MAX) return *rec = TP_MAX, 3;
  for (size_t i = 0; i < gTps.size(); i++)
    if (int rc = CheckTpSaved(gTps[i])) return *rec = (int)i, rc;
  return 0;
}

int LoadTp(uint16_t fv, int trace) {
  TpClear();
  TraceAt(trace, 1, L"LoadTp fv=%xh", (unsigned)fv);
  uint32_t count;
  int rc = ReadTpHead(fv, &count);
  if (rc) return rc;
  TraceAt(trace, 1, L"anzahl=%d", (int)count);
  TpFileRec* r = new (std::nothrow) TpFileRec;
  if (!r) return 4;
  MadeNames made;
  for (uint32_t k = 0; k < count && !rc; k++) {
    if ((rc = ReadRec(fv, &made, r, trace))) break;
    rc = r->dwx ? StoreDwx(*r, trace) : StoreTp(fv, *r, trace);
  }
  delete r;
  if (!rc && fv < NV_TP_ORDERS) CloseOrderGaps();
  return rc;
}

int ConvTpCell(int x, int y) {
  CellCode raw = GetNetz(x, y, 0), code = raw;
  const bool underZug = raw >= CC_ZUG_FIRST && raw <= CC_ZUG_LAST;
  if (underZug) {
    code = NetzCodeUnderZug(x, y, 0, raw);
    if (code == CC_EMPTY) return -2;
  }
  const int l = code & 0x1FF;
  if (l < 120 || l > 159 || code >= 0x7908) return -1;
  const int c = code & ~0x4000, k = (l - 120) >> 3;
  static const int kForms[2][5] = {
      {11, 10, 2, 12, 0},  // codes below 0x1000 or above 0x17FF
      {7, 2, 6, 8, 0},     // 0x1000..0x17FF
  };
  int form;
  if (c >= 0x1C00 && c <= 0x1FFF) form = k == 1 ? 2 : 0;
  else form = kForms[c >= 0x1000 && c <= 0x17FF][k];
  const CellCode now = (CellCode)((c & 0xFE00) | (l & 7) | 152 | (code & 0x4000));
  if (underZug) NetzSetCodeUnderZug(x, y, 0, now, raw);
  else SetNetz(x, y, 0, now);
  return form;
}
