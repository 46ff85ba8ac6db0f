/** @file tpfile.cpp The Tp points' chunk "TKTP" of the layout file. */
#include <cstring>
#include <vector>

#include "network/lincond.h"
#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "objects/tpint.h"
#include "platform/chunkstream.h"
#include "platform/str.h"

using namespace tpint;

namespace {

const uint32_t kTag = ChunkTag('T', 'K', 'T', 'P');
const uint32_t kCondMax = 1500;     // words of a line condition
const uint32_t kSchedMax = 7 * SAZEIT_SLOT;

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

int LoadPos(uint16_t fv, TpPosRec* p, bool* dropped) {
  int rc = ReadXYZ(&p->x, &p->y, &p->z, fv);
  *dropped = rc == 3;  // a position off the raster is dropped, the rest of it is read
  if (rc && rc != 3) return rc;
  uint32_t w[14];
  for (uint32_t& v : w)
    if ((rc = FileReadU32(&v))) return rc;
  p->dirs = w[0];
  p->form = (int32_t)w[1];
  p->zug = TpZugWords{w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10]};
  p->arrival = w[11];
  p->order = (int32_t)w[12];
  p->sigElem = w[13];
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

int LoadTp(uint16_t fv) {
  TpClear();
  // The older forms join with the conversion of old layout files.
  if (fv < NV_CURRENT) return 3;
  uint32_t count;
  int rc = ReadChunkHead(kTag, TP_MAX, &count);
  if (rc) return rc;
  std::vector<uint32_t> cond;
  std::vector<unsigned char> sched;
  for (uint32_t k = 0; k < count; k++) {
    TpStore s{};
    wchar_t name[TP_NAME_MAX + 1];
    uint32_t condLen, schedLen, speed = 0;
    uint16_t posCount, aCount, resetCount, maxA;
    if ((rc = FileReadU32(&s.flags)) || (rc = FileReadU32(&condLen)) || (rc = ReadName(name))) return rc;
    if ((s.flags & TPF_SPEED) && (rc = FileReadU32(&speed))) return rc;
    if ((rc = FileReadU32(&schedLen)) || (rc = FileReadU16(&posCount)) || (rc = FileReadU16(&aCount)) ||
        (rc = FileReadU16(&resetCount)))
      return rc;
    if (resetCount > 6 || posCount > TP_POS_MAX || condLen > kCondMax || schedLen > kSchedMax) return 3;
    for (int i = 0; i < resetCount; i++)
      if ((rc = FileReadU32(&s.reset[i]))) return rc;
    if ((rc = FileReadU16(&maxA))) return rc;
    if (maxA > TP_A_MAX || aCount > maxA) return 3;
    for (uint32_t& a : s.listA) a = 0xFFFFFFFFu;
    for (int i = 0; i < aCount; i++)
      if ((rc = FileReadU32(&s.listA[i]))) return rc;
    TpPosRec pos[TP_POS_MAX];
    bool dropped[TP_POS_MAX];
    for (int i = 0; i < posCount; i++)
      if ((rc = LoadPos(fv, &pos[i], &dropped[i]))) return rc;
    cond.assign(condLen, 0);
    for (uint32_t& w : cond)
      if ((rc = FileReadU32(&w))) return rc;
    sched.assign(schedLen, 0);
    if (schedLen && FileReadBytes(sched.data(), (int)schedLen) != (int)schedLen) return 1;
    if (LinCondCheck(cond.data(), (int)condLen, fv) || (schedLen && SaZeitCheck(sched.data(), (int)schedLen) < 0))
      return 4;
    s.speed = (int32_t)speed;
    s.maxA = maxA;
    s.aCount = aCount;
    s.name = name;
    int nr = 0;
    for (int i = 0; i < posCount; i++) {
      if (dropped[i]) continue;
      s.zug = pos[i].zug;
      s.arrival = pos[i].arrival;
      s.order = -pos[i].order;
      s.sigElem = pos[i].sigElem;
      s.form = pos[i].form;
      s.dirs = pos[i].dirs;
      if (SetTp(pos[i].x, pos[i].y, pos[i].z, s, &nr)) return 4;
    }
    if (nr && SetTpLinSched(nr, (int)condLen, (int)schedLen, sched.data(), cond.data())) return 4;
  }
  return 0;
}
