/**
 * @file infobox.h The info box: a small popup with a fixed text and a progress text that long
 * operations show; it takes the keyboard focus and swallows input. Up to three boxes nest.
 */
#pragma once
#include <windows.h>

/** At most this many boxes are open at once. */
const int INFOBOX_MAX_LEVELS = 3;
/** Height of a box in pixels. */
const int INFOBOX_HEIGHT = 96;

/**
 * Opens a box one level up with the fixed text (at most 99 characters are kept), the window title,
 * the width of the progress field in characters and the F12 abort hint. The new level 0..2;
 * -1 when three boxes are open; -2 when the window cannot be created.
 */
int InfoBoxOpen(const wchar_t* text, const wchar_t* title, int extra, int abortHint);
/** Draws the progress text into the topmost box at once; -1 when no box is open, else 0. */
int InfoBoxSetText(const wchar_t* text);
/** Closes the topmost box and gives the focus back; -1 when no box is open, else 0. */
int InfoBoxClose();
/** 1 when the topmost box shows the abort hint and F12 is held down now, else 0. */
int PollAbortKey();
/** The number of open boxes' top level: -1 none, else 0..2. */
int InfoBoxLevel();
/** The window of the box at a level, 0 when none. */
HWND InfoBoxWnd(int level);

/** The window procedure of the info box class. */
LRESULT CALLBACK InfoBoxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Registers the info box class (save bits, no close item, own DC); 0 on failure. */
int RegisterInfoBoxClass(HINSTANCE inst);
/** Sets the file stream's progress hooks so that file progress shows in the topmost box (done at the first open too). */
void InfoBoxHookFileProgress();
/** The progress text of the file stream: text 10000 with the byte count; the length written. */
int InfoBoxFormatProgress(long bytes, wchar_t* buf, int cap);
/**
 * The columns of the progress field that the file stream's progress text needs for the largest byte count, or
 * least when that is more: the box draws its progress text only within the columns given when it opens.
 */
int InfoBoxFileProgressCols(int least);
