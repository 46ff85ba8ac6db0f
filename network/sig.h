/**
 * @file sig.h Signal installations and signal elements: the records and their number space, the
 * stores, evaluation of conditions and aspects, the ticks, the "SIGS"/"SIGE" chunk and the line and
 * depot-track hooks.
 */
#pragma once
#include <cstdint>

#include "network/netz.h"
#include "platform/weektime.h"

/** Highest number of an installation or element; numbers run 1..SIG_NR_MAX. */
const uint32_t SIG_NR_MAX = 0x3FFFF;
/** Most characters of a name. */
const int SIG_NAME_MAX = 20;
/** Most condition tokens of an element. */
const int SIG_TOKENS_MAX = 200;
/** Most entries of list A or list B. */
const int SIG_LIST_MAX = 100;
/** Most seconds of a delayed reversal: the reversal compares the time of day only. */
const int SIG_DELAY_MAX = DAY_SECONDS - 1;

/** Installation states. */
enum : uint8_t { SIG_OCCUPIED = 2, SIG_FREE = 3 };

/** Element flags. */
enum SigElemFlag : uint32_t {
  SEF_LIN_SELECT = 0x1,    // the line condition selects the trains it matches
  SEF_LIN_EXCLUDE = 0x2,   // the line condition excludes them
  SEF_DEP_SELECT = 0x4,    // the depot-track pairs select trains from those tracks
  SEF_DEP_EXCLUDE = 0x8,   // they exclude them
  SEF_DELAYED = 0x10,      // a passing train's action is reversed after delay A or B
  SEF_BLINK_SWAP = 0x20,   // the blink phases are swapped
  SEF_OLD_RELEASE = 0x40,  // only while an old file is read
  SEF_RESTRICTED = 0x80,   // acts only for callers that allow restricted elements
  SEF_COUNTED = 0x100,     // a passing train may request or release more than one unit
  SEF_SUBSTITUTE = 0x200,  // shown with a substitute state unless the display option is on
  SEF_EXTRA = 0x400,       // the extra value is present
};

/** Condition tokens (installations are 1..SIG_NR_MAX; a number literal has bit SIGT_NUMBER). */
enum SigToken : uint32_t {
  SIGT_OR = 0x1000001,
  SIGT_AND = 0x1000002,
  SIGT_NOT = 0x1000003,
  SIGT_OPEN = 0x1000004,
  SIGT_CLOSE = 0x1000005,
  SIGT_EQ = 0x1000006,
  SIGT_NE = 0x1000007,
  SIGT_LT = 0x1000008,
  SIGT_LE = 0x1000009,
  SIGT_GT = 0x100000A,
  SIGT_GE = 0x100000B,
  SIGT_ADD = 0x100000C,
  SIGT_SUB = 0x100000D,
  SIGT_MUL = 0x100000E,
  SIGT_DIV = 0x100000F,
  SIGT_MOD = 0x1000010,
  SIGT_PLUS = 0x1000011,
  SIGT_MINUS = 0x1000012,
  SIGT_NUMBER = 0x2000000,
};

/** The weekly switching schedule of an installation. */
struct SigAnlSched {
  uint8_t flags;     // bit 0: each switching moment requests (set) or releases (clear)
  uint32_t length;   // bytes of the schedule
  uint32_t hold;     // seconds after a switching moment at which the opposite follows; 0 none
  WeekTime next;     // the next switching moment; 0 none
  uint8_t* bytes;    // the SaZeit schedule
};

/** A signal installation: a named counter that is free or occupied. */
struct SigAnlRec {
  SigAnlRec* next;           // the installation list, by name
  SigAnlRec* nextSched;      // the schedule list
  SigAnlSched* sched;        // null: no schedule
  uint32_t nr;
  wchar_t name[SIG_NAME_MAX + 1];
  uint8_t flags;             // bit 0: a schedule is present
  uint8_t state;             // SIG_FREE while count < threshold, else SIG_OCCUPIED
  int32_t count;
  int32_t max;
  int32_t threshold;
  int32_t descLen;
  wchar_t* desc;             // descLen characters, not zero-terminated
  int32_t depCount;          // elements whose state depends on it (derived, never stored)
  uint32_t* deps;
  int32_t depCap;
};

