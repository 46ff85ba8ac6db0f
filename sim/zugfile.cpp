/** @file zugfile.cpp Trains: the chunk "ZUGD" of the layout file and the vehicle check after a load. */
#include "sim/zugfile.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <vector>

#include "network/modules.h"
#include "network/netver.h"
#include "network/netz.h"
#include "network/upgcode.h"
#include "platform/charconv.h"
#include "platform/clipbrd.h"
#include "platform/chunkstream.h"
#include "platform/mem.h"
#include "platform/trace.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugres.h"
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
const uint32_t kSideAlong = 0x200000, kSideOther = 0x40000;  // the platform side of a standing train

// Versions of the train chunk's own changes of form.
const uint16_t kVerFzgLength = 0x3508;  // vehicles: a length (was none)
const uint16_t kVerTpTime = 0x3803;     // the Tp time (was none)
const uint16_t kVerFzgId32 = 0x3805;    // vehicles: u32 ids (were u16); the place limit stored
const uint16_t kVerSpeed32 = 0x3806;    // u32 speeds (were u16 whole units)
const uint16_t kVerCount32 = 0x3807;    // u32 count and index
const uint16_t kVerCounts32 = 0x383A;   // u32 cell and vehicle counts, the destination itself (was an index)
const uint16_t kVerMaxWait = 0x383D;    // the longest wait and the time waited
const uint16_t kVerSoundWait = 0x3851;  // the sound-wait bit is kept
const uint16_t kVerDwellWaited = 0x3857;  // a dwelling train's time waited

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
  uint8_t U8() {
    uint8_t v = 0;
    if (!rc) rc = FileReadByte(&v);
    return rc ? 0 : v;
  }
  /** A u32 in the wide form, else a u16. */
  uint32_t Word(bool wide) { return wide ? U32() : U16(); }
  void Skip(int bytes) {
    while (bytes-- > 0) U8();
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
 * A note block for len characters (its 0 among them) and one more, as every other writer of notes allocates
 * it: the dialogs' write-back reuses a block for a note of the same length and ends the text behind it, and
 * a split copies the character behind the note too.
 */
wchar_t* NoteBlock(uint32_t len) {
  auto* p = static_cast<wchar_t*>(MemAlloc((int32_t)((len + 1) * sizeof(wchar_t))));
  if (p) p[len] = 0;
  return p;
}

/** Older files: the old ids of vehicles, each mapped once. */
const uint32_t kOldFzgIds[][2] = {
    {0x1503, 0x1550}, {0x1504, 0x1551}, {0x1603, 0x1560}, {0x1604, 0x1561}, {0x1703, 0x1570}, {0x1704, 0x1571},
    {0x7202, 0x7261}, {0x7204, 0x7202}, {0x7502, 0x74F0}, {0x7901, 0x78C0}, {0x7902, 0x78B0}, {0x7903, 0x78D0},
    {0x7904, 0x78D1}, {0x7905, 0x7901}, {0x7A02, 0x7A20}, {0x7A03, 0x7A21}, {0x7A04, 0x7A22}, {0x7A05, 0x7A23},
    {0x7A41, 0x7A50}, {0x7A42, 0x7A41}, {0x7A43, 0x7A51}, {0x7A44, 0x7A42}, {0x8D01, 0x8D20}, {0x8D02, 0x8D10},
    {0x8D03, 0x8D21}, {0x8D04, 0x8D02}, {0x8D05, 0x8D03}, {0x8D06, 0x8D11}, {0x8D07, 0x8D12}, {0x9001, 0x8FF0},
    {0x9002, 0x8FE0}, {0x9003, 0x8FE1}, {0x9004, 0x9001}, {0x9005, 0x8FF1}, {0x9100, 0x90F0}, {0x9101, 0x9100},
    {0x9102, 0x90F1}, {0x9701, 0x9AA1}, {0x9702, 0x9880}, {0x9703, 0x9830}, {0x9704, 0x9831}, {0x9705, 0x9832},
    {0x9706, 0x9833}, {0x9923, 0x9960}, {0x9924, 0x9961}, {0xA302, 0xA310}, {0xA303, 0xA311}, {0xA401, 0xA420},
};

uint32_t OldFzgId(uint32_t id) {
  for (const auto& m : kOldFzgIds)
    if (m[0] == id) return m[1];
  return id;
}

/** The old timetable entry of three: minute, hour, depot; hour 255 leaves it empty. 3 a damaged time. */
int ReadOldTimes(In& in, WeekTime* time, uint16_t* depot, uint16_t* track) {
  const unsigned minute = in.U8(), hour = in.U8();
  const uint16_t d = in.U16();
  if (in.rc) return in.rc;
  if (hour == 255) {
    *time = 0, *depot = 0, *track = 0;
    return 0;
  }
  if (hour > 23 || minute > 59) return 3;
  *time = MakeWeekTime(127, hour, minute, 0);
  *depot = d;
  *track = 1;
  return 0;
}

/** The larger-axis distance from the head to the old reservation target. */
int OldTargetDistance(const ZugRec* t, int tx, int ty) {
  const ZugCell& h = ZugCells(t)[0];
  const int dx = std::abs(tx - (int)h.x), dy = std::abs(ty - (int)h.y);
  return dx > dy ? dx : dy;
}

/** A train of older files with its old reservation form: the cells beyond the old target are released. */
void DropOldReservation(ZugRec* t, int tx, int ty) {
  const int left = (int)t->reservedAhead - OldTargetDistance(t, tx, ty);
  if ((t->flags & ZF_RESERVED) && left > 0) {
    ZugCell& h = ZugCells(t)[0];
    const ZugCell head = h;
    h.x = (uint32_t)tx, h.y = (uint32_t)ty, h.z = 0;
    ZugFreeAhead(t, left);
    h = head;
  }
  t->reservedAhead = 0;
  t->flags &= ~(uint32_t)ZF_RESERVED;
}

/** Elevation class of a raster cell: plain codes by their kind, symbols through the engine's hook. */
int LevelClass(int x, int y, int z, CellCode code) {
  if (code > 0x7907) return 0;
  const unsigned plain = code & ~0x4000u;
  if (plain >= 0x3200) return ZugElevClass(x, y, z);
  const unsigned kind = plain & 0x1FF;
  if (kind >= 216 && kind <= 255) return 1;
  if (kind >= 208 && kind <= 210) return 2;
  return 0;
}

/**
 * Whether a raster code is an elevation support (the cell below elevated track). Plain track codes only: a
 * graphic symbol's support mark lives in the symbol table above this layer, and only the elevation class of
 * a cell is hooked in here (ZugElevClass).
 */
bool IsSupport(CellCode code) {
  if (code > 0x7907) return false;
  const unsigned plain = code & ~0x4000u;
  const unsigned kind = plain & 0x1FF;
  return plain < 0x3200 && kind >= 184 && kind <= 191;
}

/**
 * Reads one train in the form of file version fv into a record of its own: 0 and *out, or the code with
 * nothing left allocated. The counts are checked before the record is allocated, every other value before it
 * is used. *levelProblem is set for a train of older files that stands on a tunnel it cannot be placed in.
 */
// The rule for a train's size: cells and vehicles within their bounds, the split point inside the train
// (negative counts from the tail); 0, else 3.
int CheckZugSize(uint32_t cells, uint32_t vehicles, int32_t split) {
  if (cells < 1 || cells > (uint32_t)ZUG_CELLS_MAX || vehicles < 1 || vehicles > (uint32_t)ZUG_FZG_MAX) return 3;
  return split <= -(int32_t)vehicles || split >= (int32_t)vehicles ? 3 : 0;
}

// Whether a train's cell entry i may stand at (x, y, z): on a level, and on the raster unless it lies behind
// the head and covers nothing. A train leaving a depot track at the raster's edge lies virtually behind the
// track's cell, off the raster, until it has run its length; the neighbour walk keeps such entries within
// its length of the head, which the position form holds.
bool CellPlaceOk(uint32_t i, int x, int y, int z, bool coversNothing) {
  if (z < NETZ_Z_MIN || z > NETZ_Z_MAX) return false;
  if (i > 0 && coversNothing) return true;
  return (unsigned)x <= (unsigned)NETZ_XY_MAX && (unsigned)y <= (unsigned)NETZ_XY_MAX;
}

// Whether a train is written so that the reader takes it back: its size, note, cells, heading and vehicle
// lengths within what the reader accepts.
int CheckZugSaved(const ZugRec* t) {
  if (int rc = CheckZugSize(t->cellCount, t->vehicleCount, t->splitPos)) return rc;
  if (t->note && t->noteLen > (uint32_t)ZUG_NOTE_MAX) return 3;
  const bool depot = (t->flags & ZF_IN_DEPOT) != 0;
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount && !(depot && i > 0); i++) {
    if (!CellPlaceOk(i, (int)c[i].x, (int)c[i].y, c[i].z, c[i].saved == CC_EMPTY)) return 3;
    // The reader takes only a walk of neighbouring cells (outside a depot).
    if (i > 0 && (abs((int)c[i].x - (int)c[i - 1].x) > 1 || abs((int)c[i].y - (int)c[i - 1].y) > 1)) return 3;
  }
  for (int32_t d : {t->dirX, t->dirY, t->dirZ})
    if (d < -1 || d > 1) return 3;
  for (uint32_t i = 0; i < t->vehicleCount; i++)
    if (t->vehicles[i].length > 256) return 3;
  return 0;
}

