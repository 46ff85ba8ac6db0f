/** @file zugstat.cpp Train statistics and upkeep: counts for other modules, depot-track upkeep, sounds, periods and block steps. */
#include "sim/zugstat.h"

#include <vector>

#include "network/weekwin.h"
#include "network/dep.h"
#include "network/netz.h"
#include "objects/sound.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugres.h"
#include "sim/zugstep.h"
#include "sim/zugact.h"
#include "network/sig.h"
#include "network/stretchpos.h"

namespace {

const uint32_t kPlaceholderId = 0x40000000u;
const uint32_t kPlaceholderFlag = 0x1000;
const uint16_t kTrackMask = 0x7FFF;  // bit 15 of a timetable track word is the entry's own flag

bool InDepot(const ZugRec* t) { return (t->flags & ZF_IN_DEPOT) != 0; }
bool Unstamped(const ZugRec* t) { return (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) != 0; }

bool HeadAt(const ZugRec* t, int x, int y, int z) {
  const ZugCell& h = ZugCells(t)[0];
  return (int)h.x == x && (int)h.y == y && h.z == z;
}

bool HeadInBox(const ZugRec* t, int x1, int y1, int z1, int x2, int y2, int z2) {
  const ZugCell& h = ZugCells(t)[0];
  return (int)h.x >= x1 && (int)h.x <= x2 && (int)h.y >= y1 && (int)h.y <= y2 && h.z >= z1 && h.z <= z2;
}

/** Timetable entries (times, depots, tracks) naming the depot (and the track when given) on the selected days. */
uint32_t CountTimed(const WeekTime* times, const uint16_t* depots, const uint16_t* tracks, int depot, int track,
                    int days) {
  uint32_t n = 0;
  for (int i = 0; i < 6; i++) {
    if (!times[i] || depots[i] != depot || (track && (tracks[i] & kTrackMask) != track)) continue;
    for (int d = 0; d < 7; d++)
      if ((days >> d & 1) && (times[i] >> (24 + d) & 1)) n++;
  }
  return n;
}

void RenumberTimed(uint16_t* depots, uint16_t* tracks, int depot, int oldTrack, int newTrack) {
  for (int i = 0; i < 6; i++)
    if (depots[i] == depot && (tracks[i] & kTrackMask) == oldTrack)
      tracks[i] = (uint16_t)((tracks[i] & ~kTrackMask) | (newTrack & kTrackMask));
}

}  // namespace

//--- Counts

int CountFzgUse(uint32_t id) {
  if (id & kPlaceholderId) return CountFzgLenUse((int)(id & 0x3FFFFFFFu));
  int n = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next)
    for (uint32_t i = 0; i < t->vehicleCount; i++)
      if (t->vehicles[i].id == id && !(t->vehicles[i].flags & kPlaceholderFlag)) n++;
  return n;
}

int CountFzgLenUse(int length) {
  int n = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next)
    for (uint32_t i = 0; i < t->vehicleCount; i++) {
      const ZugFzg& f = t->vehicles[i];
      if (length != -1 && f.length != (uint32_t)length) continue;
      if ((f.flags & kPlaceholderFlag) || ZugFzgLen(f.id) != f.length) n++;
    }
  return n;
}

int MarkFzgMissing(uint32_t id) {
  if (id & kPlaceholderId) return 0;
  int n = 0;
  for (ZugRec* t = GetZugList(); t; t = t->next)
    for (uint32_t i = 0; i < t->vehicleCount; i++) {
      ZugFzg& f = t->vehicles[i];
      if (f.id != id || (f.flags & kPlaceholderFlag)) continue;
      f.flags |= kPlaceholderFlag;
      n++;
    }
  return n;
}