/** A pending reversal: day 1..7, hour (255 none), minute, second. */
struct SigPending {
  uint8_t day, hour, minute, second;
};

/** A signal element on one cell. */
struct SigElemRec {
  SigElemRec* next;          // the element list, by name (file order after a load)
  SigElemRec* nextDelay;     // the delay list (flag SEF_DELAYED)
  SigElemRec* nextBucket;    // its hash bucket
  int32_t x, y, z;
  uint32_t flags;
  int32_t state;
  int32_t type;              // 1, 2, 3, 4 or 10
  uint32_t nr;
  int32_t pasteKey;
  wchar_t name[SIG_NAME_MAX + 2];
  int32_t tokenCount;
  uint32_t* tokens;
  uint32_t link;             // linked element (types 2 and 3), 0 none
  int32_t pasteLinkKey;
  int32_t value;
  int32_t extraValue;
  int32_t listACount;
  int32_t* listA;            // positive: request, negative: release
  int32_t listBCount;
  int32_t* listB;
  int32_t linCondLen;
  uint32_t* linCond;
  int32_t pairCount;
  uint32_t* pairs;
  int32_t delayA, delayB;
  SigPending pendA, pendB;
  int32_t pendCountA, pendCountB;
  int32_t blink;             // -1 not blinking, else 0..9
  int32_t timer;             // -1 no timer running
  SigElemRec* nextTimed;     // the timer list
};

/** What `SetSigAnl` stores and `GetSigAnl` reports (the arrays of a report point into the record). */
struct SigAnlData {
  const wchar_t* name;
  uint8_t flags;
  int32_t count, max, threshold;
  uint8_t schedFlags;
  int32_t schedLen;          // 0: no schedule
  uint32_t hold;
  const uint8_t* sched;
  int32_t descLen;
  const wchar_t* desc;
};

/** What `SetSigElemData` stores and `GetSigElemData` reports (arrays point into the element on a report). */
struct SigElemData {
  const wchar_t* name;
  uint32_t flags;
  int32_t type;
  int32_t delayA, delayB;
  int32_t value, extraValue;
  int32_t linCondLen;
  const uint32_t* linCond;
  int32_t pairCount;
  const uint32_t* pairs;
  int32_t tokenCount;
  const uint32_t* tokens;
  uint32_t link;
  int32_t listACount;
  const int32_t* listA;
  int32_t listBCount;
  const int32_t* listB;
  int32_t pasteKey, pasteLinkKey;
};

/**
 * What the train engine hands in about a train: the values `FindLinCond` reads, in its order, and the
 * depot track the train comes from (depot in the low 16 bits, track in the high 16 bits; 0 none).
 */
struct SigZugIn {
  uint32_t lin;
  uint32_t fzgFlags, length, count, stateA, stateB, category, kind, number;
  uint32_t depGl;
};

//--- Element types and code classes

/** The element type of a cell code (1, 2, 3, 4, 10; 0 none); min and max (may be null) get its state range. */
int SigElemType(CellCode code, int* minState = nullptr, int* maxState = nullptr);
/** The aspect class of the code's group: 3 proceed, 2 stop, 4 caution; 0 none. */
int SigCodeAspect(CellCode code);
/** Whether the code is of an element of types 1..4. */
int IsSigElemCode(CellCode code);

//--- Module protocol

int SigInit();
void SigExit();
void SigClear();
/** Writes the "SIGS"/"SIGE" chunk; 0 or the first stream error. */
int SaveSig();
/**
 * Reads the chunk into the emptied module; 0, 1 short description, 3 bad tag or value (also a condition naming
 * no installation), 4 store, or the stream error.
 */
int LoadSig(uint16_t fv, int trace);
/** The save's check of every installation and element: 0, or the code the reader would answer with *rec the record's place. */
int CheckSigRecords(int* rec);
/**
 * After loading a file before NV_SIG_CELLS_OK: old signal codes at level 0 that no element stands on
 * become their plain track codes. The number of cells changed.
 */
int SigRepairCells();

