/**
 * @file zugstep.cpp The movement engine: directions, the step-table lookup, the cell walk of a train and the
 * per-tick step of the running list.
 */
#include "sim/zugstep.h"

#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "network/dep.h"
#include "objects/info.h"
#include "objects/log.h"
#include "platform/hookwire.h"
#include "sim/event.h"
#include "sim/steptab.h"
#include "sim/zug.h"
#include "sim/zugact.h"
#include "sim/zugdep.h"
#include "sim/zugdraw.h"
#include "sim/zugres.h"
#include "sim/zugsound.h"
#include "sim/zugturn.h"

//--- Directions

const int kDirDx[8] = {0, 0, -1, 1, 1, -1, -1, 1};
const int kDirDy[8] = {-1, 1, 0, 0, 1, -1, 1, -1};

namespace {

// The step table's column of each direction index (its columns run W, E, N, S, NW, SW, NE, SE).
const int kColumn[8] = {2, 3, 0, 1, 7, 4, 5, 6};

uint32_t gSpeedConst = 450000000u / 64;
StepSymFn gSym = nullptr;
ZugEventFn gEvent = nullptr;
ZugInfoFn gInfo = nullptr;
ZugAnimFn gAnimOn = nullptr;
ZugAnimFn gAnimOff = nullptr;
ZugElevFn gElev = nullptr;
int gFollowSteps[2] = {};  // diagonal, orthogonal
int gFollowSmooth = 0;

bool IsMarker(uint32_t c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }

/** Cells covered by a train of length len with its head at sub-position s. */
uint32_t CellsCovered(uint32_t len, int32_t s) { return (len + (uint32_t)s + 31) / 32; }

/** The code a train covers at the cell, CC_EMPTY when none. */
uint32_t ZugCellUnder(int x, int y, int z, uint32_t marker) {
  int k = 0;
  ZugRec* t = ZugHoldingCell(x, y, z, (uint16_t)marker, &k);
  return t ? ZugCells(t)[k].saved : CC_EMPTY;
}

bool Followed(const ZugRec* t) { return (t->flags & (ZF_FOLLOWED | ZF_MANUAL)) != 0; }

void RedrawCell(int x, int y, int z) {
  if (!GetSimDisplay()) return;
  ZugRedraw(x, y, z, 11);
  if (y >= 1) ZugRedraw(x, y - 1, z, 1);
}

/** Gives the cell of entry e back to the layout. */
void GiveBackCell(ZugRec* t, ZugCell& e) {
  ZugGiveCellBack(t, &e);
  FireZugSignalMarks(t, 1);
}

/** Gives the extra cell back once the tail has left it. */
void FreeExtraCell(ZugRec* t) {
  // The record's own fields first: most sub-steps then never touch the cell entries behind it.
  if (CellsCovered(t->length, t->subPos) > t->cellCount) return;
  ZugCell& e = ZugCells(t)[t->cellCount];
  if (e.saved != CC_EMPTY) GiveBackCell(t, e);
}

void DefaultEvent(int kind, int x, int y, int z, const ZugRec* t, uint32_t ref) {
  AddEvent(kind, x, y, z, t ? t->homeLine : 0, t ? t->curLine : 0, t ? t->number : 0, ref);
}

/** The ramp at the level below a ramp-down cell must lead back up along the same way. */
bool RampBelowFits(int x, int y, int z, int dir, int leave, uint32_t bits) {
  int back = (leave >= 0 && leave < 8) ? (leave ^ 1) : (dir ^ 1);
  int b = 0;
  int d = LookupStep(back, GetNetzChecked(x, y, z - 1), bits, nullptr, &b);
  if (b != SB_RAMP_UP) return false;
  int out = (d >= 0 && d < 8) ? d : (d == STEP_KEEP ? back : -1);
  return out >= 0 && (out ^ 1) == dir;
}

}  // namespace

int DirIndex(int dx, int dy) {
  for (int i = 0; i < 8; i++)
    if (kDirDx[i] == dx && kDirDy[i] == dy) return i;
  return -1;
}

uint32_t DirBit(int dx, int dy) {
  int i = DirIndex(dx, dy);
  return i < 0 ? 0 : 1u << i;
}

