/** @file zugres.cpp Look-ahead and route reservation of trains, and the diagonal-crossing test. */
#include "sim/zugres.h"

#include <vector>

#include "network/lincond.h"
#include "network/netz.h"
#include "network/sig.h"
#include "network/wei.h"
#include "objects/tp.h"
#include "sim/zug.h"
#include "sim/zugstep.h"

namespace {

// Switch query modes: 1 a look-ahead preview, 2 reserving and walks over reserved cells, 0 release.
enum { WQ_RELEASE = 0, WQ_PREVIEW = 1, WQ_RESERVE = 2 };

bool IsMarker(uint32_t c) { return c >= CC_ZUG_FIRST && c <= CC_ZUG_LAST; }
bool IsReserved(uint32_t c) { return c < CC_FLAG_LIMIT && (c & CC_FLAG); }

/** A walk along a train's way: position, direction index and the pending level change. */
struct Walk {
  int x, y, z, dir, dz;
};

Walk FromHead(const ZugRec* t) {
  const ZugCell& h = ZugCells(t)[0];
  return Walk{(int)h.x, (int)h.y, h.z, DirIndex(t->dirX, t->dirY), t->dirZ};
}

void Advance(Walk& w) {
  w.x += kDirDx[w.dir];
  w.y += kDirDy[w.dir];
  if (w.dz == -1) w.z--;
  w.dz = 0;
}

void RedrawPlan(int x, int y, int z) {
  if (GetSimDisplay()) ZugRedraw(x, y, z, 2);
}

/** The leaving direction a switch gives (its answer through `DirBitToIndex`), *held when its signal holds it. */
int AskSwitch(const ZugRec* t, const Walk& w, int b, int mode, bool* held = nullptr) {
  WeiTrain wt;
  ZugWeiTrain(t, &wt);
  uint32_t r = b == SB_FACING ? WeiQueryExit(&wt, w.x, w.y, w.z, mode)
                              : DkwQueryExit(&wt, w.x, w.y, w.z, mode, 1u << w.dir);
  uint32_t d = DirBitToIndex(r);
  if (held) *held = (d & 0x40000000u) != 0;
  return (d & 0x80000000u) ? STEP_NONE : (int)(d & 0xFF);
}

/**
 * Climbs a ramp up met at the walk's cell: the cell above must be its upper end for the same way. true and
 * the walk one level up (with code and lookup of the upper cell), or false.
 */
bool Climb(Walk& w, uint32_t bits, int d, int flag, uint32_t* code) {
  if (w.z >= 0) return false;
  uint32_t c = GetNetzChecked(w.x, w.y, w.z + 1);
  *code = c;
  if (c >= CC_FLAG_LIMIT) return false;
  int f2 = 0, b2 = 0;
  int d2 = LookupStep(w.dir, c, bits, &f2, &b2);
  if (b2 != SB_RAMP_TOP || d2 != d || f2 != flag) return false;
  w.z++;
  return true;
}

/** Sets the walk's direction from a leaving direction; false for none. */
bool Turn(Walk& w, int d) {
  if (d >= 0 && d < 8) w.dir = d;
  else if (d != STEP_KEEP) return false;
  return true;
}

/**
 * Walks the reserved cells ahead of the train (at most n), as the release walk goes: fn(x, y, z, code)
 * for each; fn returning true ends the walk. The number of cells visited.
 */
template <class F>
int WalkReserved(const ZugRec* t, int n, int mode, F fn) {
  Walk w = FromHead(t);
  if (w.dir < 0) return 0;
  int seen = 0;
  while (seen < n) {
    Advance(w);
    uint32_t c = GetNetzChecked(w.x, w.y, w.z);
    int d = STEP_NONE, flag = 0, b = 0;
    if (c < CC_FLAG_LIMIT) {
      d = LookupStep(w.dir, c, t->trackSystems, &flag, &b);
      if (b == SB_RAMP_UP) {
        if (!Climb(w, t->trackSystems, d, flag, &c)) break;
        b = SB_PLAIN;
      }
    }
    if (!IsReserved(c)) break;
    seen++;
    if (fn(w.x, w.y, w.z, c)) break;
    if (b == 1 || b == SB_SIGNAL || b == SB_DEPOT || b == SB_RP || b == SB_SIGNAL_FACING || b == SB_SIGNAL_SPEED)
      break;
    if (b == SB_FACING || b == SB_DKW) d = AskSwitch(t, w, b, mode);
    else if (b == SB_RAMP_DOWN) {
      if (w.z < -3) break;
      w.dz = -1;
    } else if (b == SB_RAMP_TOP) break;
    if (!Turn(w, d)) break;
  }
  return seen;
}

bool ReservesCell(const ZugRec* t, int x, int y, int z) {
  if (!(t->flags & ZF_RESERVED)) return false;
  bool hit = false;
  WalkReserved(t, (int)t->reservedAhead, WQ_RESERVE, [&](int cx, int cy, int cz, uint32_t) {
    hit = cx == x && cy == y && cz == z;
    return hit;
  });
  return hit;
}

/** A cell this train reserved in the current call, to be given back when the call fails. */
struct Reserved {
  int x, y, z, dir, b;
};

}  // namespace

