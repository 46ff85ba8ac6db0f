/**
 * @file zugdep.cpp A train's timetable at work: timed departures and trips, placing a train on its depot
 * track, the delay queues and every way out of a waiting state.
 */
#include "sim/zugdep.h"

#include "network/netz.h"
#include "network/sig.h"
#include "network/dep.h"
#include "objects/hst.h"
#include "objects/log.h"
#include "objects/tp.h"
#include "platform/weektime.h"
#include "sim/event.h"
#include "sim/uhr.h"
#include "sim/zug.h"
#include "sim/zugact.h"
#include "sim/zugres.h"
#include "sim/zugstep.h"
#include "sim/zugturn.h"

namespace {

const uint32_t ZF_LATE = 0x8000;   // start flag of the departure or trip

bool Halted(const ZugRec* t) { return (t->flags & ZF_HALTED) != 0; }

void Followed(const ZugRec* t) {
  if (t->flags & ZF_FOLLOWED) MarkFollowUpdate();
}

/** The clock's current minute: the day bit in the top byte and the time of day. */
void NowWords(uint32_t* dayMask, uint32_t* time) {
  WeekTime w = UhrWeekTime();
  *dayMask = w & 0x7F000000u;
  *time = w & 0xFFFFFFu;
}

bool Matches(WeekTime entry, uint16_t depot, uint32_t dayMask, uint32_t time) {
  return entry != 0 && depot != 0 && (entry & 0xFFFFFFu) == time && (entry & dayMask & 0x7F000000u) != 0;
}

void HeadEvent(int kind, const ZugRec* t, uint32_t ref) {
  const ZugCell& h = ZugCells(t)[0];
  ZugEvent(kind, (int)h.x, (int)h.y, h.z, t, ref);
}

void LogAt(const ZugRec* t, int x, int y, int z, int kind, int32_t time) {
  if (IsLogFileOpen()) LogZugEvent(x, y, z, time, kind, t, x, y, z);
}

/** A caution answer lowers the signal limit (3) or the second signal limit (2) to the value. */
void LowerLimit(ZugRec* t, int answer, int32_t value) {
  // A negative value is no speed: as a limit it would read as one far above every train's.
  if (value < 0 || (answer != 2 && answer != 3)) return;
  uint32_t& lim = answer == 3 ? t->signalLimit : t->signalLimit2;
  if (lim == 0 || lim > (uint32_t)value) lim = (uint32_t)value;
  CalcZugTarget(t);
}

/** The signal element guarding the train's head cell: the stop's, else the Tp position's; 0 none. */
uint32_t GuardingElement(const ZugRec* t, bool* tpHere) {
  const ZugCell& h = ZugCells(t)[0];
  uint32_t elem = 0;
  HstOut ho{};
  ho.sigElem = &elem;
  // Asked whether the stop is there: a category mask with bit 31 (a file, a block text) reads negative.
  const bool stop = HasHst((int)h.x, (int)h.y, h.z);
  if (stop) GetHst((int)h.x, (int)h.y, h.z, &ho);
  uint32_t tpElem = 0;
  *tpHere = GetTp((int)h.x, (int)h.y, h.z, nullptr, nullptr, nullptr, nullptr, nullptr, &tpElem, nullptr, nullptr,
                  nullptr, nullptr, nullptr, nullptr, nullptr) != -1;
  if (stop && elem) return elem;
  return *tpHere ? tpElem : 0;
}

/** Back into the dwell queue for another 10 seconds: the signal still holds the train. */
void HoldForSignal(ZugRec* t) {
  t->flags |= ZF_DWELL;
  t->queueTime = 9;
  QueueDwell(t);
}

/**
 * One second of a delay queue: the first entry still waiting counts down, then the due entries before it leave
 * through leave. Counting first keeps an entry that leave puts back into the queue from losing a second at once.
 */
void QueueTick(int q, void (*leave)(ZugRec*)) {
  ZugRec* waiting = GetZugQueue(q);
  while (waiting && waiting->queueTime == 0) waiting = waiting->stateNext;
  if (waiting) waiting->queueTime--;
  ZugRec* t = GetZugQueue(q);
  while (t && t != waiting && t->queueTime == 0) {
    // The cursor follows every unlink, so the walk survives a train re-queued or moved elsewhere.
    SetZugWalkNext(t->stateNext);
    leave(t);
    t = GetZugWalkNext();
  }
  SetZugWalkNext(nullptr);
}

/** One due entry of the dwell queue. */
void DwellDue(ZugRec* t) {
  bool tpHere = false;
  uint32_t elem = GuardingElement(t, &tpHere);
  int32_t value = 0;
  int answer = 11;
  if (elem) {
    SigZugIn in;
    ZugSigIn(t, &in);
    answer = SigElemTrainCheckNr(elem, &in, &value);
  }
  if (answer == 5) {
    UnqueueDwell(t);
    HoldForSignal(t);
    if (t->maxWait > 0) {
      // Raised once, at the check where the wait first reaches the longest wait, as for a blocked train: raised
      // at every later check it would come back (and stop the simulation again) each time the list is cleared.
      if (t->waited >= t->maxWait && t->waited - t->maxWait < 10) HeadEvent(17, t, t->maxWait);
      t->waited += 10;
    }
    return;
  }
  LowerLimit(t, answer, value);
  // The departure belongs to the cell the train dwelt at: without a pre-departure sound a train marked to
  // turn turns as it leaves, which puts its head at the far end, where the log point would never see it.
  const ZugCell h = ZugCells(t)[0];
  LeaveDwell(t);
  if (!tpHere) LogAt(t, (int)h.x, (int)h.y, h.z, 0, -1);
  else if (t->tpTime >= 0) LogAt(t, (int)h.x, (int)h.y, h.z, 6, t->tpTime);  // already the second of the day
  else LogAt(t, (int)h.x, (int)h.y, h.z, 4, -1);
}

}  // namespace