int LoadOne(uint32_t index, uint16_t fv, ZugRec** out, int* levelProblem) {
  *out = nullptr;
  *levelProblem = 0;
  In in;
  const bool wide = fv >= NV_U32_TAGS;         // u32 values (were u16)
  const bool counts32 = fv >= kVerCounts32;
  const bool newest = fv >= NV_CURRENT;
  if (in.Word(fv >= kVerCount32) != index && !in.rc) return 3;
  uint32_t head[6];  // homeLine, curLine, number, cellCount, splitPos, vehicleCount
  for (int i = 0; i < 3; i++) head[i] = in.Word(wide);
  for (int i = 3; i < 6; i++) head[i] = counts32 ? in.U32() : in.U8();
  if (in.rc) return in.rc;
  if (fv < NV_CODED) head[4] = 0;
  const uint32_t cells = head[3], vehicles = head[5];
  const int32_t split = (int32_t)head[4];
  if (int rc = CheckZugSize(cells, vehicles, split)) return rc;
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
  uint32_t homeDepot, homeTrack;
  if (wide) {
    homeDepot = in.U32(), homeTrack = in.U32();
  } else {
    homeDepot = in.U16();
    homeTrack = homeDepot ? 1 : 0;
  }
  const uint32_t destIndex = counts32 ? 0 : in.Word(wide);
  uint32_t flags = in.Word(fv >= NV_CODES_3750);
  if (fv >= NV_CODES_3750 && fv < kVerSoundWait) flags &= ~(uint32_t)ZF_SOUND_WAIT;
  // Before raster levels bit 0x40 marked the old reservation form, with its target stored.
  const bool oldReserve = fv < NV_QUAD_U32 && (flags & 0x40);
  if (fv < NV_QUAD_U32) flags &= ~0x40u;
  t->flags = flags & ~kSessionFlags;
  uint32_t destDepot = 0, destTrack = 0;
  if ((t->flags & ZF_TO_DEPOT) && counts32) {
    destDepot = in.U32();
    destTrack = in.U32();
  }
  if (fv < NV_TP_DIRS) in.Skip(2);
  if (in.rc) return fail(in.rc);
  if (!FitsU16(homeDepot) || !FitsU16(homeTrack) || !FitsU16(destDepot) || !FitsU16(destTrack)) return fail(3);
  t->homeDepot = (uint16_t)homeDepot, t->homeTrack = (uint16_t)homeTrack;
  if (wide) {
    for (int i = 0; i < 6; i++) {
      uint32_t e[6];
      for (uint32_t& v : e) v = in.U32();
      if (in.rc) return fail(in.rc);
      if (!FitsU16(e[1]) || !FitsU16(e[2]) || !FitsU16(e[4]) || !FitsU16(e[5])) return fail(3);
      t->tripTime[i] = e[0], t->tripDepot[i] = (uint16_t)e[1], t->tripTrack[i] = (uint16_t)e[2];
      t->depTime[i] = e[3], t->depDepot[i] = (uint16_t)e[4], t->depTrack[i] = (uint16_t)e[5];
      // Departures are checked at second 0 of a minute: a time with seconds (kept by older files, or pasted)
      // would never fire, and times of empty entries are unused.
      t->tripTime[i] = t->tripDepot[i] ? t->tripTime[i] & ~0xFFu : 0;
      t->depTime[i] = t->depDepot[i] ? t->depTime[i] & ~0xFFu : 0;
      if (!t->tripDepot[i]) t->tripTrack[i] = 0;
      if (!t->depDepot[i]) t->depTrack[i] = 0;
    }
  } else {
    for (int i = 0; i < 3; i++) {
      int rc = ReadOldTimes(in, &t->tripTime[i], &t->tripDepot[i], &t->tripTrack[i]);
      if (!rc) rc = ReadOldTimes(in, &t->depTime[i], &t->depDepot[i], &t->depTrack[i]);
      if (rc) return fail(rc);
    }
  }
  if (!counts32 && (t->flags & ZF_TO_DEPOT)) {
    // The destination was an index into the trips; another value than 1..6 sends the train home.
    if (destIndex >= 1 && destIndex <= 6) {
      destDepot = t->tripDepot[destIndex - 1];
      destTrack = t->tripTrack[destIndex - 1] & 0x7FFFu;
    } else {
      destDepot = t->homeDepot, destTrack = t->homeTrack;
    }
  }
  t->destDepot = (uint16_t)destDepot, t->destTrack = (uint16_t)destTrack;
  if (fv >= kVerSpeed32) {
    t->maxSpeed = in.U32();
    t->speed = in.U32();
    t->targetSpeed = in.U32();
    t->placeLimit = in.U32();
    t->signalLimit = fv >= NV_SIG_SPLIT ? in.U32() : 0;
    t->signalLimit2 = fv >= NV_SIG_EXTRA ? in.U32() : 0;
  } else if (fv >= NV_CODES_3750) {
    // Whole units; 10000 was "no limit".
    t->maxSpeed = in.U16() * 1000u;
    t->speed = in.U16() * 1000u;
    t->targetSpeed = in.U16() * 1000u;
    if (fv >= kVerFzgId32) {
      const uint32_t limit = in.U16();
      t->placeLimit = limit == 10000 ? 0 : limit * 1000;
    } else {
      t->placeLimit = t->targetSpeed;
    }
  } else {
    t->maxSpeed = in.U16() * 1000u;
    t->speed = in.U16() * 1000u;
    t->placeLimit = t->targetSpeed = t->speed;
  }
  if (fv >= NV_CODES_3750) {
    t->stepCountdown = (int32_t)in.U32();
    t->tickDecrement = in.U32();
    if (fv < kVerSpeed32) t->tickDecrement /= 1024;
    t->accel = in.U32();
    t->brake = in.U32();
    if (fv < kVerSpeed32) in.U32();
  } else {
    t->stepCountdown = in.U16();
    t->tickDecrement = in.U8();
    // Only the states that keep their speed went on moving.
    if (flags & ~0x3471u) t->speed = 0;
  }
  uint32_t dwellMin = in.Word(wide), dwellMax = in.Word(wide);
  t->queueTime = in.Word(wide);
  if (fv < NV_RP_TIMES && (t->flags & ZF_COUPLE_WAIT)) t->queueTime = 30;
  t->tpTime = fv >= kVerTpTime ? (int32_t)in.U32() : -1;
  if (wide) {
    t->category = in.U32();
    t->homeCategory = in.U32();
    t->kind = in.U32();
    t->homeKind = in.U32();
    t->attrs = in.U32();
  } else {
    uint32_t a, b;
    if (fv >= NV_CODES_3750) {
      a = in.U32(), b = in.U32();
    } else {
      a = in.U16();
      if (fv < NV_CODED) a &= ~0x200u;
      if (fv < NV_RP_TIMES) a &= ~0x100u;
      b = a;
      if (fv >= NV_USER72) {
        b = in.U16();
        if (fv < NV_RP_TIMES) b &= ~0x100u;
      }
    }
    ConvertOldKinds(t, a, b);
  }
  int targetX = 0, targetY = 0;
  if (fv >= NV_CODES_3750) {
    t->trackSystems = fv >= NV_CODES_3752 ? in.U32() : 1;
    if (fv < NV_CODES_3752 || oldReserve) {
      targetX = (int32_t)in.U32();
      targetY = (int32_t)in.U32();
    }
    t->reservedAhead = (fv >= NV_CODES_3752 && (t->flags & ZF_RESERVED)) ? in.U32() : 0;
  } else {
    t->trackSystems = 1;
    targetX = in.U16();
    targetY = in.U16();
    t->reservedAhead = 0;
  }
  t->subPos = fv < NV_USER72 ? 0 : (int32_t)in.Word(wide);
  t->length = fv >= NV_CODES_3750 ? in.U32() : 0;
  int32_t dir[3] = {0, 0, 0};
  if (fv >= NV_QUAD_U32)
    for (int32_t& d : dir) d = (int32_t)in.U32();
  uint32_t noteLen = 0;
  if (fv >= NV_DWX_CHUNK) noteLen = in.U32();
  else in.U32();
  if (in.rc) return fail(in.rc);
  if (!FitsU16(dwellMin) || !FitsU16(dwellMax)) return fail(3);
  t->dwellMin = (uint16_t)dwellMin, t->dwellMax = (uint16_t)dwellMax;
  if (noteLen > ZUG_NOTE_MAX) return fail(3);
  if (noteLen > 0 && wide) {
    t->note = NoteBlock(noteLen);
    if (!t->note) return fail(4);
    t->noteLen = noteLen;
    for (uint32_t i = 0; i < noteLen; i++) {
      uint16_t u;
      if (FileReadU16(&u)) return fail(1);
      t->note[i] = (wchar_t)u;
    }
    t->note[noteLen - 1] = 0;  // the note ends with its 0 whatever the file holds there
  } else if (noteLen > 0) {
    std::vector<char> ansi(noteLen + 1, 0);
    if (FileReadBytes(ansi.data(), (int32_t)noteLen) != (int32_t)noteLen) return fail(1);
    std::vector<wchar_t> w(noteLen + 1);
    // A text without its 0 in the file gains one: still no longer than a note may be.
    const int n = AnsiToWide(ansi.data(), w.data(), noteLen < ZUG_NOTE_MAX ? (int)noteLen + 1 : (int)ZUG_NOTE_MAX);
    if (n > 1) {
      t->note = NoteBlock((uint32_t)n);
      if (!t->note) return fail(4);
      wmemcpy(t->note, w.data(), (size_t)n);
      t->note[n - 1] = 0;
      t->noteLen = (uint32_t)n;
    }
  }
  if (fv >= kVerMaxWait) {
    t->maxWait = in.U32();
    const bool waits = (t->flags & (ZF_DEPARTING | ZF_BLOCKED)) || ((t->flags & ZF_DWELL) && fv >= kVerDwellWaited);
    t->waited = (waits && t->maxWait >= 1) ? in.U32() : 0;
  }
  if (!newest && (t->flags & (ZF_DWELL | ZF_STANDING | ZF_SOUND_WAIT))) {
    // Older files knew one platform side only: along, unless the other is marked.
    t->flags |= ZF_SIDE_KNOWN;
    if (!(t->flags & kSideOther)) t->flags |= kSideAlong;
  }
  if (fv >= NV_USER90) {
    t->pointSoundTicks = (int32_t)in.U32();
    t->runSoundDue = in.U32() == 1 ? 0 : -1;
  } else {
    t->pointSoundTicks = 0;
    t->runSoundDue = -1;
  }
  if (in.rc) return fail(in.rc);

  const bool depot = (t->flags & ZF_IN_DEPOT) != 0;
  ZugCell* c = ZugCells(t);
  if (!wide) in.Skip(1);
  for (uint32_t i = 0; i <= cells; i++) {
    const bool last = i == cells;
    int x = 0, y = 0, z = 0;
    uint32_t saved = CC_EMPTY;
    // A position off the raster (3) is judged below, once it is known whether the entry covers anything.
    if (fv >= NV_CODES_3750) {
      int rc = ReadXYZ(&x, &y, &z, fv >= NV_QUAD_U32 ? fv : (uint16_t)NV_U32_TAGS);
      if (rc && rc != 3) return fail(rc);
      if (fv < NV_QUAD_U32) {
        // Each cell's step; the one behind the tail is placed by it.
        const int32_t sx = (int32_t)in.U32(), sy = (int32_t)in.U32();
        if (i == 0) dir[0] = sx, dir[1] = sy;
        if (last) x = (int)c[i - 1].x - sx, y = (int)c[i - 1].y - sy;
      }
      saved = in.U16() == 0xFFFF ? (uint32_t)CC_EMPTY : 1u;
    } else if (!last) {
      int rc = ReadXYZ(&x, &y, &z, fv);
      if (rc && rc != 3) return fail(rc);
      const int8_t sx = (int8_t)in.U8(), sy = (int8_t)in.U8();
      if (i == 0) dir[0] = sx, dir[1] = sy;
      in.U16();
      uint16_t code = in.U16();
      if (in.rc) return fail(in.rc);
      if (fv <= NV_OLDEST && code != 0xFFFF) {
        // The oldest files kept the covered code with the train: it goes back into the raster.
        code %= 16384;
        if (!depot) SetNetz(x, y, 0, (CellCode)UpgOldZugCode(code, fv));
      }
      saved = code != 0xFFFF ? 1u : (uint32_t)CC_EMPTY;
    } else {
      const int8_t sx = (int8_t)in.U8(), sy = (int8_t)in.U8();
      x = (int)c[i - 1].x - sx, y = (int)c[i - 1].y - sy;
    }
    if (!last) {
      if (fv >= NV_WEI_NUMBERED && !newest) in.U16();
      if (!wide) in.Skip(5);
    }
    if (in.rc) return fail(in.rc);
    if (depot && i > 0) {
      x = (int)c[0].x, y = (int)c[0].y, z = c[0].z;  // the later cells of a train in its depot stand on the first
    } else if (!CellPlaceOk(i, x, y, z, saved == CC_EMPTY)) {
      return fail(3);  // a cell placed by a damaged step
    } else if (i > 0 && (abs(x - (int)c[i - 1].x) > 1 || abs(y - (int)c[i - 1].y) > 1)) {
      // A train's cells follow each other on the track: finding a train by a cell near its head relies on
      // it, and a cell far off would keep the train's mark in the raster when the layout is saved.
      return fail(3);
    }
    c[i] = ZugCell{(uint32_t)x, (uint32_t)y, z, nullptr, saved, 0};
  }
  for (int32_t d : dir)
    if (d < -1 || d > 1) return fail(3);
  t->dirX = dir[0], t->dirY = dir[1], t->dirZ = dir[2];
  if (oldReserve) DropOldReservation(t, targetX, targetY);
  if (fv < NV_QUAD_U32 && CheckZugLevels(t, oldReserve, targetX, targetY) == 2) *levelProblem = 1;
  for (uint32_t i = 0; i < vehicles; i++) {
    ZugFzg& f = t->vehicles[i];
    if (fv < kVerFzgId32) {
      const uint32_t v = in.U16();
      // The user sets of old files: 64000 and up.
      f.id = v >= 64000 ? ((((v >> 4) - 4000) << 4) | (v & 7) | 0x80000000u) : v;
    } else if (fv >= NV_USER90) {
      uint32_t set = in.U32(), idx = in.U32();
      if (in.rc) return fail(in.rc);
      if ((set & 0x78000000u) || idx > 15) return fail(3);  // the set part holds 27 bits and bit 31
      f.id = ((set & 0x07FFFFFFu) << 4) | idx | (set & 0x80000000u);
    } else {
      f.id = in.U32();
    }
    int words = 0;
    while (in.U16() != 0 && !in.rc)
      if (++words > kFzgWordsMax) return fail(3);
    if (fv >= NV_CODES_3750) {
      f.flags = in.U32();
      f.length = in.U32();
    } else {
      f.flags = in.U16();
      f.length = fv >= kVerFzgLength ? (in.U16() & 0xFFu) * 8 : 0;
    }
    f.flags &= ~kFzgDerivedFlags;
    if (in.rc) return fail(in.rc);
    // Refused here rather than left to the vehicle check: the per-cell counts walk the lengths before that
    // check runs, 32 at a time, and a damaged length of billions would hold the load for minutes.
    if (f.length > 256) return fail(3);
  }
  CalcZugSteps(t);
  // The depot entry clears a train's target; it stays as saved until the train is placed again.
  if (!(t->flags & ZF_IN_DEPOT)) CalcZugTarget(t);
  *out = t;
  return 0;
}

}  // namespace

