/** @file zugturn.cpp Turning, splitting and coupling of trains. */
#include "sim/zugturn.h"

#include <cstring>
#include <utility>
#include <vector>

#include "network/sig.h"
#include "network/wei.h"
#include "objects/log.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "sim/zug.h"
#include "sim/zugact.h"
#include "sim/zugadmin.h"
#include "sim/zugdep.h"
#include "sim/zugres.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"

namespace {

/** Vehicle flags read here. */
enum : uint32_t { FZ_KEEPS_SIDE = 1, FZ_NO_FRONT_COUPLER = 2, FZ_NO_REAR_COUPLER = 4, FZ_LEADS = 0x10,
                  FZ_REVERSED = 0x8000 };

ZugHandTrennenFn gAskHand = nullptr;

/** Without the question the view stays with the number it followed. */
uint32_t KeepFollowed(uint32_t followed, uint32_t, uint32_t, uint32_t, uint32_t) { return followed; }

/** Cells covered by a train of length len with its head at sub-position s. */
uint32_t CellsCovered(uint32_t len, int32_t s) { return (len + (uint32_t)(s < 0 ? 0 : s) + 31) / 32; }

/** Redraws one cell with what lies under it (and the cell above, which a tall vehicle overlaps). */
void RedrawOne(const ZugCell& e) {
  if (!GetSimDisplay()) return;
  ZugRedraw((int)e.x, (int)e.y, e.z, 11);
  if (e.y > 0) ZugRedraw((int)e.x, (int)e.y - 1, e.z, 1);
}

/** Gives the extra cell back when the tail still lies in it; the head moves to its cell's far edge. */
void FreeTailCell(ZugRec* t) {
  ZugCell& e = ZugCells(t)[t->cellCount];
  if (t->cellCount >= CellsCovered(t->length, t->subPos)) return;
  t->subPos = 0;
  if (e.saved == CC_EMPTY) return;
  ZugRestoreCell(t, &e);
  RedrawOne(e);
}

/** Gives back the cells the train reserved ahead. */
void ReleaseAhead(ZugRec* t) {
  if (!(t->flags & ZF_RESERVED)) return;
  ZugFreeAhead(t, (int)t->reservedAhead);
  t->flags &= ~ZF_RESERVED;
  t->reservedAhead = 0;
}

/** Reverses the vehicles (keepOrder 0) or keeps them; the reversed bits change as turning asks. */
void TurnFzg(ZugRec* t, int keepOrder) {
  const uint32_t n = t->vehicleCount;
  ZugFzg* f = t->vehicles;
  if (keepOrder) {
    // Only vehicles that keep their reversed bit on a reversing turn change it here.
    if (n > 1)
      for (uint32_t i = 0; i < n; i++)
        if (f[i].flags & FZ_KEEPS_SIDE) f[i].flags ^= FZ_REVERSED;
    return;
  }
  for (uint32_t i = 0; i < n / 2; i++) std::swap(f[i], f[n - 1 - i]);
  for (uint32_t i = 0; i < n; i++)
    if (!(f[i].flags & FZ_KEEPS_SIDE)) f[i].flags ^= FZ_REVERSED;
}

}  // namespace