//--- Records and lookups

SigAnlRec* FindSigAnl(uint32_t nr);
SigElemRec* FindSigElem(uint32_t nr);
/** The element at the cell: the types 1..4 table first, then the type-10 table; null none. */
SigElemRec* FindSigElemAt(int x, int y, int z);
/** The element of types 1..4 (type10 = 0) or type 10 (type10 = 1) at the cell. */
SigElemRec* FindSigElemIn(int type10, int x, int y, int z);
/** The installation's number (positive), minus the element's number, or 0 for an unknown or empty name. */
int32_t FindSigName(const wchar_t* name);
/** A free number without taking it, or 0 when the number space is full. */
uint32_t NextFreeSigNr();
/** Where numbering stands: the next number tried and the size of the number table. */
struct SigNrState {
  uint32_t cursor, tabSize;
};
SigNrState GetSigNrState();
/**
 * Puts numbering back as it stood before a change that is taken back (a refused paste), once its records
 * are gone: the table shrinks to its former size when no number beyond it is in use.
 */
void SetSigNrState(const SigNrState& s);
int GetSigAnlCount();
/** The element count; type10 (may be null) gets the number of type-10 elements. */
int GetSigElemCount(int* type10 = nullptr);
/** The first installation of the list (name order), null none. */
SigAnlRec* FirstSigAnl();
/** The first element of the list, null none. */
SigElemRec* FirstSigElem();

/** A new installation (nr 0: the next free one); its number, or 0 (number in use, none free, no name, no memory). */
uint32_t NewSigAnl(uint32_t nr, int withName);
/**
 * Creates (nr 0 or an unused number) or changes an installation: 0; 1 no memory or no number; 2 nr
 * outside 1..SIG_NR_MAX; 3 the name belongs to another installation; 4 to an element; 11 max 0;
 * 12 threshold 0; 13 count above max; 14 threshold above max; 15 a malformed schedule. *outNr (may be
 * null) gets the installation's number.
 */
int SetSigAnl(uint32_t nr, const SigAnlData* d, uint32_t* outNr = nullptr);
/** nr, or -1 the first and -2 the next of the module's iteration; the state (2, 3), 0 none. *out points into the record. */
int GetSigAnl(int32_t nr, SigAnlData* out, uint32_t* outNr = nullptr);
/** The state (2, 3), 0 none; name (21 characters, may be null) gets the name. */
int GetSigAnlName(uint32_t nr, wchar_t* name);
int GetSigAnlState(uint32_t nr);
/** The installation before it in name order; 0 for the first or an unknown one. */
uint32_t GetPrevSigAnl(uint32_t nr);
/** The installation after it in name order; 0 at the end or for an unknown one. */
uint32_t NextSigAnl(uint32_t nr);
/** 0; 1 unknown; 2 still named by an element's condition, a switch or a depot track. */
int DeleteSigAnl(uint32_t nr);

/** 0; 2 no number or no memory; 3 the code is no signal element. */
int NewSigElem(int x, int y, int z, int32_t state, CellCode code);
/** The type, 0 when no element is at the cell; *out points into the element. */
int GetSigElemData(int x, int y, int z, SigElemData* out, uint32_t* outNr = nullptr);
/**
 * Stores the element's data: 0; 1 no element; 2 no memory, or the dependents could not be rebuilt;
 * 3 a condition token names no installation (nothing changed).
 */
int SetSigElemData(int x, int y, int z, const SigElemData* d);
int GetSigElemName(uint32_t nr, wchar_t* name);
int GetSigElemPos(uint32_t nr, int* x, int* y, int* z);
int GetSigElemTypeNr(uint32_t nr);
/**
 * 0; 1 no element; 2 the dependents could not be rebuilt. With auto-join on, the current installation goes
 * with the last element that named it, unless keepCur is set (an element replaced by one that joins it).
 */
