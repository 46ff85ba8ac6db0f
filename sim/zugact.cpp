/**
 * @file zugact.cpp What the elements of the layout do to a passing train: the engine asks the owning
 * module and acts on its answer (leg, limits, stop, dwell, depot entry, signal triggers). The rules
 * inside the elements stay with their modules.
 */
#include "sim/zugact.h"

#include <vector>

#include "network/lincond.h"
#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/dwx.h"
#include "objects/hst.h"
#include "objects/lfst.h"
#include "objects/log.h"
#include "objects/prell.h"
#include "objects/sound.h"
#include "objects/tp.h"
#include "platform/numtime.h"
#include "sim/zug.h"
#include "sim/zugres.h"
#include "sim/zugsound.h"
#include "sim/zugstep.h"
#include "sim/zugturn.h"

namespace {

const uint32_t ZUG_NR_MAX = 99999;
const uint32_t NR_LOWEST = 0x40000000u, NR_HIGHEST = 0x20000000u;
const uint32_t ZF_BEHIND = 0x4000;  // dwells behind another train at a shared platform
const uint32_t ZF_SIDE_ALONG = 0x200000, ZF_SIDE_OTHER = 0x40000;

/** The trigger mark of a signal element from its two flag bytes. */
uint8_t MarkOf(uint32_t flags) {
  if ((flags >> 8) & 1) return 4;
  return (flags & 0x80) ? 2 : 1;
}

uint32_t HeadDirBit(const ZugRec* t) { return DirBit(t->dirX, t->dirY); }

void SetPlaceLimit(ZugRec* t, uint32_t v) {
  t->placeLimit = v;
  CalcZugTarget(t);
}

/** The train leaves the polling bucket it is in, or the running list. */
void LeaveMotion(ZugRec* t) {
  if (t->flags & ZF_BLOCKED) UnlinkZugBucket(t);
  else UnlinkRunList(t);
}

/** Behaviours 4 and 5: the leg a facing switch gives; -1 go on, else the step's result. */
int FacingSwitch(ZugRec* t, int x, int y, int z, int b, int* dir) {
  WeiTrain w;
  ZugWeiTrain(t, &w);
  uint32_t limit = 0;
  uint32_t r = b == SB_FACING ? WeiRoute(&w, x, y, z, &limit) : DkwRoute(&w, x, y, z, &limit, HeadDirBit(t));
  if (r & WEI_USER_STOP) return ADV_HANDLED;
  uint32_t d = DirBitToIndex(r);
  if ((d & 0x40000000u) && (d & 0xFF) == STEP_NONE) return ADV_WAIT;
  *dir = (int)(d & 0xFF);
  if (limit) SetPlaceLimit(t, limit);
  return -1;
}

/** Behaviour 21: a signal facing the train; -1 go on, else the step's result. */
int FacingSignal(ZugRec* t, int x, int y, int z, uint8_t* mark) {
  SigZugIn in;
  ZugSigIn(t, &in);
  int32_t extra = 0;
  uint32_t flags = 0;
  int r = SigElemTrainCheck(x, y, z, &in, &extra, &flags);
  if (r != 1) {
    t->signalLimit = 0;
    CalcZugTarget(t);
  }
  if (r != 1 && r != 2) return ADV_WAIT;
  t->flags &= ~ZF_RESERVED;
  *mark = MarkOf(flags);
  if (r == 2) {
    // An answered speed of 0 or below leaves no limit (0): a negative one would wrap to a limit far above every
    // train's, which the train's dialog then refuses to store back.
    t->signalLimit2 = extra > 0 ? (uint32_t)extra : 0;
    CalcZugTarget(t);
  }
  return -1;
}

/** Behaviour 14: turned in front of the buffer stop, the train waits there (or runs back at once). */
int BufferStop(ZugRec* t, int x, int y, int z) {
  TurnZug(t, 1, 0);
  int w = GetPrellWait(x, y, z);
  LeaveMotion(t);
  if (w < 1) {
    PushRunList(t);
  } else {
    t->flags |= ZF_TIMED_WAIT;
    t->queueTime = (uint32_t)w;
    QueueTimed(t);
  }
  return ADV_HANDLED;
}

/** Reverses the composition: a vehicle without a direction keeps its own. */
void ReverseComposition(ZugRec* t) {
  ZugFzg* f = t->vehicles;
  for (uint32_t i = 0, j = t->vehicleCount - 1; i < j; i++, j--) {
    ZugFzg s = f[i];
    f[i] = f[j];
    f[j] = s;
  }
  for (uint32_t i = 0; i < t->vehicleCount; i++)
    if (!(f[i].flags & 1)) f[i].flags ^= 0x8000;
  t->flags ^= ZF_REVERSED;
}

/** Whether the depot track is the train's home or named in its timetable. */
bool InTimetable(const ZugRec* t, int dep, int track) {
  auto is = [&](uint16_t d, uint16_t g) { return d == dep && (g & 0x7FFF) == track; };
  if (is(t->homeDepot, t->homeTrack)) return true;
  for (int i = 0; i < 6; i++)
    if (is(t->tripDepot[i], t->tripTrack[i]) || is(t->depDepot[i], t->depTrack[i])) return true;
  return false;
}

/** The numbers of the line's trains up to limit, as a used-flag table. */
std::vector<char> UsedNumbers(uint32_t line, uint32_t limit) {
  std::vector<char> used(limit + 1, 0);
  for (ZugRec* t = GetZugList(); t; t = t->next)
    if (t->homeLine == line && t->number <= limit) used[t->number] = 1;
  return used;
}

/** One timetable entry from a point's values. */
void SetTimedEntry(const ZugRec* t, WeekTime* time, uint16_t* depot, uint16_t* track, uint32_t newTime,
                   uint32_t newDepot, uint32_t newTrack) {
  *time = newTime;
  if (!newTime) return;
  if (newDepot > 0 && newDepot <= 0xFFFF) {
    *depot = (uint16_t)newDepot;
    *track = (uint16_t)newTrack;
  } else if (t->homeDepot >= 1 && t->homeDepot <= 4000) {
    *depot = t->homeDepot;
    *track = (uint16_t)((t->homeTrack & 0x7FFF) | (newTrack & 0x8000));
  } else {
    *time = 0;
    *depot = *track = 0;
  }
}

/** The doors' side from a stop's or Tp's platform word. */
void TakePlatformSide(ZugRec* t, uint32_t platform) {
  t->flags &= ~(ZF_SIDE_OTHER | ZF_SIDE_ALONG);
  if (platform & (ZF_SIDE_ALONG | ZF_SIDE_OTHER))
    t->flags |= (platform & (ZF_SIDE_ALONG | ZF_SIDE_OTHER)) | ZF_SIDE_KNOWN;
}

/** A log-point entry of the train at its head cell while a log file is open. */
void LogAtHead(const ZugRec* t, int kind, int32_t time = -1) {
  if (!IsLogFileOpen()) return;
  const ZugCell& h = ZugCells(t)[0];
  LogZugEvent((int)h.x, (int)h.y, h.z, time, kind, t, (int)h.x, (int)h.y, h.z);
}

/** A speed a stop or Tp hands over (-1 none) becomes the place limit. */
void TakeSpeed(ZugRec* t, int32_t speed) {
  if (speed >= 0) SetPlaceLimit(t, (uint32_t)speed);
}

/** The values a Dwx point or a Tp may change, starting as the train's own. */
struct PointVals {
  uint32_t lin, number, flags, attrs, kind, category;
  uint32_t dwellMin, dwellMax, setting, accel, brake, maxSpeed, maxWait;
  int32_t split;
  uint32_t depTime[6], depDepot[6], depTrack[6], tripTime[6], tripDepot[6], tripTrack[6];
  uint32_t homeDepot, homeTrack, destDepot, destTrack;
  uint32_t fzgFlags, length, count;
  LinCondVals v;  // points into this record: never copied

