/** @file anim.h Animated symbols: the animation setting (options key "Anima"), the definitions and the animated cells. */
#pragma once
#include <cstdint>

/** Animation setting bits; any set bit lets the animation and blink ticks run. */
enum AnimSettingBit {
  ANIM_R = 1,
  ANIM_P = 2,
  ANIM_UNDER_ZUG = 4,  // animated cells under trains
  ANIM_CLOCKS = 8,     // live clock symbols
  ANIM_SIG = 16,       // blink and transition pictures of signals
  ANIM_ALL = 31,
};
/** The animation setting bits (all on by default). */
int GetAnimSetting();
void SetAnimSetting(int bits);

/** Most steps of one definition; a longer definition line is refused as bad. */
const int ANIM_STEPS_MAX = 1000;

/** One step of a definition. */
struct AnimStep {
  int32_t phase;    // variant of the symbol shown, 0..99
  int32_t minimum;  // ticks, >= 1
  int32_t maximum;  // ticks, >= minimum
  int32_t sound;    // sound number 1..9999, -1 none
};

/** One definition line with its steps (allocated with room for stepCount steps). */
struct AnimDef {
  AnimDef* next;
  int32_t top;        // first row of the redraw rectangle relative to the cell: 1 - (yd + h)
  int32_t height;     // rows of the redraw rectangle
  int32_t xOffset;    // first column of the redraw rectangle relative to the cell
  int32_t width;      // columns of the redraw rectangle
  int32_t stepCount;
  int32_t code;       // the animated cell code
  int32_t letter;     // 0 every orientation, else 1..4: only cells of that orientation
  AnimStep steps[1];  // stepCount of them
};

/** One animated cell; a null definition marks a train cell. */
struct AnimCell {
  AnimCell* next;        // the list, newest first
  AnimCell* nextBucket;  // its hash bucket, newest first too
  uint64_t age;          // when it was made: the list's order, kept by the buckets when a cell moves
  int32_t x, y, z;
  const AnimDef* def;
  int32_t step;     // index of the current step
  int32_t timer;    // ticks spent in the current step
  int32_t period;   // ticks the current step lasts
  int32_t counter;  // times the timer ran out: the seed of plumes and vehicle speckles
};

/** `LoadAnim` results. */
enum AnimLoadResult { ANIM_LOAD_OK = 0, ANIM_LOAD_NO_FILE = 1, ANIM_LOAD_NO_MEMORY = 3 };

/** Start-up: enables the module and reads "zorv.znm"; always 0 (a missing file is noted, not fatal). */
int AnimInit();
/** Exit: disables the module and frees every cell and definition. */
void AnimExit();
/** Frees every cell and the definitions of the user-symbol sets (new layout, before a load). */
void ResetAnim();
/**
 * which 0: reads "zorv.znm" from the program folder; 1: the definition files of the user-symbol sets 1..110
 * (their picture file names with the extension "znm", in the layouts folder). Frees every cell first.
 * 0 done (also while disabled), 1 "zorv.znm" missing, 3 out of memory.
 */
int LoadAnim(int which);
/**
 * Drops cells no cells view shows and adds the animated cells of window w's visible area (w > 5: every
 * window); x1 = -1 the whole view, else only the strip x1..x2, y1..y2 a scroll uncovered. 0, or 1 when a
 * cell could not be allocated.
 */
int RebuildAnim(int w, int x1, int y1, int x2, int y2);
/** Advances every animated cell by one tick. */
void AnimTick();
/** Redraws the cells that the clock elements of visible symbols cover (once per simulated minute). */
void RedrawClockSyms();
/** A symbol was placed: starts its animation when a definition applies and a cells view shows it; 0, 1 out of memory. */
int AddAnimCell(int x, int y, int z, uint32_t code);
/** A vehicle with animated details moved from (oldX, oldY, oldZ) (oldX = -1: new) to (x, y, z); 0, 1 out of memory. */
int TriggerAnimCell(int oldX, int oldY, int oldZ, int x, int y, int z);
/** Stops the animation of a cell. */
void DelAnimCell(int x, int y, int z);
/**
 * The phase (variant) of the animated cell's current step, 0 when the cell is not animated, has no
 * definition, or the code is 0xC000; counterOut (may be null) gets the cell's counter (0 when not animated).
 */
int AnimSymPhase(int x, int y, int z, uint32_t code, int* counterOut);
/**
 * The newest definition of code whose letter is 0 or k (any when k is 0), null none. With stepOut a start
 * anywhere in the steps, weighted by their minimum durations; without it step 0 with a random period and
 * a random time already spent in it. Each out may be null.
 */
const AnimDef* FindAnimDef(uint32_t code, int k, int* stepOut, int* timerOut, int* periodOut);
/** 0 no train drawn at the cell, 2 its train has draw flag A (speckled vehicles), else 1. */
int GetTrainDrawKind(int x, int y, int z, uint32_t code);
/**
 * The cells the zoom-1 clock rectangle of state k of a graphic, special or user symbol covers: column
 * offset x0, width w, row offset y0 (negative: above), height h; 1 filled, 0 no clock element.
 */
int GetClockCellExtent(uint32_t code, int k, int* x0, int* y0, int* w, int* h);

/** The lists, for tests and the list output: newest first. */
const AnimDef* FirstAnimDef();
const AnimCell* FirstAnimCell();
int GetAnimCellCount();

/** The picture file name of user-symbol set n (1..110) into buf (260 characters): 0, or 1 none. */
typedef int (*AnimSetFileFn)(int n, wchar_t* buf);
/** The data-file tables set it at start-up; without it no set file is read. */
void SetAnimSetFileHook(AnimSetFileFn fn);
