/**
 * @file zugstep.h The movement engine: directions, the step-table lookup, the cell walk of a train (cell
 * step, sub-steps, its cells and marker codes), speeds and the per-tick step of the running trains.
 */
#pragma once
#include <cstdint>

struct ZugRec;
struct ZugCell;
struct ZugFzg;
struct SigZugIn;
struct WeiTrain;

//--- Directions: an index 0..7 (N, S, W, E, SE, NW, SW, NE) or a set of bits (bit i = 1 << i)

extern const int kDirDx[8];
extern const int kDirDy[8];
/** The index of (dx, dy), -1 for (0, 0) or any other pair. */
int DirIndex(int dx, int dy);
/** 1 << the index of (dx, dy), 0 for none. */
uint32_t DirBit(int dx, int dy);
/**
 * The index of the first set bit in the order W, E, N, S, NW, SW, NE, SE (9 none), bit 0x40000000 kept;
 * a negative value comes back unchanged.
 */
uint32_t DirBitToIndex(uint32_t bits);
/** -1 for bits of W, NW, SW; +1 for E, SE, NE; else 0. */
int DirDx(uint32_t bits);
/** -1 for bits of N, NW, NE; +1 for S, SE, SW; else 0. */
int DirDy(uint32_t bits);
/** The opposite direction bit. */
uint32_t OppositeDirBit(uint32_t d);

//--- The step table

/** Leaving-direction values besides 0..7. */
enum { STEP_KEEP = 8, STEP_NONE = 9 };
/** Cell behaviours of the step table. */
enum StepBehaviour {
  SB_PLAIN = 0, SB_TRAIL = 2, SB_TRAIL_PLAIN = 3, SB_FACING = 4, SB_DKW = 5, SB_STOP_A = 6, SB_STOP_B = 7,
  SB_TP_A = 8, SB_TP_B = 9, SB_SIGNAL = 10, SB_DEPOT = 11, SB_SIGNAL_BACK = 12, SB_SOUND = 13, SB_BUFFER = 14,
  SB_SLOW = 15, SB_RAMP_DOWN = 16, SB_RAMP_TOP = 17, SB_RAMP_UP = 18, SB_RP = 19, SB_DWX = 20,
  SB_SIGNAL_FACING = 21, SB_SIGNAL_END = 22, SB_SIGNAL_START = 23, SB_SIGNAL_SPEED = 24,
};
/** How a cell code suits a train's track systems (1 rail, 2 tram, 4 road): 0 unusable, 1..4 (see the table). */
int TrackSystemCheck(uint32_t code, uint32_t bits);
/**
 * The leaving direction (0..7, 8 keep, 9 no way) for a train with track systems bits entering a cell of
 * code moving in direction dir; flag (may be null) 1 for a reservation point, behaviour (may be null).
 */
int LookupStep(int dir, uint32_t code, uint32_t bits, int* flag, int* behaviour);
/**
 * What a graphic symbol (codes from 0x3200) lets a train do: the leaving direction and *value (bit 7 a
 * reservation point; 1 ramp down, 2 ramp top, 3 ramp up), -1 no way. Start-up sets the symbol table's
 * answer; without it no graphic symbol can be entered.
 */
typedef int (*StepSymFn)(uint32_t code, uint32_t bits, int dir, int* value);
void SetStepSymHook(StepSymFn fn);

//--- The cell walk

/** Results of `AdvanceZugHead`. */
enum {
  ADV_WAIT = 0, ADV_DEPOT = 1, ADV_MERGED = 2, ADV_HANDLED = 3,
  ADV_ORTHO_KEEP = 10, ADV_ORTHO = 11, ADV_DIAG_KEEP = 20, ADV_DIAG = 21,
};
/** One cell step of a train: moves its head on or makes it poll. */
void ZugCellStep(ZugRec* t);
/** Tries to move the head into the next cell; the result code above, *out the new head entry. */
int AdvanceZugHead(ZugRec* t, ZugCell* out);
/** One sub-step inside the head cell (the caller has lowered the sub-position by 4). */
void ZugSubStep(ZugRec* t);
/**
 * Gives the cell of the entry back to the layout: the saved code (without a reservation flag) goes back
 * where the train's marker still stands, its animated symbol ends; the entry then holds no cell. No redraw.
 */