  PointVals(const PointVals&) = delete;
  PointVals& operator=(const PointVals&) = delete;
  explicit PointVals(const ZugRec* t)
      : lin(t->curLine), number(t->number), flags(t->flags), attrs(t->attrs), kind(t->kind),
        category(t->category), dwellMin(t->dwellMin), dwellMax(t->dwellMax), setting(2), accel(t->accel),
        brake(t->brake), maxSpeed(t->maxSpeed), maxWait(t->maxWait), split(t->splitPos), homeDepot(t->homeDepot),
        homeTrack(t->homeTrack), destDepot(t->destDepot), destTrack(t->destTrack), fzgFlags(t->vehicles[0].flags),
        length(t->length), count(t->vehicleCount), v{} {
    for (int i = 0; i < 6; i++) {
      depTime[i] = t->depTime[i];
      depDepot[i] = t->depDepot[i];
      depTrack[i] = t->depTrack[i];
      tripTime[i] = t->tripTime[i];
      tripDepot[i] = t->tripDepot[i];
      tripTrack[i] = t->tripTrack[i];
    }
    v = LinCondVals{&lin,      &number,   &flags,    &attrs,     &kind,      &category,  &fzgFlags,
                    &length,   &count,    &dwellMin, &dwellMax,  &setting,   &accel,     &brake,
                    &maxSpeed, &split,    &maxWait,  depTime,    depDepot,   depTrack,   tripTime,
                    tripDepot, tripTrack, &homeDepot, &homeTrack, &destDepot, &destTrack, nullptr};
  }
};

/** What a matching Dwx point (or a Tp) hands back, taken over by the train at (x, y, z); the destination with keepDest stays. */
void TakePointVals(ZugRec* t, const PointVals& p, int x, int y, int z, bool keepDest) {
  uint32_t number = ResolveZugNumber(t, p.number, x, 1, z, y);
  uint32_t flags = p.flags;
  uint32_t destTrack = p.destTrack, destDepot = p.destDepot;
  if (keepDest) {
    flags = (flags & ~ZF_TO_DEPOT) | (t->flags & ZF_TO_DEPOT);
    destTrack = t->destTrack;
    destDepot = t->destDepot;
  }
  ApplyZugChange(t, p.lin, number, destTrack, destDepot, t->trackSystems, flags, p.attrs, p.kind, p.category);
  // A range read from a condition is bounded so that the draw never runs backwards.
  t->dwellMin = (uint16_t)(p.dwellMin > 0xFFFF ? 0xFFFF : p.dwellMin);
  t->dwellMax = (uint16_t)(p.dwellMax > 0xFFFF ? 0xFFFF : p.dwellMax);
  if (t->dwellMax < t->dwellMin) t->dwellMax = t->dwellMin;
  t->accel = p.accel;
  t->brake = p.brake;
  CalcZugSteps(t);
  ApplyZugTimetable(t, p.depTime, p.depDepot, p.tripTrack, p.tripDepot, p.tripTime, p.depTrack);
  t->maxSpeed = p.maxSpeed;
  CalcZugTarget(t);
  int32_t vc = (int32_t)t->vehicleCount;
  if (p.split < 0 && -p.split < vc) t->splitPos = vc + p.split;
  else if (p.split >= 0 && p.split < vc) t->splitPos = p.split;
  t->maxWait = p.maxWait;
  // The setting word comes as the condition stores it: 1 (letter S) sets the vehicles' state bit, 4 (C)
  // clears it, 2 (K) and anything else leaves it. The 0 and 1 that a plain reading of "0 set, 1 clear"
  // would take are `SetFzgStateBit`'s own argument; read as the word, a rule's S would clear the bit and
  // its C do nothing.
  if (p.setting == 1) SetFzgStateBit(t, 0);
  else if (p.setting == 4) SetFzgStateBit(t, 1);
}

/** Behaviour 20: a Dwx point changes the train when one of its rules matches. */
void DwxPoint(ZugRec* t, int x, int y, int z) {
  PointVals p(t);
  if (MatchDwx(x, y, z, HeadDirBit(t), &p.v) == 0) TakePointVals(t, p, x, y, z, false);
}

/** Behaviour 19: an Rp point turns, parks or splits the train; -1 go on, else the step's result. */
int RpPoint(ZugRec* t, int x, int y, int z, int* dir) {
  RpZug rz{t->flags,  t->attrs,    t->homeLine, t->curLine,      t->number,       t->kind,
           t->category, t->vehicles[0].flags, t->length, t->vehicleCount, t->destDepot, t->destTrack};
  uint32_t lin = 0, number = 0;
  int32_t count = 0, time2 = 0, time3 = 0, time1 = 0, wait = 0;
  uint32_t a = RpEval(&rz, x, y, HeadDirBit(t), z, &lin, &number, &count, &time2, &time3, &time1, &wait);
  if (a == RP_USER_STOP) return ADV_HANDLED;
  if (a == 0) {
    *dir = STEP_KEEP;
    return -1;
  }
  // The point's times by their use: wait turns the train, time 1 parks a part, time 2 holds the front part and
  // time 3 the rear part.
  int r = SplitZug(t, a, lin, 0, wait, time1, time3, time2, count, number);
  // A split frees the train: nothing of it is read any more.
  if (r == 0) return ADV_MERGED;
  const ZugCell& h = ZugCells(t)[0];
  auto fail = [&](int kind) {
    ZugEvent(kind, (int)h.x, (int)h.y, h.z, t, 0);
    return ADV_WAIT;
  };
  switch (r) {
    case 3: return fail(21);
    case 5: return fail(24);
    case 6: return fail(22);
    case 7: return fail(23);
    case 11:
    case 13: return -1;
    default: return ADV_HANDLED;
  }
}

/** The train's direction at entry k: the step from entry k + 1 to entry k; (0, 0) for the extra entry. */
void DirAtEntry(const ZugRec* t, int k, int* dx, int* dy) {
  const ZugCell* c = ZugCells(t);
  *dx = *dy = 0;
  if (k < 0 || k >= (int)t->cellCount) return;
  *dx = (int)c[k].x - (int)c[k + 1].x;
  *dy = (int)c[k].y - (int)c[k + 1].y;
}

bool SameWayAt(const ZugRec* o, int k, const ZugRec* t) {
  int dx, dy;
  DirAtEntry(o, k, &dx, &dy);
  return (dx || dy) && dx == t->dirX && dy == t->dirY;
}

}  // namespace