//--- Timetable

int MatchTimedDeparture(const ZugRec* t, uint32_t dayMask, uint32_t time) {
  for (int i = 0; i < 6; i++)
    if (Matches(t->depTime[i], t->depDepot[i], dayMask, time & 0xFFFFFFu)) return i;
  return -1;
}

int MatchTimedTrip(const ZugRec* t, uint32_t dayMask, uint32_t time) {
  for (int i = 0; i < 6; i++)
    if (Matches(t->tripTime[i], t->tripDepot[i], dayMask, time & 0xFFFFFFu)) return i + 1;
  return 0;
}

uint32_t ZugDestWord(const ZugRec* t) {
  return (t->flags & ZF_TO_DEPOT) ? (uint32_t)t->destTrack << 16 | t->destDepot : 0;
}

void DepotDepartures() {
  uint32_t day, time;
  NowWords(&day, &time);
  auto depart = [&](ZugRec* t, int i) {
    DepartFromDepot(t, t->depDepot[i], t->depTrack[i] & 0x7FFF, (t->depTrack[i] >> 15) & 1);
  };
  if (GetEventReaction(15) == 0) {
    for (ZugRec* t = GetDepotList(); t;) {
      ZugRec* next = t->stateNext;
      int i = MatchTimedDeparture(t, day, time);
      if (i >= 0) depart(t, i);
      t = next;
    }
    return;
  }
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (Halted(t)) continue;
    int i = MatchTimedDeparture(t, day, time);
    if (i < 0) continue;
    if (t->flags & ZF_IN_DEPOT) depart(t, i);
    else HeadEvent(15, t, 0);
  }
}

void TimedZugStarts() {
  uint32_t day, time;
  NowWords(&day, &time);
  for (ZugRec* t = GetZugList(); t; t = t->next) {
    if (Halted(t)) continue;
    int g = MatchTimedTrip(t, day, time);
    if (!g) continue;
    if (t->flags & (ZF_IN_DEPOT | ZF_TO_DEPOT)) HeadEvent(14, t, 0);
    else StartZugTrip(t, g, (t->tripTrack[g - 1] >> 15) & 1);
  }
}

