/**
 * @file wei.h Switches: one record per switch or switch part, the store (a list by number and part and a
 * 256-bucket hash by x), the type data setters, symbol geometry, the branch choice for trains, the question
 * to the user, the "WEIN" chunk, the "WEI_A" text section, the block hooks, the line, depot-track and
 * installation hooks, the counts and the switch report.
 */
#pragma once
#include <cstdint>
#include <string>

#include "network/netz.h"

/** Highest switch number; numbers run 1..WEI_NR_MAX. */
const int32_t WEI_NR_MAX = 0x3FFFF;
/** Most tokens of one type-15 condition. */
const int WEI_COND_MAX = 200;

/** One switch or one part (1..4) of a multi-part switch; the type data follows the record. */
struct WeiRec {
  WeiRec* next;        // the list, by (number, part)
  WeiRec* nextBucket;  // its hash bucket (x & 255)
  int32_t x, y, z;
  int32_t Nr;          // 1..WEI_NR_MAX; 0 only while an old file is read
  int32_t typ;         // 1, 2, 3, 4, 11, 12, 14, 15, 21, 22, 23
  int32_t part;        // 0 single, 1..4 a part of a multi-part switch
  uint32_t Ri0, Ri1, Ri2, Ri3;  // entry side, branch sides (direction bits); Ri3 0: two branches
  uint32_t pos;        // position shown
  uint32_t limit[6];   // facing 1, trailing 1, facing 2, trailing 2, facing 3, trailing 3
};

/** Type 11: counting switch. */
struct WeiTyp11 {
  int32_t count[3];
  int32_t counter;        // trains left in the running cycle
  uint32_t resetTime[3];  // WeekTime, 0 unused
  uint16_t resetVal[3];   // counter value set at that time
  uint16_t pad;
};
/** Type 12: weighted random switch. */
struct WeiTyp12 {
  int32_t weight[3];
  int32_t draw;  // pending draw, 0 .. weight sum - 1
};
/** Type 14: selection switch; per branch the kind-1, kind-2, kind-3 category masks and the state bits. */
struct WeiTyp14 {
  uint32_t w[12];
};
/** Type 15: signal-controlled switch. */
struct WeiCond {
  int32_t len;
  uint32_t tok[WEI_COND_MAX];
};
struct WeiTyp15 {
  WeiCond cond[3];
  uint32_t option;  // tie-break bits 1, 2, 4, 16, 32, 64
};
/** Types 21..23: the header of the line-condition and depot-track pair lists; the words follow it. */
struct WeiTypLin {
  uint32_t decision;
  int32_t len[6];  // L1, L2, L3, D1, D2, D3 in words
};

/** The type data behind the record. */
inline void* WeiData(const WeiRec* r) { return (void*)(r + 1); }
inline WeiTyp11* WeiT11(const WeiRec* r) { return (WeiTyp11*)WeiData(r); }
inline WeiTyp12* WeiT12(const WeiRec* r) { return (WeiTyp12*)WeiData(r); }
inline WeiTyp14* WeiT14(const WeiRec* r) { return (WeiTyp14*)WeiData(r); }
inline WeiTyp15* WeiT15(const WeiRec* r) { return (WeiTyp15*)WeiData(r); }
inline WeiTypLin* WeiTLin(const WeiRec* r) { return (WeiTypLin*)WeiData(r); }
/** The list words of a type 21..23 record (L1 + L2 + L3 line words, then the pair words). */
inline uint32_t* WeiLinWords(const WeiRec* r) { return (uint32_t*)(WeiTLin(r) + 1); }
inline bool WeiIsLinTyp(int typ) { return typ >= 21 && typ <= 23; }

/** The opposite side of a direction bit. */
inline uint32_t WeiOpposite(uint32_t d) { return (d & 0x55) ? d << 1 : d >> 1; }

//--- Store