//--- Cell entry

int ZugCellAction(ZugRec* t, int x, int y, int z, int b, int* dir, uint8_t* mark) {
  SigZugIn in;
  uint32_t flags = 0;
  switch (b) {
    case SB_TRAIL: {
      uint32_t v = GetWeiTrailLimit(x, y, z, HeadDirBit(t));
      if (v) SetPlaceLimit(t, v);
      return -1;
    }
    case SB_FACING:
    case SB_DKW: return FacingSwitch(t, x, y, z, b, dir);
    case SB_SIGNAL: {
      ZugSigIn(t, &in);
      int r = SigElemAppliesAt(x, y, z, &in, &flags);
      if (r != 1) {
        t->signalLimit = t->signalLimit2 = 0;
        CalcZugTarget(t);
        *mark = MarkOf(flags);
      }
      t->flags &= ~ZF_RESERVED;
      return -1;
    }
    case SB_DEPOT: return EnterDepot(t, x, y, z) == 1 ? ADV_DEPOT : -1;
    case SB_SIGNAL_BACK: {
      SigElemData d;
      if (GetSigElemData(x, y, z, &d) != 0) *mark = MarkOf(d.flags);
      return -1;
    }
    case SB_BUFFER: return BufferStop(t, x, y, z);
    case SB_SLOW: {
      LfstZug lz{t->curLine, t->number, t->flags, t->kind, t->category,
                 t->attrs, t->vehicles[0].flags, t->length, t->vehicleCount};
      int32_t v = CheckLfstForZug(x, y, z, HeadDirBit(t), &lz);
      if (v >= 0) SetPlaceLimit(t, (uint32_t)v);
      return -1;
    }
    case SB_RP: return RpPoint(t, x, y, z, dir);
    case SB_DWX: DwxPoint(t, x, y, z); return -1;
    case SB_SIGNAL_FACING: return FacingSignal(t, x, y, z, mark);
    case SB_SIGNAL_END:
    case SB_SIGNAL_START:
    case SB_SIGNAL_SPEED: {
      ZugSigIn(t, &in);
          int32_t v = SigElemValueAt(x, y, z, &in, &flags);
      if (b == SB_SIGNAL_SPEED) {
        t->signalLimit2 = 0;
        t->flags &= ~ZF_RESERVED;
        *mark = MarkOf(flags);
      }
      if (v != -1) t->signalLimit = b == SB_SIGNAL_END ? 0 : (uint32_t)v;
      CalcZugTarget(t);
      return -1;
    }
    default: return -1;
  }
}

