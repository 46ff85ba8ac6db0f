/**
 * @file zugadmin.cpp Train administration: the operations the train commands and dialogs call. The
 * movement engine carries out what they request; the lists belong to sim/zug.
 */
#include "sim/zugadmin.h"
#include "platform/hookwire.h"
#include "sim/zugdraw.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "network/lin.h"
#include "network/netz.h"
#include "network/dep.h"
#include "objects/tp.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "platform/zeittxt.h"
#include "network/edflags.h"
#include "sim/zug.h"
#include "sim/zugdep.h"
#include "sim/zugres.h"
#include "sim/zugstat.h"
#include "sim/zugstep.h"
#include "sim/zugturn.h"

namespace {

const uint32_t ZUG_NR_MAX = 99999;
const uint32_t ZF_WAITS = ZF_STANDING | ZF_DWELL | ZF_SOUND_WAIT | ZF_TIMED_WAIT;
// The separation: split, do nothing when it cannot be split, the front part takes the new number, the
// rear part is parked for coupling.
const uint32_t SPLIT_SEPARATE = 106;

ZugFollowHooks gHooks = {};
int gFollowState = 0;  // 0 none, 1 following, 2 suspended by user input in the followed window
int gFollowWnd = -1;

bool SameLine(uint32_t a, uint32_t b) { return a == b || CompareLin(a, b) == 0; }

/** The train of (line, number), null none; number 0 the line's first. */
ZugRec* Find(uint32_t line, uint32_t number) {
  int found = 0;
  ZugRec* t = FindZugPos(line, number, &found);
  return found ? t : nullptr;
}

/**
 * Calls f for the train named, or (number 0) for every train of the line; the next train is taken before
 * f runs. false when there is none.
 */
template <class F>
bool ForNamed(uint32_t line, uint32_t number, F f) {
  ZugRec* t = Find(line, number);
  if (!t) return false;
  if (number) {
    f(t);
    return true;
  }
  while (t) {
    ZugRec* n = NextZugOfLine(t);
    f(t);
    t = n;
  }
  return true;
}

void FollowUpdate(const ZugRec* t) {
  if (t == GetFollowZug()) MarkFollowUpdate();
}

/** Ends a standing, dwell or timed wait. */
void ContinueWait(ZugRec* t) {
  if (t->flags & ZF_STANDING) LeaveStanding(t, 1, 0);
  else if (t->flags & ZF_DWELL) LeaveDwell(t);
  else if (t->flags & ZF_TIMED_WAIT) LeaveTimedWait(t);
}

/**
 * Takes a train (not halted, not waiting to be coupled) out of its state structure. A train still on its
 * depot track keeps its departing flag (it is not on the layout); a wait it was in is over.
 */
void TakeOutOfState(ZugRec* t) {
  uint32_t f = t->flags;
  if (f & ZF_IN_DEPOT) {
    UnlinkDepotList(t);
  } else if (f & ZF_WAITS) {
    // The sound wait is left as at its end, not by dropping its flag alone: a turn owed at a terminus would
    // else be lost here and made after the next ordinary stop.
    if (f & ZF_SOUND_WAIT) EndSoundWait(t);
    else UnlinkZugState(t);
    t->flags &= ~ZF_WAITS;
    t->speed = 0;
    t->stepPeriod = 0;
    t->stepCountdown = 0;
  } else if (f & (ZF_DEPARTING | ZF_BLOCKED)) {
    UnlinkZugBucket(t);
    t->flags |= f & ZF_DEPARTING;
  } else {
    UnlinkRunList(t);
  }
}

/** The head cell's window level: with keep, the window's own. */
int FollowLevel(int w, const ZugRec* t, int keep) {
  if (keep && gHooks.wndLevel) return gHooks.wndLevel(w);
  return ZugCells(t)[0].z;
}

/** "%u.%03u", or "%u" for a whole number. */
void Milli(wchar_t* buf, size_t cap, uint32_t v) {
  if (v % 1000) swprintf(buf, cap, L"%u.%03u", v / 1000, v % 1000);
  else swprintf(buf, cap, L"%u", v / 1000);
}

/** The state part of the information line. */
void StateText(const ZugRec* t, wchar_t* buf, size_t cap) {
  wchar_t when[32] = L"---";
  if (t->flags & ZF_STANDING) {
    const ZugCell& h = ZugCells(t)[0];
    int source = 0;
    WeekTime dep = GetTpDepTime((int)h.x, (int)h.y, h.z, &source);
    // "Its conditions" are the Tp's line condition still holding the train: source 2, as the Tp module
    // numbers its sources (1 is a timed trip of the train, a plain departure time that 16010 shows).
    if (dep && source == 2) {
      swprintf(buf, cap, L"%ls", GetText(16011));
      return;
    }
    if (dep && TimeMaskText(dep, when, 26, 0)) wcscpy(when, L"---");
    swprintf(buf, cap, L"%ls %ls", GetText(16010), when);
  } else if (t->flags & ZF_IN_DEPOT) {
    WeekTime next = NextTimedTime(t, 1);
    if (next && TimeMaskText(next, when, 26, 0)) wcscpy(when, L"---");
    swprintf(buf, cap, L"%ls %ls", GetText(16012), when);
  } else {
    wchar_t v[24];
    Milli(v, 24, t->speed);
    swprintf(buf, cap, L"%ls=%ls", GetText(16004), v);
  }
}

/** Nothing followed any more; the windows' captions are left to the caller. */
void EndFollowState() {
  ZugRec* t = GetFollowZug();
  if (t) {
    t->flags &= ~(ZF_FOLLOWED | ZF_MANUAL);
    RedrawZug(t, 0);
  }
  SetFollowZug(nullptr);
  gFollowState = 0;
  gFollowWnd = -1;
  if (gHooks.followWnd) gHooks.followWnd(-1);
}

}  // namespace

