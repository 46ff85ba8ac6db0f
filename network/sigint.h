/** @file sigint.h What the signal module's source files share; not for other modules. */
#pragma once
#include "network/cellhash.h"
#include "network/sig.h"

namespace sigint {

const int HASH_SIZE = 256;

extern SigAnlRec* gAnls;        // installation list, by name
extern SigElemRec* gElems;      // element list
extern SigAnlRec* gSched;       // schedule list
extern SigElemRec* gDelay;      // delay list
extern SigElemRec* gTimed;      // timer list
extern CellBuckets<SigElemRec, HASH_SIZE> gCells[2];  // by x & 255, newest first: [0] types 1..4 (and 0), [1] type 10
extern int gAnlCount, gElemCount;
extern volatile int gBlinkOn;
extern SigHooks gHooks;         // never null entries
/**
 * Set while a block import stores its elements: it rebuilds the dependents and evaluates once, at its end.
 * BATCH_NO_STALE_LINKS: besides, no element linked to a free number when it began, so no link can name
 * one of the fresh elements it makes, and giving them their data skips the walk for links to them.
 */
extern int gBatch;
const int BATCH_NO_STALE_LINKS = 2;

/** Compares two names as the name lists sort them (ignoring case, from the first non-blank): -1, 0, 1, or 2 when the texts could not be compared. */
int SigNameCmp(const wchar_t* a, const wchar_t* b);

/**
 * The hold of a schedule as the installation keeps it: a weekly schedule repeats its moments every week, so a
 * hold counts within the week (a whole week is none), the same whether loaded, pasted or typed.
 */
inline uint32_t HoldInWeek(uint32_t hold) { return hold % WEEK_SECONDS; }

/** The week time of the simulated clock with one day bit. */
WeekTime NowWeekTime();
/** The next switching moment of the schedule after now (not inclusive), 0 none. */
WeekTime SchedNext(const SigAnlSched* s);

/** Makes an installation from a template (its schedule block taken over): the record, or null (the block freed). */
SigAnlRec* MakeAnl(const SigAnlRec& tpl);
/**
 * Makes an element from a template (arrays copied, bounded): the record, or null. after: insert right
 * after it (null with byName 0: at the head), else by name.
 */
SigElemRec* MakeElem(const SigElemRec& tpl, SigElemRec* after, int byName);
/** Moves an installation to another free number: 0, or 1 (the number cannot be taken; nothing changed). */
int RenumberAnl(SigAnlRec* a, uint32_t nr);
/** Sorts the installation list by name again (after names were given). */
void SortAnlsByName();
/** The letter of a default name for type (-1 an installation). */
wchar_t SigNameLetter(int type);
/** Rebuilds every installation's dependents; 0, or 1 for a token naming no installation or no memory. */
int RebuildDeps();
/** Links to a missing element or from a type other than 2 and 3 become 0. */
void CheckLink(SigElemRec* e);
/** Takes a running timer off (counter -1). */
void TimerStop(SigElemRec* e);
/** Puts the element at the head of the timer list. */
void TimerStart(SigElemRec* e, int ticks);
/** Puts the element into the bucket of its x in its table, or takes it out of both tables. */
void BucketAdd(SigElemRec* e);
void BucketRemove(SigElemRec* e);
/** The one installation the element names (tokens and both lists), 0 for none or several. */
uint32_t SoleAnl(const SigElemRec* e);
/**
 * Frees the element without touching any installation: references of stops, Tp points and linked elements
 * to it are dropped; the caller rebuilds the dependents.
 */
void FreeElemQuiet(SigElemRec* e);
/** Whether animation option bit 16 is set and blinking is on. */
int BlinkActive();
/** Asks the bell for an element of type 4 at stop: the slot of the state (10, 11, 12). */
void Ring(const SigElemRec* e, int slot);
/** Sets the pending moment now + delay seconds. */
void SetPending(SigPending* p, int delay);
/** An empty pending moment. */
inline SigPending NoPending() { return SigPending{255, 255, 255, 255}; }
/** Forgets the line-rows walk: the next call with x of -1 starts at the head again. */
void ForgetSigLinWalk();

}  // namespace sigint