//--- Stops and dwelling

int CalcDwellTime(const ZugRec* t, int s) {
  if (s <= 0) {
    int range = (int)t->dwellMax - (int)t->dwellMin + 1;
    s = t->dwellMin + (range > 0 ? RandomN(range) : 0);
  }
  int sound = t->preDepartSound >= 0 ? GetSoundLen(t->preDepartSound) : 0;
  if (sound > 0) {
    s -= sound / 1000;
    if (s < 2) s = 1;
  }
  return s;
}

void StartDwell(ZugRec* t, int s, uint32_t platform) {
  t->queueTime = (uint32_t)CalcDwellTime(t, s);
  LeaveMotion(t);
  t->flags |= ZF_DWELL;
  TakePlatformSide(t, platform);
  QueueDwell(t);
  RequestZugSound(t, t->arrivalSound);
  if (t->flags & ZF_FOLLOWED) MarkFollowUpdate();
  RedrawZug(t, 0);
}

void ZugStopCheck(ZugRec* t) {
  const ZugCell& h = ZugCells(t)[0];
  uint32_t platform = 0;
  int32_t speed = -1;
  int r = CheckHstForZug((int)h.x, (int)h.y, h.z, &platform, &speed, t->vehicles[0].flags, t->length,
                         t->vehicleCount, t->flags, t->attrs, t->kind, t->category, t->number, t->curLine,
                         HeadDirBit(t));
  if (r == 0) return;
  if (t->flags & ZF_BEHIND) {
    t->flags &= ~ZF_BEHIND;
    return;
  }
  StartDwell(t, r, platform);
  LogAtHead(t, 1);
  TakeSpeed(t, speed);
}