int TurnZug(ZugRec* t, int placeHead, int keepOrder) {
  if (!t || t->cellCount == 0 || t->cellCount > ZUG_CELLS_MAX) return 1;
  ZugCell* c = ZugCells(t);
  const uint32_t n = t->cellCount;
  FreeTailCell(t);
  if (c[n - 1].saved == CC_EMPTY) return 1;
  ReleaseAhead(t);
  if (t->flags & ZF_STANDING) {
    LeaveStanding(t, 1, 0);
    if (IsLogFileOpen()) LogZugEvent((int)c[0].x, (int)c[0].y, c[0].z, -1, 4, t, (int)c[0].x, (int)c[0].y, c[0].z);
  }

  t->flags ^= ZF_REVERSED;
  const int oldDx = t->dirX, oldDy = t->dirY, oldDz = t->dirZ;
  const int ndx = (int)c[n].x - (int)c[n - 1].x, ndy = (int)c[n].y - (int)c[n - 1].y;
  const int ndz = c[n].z - c[n - 1].z;
  const ZugCell head = c[0];
  for (uint32_t i = 0; i < n / 2; i++) {
    ZugCell& a = c[i];
    ZugCell& b = c[n - 1 - i];
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
    std::swap(a.z, b.z);
    std::swap(a.cellPtr, b.cellPtr);
    std::swap(a.saved, b.saved);
  }
  c[n].x = head.x + (uint32_t)oldDx;
  c[n].y = head.y + (uint32_t)oldDy;
  c[n].z = head.z + oldDz;
  c[n].cellPtr = nullptr;
  c[n].saved = CC_EMPTY;
  t->dirX = ndx;
  t->dirY = ndy;
  t->dirZ = ndz;
  if (ndz == 0) {
    int cls = ZugElevClass((int)c[0].x, (int)c[0].y, c[0].z);
    int b = 0;
    if ((cls == 1 || cls == 2) && DirIndex(ndx, ndy) >= 0) {
      LookupStep(DirIndex(ndx, ndy), c[0].saved, t->trackSystems, nullptr, &b);
      if (b == SB_RAMP_DOWN) t->dirZ = -1;
    }
  }
  TurnFzg(t, keepOrder);
  CalcZugCellData(t);
  SetZugSounds(t, 1);
  if (placeHead) {
    int s = (32 - (int)(t->length % 32)) & ~3;
    t->subPos = s == 32 ? 0 : s;
  }
  ZugCellsChanged();
  RedrawZug(t, 1);
  return 0;
}

