/**
 * @file zugfile.h Trains in the layout file (the chunk "ZUGD"), the vehicle check after a load, and the
 * trains' section "ZUG_A".."ZUG_E" of the block text.
 */
#pragma once
#include <cstdint>

/** Most trains a chunk may announce; a larger count is taken as damage. */
const uint32_t ZUG_FILE_MAX = 1000000;
/** Longest note of a train, its terminating 0 included. */
const uint32_t ZUG_NOTE_MAX = 10001;

/** Writes the chunk "ZUGD" in the newest form, trains in list order; 0 or the first stream error. */
int SaveZug();
/**
 * Frees every train and reads the chunk "ZUGD" in any form from 0x3400 on, older ones converted. Every count
 * and value is checked before it is used, and a train is linked only once it is read whole: 0, or minus the
 * trains of older files standing on a tunnel they cannot be placed in; 1 short note; 3 bad tag, index or a
 * damaged value; 4 no memory; or the stream error. On any result the train count equals the trains linked.
 */
int LoadZug(uint16_t fileVersion, int traceLevel);
/** The save's check of every train: 0, or the code the reader would answer with *rec the train's place. */
int CheckZugRecords(int* rec);
/**
 * Older files: category, kind and attributes from the train's two old kind words (a current, b home); a
 * marks the depot ends of departures (0x4000) and trips (0x80) in the timetable's tracks.
 */
struct ZugRec;
void ConvertOldKinds(ZugRec* t, uint32_t a, uint32_t b);
/**
 * Older files drew tunnels at ground level: the train's cells follow the raster down to the level they lie
 * at. 1 a train in depot or departing (nothing done); 0 placed; 2 it cannot be placed (its head cell's
 * position is put on the copy buffer as "x,y,z"). With the old reservation form the walk starts at its target.
 */
int CheckZugLevels(ZugRec* t, int oldForm, int targetX, int targetY);
/**
 * The vehicle check after a load (old vehicle ids of older files translated first): a vehicle whose set cannot be loaded or whose length differs becomes a
 * placeholder (2); an impossible stored length marks the layout damaged and ends with 1; else 0.
 */
int UpdFzgEig(uint16_t fileVersion);

/** Writes the section "ZUG_A".."ZUG_E" of every train wholly inside the box; 0 or the line error. */
int ExportZug(int x1, int y1, int z1, int x2, int y2, int z2);
/**
 * Reads the section (its first line is skipped) with every position moved by the offset: 0 every train
 * created; 1 a train skipped or no memory; 2 read error; 3 format error (trains created so far stay).
 */
int ImportZug(int dx, int dy, int dz);

/** The layout's vehicle-set file table, as the model reaches it (set at start-up). */
struct ZugSetFileHooks {
  int (*getFzgSetFile)(int n, wchar_t* buf);    // name of file n (1..100) into 260 characters: 0, else none
  int (*findFzgSetFile)(const wchar_t* name);   // number 1..100 of the file of that name (case ignored), -1 none
};
/** Sets the table's answers; without them no vehicle-set file has a name. */
void SetZugSetFileHooks(const ZugSetFileHooks* hooks);