uint32_t DirBitToIndex(uint32_t bits) {
  if ((int32_t)bits < 0) return 0x80000000u;
  static const uint32_t kOrder[8] = {0x04, 0x08, 0x01, 0x02, 0x20, 0x40, 0x80, 0x10};
  static const uint32_t kIndex[8] = {2, 3, 0, 1, 5, 6, 7, 4};
  uint32_t keep = bits & 0x40000000u;
  for (int i = 0; i < 8; i++)
    if (bits & kOrder[i]) return keep + kIndex[i];
  return keep + 9;
}

int DirDx(uint32_t bits) { return (bits & 0x64) ? -1 : (bits & 0x98) ? 1 : 0; }
int DirDy(uint32_t bits) { return (bits & 0xA1) ? -1 : (bits & 0x52) ? 1 : 0; }
uint32_t OppositeDirBit(uint32_t d) { return (d & 0x55) ? d << 1 : d >> 1; }

//--- The step table

int TrackSystemCheck(uint32_t c, uint32_t bits) {
  if (c >= CC_FLAG_LIMIT) return 0;
  uint32_t p = c & ~(uint32_t)CC_FLAG;
  if (bits & 2) return (p >= 0x1C00 && p <= 0x1FFF) ? 1 : 0;
  if (bits & 1) {
    if (p > 0x17FF) return 0;
    uint32_t k = p & CC_KIND_MASK;
    return (k >= 472 && k <= 495) ? 2 : 1;
  }
  if (bits & 4) {
    if (p >= 0x2000 && p <= 0x31FF) return 3;
    return p <= 0x0FFF ? 4 : 0;
  }
  return 0;
}

int LookupStep(int dir, uint32_t code, uint32_t bits, int* flag, int* behaviour) {
  int d = STEP_NONE, b = 0, f = 0;
  if (code < CC_FLAG_LIMIT) {
    uint32_t p = code & ~(uint32_t)CC_FLAG;
    if (p < CC_GRAFIK) {
      if (dir >= 0 && dir < 8) {
        uint16_t e = kStepTab[kKindRow[p & CC_KIND_MASK]][kColumn[dir]];
        d = e & 0xFF;
        b = (e >> 8) & 0x7F;
        f = e >> 15;
      }
      switch (TrackSystemCheck(code, bits)) {
        case 1: break;
        case 2:
          // Rail trains run through the points of this family as the table says, and never off its side legs.
          if (b == SB_FACING) b = SB_PLAIN;
          else if (b == SB_TRAIL_PLAIN) {
            d = STEP_NONE;
            b = SB_PLAIN;
          }
          break;
        case 3:
          if (d == STEP_NONE && b != SB_SIGNAL_FACING && b != SB_BUFFER) {
            b = SB_PLAIN;
            f = 1;
            d = STEP_KEEP;
          }
          break;
        case 4:
          if (d == STEP_NONE && b != SB_SIGNAL_FACING) {
            b = SB_PLAIN;
            f = 1;
            d = STEP_KEEP;
          }
          break;
        default:
          b = SB_PLAIN;
          d = STEP_NONE;
          break;
      }
    } else {
      int v = 0;
      int r = gSym ? gSym(p, bits, dir, &v) : -1;
      if (r >= 0) {
        d = r == dir ? STEP_KEEP : r;
        f = (v & 0x80) ? 1 : 0;
        int w = v & 0x7F;
        b = w == 1 ? SB_RAMP_DOWN : w == 2 ? SB_RAMP_TOP : w == 3 ? SB_RAMP_UP : SB_PLAIN;
      }
    }
  }
  if (flag) *flag = f;
  if (behaviour) *behaviour = b;
  return d;
}

void SetStepSymHook(StepSymFn fn) { HookNoteSet(__func__, fn != nullptr); gSym = fn; }

//--- Hooks

ZugEventFn SetZugEventHook(ZugEventFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  ZugEventFn old = gEvent ? gEvent : DefaultEvent;
  gEvent = fn;
  return old;
}

void ZugEvent(int kind, int x, int y, int z, const ZugRec* t, uint32_t ref) {
  (gEvent ? gEvent : DefaultEvent)(kind, x, y, z, t, ref);
}