void ConvertOldKinds(ZugRec* t, uint32_t a, uint32_t b) {
  OldKindBits(a & 0x3F, &t->category, &t->kind);
  OldKindBits(b & 0x3F, &t->homeCategory, &t->homeKind);
  t->attrs = ((a & 0x200) ? 4u : 0u) | ((a & 0x400) ? 8u : 0u);
  // Bit 15 of a timetable track: the entry leads to or from the depot itself.
  if (a & 0x4000) {
    if (t->flags & ZF_DEPART_START) t->flags |= 0x8000;
    for (int i = 0; i < 6; i++)
      if (t->depDepot[i]) t->depTrack[i] |= 0x8000;
  }
  if (a & 0x80) {
    if (t->flags & ZF_TO_DEPOT) t->flags |= 0x8000;
    for (int i = 0; i < 6; i++)
      if (t->tripDepot[i]) t->tripTrack[i] |= 0x8000;
  }
}

int CheckZugLevels(ZugRec* t, int oldForm, int targetX, int targetY) {
  if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) return 1;
  ZugCell* c = ZugCells(t);
  int level = 0;
  if (oldForm) {
    // From the old target back to the head: the level the train's head stands at.
    int x = targetX, y = targetY;
    for (int k = OldTargetDistance(t, targetX, targetY); k > 0; k--) {
      const CellCode code = GetNetzChecked(x, y, level);
      if (LevelClass(x, y, level, code) > 0) level--;
      else if (IsSupport(code)) level++;
      x -= t->dirX, y -= t->dirY;
    }
  }
  // The last entry counts only when the train reaches into it.
  const uint32_t reach = (t->length + (uint32_t)t->subPos + 31) / 32;
  const uint32_t n = reach > t->cellCount ? t->cellCount + 1 : t->cellCount;
  int x = (int)c[0].x, y = (int)c[0].y, stepX = -t->dirX, stepY = -t->dirY;
  for (uint32_t i = 0; i < n; i++) {
    if (i > 0) {
      const int nx = level >= 0 ? (int)c[i].x : x + stepX, ny = level >= 0 ? (int)c[i].y : y + stepY;
      stepX = nx - x, stepY = ny - y;
      x = nx, y = ny;
    }
    const CellCode code = GetNetzChecked(x, y, level);
    if (code > 14599) {
      PutCopyLineF(40, L"%i,%i,%i", (int)c[0].x, (int)c[0].y, c[0].z);
      return 2;
    }
    if (level < 0) {
      if (c[i].saved == CC_EMPTY) c[i].saved = 1;
      if (IsSupport(code)) {
        level++;
        if (i == 0) t->dirZ = -1;
      }
      c[i].x = (uint32_t)x, c[i].y = (uint32_t)y, c[i].z = level;
    }
    if (LevelClass(x, y, level, code) > 0) level--;
  }
  return 0;
}