int ZugTpCheck(ZugRec* t) {
  const ZugCell& h = ZugCells(t)[0];
  const int x = (int)h.x, y = (int)h.y, z = h.z;
  PointVals p(t);
  TpZugIn in{HeadDirBit(t), &p.v};
  uint32_t moment = 0, platform = 0;
  int32_t speed = -1;
  int code = CheckTpForZug(x, y, z, &moment, 0, &in, &platform, &speed);
  int base = code & 0x0F;
  if (base == 0) return 1;
  if (code & 0x20) ZugEvent(26, x, y, z, t, moment);
  t->tpTime = (code & 0x10) ? (int32_t)moment : -1;
  bool turn = (code & 0x40) != 0;
  auto turnIf = [&] {
    if (turn) TurnZug(t, 1, 0);
    return 0;
  };
  // A dwell at the Tp; with turn the train turns when it leaves.
  auto dwell = [&] {
    if (turn) t->flags |= ZF_TURN_AT_STOP;
    StartDwell(t, -1, platform);
    LogAtHead(t, 5);
    TakeSpeed(t, speed);
    return 0;
  };
  const uint32_t kHeld = ZF_DEPART_START | 0x8000u;
  if (t->kind == 2 && base != 2 && !(code & 0x10)) return turnIf();
  if (t->flags & ZF_TO_DEPOT) {
    if (base == 1) return turnIf();
    if (base == 2) {
      // Registered as waiting: a train on its way to a depot gives the place back at once.
      int r = ReleaseTpPos(x, y, z);
      turn = r >= 0 && (r & 1);
      if (t->flags & 0x8000u) return turnIf();
    }
    if (t->kind != 1) return turnIf();
    if (t->flags & ZF_BEHIND) {
      t->flags &= ~ZF_BEHIND;
      return turnIf();
    }
    return dwell();
  }
  if (base == 1 && !(code & 0x10)) return turnIf();
  TakePointVals(t, p, x, y, z, true);
  if (code & 0x10) {
    t->flags &= ~kHeld;
    if (t->kind != 2 && base == 3) {
      dwell();
      turn = false;
    }
    return turnIf();
  }
  if (base == 2) {
    UnlinkRunList(t);
    t->flags |= ZF_STANDING;
    TakePlatformSide(t, platform);
    if (t->flags & ZF_DEPART_START) t->flags &= ~kHeld;
    PushStandList(t);
    if (code & 0x80) SetFzgStateBit(t, 0);
    RedrawZug(t, 0);
    LogAtHead(t, 3);
    RequestZugSound(t, t->arrivalSound);
    if (speed >= 0) SetPlaceLimit(t, (uint32_t)speed);
    else if (t->flags & ZF_FOLLOWED) MarkFollowUpdate();
    return 0;
  }
  if (base >= 3 && base <= 5) {
    if ((t->flags & kHeld) == kHeld) return turnIf();
    if (t->flags & ZF_BEHIND) {
      t->flags &= ~ZF_BEHIND;
      return turnIf();
    }
    return dwell();
  }
  return turnIf();
}