void WeiInit();
void WeiClear();
void WeiExit();
/** The first record of the list, null when empty. */
WeiRec* FirstWei();
/** The number of records. */
int GetWeiCount();
/** The record at the cell with that part (-1 any part), null none. */
WeiRec* FindWeiAt(int x, int y, int z, int part);
/** The first record in list order with the number, null none. */
WeiRec* FindWeiNr(int32_t nr);
/**
 * The rule for a switch record wherever it comes from (the layout file, a block text): 0 it may be stored;
 * 3 a type of no known size, a number above WEI_NR_MAX, a part above 4, or a direction word above 0xFFFF
 * (the file keeps 16 bits of each, and the fourth tells how many limits follow).
 */
int CheckWeiRec(const WeiRec* t);
/** The rule for the lists of a switch of types 21..23: 0; 3 a line list that is no sound line condition.
 * lens: the six lengths; words: the lists in order. */
int CheckWeiLists(const int32_t* lens, const uint32_t* words);
/** 0 and *out; 1 no memory; 2 type not one of the eleven. after: link right after it, null: sorted. */
int DoCreateWei(WeiRec* after, const WeiRec* tpl, WeiRec** out);
/** Sets the decision word and the six lists (words in order); the resized record, or null (the old one stays). */
WeiRec* SetWeiDat(WeiRec* r, uint32_t decision, int l1, int l2, int l3, int d1, int d2, int d3, const uint32_t* words);
/** 0; 1 not created; 2 number used at another cell; 3 number outside 1..WEI_NR_MAX. */
int AddWei(int x, int y, int z, uint32_t pos, uint32_t ri0, uint32_t ri1, uint32_t ri2, uint32_t ri3, int32_t nr,
           int typ, int part);
/** 1 deleted; 0 none or part outside 0..4. */
int DelWei(int x, int y, int z, int part);
/** Unlinks and frees the record. */
void FreeWei(WeiRec* r);
/** 0; 1 no switch at the cell; 2 number outside 1..WEI_NR_MAX; 3 number used at another cell. */
int DoSetWeiNr(int x, int y, int z, int32_t nr);
/** `DoSetWeiNr` for an edit: on success the shown switch-number labels are drawn anew. */
int SetWeiNr(int x, int y, int z, int32_t nr);
/** The number of any part at the cell, 0 none. */
int32_t GetWeiNr(int x, int y, int z);
/** 1 and the cell of the number; 0 not found or number 0. */
int GetWeiPos(int32_t nr, int* x, int* y, int* z);
/** The lowest free number, 0 when all are used. */
int32_t NewWeiNr();
/** 0; 1 no record with the old part; 2 a record with the new part exists. */
int SetWeiPart(int x, int y, int z, uint32_t ri0, uint32_t ri1, uint32_t ri2, uint32_t ri3, int newPart, int oldPart);
/**
 * x -1 first, -2 next, else the record at (x, y, z, *part). Out arguments may be null. The type, 0 when no
 * (more) switch.
 */
int EnumWei(int* x, int* y, int* z, uint32_t* ri0, uint32_t* ri1, uint32_t* ri2, uint32_t* ri3, int32_t* nr,
            int* part);
/** The position of any part at the cell, 0 none. */
uint32_t GetWeiState(int x, int y, int z);
/** 0; 1 no switch. */
int SetWeiState(int x, int y, int z, uint32_t pos);
/** Unlinks r (giving back its list predecessor) and inserts it sorted; for the loader's repair. */
void WeiResort(WeiRec* r);

/** Switch class of a cell code: 0 none, 1..5; range gets the positions (lo, hi) when given. */
int WeiCodeKind(CellCode code, int* rangeLo = nullptr, int* rangeHi = nullptr);
/** The letter of a switch type, from text 21165; '?' when that text is too short. */
wchar_t WeiTypChar(int typ);
/** The four directions of a switch symbol; 0 decoded, 1 not. */
int WeiCodeDirs(CellCode code, uint32_t* ri0, uint32_t* ri1, uint32_t* ri2, uint32_t* ri3);

// Type data: cell, part, values in record order. set: 0; 1 none; 2 other type; 3 invalid. get: 0; 1 none or other type.
int SetWeiTyp11Dat(int x, int y, int z, int part, int c1, int c2, int c3, int cyclePos, uint32_t t1, uint32_t t2,
                   uint32_t t3, int r1, int r2, int r3);
