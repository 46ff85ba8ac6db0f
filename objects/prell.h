/** @file prell.h Buffer stops: the wait and kind of each buffer-stop cell, and the chunk "PRLB". */
#pragma once
#include <cstdint>

enum : int { PRELL_MAX = 40000 };

//--- Protocol steps

int PrellInit();
void PrellExit();
void PrellClear();
/** Chunk "PRLB"; 0 or the first stream error. */
int SavePrell();
/**
 * Clears the module and reads the chunk in the form of file version fv (files before 0x3756 have none);
 * before 0x3826 `PrellRepairCells` follows. 0, 1..3 from the stream or a damaged chunk, 4 a record not stored.
 */
int LoadPrell(uint16_t fv);
/** The save's check of every buffer stop: 0, or the code the reader would answer with *rec its place. */
int CheckPrellRecords(int* rec);
/**
 * Layouts before 0x3826 kept no record for every buffer stop: each buffer-stop cell of the ground level
 * without one gets one with the kind of its cell and wait 0. 0; 4 a record could not be added.
 */
int PrellRepairCells();

//--- Store

int GetPrellCount();
/** Adds a record without looking for one at the cell; 0, or 1 when the store is full or memory is short. */
int AddPrell(int x, int y, int z, int kind, int wait);
/** Replaces the record at the cell (the layout is marked modified on success); the answer of `AddPrell`. */
int SetPrell(int x, int y, int z, int kind, int wait);
/** 0; 1 when there is none. */
int DelPrell(int x, int y, int z);
/** 1 when a record is at the cell, else 0 (a wait of -1 from an old file is a record too). */
int HasPrell(int x, int y, int z);
/** The wait handed to trains at the cell; -1 when there is no record. */
int GetPrellWait(int x, int y, int z);
/** The kind; 0 when there is no record. */
int GetPrellKind(int x, int y, int z);
/** 0; 1 when there is no record. */
int SetPrellKind(int x, int y, int z, int kind);
/** 1 for a buffer-stop symbol; its kind range into lo, hi when given. */
int IsPrellSym(uint32_t code, int* lo, int* hi);
/**
 * The replace command over buffer stops: box, absolute flag, direction mask, cell code, class mask, new
 * kind, old kind. The number of records changed; -1 for a code above 0x3907 without class mask.
 */
int SetPrellKindsInBox(int x1, int y1, int z1, int x2, int y2, int z2, int absolute, uint32_t dirMask, uint32_t code,
                       uint32_t classMask, int newKind, int oldKind);

//--- Block text and block hooks

/** Section "PRELL_A" of the records inside the box; 0 or the clipboard line error. */
int ExportPrell(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads the section back shifted by the offset; 0, 1 some record not added (its cell emptied), 2 format error. */
int ImportPrell(int dx, int dy, int dz);
int MovePrellBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchPrellBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelPrellBlock(int x1, int y1, int z1, int x2, int y2, int z2);
