/**
 * @file zugturn.cpp Turning, splitting and coupling of trains. Coupling is a stand-in still: each ask is
 * answered "not possible".
 */
#include "sim/zugturn.h"

#include <cstring>
#include <utility>

#include "network/sig.h"
#include "network/wei.h"
#include "platform/mem.h"
#include "sim/zug.h"
#include "sim/zugact.h"
#include "sim/zugadmin.h"
#include "sim/zugdep.h"
#include "sim/zugres.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"

namespace {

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
        if (f[i].flags & 2) f[i].flags ^= 0x8000u;
    return;
  }
  for (uint32_t i = 0; i < n / 2; i++) std::swap(f[i], f[n - 1 - i]);
  for (uint32_t i = 0; i < n; i++)
    if (!(f[i].flags & 2)) f[i].flags ^= 0x8000u;
}

}  // namespace

int TurnZug(ZugRec* t, int placeHead, int keepOrder) {
  if (!t || t->cellCount == 0 || t->cellCount > ZUG_CELLS_MAX) return 1;
  ZugCell* c = ZugCells(t);
  const uint32_t n = t->cellCount;
  FreeTailCell(t);
  if (c[n - 1].saved == CC_EMPTY) return 1;
  ReleaseAhead(t);
  if (t->flags & ZF_STANDING) LeaveStanding(t, 1, 0);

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
      WeiTrain w;
      ZugWeiTrain(t, &w);
      uint32_t limit = 0;
      uint32_t r = b == SB_FACING ? WeiRoute(&w, x, y, z, &limit) : DkwRoute(&w, x, y, z, &limit, DirBit(t->dirX, t->dirY));
      if (r & WEI_USER_STOP) return -1;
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
    rear->dirX = (int)oc[fc - 2].x - (int)oc[fc - 1].x;
    rear->dirY = (int)oc[fc - 2].y - (int)oc[fc - 1].y;
    rear->dirZ = 0;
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
  (void)fromCommand;
  // Until the question which part stays under control is built, the part with the old number is followed.
  if (followed) FollowZug(keeper->homeLine, keeper->number, (oldFlags & ZF_MANUAL) ? 1 : 0, 0, -1);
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
  ReleaseAhead(t);
  LeaveRunning(t);
  UnlinkZugState(t);
  t->flags &= ~kPartClear | ZF_FOLLOWED | ZF_MANUAL;
  t->flags |= ZF_COUPLE_WAIT;
  t->queueTime = parkWait > 0 ? (uint32_t)parkWait : 0;
  t->speed = t->stepPeriod = 0;
  t->stepCountdown = 0;
  if (newLine) t->curLine = newLine;
  RedrawZug(t, 0);
  return 10;
}

// 20: coupling failed for another reason.
int CoupleZug(ZugRec*, ZugRec*, int) { return 20; }

int SetFzgStateBit(ZugRec* t, int clear) {
  if (!t || t->vehicleCount == 0 || (clear != 0 && clear != 1)) return -1;
  for (uint32_t i = 0; i < t->vehicleCount; i++) {
    if (clear) t->vehicles[i].flags &= ~0x10000u;
    else t->vehicles[i].flags |= 0x10000u;
  }
  return 0;
}
