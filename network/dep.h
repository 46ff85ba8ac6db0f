/** @file dep.h Depots and depot tracks: the store, its references to signal installations, its chunk. */
#pragma once
#include <cstdint>

/** Limits of the depot store. */
enum : int {
  DEP_MAX = 4000,        // depots, numbered 1..4000
  DEP_GL_MAX = 99,       // tracks per depot, numbered 1..99
  DEP_NAME_MAX = 16,     // name characters
  DEP_SHORT_MAX = 4,     // short-name characters
  DEP_COND_MAX = 200,    // departure-condition tokens
  DEP_LIST_MAX = 100,    // entries of the leave and arrive lists
};

/** Flags of a depot track. */
enum : uint32_t {
  DGF_COUNTED = 0x0001,    // the leave and arrive lists request and release with the train's count
  DGF_KEEP_LIN = 0x0002,   // a handled train keeps its current line
  DGF_KEEP_KIND = 0x0004,  // ... its current kind
  DGF_KEEP_CAT = 0x0008,   // ... its current category
  DGF_OWN_DEST = 0x2000,   // only trains bound for a depot with this track as destination are handled
  DGF_BOUND = 0x4000,      // only trains bound for a depot are handled
  DGF_NO_ENTRY = 0x8000,   // a handled train runs on
};

/** One depot track. */
struct DepotGleisRec {
  int32_t x, y, z;
  int32_t track;
  uint32_t flags;
  uint32_t dir;         // the direction in which trains leave, 0 until set
  int32_t condLen;      // departure condition over signal installations
  uint32_t cond[DEP_COND_MAX];
  int32_t leaveLen;     // installations handled when a train leaves (n requests, -n releases)
  int32_t leave[DEP_LIST_MAX];
  int32_t arriveLen;    // the same when a train enters
  int32_t arrive[DEP_LIST_MAX];
  int32_t exitSpeed;    // thousandths of the speed unit, 0 none
};

//--- Protocol steps

