/** @file tp.h Tp points (timed departure points): the store, the simulation calls and the chunk. */
#pragma once
#include <cstdint>

#include "platform/weektime.h"

struct LinCondVals;

/** Limits of the Tp store. */
enum : int {
  TP_MAX = 20000,     // Tps, numbered 1..20000
  TP_POS_MAX = 8,     // positions per Tp
  TP_A_MAX = 60,      // entries of list A
  TP_NAME_MAX = 16,   // name characters
  TP_SPEED_MAX = 600000,
};

/** Flags of a Tp. */
enum : uint32_t {
  TPF_PASS3 = 0x0001,      // a train the condition does not hold passes with code 3
  TPF_NO_EVENT = 0x0004,   // no event-log entry at switching moments
  TPF_A_NO32 = 0x0008,     // a consumed list-A moment is reported without bit 32
  TPF_SPEED = 0x0010,      // the Tp hands its speed to the trains
  TPF_PASS4 = 0x0020,
  TPF_PASS5 = 0x0040,
  TPF_A_NO3 = 0x0080,      // a consumed list-A moment is reported without code 3
  TPF_ARRIVAL = 0x0100,    // a scheduled release passes the train's arrival
  TPF_MARK = 0x0200,       // pass codes carry bit 64; releases by the condition mark the train
  TPF_TURN = 0x0400,       // wait code 130; releases pass the turn flag
  TPF_NO_SIDE = 0x0800,    // no side bits
};

/** The words of a waiting train, in the order the chunk stores them. */
struct TpZugWords {
  uint32_t line, number, category, kind, stateB, stateA, count, length, fzgFlags;
};

/** One position of a Tp. */
struct TpPosRec {
  int32_t x, y, z;
  uint32_t dirs;
  int32_t form;
  TpZugWords zug;     // line 0: no train waits
  uint32_t arrival;   // weekday number << 24 | hour << 16 | minute << 8 | second
  int32_t order;      // 0 free, 1 leaves next
  uint32_t sigElem;   // signal element the release consults, 0 none
};

/** The settings of a Tp that `SetTpDat` and `SetTpAll` take. */
struct TpDat {
  uint32_t sigElem;
  int32_t speed;
  WeekTime reset[6];   // normalised in place
  int32_t maxA, aCount;
  int32_t form;
  uint32_t dirs;
  uint32_t flags;
  const wchar_t* name;
};

//--- Protocol steps

int TpInit();
void TpExit();
void TpClear();
/** Chunk "TKTP"; 0 or the first stream error. */
int SaveTp();
/**
 * Clears the module and reads the chunk; 0, 1..3 from the stream or a damaged chunk, 4 a record not stored.
 * Trace level 1 writes the version, the count and dropped positions, 2 each record, 3 each position.
 */