void ZugRestoreCell(ZugRec* t, ZugCell* e) {
  if (e->saved == CC_EMPTY) return;
  // A reservation ends under the passing train: the code goes back without it.
  CellCode code = (CellCode)(e->saved < CC_FLAG_LIMIT ? e->saved & ~CC_FLAG : e->saved);
  if (e->cellPtr && *e->cellPtr == t->marker) *e->cellPtr = code;
  if (gAnimOff) gAnimOff((int)e->x, (int)e->y, e->z);
  e->saved = CC_EMPTY;
  e->cellPtr = nullptr;
  ZugCellsChanged();
}

void ZugGiveCellBack(ZugRec* t, ZugCell* e) {
  const int x = (int)e->x, y = (int)e->y, z = e->z;
  ZugRestoreCell(t, e);
  RedrawCell(x, y, z);
}

void SetZugInfoHook(ZugInfoFn fn) { HookNoteSet(__func__, fn != nullptr); gInfo = fn; }
void SetZugAnimHooks(ZugAnimFn trigger, ZugAnimFn drop) {
  HookNoteSet(__func__, trigger != nullptr);
  gAnimOn = trigger;
  gAnimOff = drop;
}
void ZugTriggerAnim(int x, int y, int z) {
  if (gAnimOn) gAnimOn(x, y, z);
}
ZugElevFn SetZugElevHook(ZugElevFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  ZugElevFn old = gElev;
  gElev = fn;
  return old;
}
int ZugElevClass(int x, int y, int z) { return gElev ? gElev(x, y, z) : 0; }

ZugRec* ZugHoldingCell(int x, int y, int z, uint16_t hint, int* index) {
  auto entryAt = [&](const ZugRec* t) -> int {
    if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) return -1;
    const ZugCell* c = ZugCells(t);
    int lim = (int)t->cellCount + 1;
    int dx = (int)c[0].x - x, dy = (int)c[0].y - y;
    if (dx <= -lim || dx >= lim || dy <= -lim || dy >= lim) return -1;
    for (uint32_t i = 0; i <= t->cellCount; i++)
      if (c[i].saved != CC_EMPTY && (int)c[i].x == x && (int)c[i].y == y && c[i].z == z) return (int)i;
    return -1;
  };
  if (IsMarker(hint))
    for (ZugRec* t = GetMarkerChain(hint - CC_ZUG_FIRST); t; t = t->markerNext) {
      int i = entryAt(t);
      if (i >= 0) {
        if (index) *index = i;
        return t;
      }
    }
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    int i = entryAt(t);
    if (i >= 0) {
      if (index) *index = i;
      return t;
    }
  }
  return nullptr;
}

//--- Train data

void ZugSigIn(const ZugRec* t, SigZugIn* in) {
  // With the destination wherever the train is asked about: an element with a depot-track list must answer
  // the look-ahead as it answers the train at its cell.
  *in = SigZugIn{t->curLine, t->vehicles[0].flags, t->length, t->vehicleCount, t->flags, t->attrs,
                 t->category, t->kind, t->number, ZugDestWord(t)};
}

void ZugWeiTrain(const ZugRec* t, WeiTrain* w) {
  *w = WeiTrain{t->flags, t->category, t->kind, t->destDepot, t->destTrack, t->curLine, t->number, t->attrs,
                t->vehicles[0].flags, t->length, t->vehicleCount, t->homeLine};
}

void ZugCountFollowStep(int diagonal) { gFollowSteps[diagonal ? 0 : 1]++; }
void ZugFollowSteps(int* diagonal, int* orthogonal, int reset) {
  if (diagonal) *diagonal = gFollowSteps[0];
  if (orthogonal) *orthogonal = gFollowSteps[1];
  if (reset) gFollowSteps[0] = gFollowSteps[1] = 0;
}
void SetZugFollowSmooth(int on) { gFollowSmooth = on ? 1 : 0; }
int ZugFollowSmooth() { return gFollowSmooth; }


uint32_t SumFzgLen(const ZugFzg* f, int n) {
  uint32_t s = 0;
  for (int i = 0; i < n; i++) s += f[i].length;
  return s;
}