int JoinStopQueue(ZugRec* t, ZugRec* other, int k) {
  if (!(other->flags & (ZF_DWELL | ZF_BLOCKED)) || (t->flags & ZF_BEHIND) || !SameWayAt(other, k, t)) return 0;
  // Whom to search: the train ahead that the other one itself waits behind, else the other one, directly.
  ZugRec* s = other;
  int last = k;
  bool direct = true;
  if (other->flags & ZF_BEHIND) {
    const ZugCell& oh = ZugCells(other)[0];
    int ax = (int)oh.x + other->dirX, ay = (int)oh.y + other->dirY, az = other->dirZ == -1 ? oh.z - 1 : oh.z, hit = 0;
    ZugRec* third = ZugHoldingCell(ax, ay, az, (uint16_t)GetNetz(ax, ay, az), &hit);
    // The train ahead runs the way of the one waiting behind it, which round a curve is not this train's way.
    if (!third || third == other || third == t || (third->flags & (ZF_HALTED | ZF_COUPLE_WAIT | ZF_BEHIND)) ||
        !(third->flags & (ZF_DWELL | ZF_BLOCKED)) || !SameWayAt(third, hit, other))
      return 0;
    s = third;
    last = hit;
    direct = false;
  }
  if (last >= (int)s->cellCount) last = (int)s->cellCount - 1;
  const uint32_t hstMask = direct ? (HSTF_CLASS1 | HSTF_CLASS2) : HSTF_CLASS1;
  const uint32_t tpMask = direct ? (TPF_PASS4 | TPF_PASS5) : TPF_PASS5;
  const ZugCell* c = ZugCells(s);
  for (int i = 0; i <= last; i++) {
    const int x = (int)c[i].x, y = (int)c[i].y, z = c[i].z;
    uint32_t hf = 0, tf = 0;
    HstOut ho{};
    ho.flags = &hf;
    // Asked whether the stop is there: a category mask with bit 31 (a file, a block text) reads negative.
    const bool hst = HasHst(x, y, z) != 0;
    if (hst) GetHst(x, y, z, &ho);
    bool stop = hst && (hf & hstMask);
    bool tp = !stop && GetTp(x, y, z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &tf, nullptr) != -1 &&
              (tf & tpMask);
    if (!stop && !tp) continue;
    uint32_t platform = 0;
    int32_t speed = -1;
    int answer, logKind;
    // Asked as the train will run through that cell: in the direction the train ahead has there, which on a
    // curved platform is not this train's own.
    int dx, dy;
    DirAtEntry(s, i, &dx, &dy);
    const uint32_t there = DirBit(dx, dy);
    if (stop) {
      answer = CheckHstForZug(x, y, z, &platform, &speed, t->vehicles[0].flags, t->length, t->vehicleCount, t->flags,
                              t->attrs, t->kind, t->category, t->number, t->curLine, there);
      if (answer == 0) return 0;
      logKind = 1;
    } else {
      PointVals p(t);
      TpZugIn in{there, &p.v};
      uint32_t moment = 0;
      int base = CheckTpForZug(x, y, z, &moment, 1, &in, &platform, &speed) & 0x0F;
      if (!(base == 5 || (direct && base == 4))) return 0;
      if ((t->flags & (ZF_DEPART_START | 0x8000u)) == (ZF_DEPART_START | 0x8000u)) return 0;
      answer = -1;
      logKind = 5;
    }
    StartDwell(t, answer, platform);
    t->flags |= ZF_BEHIND;
    LogAtHead(t, logKind);
    TakeSpeed(t, speed);
    return 1;
  }
  return 0;
}

//--- Depot entry