void ZugRestoreCell(ZugRec* t, ZugCell* e);
/** `ZugRestoreCell`, then the cell's redraw (and the cell above) while trains are drawn. */
void ZugGiveCellBack(ZugRec* t, ZugCell* e);
/** Files the redraw of every cell the train holds (full: with what lies under it). */
void RedrawZug(ZugRec* t, int full);
/** The sum of the train's vehicle lengths. */
uint32_t CalcZugLen(const ZugRec* t);
/** The sum of the first n lengths. */
uint32_t SumFzgLen(const ZugFzg* f, int n);
/** 1 in depot, 3 when one of its cells (the extra entry aside) holds none, else 0. */
int CheckZugPlaced(const ZugRec* t);
/** Recomputes the per-cell vehicle counts and the signal trigger marks. */
void CalcZugCellData(ZugRec* t);

//--- Old layouts: tunnels drawn at ground level end at ramps

/** A walk over level 0 towards a ramp: start cell and step, the steps made. */
struct RampWalk {
  int x, y, dx, dy;
  int steps;
};
/**
 * From the start cell (it must have an elevation class; its code picks the track system) steps on until a
 * ramp cell of that system: at its upper end (behaviour 17 this way) 0, or 1 when that cell is reserved or
 * held by a train, with the position and step count; 21 a ramp going down; 11 no elevation class at the
 * start; 12 the walk left the raster. mode: 0 (the only one).
 */
int WalkToRamp(RampWalk* pos, int mode);
/** `WalkToRamp` from (*x, *y) in the direction of bits; the end into *x, *y and the step count into *z. */
int FindTunnelEnd(int* x, int* y, int* z, uint32_t bits);

//--- Speed and the per-tick step

/** The speed constant K (450000000 / scale): a sub-step lasts K / speed ms of simulated time. */
void SetZugSpeedConst(uint32_t k);
uint32_t GetZugSpeedConst();
/** Target speed: the maximum, lowered to each non-zero limit. */
void CalcZugTarget(ZugRec* t);
/** The per-tick step of every train of the running list from first. */
void StepZugList(ZugRec* first);

/** What the signal module reads of a train, with the depot track it heads for (`ZugDestWord`). */
void ZugSigIn(const ZugRec* t, SigZugIn* in);
/** What a switch reads of a train. */
void ZugWeiTrain(const ZugRec* t, WeiTrain* w);

//--- The followed train

/** Counts a cell step of the followed train (diagonal or orthogonal). */
void ZugCountFollowStep(int diagonal);
/** The two step counters of the followed train (either may be null); reset sets them to 0 afterwards. */
void ZugFollowSteps(int* diagonal, int* orthogonal, int reset);
/** Set by the windows: 1 while the followed window shows cells and scrolls smoothly (every sub-step updates it). */
void SetZugFollowSmooth(int on);
int ZugFollowSmooth();

//--- What the engine reaches through start-up

/** An event of the engine: (kind, x, y, z, train, reference value). */
typedef void (*ZugEventFn)(int kind, int x, int y, int z, const ZugRec* t, uint32_t ref);
/** Sets where events go (null: the event log); returns the former one. */
ZugEventFn SetZugEventHook(ZugEventFn fn);
/** Raises an event of the engine for the train at the cell. */
void ZugEvent(int kind, int x, int y, int z, const ZugRec* t, uint32_t ref);
/**
 * Shows the info text of a cell that the followed train enters (the windows' side asks it through the
 * step-question function when its follow option wants it). Null: nothing shown.
 */
typedef void (*ZugInfoFn)(int x, int y, int z);
void SetZugInfoHook(ZugInfoFn fn);
/** Animated symbols under a train: started when a head enters a cell, dropped when the tail leaves it. */
typedef void (*ZugAnimFn)(int x, int y, int z);
void SetZugAnimHooks(ZugAnimFn trigger, ZugAnimFn drop);
/** Starts the animated symbol of a cell a train's head has just taken. */
void ZugTriggerAnim(int x, int y, int z);
/** The elevation class of a cell's symbol (bridges), 0 none. Null: none. */
typedef int (*ZugElevFn)(int x, int y, int z);
/** Sets the elevation-class hook (null: none); returns the former one. */
ZugElevFn SetZugElevHook(ZugElevFn fn);
int ZugElevClass(int x, int y, int z);

/**
 * Whether a train moving (dx, dy) that meets train o (waiting to be coupled) at o's entry k may couple: 1 head
 * to head, 2 at o's last cell from behind, 3 at o's extra entry while it holds a cell; 0 not.
 */
int ZugCoupleHit(const ZugRec* o, int k, int dx, int dy);
/** The train that holds the cell (any drawing flag), its entry into *index; null none. */
ZugRec* ZugHoldingCell(int x, int y, int z, uint16_t hint, int* index);