uint32_t CalcZugLen(const ZugRec* t) { return SumFzgLen(t->vehicles, (int)t->vehicleCount); }

int CheckZugPlaced(const ZugRec* t) {
  if (t->flags & ZF_IN_DEPOT) return 1;
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i < t->cellCount; i++)
    if (c[i].saved == CC_EMPTY) return 3;
  return 0;
}

void CalcZugCellData(ZugRec* t) {
  uint32_t n = t->cellCount, cell = 0, sum = 0, count = 0;
  for (uint32_t i = 0; i < n; i++) t->cellVehicles[i] = 0;
  for (uint32_t v = 0; v < t->vehicleCount; v++) {
    count++;
    sum += t->vehicles[v].length;
    while (sum >= 32) {
      if (cell < n) t->cellVehicles[cell++] = (uint8_t)count;
      count = 0;
      sum -= 32;
    }
  }
  if (count && cell < n) t->cellVehicles[cell] = (uint8_t)count;
  ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= n; i++) {
    c[i].mark = 0;
    if (c[i].saved == CC_EMPTY) continue;
    SigElemData d;
    int type = GetSigElemData((int)c[i].x, (int)c[i].y, c[i].z, &d);
    if ((type >= 1 && type <= 4) || type == 10) {
      uint32_t first = d.flags & 0xFF, second = (d.flags >> 8) & 0xFF;
      c[i].mark = (second & 1) ? 4 : (first & 0x80) ? 2 : 0;
    }
  }
}

void RedrawZug(ZugRec* t, int full) {
  if (!GetSimDisplay() || !ZugRedrawHooked() || (t->flags & ZF_IN_DEPOT)) return;
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++) {
    if (c[i].saved == CC_EMPTY) continue;
    ZugRedraw((int)c[i].x, (int)c[i].y, c[i].z, full ? 11 : 1);
    if (c[i].y > 0) ZugRedraw((int)c[i].x, (int)c[i].y - 1, c[i].z, 1);
  }
}

//--- The cell walk

namespace {

/** A train leaving its depot track steps onto the layout: 1 on it, 0 it waits. */
int LeaveDepotTrack(ZugRec* t) {
  ZugCell& h = ZugCells(t)[0];
  int x = (int)h.x, y = (int)h.y, z = h.z;
  CellCode raw = GetNetzChecked(x, y, z);
  // Never stamped over another train, nor into a way another train has reserved: it polls until free.
  if (IsMarker(raw) || (raw < CC_FLAG_LIMIT && (raw & CC_FLAG))) return 0;
  int track = 0;
  int dep = FindDepAtPos(x, y, z, &track);
  if (dep) {
    static uint32_t cond[DEP_COND_MAX];
    int condLen = 0;
    GetDepGlDat(dep, track, nullptr, nullptr, nullptr, nullptr, &condLen, cond, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr);
    uint32_t st = condLen > 0 ? SigCondEval(condLen, cond) : 3;
    if (st == 2) return 0;
    if (st == 3) {
      SigZugIn in;
      ZugSigIn(t, &in);
      in.depGl = (uint32_t)track << 16 | (uint32_t)dep;
      TriggerSigAnl(x, y, z, &in, (int32_t)t->homeLine, (int32_t)t->vehicleCount, 48);
    }
  }
  UnlinkZugBucket(t);
  t->flags &= ~ZF_DEPARTING;
  AppendRunList(t);
  AssignZugMarker(t);
  h.saved = raw;
  h.cellPtr = GetNetzPtr(x, y, z);
  if (h.cellPtr) *h.cellPtr = t->marker;
  if (gAnimOn) gAnimOn(x, y, z);
  ZugCellsChanged();
  return 1;
}

}  // namespace

