/**
 * @file zugadmin.h Train administration: creating and deleting trains, the commands given to single
 * trains or to all trains of a line, lookups, copying a train to and from the dialogs, and following a
 * train in an edit window. Trains are named by (line, number); number 0 means every train of the line
 * where the operation allows it, line 0 every train.
 */
#pragma once
#include <cstddef>
#include <cstdint>

struct ZugRec;

//--- Module steps

/** Nothing to prepare: 0. */
int ZugInit();
/** Ends following and frees every train (exit, and clear for a new layout and before a load). */
void ZugExit();
void ZugClear();

//--- Creating and deleting

/**
 * A new train in its depot from the composition (template.vehicleCount pairs), the template's fixed fields
 * and the note (template.noteLen characters; null or 0 none); x -1: at the home depot track. 0 created,
 * 1 (homeLine, number) exists, 2 no memory, 3 the template's number or counts are out of range.
 */
int CreateZug(const uint32_t* pairs, const ZugRec* tmpl, int x, int y, int z, const wchar_t* note);
/**
 * Deletes the trains named: 0 all deleted, 1 no train, 2 some train was outside a depot (kept unless force,
 * then deleted and the layout under it restored).
 */
int DelZug(uint32_t line, uint32_t number, int force);
/** Unlinks and frees a train (its following ends); the layout under it is left as it is. */
void FreeZug(ZugRec* t);
/** Releases the train's reservation, puts the layout codes back under it, then `FreeZug`. */
void DelZugRestore(ZugRec* t);

//--- Commands

/** 0, 1 no train, 2 in depot, 3 already on the way to a depot, 4 no home depot, 5 halted by the user. */
int SendZugHome(uint32_t line, uint32_t number, int startFlag);
/** 0, 1 no train (or line or number 0), 2 not on the way to a depot. */
int CancelZugHome(uint32_t line, uint32_t number);
/**
 * 0, 1 no train, 2 not in a depot (or on no depot track), 3 halted by the user, 4 (whole line) some train
 * was not started, 5 the depot track refused the departure (it does not suit the train's track system),
 * 6 (whole line) some trains were not started, each because its depot track refused it.
 */
int StartZug(uint32_t line, uint32_t number, int startFlag);
/** Ends a standing, dwell or timed wait at once. */
void ContinueZug(uint32_t line, uint32_t number);
/** 1 turned; 0 no train, in depot, or the train could not be turned. */
int TurnZugNow(uint32_t line, uint32_t number);
/** Halt by the user: the train leaves every state structure. */
void HaltZug(uint32_t line, uint32_t number);
/** Ends the user halt. */
void ResumeZug(uint32_t line, uint32_t number);
/** Stop and wait to be coupled: 0, 1 no train, 2 in depot or already waiting, 3 not fully placed. */
int StopZugManual(uint32_t line, uint32_t number);
/** `CheckZugPlaced` of the train; 11 no train. */
int CheckZugPlacedNr(uint32_t line, uint32_t number);
/**
 * Splits the train behind vehicle position (the waits in seconds go to the parts): 0 split; 1 no train,
 * 2 in depot, 3 not placed, 4 one vehicle, 5 never split, 6 position too large, 12, 13, 15, 17, 20 the
 * split's refusals.
 */
int SeparateZug(uint32_t line, uint32_t number, int position, int turnWait, int parkWait, int rearWait, int frontWait);

//--- Lookups

/** Index in the train list of the train (not in a depot) holding the cell; -1 none. */
int ZugIndexAtCell(int x, int y, int z);
/** Index of the train (number 0: the line's first); -1 none. */
int FindZugIndex(uint32_t line, uint32_t number);
/** The train at index of the list, null none. */
ZugRec* ZugAtIndex(int index);
/** The first free number of the line (at most 99999). */
uint32_t NextFreeZugNr(uint32_t line);
/** The highest number of the line, 0 none. */
uint32_t LastZugNr(uint32_t line);

//--- To and from the dialogs

/**
 * Copies the train at index: head cell, direction bit, up to maxFzg composition pairs (tail first with
 * toggled reversed bits when inOrder is 0 and the head vehicle lacks type property 0x10), and its fixed
 * fields (links and block pointers null). Every out may be null. 1 found, 0 no such index.
 */
int GetZugDat(int index, int* x, int* y, int* z, uint32_t* dirBit, uint32_t* pairs, ZugRec* rec, int maxFzg,
              int inOrder);
/**
 * Writes the record's settings over the train at index; the train keeps its links, marker, bucket, cell and
 * vehicle counts, flags, queue time and position. 0 written, 1 no such index, 2 no memory, 3 the new (home
 * line, number) belongs to another train or the number lies outside 1..99999 (nothing written).
 */
int SetZugDat(int index, const ZugRec* rec, const wchar_t* note);

//--- Following a train

/** What following needs of the edit windows; set at start-up. Null entries: none active, none open. */
struct ZugFollowHooks {
  int (*activeWnd)();                          // the active edit window, -1 none
  int (*wndOpen)(int w);                       // 1 when edit window w is open
  int (*wndLevel)(int w);                      // its level
  int (*gotoPos)(int w, int x, int y, int z);  // puts its cursor on the cell
  void (*followWnd)(int w);                    // the window that follows, -1 none
  void (*titles)(int which);                   // refreshes captions (n + 1: edit window n)
};
/** Sets the hooks (null: none); returns the former ones. */
ZugFollowHooks SetZugFollowHooks(const ZugFollowHooks* hooks);

/** 0, 1 no train, 2 following a train in its depot, 3 no such window (window -1: the active one). */
int FollowZug(uint32_t line, uint32_t number, int manual, int reset, int window);
/** The edit window that follows a train, -1 none. */
int GetZugFollowWnd();
/** Ends following and refreshes the caption of the window that followed. */
void EndFollowZug();
/** 1 follow only, else follow under manual control (only while a train is followed). */
void SetFollowMode(int mode);
/** 0 no train followed, 1 followed, 2 followed under manual control. */
int GetFollowMode();
/** The home line of the followed train and its number, 0 none. */
uint32_t GetFollowZugId(uint32_t* number);
/** The follow flag: 0 nothing followed, 1 following, 2 suspended while the user moves the followed view. */
int GetFollowState();
void SetFollowState(int state);
/** The information line of the followed train, empty when none. */
void ZugInfoLine(wchar_t* buf, size_t cap);
/** Distance run by the followed train in metres x 1000 / scale; -1 when none is followed. */
int FollowDistance();