namespace {

/** Action bits of a turn, park or split. */
enum : uint32_t {
  RA_NO_TURN = 0x20, RA_LINE_FRONT = 0x10, RA_NEW_FRONT = 0x08, RA_TURN_REAR = 0x04, RA_PARK_REAR = 0x02,
  RA_SPLIT = 0x40, RA_PARK = 0x80, RA_TURN_FIRST = 0x100, RA_KEEP_ORDER = 0x200,
};

/** Flags a part of a split (or a parked train) starts without. */
const uint32_t kPartClear = ZF_DWELL | ZF_STANDING | ZF_RESERVED | ZF_HALTED | ZF_BLOCKED | ZF_SOUND_WAIT |
                            ZF_TIMED_WAIT | 0x40000u | ZF_TURN_AT_STOP | ZF_SIDE_KNOWN | 0x200000u |
                            ZF_FOLLOWED | ZF_MANUAL;

/** Out of its bucket or the running list. */
void LeaveRunning(ZugRec* t) {
  if (t->flags & ZF_BLOCKED) UnlinkZugBucket(t);
  else UnlinkRunList(t);
  t->flags &= ~ZF_BLOCKED;
}

/** The train turned in place starts again at once (wait < 1) or after wait seconds. */
void TurnAndRestart(ZugRec* t, uint32_t action, int wait) {
  TurnZug(t, 1, (int)(action & RA_KEEP_ORDER));
  LeaveRunning(t);
  if (wait < 1) {
    PushRunList(t);
  } else {
    t->flags |= ZF_TIMED_WAIT;
    t->queueTime = (uint32_t)wait;
    QueueTimed(t);
  }
}

/** Whether a part may enter the cell ahead of the head: the leaving direction (0..8) and dz, else -1. */
int CellAheadFree(ZugRec* t, int* dz) {
  const ZugCell& h = ZugCells(t)[0];
  int x = (int)h.x + t->dirX, y = (int)h.y + t->dirY, z = t->dirZ == -1 ? h.z - 1 : h.z;
  int dir = DirIndex(t->dirX, t->dirY);
  CellCode* p = GetNetzPtr(x, y, z);
  if (!p || dir < 0 || *p >= 0x3908) return -1;
  uint32_t code = *p & ~CC_FLAG;
  int b = 0;
  int d = LookupStep(dir, code, t->trackSystems, nullptr, &b);
  *dz = 0;
  switch (b) {
    case 1:
    case SB_DEPOT:
    case SB_BUFFER: return -1;
    case SB_FACING:
    case SB_DKW: {
      // Only asked: the front part makes the real choice when it enters (counters, draws, the driver's answer).
      WeiTrain w;
      ZugWeiTrain(t, &w);
      uint32_t r = b == SB_FACING ? WeiQueryExit(&w, x, y, z, 0) : DkwQueryExit(&w, x, y, z, 0, DirBit(t->dirX, t->dirY));
      d = (int)(DirBitToIndex(r) & 0xFF);
      break;
    }
    case SB_RAMP_DOWN: *dz = -1; break;
    case SB_SIGNAL_FACING: {
      SigZugIn in;
      ZugSigIn(t, &in);
      int32_t extra = 0;
      uint32_t flags = 0;
      int r = SigElemTrainCheck(x, y, z, &in, &extra, &flags);
      if (r != 1 && r != 2) return -1;
      break;
    }
    default: break;
  }
  return d >= 0 && d <= STEP_KEEP ? d : -1;
}

/** A part: the train's fixed fields with its own cells, vehicles and record links. */
void CopyFixed(ZugRec* part, const ZugRec* t) {
  uint8_t* cv = part->cellVehicles;
  ZugFzg* f = part->vehicles;
  uint32_t cells = part->cellCount, count = part->vehicleCount;
  *part = *t;
  part->next = part->stateNext = part->markerNext = nullptr;
  part->bucket = 0;
  part->marker = 0;
  part->cellVehicles = cv;
  part->vehicles = f;
  part->cellCount = cells;
  part->vehicleCount = count;
  part->subPos = 0;
  part->splitPos = 0;
  part->speed = part->stepPeriod = 0;
  part->stepCountdown = 0;
  part->waited = 0;
  part->reservedAhead = 0;
  part->queueTime = 0;
  part->note = nullptr;
  part->noteLen = 0;
  part->flags &= ~kPartClear;
}

void ClearTimetable(ZugRec* t) {
  memset(t->tripTime, 0, sizeof t->tripTime);
  memset(t->depTime, 0, sizeof t->depTime);
  memset(t->tripDepot, 0, sizeof t->tripDepot);
  memset(t->tripTrack, 0, sizeof t->tripTrack);
  memset(t->depDepot, 0, sizeof t->depDepot);
  memset(t->depTrack, 0, sizeof t->depTrack);
}

/** Parks the part (park set) or lets it wait wait seconds before it runs on. */
void PartState(ZugRec* part, bool park, int parkWait, int wait) {
  if (park) {
    part->flags |= ZF_COUPLE_WAIT;
    part->queueTime = parkWait > 0 ? (uint32_t)parkWait : 0;
  } else if (wait > 0) {
    part->flags |= ZF_TIMED_WAIT;
    part->queueTime = (uint32_t)wait;
  }
}

/** Writes the part's marker into every cell it holds. */
void StampPart(ZugRec* part) {
  ZugCell* c = ZugCells(part);
  for (uint32_t i = 0; i <= part->cellCount; i++)
    if (c[i].saved != CC_EMPTY && c[i].cellPtr) *c[i].cellPtr = part->marker;
}

int SplitParts(ZugRec* t, uint32_t action, uint32_t newLine, int fromCommand, int turnWait, int parkWait,
               int rearWait, int frontWait, int count, uint32_t number) {
  const int vc = (int)t->vehicleCount;
  if (vc <= 1 || (t->attrs & 4)) {
    if (action & RA_NO_TURN) return 11;
    TurnAndRestart(t, 0, turnWait);
    return 12;
  }
  if (count >= vc || count <= -vc) {
    if (action & RA_NO_TURN) return 13;
    TurnAndRestart(t, 0, turnWait);
    return 14;
  }
  if (count < 0) count += vc;
  if (count == 0) {
    // A split point outside the train (an old file) counts as none.
    if (t->splitPos <= 0 || t->splitPos >= vc) return 5;
    count = t->splitPos;
  }
  if (CheckZugPlaced(t)) return 6;
  FreeTailCell(t);
  RedrawZug(t, 1);

  int dz = 0;
  int d = CellAheadFree(t, &dz);
  if (d < 0) return 2;

  const ZugCell* oc = ZugCells(t);
  uint32_t nn = 0;
  if (number) {
    nn = ResolveZugNumber(t, number, (int)oc[0].x, 0, oc[0].z, (int)oc[0].y);
    if (nn == t->number) nn = 0;
  } else {
    nn = HighestFreeZugNr(t->homeLine, 99999);
  }
  if (nn == 0) return 7;

  const uint32_t n = t->cellCount;
  const uint32_t frontLen = SumFzgLen(t->vehicles, count);
  const uint32_t rearLen = SumFzgLen(t->vehicles + count, vc - count);
  const int fc = (int)((frontLen + 31) / 32), rc = (int)((rearLen + 31) / 32);
  // The parts take the old cells from the head on; a record with fewer cells than its vehicles need is not placed.
  if (fc < 1 || rc < 1 || (uint32_t)(fc - 1 + rc) > n) return 6;
  ZugRec* front = AllocZug(fc, count, 0, 0, 0);
  ZugRec* rear = front ? AllocZug(rc, vc - count, 0, 0, 0) : nullptr;
  if (!front || !rear) {
    if (front) FreeZugRec(front);
    return 3;
  }
  // The parts reserve anew; the old train's reservation would otherwise stay on the cells.
  ReleaseAhead(t);

  const uint32_t oldNumber = t->number, oldFlags = t->flags;
  CopyFixed(front, t);
  CopyFixed(rear, t);
  memcpy(front->vehicles, t->vehicles, sizeof(ZugFzg) * (size_t)count);
  memcpy(rear->vehicles, t->vehicles + count, sizeof(ZugFzg) * (size_t)(vc - count));
  const bool newFront = (action & RA_NEW_FRONT) != 0;
  front->number = newFront ? nn : oldNumber;
  rear->number = newFront ? oldNumber : nn;
  ClearTimetable(newFront ? front : rear);
  if (newLine) ((action & RA_LINE_FRONT) ? front : rear)->curLine = newLine;
  PartState(front, (action & RA_PARK) != 0, parkWait, frontWait);
  PartState(rear, (action & RA_PARK_REAR) != 0, parkWait, rearWait);

  // Front: the cell ahead becomes its head, the old cells from the head follow.
  ZugCell* fcells = ZugCells(front);
  const ZugCell& h = oc[0];
  ZugCell& nh = fcells[0];
  nh.x = h.x + (uint32_t)t->dirX;
  nh.y = h.y + (uint32_t)t->dirY;
  nh.z = t->dirZ == -1 ? h.z - 1 : h.z;
  nh.cellPtr = GetNetzPtr((int)nh.x, (int)nh.y, nh.z);
  nh.saved = *nh.cellPtr;
  nh.mark = 0;
  ZugTriggerAnim((int)nh.x, (int)nh.y, nh.z);
  for (int i = 1; i <= fc; i++) fcells[i] = oc[i - 1];
  fcells[fc].saved = CC_EMPTY;
  fcells[fc].cellPtr = nullptr;
  if (d != STEP_KEEP) {
    front->dirX = kDirDx[d];
    front->dirY = kDirDy[d];
  }
  front->dirZ = dz;

  // Rear: from the front's last old cell on.
  ZugCell* rcells = ZugCells(rear);
  for (int i = 0; i <= rc; i++) rcells[i] = oc[fc - 1 + i];
  rcells[rc].saved = CC_EMPTY;
  rcells[rc].cellPtr = nullptr;
  if (fc >= 2) {
    // The level change belongs to the step: a rear head on a ramp going down looks for its next cell one level
    // lower, or it finds no way on and stands for good.
    rear->dirX = (int)oc[fc - 2].x - (int)oc[fc - 1].x;
    rear->dirY = (int)oc[fc - 2].y - (int)oc[fc - 1].y;
    rear->dirZ = oc[fc - 2].z - oc[fc - 1].z;
  }
  // Old cells behind the rear part (the last one, when the parts need one cell fewer) go back to the layout.
  for (uint32_t i = (uint32_t)(fc - 1 + rc); i <= n; i++) {
    if (oc[i].saved == CC_EMPTY) continue;
    ZugCell e = oc[i];
    ZugRestoreCell(t, &e);
    RedrawOne(oc[i]);
  }

  RemoveZug(t);
  InsertZug(front);
  InsertZug(rear);
  StampPart(front);
  StampPart(rear);
  SetZugCount(GetZugCount() + 1);

  const bool followed = (oldFlags & (ZF_FOLLOWED | ZF_MANUAL)) != 0;
  const int manual = (oldFlags & ZF_MANUAL) ? 1 : 0;
  const int window = followed ? GetZugFollowWnd() : -1;
  if (followed) EndFollowZug();
  ZugRec* keeper = newFront ? rear : front;
  ZugRec* other = newFront ? front : rear;
  if (t->note) {
    keeper->note = t->note;
    keeper->noteLen = t->noteLen;
    t->note = nullptr;
    wchar_t* copy = (wchar_t*)MemAlloc(sizeof(wchar_t) * ((size_t)keeper->noteLen + 1));
    if (copy) {
      memcpy(copy, keeper->note, sizeof(wchar_t) * ((size_t)keeper->noteLen + 1));
      other->note = copy;
      other->noteLen = keeper->noteLen;
    }
  }
  FreeZugRec(t);
  front->length = CalcZugLen(front);
  rear->length = CalcZugLen(rear);

  if (action & RA_TURN_FIRST) {
    TurnZug(front, 1, (int)(action & RA_KEEP_ORDER));
  } else {
    CalcZugCellData(front);
    RedrawZug(front, 1);
  }
  if (action & RA_TURN_REAR) {
    TurnZug(rear, 0, 0);
  } else {
    CalcZugCellData(rear);
    RedrawZug(rear, 1);
  }
  SetZugSounds(front, 1);
  SetZugSounds(rear, 1);
  ZugCellsChanged();
  if (followed) {
    uint32_t keep = oldNumber;
    if (manual || fromCommand)
      keep = (gAskHand ? gAskHand : KeepFollowed)(oldNumber, front->number, rear->number, front->vehicles[0].id,
                                                  rear->vehicles[0].id);
    if (keep && (keep == front->number || keep == rear->number)) FollowZug(front->homeLine, keep, manual, 0, window);
  }
  return 0;
}

}  // namespace