bool DepotTrackSuits(uint32_t code, uint32_t trackSystems) {
  const int fit = TrackSystemCheck(code, trackSystems);
  return fit == 1 || fit == 3 || fit == 4;
}

uint32_t DepotTrackSystems(uint32_t code) {
  uint32_t bits = 0;
  for (uint32_t b = 1; b <= 4; b <<= 1)
    if (DepotTrackSuits(code, b)) bits |= b;
  return bits;
}

int DepartFromDepot(ZugRec* t, int depot, int track, int startFlag) {
  if (depot == -1) {
    const ZugCell& h = ZugCells(t)[0];
    depot = FindDepAtPos((int)h.x, (int)h.y, h.z, &track);
  } else if (depot == 0) {
    depot = t->homeDepot;
    track = t->homeTrack & 0x7FFF;
  }
  int x = 0, y = 0, z = 0, dir = 0, speed = 0;
  // No track to leave from is not the track's refusal; the start command tells the two apart.
  if (depot <= 0 ||
      GetDepGlDat(depot, track, &x, &y, &z, &dir, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &speed, nullptr))
    return 2;
  if (!DepotTrackSuits(GetCellCode(x, y, z), t->trackSystems)) {
    ZugEvent(6, x, y, z, t, 0);
    return 1;
  }
  t->flags &= ~ZF_IN_DEPOT;
  t->flags |= ZF_DEPARTING | ZF_DEPART_START;
  if (startFlag) t->flags |= ZF_LATE;
  // A train halted by the user stays out of every state structure until it is resumed.
  if (!Halted(t)) {
    UnlinkDepotList(t);
    AddZugBucket(t);
  }
  t->waited = 0;
  t->speed = t->stepPeriod = 0;
  t->stepCountdown = 0;
  t->placeLimit = speed > 0 ? (uint32_t)speed : 0;
  t->signalLimit = t->signalLimit2 = 0;
  CalcZugTarget(t);
  t->subPos = 0;
  t->dirX = DirDx((uint32_t)dir);
  t->dirY = DirDy((uint32_t)dir);
  t->dirZ = 0;
  // The train lies virtually behind the depot track's cell and covers nothing.
  ZugCell* c = ZugCells(t);
  for (uint32_t i = 0; i <= t->cellCount; i++)
    c[i] = ZugCell{(uint32_t)(x - (int)i * t->dirX), (uint32_t)(y - (int)i * t->dirY), z, nullptr, CC_EMPTY, 0};
  ZugCellsChanged();
  CalcZugCellData(t);
  SetFzgStateBit(t, 1);
  Followed(t);
  return 0;
}

void StartZugTrip(ZugRec* t, int index, int startFlag) {
  uint32_t depot, track;
  if (index >= 1 && index <= 6) {
    depot = t->tripDepot[index - 1];
    track = t->tripTrack[index - 1] & 0x7FFFu;
  } else {
    depot = t->homeDepot;
    track = t->homeTrack & 0x7FFFu;
  }
  if (depot == 0) return;
  t->destDepot = (uint16_t)depot;
  t->destTrack = (uint16_t)track;
  uint32_t set = ZF_TO_DEPOT | (startFlag ? ZF_LATE : 0);
  if (t->flags & ZF_RESERVED) {
    ZugFreeAhead(t, (int)t->reservedAhead);
    t->flags &= ~(ZF_RESERVED | ZF_DEPART_START | ZF_LATE);
    t->flags |= set;
    ZugLookAhead(t, 0);
  } else {
    t->flags &= ~(ZF_DEPART_START | ZF_LATE);
    t->flags |= set;
  }
  if (t->flags & ZF_STANDING) {
    const ZugCell h = ZugCells(t)[0];  // at the Tp it stood at, though leaving may turn it (see DwellDue)
    LeaveStanding(t, 1, 1);
    LogAt(t, (int)h.x, (int)h.y, h.z, 4, -1);
  }
  Followed(t);
}