uint32_t CountDepotUse(int depot, int track, int x, int y, int z, int days, uint32_t* standing,
                       uint32_t* departures, uint32_t* trips, uint32_t* toDepot) {
  // Callers read every count, so a depot that cannot exist answers zeros rather than leaving them unset.
  uint32_t homed = 0, st = 0, dep = 0, tr = 0, to = 0;
  if (depot >= 1) {
    for (const ZugRec* t = GetZugList(); t; t = t->next) {
      if (t->homeDepot == depot && (!track || t->homeTrack == track)) homed++;
      // A train that has started but not yet stepped out stands on the track too: a track deleted under it
      // would let it leave from a cell that is no track, without the track's departure condition.
      if (Unstamped(t) && HeadAt(t, x, y, z)) st++;
      tr += CountTimed(t->tripTime, t->tripDepot, t->tripTrack, depot, track, days);
      dep += CountTimed(t->depTime, t->depDepot, t->depTrack, depot, track, days);
      if ((t->flags & ZF_TO_DEPOT) && t->destDepot == depot && (!track || t->destTrack == track)) to++;
    }
  }
  if (standing) *standing = st;
  if (departures) *departures = dep;
  if (trips) *trips = tr;
  if (toDepot) *toDepot = to;
  return homed;
}

uint32_t CountZugStates(uint32_t* halted, uint32_t* waitingToCouple, uint32_t* dwelling, uint32_t* timedWait,
                        uint32_t* standing, uint32_t* soundWait, uint32_t* polling) {
  // The first class that applies wins, in this order; running trains fall through all of them.
  const uint32_t kOrder[] = {ZF_HALTED,     ZF_IN_DEPOT,   ZF_DWELL,       ZF_TIMED_WAIT,
                             ZF_SOUND_WAIT, ZF_STANDING,   ZF_COUPLE_WAIT, ZF_BLOCKED};
  uint32_t n[8] = {};
  for (const ZugRec* t = GetZugList(); t; t = t->next)
    for (int k = 0; k < 8; k++)
      if (t->flags & kOrder[k]) {
        n[k]++;
        break;
      }
  uint32_t* outs[8] = {halted, nullptr, dwelling, timedWait, soundWait, standing, waitingToCouple, polling};
  for (int k = 0; k < 8; k++)
    if (outs[k]) *outs[k] = n[k];
  return n[1];
}

WeekTime NextTimedTime(const ZugRec* t, int departures) {
  const WeekTime* times = departures ? t->depTime : t->tripTime;
  WeekTime now = UhrWeekTime();
  uint32_t dayBits = GetWeekdayFrozen() ? (now >> 24 & 0x7F) : 0x7F;
  WeekTime best = 0;
  for (int i = 0; i < 6; i++) {
    if (!times[i]) continue;
    for (int d = 0; d < 7; d++) {
      uint32_t bit = 1u << d;
      if (!(dayBits & bit) || !(times[i] >> 24 & bit)) continue;
      WeekTime cand = (times[i] & 0x00FFFFFFu) | bit << 24;
      if (!best || InTimeRange(cand, now, best)) best = cand;
    }
  }
  return best;
}

//--- Depot tracks

void RenumberZugDepotTrack(int depot, int oldTrack, int newTrack) {
  if (depot < 1) return;
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (t->homeDepot == depot && t->homeTrack == oldTrack) t->homeTrack = (uint16_t)newTrack;
    if ((t->flags & ZF_TO_DEPOT) && t->destDepot == depot && t->destTrack == oldTrack)
      t->destTrack = (uint16_t)newTrack;
    RenumberTimed(t->tripDepot, t->tripTrack, depot, oldTrack, newTrack);
    RenumberTimed(t->depDepot, t->depTrack, depot, oldTrack, newTrack);
  }
}