int SplitZug(ZugRec* t, uint32_t action, uint32_t newLine, int fromCommand, int turnWait, int parkWait,
             int rearWait, int frontWait, int count, uint32_t number) {
  if (!t) return 1;
  if (t->flags & ZF_IN_DEPOT) return 1;
  if (action & RA_SPLIT)
    return SplitParts(t, action, newLine, fromCommand, turnWait, parkWait, rearWait, frontWait, count, number);
  if (!(action & RA_PARK)) {
    TurnAndRestart(t, action, turnWait);
    t->curLine = newLine ? newLine : t->curLine;
    return 9;
  }
  if (CheckZugPlaced(t)) return 6;
  if (action & RA_TURN_FIRST) TurnZug(t, 1, (int)(action & RA_KEEP_ORDER));
  // A parked train stands until it is coupled: the cells it reserved go back, else they stay blocked.
  ReleaseAhead(t);
  LeaveRunning(t);
  UnlinkZugState(t);
  // The train stays the same record, so a view that follows it keeps it: its follow bits stay.
  t->flags &= ~kPartClear | ZF_FOLLOWED | ZF_MANUAL;
  t->flags |= ZF_COUPLE_WAIT;
  t->queueTime = parkWait > 0 ? (uint32_t)parkWait : 0;
  t->speed = t->stepPeriod = 0;
  t->stepCountdown = 0;
  if (newLine) t->curLine = newLine;
  RedrawZug(t, 0);  // whether labels are shown or not: that setting is the views', out of this module's reach
  return 10;
}