int DeleteSigElem(int x, int y, int z, int keepCur = 0);
/** A free default name (22 characters) for type (-1 an installation): 0, or 1 and an empty name. */
int MakeSigElemName(wchar_t* buf, int type);
/** Whether auto-join is on; nr (may be null) gets the current installation. */
int GetCurSigAnl(uint32_t* nr);
/** 1 when switched on with a number that names no installation (the current one becomes 0), else 0. */
int SetCurSigAnl(int on, uint32_t nr);
/** Elements other than type 10 that name the installation; type10Users (may be null) the type-10 ones. */
int CountSigAnlUsers(uint32_t nr, int* type10Users, int onlyDeps);
/** Type-2 and type-3 elements linked to the element. */
int CountSigElemLinks(uint32_t nr);

//--- Evaluation

/** 3 or 2 (3 for an empty list); 0 when the list does not evaluate. */
uint32_t SigCondEval(int count, const uint32_t* tokens);
/** The value of the expression from start up to end; *after gets the index after it. */
uint32_t SigCondExpr(const uint32_t* tokens, int start, int end, int* after);
/** Moves the element's cell code to the aspect of its condition. */
void EvalSigElem(SigElemRec* e);
void EvalSigElemAt(int x, int y, int z);
/** Sets the installation's state and evaluates its dependents. */
void SetSigAnlState(SigAnlRec* a, int state);
/** 0 switched, 1 same side, 3 already occupied, 6 switched and cut, 12 cut and already occupied, 13 bad state. */
int RequestSigAnl(SigAnlRec* a, int32_t n);
/** 0 switched, 1 same side, 3 already free, 7 switched and cut, 12 cut and already free, 13 bad state. */
int ReleaseSigAnl(SigAnlRec* a, int32_t n);
/** mode 0 free, 1 occupied, 2 toggle. */
void ForceSigAnl(SigAnlRec* a, int mode);
/** x = -1: forces installation y. 0; 1 no such installation; 2 no element or one without type. */
int SetSigElemState(int x, int y, int z, int mode);
/** 1 the element applies to the train, 0 not. */
int MatchSigElem(const SigElemRec* e, const SigZugIn* in);
/** Mode bits of `TriggerSigAnl`. */
enum SigTriggerMode {
  STM_ELEM = 0x1,        // the element of types 1..4 at the cell
  STM_ELEM10 = 0x2,      // the type-10 element at the cell (neither: the depot track in.depGl)
  STM_DIR_A = 0x4,       // list A, else list B
  STM_LEAVE = 0x20,      // depot mode: the leave list, else the arrive list
  STM_RESTRICTED = 0x80, // the caller allows restricted elements
};
/**
 * A train passes an element or a depot track: requests and releases the listed installations by n.
 * The base (0, 256 counted, 512 restricted), + 1 nothing to do, + 5 not for this train; 514 restricted
 * and not allowed; 7 no element; 8 no depot track; 9 the track's list is empty. A request cut at the maximum
 * or a release cut at 0 goes to the event log with logValue (the train's own line) as its line and in->lin as
 * the line it runs on.
 */
int TriggerSigAnl(int x, int y, int z, const SigZugIn* in, int32_t logValue, int32_t n, int mode);
/** 11 no element of types 1..4; 1 not for this train; 0 applies; 2 applies and *extra is set. */
int SigElemTrainCheck(int x, int y, int z, const SigZugIn* in, int32_t* extra, uint32_t* flags);
/** 11 none; 0 applies; 1 not. */
int SigElemAppliesAt(int x, int y, int z, const SigZugIn* in, uint32_t* flags);
/** -1 none; else as `GetSigElemTrainValue`. */
int32_t SigElemValueAt(int x, int y, int z, const SigZugIn* in, uint32_t* flags);
/** The element's value when it has no link or its linked element applies; -1 otherwise. */
int32_t GetSigElemTrainValue(const SigElemRec* e, const SigZugIn* in);
/** 11 unknown; 12 not of type 1..4; proceed 0; caution 0, 1 or 3 (*value); stop 5, 2 (*value extra), 1. */
int SigElemTrainCheckNr(uint32_t nr, const SigZugIn* in, int32_t* value);
/** Aspect bits of a state: 1 stop group, 2 proceed group, 4 and 8 the phases. */
int SigAspect(int type, int state);
/** The drawing state of the element of types 1..4 at the cell, 6 none; phase (may be null) 1..4. */
int GetSigElemState(int x, int y, int z, int* phase, int raw);
int GetSigElemState10(int x, int y, int z);
/** 0; 1 no element. Sets the state and restarts the blink phases. */
int SetSigElemAspect(int x, int y, int z, int32_t state);