int ReserveAhead(ZugRec* t, int n, int* reserved) {
  // Cells reserved by this call; a conflict gives back exactly these (reused to keep the step allocation-free).
  static std::vector<Reserved> mine;
  mine.clear();
  Walk w = FromHead(t);
  const uint32_t bits = t->trackSystems;
  bool ok = w.dir >= 0;
  while (ok && n > 0) {
    Advance(w);
    uint32_t c = GetNetzChecked(w.x, w.y, w.z);
    if (c & CC_FLAG) {
      ok = false;
      break;
    }
    int flag = 0, b = 0;
    int d = LookupStep(w.dir, c, bits, &flag, &b);
    if (b == SB_RAMP_UP) {
      if (!Climb(w, bits, d, flag, &c)) {
        ok = false;
        break;
      }
      b = SB_PLAIN;  // climbed: the upper end is run as plain track
    }
    c = GetNetzChecked(w.x, w.y, w.z);
    if (c >= CC_FLAG_LIMIT || (c & CC_FLAG) || !SetNetz(w.x, w.y, w.z, (CellCode)(c | CC_FLAG))) {
      ok = false;
      break;
    }
    mine.push_back(Reserved{w.x, w.y, w.z, w.dir, b});
    RedrawPlan(w.x, w.y, w.z);
    int mode = n == 1 ? WQ_RELEASE : WQ_RESERVE;
    if (b == SB_FACING || b == SB_DKW) d = AskSwitch(t, w, b, mode);
    else if (b == SB_SIGNAL || b == SB_DEPOT || b == SB_RP || b == SB_SIGNAL_FACING || b == SB_SIGNAL_SPEED) break;
    else if (b == SB_RAMP_DOWN) {
      if (w.z < -3) {
        ok = false;
        break;
      }
      w.dz = -1;
    } else if (b == SB_RAMP_TOP) d = STEP_NONE;
    if (!Turn(w, d)) {
      ok = false;
      break;
    }
    n--;
  }
  if (!ok) {
    for (const Reserved& r : mine) {
      CellCode c = GetNetzChecked(r.x, r.y, r.z);
      if (IsReserved(c)) SetNetz(r.x, r.y, r.z, (CellCode)(c & ~CC_FLAG));
      RedrawPlan(r.x, r.y, r.z);
      if (r.b == SB_FACING || r.b == SB_DKW) AskSwitch(t, Walk{r.x, r.y, r.z, r.dir, 0}, r.b, WQ_RELEASE);
    }
    mine.clear();
  }
  if (reserved) *reserved = (int)mine.size();
  return ok ? 1 : 0;
}

void ZugFreeAhead(ZugRec* t, int n) {
  WalkReserved(t, n, WQ_RELEASE, [](int x, int y, int z, uint32_t c) {
    SetNetz(x, y, z, (CellCode)(c & ~CC_FLAG));
    RedrawPlan(x, y, z);
    return false;
  });
}