int GetWeiTyp11Dat(int x, int y, int z, int part, int* c1, int* c2, int* c3, int* cyclePos, uint32_t* t1, uint32_t* t2,
                   uint32_t* t3, int* r1, int* r2, int* r3);
int SetWeiTyp12Dat(int x, int y, int z, int part, int w1, int w2, int w3);
int GetWeiTyp12Dat(int x, int y, int z, int part, int* w1, int* w2, int* w3);
int SetWeiTyp14Dat(int x, int y, int z, int part, const uint32_t* words12);
int GetWeiTyp14Dat(int x, int y, int z, int part, uint32_t* words12);
/** lens[3], toks[3] (each lens[i] tokens), option. */
int SetWeiTyp15Dat(int x, int y, int z, int part, const int* lens, const uint32_t* const* toks, uint32_t option);
/** lens[3] and toks[3] arrays of WEI_COND_MAX. */
int GetWeiTyp15Dat(int x, int y, int z, int part, int* lens, uint32_t (*toks)[WEI_COND_MAX], uint32_t* option);
/** lists[6] with lens[6] (three LinCond lists, three pair lists): 0; 1 resize failed; 2 none; 3 type not 21..23. */
int SetWeiLinLists(int x, int y, int z, int part, const uint32_t* const* lists, const int* lens);
/** which 1..6: its length and *list; 0 when none, other type, which outside 1..6 or empty. */
int GetWeiLinList(int x, int y, int z, int part, int which, const uint32_t** list);

//--- Behaviour

/** What a switch reads of a train. */
struct WeiTrain {
  uint32_t state;     // 0x1 heading for its destination depot, 0x200 manual control, 0x400, 0x8000
  uint32_t category;  // 1..10
  uint32_t kind;      // 1..3
  uint32_t destDepot, destTrack;
  uint32_t lin, number, stateB, fzgFlags, length, count;  // the line-condition match
  uint32_t homeLine;  // the train's own line, which its events name first (lin: the line it runs on)
};

/** Result flags of the engine-facing operations. */
const uint32_t WEI_MAY_CHANGE = 0x40000000;
const uint32_t WEI_USER_STOP = 0x80000000;

/** The direction bit of the branch for the single-part switch at the cell, with its facing limit (see the flags). */
uint32_t WeiRoute(const WeiTrain* t, int x, int y, int z, uint32_t* limit);
/** The same for the part of a multi-part switch facing a train moving in dir. */
uint32_t DkwRoute(const WeiTrain* t, int x, int y, int z, uint32_t* limit, uint32_t dir);
/** The trailing limit for a train moving in dir passing the single-part switch from a branch; 0 none. */
uint32_t GetWeiTrailLimit(int x, int y, int z, uint32_t dir);
/** Look-ahead for the single-part switch (mode 0 release, 1 reserve, 2 walk). */
uint32_t WeiQueryExit(const WeiTrain* t, int x, int y, int z, int mode);
/** Look-ahead for the facing part of a multi-part switch. */
uint32_t DkwQueryExit(const WeiTrain* t, int x, int y, int z, int mode, uint32_t dir);
/** The choice 1..5, advancing counters and draws; asks the user under manual control. */
int WeiChooseRoute(WeiRec* r, const WeiTrain* t);
/** The choice 1..4 (maybe with WEI_MAY_CHANGE) without advancing anything. */
uint32_t WeiPreviewRoute(WeiRec* r, const WeiTrain* t, int mode);
/** Clears the cached choice of every line-condition part at the cell: 0 found, 1 none. */
int ResetWeiDecision(int x, int y, int z);
/** Counter resets of counting switches at the start of a simulated minute. */
void WeiMinuteTick();