int ZugCoupleHit(const ZugRec* o, int k, int dx, int dy) {
  const ZugCell* oc = ZugCells(o);
  int n = (int)o->cellCount;
  if (k == 0 && dx + o->dirX == 0 && dy + o->dirY == 0) return 1;
  if (k == n - 1) {
    // The way from that entry back towards the head (a one-cell train's own way): a train running that way
    // meets the tail from behind. On a curve that way turns within the tail cell, so a train coming from the
    // cell behind the tail (the extra entry's) meets it from behind too.
    int bx = k ? (int)oc[k - 1].x - (int)oc[k].x : o->dirX, by = k ? (int)oc[k - 1].y - (int)oc[k].y : o->dirY;
    const bool behind = (int)oc[n].x + dx == (int)oc[k].x && (int)oc[n].y + dy == (int)oc[k].y && oc[n].z == oc[k].z;
    return ((bx == dx && by == dy) || behind) && oc[n].saved == CC_EMPTY ? 2 : 0;
  }
  if (k == n) return oc[n].saved != CC_EMPTY ? 3 : 0;
  return 0;
}

namespace {

/** The cell step met another train at its entry k: what becomes of this step. */
int MeetZug(ZugRec* t, ZugRec* o, int k, int hx, int hy, int hz) {
  bool facing = t->dirX + o->dirX == 0 && t->dirY + o->dirY == 0;
  if (o->flags & ZF_HALTED) {
    ZugEvent(12, hx, hy, hz, t, 0);
    return ADV_WAIT;
  }
  if (o->flags & ZF_COUPLE_WAIT) {
    if (!ZugCoupleHit(o, k, t->dirX, t->dirY)) {
      // It cannot be coupled from this side: the event says why this train stands.
      ZugEvent(20, hx, hy, hz, t, 0);
      return ADV_WAIT;
    }
    int r = CoupleZug(o, t, k == 0 && facing ? 1 : 0);
    if (r == 0) return ADV_MERGED;
    int ev = r == 2 ? 16 : r == 3 ? 18 : r == 4 ? 19 : (r >= 8 && r <= 10) ? 25 : 20;
    ZugEvent(ev, hx, hy, hz, t, 0);
    return ADV_WAIT;
  }
  if (JoinStopQueue(t, o, k) == 1) return ADV_HANDLED;
  if (k == 0 && facing) ZugEvent(7, hx, hy, hz, t, 0);
  return ADV_WAIT;
}

}  // namespace

