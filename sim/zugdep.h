/**
 * @file zugdep.h A train's timetable at work: departures from depot tracks and timed trips each simulated
 * minute, the three delay queues each simulated second, and every way out of a waiting state.
 */
#pragma once
#include <cstdint>

struct ZugRec;

//--- Each simulated minute and second (from the clock tick)

/** The timed departures due this minute leave their depots (event 15 for a train not in its depot). */
void DepotDepartures();
/** The timed trips due this minute send their trains to a depot (event 14 for a train in or bound for one). */
void TimedZugStarts();
/** The sound-wait, dwell and timed-wait queues: due entries leave, the first one still waiting counts down. */
void SoundQueueTick();
void DwellQueueTick();
void TimedQueueTick();

//--- Timetable

/** Index 0..5 of the first timed departure at time (low 24 bits) on a day of dayMask; -1 none. */
int MatchTimedDeparture(const ZugRec* t, uint32_t dayMask, uint32_t time);
/** 1..6 for the first timed trip at time on a day of dayMask; 0 none. */
int MatchTimedTrip(const ZugRec* t, uint32_t dayMask, uint32_t time);
/** Whether a train of the track systems bits (1 railway, 2 tramway, 4 road) can leave a depot track of the code. */
bool DepotTrackSuits(uint32_t code, uint32_t trackSystems);
/** The track systems (bits 1, 2, 4) whose trains can leave a depot track of the code. */
uint32_t DepotTrackSystems(uint32_t code);
/**
 * Puts the train on a depot track to leave (depot -1: the track at its head, 0: its home track): 0 placed,
 * 1 refused: its cell does not suit the train's track systems (event 6); 2 no such depot track.
 */
int DepartFromDepot(ZugRec* t, int depot, int track, int startFlag);
/** Sends the train to the depot track of trip index 1..6, or with 0 to its home track. */
void StartZugTrip(ZugRec* t, int index, int startFlag);
/** Drops the train's destination: 0, or 1 when it had none. */
int CancelZugDest(ZugRec* t);
/** Destination track << 16 | destination depot while the train heads for a depot, else 0. */
uint32_t ZugDestWord(const ZugRec* t);

//--- Leaving a waiting state

void LeaveDwell(ZugRec* t);
void LeaveSoundWait(ZugRec* t);
/**
 * Ends a sound wait without starting the train (a halt or a stop for coupling cuts it short): its flags go as
 * at the wait's end, and the turn it owes at the end of its stop is made now.
 */
void EndSoundWait(ZugRec* t);
void LeaveTimedWait(ZugRec* t);
/** Leaves the standing list (releaseTp: give the Tp position back; turnBit: its turn flag marks the train). */
void LeaveStanding(ZugRec* t, int releaseTp, int turnBit);
/**
 * Releases the train standing at a Tp position (element: the signal element to ask, arrival: weekday << 24 |
 * hour << 16 | minute << 8 | second or 0, releaseBit: clear the vehicles' state bit, turn: turn after the
 * stop): 0 released or put to dwell, 1 no train stands there.
 */
int ReleaseStandingZug(int x, int y, int z, uint32_t element, uint32_t arrival, int releaseBit, int turn);
