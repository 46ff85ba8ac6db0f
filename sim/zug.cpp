/** @file zug.cpp Trains: records, the sorted list, state structures, marker codes, queries by cell and upkeep. */
#include "sim/zug.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "network/lin.h"
#include "network/stretchpos.h"
#include "objects/sound.h"
#include "platform/cursors.h"
#include "platform/hookwire.h"
#include "platform/mem.h"
#include "platform/text.h"
#include "sim/zugsnap.h"
#include "sim/zugsound.h"
#include "sim/zugstep.h"
#include "sim/zugturn.h"

// The next train of a walk over a state chain, kept valid by every unlink.
ZugRec* zugwalk::gNext = nullptr;

namespace {

int gCount = 0;
ZugRec* gList = nullptr;
ZugRec* gRun = nullptr;
ZugRec* gDepot = nullptr;
ZugRec* gStand = nullptr;
ZugRec* gQueue[3] = {};  // dwell, sound wait, timed wait
ZugRec* gBucket[ZUG_BUCKETS] = {};
int gBucketCursor = 0;
ZugRec* gMarker[ZUG_MARKERS] = {};
int gMarkerCursor = 0;
ZugRec* gFollow = nullptr;
int gFollowUpdate = 0;
int gSimDisplay = 1;
volatile LONG gCellGen = 1;
FzgLibHooks gFzg = {};
ZugRedrawFn gRedraw = nullptr;
// Trains belong to the thread that started the program; any other thread reads only snapshots.
const DWORD gOwner = GetCurrentThreadId();

enum { Q_DWELL, Q_SOUND, Q_TIMED };

/** Which structure a train's flags select. */
enum StateKind { SK_NONE, SK_DEPOT, SK_STAND, SK_SOUND, SK_DWELL, SK_TIMED, SK_BUCKET, SK_RUN };

StateKind StateOf(uint32_t f) {
  if (f & (ZF_HALTED | ZF_COUPLE_WAIT)) return SK_NONE;
  if (f & ZF_IN_DEPOT) return SK_DEPOT;
  if (f & ZF_STANDING) return SK_STAND;
  if (f & ZF_SOUND_WAIT) return SK_SOUND;
  if (f & ZF_DWELL) return SK_DWELL;
  if (f & ZF_TIMED_WAIT) return SK_TIMED;
  if (f & (ZF_DEPARTING | ZF_BLOCKED)) return SK_BUCKET;
  return SK_RUN;
}

bool Unstamped(const ZugRec* z) { return (z->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) != 0; }

/**
 * The running list once more as an array in its order: the tick loop fetches the records of trains some
 * places ahead from it, which a walk along the links cannot do. Only a hint: the links decide what steps.
 */
std::vector<ZugRec*> gRunAhead;

/** Unlinks z from a chain through the state link; 1 when it was there. */
int UnlinkChain(ZugRec** head, ZugRec* z) {
  if (zugwalk::gNext == z) zugwalk::gNext = z->stateNext;
  if (head == &gRun) {
    // A walk along the links of a long running list waits for every record on the way; the array gives the
    // predecessor at once. Should it not match the links, the walk below decides.
    auto at = std::find(gRunAhead.begin(), gRunAhead.end(), z);
    ZugRec** p = at == gRunAhead.end() ? nullptr : at == gRunAhead.begin() ? head : &at[-1]->stateNext;
    if (p && *p == z) {
      *p = z->stateNext;
      z->stateNext = nullptr;
      gRunAhead.erase(at);
      return 1;
    }
  }
  for (ZugRec** p = head; *p; p = &(*p)->stateNext)
    if (*p == z) {
      *p = z->stateNext;
      z->stateNext = nullptr;
      if (head == &gRun) {
        auto at = std::find(gRunAhead.begin(), gRunAhead.end(), z);
        if (at != gRunAhead.end()) gRunAhead.erase(at);
      }
      return 1;
    }
  return 0;
}

void AppendChain(ZugRec** head, ZugRec* z) {
  ZugRec** p = head;
  while (*p) p = &(*p)->stateNext;
  z->stateNext = nullptr;
  *p = z;
  if (head == &gRun) gRunAhead.push_back(z);
}

void PushChain(ZugRec** head, ZugRec* z) {
  z->stateNext = *head;
  *head = z;
  if (head == &gRun) gRunAhead.insert(gRunAhead.begin(), z);
}

/** Delta-queue insertion: behind every entry due no later; z->queueTime is the delay from now. */
void QueueInsert(ZugRec** head, ZugRec* z) {
  uint32_t d = z->queueTime;
  ZugRec** p = head;
  while (*p && (*p)->queueTime <= d) {
    d -= (*p)->queueTime;
    p = &(*p)->stateNext;
  }
  if (*p) (*p)->queueTime -= d;
  z->queueTime = d;
  z->stateNext = *p;
  *p = z;
}

uint32_t QueueTime(ZugRec* head, const ZugRec* z) {
  uint32_t sum = 0;
  for (ZugRec* t = head; t; t = t->stateNext) {
    sum += t->queueTime;
    if (t == z) return sum;
  }
  return 0;
}

void Unqueue(ZugRec** head, ZugRec* z) {
  if (zugwalk::gNext == z) zugwalk::gNext = z->stateNext;
  uint32_t abs = QueueTime(*head, z);
  for (ZugRec** p = head; *p; p = &(*p)->stateNext)
    if (*p == z) {
      if (z->stateNext) z->stateNext->queueTime += z->queueTime;
      *p = z->stateNext;
      z->stateNext = nullptr;
      z->queueTime = abs;
      return;
    }
}

void ClearMotion(ZugRec* z) {
  z->speed = 0;
  z->stepPeriod = 0;
  z->stepCountdown = 0;
}

/** The state structure's head for a kind, null for none and the buckets. */
ZugRec** HeadOf(StateKind k, const ZugRec* z) {
  switch (k) {
    case SK_DEPOT: return &gDepot;
    case SK_STAND: return &gStand;
    case SK_SOUND: return &gQueue[Q_SOUND];
    case SK_DWELL: return &gQueue[Q_DWELL];
    case SK_TIMED: return &gQueue[Q_TIMED];
    case SK_BUCKET: return &gBucket[(z->bucket >= 0 && z->bucket < ZUG_BUCKETS) ? z->bucket : 0];
    case SK_RUN: return &gRun;
    default: return nullptr;
  }
}

bool IsOwnerThread() { return GetCurrentThreadId() == gOwner; }

bool Near(const ZugRec* t, int x, int y) {
  const ZugCell& h = ZugCells(t)[0];
  int lim = (int)t->cellCount + 1;
  int dx = (int)h.x - x, dy = (int)h.y - y;
  return dx > -lim && dx < lim && dy > -lim && dy < lim;
}

/** The entry of t at (x, y, z) that holds a cell, -1 none. */
int EntryAt(const ZugRec* t, int x, int y, int z) {
  if (Unstamped(t) || !Near(t, x, y)) return -1;
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++)
    if (c[i].saved != CC_EMPTY && (int)c[i].x == x && (int)c[i].y == y && c[i].z == z) return (int)i;
  return -1;
}