void MoveZugDepotPos(int oldX, int oldY, int oldZ, int newX, int newY, int newZ) {
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (!Unstamped(t) || !HeadAt(t, oldX, oldY, oldZ)) continue;
    if (t->flags & ZF_DEPARTING) {
      // A train that has started but not yet stepped out leaves from the track where it is now: left on the
      // old cell it would find no track there, skip the departure condition and the leave list, and come out
      // wherever the track used to be. It lies behind the cell as a departure lays it, in the track's
      // direction (a move onto a symbol of another axis may have turned the track).
      int track = 0, dir = 0;
      int dep = FindDepAtPos(newX, newY, newZ, &track);
      if (dep && !GetDepGlDat(dep, track, nullptr, nullptr, nullptr, &dir, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr) && dir) {
        t->dirX = DirDx((uint32_t)dir);
        t->dirY = DirDy((uint32_t)dir);
      }
      ZugCell* c = ZugCells(t);
      for (uint32_t i = 0; i <= t->cellCount; i++)
        c[i] = ZugCell{(uint32_t)(newX - (int)i * t->dirX), (uint32_t)(newY - (int)i * t->dirY), newZ, nullptr,
                       CC_EMPTY, 0};
      CalcZugCellData(t);
      continue;
    }
    // Every entry, not the head's alone: a train in its depot has all of them on the track's cell, and a save
    // writes them all (a load puts them back on the head, so entries left behind made the next save differ).
    ZugCell* c = ZugCells(t);
    for (uint32_t i = 0; i <= t->cellCount; i++) {
      c[i].x = (uint32_t)newX;
      c[i].y = (uint32_t)newY;
      c[i].z = newZ;
    }
  }
  NetzTilesChanged = 1;  // the command loop refreshes every train's cell pointers
  ZugCellsChanged();
}

//--- Upkeep

void SetZugSounds(ZugRec* t, int assign) {
  if (!assign || !t) return;
  int point = -1, run = -1, start = -1, pre = -1, arrival = -1;
  uint32_t id = t->vehicles[0].id;
  // A placeholder belongs to no set: set 0 lies in no catalogue range, so it gets the defaults.
  int set = (id & kPlaceholderId) ? 0 : (int)((id & 0x80000000u) | (id & 0x3FFFFFFFu) >> 4);
  if (GetFzgSounds(set, (int)(id & 15), &point, &run, &start, &pre, &arrival) != 0)
    point = run = start = pre = arrival = -1;
  t->pointSound = point;
  t->runSound = run;
  t->startSound = start;
  t->preDepartSound = pre;
  t->arrivalSound = arrival;
  if (run == -1) t->runSoundDue = -1;
  if (point == -1) t->pointSoundTicks = 0;
}

void SetAllZugSounds(int assign) {
  for (ZugRec* t = GetZugList(); t; t = t->next) SetZugSounds(t, assign);
}

void ZugCalcPeriods() {
  uint32_t k = GetZugSpeedConst();
  for (ZugRec* t = GetZugList(); t; t = t->next) t->stepPeriod = t->speed ? k / t->speed : 1;
}

void ZugCellInfoAll() {
  for (ZugRec* t = GetZugList(); t; t = t->next) CalcZugCellData(t);
}

void RestoreZugReserveAll() {
  for (ZugRec* t = GetZugList(); t; t = t->next)
    if (t->flags & ZF_RESERVED) RestoreZugReserve(t);
}

//--- Block steps

int TestZugBlock(int x1, int y1, int z1, int x2, int y2, int z2, int includeDepot, int* x, int* y, int* z) {
  int result = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next) {
    int r = ZugInBox(t, x1, y1, z1, x2, y2, z2, includeDepot, x, y, z);
    if (r == 2) return 2;
    if (r == 1) result = 1;
  }
  return result;
}

void MoveZugBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz) {
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (!HeadInBox(t, x1, y1, z1, x2, y2, z2)) continue;
    ZugCell* c = ZugCells(t);
    // A train in its depot too moves with every entry, as all of them lie on the depot track's cell: with the head
    // alone, the save wrote the others where the track was, and the next load put them back on the head.
    for (uint32_t i = 0; i <= t->cellCount; i++) {
      c[i].x += (uint32_t)dx;
      c[i].y += (uint32_t)dy;
      c[i].z += dz;
    }
  }
  NetzTilesChanged = 1;  // the raster's cells moved under the trains' pointers
  ZugCellsChanged();
}

