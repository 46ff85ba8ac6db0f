/** @file zugfile.cpp Trains: the chunk "ZUGD" of the layout file and the vehicle check after a load. */
#include "sim/zugfile.h"

#include <cstdio>
#include <initializer_list>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/trace.h"
#include "sim/edflags.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {

const uint32_t kTag = ChunkTag('Z', 'U', 'G', 'D');
const uint16_t kOldTag = 0x555A;  // "ZU", files before u32 tags
// Followed and manual control belong to the session that set them, not to the layout.
const uint32_t kSessionFlags = ZF_FOLLOWED | ZF_MANUAL;
// Of a vehicle's flags only the reversed bit and the engine's state bit are stored.
const uint32_t kFzgStoredFlags = 0x18000;
// Placeholder, and the two picture flags of the library: worked out anew after a load.
const uint32_t kFzgDerivedFlags = 0x1000 | 0x2000 | 0x4000;
const uint32_t kFzgPlaceholder = 0x1000;
const uint32_t kWaitFlags = ZF_DWELL | ZF_DEPARTING | ZF_BLOCKED;
const uint32_t kQueueFlags = ZF_DWELL | ZF_TIMED_WAIT | ZF_SOUND_WAIT;
const int kFzgWordsMax = 64;  // the list of 16-bit words after a vehicle id; the writer puts only its end

/** Writes values one after another, keeping the first error. */
struct Out {
  int rc = 0;
  void U32(uint32_t v) {
    if (!rc) rc = FileWriteU32(v);
  }
  void U16(uint16_t v) {
    if (!rc) rc = FileWriteU16(v);
  }
  void Xyz(const ZugCell& c) {
    if (!rc) rc = WriteXYZ((int)c.x, (int)c.y, c.z);
  }
};

/** Reads values one after another; after the first error every value reads as 0. */
struct In {
  int rc = 0;
  uint32_t U32() {
    uint32_t v = 0;
    if (!rc) rc = FileReadU32(&v);
    return rc ? 0 : v;
  }
  uint16_t U16() {
    uint16_t v = 0;
    if (!rc) rc = FileReadU16(&v);
    return rc ? 0 : v;
  }
};

/** The seconds the train still waits in its queue, as an absolute value. */
uint32_t QueueSeconds(const ZugRec* t) {
  const uint32_t f = t->flags;
  // Halted, waiting to be coupled, in depot or standing trains are in no queue: their time is kept absolute.
  const bool queued = !(f & (ZF_HALTED | ZF_COUPLE_WAIT | ZF_IN_DEPOT | ZF_STANDING)) && (f & kQueueFlags);
  if (queued) return DwellQueueTime(t) + TimedQueueTime(t) + SoundQueueTime(t);  // it is in one of them only
  if (f & (kQueueFlags | ZF_COUPLE_WAIT)) return t->queueTime;
  return 0;
}