int DepInit();
void DepExit();
void DepClear();
/** Chunk "DEPO"; 0 or the first stream error. */
int SaveDep();
/** Clears the module and reads the chunk; 0, or 1..3 from the stream or a damaged chunk, 4 a track not stored. */
int LoadDep(uint16_t fv);
/** The save's check of every depot and its tracks: 0, or the code the reader would answer with *rec the depot's place. */
int CheckDepRecords(int* rec);
/** Every track inside the box moves by the offset. */
int MoveDepBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/** Every track inside the box gets x and y through the train module's stretch mapping; z stays. */
int StretchDepBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Section "DEP_A" of the block text; 0 or the clipboard-line error. */
int ExportDep(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the section back moved by the offset, each track joining the depot of its name or short name (a new
 * number for an unknown one). 0; warning bits 1 a track not stored, 2 a track clashed; 4 a format error.
 */
int ImportDep(int dx, int dy, int dz);
/** 1 when a depot track lies inside the box (such a box is never deleted). */
int TestDepInBlock(int x1, int y1, int z1, int x2, int y2, int z2);

//--- Lookups

/** 1 when the cell code is a depot-track symbol. */
int IsDepGlSym(uint32_t code);
/** Number of depots; the total of tracks into tracks when given. */
int GetDepAnz(int* tracks);
/** The depot number that has a track at the cell (its track into track), 0 none. */
int FindDepAtPos(int x, int y, int z, int* track);
/**
 * The text is normalised in place (the name before any ",", " " or ":"); -1 empty, -2 bad character,
 * -3 longer than 16; else the first depot whose name or short name equals it (and that has the track
 * when track is not 0), 0 none.
 */
int FindDepByName(wchar_t* text, int track);
/**
 * The name (room for 20 units: 16 and a track) and short name (5 units) of a depot; a track above 0 is appended
 * as ":%2d", a negative one as ":%d" of its value. 1 depot outside 1..4000 or track outside -99..99; 2 no such
 * depot or track; else 0.
 */
int GetDepName(int dep, int track, wchar_t* name, wchar_t* shortName);
/** The lowest track number of the depot, 0 unknown. */
int GetDepFirstGl(int dep);
/**
 * A depot track's data (every out may be null; list entries copied only with a buffer and a length
 * above 0): 0, or 1 when the depot or track does not exist.
 */
int GetDepGlDat(int dep, int track, int* x, int* y, int* z, int* dir, int* condLen, uint32_t* cond, int* leaveLen,
                int32_t* leave, int* arriveLen, int32_t* arrive, int* exitSpeed, uint32_t* flags);
/** The next track in list order (its depot into *state); state 0 restarts; 0 at the end. */
int EnumDepGl(int* state);
/**
 * Steps the reference (name:track, parsed in place) n tracks on (n of 0 or less: backwards) into out (room
 * for 20 units) as "name:track"; 1 and the text copied when there are no depots.
 */
int StepDepName(wchar_t* text, wchar_t* out, int n);
/** The lowest free depot number, 0 when all are used. */
int FreeDepNr();

//--- Changes

/** Creates a track at the cell, or moves the named depot's track there (1); see the codes in dep.cpp. */
int NewDepGl(int x, int y, int z, int track, wchar_t* name);
/** Renames the depot, renumbers and rewrites a track; 0 or the first failing check. */
int SetDepGlDat(int dep, const wchar_t* name, const wchar_t* shortName, int oldTrack, int newTrack, uint32_t dir,
                int condLen, const uint32_t* cond, int leaveLen, const int32_t* leave, int arriveLen,
                const int32_t* arrive, int exitSpeed, uint32_t flags);
/** 0; 1 a number out of range; 2 no such track. */
int SetDepGlDir(int dep, int track, uint32_t dir);
/** 0 deleted; 1 no such track; 2 trains standing; 3 trains homed; 4 timetable entries; 5 trains on the way. */
int DelDepGl(int dep, int track);
/**
 * Stores a track under the header's depot (created with the header's number, name and short name when new);
 * 0 also when the record is silently dropped as invalid, 1 when it could not be stored.
 */
int AddDepGl(int dep, const wchar_t* name, const wchar_t* shortName, const DepotGleisRec& track);
/** Derives a free short name for the name (left unchanged when none is free). */
void MakeDepShortName(const wchar_t* name, wchar_t* shortName);

//--- References to signal installations

/** 1 when the track refers to installation n. */
int DepGlHasSigAnl(const DepotGleisRec& g, uint32_t n);
/** The same for depot and track; 0 when the track does not exist. */
int IsDepGlSigAnl(int dep, int track, uint32_t n);
/** 1 when a depot track inside the box refers to installation n, else 0. */
int FindDepSigAnlInBlock(uint32_t n, int x1, int y1, int z1, int x2, int y2, int z2);
/** Number of depot tracks that refer to n. */
int CountDepSigAnl(uint32_t n);
/** The one installation the track refers to: -1 no track, 0 none, -2 two different ones. */
int GetDepGlSigAnl(int dep, int track);
/** Removes the references to installation n from every depot track. */
void DelDepSigAnl(uint32_t n);
/** Old signal files: every track whose condition starts with n counts its requests. */
void MarkDepSigAnlFlag(uint32_t n);

/**
 * The depot section of the list export, into the open list file: a row per depot track with its cell,
 * exit speed, whether it names installations, and its trains and timetable entries; columns joined by sep,
 * with infoTexts each track's info text first. 0, or the first stream error.
 */
int ListDep(wchar_t sep, int infoTexts);

/** 1 when the depot track exists (the line conditions' depot-track test). */
int DepGlExists(uint32_t dep, uint32_t track);

//--- The trains on the tracks (they live above the objects: start-up sets their answers)

struct DepZugHooks {
  // The trains that use a depot track, as `CountDepotUse` (sim/zug.h) counts them.
  uint32_t (*countUse)(int depot, int track, int x, int y, int z, int days, uint32_t* standing,
                       uint32_t* departures, uint32_t* trips, uint32_t* toDepot);
  // The trains standing on a moved track, or leaving it, move with it.
  void (*moveTrains)(int oldX, int oldY, int oldZ, int newX, int newY, int newZ);
};
/** Sets the trains' answers; without them (or a null entry) no train uses a track and none moves. */
void SetDepZugHooks(const DepZugHooks* hooks);
/** The trains that use a depot track, through the hooks: the number homed there and the other counts; 0 without. */
uint32_t DepTrackUse(int depot, int track, int x, int y, int z, int days, uint32_t* standing, uint32_t* departures,
                     uint32_t* trips, uint32_t* toDepot);
