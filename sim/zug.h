/**
 * @file zug.h Trains: the train record with its cells and vehicles, the sorted train list, the state
 * structures (lists, delta queues, polling buckets), the marker codes and the queries by cell.
 * Everything here belongs to the GUI thread; render threads read trains only through a snapshot
 * (sim/zugsnap.h).
 */
#pragma once
#include <cstdint>

#include "network/zugkind.h"
#include "network/netz.h"
#include "platform/weektime.h"

/** Bounds of a train. */
const int ZUG_CELLS_MAX = 200;
const int ZUG_FZG_MAX = 200;
/** Number of polling buckets and of marker codes. */
const int ZUG_BUCKETS = 10;
const int ZUG_MARKERS = 256;

/** State flags of a train. */
enum : uint32_t {
  ZF_TO_DEPOT = 0x1,
  ZF_IN_DEPOT = 0x2,
  ZF_DWELL = 0x4,
  ZF_STANDING = 0x8,
  ZF_RESERVED = 0x10,
  ZF_REVERSED = 0x20,
  ZF_HALTED = 0x80,
  ZF_FOLLOWED = 0x100,
  ZF_MANUAL = 0x200,
  ZF_DEPART_START = 0x400,
  ZF_COUPLE_WAIT = 0x800,
  ZF_DEPARTING = 0x1000,
  ZF_BLOCKED = 0x2000,
  ZF_SOUND_WAIT = 0x10000,
  ZF_TIMED_WAIT = 0x20000,
  ZF_TURN_AT_STOP = 0x80000,
  ZF_SIDE_KNOWN = 0x100000,
};

/** One cell entry of a train. */
struct ZugCell {
  uint32_t x;
  uint32_t y;
  int32_t z;
  CellCode* cellPtr;  // the raster cell, null when the entry is not stamped
  uint32_t saved;     // code the marker covers; CC_EMPTY: nothing saved, the cell is not stamped
  uint8_t mark;       // signal trigger: 0 none, 1 head passes, 2 tail leaves, 4 axle count
};

/** One vehicle of a composition. */
struct ZugFzg {
  uint32_t id;      // set id plus index; bit 30: placeholder whose low bits give its length
  uint32_t flags;   // 1 no direction, 8/0x10 type bits, 0x1000 placeholder, 0x8000 reversed
  uint32_t length;  // 1/32 cell, 1..256
};

/** The vehicle as the exchange form gives it: a placeholder as 0x40000000 | its length, else its id. */
inline uint32_t ZugFzgExchangeId(const ZugFzg& f) { return (f.flags & 0x1000) ? 0x40000000u | f.length : f.id; }

/** A train. Its block holds, after these fields, the cell entries, the per-cell vehicle counts and the vehicles. */
struct ZugRec {
  ZugRec* next;           // all-trains list, sorted by home line (line table order), then number
  ZugRec* stateNext;      // link in the one state structure the flags select
  int32_t bucket;         // polling bucket 0..9
  ZugRec* markerNext;     // chain of the trains sharing the marker code
  uint8_t* cellVehicles;  // cellCount bytes, in this block
  ZugFzg* vehicles;       // vehicleCount entries, head first, in this block
  uint16_t marker;        // 0xBF00..0xBFFF
  uint32_t homeLine;
  uint32_t curLine;
  uint32_t number;        // 1..99999, unique within homeLine
  uint32_t cellCount;     // 1..200
  int32_t splitPos;
  uint32_t vehicleCount;  // 1..200
  uint16_t homeDepot, homeTrack, destDepot, destTrack;
  uint32_t flags;
  uint32_t category, homeCategory, kind, homeKind;
  uint32_t attrs;
  uint32_t trackSystems;
  WeekTime tripTime[6];
  uint16_t tripDepot[6], tripTrack[6];
  WeekTime depTime[6];
  uint16_t depDepot[6], depTrack[6];
  uint32_t maxSpeed, speed, targetSpeed, placeLimit, signalLimit, signalLimit2;
  uint32_t stepPeriod;
  int32_t stepCountdown;
  uint32_t tickDecrement;
  uint32_t accel, brake, accelStep, brakeStep;
  uint16_t dwellMin, dwellMax;
  uint32_t queueTime;     // delta to the predecessor while queued, else absolute seconds
  int32_t tpTime;
  uint32_t reservedAhead;
  int32_t subPos;         // 0..28
  uint32_t length;        // 1/32 cell
  uint32_t noteLen;
  wchar_t* note;          // a block of its own
  int32_t loopCount;
  uint32_t maxWait, waited;
  int32_t dirX, dirY, dirZ;
  int32_t pointSoundTicks, runSoundDue;
  int32_t pointSound, runSound, startSound, preDepartSound, arrivalSound;
};