int SaveOne(const ZugRec* t, uint32_t index) {
  Out o;
  const uint32_t flags = t->flags & ~kSessionFlags;
  o.U32(index);
  o.U32(t->homeLine);
  o.U32(t->curLine);
  o.U32(t->number);
  o.U32(t->cellCount);
  o.U32((uint32_t)t->splitPos);
  o.U32(t->vehicleCount);
  o.U32(t->homeDepot);
  o.U32(t->homeTrack);
  o.U32(flags);
  if (flags & ZF_TO_DEPOT) {
    o.U32(t->destDepot);
    o.U32(t->destTrack);
  }
  for (int i = 0; i < 6; i++) {
    o.U32(t->tripTime[i]);
    o.U32(t->tripDepot[i]);
    o.U32(t->tripTrack[i]);
    o.U32(t->depTime[i]);
    o.U32(t->depDepot[i]);
    o.U32(t->depTrack[i]);
  }
  for (uint32_t v : {t->maxSpeed, t->speed, t->targetSpeed, t->placeLimit, t->signalLimit, t->signalLimit2}) o.U32(v);
  for (uint32_t v : {(uint32_t)t->stepCountdown, t->tickDecrement, t->accel, t->brake}) o.U32(v);
  o.U32(t->dwellMin);
  o.U32(t->dwellMax);
  o.U32(QueueSeconds(t));
  o.U32((uint32_t)t->tpTime);
  for (uint32_t v : {t->category, t->homeCategory, t->kind, t->homeKind, t->attrs, t->trackSystems}) o.U32(v);
  if (flags & ZF_RESERVED) o.U32(t->reservedAhead);
  o.U32((uint32_t)t->subPos);
  o.U32(t->length);
  for (int32_t v : {t->dirX, t->dirY, t->dirZ}) o.U32((uint32_t)v);
  const uint32_t noteLen = t->note ? t->noteLen : 0;
  o.U32(noteLen);
  for (uint32_t i = 0; i < noteLen; i++) o.U16((uint16_t)t->note[i]);
  o.U32(t->maxWait);
  if ((flags & kWaitFlags) && t->maxWait >= 1) o.U32(t->waited);
  o.U32((uint32_t)t->pointSoundTicks);
  o.U32(t->runSoundDue == -1 ? 0xFFFFFFFFu : 1);
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    o.Xyz(c[i]);
    o.U16(c[i].saved == CC_EMPTY ? 0xFFFF : 1);
  }
  for (uint32_t i = 0; i < t->vehicleCount; i++) {
    const ZugFzg& f = t->vehicles[i];
    o.U32(((f.id & 0x7FFFFFF0u) >> 4) | (f.id & 0x80000000u));
    o.U32(f.id & 15);
    o.U16(0);
    o.U32(f.flags & kFzgStoredFlags);
    o.U32(f.length);
  }
  return o.rc;
}

/** A depot or track number stored as u32 that must fit its u16 field. */
bool FitsU16(uint32_t v) { return v <= 0xFFFF; }

/**
 * Reads one train of the newest form into a record of its own: 0 and *out, or the code with nothing left
 * allocated. The counts are checked before the record is allocated, every other value before it is used.
 */