int EnterDepot(ZugRec* t, int x, int y, int z) {
  int track = 0;
  int dep = FindDepAtPos(x, y, z, &track);
  int dir = 0;
  uint32_t gf = 0;
  if (dep <= 0 || GetDepGlDat(dep, track, nullptr, nullptr, nullptr, &dir, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, &gf))
    return 0;
  if ((gf & DGF_BOUND) && !(t->flags & ZF_TO_DEPOT)) return 0;
  if ((gf & DGF_OWN_DEST) && !((t->flags & ZF_TO_DEPOT) && t->destDepot == dep && t->destTrack == track)) return 0;
  t->flags &= ~(ZF_TO_DEPOT | ZF_RESERVED | ZF_DEPART_START | 0x8000u);
  if (!(gf & DGF_KEEP_LIN)) t->curLine = t->homeLine;
  if (!(gf & DGF_KEEP_CAT)) t->category = t->homeCategory;
  if (!(gf & DGF_KEEP_KIND)) t->kind = t->homeKind;
  if (gf & DGF_NO_ENTRY) return 0;
  if (!InTimetable(t, dep, track)) ZugEvent(10, x, y, z, t, 0);
  const ZugCell& h0 = ZugCells(t)[0];
  SigZugIn in;
  ZugSigIn(t, &in);
  in.depGl = (uint32_t)track << 16 | (uint32_t)dep;
  TriggerSigAnl((int)h0.x, (int)h0.y, h0.z, &in, (int32_t)t->homeLine, (int32_t)t->vehicleCount, 0);  // the arrive list
  LeaveMotion(t);
  ZugRedraw(x, y, z, 2);  // the depot track's cell in track-plan windows, where its reservation shows
  ReleaseZugMarker(t);
  t->flags |= ZF_IN_DEPOT;
  PushDepotList(t);
  t->targetSpeed = t->placeLimit = t->signalLimit = t->signalLimit2 = 0;
  ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    // Given back as every other cell a train leaves: its code, and no animation left running under it.
    if (c[i].saved != CC_EMPTY) ZugGiveCellBack(t, &c[i]);
    c[i] = ZugCell{(uint32_t)x, (uint32_t)y, z, nullptr, CC_EMPTY, 0};
  }
  ZugCellsChanged();
  if (dir && !(dir & HeadDirBit(t))) ReverseComposition(t);
  t->subPos = 0;
  if (t->flags & ZF_FOLLOWED) MarkFollowUpdate();
  return 1;
}

//--- Signal triggers

void FireZugMarkAt(ZugRec* t, int x, int y, int z, CellCode code, int dir, int n, int extra) {
  SigZugIn in;
  ZugSigIn(t, &in);
  if (code < CC_FLAG_LIMIT) code = (CellCode)(code & ~CC_FLAG);
  int mode = (SigElemType(code) == 10 ? STM_ELEM10 : STM_ELEM) | extra;
  if (dir == (int)(code & 7)) mode |= STM_DIR_A;
  TriggerSigAnl(x, y, z, &in, (int32_t)t->homeLine, n, mode);
}

void FireZugSignalMarks(ZugRec* t, int tail) {
  ZugCell* c = ZugCells(t);
  // The direction index of the train at entry i: the step from it to the entry ahead (the head: its own).
  auto dirAt = [&](uint32_t i) {
    return i == 0 ? DirIndex(t->dirX, t->dirY) : DirIndex((int)c[i - 1].x - (int)c[i].x, (int)c[i - 1].y - (int)c[i].y);
  };
  auto fire = [&](uint32_t i, int n, int extra) {
    ZugCell& e = c[i];
    const CellCode code = e.saved != CC_EMPTY ? (CellCode)e.saved : GetNetz((int)e.x, (int)e.y, e.z);
    FireZugMarkAt(t, (int)e.x, (int)e.y, e.z, code, dirAt(i), n, extra);
  };
  if (tail) {
    ZugCell& e = c[t->cellCount];
    if (e.mark != 2) return;
    fire(t->cellCount, 0, STM_RESTRICTED);
    e.mark = 0;
    return;
  }
  for (uint32_t i = 0; i < t->cellCount; i++) {
    ZugCell& e = c[i];
    int n = t->cellVehicles ? t->cellVehicles[i] : 0;
    if (e.mark != 1 && !(e.mark == 4 && n)) continue;
    fire(i, n, 0);
    if (e.mark == 1) e.mark = 0;
  }
}