bool InBox(const ZugCell& c, int x1, int y1, int z1, int x2, int y2, int z2) {
  return (int)c.x >= x1 && (int)c.x <= x2 && (int)c.y >= y1 && (int)c.y <= y2 && c.z >= z1 && c.z <= z2;
}

}  // namespace

//--- Records

ZugRec* AllocZug(int cellCount, int vehicleCount, int x, int y, int z) {
  if (cellCount < 1 || cellCount > ZUG_CELLS_MAX || vehicleCount < 1 || vehicleCount > ZUG_FZG_MAX) return nullptr;
  size_t cellsAt = sizeof(ZugRec);
  size_t countsAt = cellsAt + (size_t)(cellCount + 1) * sizeof(ZugCell);
  size_t fzgAt = (countsAt + (size_t)cellCount + 7) & ~(size_t)7;
  size_t size = fzgAt + (size_t)vehicleCount * sizeof(ZugFzg);
  auto* block = static_cast<uint8_t*>(MemAlloc((int32_t)size));
  if (!block) return nullptr;
  memset(block, 0, size);
  ZugRec* t = reinterpret_cast<ZugRec*>(block);
  t->cellVehicles = block + countsAt;
  t->vehicles = reinterpret_cast<ZugFzg*>(block + fzgAt);
  t->cellCount = (uint32_t)cellCount;
  t->vehicleCount = (uint32_t)vehicleCount;
  t->flags = ZF_IN_DEPOT;
  t->stepPeriod = 1;
  t->stepCountdown = 1;
  t->tickDecrement = 10;
  t->tpTime = -1;
  t->runSoundDue = -1;
  t->pointSound = t->runSound = t->startSound = t->preDepartSound = t->arrivalSound = -1;
  ZugCell* c = ZugCells(t);
  for (int i = 0; i <= cellCount; i++) c[i] = ZugCell{(uint32_t)x, (uint32_t)y, z, nullptr, CC_EMPTY, 0};
  return t;
}