int SaveZug() {
  uint32_t n = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next) n++;
  int rc = WriteChunkHead(kTag, n);
  uint32_t i = 0;
  for (const ZugRec* t = GetZugList(); t && !rc; t = t->next) rc = SaveOne(t, i++);
  return rc;
}

/**
 * 3 when a cell the train stands on would be written empty: the raster writes the code under a marker as
 * the cell lookup answers it, and a lookup that misses the train would lose the track beneath it.
 */
int CheckZugCellsWritten(const ZugRec* t) {
  if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) return 0;
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    if (c[i].saved == CC_EMPTY) continue;
    const int x = (int)c[i].x, y = (int)c[i].y, z = c[i].z;
    const CellCode raw = GetNetzChecked(x, y, z);
    if (raw < CC_ZUG_FIRST || raw > CC_ZUG_LAST) continue;  // not stamped: the raster writes its own code
    if (NetzCodeUnderZug(x, y, z, raw) == CC_EMPTY) return 3;
  }
  return 0;
}

int CheckZugRecords(int* rec) {
  int i = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next, i++) {
    if ((uint32_t)i >= (uint32_t)ZUG_FILE_MAX) return *rec = i, 3;
    int rc = CheckZugSaved(t);
    if (!rc) rc = CheckZugCellsWritten(t);
    if (rc) return *rec = i, rc;
  }
  return 0;
}