namespace {

/** A stretch's plain mapping of a cell: inside the box about its low corner, outside the box the cell stays. */
struct StretchMap {
  int x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen;
  bool Has(int x, int y, int z) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2 && z >= z1 && z <= z2; }
  void Map(int x, int y, int z, int* nx, int* ny) const {
    *nx = x, *ny = y;
    if (Has(x, y, z)) *nx = StretchCoord(x, x1, xNum, xDen), *ny = StretchCoord(y, y1, yNum, yDen);
  }
};

int Sign(int v) { return (v > 0) - (v < 0); }

/** Where the element that lay under an old entry of the train lies on the train's new walk. */
struct OldPlace {
  int x, y, z;
  uint32_t at;  // its index on the new walk; past the extra entry when the train no longer reaches it
};

/**
 * Lays a train on the stretched track. Its head stays on the mapped cell of its head, so the stop, Tp, Dwx point,
 * signal element, switch or depot track it stood at lies under it as before, and nothing ahead of it is met twice.
 * The rest of the train follows the track back from there: the mapped cells of its old entries with the cells the
 * enlarging put between them (the track the gap filling lays there), as long as the train is. A step between two
 * mapped cells that is no straight run of cells (a diagonal enlarged by unequal ratios, a train across the box's
 * edge) has no track between them, as without the train: the cells between cover nothing. Entries behind the
 * last covered one (a tail still inside its depot, the step behind a train) keep their steps from the entry
 * before. What lay under the train's rear now lies behind its new tail: the train has left it, and the signal
 * triggers it still owed fire now, as the tail leaving them would have fired them.
 */