void FreeZugRec(ZugRec* z) {
  if (!z) return;
  if (gFollow == z) gFollow = nullptr;
  MemFree(z->note);
  MemFree(z);
}

int SetZugFzgPairs(ZugRec* z, const uint32_t* pairs, int n) {
  if (!z || !pairs || n != (int)z->vehicleCount) return 1;
  int rc = 0;
  uint32_t sum = 0;
  for (int i = 0; i < n; i++) {
    ZugFzg& f = z->vehicles[i];
    f.id = pairs[2 * i];
    f.flags = pairs[2 * i + 1];
    uint32_t len = gFzg.getFzgLen ? gFzg.getFzgLen(f.id) : 0;
    if (len == 0 && (f.id & 0x40000000u)) len = f.id & 0x3FFFFFFFu;
    if (len < 1 || len > 256) {
      // Unknown or damaged: kept as a placeholder of one cell, so the train keeps a length.
      len = 32;
      f.id = 0x40000000u | len;
      f.flags |= 0x1000;
      rc = 1;
    }
    f.length = len;
    sum += len;
  }
  z->length = sum;
  return rc;
}

void CalcZugSteps(ZugRec* z) {
  z->accelStep = z->accel * 9 / 25;
  z->brakeStep = z->brake * 9 / 25;
}

void SetFzgLibHooks(const FzgLibHooks* hooks) {
  HookNoteSet(__func__, hooks != nullptr);
  gFzg = hooks ? *hooks : FzgLibHooks{};
}
uint32_t ZugFzgLen(uint32_t id) { return gFzg.getFzgLen ? gFzg.getFzgLen(id) : 0; }
uint32_t ZugFzgFlags(uint32_t id) {
  if (gFzg.getFzgFlags) return gFzg.getFzgFlags(id);
  return (id & 0x40000000u) ? 4096 : 0xFFFFFFFFu;
}
int ZugLoadFzgSatz(uint32_t id) { return gFzg.loadFzgSatz ? gFzg.loadFzgSatz(id, 0) : 1; }
uint32_t ZugMapOldFzgId(uint32_t id) { return gFzg.mapOldFzgId ? gFzg.mapOldFzgId(id) : id; }
void ZugLoadFzgZoomed() {
  if (gFzg.loadFzgZoomed) gFzg.loadFzgZoomed();
}
void SetZugRedrawHook(ZugRedrawFn fn) { HookNoteSet(__func__, fn != nullptr); gRedraw = fn; }
void ZugRedraw(int x, int y, int z, int what) {
  if (gRedraw) gRedraw(x, y, z, what);
}

int ZugRedrawHooked() { return gRedraw ? 1 : 0; }

//--- Module state

int GetZugCount() { return gCount; }
void SetZugCount(int n) { gCount = n; }
ZugRec* GetZugList() { return gList; }
void SetZugList(ZugRec* head) {
  gList = head;
  ZugCellsChanged();
}
ZugRec* GetFollowZug() { return gFollow; }
void SetFollowZug(ZugRec* z) { gFollow = z; }
int GetSimDisplay() { return gSimDisplay; }
void SetSimDisplay(int on) {
  const int v = on ? 1 : 0;
  if (v == gSimDisplay) return;
  gSimDisplay = v;
  ZugCellsChanged();  // the frame snapshots carry the pieces only while trains are drawn
}
void MarkFollowUpdate() {
  if (gFollow) gFollowUpdate = 1;
}
int TakeFollowUpdate() {
  int f = gFollowUpdate;
  gFollowUpdate = 0;
  return f;
}
ZugRec* GetRunList() { return gRun; }
ZugRec* GetDepotList() { return gDepot; }
ZugRec* GetStandList() { return gStand; }
ZugRec* GetZugQueue(int q) { return (q >= 0 && q < 3) ? gQueue[q] : nullptr; }
ZugRec* GetZugBucket(int b) { return (b >= 0 && b < ZUG_BUCKETS) ? gBucket[b] : nullptr; }
ZugRec* GetMarkerChain(int n) { return (n >= 0 && n < ZUG_MARKERS) ? gMarker[n] : nullptr; }

