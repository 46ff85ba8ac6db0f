/**
 * @file zugdep.cpp Depot departures, timed starts and the delay queues. Stand-in until that module
 * replaces this file: no train leaves a depot or a wait, and none is sent to a depot.
 */
#include "sim/zugdep.h"

int DepartFromDepot(ZugRec*, int, int, int) { return 1; }
void StartZugTrip(ZugRec*, int, int) {}
int CancelZugDest(ZugRec*) { return 1; }
void LeaveDwell(ZugRec*) {}
void LeaveSoundWait(ZugRec*) {}
void LeaveTimedWait(ZugRec*) {}
void LeaveStanding(ZugRec*, int, int) {}