int LoadOne(uint32_t index, uint16_t fv, ZugRec** out) {
  *out = nullptr;
  In in;
  if (in.U32() != index && !in.rc) return 3;
  uint32_t head[6];  // homeLine, curLine, number, cellCount, splitPos, vehicleCount
  for (uint32_t& v : head) v = in.U32();
  if (in.rc) return in.rc;
  const uint32_t cells = head[3], vehicles = head[5];
  const int32_t split = (int32_t)head[4];
  if (cells < 1 || cells > (uint32_t)ZUG_CELLS_MAX || vehicles < 1 || vehicles > (uint32_t)ZUG_FZG_MAX) return 3;
  // Negative counts from the tail; either way fewer vehicles than the train has.
  if (split <= -(int32_t)vehicles || split >= (int32_t)vehicles) return 3;
  ZugRec* t = AllocZug((int)cells, (int)vehicles, 0, 0, 0);
  if (!t) return 4;
  auto fail = [&](int rc) {
    FreeZugRec(t);
    return rc;
  };
  t->homeLine = head[0];
  t->curLine = head[1];
  t->number = head[2];
  t->splitPos = split;
  uint32_t homeDepot = in.U32(), homeTrack = in.U32();
  t->flags = in.U32() & ~kSessionFlags;
  uint32_t destDepot = 0, destTrack = 0;
  if (t->flags & ZF_TO_DEPOT) {
    destDepot = in.U32();
    destTrack = in.U32();
  }
  if (in.rc) return fail(in.rc);
  if (!FitsU16(homeDepot) || !FitsU16(homeTrack) || !FitsU16(destDepot) || !FitsU16(destTrack)) return fail(3);
  t->homeDepot = (uint16_t)homeDepot, t->homeTrack = (uint16_t)homeTrack;
  t->destDepot = (uint16_t)destDepot, t->destTrack = (uint16_t)destTrack;
  for (int i = 0; i < 6; i++) {
    uint32_t e[6];
    for (uint32_t& v : e) v = in.U32();
    if (in.rc) return fail(in.rc);
    if (!FitsU16(e[1]) || !FitsU16(e[2]) || !FitsU16(e[4]) || !FitsU16(e[5])) return fail(3);
    t->tripTime[i] = e[0], t->tripDepot[i] = (uint16_t)e[1], t->tripTrack[i] = (uint16_t)e[2];
    t->depTime[i] = e[3], t->depDepot[i] = (uint16_t)e[4], t->depTrack[i] = (uint16_t)e[5];
  }
  t->maxSpeed = in.U32();
  t->speed = in.U32();
  t->targetSpeed = in.U32();
  t->placeLimit = in.U32();
  t->signalLimit = in.U32();
  t->signalLimit2 = in.U32();
  t->stepCountdown = (int32_t)in.U32();
  t->tickDecrement = in.U32();
  t->accel = in.U32();
  t->brake = in.U32();
  uint32_t dwellMin = in.U32(), dwellMax = in.U32();
  t->queueTime = in.U32();
  t->tpTime = (int32_t)in.U32();
  t->category = in.U32();
  t->homeCategory = in.U32();
  t->kind = in.U32();
  t->homeKind = in.U32();
  t->attrs = in.U32();
  t->trackSystems = in.U32();
  t->reservedAhead = (t->flags & ZF_RESERVED) ? in.U32() : 0;
  t->subPos = (int32_t)in.U32();
  t->length = in.U32();
  int32_t dir[3];
  for (int32_t& d : dir) d = (int32_t)in.U32();
  uint32_t noteLen = in.U32();
  if (in.rc) return fail(in.rc);
  if (!FitsU16(dwellMin) || !FitsU16(dwellMax)) return fail(3);
  t->dwellMin = (uint16_t)dwellMin, t->dwellMax = (uint16_t)dwellMax;
  for (int32_t d : dir)
    if (d < -1 || d > 1) return fail(3);
  t->dirX = dir[0], t->dirY = dir[1], t->dirZ = dir[2];
  if (noteLen > ZUG_NOTE_MAX) return fail(3);
  if (noteLen > 0) {
    t->note = static_cast<wchar_t*>(MemAlloc((int32_t)(noteLen * sizeof(wchar_t))));
    if (!t->note) return fail(4);
    t->noteLen = noteLen;
    for (uint32_t i = 0; i < noteLen; i++) {
      uint16_t u;
      if (FileReadU16(&u)) return fail(1);
      t->note[i] = (wchar_t)u;
    }
    t->note[noteLen - 1] = 0;  // the note ends with its 0 whatever the file holds there
  }
  t->maxWait = in.U32();
  t->waited = ((t->flags & kWaitFlags) && t->maxWait >= 1) ? in.U32() : 0;
  t->pointSoundTicks = (int32_t)in.U32();
  t->runSoundDue = in.U32() == 1 ? 0 : -1;
  if (in.rc) return fail(in.rc);

  const bool depot = (t->flags & ZF_IN_DEPOT) != 0;
  ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= cells; i++) {
    int x, y, z;
    int rc = ReadXYZ(&x, &y, &z, fv);
    // Off the raster only for the later cells of a train in its depot, which stand on the first anyway.
    if (rc && !(rc == 3 && depot && i > 0)) return fail(rc);
    uint16_t s = in.U16();
    if (in.rc) return fail(in.rc);
    if (depot && i > 0) x = (int)c[0].x, y = (int)c[0].y, z = c[0].z;
    c[i] = ZugCell{(uint32_t)x, (uint32_t)y, z, nullptr, s == 0xFFFF ? (uint32_t)CC_EMPTY : 1u, 0};
  }
  for (uint32_t i = 0; i < vehicles; i++) {
    ZugFzg& f = t->vehicles[i];
    uint32_t set = in.U32(), idx = in.U32();
    if (in.rc) return fail(in.rc);
    if ((set & 0x78000000u) || idx > 15) return fail(3);  // the set part holds 27 bits and bit 31
    int words = 0;
    while (in.U16() != 0 && !in.rc)
      if (++words > kFzgWordsMax) return fail(3);
    f.flags = in.U32() & ~kFzgDerivedFlags;
    f.length = in.U32();
    if (in.rc) return fail(in.rc);
    if (f.length > 256) return fail(3);
    f.id = ((set & 0x07FFFFFFu) << 4) | idx | (set & 0x80000000u);
  }
  CalcZugSteps(t);
  CalcZugTarget(t);
  *out = t;
  return 0;
}