namespace {

/** Whether the vehicle lacks a coupler at its front along the train (front) or at its rear. */
bool NoCoupler(const ZugFzg& f, bool front) {
  // A reversed vehicle's front is its rear.
  const bool ownFront = front != ((f.flags & FZ_REVERSED) != 0);
  return (f.flags & (ownFront ? FZ_NO_FRONT_COUPLER : FZ_NO_REAR_COUPLER)) != 0;
}

/** The checks before coupling, in their order: 0 or the reason code. */
int CoupleCheck(const ZugRec* p, const ZugRec* a, int headToHead) {
  if ((p->flags | a->flags) & ZF_IN_DEPOT) return 1;
  if (!(p->flags & ZF_COUPLE_WAIT)) return 5;
  if (p->trackSystems != a->trackSystems) return 10;
  if (CheckZugPlaced(p)) return 6;
  if (CheckZugPlaced(a)) return 7;
  if (NoCoupler(a->vehicles[0], true)) return 8;
  if (headToHead ? NoCoupler(p->vehicles[0], true) : NoCoupler(p->vehicles[p->vehicleCount - 1], false)) return 9;
  if (p->vehicleCount + a->vehicleCount > (uint32_t)ZUG_FZG_MAX || p->length + a->length + 31 >= 32u * 201) return 4;
  return 0;
}

/** Appends entries from .. to of the train to the joint train's cells. */
void TakeCells(std::vector<ZugCell>& out, const ZugRec* t, int from, int to) {
  const ZugCell* c = ZugCells(t);
  for (int i = from; i <= to; i++) out.push_back(c[i]);
}

/** Gives back every cell of the train that the joint train does not hold (its first held entries aside). */
void GiveBackRest(ZugRec* t, const std::vector<ZugCell>& joint, size_t held) {
  ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    if (c[i].saved == CC_EMPTY) continue;
    bool kept = false;
    for (size_t k = 0; k < held && !kept; k++)
      kept = joint[k].cellPtr == c[i].cellPtr && joint[k].x == c[i].x && joint[k].y == c[i].y && joint[k].z == c[i].z;
    if (kept) continue;
    ZugCell e = c[i];
    ZugRestoreCell(t, &c[i]);
    RedrawOne(e);
  }
}

}  // namespace