//--- Module steps

int ZugInit() { return 0; }

void ZugExit() {
  EndFollowState();
  FreeAllZug();
}

void ZugClear() { ZugExit(); }

//--- Creating and deleting

int CreateZug(const uint32_t* pairs, const ZugRec* tmpl, int x, int y, int z, const wchar_t* note) {
  if (!tmpl || !pairs || tmpl->number < 1 || tmpl->number > ZUG_NR_MAX || tmpl->cellCount < 1 ||
      tmpl->cellCount > (uint32_t)ZUG_CELLS_MAX || tmpl->vehicleCount < 1 || tmpl->vehicleCount > (uint32_t)ZUG_FZG_MAX)
    return 3;
  if (Find(tmpl->homeLine, tmpl->number)) return 1;
  if (x == -1) {
    x = y = z = 0;
    GetDepGlDat(tmpl->homeDepot, tmpl->homeTrack, &x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr);
  }
  ZugRec* t = AllocZug((int)tmpl->cellCount, (int)tmpl->vehicleCount, x, y, z);
  if (!t) return 2;
  wchar_t* text = nullptr;
  uint32_t noteLen = note ? tmpl->noteLen : 0;
  if (noteLen >= 1) {
    text = static_cast<wchar_t*>(MemAlloc((int32_t)((noteLen + 1) * sizeof(wchar_t))));
    if (!text) {
      FreeZugRec(t);
      return 2;
    }
    memcpy(text, note, noteLen * sizeof(wchar_t));
    text[noteLen] = 0;
  }
  uint8_t* cellVehicles = t->cellVehicles;
  ZugFzg* vehicles = t->vehicles;
  *t = *tmpl;
  t->next = t->stateNext = t->markerNext = nullptr;
  t->cellVehicles = cellVehicles;
  t->vehicles = vehicles;
  t->marker = 0;
  t->bucket = 0;
  t->note = text;
  t->noteLen = noteLen;
  t->flags = ZF_IN_DEPOT;
  t->tickDecrement = 10;
  t->queueTime = 0;
  t->tpTime = -1;
  t->speed = t->signalLimit = t->signalLimit2 = 0;
  t->stepPeriod = 1;
  t->stepCountdown = 1;
  t->subPos = 0;
  t->reservedAhead = 0;
  CalcZugSteps(t);
  t->dirX = t->dirY = t->dirZ = 0;
  t->waited = 0;
  t->loopCount = 0;
  t->runSoundDue = -1;
  t->pointSoundTicks = 0;
  SetZugFzgPairs(t, pairs, (int)t->vehicleCount);
  t->length = CalcZugLen(t);
  InsertZug(t);  // in depot: the depot list, no marker
  SetModified();
  SetZugCount(GetZugCount() + 1);
  SetZugSounds(t, 1);
  return 0;
}