int AdvanceZugHead(ZugRec* t, ZugCell* out) {
  ZugCell* c = ZugCells(t);
  if ((t->flags & ZF_DEPARTING) && !LeaveDepotTrack(t)) return ADV_WAIT;
  const int hx = (int)c[0].x, hy = (int)c[0].y, hz = c[0].z;
  int x = hx + t->dirX, y = hy + t->dirY, z = t->dirZ == -1 ? hz - 1 : hz;
  int dir = DirIndex(t->dirX, t->dirY);
  uint32_t bits = t->trackSystems;
  out->x = (uint32_t)x;
  out->y = (uint32_t)y;
  out->z = z;
  out->mark = 0;
  out->saved = CC_EMPTY;
  out->cellPtr = GetNetzPtr(x, y, z);
  uint32_t cc = out->cellPtr ? *out->cellPtr : CC_EMPTY;

  if (IsMarker(cc)) {
    // A ramp up under a train on it: the walk climbs through it.
    int k = 0;
    ZugRec* o = ZugHoldingCell(x, y, z, (uint16_t)cc, &k);
    int b = 0;
    if (o && (LookupStep(dir, ZugCells(o)[k].saved, bits, nullptr, &b), b == SB_RAMP_UP)) cc = ZugCells(o)[k].saved;
  }
  int d = STEP_NONE, flag = 0, beh = 0;
  if (cc < CC_FLAG_LIMIT) {
    d = LookupStep(dir, cc, bits, &flag, &beh);
    if (d == STEP_NONE && beh == SB_PLAIN) {
      ZugEvent(6, x, y, z, t, 0);
      return ADV_WAIT;
    }
    if (beh == SB_RAMP_UP) {
      if (z >= 0) {
        ZugEvent(5, x, y, z, t, 0);
        return ADV_WAIT;
      }
      z++;
      out->z = z;
      out->cellPtr = GetNetzPtr(x, y, z);
      cc = out->cellPtr ? *out->cellPtr : CC_EMPTY;
      if (cc < CC_FLAG_LIMIT) {
        int f2 = 0, b2 = 0;
        int d2 = LookupStep(dir, cc, bits, &f2, &b2);
        if (b2 != SB_RAMP_TOP || d2 != d || f2 != flag) {
          ZugEvent(3, x, y, z, t, 0);
          return ADV_WAIT;
        }
        beh = SB_PLAIN;
      }
    }
  }
  if (cc >= CC_FLAG_LIMIT) {
    t->flags &= ~ZF_RESERVED;
    if (!IsMarker(cc)) {
      ZugEvent(6, x, y, z, t, 0);
      return ADV_WAIT;
    }
    int k = 0;
    ZugRec* o = ZugHoldingCell(x, y, z, (uint16_t)cc, &k);
    if (!o || o == t) return ADV_WAIT;
    return MeetZug(t, o, k, hx, hy, hz);
  }
  if (cc & CC_FLAG) {
    if (!(t->flags & ZF_RESERVED)) return ADV_WAIT;  // another train's way
    if (t->reservedAhead < 2) {
      if (d == STEP_NONE) return ADV_WAIT;
      t->flags &= ~ZF_RESERVED;
      *out->cellPtr = (CellCode)(cc & ~CC_FLAG);
      if (GetSimDisplay()) ZugRedraw(x, y, z, 2);
    }
  } else {
    t->flags &= ~ZF_RESERVED;
  }
  out->saved = cc & ~(uint32_t)CC_FLAG;

  if (Followed(t) && (GetFollowOpt() & FOLLOW_INFO) && beh != SB_SIGNAL_FACING && gInfo && GetInfoLen(x, y, z) > 0)
    gInfo(x, y, z);
  if (DiagCrossBlocked(hx, y, x, t, z - hz, y - hy, x - hx, hz, hy)) return ADV_WAIT;
  if (flag && !(t->flags & (ZF_RESERVED | ZF_MANUAL)) && !(t->attrs & 8) && !ZugLookAhead(t, 1)) return ADV_WAIT;
  // The train's own dz changes only once the step is made: a step that ends early leaves the head where it
  // was, still pointing down a ramp, and what the cell asks meanwhile (a Dwx point renewing the reservation,
  // a split or a turn) walks from the head on the right level.
  int dz = 0;

  switch (beh) {
    case SB_SOUND: ZugSoundPoint(t, x, y, z); break;
    case SB_RAMP_DOWN:
      if (z < -3) {
        ZugEvent(5, x, y, z, t, 0);
        return ADV_WAIT;
      }
      if (!RampBelowFits(x, y, z, dir, d, bits)) {
        ZugEvent(4, x, y, z, t, 0);
        return ADV_WAIT;
      }
      dz = -1;
      break;
    case SB_RAMP_TOP:
    case SB_RAMP_UP: d = STEP_NONE; break;
    default: {
      int r = ZugCellAction(t, x, y, z, beh, &d, &out->mark);
      if (r >= 0) return r;
      break;
    }
  }

  int r;
  if (d >= 0 && d < 8) {
    t->dirX = kDirDx[d];
    t->dirY = kDirDy[d];
    r = d < 4 ? ADV_ORTHO : ADV_DIAG;
  } else if (d == STEP_KEEP) {
    r = (t->dirX && t->dirY) ? ADV_DIAG_KEEP : ADV_ORTHO_KEEP;
  } else {
    ZugEvent(6, x, y, z, t, 0);
    return ADV_WAIT;
  }
  t->dirZ = dz;
  return r;
}

