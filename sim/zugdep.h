/**
 * @file zugdep.h Depot departures, timed starts and the delay queues: how trains leave their depots, are
 * sent to one, and leave the waits at stops, Tp positions and buffer stops.
 */
#pragma once
#include <cstdint>

struct ZugRec;

/** Places the train on a depot track (depot -1: the one at its head, 0: its home track): 0 placed, 1 refused. */
int DepartFromDepot(ZugRec* t, int depot, int track, int startFlag);
/** Sends the train to the depot track of trip index (1..6), or home (0). */
void StartZugTrip(ZugRec* t, int index, int startFlag);
/** Drops the train's destination: 1 when it had none, else 0. */
int CancelZugDest(ZugRec* t);
/** The waits end: the train goes on (after its pre-departure sound). */
void LeaveDwell(ZugRec* t);
void LeaveSoundWait(ZugRec* t);
void LeaveTimedWait(ZugRec* t);
/** A standing train goes on; releaseTp: its Tp position is released (turnBit: it may turn there). */
void LeaveStanding(ZugRec* t, int releaseTp, int turnBit);