//--- Ticks

/** Each simulated second: schedules and delayed reversals. */
void SigSaZeitTick();
/** Every 40 clock ticks: the transition timers. */
void SigTimerTick();
/** From the pump after blink ticks were counted. */
void SigBlinkTick();
void SigBlinkReset();
int GetSigBlink();
void SetSigBlink(int on);
/** Whether the blink thread is to count: animation options not all off and the blink switch on. */
int SigBlinkCounting();
void SigSaZeitRecalc();
void RedrawSigElem(const SigElemRec* e);

//--- Line and depot-track hooks

int FindNextSigByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
int CountSigLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
int CopySigLin(int srcLin, int newLin);
void DelSigLins(int lin);
void DelSigDepGl(int dep, int track);
void RenumSigDepGl(int dep, int oldTrack, int newTrack);

//--- Block text sections, block hooks, reports and editor services

/** Section "SIGANL_A": installations named inside the box. 0; 1 out of memory; else the line error. */
int ExportSigAnl(int x1, int y1, int z1, int x2, int y2, int z2);
/** Section "SIGELEM_A": the elements inside the box. 0 or the line error. */
int ExportSigElem(int x1, int y1, int z1, int x2, int y2, int z2);
/** 0, or warning bits 4 a name already existed, 8 no number, 16 not stored; 2 format error. */
int ImportSigAnl();
/** 0, or 4 when some element could not be made; 2 format error. */
int ImportSigElem(int dx, int dy, int dz);
void MoveSigBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
void StretchSigBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Frees the elements inside the box; installations stay. */
void DelSigBlock(int x1, int y1, int z1, int x2, int y2, int z2);

/** The installation report into the open list file: 0 or the first write error. */
int ListSigAnls(int info);
int ListSigElems(int info);
int ListSigAnl(const SigAnlRec* a, int info);
int ListSigElem(const SigElemRec* e, int info);

/**
 * Replaces the states of elements of one type inside the box; the number changed, or -1 for a code above
 * 0x3907 without class mask, or in relative mode a type other than 1, 2, 3, 4 and 10.
 */
int SetSigElemStatesInBox(int x1, int y1, int z1, int x2, int y2, int z2, int type, int absolute, uint32_t dirMask,
                          CellCode code, uint32_t classMask, int32_t newState, int32_t oldState);
/** The name step records away in name order (wrapping) into out (21 characters): 0; 1 and name copied when empty. */
int CycleSigAnlName(const wchar_t* name, wchar_t* out, int step);
int CycleSigElemName(const wchar_t* name, wchar_t* out, int step);
/**
 * The next element naming installation anl (0: any element) by its tokens, lists (absolute value) or its
 * linked element's tokens; *x = -1 starts at the head, any other value continues after the one found last.
 * Its number, or 0 at the end. Every out but x may be null.
 */
uint32_t NextSigElemOfAnl(uint32_t anl, int* x, int* y, int* z, wchar_t* name, int32_t* state, uint32_t* flags,
                          int32_t* delayA, int32_t* delayB, uint32_t* link, int32_t* tokenCount, int32_t* listACount,
                          int32_t* listBCount);
/** The one installation named by the element at the cell; 0 when none, several, or no element. */
uint32_t GetSigElemAnlAt(int x, int y, int z);

//--- What the module asks of higher layers, set at start-up

struct SigHooks {
  void (*redraw)(int x, int y, int z, int flags);  // redraw request of a cell (default: nothing)
  int (*anima)();                                  // the animation option word (default: all on)
  int (*partMask)(CellCode code, int state);       // picture parts: 2, 4 transition, 8 blink (default: 0)
  void (*bell)(int x, int y, int z, int slot);     // a signal sound is asked (default: silent)
};
/** Replaces the hooks; a null entry (or a null table) restores that default. */
void SetSigHooks(const SigHooks* hooks);
