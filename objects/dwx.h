/**
 * @file dwx.h Dwx points: named rule points on Dwx symbols with a direction mask, a value and a line
 * condition that changes the trains it selects; the store, the train query, the "DWXP" chunk and the
 * line and depot-track hooks.
 */
#pragma once
#include <cstdint>

#include "network/lincond.h"

/** Limits of the store. */
enum : int {
  DWX_MAX = 10000,    // points
  DWX_NAME_MAX = 16,  // name characters
};

//--- Protocol steps

int DwxInit();
void DwxExit();
void DwxClear();
/** Chunk "DWXP" in name order; 0 or the first stream error. */
int SaveDwx();
/** Reads the chunk; 0, 1..2 stream, 3 tag or a damaged count or name, 4 a point not stored. */
int LoadDwx(uint16_t fv, int trace);
/** The save's check of every point: 0, or the code the reader would answer with *rec the point's place. */
int CheckDwxRecords(int* rec);
int FindNextDwxByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y, int* z);
int CountDwxLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
/** 0; 1 some point could not take its grown list. */
int CopyDwxLin(int srcLin, int newLin);
void DelDwxLins(int lin);
void DelDwxDepGl(int dep, int track);
void RenumDwxDepGl(int dep, int oldTrack, int newTrack);

//--- Store

/** Number of points. */
int GetDwxAnz();
/** 1 for a Dwx symbol; the value range into lo, hi when given. */
int IsDwxSym(uint32_t code, int* lo, int* hi);
/** 1 when no point is at the cell. */
int IsDwxFree(int x, int y, int z);
/** Creates the point (replacing one at the cell), without items; 0, 10 store full, 11 out of memory. */
int DwxCreate(int x, int y, int z, int32_t value, uint32_t mask, const wchar_t* name);
/**
 * `DwxCreate` for a typed name: 2 empty, 3 not a name, 12 the name belongs to a point on another cell;
 * else `DwxCreate`'s code.
 */
int CreateDwxChecked(int x, int y, int z, int32_t value, uint32_t mask, const wchar_t* name);
/** 0 deleted; 1 none there. */
int DelDwx(int x, int y, int z);
/** 0 and the outs that are given (items point into the store until the next change; name DWX_NAME_MAX + 1); 1 none. */
int GetDwx(int x, int y, int z, const uint32_t** items, int* count, uint32_t* mask, wchar_t* name);
/** 0; 2 no point there; 1 out of memory or count outside 0..LINCOND_MAX (the old list stays). */
int DwxSetItems(int x, int y, int z, const uint32_t* items, int count);
/** The value, 0 when none. */
int32_t GetDwxVal(int x, int y, int z);
/** 0 set; 1 none. */
int SetDwxVal(int x, int y, int z, int32_t value);
/** 0 and the cell of the named point; 1 none. */
int GetDwxPos(const wchar_t* name, int* x, int* y, int* z);
/** The name step places after (negative: before) the named one, wrapping; 1 and the name copied when there are none. */
int StepDwxName(const wchar_t* name, wchar_t* out, int step);
/** 0 and a free default name (DWX_NAME_MAX + 1 units); 1 and an empty name when none is free. */
int NewDwxName(wchar_t* out);

//--- Simulation

/**
 * A train passing the cell in direction bit dir: 0 the point applies and vals hold the selected entry's
 * options; 1 no point; 2 the direction is not in the mask or no entry selects the train.
 */
int MatchDwx(int x, int y, int z, uint32_t dir, LinCondVals* vals);

/** Called after a point was created by name, so that windows showing element labels redraw; null: nothing. */
void SetDwxLabelHook(void (*fn)());

//--- Block text, block hooks and list

/** Section "DWX_A" of the points inside the box (without names); 0 or the clipboard line error. */
int ExportDwx(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the section back shifted by the offset; the pasted points are named "_____COPY_L" and the first
 * free five-digit number. 0; bit 1 a point not created (its cell emptied), bit 2 a list not set; 4 format error.
 */
int ImportDwx(int dx, int dy, int dz);
int MoveDwxBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchDwxBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelDwxBlock(int x1, int y1, int z1, int x2, int y2, int z2);
/** The Dwx part of the list export (with info, each cell's info text); 0 or the first write error. */
int ListDwx(int info);