/** The cellCount + 1 cell entries of a train (entry 0 the head, entry cellCount the one behind the tail). */
inline ZugCell* ZugCells(ZugRec* z) { return reinterpret_cast<ZugCell*>(z + 1); }
inline const ZugCell* ZugCells(const ZugRec* z) { return reinterpret_cast<const ZugCell*>(z + 1); }

//--- Records

/**
 * A new train in one block: in its depot, standing, every cell entry unstamped at (x, y, z), the vehicles
 * zeroed. Null for a cell or vehicle count outside 1..200 or without memory.
 */
ZugRec* AllocZug(int cellCount, int vehicleCount, int x, int y, int z);
/** Frees a train (linked nowhere) with its note. */
void FreeZugRec(ZugRec* z);
/**
 * Fills the vehicles from the composition exchange form (n pairs of id and flags, n = vehicleCount):
 * lengths from the vehicle library, a placeholder keeps its own length; sets length. 0, or 1 when a
 * vehicle has no length (it becomes a placeholder of length 32).
 */
int SetZugFzgPairs(ZugRec* z, const uint32_t* pairs, int n);
/** accelStep and brakeStep from accel and brake. */
void CalcZugSteps(ZugRec* z);

//--- Module state

int GetZugCount();
void SetZugCount(int n);
ZugRec* GetZugList();
void SetZugList(ZugRec* head);
ZugRec* GetFollowZug();
void SetFollowZug(ZugRec* z);
/** The drawing flag: whether trains are drawn, redrawn and heard. Cell queries find trains either way. */
int GetSimDisplay();
void SetSimDisplay(int on);
/** Sets the follow-update flag when a train is followed. */
void MarkFollowUpdate();
/** Takes the follow-update flag (1 when it was set; cleared). */
int TakeFollowUpdate();
/** Head of the running list, of the depot list, of the standing list, of a queue (0 dwell, 1 sound, 2 timed), of a bucket. */
ZugRec* GetRunList();
ZugRec* GetDepotList();
ZugRec* GetStandList();
ZugRec* GetZugQueue(int q);
ZugRec* GetZugBucket(int b);
/** First train of marker chain n (0..255). */
ZugRec* GetMarkerChain(int n);

//--- Insertion and removal

/** Train of (line, number) (number 0: the line's first): *found 1 and it; else *found 0 and its predecessor. */
ZugRec* FindZugPos(uint32_t line, uint32_t number, int* found);
/** Links into the sorted list: 0, or 1 when (line, number) exists (nothing linked). */
int LinkZugSorted(ZugRec* z);
void UnlinkZugSorted(ZugRec* z);
/** `LinkZugSorted` then `AddZugState`; 1 and nothing linked for a duplicate. */
int InsertZug(ZugRec* z);
/** Links into the structure its flags select; then a marker unless in depot or departing. */
void AddZugState(ZugRec* z);
/** Unlinks from the sorted list, its marker chain and its state structure. */
void RemoveZug(ZugRec* z);
/** Unlinks from the state structure its flags select (the flags stay). */
void UnlinkZugState(ZugRec* z);
/**
 * Ends a halt by the user: clears 0x80 and links the train into the depot list (in depot), a polling bucket
 * (still on its depot track) or the running list. Nothing for a train that is not halted.
 */