int LoadTp(uint16_t fv, int trace = 0);
/** The save's check of every Tp: 0, or the code the reader would answer with *rec the Tp's place. */
int CheckTpRecords(int* rec);
/** Every position inside the box moves by the offset. */
int MoveTpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
/** Every position inside the box gets x and y through the train module's stretch mapping; z stays. */
int StretchTpBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
/** Section "TP_A" of the block text, one record per position in the box; 0 or the clipboard-line error. */
int ExportTp(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the section back moved by the offset; the positions of one copied Tp join one new Tp named
 * "_____COPY_T%05u". 0; warning bits 1 a position not stored, 2 a condition or schedule not stored; 4 a
 * format error.
 */
int ImportTp(int dx, int dy, int dz);
/** The Tp section of the list export, with each cell's info text when infoTexts; 0 or the first stream error. */
int ListTp(int infoTexts);
/** Every position inside the box is deleted, cell by cell (y, then x, then z). */
int DelTpBlock(int x1, int y1, int z1, int x2, int y2, int z2);
void DelTpDepGl(int dep, int track);
void RenumTpDepGl(int dep, int oldTrack, int newTrack);

//--- Line hooks: a Tp counts where one of its positions lies inside the box and its condition names the line

/**
 * The next Tp after the last find (x1 = -1 continues with the box given then; any other x1 starts at the
 * first Tp) whose condition names the line: 1 with its name and the cell of its first position; 0 at the
 * end or for line 0.
 */
int FindNextTpByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
/** Adds 1 to counters[i] for every Tp inside the box whose condition names lins[i]; 0, or -1 without lines. */
int CountTpLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** Adds newLin beside srcLin in every condition; 0, or 1 when one could not be grown. */
int CopyTpLin(int srcLin, int newLin);
/** Removes the line from every condition; a condition left empty is freed. */
void DelTpLins(int lin);

//--- Lookups

int GetTpAnz();
/** Number of the Tp with a position at the cell; -1 none. */
int GetTpNr(int x, int y, int z);
/** Form of the position at the cell; 2 when none. */
int GetTpPosVal(int x, int y, int z);
/** 1 for a Tp symbol; the form range into lo, hi when given. */
int IsTpSym(uint32_t code, int* lo, int* hi);
/** 1 for the forms drawn with a sign. */
int TpFormHasSign(int form);
/**
 * The Tp with a position at the cell, every out optional: its schedule as seven single-day slots (7 x
 * SAZEIT_SLOT bytes; none gives the empty schedule), its condition words (room for its length) and length,
 * position count minus one, number, the position's signal element, speed, the six reset times, MaxA, A count,
 * the position's directions, flags and name (TP_NAME_MAX + 1 units). The flags, or -1 when no position is there.
 */
int GetTp(int x, int y, int z, unsigned char* slots, uint32_t* cond, int* condLen, int* posCountM1, int* nr,
          uint32_t* sigElem, int32_t* speed, WeekTime* reset, int* maxA, int* aCount, uint32_t* dirs, uint32_t* flags,
          wchar_t* name);
/** 0 and the position's cell and order; 1 no such Tp; 3 index out of range. */
int GetTpPos(int nr, int index, int* x, int* y, int* z, int* order);
/** 0 and the cell of the named Tp's first position; 1 none. */
int GetTpPosByName(const wchar_t* name, int* x, int* y, int* z);
/** The position at the cell: its record, null when none. */
const TpPosRec* GetTpPosRec(int x, int y, int z);
/** The list A, the A count and MaxA of the Tp with a position at the cell; -1 none, else the flags. */
int GetTpListA(int x, int y, int z, uint32_t* listA, int* aCount, int* maxA);
/** Number for a new Tp; 0 when the store is full. */
int NextTpNr();
/** 0 and a free default name (TP_NAME_MAX + 1 units); 1 and an empty name when none is free. */
int MakeTpName(wchar_t* out);
/** The name n places further in list order (see the module); 1 and the name copied when there are no Tps. */
int StepTpName(const wchar_t* name, wchar_t* out, int n);

//--- Changes

/** Stores a position (see `SetTpDat` for the codes). */
int SetTpDat(int x, int y, int z, TpDat* d);
/** Changes the Tp at the cell and its position; 21 no position, 25 the name is another Tp's. */
int SetTpAll(int x, int y, int z, TpDat* d);
/** 0; 1 when no position is at the cell. */
int DelTpPos(int x, int y, int z);
int SetTpPosVal(int x, int y, int z, int form);
/** The longest schedule a Tp keeps: the merge of seven days. */
const int TP_SCHED_MAX = 7 * SAZEIT_SLOT;
/**
 * The rule for a Tp's schedule wherever it comes from (the layout file, a block text): 0 none (length 0)
 * or well formed within its length; 3 longer than any schedule; 4 malformed, so that the walk over its
 * moments would leave it.
 */
int CheckTpSched(const unsigned char* sched, int len);
/**
 * Gives the Tp with the number its condition and schedule; 0, 1 out of memory, no such Tp, or a condition
 * or schedule that the layout file would refuse (the Tp is then unchanged).
 */
int SetTpLinSched(int nr, int condLen, int schedLen, const unsigned char* sched, const uint32_t* cond);
/** The same from seven single-day slots; 0, 2 no position at the cell, 1 failure. */
int SetTpLinSchedSlots(int x, int y, int z, unsigned char* slots, const uint32_t* cond, int condLen);
/**
 * The symbol-replace command: positions inside the box whose form is from (without exact: its pair) and whose
 * symbol matches the direction mask and the class mask, or without one the group of code, get the form to.
 * The number changed; -1 for a code above 0x3907 without class mask.
 */
int ReplaceTpForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                   uint32_t classMask, int from, int to);
/**
 * The cell (x, y, level 0) of a Tp position of a file before 0x3808: the old symbol becomes the current one
 * (under a train: the code the train covers) and its form is returned; -1 not an old Tp symbol, -2 an empty
 * cell under a train.
 */
int ConvTpCell(int x, int y);
/** Every Tp position whose signal element is n gets 0. */
void ClearTpSigRef(uint32_t n);

//--- Simulation

/** What the train engine hands in about a train at a Tp position. */
struct TpZugIn {
  uint32_t dirs;       // the train's direction bits
  LinCondVals* vals;   // the train's values, in and out as for EvalLinCond: the condition's actions land here
};

/** The decision for a train reaching the cell (codes: see the module); query: nothing changes. */
int CheckTpForZug(int x, int y, int z, uint32_t* moment, int query, const TpZugIn* in, uint32_t* sideBits,
                  int32_t* speed);
/** -1 no position; -2 no train waits; else bit 1 for flag 0x0200, bit 2 for flag 0x0400. */
int ReleaseTpPos(int x, int y, int z);
/** Once every simulated second. */
void TpClockTick();
/** Every Tp's next due moment from the clock, after it was set. */
void CalcTpDueTimes();
/** The expected departure of the train waiting at the position, 0 none; source: 0 schedule, 1 trip, 2 condition. */
WeekTime GetTpDepTime(int x, int y, int z, int* source);
