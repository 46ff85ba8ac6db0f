/**
 * @file zugact.h What the elements of the layout do to a train that the cell walk moves: switches,
 * signals, stops, Tp, Dwx and Rp points, slow-speed spots, buffer stops, depot tracks.
 */
#pragma once
#include <cstdint>

struct ZugRec;

/**
 * The element of the cell (x, y, z) the train is about to enter, of step-table behaviour b: -1 the step
 * goes on (*dir may have changed, *mark the cell's signal trigger), else the step's result code.
 */
int ZugCellAction(ZugRec* t, int x, int y, int z, int b, int* dir, uint8_t* mark);
/** The stop check when the head reaches the far edge of a stop cell. */
void ZugStopCheck(ZugRec* t);
/** The Tp check at the far edge of a Tp cell; 1 when the sub-step ends there without its redraw. */
int ZugTpCheck(ZugRec* t);
/** The train met another at the other's entry k: 1 when it now dwells behind it at a shared platform. */
int JoinStopQueue(ZugRec* t, ZugRec* other, int k);
/** Fires the signal trigger marks of the train's cells (tail 1: the cell the tail left). */
void FireZugSignalMarks(ZugRec* t, int tail);
/**
 * Fires the signal element of code at (x, y, z) for train t passing it in direction index dir: n vehicles, extra
 * the trigger's further mode bits (as a mark of the train's cells fires it).
 */
void FireZugMarkAt(ZugRec* t, int x, int y, int z, uint16_t code, int dir, int n, int extra);

/** Puts the train into the dwell queue for s seconds (s <= 0: its own dwell range) with the platform side. */
void StartDwell(ZugRec* t, int s, uint32_t platform);
/** The dwell of s seconds (s <= 0: drawn from the train's range), less its pre-departure sound; at least 1. */
int CalcDwellTime(const ZugRec* t, int s);
/** The train enters the depot track at (x, y, z): 1 entered, 0 it runs on. */
int EnterDepot(ZugRec* t, int x, int y, int z);
/**
 * A change of line, number, destination, track system, flags, attributes, kind and category (line 0: the home
 * line; kind or category 0: the train's default).
 */
void ApplyZugChange(ZugRec* t, uint32_t line, uint32_t number, uint32_t destTrack, uint32_t destDepot,
                    uint32_t system, uint32_t flags, uint32_t attrs, uint32_t kind, uint32_t category);
/**
 * The number a point asks for (bit 0x40000000: the lowest free from n, 0x20000000: the highest free up to n);
 * the own number when it cannot be given, then with raise events 28 (none free) or 29 (in use) at (x, y, z).
 */
uint32_t ResolveZugNumber(ZugRec* t, uint32_t n, int x, int raise, int z, int y);
/** The highest number up to n free in the line; 0 for n outside 1..99999. */
uint32_t HighestFreeZugNr(uint32_t line, uint32_t n);
/** The lowest number from n free in the line; 0 for n outside 1..99999 or none up to 99999. */
uint32_t LowestFreeZugNr(uint32_t line, uint32_t n);
/**
 * Sets the six timed departures and six timed trips: a set time takes the given depot and track, or without a
 * depot the home track (with the given track's bit 0x8000); an entry without a valid depot is cleared.
 */
void ApplyZugTimetable(ZugRec* t, const uint32_t* depTimes, const uint32_t* depDepots, const uint32_t* tripTracks,
                       const uint32_t* tripDepots, const uint32_t* tripTimes, const uint32_t* depTracks);