int ZugLookAhead(ZugRec* t, int atPoint) {
  Walk w = FromHead(t);
  if (w.dir < 0) return 0;
  const uint32_t bits = t->trackSystems;
  int a = 0, r = 0;
  for (;;) {
    if (a >= (int)t->cellCount) {
      if (r < 2) return 1;
      if (!ReserveAhead(t, r)) return 0;
      t->flags |= ZF_RESERVED;
      t->reservedAhead = (uint32_t)r;
      return 1;
    }
    const int px = w.x, py = w.y, pz = w.z;
    Advance(w);
    uint32_t c = GetNetzChecked(w.x, w.y, w.z);
    if (IsMarker(c)) {
      // Only a train waiting to be coupled may stand in the way, and only where it can be coupled.
      int k = 0;
      ZugRec* o = ZugHoldingCell(w.x, w.y, w.z, (uint16_t)c, &k);
      if (!o || !(o->flags & ZF_COUPLE_WAIT)) return 0;
      return ZugCoupleHit(o, k, kDirDx[w.dir], kDirDy[w.dir]) ? 1 : 0;
    }
    if (c >= 0x3908 && c <= 0x7907) return 0;
    int flag = 0, b = 0;
    int d = LookupStep(w.dir, c, bits, &flag, &b);
    if (b == SB_RAMP_UP) {
      if (w.z >= 0) {
        ZugEvent(5, w.x, w.y, w.z, t, 0);
        return 0;
      }
      uint32_t up = CC_EMPTY;
      if (!Climb(w, bits, d, flag, &up)) {
        if (!IsMarker(up)) ZugEvent(3, w.x, w.y, w.z + 1, t, 0);
        return 0;
      }
      b = SB_PLAIN;
    }
    if (DiagCrossBlocked(px, w.y, w.x, t, w.z - pz, w.y - py, w.x - px, pz, py)) return 0;
    if (flag) a = -1;
    switch (b) {
      case SB_PLAIN: case SB_TRAIL: case SB_TRAIL_PLAIN: case SB_STOP_A: case SB_STOP_B: case SB_SIGNAL_BACK:
      case SB_SOUND: case SB_SLOW: case SB_DWX: case SB_SIGNAL_END: case SB_SIGNAL_START: break;
      case SB_FACING:
      case SB_DKW: {
        bool held = false;
        d = AskSwitch(t, w, b, WQ_PREVIEW, &held);
        if (held) {
          if (d == STEP_NONE) return 0;
          a = ZUG_LOOKAHEAD_MAX;
        }
        break;
      }
      case SB_TP_A:
      case SB_TP_B: {
        // Only asked: the condition's actions land in copies.
        uint32_t lin = t->curLine, number = t->number, stA = t->flags, stB = t->attrs, kind = t->kind,
                 cat = t->category, fzg = t->vehicles[0].flags, len = t->length, count = t->vehicleCount;
        LinCondVals v{&lin, &number, &stA, &stB, &kind, &cat, &fzg, &len, &count};
        TpZugIn in{1u << w.dir, &v};
        uint32_t moment = 0, side = 0;
        int32_t speed = -1;
        int ans = CheckTpForZug(w.x, w.y, w.z, &moment, 1, &in, &side, &speed) & 0x0F;
        if (ans != 0 && ans != 1) a = ZUG_LOOKAHEAD_MAX;
        break;
      }
      case SB_SIGNAL: case SB_DEPOT: case SB_SIGNAL_SPEED: a = ZUG_LOOKAHEAD_MAX; break;
      case SB_BUFFER:
        if (!atPoint) return 0;
        break;
      case SB_RAMP_DOWN: {
        if (w.z < -3) {
          ZugEvent(5, w.x, w.y, w.z, t, 0);
          return 0;
        }
        int back = (d >= 0 && d < 8) ? (d ^ 1) : (w.dir ^ 1);
        int b2 = 0;
        int d2 = LookupStep(back, GetNetzChecked(w.x, w.y, w.z - 1), bits, nullptr, &b2);
        int out = (d2 >= 0 && d2 < 8) ? d2 : (d2 == STEP_KEEP ? back : -1);
        if (b2 != SB_RAMP_UP || out < 0 || (out ^ 1) != w.dir) {
          ZugEvent(4, w.x, w.y, w.z, t, 0);
          return 0;
        }
        w.dz = -1;
        break;
      }
      case SB_RAMP_TOP: case SB_RAMP_UP: d = STEP_NONE; break;
      case SB_RP:
        a = ZUG_LOOKAHEAD_MAX;
        r--;  // the Rp cell itself is not reserved
        break;
      case SB_SIGNAL_FACING: {
        SigZugIn in;
        ZugSigIn(t, &in);
        int32_t extra = 0;
        uint32_t fl = 0;
        int s = SigElemTrainCheck(w.x, w.y, w.z, &in, &extra, &fl);
        if (s != 1 && s != 2) return 0;
        a = ZUG_LOOKAHEAD_MAX;
        break;
      }
      default: return 0;
    }
    if (!Turn(w, d)) {
      ZugEvent(6, w.x, w.y, w.z, t, 0);
      return 0;
    }
    a++;
    r++;
    if (r > ZUG_LOOKAHEAD_MAX) {
      // A closed loop without a stopping cell: silent for a hundred tries, then one event.
      if (t->loopCount < 100) {
        t->loopCount++;
      } else {
        const ZugCell& h = ZugCells(t)[0];
        ZugEvent(11, (int)h.x, (int)h.y, h.z, t, 0);
        t->loopCount = 0;
      }
      return 0;
    }
  }
}