void ResumeZugLists(ZugRec* z);
/** The next train of the sorted list when it has the same home line, else null. */
ZugRec* NextZugOfLine(const ZugRec* z);
void PushDepotList(ZugRec* z);
void PushStandList(ZugRec* z);
void UnlinkDepotList(ZugRec* z);
void UnlinkStandList(ZugRec* z);
void PushRunList(ZugRec* z);
void AppendRunList(ZugRec* z);
void UnlinkRunList(ZugRec* z);
/** Appends to the next polling bucket; a train halted by the user enters none (its resume adds it). */
void AddZugBucket(ZugRec* z);
void UnlinkZugBucket(ZugRec* z);
/** Queue insertion by due time; the train's queueTime holds the wanted delay in seconds. */
void QueueDwell(ZugRec* z);
void QueueTimed(ZugRec* z);
/** Queues the train for the length of its pre-departure sound; without one it starts at once. */
void QueueSoundWait(ZugRec* z);
/** Unqueue: the successor inherits the delay; queueTime becomes the absolute remaining time. */
void UnqueueDwell(ZugRec* z);
void UnqueueTimed(ZugRec* z);
void UnqueueSoundWait(ZugRec* z);
/** Absolute remaining seconds of a queued train, 0 when not in that queue. */
uint32_t DwellQueueTime(const ZugRec* z);
uint32_t TimedQueueTime(const ZugRec* z);
uint32_t SoundQueueTime(const ZugRec* z);
void AssignZugMarker(ZugRec* z);
void ReleaseZugMarker(ZugRec* z);
/** Frees every train and empties every structure (cursors keep cycling). */
void FreeAllZug();
/** Gives every train its running sounds again from the sound catalogue (after the catalogue is read). */
void SetAllZugSounds(int assign);

//--- Cell queries (hint: the code read at the cell, CC_EMPTY none). GUI thread only, except `GetZugCellCode`.

ZugRec* FindZugAtCell(int x, int y, int z, int* index, CellCode hint);
/**
 * The code under a train at the cell, CC_EMPTY when none. Off the GUI thread it answers from the
 * snapshot that thread has bound (sim/zugsnap.h), CC_EMPTY without one: it never reads trains there.
 */
CellCode GetZugCellCode(int x, int y, int z, CellCode hint);
/** Replaces the code under a train; with the drawing flag set the cell and the two above are redrawn. */
void SetZugCellCode(int x, int y, int z, CellCode code, CellCode hint);
/** 0 and the train's flags, number, home line (each may be null) when a train holds the cell; else 1. */
int ZugAtCell(int x, int y, int z, uint32_t* flags, uint32_t* number, uint32_t* line, CellCode hint);
/** Vehicle count of the train holding the cell and its length; 0 and length 0 when none. */
int GetZugLenAtCell(int x, int y, int z, uint32_t* length, CellCode hint);
/** 1 when the followed train (not in depot) holds the cell. */
int IsSelZugCell(int x, int y, int z);

//--- Ticks (called by the clock)

void ZugTick();
void ServeZugBucket(int index);

//--- Statistics and upkeep

/**
 * Four counts for one line: trains homed on it, of those the ones standing in a depot on it, trains of other
 * lines now running on it, and trains homed on it now running on another line.
 */
void CountLinZug(uint32_t lin, uint32_t* homed, uint32_t* homedInDepot, uint32_t* foreignOnLine,
                 uint32_t* homedElsewhere);
/**
 * Adds, for every train wholly inside the box, one to the counter of its home line and of its current line
 * when that differs; -1 for n below 1 or a missing array, else 0.
 */