int CancelZugDest(ZugRec* t) {
  if (!(t->flags & ZF_TO_DEPOT)) return 1;
  if (t->flags & ZF_RESERVED) {
    ZugFreeAhead(t, (int)t->reservedAhead);
    t->flags &= ~(ZF_LATE | ZF_RESERVED | ZF_TO_DEPOT);
    ZugLookAhead(t, 0);
  } else {
    t->flags &= ~(ZF_LATE | ZF_TO_DEPOT);
  }
  Followed(t);
  return 0;
}

//--- The queues

void SoundQueueTick() { QueueTick(1, LeaveSoundWait); }
void DwellQueueTick() { QueueTick(0, DwellDue); }
void TimedQueueTick() { QueueTick(2, LeaveTimedWait); }

void LeaveDwell(ZugRec* t) {
  t->waited = 0;
  t->flags &= ~ZF_DWELL;
  UnqueueDwell(t);
  QueueSoundWait(t);
}

namespace {
/** Out of the sound-wait queue with the wait's flags; true when the train owes the turn of its stop. */
bool QuitSoundWait(ZugRec* t) {
  bool turn = (t->flags & ZF_TURN_AT_STOP) != 0;
  t->flags &= ~(ZF_SOUND_WAIT | ZF_TURN_AT_STOP | ZF_SIDE_KNOWN);
  UnqueueSoundWait(t);
  return turn;
}
}  // namespace

void LeaveSoundWait(ZugRec* t) {
  bool turn = QuitSoundWait(t);
  PushRunList(t);
  if (turn) TurnZug(t, 1, 0);
  else RedrawZug(t, 0);
}

void EndSoundWait(ZugRec* t) {
  if (QuitSoundWait(t)) TurnZug(t, 1, 0);
}

void LeaveTimedWait(ZugRec* t) {
  t->flags &= ~ZF_TIMED_WAIT;
  UnqueueTimed(t);
  PushRunList(t);
}

void LeaveStanding(ZugRec* t, int releaseTp, int turnBit) {
  t->flags &= ~ZF_STANDING;
  UnlinkStandList(t);
  if (releaseTp) {
    const ZugCell& h = ZugCells(t)[0];
    int r = ReleaseTpPos((int)h.x, (int)h.y, h.z);
    if (r >= 0) {
      if ((r & 1) && turnBit) t->flags |= ZF_TURN_AT_STOP;
      if (r & 2) SetFzgStateBit(t, 1);
    }
  }
  QueueSoundWait(t);
}

int ReleaseStandingZug(int x, int y, int z, uint32_t element, uint32_t arrival, int releaseBit, int turn) {
  ZugRec* t = GetStandList();
  for (; t; t = t->stateNext) {
    const ZugCell& h = ZugCells(t)[0];
    if ((int)h.x == x && (int)h.y == y && h.z == z) break;
  }
  if (!t) return 1;
  if (turn) t->flags |= ZF_TURN_AT_STOP;
  if (releaseBit) SetFzgStateBit(t, 1);
  // Into the dwell queue for delay seconds instead of leaving.
  auto toDwell = [&](uint32_t delay) {
    t->flags &= ~ZF_STANDING;
    UnlinkStandList(t);
    t->flags |= ZF_DWELL;
    t->queueTime = delay;
    QueueDwell(t);
    Followed(t);
  };
  int dwellLeft = 0;
  if (arrival) {
    UhrState u;
    GetUhrState(&u);
    int e = WeekTimeDiff((int)(arrival >> 24), (int)((arrival >> 16) & 0xFF), (int)((arrival >> 8) & 0xFF),
                         (int)(arrival & 0xFF), u.weekday, u.hour, u.minute, u.second);
    int w = CalcDwellTime(t, -1);
    if (e < w) dwellLeft = w - e;
  }
  if (dwellLeft > 0) {
    toDwell((uint32_t)dwellLeft);
  } else if (element) {
    SigZugIn in;
    ZugSigIn(t, &in);
    int32_t value = 0;
    int answer = SigElemTrainCheckNr(element, &in, &value);
    if (answer == 5) {
      toDwell(9);
    } else {
      LowerLimit(t, answer, value);
      LeaveStanding(t, 0, 0);
    }
  } else {
    LeaveStanding(t, 0, 0);
  }
  LogAt(t, x, y, z, 2, -1);
  return 0;
}
