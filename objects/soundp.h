/**
 * @file soundp.h Sound points: the store of points that start and stop the running sounds of passing
 * trains, their chunk "SNDP", text section "SOUNDP_A", block and line hooks, and the audibility of a cell.
 */
#pragma once
#include <cstdint>

/** Limits of the store. */
enum : int {
  SOUNDP_MAX = 40000,
};

/** Flags of a sound point. */
enum : uint32_t {
  SPF_FIRST = 0x001,         // play the train's first running sound
  SPF_FIRST_REPEAT = 0x002,  // with 0x001: repeat it on the train's sound timer
  SPF_SECOND = 0x004,        // play the second running sound and repeat it
  SPF_SECOND_END = 0x008,    // end the repetition of the second sound
  SPF_SECOND_ONCE = 0x010,   // play the second sound once and end its repetition
  SPF_LIN_SELECT = 0x080,    // the line condition selects
  SPF_LIN_EXEMPT = 0x100,    // the line condition exempts
};

/** One sound point. */
struct SoundPRec {
  SoundPRec* next;
  SoundPRec* nextBucket;
  int32_t x, y, z;
  uint32_t flags;
  uint32_t dirs;    // bit d: acts on trains running in direction d
  int32_t form;
  int32_t condLen;  // words, 0 none
  uint32_t* cond;   // owned
};

//--- Protocol steps

/** The event slots to none, the buckets empty. Always 0. */
int SoundInit();
/** `SoundPClear`, then the catalogue and the range lists freed. */
void SoundExit();
/** Closes every sound device, then frees every point. */
void SoundPClear();
/** Chunk "SNDP"; 0 or the first stream error. */
int SaveSoundP();
/** Clears the points and reads the chunk: 0; 1, 2 stream; 3 tag or a damaged count; 4 a point not stored. */
int LoadSoundP(uint16_t fv);
/** The save's check of every point: 0, or the code the reader would answer with *rec the point's place. */
int CheckSoundPRecords(int* rec);
/** Section "SOUNDP_A"; 0 or the first line error. */
int ExportSoundP(int x1, int y1, int z1, int x2, int y2, int z2);
/** Reads the section back moved by the offset: 2 format error, 1 a point not stored, else 0. */
int ImportSoundP(int dx, int dy, int dz);
int MoveSoundPBlock(int x1, int y1, int z1, int x2, int y2, int z2, int dx, int dy, int dz);
int StretchSoundPBlock(int x1, int y1, int z1, int x2, int y2, int z2, int xNum, int xDen, int yNum, int yDen);
int DelSoundPBlock(int x1, int y1, int z1, int x2, int y2, int z2);
int FindNextSoundPByLin(int lin, int x1, int y1, int z1, int x2, int y2, int z2, wchar_t* name, int* x, int* y,
                        int* z);
int CountSoundPLinRefs(const int* lins, int n, int* counters, int x1, int y1, int z1, int x2, int y2, int z2);
void DelSoundPLins(int lin);
/** 1 when some list could not be grown, else 0. */
int CopySoundPLin(int srcLin, int newLin);

//--- Queries and edits

const SoundPRec* FindSoundP(int x, int y, int z);
/** The flags, 0 when there is no point; the condition as the record's own words (valid until it changes). */
uint32_t GetSoundP(int x, int y, int z, int* condLen, const uint32_t** cond, uint32_t* dirs);
/** The form, 0 when there is no point. */
int GetSoundPKind(int x, int y, int z);
/** 0, or 1 when there is no point. */
int SetSoundPKind(int x, int y, int z, int form);
int GetSoundPCount();
/** 1 for a sound-point symbol; its form range into lo and hi when given. */
int IsSoundPSym(uint32_t code, int* lo, int* hi);
/** 0 stored; 1 the store is full or memory ran out. */
int CreateSoundP(int x, int y, int z, int condLen, const uint32_t* cond, int form, uint32_t dirs, uint32_t flags);
/** As `CreateSoundP` in place of a point on the cell, marking the layout modified; 2 an invalid flag word. */
int SetSoundP(int x, int y, int z, int condLen, const uint32_t* cond, int form, uint32_t dirs, uint32_t flags);
/** 0 deleted (layout modified), 1 no point. */
int DelSoundP(int x, int y, int z);
/** Replaces forms in the box as the symbol-replace command asks; the number changed, -1 a bad symbol code. */
int ReplaceSoundPForms(int x1, int y1, int z1, int x2, int y2, int z2, int exact, uint32_t dirMask, uint32_t code,
                       uint32_t classMask, int from, int to);

//--- Audibility

/** What a sound source needs to know of one edit window. */
struct SoundView {
  int shown;     // the window exists and is not minimised
  int mode;      // 1 cells, 2 track plan, 3 pixel map
  int level;
  int ox, oy;    // top-left cell
  int w, h;      // size in cells
};
/** The edit windows' answer for slot 0..5: 1 and the view, 0 for a free slot. */
typedef int (*SoundViewFn)(int slot, SoundView* out);
/** Start-up sets it; without it no window exists and nothing is audible. */
void SetSoundViewHook(SoundViewFn fn);
/** 1 the cell is in a shown view, 2 it is only near one, 0 it cannot be heard. */
int IsCellAudible(int x, int y, int z);