int CountLinZugBox(const int* lins, int n, int* counts, int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Trains that use a depot track (track 0: any of the depot's; days: weekday mask of the timetable entries):
 * the number homed there, and the numbers standing on the cell, timed departures and trips naming it (an
 * entry once per selected day it runs on), and trains on their way to it. A depot below 1: all 0.
 */
uint32_t CountDepotUse(int depot, int track, int x, int y, int z, int days, uint32_t* standing,
                       uint32_t* departures, uint32_t* trips, uint32_t* toDepot);
/** The trains standing on a moved depot track move with it; the cell pointers are refreshed before the next use. */
void MoveZugDepotPos(int oldX, int oldY, int oldZ, int newX, int newY, int newZ);
/** Homes, destinations and timetables naming the old track name the new one (bit 15 of a timetable track kept). */
void RenumberZugDepotTrack(int depot, int oldTrack, int newTrack);
/** 0 no considered cell in the box, 1 all, 2 some; the position of the last cell inside or of the mix. */
int ZugInBox(const ZugRec* z, int x1, int y1, int z1, int x2, int y2, int z2, int includeDepot, int* x, int* y,
             int* zz);
/** Re-sorts the train list by the line table's order of home lines, then by number. */
void SortZugList();
/** Does nothing: called for a new layout and after a line was renamed or moved. */
void ZugNopHook();

/**
 * The two status letters of a train's state flags with their colours (numbers of the colour table; -1 for
 * palette colour 0). Every out may be null.
 */
void GetZugStatusChars(uint32_t flags, wchar_t* letter1, int* colour1, wchar_t* letter2, int* colour2);

/** Refreshes every train's cell pointers into the raster; with stamp 1 also writes the marker codes. */
void StampZugMarks(int stamp);
/**
 * Puts the codes under the trains back into the raster where their markers stand, as a file holds the
 * cells; the trains keep what they saved, so `StampZugMarks`(1) stamps them again.
 */
void UnstampZugMarks();
/** When the raster's tiles changed: the pointers refreshed and the flag cleared. Before any write through them. */
void RefreshZugPtrs();
/**
 * Block stretch of one cell: (x, y) mapped by mul/div about (x0, y0), a cell under a train too (the train is laid
 * anew from its head by `StretchZugBlock`). 1 when a train holds the cell, else 0.
 */
int TransformZugPos(int x0, int y0, int x, int* newY, int* newX, int yDiv, int yMul, int xDiv, int xMul, int z, int y);

/** Counts changes of the trains' cells; a snapshot built at one count is current while it stays. */
uint32_t ZugCellGen();
/** Notes a change of the trains' cells (the engine calls it when trains move). */
void ZugCellsChanged();

//--- Vehicle library (the graphics layer answers; set at start-up)

struct FzgLibHooks {
  uint32_t (*getFzgLen)(uint32_t id);
  uint32_t (*getFzgFlags)(uint32_t id);
  int (*loadFzgSatz)(uint32_t id, int atHead);
  uint32_t (*mapOldFzgId)(uint32_t id);  // an id of old files: its current id (0x10000 or more), else a code
  void (*loadFzgZoomed)();               // the zoomed pictures of every loaded set the zoom setting uses
};
/** Sets the vehicle-library answers; without them a vehicle is known only as a placeholder. */
void SetFzgLibHooks(const FzgLibHooks* hooks);
/** The vehicle library's length of an id (1/32 cell), 0 when it knows none or is not set. */
uint32_t ZugFzgLen(uint32_t id);
/** The vehicle library's type flags of an id; not set: 4096 for a placeholder id, else 0xFFFFFFFF (not loaded). */
uint32_t ZugFzgFlags(uint32_t id);
/** Loads the set of a vehicle id through the library: 0 loaded or already there; not set: 1 (failed). */
int ZugLoadFzgSatz(uint32_t id);
/** The vehicle library's translation of an old vehicle id; not set: the id itself. */
uint32_t ZugMapOldFzgId(uint32_t id);
/** Loads the zoomed pictures of the loaded sets after new sets came in; not set: nothing. */
void ZugLoadFzgZoomed();

/** The cells of a redraw: (x, y, z, what). Set at start-up; null files nothing. */
typedef void (*ZugRedrawFn)(int x, int y, int z, int what);
void SetZugRedrawHook(ZugRedrawFn fn);
/** Files a redraw through the hook (nothing without one). */
void ZugRedraw(int x, int y, int z, int what);
/** 1 when a redraw hook is set: without one a train's redraw has nothing to file. */
int ZugRedrawHooked();

/**
 * The cursor of a walk over a state chain: the train to step next. Unlinking that train from its chain
 * moves the cursor on, so a walk survives steps that remove, split or couple trains.
 */
namespace zugwalk {
extern ZugRec* gNext;  // owned by the train module; inline because every tick walks the running list
}
inline void SetZugWalkNext(ZugRec* z) { zugwalk::gNext = z; }
inline ZugRec* GetZugWalkNext() { return zugwalk::gNext; }
/** The running list as an array in its order, for fetching records ahead of a walk (a hint: the links rule). */
ZugRec* const* GetRunAhead(int* count);