void ZugCellStep(ZugRec* t) {
  struct Kept {
    int x, y, z;
    uint32_t dir, home, cur, number, flags, kind, category, speed, limit, fzgFlags, length, count, attrs;
  } kept{};
  bool log = IsLogFileOpen() != 0;
  if (log) {
    const ZugCell& h = ZugCells(t)[0];
    kept = Kept{(int)h.x, (int)h.y, h.z, DirBit(t->dirX, t->dirY), t->homeLine, t->curLine, t->number, t->flags,
                t->kind, t->category, t->speed, t->placeLimit, t->vehicles[0].flags, t->length, t->vehicleCount,
                t->attrs};
  }
  ZugCell nc{};
  int r = AdvanceZugHead(t, &nc);
  if (r == ADV_WAIT) {
    t->speed = 0;
    t->stepPeriod = 0;
    if (t->flags & (ZF_DEPARTING | ZF_BLOCKED)) {
      if (t->maxWait > 0 && ++t->waited == t->maxWait) {
        const ZugCell& h = ZugCells(t)[0];
        ZugEvent(17, (int)h.x, (int)h.y, h.z, t, t->waited);
      }
    } else {
      UnlinkRunList(t);
      t->flags |= ZF_BLOCKED;
      AddZugBucket(t);
      t->waited = 0;
      if (Followed(t)) MarkFollowUpdate();
    }
    return;
  }
  if (r == ADV_DEPOT || r == ADV_HANDLED) return;
  if (log)
    LogZugMove(kept.x, kept.y, kept.z, (int)nc.x, (int)nc.y, nc.z, kept.dir, kept.home, kept.cur, kept.number,
               kept.flags, kept.kind, kept.category, kept.speed, kept.limit, kept.fzgFlags, kept.length, kept.count,
               kept.attrs);
  if (r == ADV_MERGED) return;

  if (t->flags & ZF_BLOCKED) {
    UnlinkZugBucket(t);
    PushRunList(t);
  }
  if ((t->flags & ZF_RESERVED) && t->reservedAhead > 0) t->reservedAhead--;
  t->tickDecrement = r < ADV_DIAG_KEEP ? 10 : 7;
  if (nc.saved != CC_EMPTY && nc.cellPtr) {
    *nc.cellPtr = t->marker;
    if (gAnimOn) gAnimOn((int)nc.x, (int)nc.y, nc.z);
  }
  ZugCell* c = ZugCells(t);
  uint32_t n = t->cellCount;
  // The extra cell is free by now; should it not be, it is given back rather than left stamped.
  if (c[n].saved != CC_EMPTY) GiveBackCell(t, c[n]);
  uint8_t keepMark = n >= 1 && c[n - 1].mark == 2 ? 2 : c[n].mark;
  if (n >= 1) c[n] = c[n - 1];
  c[n].mark = keepMark;
  for (uint32_t i = n - 1; i >= 1 && i < n; i--) c[i] = c[i - 1];
  c[0] = nc;
  ZugCellsChanged();
  // The tail gives this cell back within the next sub-steps: it is fetched now.
  if (c[n].cellPtr) __builtin_prefetch(c[n].cellPtr, 1);
  t->subPos = 28;
  FreeExtraCell(t);
  RedrawZug(t, 1);
  FireZugSignalMarks(t, 0);
  if (Followed(t)) {
    MarkFollowUpdate();
    ZugCountFollowStep(r >= ADV_DIAG_KEEP);
  }
}

void ZugSubStep(ZugRec* t) {
  FreeExtraCell(t);
  bool redraw = true;
  if (t->subPos == 0) {
    int b = 0;
    LookupStep(DirIndex(t->dirX, t->dirY), ZugCells(t)[0].saved, t->trackSystems, nullptr, &b);
    if (b == SB_STOP_A || b == SB_STOP_B) ZugStopCheck(t);
    else if ((b == SB_TP_A || b == SB_TP_B) && t->kind != 3 && ZugTpCheck(t)) redraw = false;
    // The next step is a cell step. It reads the raster cell the head enters and often gives back the one
    // the tail leaves: both lie far apart and have mostly left the caches since a train last touched them,
    // so they are fetched now. (Written out here: a function doing no more than this would be dropped by
    // the compiler as having no effect.)
    const ZugCell* c = ZugCells(t);
    if (t->dirZ == 0) __builtin_prefetch(NetzPtrInTile(c[0].cellPtr, (int)c[0].x, (int)c[0].y, t->dirX, t->dirY));
    if (t->cellCount >= 1 && c[t->cellCount - 1].cellPtr) __builtin_prefetch(c[t->cellCount - 1].cellPtr, 1);
  }
  if (redraw) RedrawZug(t, 0);
  if (Followed(t) && ZugFollowSmooth()) MarkFollowUpdate();
}

//--- Old layouts