void FreeZug(ZugRec* t) {
  if (t == GetFollowZug() || (t->flags & (ZF_FOLLOWED | ZF_MANUAL))) EndFollowZug();
  SetZugCount(GetZugCount() - 1);
  RemoveZug(t);
  FreeZugRec(t);
}

void DelZugRestore(ZugRec* t) {
  RefreshZugPtrs();
  ZugDropReserve(t);
  if (!(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING))) {
    ZugCell* c = ZugCells(t);
    for (uint32_t i = 0; i <= t->cellCount; i++) {
      if (c[i].saved == CC_EMPTY) continue;
      int x = (int)c[i].x, y = (int)c[i].y, z = c[i].z;
      ZugRestoreCell(t, &c[i]);
      if (!GetSimDisplay()) continue;
      ZugRedraw(x, y, z, 11);
      if (i < t->cellCount && y > 1) ZugRedraw(x, y - 1, z, 1);
    }
  }
  FreeZug(t);
}

int DelZug(uint32_t line, uint32_t number, int force) {
  if (!GetZugList()) return 1;
  int rc = 0;
  auto visit = [&](ZugRec* t) {
    if (t->flags & ZF_IN_DEPOT) {
      FreeZug(t);
      SetModified();
      return;
    }
    rc = 2;
    if (!force) return;
    DelZugRestore(t);
    SetModified();
  };
  if (line && number) {
    ZugRec* t = Find(line, number);
    if (!t) return 1;
    visit(t);
    return rc;
  }
  ZugRec* t = GetZugList();
  if (line) {
    t = Find(line, 0);
    if (!t) return 1;
  }
  while (t) {
    ZugRec* n = t->next;
    if (line && !SameLine(t->homeLine, line)) break;  // the list is sorted by line
    if (!number || t->number == number) visit(t);
    t = n;
  }
  return rc;
}

//--- Commands

int SendZugHome(uint32_t line, uint32_t number, int startFlag) {
  if (line == 0) {
    if (!GetZugList()) return 1;
    for (ZugRec* t = GetZugList(); t; t = t->next)
      if (!(t->flags & (ZF_IN_DEPOT | ZF_HALTED)) && t->homeDepot) StartZugTrip(t, 0, startFlag);
    return 0;
  }
  int rc = 0;
  bool found = ForNamed(line, number, [&](ZugRec* t) {
    if (t->flags & ZF_IN_DEPOT) rc = 2;
    else if (t->flags & ZF_TO_DEPOT) rc = 3;
    else if (!t->homeDepot) rc = 4;
    else if (t->flags & ZF_HALTED) rc = 5;
    else {
      rc = 0;
      StartZugTrip(t, 0, startFlag);
    }
  });
  if (!found) return 1;
  return number ? rc : 0;
}

int CancelZugHome(uint32_t line, uint32_t number) {
  if (!line || !number) return 1;
  ZugRec* t = Find(line, number);
  if (!t) return 1;
  if (!(t->flags & ZF_TO_DEPOT)) return 2;
  CancelZugDest(t);
  return 0;
}

namespace {
/**
 * The start command's code for `DepartFromDepot`'s answer: the track's refusal is no "no such train", and a
 * train that stands on no depot track is not in its depot.
 */
int DepotStartCode(int departed) { return departed == 1 ? 5 : departed == 2 ? 2 : 0; }
}  // namespace

int StartZug(uint32_t line, uint32_t number, int startFlag) {
  int rc = 0;
  bool all = true, allTrack = true;  // every train started; every refusal was a depot track's
  bool found = ForNamed(line, number, [&](ZugRec* t) {
    if (t->flags & ZF_HALTED) rc = 3;
    else if (t->flags & ZF_IN_DEPOT) rc = DepotStartCode(DepartFromDepot(t, -1, 0, startFlag));
    else rc = 2;
    if (rc) all = false;
    if (rc && rc != 5) allTrack = false;
  });
  if (!found) return 1;
  if (number) return rc;
  // A line whose trains all stay for one reason says it, as a single train does.
  return all ? 0 : allTrack ? 6 : 4;
}

void ContinueZug(uint32_t line, uint32_t number) {
  ZugRec* t = Find(line, number);
  if (t) ContinueWait(t);
}