uint32_t ZugCellGen() { return (uint32_t)gCellGen; }
// Only the GUI thread changes trains, so a plain store suffices; the render threads read the count as one
// aligned word. A locked increment here took about two per cent of the engine's time.
void ZugCellsChanged() { gCellGen = (LONG)((ULONG)gCellGen + 1u); }

//--- Insertion and removal

ZugRec* FindZugPos(uint32_t line, uint32_t number, int* found) {
  ZugRec* before = nullptr;
  *found = 0;
  for (ZugRec* t = gList; t; t = t->next) {
    // The same id is the same line even when the table does not know it: no duplicate slips through.
    int c = t->homeLine == line ? 0 : CompareLin(t->homeLine, line);
    if (c == 0) {
      if (t->number == number || number == 0) {
        *found = 1;
        return t;
      }
      if (t->number > number) break;
    } else if (c == 2) {
      break;
    }
    // 1 (before) and 11 (an unknown line) pass on.
    before = t;
  }
  return before;
}

int LinkZugSorted(ZugRec* z) {
  int found;
  ZugRec* before = FindZugPos(z->homeLine, z->number, &found);
  if (found) return 1;
  ZugRec** p = before ? &before->next : &gList;
  z->next = *p;
  *p = z;
  return 0;
}

void UnlinkZugSorted(ZugRec* z) {
  for (ZugRec** p = &gList; *p; p = &(*p)->next)
    if (*p == z) {
      *p = z->next;
      z->next = nullptr;
      return;
    }
}

int InsertZug(ZugRec* z) {
  if (LinkZugSorted(z)) return 1;
  AddZugState(z);
  return 0;
}

void AddZugState(ZugRec* z) {
  StateKind k = StateOf(z->flags);
  z->stateNext = nullptr;
  switch (k) {
    case SK_NONE: break;
    case SK_DEPOT:
    case SK_STAND: PushChain(HeadOf(k, z), z); break;
    case SK_SOUND:
    case SK_DWELL:
    case SK_TIMED: QueueInsert(HeadOf(k, z), z); break;
    case SK_BUCKET:
      if (z->bucket < 0 || z->bucket >= ZUG_BUCKETS) z->bucket = 0;
      AppendChain(HeadOf(k, z), z);
      break;
    case SK_RUN: AppendChain(&gRun, z); break;
  }
  if (!Unstamped(z)) AssignZugMarker(z);
  ZugCellsChanged();
}

void UnlinkZugState(ZugRec* z) {
  StateKind k = StateOf(z->flags);
  if (k == SK_SOUND || k == SK_DWELL || k == SK_TIMED) Unqueue(HeadOf(k, z), z);
  else if (k != SK_NONE) UnlinkChain(HeadOf(k, z), z);
}

void RemoveZug(ZugRec* z) {
  UnlinkZugSorted(z);
  if (!Unstamped(z)) ReleaseZugMarker(z);
  UnlinkZugState(z);
  if (gFollow == z) gFollow = nullptr;
  ZugCellsChanged();
}

void ResumeZugLists(ZugRec* z) {
  if (!(z->flags & ZF_HALTED)) return;
  z->flags &= ~ZF_HALTED;
  if (z->flags & ZF_IN_DEPOT) PushDepotList(z);
  // A train halted on its depot track kept its departing flag: it goes back to polling for the exit.
  else if (z->flags & ZF_DEPARTING) AddZugBucket(z);
  else PushRunList(z);
}

ZugRec* NextZugOfLine(const ZugRec* z) {
  ZugRec* n = z->next;
  if (!n) return nullptr;
  return (n->homeLine == z->homeLine || CompareLin(n->homeLine, z->homeLine) == 0) ? n : nullptr;
}

