/**
 * @file zugstat.h Train statistics and upkeep: how other modules' vehicles, depots and states are used by the
 * trains, the next timed departure, and keeping the trains in step with the layout (sounds, periods, cell
 * data, reservations, block moves and stretches).
 */
#pragma once
#include <cstdint>

#include "platform/weektime.h"

struct ZugRec;

//--- Counts

/** Vehicles with that id (placeholders not counted) in all trains; for a placeholder id (bit 30) `CountFzgLenUse` of its length. */
int CountFzgUse(uint32_t id);
/** Vehicles of that length (any for -1) whose id no longer gives that length or that are placeholders. */
int CountFzgLenUse(int length);
/** Marks every vehicle with that id as a placeholder; the number newly marked, 0 for a placeholder id. */
int MarkFzgMissing(uint32_t id);
/**
 * Trains in each state, each counted once in the first that applies (halted, in depot, dwelling, timed wait,
 * sound wait, standing, waiting to be coupled, polling); the number in a depot. Any out may be null.
 */
uint32_t CountZugStates(uint32_t* halted, uint32_t* waitingToCouple, uint32_t* dwelling, uint32_t* timedWait,
                        uint32_t* standing, uint32_t* soundWait, uint32_t* polling);
/** The next of the train's six timed departures (departures non-zero) or trips from now on; 0 when none applies. */
WeekTime NextTimedTime(const ZugRec* t, int departures);

//--- Upkeep

/** The train's five sound ids from the catalogue entry of its first vehicle (assign 0: nothing changes). */
void SetZugSounds(ZugRec* t, int assign);
/** Every train's step period from the speed constant and its speed (after a change of the layout scale). */
void ZugCalcPeriods();
/** Every train's per-cell vehicle counts and signal trigger marks. */
void ZugCellInfoAll();
/** The reserved-ahead count of every train holding a reservation, from the raster (after a load). */
void RestoreZugReserveAll();

//--- Block steps

/**
 * Trains against a box: 0 none inside, 1 trains inside and none across its edge, 2 some train crosses the
 * edge; the position of the cell found (each out may be null).
 */
int TestZugBlock(int x1, int y1, int z1, int x2, int y2, int z2, int includeDepot, int* x, int* y, int* z);
/** Every train whose head lies in the box moves by the offset. */
void MoveZugBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/**
 * The trains after a block stretch about the box's corner, once every record has been mapped plainly: a train on
 * the layout that covers a cell of the box is laid anew on the stretched track from its head's mapped cell (what it
 * no longer reaches it has left, and the signal triggers it owed there fire); a train in its depot or waiting to
 * leave it goes where its depot track's cell went.
 */
void StretchZugBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