int TurnZugNow(uint32_t line, uint32_t number) {
  ZugRec* t = Find(line, number);
  if (!t || (t->flags & ZF_IN_DEPOT)) return 0;
  if (t->flags & ZF_STANDING) ContinueWait(t);
  // Told apart from a turn: a train that is not wholly on the layout stays as it was.
  if (TurnZug(t, 1, 0)) return 0;
  t->speed = 0;
  t->stepPeriod = 0;
  t->stepCountdown = 0;
  FollowUpdate(t);
  return 1;
}

void HaltZug(uint32_t line, uint32_t number) {
  ZugRec* t = Find(line, number);
  if (!t || (t->flags & ZF_HALTED)) return;
  ContinueWait(t);
  if (t->flags & ZF_COUPLE_WAIT) t->flags &= ~ZF_COUPLE_WAIT;
  else TakeOutOfState(t);
  t->flags |= ZF_HALTED;
  RedrawZug(t, 0);
  FollowUpdate(t);
}

void ResumeZug(uint32_t line, uint32_t number) {
  ZugRec* t = Find(line, number);
  if (t) ResumeZugLists(t);
}

int StopZugManual(uint32_t line, uint32_t number) {
  ZugRec* t = Find(line, number);
  if (!t) return 1;
  if (t->flags & (ZF_IN_DEPOT | ZF_COUPLE_WAIT)) return 2;
  if (CheckZugPlaced(t)) return 3;
  ContinueWait(t);
  if (t->flags & ZF_HALTED) t->flags &= ~ZF_HALTED;
  else TakeOutOfState(t);
  t->flags |= ZF_COUPLE_WAIT;
  FollowUpdate(t);
  return 0;
}

int CheckZugPlacedNr(uint32_t line, uint32_t number) {
  ZugRec* t = Find(line, number);
  return t ? CheckZugPlaced(t) : 11;
}

int SeparateZug(uint32_t line, uint32_t number, int position, int turnWait, int parkWait, int rearWait,
                int frontWait) {
  ZugRec* t = Find(line, number);
  if (!t) return 1;
  if (t->vehicleCount <= 1) return 4;
  if (t->attrs & 4) return 5;
  // A negative position counts from the tail; either way it must lie inside the train.
  const int64_t span = position < 0 ? -(int64_t)position : (int64_t)position;
  if (span >= (int64_t)t->vehicleCount) return 6;
  ContinueWait(t);
  ResumeZugLists(t);
  int r = SplitZug(t, SPLIT_SEPARATE, 0, 1, turnWait, parkWait, rearWait, frontWait, position, 0);
  switch (r) {
    case 0: SetModified(); return 0;
    case 1: return 2;
    case 2: return 12;
    case 3: return 13;
    case 5: return 15;
    case 6: return 3;
    case 7: return 17;
    default: return 20;  // no other answer means the train was split
  }
}

//--- Lookups

int ZugIndexAtCell(int x, int y, int z) {
  int i = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next, i++) {
    if (t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) continue;
    const ZugCell* c = ZugCells(t);
    for (uint32_t k = 0; k <= t->cellCount; k++)
      if (c[k].saved != CC_EMPTY && (int)c[k].x == x && (int)c[k].y == y && c[k].z == z) return i;
  }
  return -1;
}

int FindZugIndex(uint32_t line, uint32_t number) {
  int i = 0;
  for (const ZugRec* t = GetZugList(); t; t = t->next, i++) {
    int c = t->homeLine == line ? 0 : CompareLin(t->homeLine, line);
    if (c == 2) return -1;
    if (c == 0 && (number == 0 || t->number == number)) return i;
  }
  return -1;
}

ZugRec* ZugAtIndex(int index) {
  if (index < 0) return nullptr;
  ZugRec* t = GetZugList();
  for (; t && index > 0; index--) t = t->next;
  return t;
}

uint32_t NextFreeZugNr(uint32_t line) {
  uint32_t prev = 0;
  for (const ZugRec* t = Find(line, 0); t; t = NextZugOfLine(t)) {
    if (t->number > prev + 1) return prev + 1;
    prev = t->number;
  }
  return prev + 1 > ZUG_NR_MAX ? ZUG_NR_MAX : prev + 1;
}

uint32_t LastZugNr(uint32_t line) {
  uint32_t last = 0;
  for (const ZugRec* t = Find(line, 0); t; t = NextZugOfLine(t)) last = t->number;
  return last;
}