int CoupleZug(ZugRec* parked, ZugRec* arriving, int headToHead) {
  if (!parked || !arriving || parked == arriving) return 5;
  int r = CoupleCheck(parked, arriving, headToHead);
  if (r) return r;
  const int p = (int)parked->cellCount;
  const int pv = (int)parked->vehicleCount, av = (int)arriving->vehicleCount;
  const uint32_t len = parked->length + arriving->length;
  const int c = (int)((len + 31) / 32);
  // The joint train needs as many cells as both or one fewer; records whose cells do not fit their lengths
  // (a damaged file) are not joined.
  if (c != p + (int)arriving->cellCount && c != p + (int)arriving->cellCount - 1) return 20;
  ZugRec* j = AllocZug(c, pv + av, 0, 0, 0);
  if (!j) return 3;
  if (headToHead && TurnZug(arriving, 1, 0)) {
    FreeZugRec(j);
    return 2;
  }
  const int a = (int)arriving->cellCount;
  const bool oneFewer = c == p + a - 1;

  const bool followed = ((parked->flags | arriving->flags) & (ZF_FOLLOWED | ZF_MANUAL)) != 0 ||
                        GetFollowZug() == parked || GetFollowZug() == arriving;
  const int manual = ((parked->flags | arriving->flags) & ZF_MANUAL) ? 1 : 0;
  const int window = followed ? GetZugFollowWnd() : -1;
  if (followed) EndFollowZug();

  ZugRec* base = parked->number <= arriving->number ? parked : arriving;
  CopyFixed(j, base);
  // The joint train is a new record: the queue bits of either train would file it in a queue it is not in,
  // and a reservation bit would claim cells it never reserved; following is set again below.
  j->flags = base->flags & ~(ZF_REVERSED | ZF_COUPLE_WAIT | ZF_BLOCKED | ZF_RESERVED | ZF_FOLLOWED | ZF_MANUAL |
                             ZF_TIMED_WAIT | ZF_SOUND_WAIT | ZF_DWELL | ZF_STANDING);
  j->note = base->note;
  j->noteLen = base->noteLen;
  base->note = nullptr;
  base->noteLen = 0;
  j->splitPos = av;
  if (parked->queueTime > 0) {
    j->flags |= ZF_TIMED_WAIT;
    j->queueTime = parked->queueTime;
  }

  std::vector<ZugCell> cells;
  cells.reserve((size_t)c + 1);
  const ZugRec* lead = headToHead ? arriving : parked;
  j->dirX = lead->dirX;
  j->dirY = lead->dirY;
  j->dirZ = lead->dirZ;
  const ZugCell* ac = ZugCells(arriving);
  const ZugCell* pc = ZugCells(parked);
  if (headToHead) {
    // The arriving train runs on away from the parked one and draws it behind.
    memcpy(j->vehicles, arriving->vehicles, sizeof(ZugFzg) * (size_t)av);
    memcpy(j->vehicles + av, parked->vehicles, sizeof(ZugFzg) * (size_t)pv);
    TakeCells(cells, arriving, oneFewer ? 1 : 0, a - 1);
    TakeCells(cells, parked, 0, p);
    if (oneFewer) {
      const ZugCell& to = ac[0];
      const ZugCell& from = a >= 2 ? ac[1] : pc[0];
      j->dirX = (int)to.x - (int)from.x;
      j->dirY = (int)to.y - (int)from.y;
      j->dirZ = to.z < from.z ? -1 : 0;
    }
  } else {
    memcpy(j->vehicles, parked->vehicles, sizeof(ZugFzg) * (size_t)pv);
    memcpy(j->vehicles + pv, arriving->vehicles, sizeof(ZugFzg) * (size_t)av);
    if (pc[p].saved != CC_EMPTY) {
      // The parked train's tail still lies in its extra cell: that cell stays with the joint train.
      TakeCells(cells, parked, 0, p);
      TakeCells(cells, arriving, 0, oneFewer ? a - 2 : a - 1);
    } else {
      TakeCells(cells, parked, 0, p - 1);
      TakeCells(cells, arriving, 0, oneFewer ? a - 1 : a);
    }
  }
  if (!(j->vehicles[0].flags & FZ_LEADS)) j->flags |= ZF_REVERSED;

  // The joint train stands with its head at the cell edge: it holds c cells, anything else goes back.
  GiveBackRest(parked, cells, (size_t)c);
  GiveBackRest(arriving, cells, (size_t)c);
  ZugCell* jc = ZugCells(j);
  for (int i = 0; i <= c; i++) jc[i] = cells[(size_t)i];
  jc[c].saved = CC_EMPTY;
  jc[c].cellPtr = nullptr;
  jc[c].mark = 0;

  RemoveZug(parked);
  RemoveZug(arriving);
  InsertZug(j);
  StampPart(j);
  SetZugCount(GetZugCount() - 1);
  if (followed) FollowZug(j->homeLine, j->number, manual, 0, window);
  FreeZugRec(parked);
  FreeZugRec(arriving);
  j->length = CalcZugLen(j);
  CalcZugCellData(j);
  SetZugSounds(j, 1);
  ZugCellsChanged();
  RedrawZug(j, 1);
  return 0;
}

void SetZugHandTrennenHook(ZugHandTrennenFn fn) { HookNoteSet(__func__, fn != nullptr); gAskHand = fn; }

int SetFzgStateBit(ZugRec* t, int clear) {
  if (!t || t->vehicleCount == 0 || (clear != 0 && clear != 1)) return -1;
  for (uint32_t i = 0; i < t->vehicleCount; i++) {
    if (clear) t->vehicles[i].flags &= ~0x10000u;
    else t->vehicles[i].flags |= 0x10000u;
  }
  return 0;
}