void RelayZug(ZugRec* t, const StretchMap& m) {
  const uint32_t n = t->cellCount;
  ZugCell* c = ZugCells(t);
  std::vector<ZugCell> old(c, c + n + 1);
  uint32_t real = 0;  // entries before this one are mapped, the later ones follow their predecessor
  for (uint32_t k = 0; k <= n; k++)
    if (old[k].saved != CC_EMPTY) real = k + 1;
  if (real == 0) real = 1;
  const bool extraCovers = old[n].saved != CC_EMPTY;

  struct Step {
    int x, y, z;
    bool covers;
  };
  std::vector<Step> walk;
  std::vector<OldPlace> places(n + 1);
  int px, py;
  m.Map((int)old[0].x, (int)old[0].y, old[0].z, &px, &py);
  walk.push_back({px, py, old[0].z, true});
  places[0] = {px, py, old[0].z, 0};
  for (uint32_t k = 1; k <= n; k++) {
    int tx, ty;
    if (k < real) {
      m.Map((int)old[k].x, (int)old[k].y, old[k].z, &tx, &ty);
    } else {
      tx = px + ((int)old[k].x - (int)old[k - 1].x);
      ty = py + ((int)old[k].y - (int)old[k - 1].y);
    }
    const int dx = tx - px, dy = ty - py;
    const bool straight = dx == 0 || dy == 0 || dx == dy || dx == -dy;
    // Past the train's length the walk is needed only to know that the rest lies behind it.
    while ((px != tx || py != ty) && walk.size() <= n) {
      px += Sign(tx - px), py += Sign(ty - py);
      const bool end = px == tx && py == ty;
      const int pz = end ? old[k].z : old[k - 1].z;
      // A box whose enlarging reaches over cells outside it can bring the walk back over itself: a cell once.
      bool again = false;
      for (const Step& w : walk) again = again || (w.x == px && w.y == py && w.z == pz);
      walk.push_back({px, py, pz, k < real && (end || straight) && !again});
    }
    px = tx, py = ty;
    places[k] = {tx, ty, old[k].z, walk.back().x == tx && walk.back().y == ty ? (uint32_t)walk.size() - 1 : n + 1};
  }

  // The direction index of the train at old entry k, as its marks fire there.
  auto dirAt = [&](uint32_t k) {
    return k == 0 ? DirIndex(t->dirX, t->dirY)
                  : DirIndex((int)old[k - 1].x - (int)old[k].x, (int)old[k - 1].y - (int)old[k].y);
  };
  for (uint32_t i = 0; i <= n; i++) {
    const Step& s = walk[i];
    const bool covers = s.covers && (i < n || extraCovers);
    c[i] = ZugCell{(uint32_t)s.x, (uint32_t)s.y, s.z, nullptr, covers ? 1u : (uint32_t)CC_EMPTY, 0};
  }
  for (uint32_t k = 0; k < real; k++) {
    const uint8_t mark = old[k].mark;
    if (!mark) continue;
    const OldPlace& p = places[k];
    // A mark stays only on an entry that covers its cell. Where the enlarging brought the walk back over a cell it
    // holds, the later pass covers nothing: a mark there would pass from the tail to the next cell and fire where
    // no element of its installation lies, leaving the installation held. It goes with the pass that covers the
    // cell, when that one has no mark of its own; else it fires now, as for a cell the train has left.
    uint32_t at = p.at;
    if (at <= n && c[at].saved == CC_EMPTY) {
      uint32_t i = 0;
      while (i < at && !(c[i].saved != CC_EMPTY && (int)c[i].x == p.x && (int)c[i].y == p.y && c[i].z == p.z)) i++;
      at = i < at && !c[i].mark ? i : n + 1;
    }
    const bool kept = at <= n;
    // The code the element's cell held under the train: the cell moved as it is.
    const CellCode code = old[k].saved != CC_EMPTY ? (CellCode)old[k].saved : GetNetz(p.x, p.y, p.z);
    if (mark == 4) {
      // An axle counter counts the vehicles that passed it: those the train's new place has carried over it.
      const uint32_t upTo = p.at < n ? p.at : n - 1;
      for (uint32_t j = k + 1; j <= upTo && t->cellVehicles; j++)
        if (t->cellVehicles[j]) FireZugMarkAt(t, p.x, p.y, p.z, code, dirAt(k), t->cellVehicles[j], 0);
    } else if (!kept) {
      if (mark == 2) FireZugMarkAt(t, p.x, p.y, p.z, code, dirAt(k), 0, STM_RESTRICTED);
      else FireZugMarkAt(t, p.x, p.y, p.z, code, dirAt(k), k < n && t->cellVehicles ? t->cellVehicles[k] : 0, 0);
    }
    if (kept) c[at].mark = mark;
  }
}

}  // namespace

void StretchZugBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen) {
  const StretchMap m{x1, y1, z1, x2, y2, z2, xNum, xDen, yNum, yDen};
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    ZugCell* c = ZugCells(t);
    if (Unstamped(t)) {
      // Not on the layout yet: it stands at its depot track, and goes where the track's cell goes.
      if (!HeadInBox(t, x1, y1, z1, x2, y2, z2)) continue;
      int nx, ny;
      m.Map((int)c[0].x, (int)c[0].y, c[0].z, &nx, &ny);
      const int dx = nx - (int)c[0].x, dy = ny - (int)c[0].y;
      for (uint32_t i = 0; i <= t->cellCount; i++) {
        c[i].x += (uint32_t)dx;
        c[i].y += (uint32_t)dy;
      }
      continue;
    }
    // Every train standing on a cell of the box is laid anew, not only one whose head lies in it: the cells under
    // it were enlarged as they are without it, so entries left where they were would stand on what the stretch
    // put there and keep the marks of elements it carried away. A head outside the box stays where it is.
    bool touched = false;
    for (uint32_t i = 0; i <= t->cellCount && !touched; i++)
      touched = c[i].saved != CC_EMPTY && m.Has((int)c[i].x, (int)c[i].y, c[i].z);
    if (touched) RelayZug(t, m);
  }
  NetzTilesChanged = 1;
  ZugCellsChanged();
}