int WalkToRamp(RampWalk* pos, int) {
  int x = pos->x, y = pos->y;
  if (ZugElevClass(x, y, 0) <= 0) return 11;
  uint32_t start = GetNetzChecked(x, y, 0);
  if (IsMarker(start)) start = ZugCellUnder(x, y, 0, start);
  start &= ~(uint32_t)CC_FLAG;
  uint32_t bits = start < 0x1C00 ? 1 : start < 0x2000 ? 2 : 4;
  int dir = DirIndex(pos->dx, pos->dy);
  if (dir < 0) return 12;
  for (int steps = 1;; steps++) {
    x += pos->dx;
    y += pos->dy;
    if (x < 0 || y < 0 || x > NETZ_XY_MAX || y > NETZ_XY_MAX) return 12;
    uint32_t raw = GetNetzChecked(x, y, 0);
    bool held = IsMarker(raw);
    uint32_t c = held ? ZugCellUnder(x, y, 0, raw) : raw;
    if (c >= CC_FLAG_LIMIT) continue;
    uint32_t p = c & ~(uint32_t)CC_FLAG, k = p & CC_KIND_MASK;
    bool ramp = (k >= 208 && k <= 210) || (k >= 216 && k <= 255);
    bool system = bits == 4 ? (p >= 0x2000 && p <= 0x31FF) : bits == 2 ? (p >= 0x1C00 && p <= 0x1FFF) : p < 0x1800;
    if (!ramp || !system) continue;
    int b = 0;
    LookupStep(dir, c, bits, nullptr, &b);
    if (b == SB_RAMP_TOP) {
      pos->x = x;
      pos->y = y;
      pos->steps = steps;
      return (held || (c & CC_FLAG)) ? 1 : 0;
    }
    if (b == SB_RAMP_DOWN) return 21;
  }
}

int FindTunnelEnd(int* x, int* y, int* z, uint32_t bits) {
  RampWalk w{*x, *y, DirDx(bits), DirDy(bits), 0};
  int r = WalkToRamp(&w, 0);
  *x = w.x;
  *y = w.y;
  *z = w.steps;
  return r;
}

//--- Speed and the per-tick step

void SetZugSpeedConst(uint32_t k) { gSpeedConst = k ? k : 1; }
uint32_t GetZugSpeedConst() { return gSpeedConst; }

void CalcZugTarget(ZugRec* t) {
  uint32_t g = t->maxSpeed;
  for (uint32_t lim : {t->placeLimit, t->signalLimit, t->signalLimit2})
    if (lim && lim <= g) g = lim;
  t->targetSpeed = g;
  if (Followed(t)) MarkFollowUpdate();
}

void StepZugList(ZugRec* first) {
  RefreshZugPtrs();
  const uint32_t k = gSpeedConst;
  // Trains are separate blocks, and a walk along their links waits for each one: the records a few places
  // ahead are fetched from the list's array while this one is worked.
  const int AHEAD = 8;
  int count = 0, at = 0;
  ZugRec* const* ahead = GetRunAhead(&count);
  for (ZugRec* t = first; t; at++) {
    // The step may take t, or the train after it, out of the list: the list keeps the cursor valid.
    SetZugWalkNext(t->stateNext);
    if (at + AHEAD < count) {
      __builtin_prefetch(ahead[at + AHEAD]);
      __builtin_prefetch(&ahead[at + AHEAD]->speed);
    }
    int32_t c = (int32_t)t->speed, g = (int32_t)t->targetSpeed;
    if (c != g) {
      if (c < g) {
        c = t->accelStep ? c + (int32_t)t->accelStep : g;
        if (c > g) c = g;
      } else {
        c = t->brakeStep ? c - (int32_t)t->brakeStep : g;
        if (c < g) c = g;
      }
      if (c != 0) {
        uint32_t p = k / (uint32_t)c;
        t->stepCountdown = t->stepCountdown - (int32_t)t->stepPeriod + (int32_t)p;
        t->stepPeriod = p;
      }
      t->speed = (uint32_t)c;
    }
    t->stepCountdown -= (int32_t)t->tickDecrement;
    if (t->stepCountdown <= 0) {
      t->stepCountdown += (int32_t)t->stepPeriod;
      if (t->subPos != 0) {
        t->subPos -= 4;
        ZugSubStep(t);
      } else {
        ZugCellStep(t);
      }
    }
    t = GetZugWalkNext();
  }
  SetZugWalkNext(nullptr);
}