int ZugAheadInBox(ZugRec* t, int x1, int y1, int z1, int x2, int y2, int z2) {
  // The head counts as a cell seen: a train whose head lies in the box and whose reservation holds no cell (its flag
  // set, nothing reserved yet) lies wholly inside (0), as the head and all its reserved cells do; a block operation
  // then drops the empty reservation with the rest instead of keeping a flag for cells that are about to change.
  auto inBox = [&](int x, int y, int z) {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2 && z >= z1 && z <= z2;
  };
  const ZugCell& h = ZugCells(t)[0];
  bool in = inBox((int)h.x, (int)h.y, h.z), out = !in;
  bool mixed = false;
  WalkReserved(t, (int)t->reservedAhead, WQ_RESERVE, [&](int x, int y, int z, uint32_t) {
    if (inBox(x, y, z)) in = true;
    else out = true;
    mixed = in && out;
    return mixed;
  });
  if (mixed) return 2;
  return in ? 0 : 1;
}

int ZugFreeAheadInBlock(int x1, int y1, int z1, int x2, int y2, int z2, int inside) {
  int released = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (!(t->flags & ZF_RESERVED)) continue;
    int a = ZugAheadInBox(t, x1, y1, z1, x2, y2, z2);
    if (a == 2 || (inside && a == 0)) {
      ZugDropReserve(t);
      released = 1;
    }
  }
  return released;
}

namespace {

/**
 * Whether bit 0x2000 of a code read after an old file's load is the end mark of a stored reservation. Such a file
 * holds no graphic symbols: its codes from 0x2000 up are codes below it with that flag. Its reading turned the flag
 * on kinds 224..239 into the reservation bit, and made symbols of those kinds out of special symbols with the bit
 * in their own code: on those kinds only a reserved code still carries a mark.
 */
bool IsOldEndMark(uint32_t c) {
  if (!(c & 0x2000)) return false;
  const uint32_t kind = c & 0x1FF;
  return (c & CC_FLAG) || kind < 224 || kind > 239;
}

}  // namespace

void RestoreZugReserve(ZugRec* t) {
  if (!(t->flags & ZF_RESERVED)) return;
  Walk w = FromHead(t);
  uint32_t count = 0;
  while (w.dir >= 0 && count < (uint32_t)ZUG_LOOKAHEAD_MAX) {
    Advance(w);
    uint32_t c = GetNetzChecked(w.x, w.y, w.z);
    if (c >= CC_FLAG_LIMIT) break;
    if (IsOldEndMark(c)) {
      // The end mark of a stored reservation becomes the reservation bit again.
      SetNetz(w.x, w.y, w.z, (CellCode)((c & ~0x2000u) | CC_FLAG));
      count++;
      break;
    }
    if (!(c & CC_FLAG)) break;
    count++;
    int flag = 0, b = 0;
    int d = LookupStep(w.dir, c, t->trackSystems, &flag, &b);
    if (b == SB_FACING || b == SB_DKW) d = AskSwitch(t, w, b, WQ_RESERVE);
    else if (b == SB_RAMP_DOWN) w.dz = -1;
    if (!Turn(w, d)) break;
  }
  t->reservedAhead = count;
  if (!count) t->flags &= ~ZF_RESERVED;
}