void PushDepotList(ZugRec* z) { PushChain(&gDepot, z); }
void PushStandList(ZugRec* z) { PushChain(&gStand, z); }
void UnlinkDepotList(ZugRec* z) { UnlinkChain(&gDepot, z); }
void UnlinkStandList(ZugRec* z) { UnlinkChain(&gStand, z); }

namespace {
void JoinRunList(ZugRec* z) {
  ClearMotion(z);
  z->loopCount = 0;
  if (z->flags & ZF_FOLLOWED) MarkFollowUpdate();
  RequestZugSound(z, z->startSound);
}
}  // namespace

void PushRunList(ZugRec* z) {
  PushChain(&gRun, z);
  JoinRunList(z);
}

void AppendRunList(ZugRec* z) {
  AppendChain(&gRun, z);
  JoinRunList(z);
}

void UnlinkRunList(ZugRec* z) {
  UnlinkChain(&gRun, z);
  ClearMotion(z);
  if (z->flags & ZF_FOLLOWED) MarkFollowUpdate();
}

void AddZugBucket(ZugRec* z) {
  z->stateNext = nullptr;
  z->speed = 0;
  z->stepPeriod = 0;
  if (z->flags & ZF_FOLLOWED) MarkFollowUpdate();
  // A train halted by the user is in no structure: polling would move it. Its resume puts it here.
  if (z->flags & ZF_HALTED) return;
  gBucketCursor = gBucketCursor >= ZUG_BUCKETS - 1 ? 0 : gBucketCursor + 1;
  z->bucket = gBucketCursor;
  AppendChain(&gBucket[gBucketCursor], z);
}

void UnlinkZugBucket(ZugRec* z) {
  z->waited = 0;
  z->flags &= ~(ZF_DEPARTING | ZF_BLOCKED);
  if (z->bucket >= 0 && z->bucket < ZUG_BUCKETS) UnlinkChain(&gBucket[z->bucket], z);
  ClearMotion(z);
  if (z->flags & ZF_FOLLOWED) MarkFollowUpdate();
}

void QueueDwell(ZugRec* z) { QueueInsert(&gQueue[Q_DWELL], z); }
void QueueTimed(ZugRec* z) { QueueInsert(&gQueue[Q_TIMED], z); }

void QueueSoundWait(ZugRec* z) {
  int s = z->preDepartSound >= 0 ? GetSoundLen(z->preDepartSound) : 0;
  if (s <= 0) {
    uint32_t turn = z->flags & ZF_TURN_AT_STOP;
    z->flags &= ~(ZF_SOUND_WAIT | ZF_TURN_AT_STOP | ZF_SIDE_KNOWN);
    z->queueTime = 0;
    PushRunList(z);
    if (turn) TurnZug(z, 1, 0);
    else RedrawZug(z, 0);
    return;
  }
  z->flags |= ZF_SOUND_WAIT;
  z->queueTime = (uint32_t)s / 1000;
  RequestZugSound(z, z->preDepartSound);
  QueueInsert(&gQueue[Q_SOUND], z);
}

void UnqueueDwell(ZugRec* z) { Unqueue(&gQueue[Q_DWELL], z); }
void UnqueueTimed(ZugRec* z) { Unqueue(&gQueue[Q_TIMED], z); }
void UnqueueSoundWait(ZugRec* z) { Unqueue(&gQueue[Q_SOUND], z); }
uint32_t DwellQueueTime(const ZugRec* z) { return QueueTime(gQueue[Q_DWELL], z); }
uint32_t TimedQueueTime(const ZugRec* z) { return QueueTime(gQueue[Q_TIMED], z); }
uint32_t SoundQueueTime(const ZugRec* z) { return QueueTime(gQueue[Q_SOUND], z); }

void AssignZugMarker(ZugRec* z) {
  if (Unstamped(z)) return;
  gMarkerCursor = gMarkerCursor >= ZUG_MARKERS - 1 ? 0 : gMarkerCursor + 1;
  z->marker = (uint16_t)(CC_ZUG_FIRST + gMarkerCursor);
  z->markerNext = gMarker[gMarkerCursor];
  gMarker[gMarkerCursor] = z;
}