//--- To and from the dialogs

int GetZugDat(int index, int* x, int* y, int* z, uint32_t* dirBit, uint32_t* pairs, ZugRec* rec, int maxFzg,
              int inOrder) {
  const ZugRec* t = ZugAtIndex(index);
  if (!t) return 0;
  if (rec) {
    *rec = *t;
    rec->next = rec->stateNext = rec->markerNext = nullptr;
    rec->cellVehicles = nullptr;
    rec->vehicles = nullptr;
  }
  const ZugCell& h = ZugCells(t)[0];
  if (x) *x = (int)h.x;
  if (y) *y = (int)h.y;
  if (z) *z = h.z;
  if (dirBit) *dirBit = DirBit(t->dirX, t->dirY);
  if (pairs && maxFzg > 0) {
    int n = (int)t->vehicleCount;
    bool tailFirst = !inOrder && !(t->vehicles[0].flags & 0x10);
    for (int i = 0; i < n && i < maxFzg; i++) {
      const ZugFzg& f = t->vehicles[tailFirst ? n - 1 - i : i];
      uint32_t flags = f.flags;
      if (tailFirst && !(flags & 1)) flags ^= 0x8000;
      pairs[2 * i] = ZugFzgExchangeId(f);
      pairs[2 * i + 1] = flags;
    }
  }
  return 1;
}

int SetZugDat(int index, const ZugRec* rec, const wchar_t* note) {
  ZugRec* t = ZugAtIndex(index);
  if (!t || !rec) return 1;
  bool renamed = rec->homeLine != t->homeLine || rec->number != t->number;
  if (renamed) {
    if (rec->number < 1 || rec->number > ZUG_NR_MAX) return 3;
    ZugRec* other = Find(rec->homeLine, rec->number);
    if (other && other != t) return 3;  // two trains of one number would make both unreachable by name
  }
  // The note first: when memory runs out nothing has changed.
  uint32_t noteLen = note ? rec->noteLen : 0;
  wchar_t* text = nullptr;
  bool fresh = false;
  if (noteLen >= 1) {
    if (t->note && noteLen <= t->noteLen) {
      text = t->note;
    } else {
      text = static_cast<wchar_t*>(MemAlloc((int32_t)((noteLen + 1) * sizeof(wchar_t))));
      if (!text) return 2;
      fresh = true;
    }
    memmove(text, note, noteLen * sizeof(wchar_t));
    text[noteLen] = 0;
  }
  if (!text || fresh) {
    MemFree(t->note);
    t->note = nullptr;
  }
  bool changed = renamed || rec->curLine != t->curLine || rec->category != t->category || rec->kind != t->kind ||
                 rec->attrs != t->attrs || rec->trackSystems != t->trackSystems;
  bool renew = false;
  if (changed && (t->flags & ZF_RESERVED)) {
    ZugDropReserve(t);
    renew = true;
  }
  // What ties the train to its lists, its cells and its vehicles stays the live train's.
  ZugRec live = *t;
  *t = *rec;
  t->next = live.next;
  t->stateNext = live.stateNext;
  t->bucket = live.bucket;
  t->markerNext = live.markerNext;
  t->cellVehicles = live.cellVehicles;
  t->vehicles = live.vehicles;
  t->marker = live.marker;
  t->cellCount = live.cellCount;
  t->vehicleCount = live.vehicleCount;
  t->flags = live.flags;
  t->queueTime = live.queueTime;
  t->reservedAhead = live.reservedAhead;
  t->length = live.length;
  t->subPos = live.subPos;
  t->dirX = live.dirX;
  t->dirY = live.dirY;
  t->dirZ = live.dirZ;
  t->note = text;
  t->noteLen = text ? noteLen : 0;
  CalcZugSteps(t);
  if (renamed) {
    UnlinkZugSorted(t);
    LinkZugSorted(t);
    ZugCellsChanged();
  }
  // Looked ahead as at a reservation point: a way that ends right ahead is reported as the cell step would.
  if (renew) RenewZugAhead(t, 1);
  FollowUpdate(t);
  return 0;
}

//--- Following a train

ZugFollowHooks SetZugFollowHooks(const ZugFollowHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  ZugFollowHooks old = gHooks;
  gHooks = hooks ? *hooks : ZugFollowHooks{};
  return old;
}