ZugRec* FindReservingZug(int x1, int y1, int z1, int z2, int y2, int x2) {
  ZugRec* first = nullptr;
  int firstCell = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (!(t->flags & ZF_RESERVED)) continue;
    ZugRec* found = nullptr;
    bool done = false;
    WalkReserved(t, (int)t->reservedAhead, WQ_RESERVE, [&](int x, int y, int z, uint32_t) {
      int cell = (x == x1 && y == y1 && z == z1) ? 1 : (x2 != -1 && x == x2 && y == y2 && z == z2) ? 2 : 0;
      if (!cell) return false;
      if (x2 == -1) {
        found = t;
        return done = true;
      }
      if (!first) {
        first = t;
        firstCell = cell;
        return false;
      }
      if (cell == firstCell) return false;
      found = first == t ? t : nullptr;
      return done = true;
    });
    if (done) return found;
  }
  return nullptr;
}

ZugRec* ZugReservingCell(int x, int y, int z) { return FindReservingZug(x, y, z, 0, 0, -1); }

void ZugDropReserve(ZugRec* t) {
  if (!(t->flags & ZF_RESERVED)) return;
  ZugFreeAhead(t, (int)t->reservedAhead);
  t->flags &= ~ZF_RESERVED;
}

// Renewed unless the train runs without reservations (attribute 8), whatever its other attributes: a train
// left without the reservation it was given would run into the way of others.
void RenewZugAhead(ZugRec* t, int mode) {
  if (!(t->attrs & 8)) ZugLookAhead(t, mode);
}

int DiagCrossBlocked(int px, int ny, int nx, ZugRec* t, int dz, int dy, int dx, int z, int py) {
  if (!dx || !dy || dz) return 0;
  uint32_t ca = GetNetzChecked(px, ny, z), cb = GetNetzChecked(nx, py, z);
  int ia = -1, ib = -1;
  ZugRec* ta = IsMarker(ca) ? ZugHoldingCell(px, ny, z, (uint16_t)ca, &ia) : nullptr;
  ZugRec* tb = IsMarker(cb) ? ZugHoldingCell(nx, py, z, (uint16_t)cb, &ib) : nullptr;
  bool ra = !ta && IsReserved(ca), rb = !tb && IsReserved(cb);
  if (ta == t) ta = nullptr;  // the train's own cells never block it
  if (tb == t) tb = nullptr;
  if (!ta && !ra) return 0;
  if (!ta) {
    if (tb && ib == 0 && ReservesCell(tb, px, ny, z)) return 1;
    if (rb) {
      ZugRec* r = FindReservingZug(px, ny, z, z, py, nx);
      if (r && r != t) return 1;  // the train's own reservation over both corners is its own way
    }
    return 0;
  }
  if (tb) {
    if (tb != ta) return 0;
    // A bridge: both cells carry the way across the diagonal one level up.
    int ddx = nx - px, ddy = py - ny;
    int across = DirIndex(ddx, ddy);
    if (across >= 0 && ZugElevClass(px, ny, z) > 0 && ZugElevClass(nx, py, z) > 0) {
      int b1 = 0, b2 = 0;
      int d1 = LookupStep(across, ZugCells(ta)[ia].saved, ta->trackSystems, nullptr, &b1);
      int d2 = LookupStep(across, ZugCells(ta)[ib].saved, ta->trackSystems, nullptr, &b2);
      if (d1 == STEP_KEEP && b1 == SB_RAMP_DOWN && d2 == STEP_KEEP && b2 == SB_RAMP_DOWN) return 0;
    }
    if (ta->flags & ZF_HALTED) {
      const ZugCell& h = ZugCells(t)[0];
      ZugEvent(12, (int)h.x, (int)h.y, h.z, t, 0);
    }
    return 1;
  }
  if (rb) return (ia == 0 && ReservesCell(ta, nx, py, z)) ? 1 : 0;
  return 0;
}