/** Forms older than the newest: their trains come with the conversions of old layouts. */
int LoadZugOld(uint16_t fv) {
  int rc;
  uint32_t count = 0;
  if (fv >= NV_U32_TAGS) {
    uint32_t tag;
    if ((rc = FileReadU32(&tag))) return rc;
    if (tag != kTag) return 3;
  } else {
    uint16_t tag;
    if ((rc = FileReadU16(&tag))) return rc;
    if (tag != kOldTag) return 3;
  }
  if (fv >= 0x3807) {
    if ((rc = FileReadU32(&count))) return rc;
  } else {
    uint16_t n;
    if ((rc = FileReadU16(&n))) return rc;
    count = n;
  }
  return count == 0 ? 0 : 3;
}

}  // namespace

int SaveZug() {
  uint32_t n = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next) n++;
  int rc = WriteChunkHead(kTag, n);
  uint32_t i = 0;
  for (const ZugRec* t = GetZugList(); t && !rc; t = t->next) rc = SaveOne(t, i++);
  return rc;
}

int LoadZug(uint16_t fileVersion, int traceLevel) {
  FreeAllZug();
  if (fileVersion < NV_CURRENT) return LoadZugOld(fileVersion);
  uint32_t count;
  int rc = ReadChunkHead(kTag, ZUG_FILE_MAX, &count);
  if (rc) return rc;
  if (traceLevel >= 2) {
    wchar_t buf[64];
    swprintf(buf, 64, L"LoadZug fv=%xh anzahl=%u", (unsigned)fileVersion, (unsigned)count);
    Trace(buf);
  }
  ZugRec* tail = nullptr;
  for (uint32_t i = 0; i < count; i++) {
    ZugRec* t;
    if ((rc = LoadOne(i, fileVersion, &t))) return rc;  // the count already equals the trains linked
    // File order is list order.
    t->next = nullptr;
    if (tail) tail->next = t;
    else SetZugList(t);
    tail = t;
    AddZugState(t);
    SetZugCount((int)i + 1);
  }
  return 0;
}

int UpdFzgEig(uint16_t fileVersion) {
  int placeholders = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    for (uint32_t i = 0; i < t->vehicleCount; i++) {
      ZugFzg& f = t->vehicles[i];
      const bool bad = f.length < 1 || f.length > 256;
      uint32_t len = ZugFzgLen(f.id);
      if (len == 0 && !(f.id & 0x40000000u)) {
        ZugLoadFzgSatz(f.id);
        len = ZugFzgLen(f.id);
      }
      if (len == 0 && (f.id & 0x40000000u)) len = f.id & 0x3FFFFFFFu;  // a placeholder gives its own length
      if (len != f.length) {
        if (bad) {
          SetNetDamaged(1);
          return 1;
        }
        f.flags |= kFzgPlaceholder;
        placeholders = 1;
      }
      const uint32_t type = ZugFzgFlags(f.id);
      if (type == 0xFFFFFFFFu || (f.id & 0x40000000u)) {
        // No loaded set holds it: it stands in with its stored length.
        if (bad) {
          SetNetDamaged(1);
          return 1;
        }
        f.flags |= kFzgPlaceholder;
        placeholders = 1;
        continue;
      }
      if (type & 1) f.flags = (f.flags | 1) & ~0x8000u;
      else f.flags &= ~1u;
      f.flags = (f.flags & ~0x1Eu) | (type & 0x18);
    }
    if (fileVersion < NV_WEI_NUMBERED) CalcZugCellData(t);  // the per-cell counts were not stored
    if (fileVersion <= NV_USER90) t->length = CalcZugLen(t);
  }
  return placeholders ? 2 : 0;
}