void ReleaseZugMarker(ZugRec* z) {
  if (z->marker < CC_ZUG_FIRST || z->marker > CC_ZUG_LAST) return;
  for (ZugRec** p = &gMarker[z->marker - CC_ZUG_FIRST]; *p; p = &(*p)->markerNext)
    if (*p == z) {
      *p = z->markerNext;
      z->markerNext = nullptr;
      return;
    }
}

void FreeAllZug() {
  ZugRec* t = gList;
  while (t) {
    ZugRec* n = t->next;
    FreeZugRec(t);
    t = n;
  }
  gCount = 0;
  gList = gRun = gDepot = gStand = nullptr;
  gRunAhead.clear();
  for (ZugRec*& q : gQueue) q = nullptr;
  for (ZugRec*& b : gBucket) b = nullptr;
  for (ZugRec*& m : gMarker) m = nullptr;
  gFollow = nullptr;
  ZugCellsChanged();
}

//--- Cell queries

ZugRec* FindZugAtCell(int x, int y, int z, int* index, CellCode hint) {
  // The drawing flag is no part of this: the file writer, block work and edits see trains whatever it says.
  if (!IsOwnerThread()) return nullptr;
  if (hint >= CC_ZUG_FIRST && hint <= CC_ZUG_LAST) {
    for (ZugRec* t = gMarker[hint - CC_ZUG_FIRST]; t; t = t->markerNext) {
      int i = EntryAt(t, x, y, z);
      if (i >= 0) {
        if (index) *index = i;
        return t;
      }
    }
  }
  // Without a hint, or when the chain missed it (the cell was stamped under another code): every train.
  for (ZugRec* t = gList; t; t = t->next) {
    int i = EntryAt(t, x, y, z);
    if (i >= 0) {
      if (index) *index = i;
      return t;
    }
  }
  return nullptr;
}

CellCode GetZugCellCode(int x, int y, int z, CellCode hint) {
  if (!IsOwnerThread()) return ZugSnapCodeBound(x, y, z);
  int i;
  ZugRec* t = FindZugAtCell(x, y, z, &i, hint);
  return t ? (CellCode)ZugCells(t)[i].saved : (CellCode)CC_EMPTY;
}

void SetZugCellCode(int x, int y, int z, CellCode code, CellCode hint) {
  int i;
  ZugRec* t = FindZugAtCell(x, y, z, &i, hint);
  if (!t) return;
  ZugCells(t)[i].saved = code;
  ZugCellsChanged();
  if (!gSimDisplay || !gRedraw) return;
  gRedraw(x, y, z, 11);
  if (y >= 1) gRedraw(x, y - 1, z, 1);
  if (y >= 2) gRedraw(x, y - 2, z, 1);
}

int ZugAtCell(int x, int y, int z, uint32_t* flags, uint32_t* number, uint32_t* line, CellCode hint) {
  ZugRec* t = FindZugAtCell(x, y, z, nullptr, hint);
  if (!t) return 1;
  if (flags) *flags = t->flags;
  if (number) *number = t->number;
  if (line) *line = t->homeLine;
  return 0;
}

int GetZugLenAtCell(int x, int y, int z, uint32_t* length, CellCode hint) {
  ZugRec* t = FindZugAtCell(x, y, z, nullptr, hint);
  if (length) *length = t ? t->length : 0;
  return t ? (int)t->vehicleCount : 0;
}

int IsSelZugCell(int x, int y, int z) {
  ZugRec* t = gFollow;
  if (!t || (t->flags & ZF_IN_DEPOT) || !IsOwnerThread()) return 0;
  const ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++)
    if (c[i].saved != CC_EMPTY && (int)c[i].x == x && (int)c[i].y == y && c[i].z == z) return 1;
  return 0;
}

//--- Ticks

void ZugTick() { StepZugList(gRun); }

ZugRec* const* GetRunAhead(int* count) {
  *count = (int)gRunAhead.size();
  return gRunAhead.data();
}