/** What the question to the user shows. */
struct WeiAskInfo {
  int x, y, z;
  uint32_t Ri0, Ri1, Ri2, Ri3;
  CellCode code;     // the switch's cell code
  uint32_t pos;      // its position
  int preselected;   // the automatic choice 1..3
};
/** Answer buttons of the question. */
enum WeiAskButton { WEI_ASK_B1 = 120, WEI_ASK_B2 = 121, WEI_ASK_B3 = 122, WEI_ASK_UNFOLLOW = 123,
                    WEI_ASK_PLAIN_FOLLOW = 124, WEI_ASK_STOP = 125 };
/**
 * Asks the user which branch; the button that ended it, 0 closed. Following the train belongs to the
 * windows: the hook itself ends it (123) or makes it plain following (124); the switch keeps its choice.
 */
typedef int (*WeiAskFn)(const WeiAskInfo* info);
/** Sets the question hook (null: the default, closed); returns the former one. */
WeiAskFn SetWeiAskHook(WeiAskFn fn);
/** The question with the automatic choice preselected: 1..3, or 5 when the user stopped the simulation. */
int WeiAskUser(WeiRec* r, int preselected);
/** Releases the trains' reservations that cover a cell; the trains answer, set at start-up (none: nothing held). */
typedef void (*WeiFreeAheadFn)(int x, int y, int z);
/** Sets what a counting switch's reset at its time calls to free the reservations on its cell. */
void SetWeiFreeAheadHook(WeiFreeAheadFn fn);

//--- Layout file

int SaveWei();
/** The save's check of every switch record: 0, or the code the reader would answer with *rec its place. */
int CheckWeiRecords(int* rec);
/** 0; 1 short, 2 read error; 3 tag or value; 4 store. */
int LoadWei(uint16_t fv, int trace);
/** The multi-part repair and the re-sort after a load; the number of changes made. */
int WeiRepairAndSort(int trace);

//--- Hooks

int FindNextWeiByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
int CountWeiLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
int CopyWeiLin(int srcLin, int newLin);
void DelWeiLins(int lin);
void DelWeiDepGl(int dep, int track);
void RenumWeiDepGl(int dep, int oldTrack, int newTrack);
/** Adds to counters[i] the references of switches inside the box to installation nrs[i]; 0. */
int CountWeiSigAnlInBlock(const uint32_t* nrs, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** Empties every condition of a switch that names the installation. */
void DelWeiSigAnl(uint32_t nr);
/** The number of signal-controlled switches naming the installation. */
int CountWeiSigAnlRefs(uint32_t nr);

//--- Text section, block hooks, counts and report

/** Writes the section "WEI_A" of the switches inside the box; 0 or the first clipboard-line error. */
int ExportWei(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the section moved by the offset: 0; 1 some switch could not be created; 2 some type data or list
 * could not be set, or a condition line could not be read; 3 both; 4 format error.
 */
int ImportWei(int dx, int dy, int dz);
void MoveWeiBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
void StretchWeiBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
void DelWeiBlock(int x1, int y1, int z1, int x2, int y2, int z2);

/** Indexes of the `CountWei` counters. */
enum WeiCountIdx {
  WEIC_T1, WEIC_T2_4, WEIC_T11, WEIC_T12, WEIC_T14, WEIC_T15, WEIC_T21_23,  // records by type
  WEIC_SINGLE2, WEIC_SINGLE3,                                              // part 0, two or three branches
  WEIC_MULTI4, WEIC_MULTI3, WEIC_MULTI5,  // multi-part switches by symbol class, once each (at part 2, else the lowest)
  WEIC_COUNT
};
/** Fills the twelve counters (in the order of WeiCountIdx; any may be null); the number of records. */
int CountWei(int* t1, int* t2to4, int* t11, int* t12, int* t14, int* t15, int* t21to23, int* single2, int* single3,
             int* multi4, int* multi3, int* multi5);
/** The switch section of the list export, with each switch's info text when info is set; 0 or the write error. */
int WeiReport(int info);
/** One switch of the report; 0 or the write error. */
int WeiReportItem(const WeiRec* r, int info);
/** The selection text of one type-14 branch (masks of kinds 1..3, state bits), ending in CR LF. */
std::wstring WeiSelText(uint32_t m1, uint32_t m2, uint32_t m3, uint32_t s);
