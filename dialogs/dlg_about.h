/**
 * @file dlg_about.h The About box (menu 416, dialog 67): the program's texts, the title picture in the
 * area of control 281, five help buttons, and the ticker that Ctrl+F11 starts.
 */
#pragma once
#include <windows.h>

/** Entries of the ticker table, read in order and restarted after the last. */
const int ABOUT_TICKER_ENTRIES = 15;
/** Columns of a ticker line: a text wider than the box is cut to them. */
const int ABOUT_LINE_COLS = 80;

/** Dialog procedure of dialog 67. */
INT_PTR CALLBACK DlgF_About(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Draws the title picture into the area of control 281 (centred when the area is larger). */
void PaintAboutBild(HWND hwnd, HDC dc);
/** One ticker step in the box; with a null box the counters start again. */
void AboutTickerStep(HWND hwnd);
/** Menu 416: builds the texts and shows the box. */
void CmdAbout();

/**
 * Advances the counters by one step (step 0..16, line): -2 no new line this step, -1 an empty line,
 * else the table entry of the new text line.
 */
int AboutTickerCount(int* step, int* line);
/** Entry n of the ticker table made readable into buf (cap characters); its length in words (0 outside the table). */
int AboutTickerText(int n, wchar_t* buf, int cap);
/**
 * The ticker line of a text for a box clientWidth pixels wide: blanks up to the column that centres it
 * (0 when that is below 1), then the text, the whole cut to ABOUT_LINE_COLS columns, into buf (cap characters).
 */
void AboutTickerLine(const wchar_t* text, int len, int clientWidth, wchar_t* buf, int cap);
/** 1 while the ticker runs. */
int AboutTickerRunning();
/**
 * Makes words words of a stored text readable (-1: up to its 0); a leading tab marks it scrambled, any
 * other text is copied. The words written.
 */
int AboutUnscramble(const wchar_t* in, int words, wchar_t* out, int cap);