void ServeZugBucket(int index) {
  if (index < 0 || index >= ZUG_BUCKETS) return;
  RefreshZugPtrs();
  // A step may move the train, or the one after it, to another structure: the unlinks keep the cursor
  // valid. Trains that fail again may land in this same bucket; they wait for its next turn.
  int n = 0;
  for (ZugRec* t = gBucket[index]; t; t = t->stateNext) n++;
  for (ZugRec* t = gBucket[index]; t && n > 0; n--) {
    zugwalk::gNext = t->stateNext;
    ZugCellStep(t);
    t = zugwalk::gNext;
  }
  zugwalk::gNext = nullptr;
}

//--- Statistics and upkeep

void CountLinZug(uint32_t lin, uint32_t* homed, uint32_t* homedInDepot, uint32_t* foreignOnLine,
                 uint32_t* homedElsewhere) {
  uint32_t h = 0, d = 0, f = 0, e = 0;
  for (const ZugRec* t = gList; t; t = t->next) {
    bool depot = (t->flags & ZF_IN_DEPOT) != 0;
    if (t->homeLine == lin) {
      h++;
      if (t->curLine != lin) e++;
      else if (depot) d++;
    } else if (t->curLine == lin && !depot) {
      f++;
    }
  }
  if (homed) *homed = h;
  if (homedInDepot) *homedInDepot = d;
  if (foreignOnLine) *foreignOnLine = f;
  if (homedElsewhere) *homedElsewhere = e;
}

int ZugInBox(const ZugRec* t, int x1, int y1, int z1, int x2, int y2, int z2, int includeDepot, int* x, int* y,
             int* zz) {
  bool depot = (t->flags & ZF_IN_DEPOT) != 0;
  if (depot && !includeDepot) return 0;
  const ZugCell* c = ZugCells(t);
  uint32_t n = depot ? 1 : t->cellCount;
  int in = 0, out = 0;
  auto at = [&](const ZugCell& e) {
    if (x) *x = (int)e.x;
    if (y) *y = (int)e.y;
    if (zz) *zz = e.z;
  };
  for (uint32_t i = 0; i < n; i++) {
    bool inside = InBox(c[i], x1, y1, z1, x2, y2, z2);
    if ((inside && out) || (!inside && in)) {
      at(c[i]);
      return 2;
    }
    if (inside) {
      in++;
      at(c[i]);
    } else {
      out++;
    }
  }
  if (!depot && c[t->cellCount].saved != CC_EMPTY) {
    const ZugCell& last = c[t->cellCount];
    bool inside = InBox(last, x1, y1, z1, x2, y2, z2);
    // The position is the last inside cell, or the cell where inside and outside meet: here the last entry
    // in both mixed cases (an outside one after inside cells, an inside one after outside cells).
    if (inside || in) at(last);
    if (inside) return in ? 1 : 2;
    return in ? 2 : 0;
  }
  return in ? 1 : 0;
}

int CountLinZugBox(const int* lins, int n, int* counts, int x1, int y1, int z1, int x2, int y2, int z2) {
  if (n < 1 || !lins || !counts) return -1;
  for (const ZugRec* t = gList; t; t = t->next) {
    if (ZugInBox(t, x1, y1, z1, x2, y2, z2, 1, nullptr, nullptr, nullptr) != 1) continue;
    for (int i = 0; i < n; i++)
      if ((uint32_t)lins[i] == t->homeLine) {
        counts[i]++;
        break;
      }
    if (t->curLine == t->homeLine) continue;
    for (int j = 0; j < n; j++)
      if ((uint32_t)lins[j] == t->curLine) {
        counts[j]++;
        break;
      }
  }
  return 0;
}

void SortZugList() {
  if (!gList || !gList->next) return;
  SetCursorMode(CUR_BUSY_BEGIN);  // a long list takes a moment
  ZugRec* t = gList;
  gList = nullptr;
  while (t) {
    ZugRec* n = t->next;
    t->next = nullptr;
    // (line, number) stays unique, so a re-link never refuses; should it, the train goes first rather than lost.
    if (LinkZugSorted(t)) {
      t->next = gList;
      gList = t;
    }
    t = n;
  }
  SetCursorMode(CUR_BUSY_END);
}

void ZugNopHook() {}