int LoadZug(uint16_t fileVersion, int traceLevel) {
  FreeAllZug();
  uint32_t count = 0;
  int rc;
  if (fileVersion >= NV_U32_TAGS) {
    rc = ReadChunkHead(kTag, ZUG_FILE_MAX, &count);
  } else {
    uint16_t tag = 0, n = 0;
    rc = FileReadU16(&tag);
    if (!rc && tag != kOldTag) rc = 3;
    if (!rc && fileVersion >= kVerCount32) rc = FileReadU32(&count);
    else if (!rc) rc = FileReadU16(&n), count = n;
  }
  if (rc) return rc;
  if (count > ZUG_FILE_MAX) return 3;
  if (traceLevel >= 2) {
    wchar_t buf[64];
    swprintf(buf, 64, L"LoadZug fv=%xh anzahl=%u", (unsigned)fileVersion, (unsigned)count);
    Trace(buf);
  }
  ZugRec* tail = nullptr;
  int levelProblems = 0;
  for (uint32_t i = 0; i < count; i++) {
    ZugRec* t;
    int problem = 0;
    if ((rc = LoadOne(i, fileVersion, &t, &problem))) return rc;  // the count already equals the trains linked
    levelProblems += problem;
    // File order is list order.
    t->next = nullptr;
    if (tail) tail->next = t;
    else SetZugList(t);
    tail = t;
    AddZugState(t);
    SetZugCount((int)i + 1);
  }
  return -levelProblems;
}