int FollowZug(uint32_t line, uint32_t number, int manual, int reset, int window) {
  EndFollowZug();
  if (window == -1) window = gHooks.activeWnd ? gHooks.activeWnd() : -1;
  if (window < 0 || window > 5 || !gHooks.wndOpen || !gHooks.wndOpen(window)) return 3;
  ZugRec* t = Find(line, number);
  if (!t) return 1;
  t->flags |= ZF_FOLLOWED;
  SetFollowZug(t);
  gFollowState = 1;
  if (reset) ZugFollowSteps(nullptr, nullptr, 1);
  if (manual) {
    ZugDropReserve(t);
    t->flags |= ZF_MANUAL;
  }
  gFollowWnd = window;
  if (gHooks.followWnd) gHooks.followWnd(window);
  const ZugCell& h = ZugCells(t)[0];
  int level = FollowLevel(window, t, !reset && (GetFollowOpt() & FOLLOW_KEEP_LEVEL));
  if (gHooks.gotoPos) gHooks.gotoPos(window, (int)h.x, (int)h.y, level);
  RedrawZug(t, 0);
  MarkFollowUpdate();
  return (t->flags & ZF_IN_DEPOT) ? 2 : 0;
}

int GetZugFollowWnd() { return gFollowWnd; }

void EndFollowZug() {
  int w = gFollowWnd;
  EndFollowState();
  if (w >= 0 && gHooks.titles) gHooks.titles(w + 1);
}

void SetFollowMode(int mode) {
  ZugRec* t = GetFollowZug();
  if (!t) return;
  if (mode == 1) {
    t->flags &= ~ZF_MANUAL;
    t->flags |= ZF_FOLLOWED;
  } else {
    t->flags |= ZF_FOLLOWED | ZF_MANUAL;
  }
  MarkFollowUpdate();
}

int GetFollowMode() {
  const ZugRec* t = GetFollowZug();
  if (!t) return 0;
  return (t->flags & ZF_MANUAL) ? 2 : 1;
}

uint32_t GetFollowZugId(uint32_t* number) {
  const ZugRec* t = GetFollowZug();
  if (number) *number = t ? t->number : 0;
  return t ? t->homeLine : 0;
}

int GetFollowState() { return gFollowState; }
void SetFollowState(int state) {
  if (state < 0 || state > 2) return;
  // Following again: the window goes to the train at the next step, even one that has not moved since.
  if (state == 1 && gFollowState == 2) MarkFollowUpdate();
  gFollowState = state;
}

int FollowDistance() {
  if (!GetFollowZug()) return -1;
  int diagonal = 0, orthogonal = 0;
  ZugFollowSteps(&diagonal, &orthogonal, 0);
  uint32_t k = GetZugSpeedConst();
  int scale = k ? (int)(450000000u / k) : 0;
  if (scale < 2) scale = 2;
  if (scale > 90) scale = 90;
  return (int)(((int64_t)orthogonal * 1000 + (int64_t)diagonal * 1414) / scale);
}

void ZugInfoLine(wchar_t* buf, size_t cap) {
  if (!buf || cap == 0) return;
  buf[0] = 0;
  const ZugRec* t = GetFollowZug();
  if (!t) return;
  wchar_t home[16], cur[16], state[64], target[48], v[24];
  GetLinName(t->homeLine, home, 0);
  GetLinName(t->curLine, cur, 0);
  StateText(t, state, 64);
  Milli(v, 24, t->targetSpeed);
  swprintf(target, 48, L"%ls=%ls", GetText(16005), v);
  wchar_t s1 = L' ', s2 = L' ';
  GetZugStatusChars(t->flags, &s1, nullptr, &s2, nullptr);
  int d = FollowDistance();
  if (d < 0) d = 0;
  swprintf(buf, cap, L"%ls %ls %ls/%u. %ls %ls %ls=%lc%lc %ls=%lc%lc %ls %ls %ls=%u.%03u%ls", GetText(16000),
           GetText((t->flags & ZF_MANUAL) ? 16001 : 16002), home, t->number, GetText(16006), cur, GetText(16007),
           (wint_t)ZugArtChar(t->kind), (wint_t)ZugKatChar(t->category), GetText(16003), (wint_t)s1, (wint_t)s2,
           state, target, GetText(16008), (unsigned)d / 1000, (unsigned)d % 1000, GetText(16009));
}