void GetZugStatusChars(uint32_t flags, wchar_t* letter1, int* colour1, wchar_t* letter2, int* colour2) {
  auto at = [](TextId id, int i) {
    const wchar_t* t = GetText(id);
    for (int k = 0; k < i; k++)
      if (!t[k]) return L' ';
    return t[i] ? t[i] : L' ';
  };
  wchar_t l2 = L' ';
  int c2 = 152;
  if (flags & ZF_TO_DEPOT) {
    c2 = 59;
    l2 = at(19010, (flags & 0x8000) ? 1 : 0);
  } else if (flags & ZF_DEPART_START) {
    l2 = at(19010, (flags & 0x8000) ? 3 : 2);
  }
  TextId id;
  int c1;
  switch (flags & ~0x3CC731u) {
    case 0: id = 19011, c1 = 58; break;
    case 0x2: id = 19012, c1 = 60; break;
    case 0x4: id = 19013, c1 = 62; break;
    case 0x8: id = 19014, c1 = 61; break;
    case 0x80: id = 19015, c1 = 64; break;
    case 0x82:
      id = 19015, c1 = 64;
      l2 = at(19012, 0), c2 = 60;
      break;
    case 0x800: id = 19016, c1 = 65; break;
    case 0x1000: case 0x2000: case 0x3000: id = 19018, c1 = 63; break;
    case 0x10000: id = 19011, c1 = 58; break;
    case 0x20000: id = 19019, c1 = 184; break;
    default: id = 19017, c1 = -1; break;
  }
  if (letter1) *letter1 = at(id, 0);
  if (colour1) *colour1 = c1;
  if (letter2) *letter2 = l2;
  if (colour2) *colour2 = c2;
}

void StampZugMarks(int stamp) {
  for (ZugRec* t = gList; t; t = t->next) {
    bool depot = Unstamped(t);
    ZugCell* c = ZugCells(t);
    uint32_t n = depot ? 1 : t->cellCount + 1;
    for (uint32_t i = 0; i < n; i++) {
      ZugCell& e = c[i];
      if (e.saved == CC_EMPTY) {
        e.cellPtr = nullptr;
        continue;
      }
      e.cellPtr = GetNetzPtr((int)e.x, (int)e.y, e.z);
      if (stamp != 1 || !e.cellPtr) continue;
      if (depot) {
        e.saved = CC_EMPTY;
        e.cellPtr = nullptr;
        continue;
      }
      CellCode here = *e.cellPtr;
      // Another train holds the cell, or (a damaged file) nothing lies there: nothing saved, the cell left
      // alone. A marker over an empty cell would save "nothing" and so never be given back.
      if ((here >= CC_ZUG_FIRST && here <= CC_ZUG_LAST) || here == CC_EMPTY) {
        e.saved = CC_EMPTY;
        e.cellPtr = nullptr;
      } else {
        e.saved = here;
        *e.cellPtr = t->marker;
      }
    }
    if (depot) {
      c[1].saved = CC_EMPTY;
      c[1].cellPtr = nullptr;
    }
  }
  ZugCellsChanged();
}

void UnstampZugMarks() {
  for (ZugRec* t = gList; t; t = t->next) {
    if (Unstamped(t)) continue;
    const ZugCell* c = ZugCells(t);
    for (uint32_t i = 0; i <= t->cellCount; i++) {
      const ZugCell& e = c[i];
      // By position, not through the cell pointers, which may be stale after the tiles changed.
      if (e.saved != CC_EMPTY && GetNetz((int)e.x, (int)e.y, e.z) == t->marker)
        SetNetz((int)e.x, (int)e.y, e.z, (CellCode)e.saved);
    }
  }
  ZugCellsChanged();
}

void RefreshZugPtrs() {
  if (!NetzTilesChanged) return;
  StampZugMarks(0);
  NetzTilesChanged = 0;
}

int TransformZugPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z, int y) {
  // Every cell by the plain mapping, a train's too: what lies under a train (its code, its switch, stop or depot
  // track) is enlarged as it is without the train, so that the stretch joins it to its neighbours; the train is
  // laid anew on that track from its head's mapped cell (`StretchZugBlock`), so it stays on what it stood at.
  *newX = StretchCoord(x, x0, xMul, xDiv);
  *newY = StretchCoord(y, y0, yMul, yDiv);
  return FindZugAtCell(x, y, z, nullptr, CC_EMPTY) ? 1 : 0;
}

