/**
 * @file pump.h The time base of the program: the worker threads, the simulation pump, the
 * suspension of the timing threads around long operations, and the pacing and render threads
 * of the edit windows with their locks.
 */
#pragma once
#include <windows.h>

#include "platform/nulock.h"

struct FrameHooks;
struct FrameThreads;

/** The pump message the pump thread sends to the main window every 20 ms. */
const UINT WM_PUMP = WM_USER + 4;
/** Real time of one pump slice, in milliseconds. */
const int PUMP_SLICE_MS = 20;
/** Most real time the pump carries over, in milliseconds. */
const int PUMP_BUDGET_MAX = 200;
/** Number of edit-window slots. */
const int FRAME_SLOTS = 6;

//--- Pump arithmetic (no state of its own, for the pump and its tests)

/**
 * Adds the real time since the last pump message to the budget: the tick difference, or one
 * slice when the counter went back (wrapped); the result is capped at 200 ms. Stores now in last.
 */
int PumpAddElapsed(int budget, DWORD now, DWORD* last);
/**
 * Simulation steps of 10 ms for one 20 ms slice: 1 in the STOP state; 2 at speed 1 (through
 * the carried remainder); at speed s >= 2, s * s * 2 divided by calibration / 70 (at least 1),
 * at least 1.
 */
int PumpSliceSteps(int running, int speed, int calibration, int* speed1Rest);
/** 1 when the simulation runs flat out from the message loop (speed 20, or continuous pacing from speed 2). */
int PumpFlatOut(int running, int speed, int continuous);

//--- The pump (GUI thread)

/** Opens (1) or closes (0) the pump: closed, no pump message and no idle stepping runs a step. */
void SetPumpOpen(int open);
/** 1 while the pump may step the simulation. */
int IsPumpOpen();
/** The pump message: turns the real time since the last one into simulation steps. */
void PumpOnTimer();
/** One simulation step of 10 ms simulated time and the timing work that rides on it. */
void PumpStep();
/** 1 when the message loop is to step the simulation whenever its queue is empty. */
int PumpIdleStepping();
/** 1 while a dialog of the dialog engine or a menu is open: the pump then advances nothing. */
int PumpHeld();
/** The cursor step of edge-scroll directions: dx -1 for bit 1, else +1 for bit 2; dy likewise by 4 and 8. 0 none. */
int EdgeScrollDelta(int dirs, int* dx, int* dy);
/** One edge-scroll step of the active edit window once the scroll interval has passed since the last one. */
void EdgeScrollStep(int dirs);
/** Sets the edge-scroll directions (1 left, 2 right, 4 up, 8 down; 0 none). */
void SetEdgeScroll(int dirs);
int GetEdgeScroll();
/** Takes the animation flag: 1 when it was set (and clears it). */
int TakeAnimFlag();
/** 1 while the animation flag is set; it stays set. */
int PeekAnimFlag();
/** Takes the blink count: the ticks since the last take (and clears it). */
int TakeBlinkCount();

//--- Worker threads

/**
 * Starts the pump, animation, blink and (not in the viewer) autosave threads at the priority
 * below normal, then creates the frame-wanted semaphore. 0 done, else 1 (what started is left
 * running, as the program ends anyway).
 */
int StartWorkers();
/**
 * Shut-down: closes the pump, which silences the pump thread, suspends the other worker
 * threads, stops every frame thread and closes the frame-wanted semaphore.
 */
void StopWorkers();
/**
 * 0: suspend the animation and blink threads and every pacing thread and hold lock A of every
 * window with a render thread; 1: undo that. Pairs nest; only the outermost pair acts, and a
 * 1 without its 0 does nothing. Call on the GUI thread.
 */
void SuspendWorkers(int mode);
/** Releases the frame-wanted semaphore: the followed window draws its next frame early. */
void WantFrame();

//--- Frame rate and the followed window

/**
 * -1 query; -2 the default 25; -3 one less (at least 1); -4 one more (at most 60); 1..60 set;
 * anything else changes nothing. Returns the rate in force.
 */
int SetFrameRate(int value);
/** The frame interval in milliseconds (1000 / frame rate). */
int GetFrameInterval();
/** The edit window (0..5) that follows a train, -1 none. */
void SetFollowWnd(int index);
int GetFollowWnd();

//--- Pacing and render threads of one edit window

// `FrameHooks` and `FrameThreads` are kept with the window slots (ui/wndslots.h).

/** How a frame takes and leaves the window's locks (the `Nu` calls; tests put fakes in). */
struct FrameLockOps {
  int (*tryEnter)(NuLock* lock);
  void (*leave)(NuLock* lock);
};
/** Results of `RunFrame`. */
enum FrameResult { FRAME_RAN = 0, FRAME_NOT_WANTED = 1, FRAME_A_BUSY = 2, FRAME_B_BUSY = 3 };
/**
 * One frame of a render thread: skipped unless wanted; lock A and then lock B only tried (a busy one skips,
 * lock A is left again when B is busy); the copy under both, the present under lock A alone. ops null: the
 * real locks. A `FrameResult`.
 */
int RunFrame(const FrameHooks* hooks, void* ctx, NuLock* lockA, NuLock* lockB, const FrameLockOps* ops);

/**
 * Starts the pacing and render threads of edit window index (0..5) at normal priority. The
 * locks must be initialised and outlive the threads. While `SuspendWorkers` holds the
 * workers, the new window is held likewise. 0 done; 1 bad arguments; 2 the slot has threads;
 * 3 a semaphore or thread could not be made (nothing is left running).
 */
int StartFrameThreads(FrameThreads* ft, int index, NuLock* lockA, NuLock* lockB, const FrameHooks* hooks, void* ctx);
/**
 * Asks both threads to end and waits until they have: a render thread is never killed, so it
 * never leaves a lock held. Leaves lock A when `SuspendWorkers` held it for this window.
 * Does nothing for threads that are not running. Call on the GUI thread.
 */
void StopFrameThreads(FrameThreads* ft);
/** Stops the frame threads of every slot. */
void StopAllFrameThreads();