int UpdFzgEig(uint16_t fileVersion) {
  int placeholders = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    for (uint32_t i = 0; i < t->vehicleCount; i++) {
      ZugFzg& f = t->vehicles[i];
      if (fileVersion < NV_LIN_NAME12) f.id = OldFzgId(f.id);
      if (fileVersion < kVerFzgLength) {
        // The oldest files knew no lengths: the vehicle takes its translation's. A result below 0x10000
        // is the library's failure, never an id: the vehicle then keeps its own.
        const uint32_t r = ZugMapOldFzgId(f.id);
        if (r >= 0x10000) {
          ZugLoadFzgSatz(r);
          f.id = r;
        }
        f.length = ZugFzgLen(f.id);
        if (f.length == 0) {
          SetNetDamaged(1);
          return 1;
        }
      } else if (fileVersion < NV_GRAFIK_U32 && !(f.id & 0x40000000u) && ZugFzgLen(f.id) == 0) {
        const uint32_t r = ZugMapOldFzgId(f.id);
        if (r >= 0x10000) {
          ZugLoadFzgSatz(r);
          const uint32_t len = ZugFzgLen(r);
          if (len > 0) {
            f.id = r;
            if (!(r & 0x80000000u)) f.length = len;
          }
        }
      }
      const bool bad = f.length < 1 || f.length > 256;
      uint32_t len = ZugFzgLen(f.id);
      // A placeholder (0x40000000 and its length, as a paste leaves it) names no set: none is loaded for it.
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