//--- Changes by points

uint32_t HighestFreeZugNr(uint32_t line, uint32_t n) {
  if (n < 1 || n > ZUG_NR_MAX) return 0;
  std::vector<char> used = UsedNumbers(line, n);
  for (uint32_t k = n; k >= 1; k--)
    if (!used[k]) return k;
  return 0;  // every number up to n is taken: none to give
}

uint32_t LowestFreeZugNr(uint32_t line, uint32_t n) {
  if (n < 1 || n > ZUG_NR_MAX) return 0;
  std::vector<char> used = UsedNumbers(line, ZUG_NR_MAX);
  for (uint32_t k = n; k <= ZUG_NR_MAX; k++)
    if (!used[k]) return k;
  return 0;
}

uint32_t ResolveZugNumber(ZugRec* t, uint32_t n, int x, int raise, int z, int y) {
  if (n == 0 || n == t->number) return t->number;
  int fail = 0;
  uint32_t r = 0;
  if (n & (NR_LOWEST | NR_HIGHEST)) {
    uint32_t base = n & ~(NR_LOWEST | NR_HIGHEST);
    r = (n & NR_LOWEST) ? LowestFreeZugNr(t->homeLine, base) : HighestFreeZugNr(t->homeLine, base);
    if (r == 0) fail = 28;
  } else {
    if (n > ZUG_NR_MAX) return t->number;
    int found = 0;
    FindZugPos(t->homeLine, n, &found);
    if (found) fail = 29;
    else r = n;
  }
  if (fail) {
    if (raise) ZugEvent(fail, x, y, z, t, 0);
    return t->number;
  }
  return r;
}

void ApplyZugChange(ZugRec* t, uint32_t line, uint32_t number, uint32_t destTrack, uint32_t destDepot,
                    uint32_t system, uint32_t flags, uint32_t attrs, uint32_t kind, uint32_t category) {
  if (line == 0) line = t->homeLine;
  const uint32_t kCmp = ZF_DEPART_START | 0x8000u | ZF_TO_DEPOT;
  bool sameDest = !(flags & ZF_TO_DEPOT) || (t->destDepot == destDepot && t->destTrack == destTrack);
  if (line == t->curLine && number == t->number && category == t->category && kind == t->kind &&
      system == t->trackSystems && attrs == t->attrs && (flags & kCmp) == (t->flags & kCmp) && sameDest)
    return;
  bool released = false;
  if (t->flags & ZF_RESERVED) {
    ZugFreeAhead(t, (int)t->reservedAhead);
    t->flags &= ~ZF_RESERVED;
    released = true;
  }
  t->curLine = line;
  if (number != t->number) {
    uint32_t old = t->number;
    UnlinkZugSorted(t);
    t->number = number;
    if (LinkZugSorted(t)) {  // taken meanwhile: keep the old number rather than lose the train
      t->number = old;
      LinkZugSorted(t);
    }
  }
  t->category = category ? category : t->homeCategory;
  t->kind = kind ? kind : t->homeKind;
  t->trackSystems = system;
  t->attrs = attrs;
  t->flags = flags & ~ZF_RESERVED;
  if (flags & ZF_TO_DEPOT) {
    t->destDepot = (uint16_t)destDepot;
    t->destTrack = (uint16_t)destTrack;
  }
  if (released) RenewZugAhead(t, 0);
  if (t->flags & ZF_FOLLOWED) MarkFollowUpdate();
}

void ApplyZugTimetable(ZugRec* t, const uint32_t* depTimes, const uint32_t* depDepots, const uint32_t* tripTracks,
                       const uint32_t* tripDepots, const uint32_t* tripTimes, const uint32_t* depTracks) {
  for (int i = 0; i < 6; i++) {
    SetTimedEntry(t, &t->depTime[i], &t->depDepot[i], &t->depTrack[i], depTimes[i], depDepots[i], depTracks[i]);
    SetTimedEntry(t, &t->tripTime[i], &t->tripDepot[i], &t->tripTrack[i], tripTimes[i], tripDepots[i],
                  tripTracks[i]);
  }
}
