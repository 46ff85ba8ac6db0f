/** @file msgloop.h The message loop of the GUI thread. */
#pragma once

/**
 * Runs the GUI thread's messages until the quit message and returns its exit code. At top
 * speed it steps the simulation whenever the queue is empty.
 */
int RunMessageLoop();
