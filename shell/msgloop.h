/** @file msgloop.h The message loop of the GUI thread. */
#pragma once
#include <windows.h>

/**
 * The message loop's Alt routing: an Alt combination's key-down goes to the hot keys, and when they take it,
 * the rest of that combination (its key-ups, its character, the release of Alt) is taken too, so that no
 * window and no menu bar sees it. 1 the message is taken, 0 it goes on to its window.
 */
int TakeAltKey(const MSG* m);

/**
 * Runs the GUI thread's messages until the quit message and returns its exit code. At top
 * speed it steps the simulation whenever the queue is empty.
 */
int RunMessageLoop();
