/**
 * @file dlg_info.h The long-text editor (dialog 51: a cell's info text and the descriptions of trains,
 * signals and lines) and the log point dialogs (52: one point, 158: the list of all points).
 */
#pragma once
#include <windows.h>

/** Most characters of a long text, the final 0 included. */
const int LONG_TEXT_MAX = 10001;

/** Dialog procedure of dialog 51: characters left, plain-text copy and paste. */
INT_PTR CALLBACK DlgF_EditInfo(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/**
 * Reads every line of the paste buffer into buf (size characters), each line followed by CR LF; a line
 * that does not fit is cut and ends the text. -1 without buffer or for a size below 1; 1 for an empty
 * paste buffer (buf gets an empty text); else 1 + the characters of the lines (line breaks not counted).
 */
int ReadPasteText(wchar_t* buf, int size);
/**
 * Edits the info text of the cell; focus 1 starts in the text, 0 on Cancel. An empty text deletes it.
 * 1 when a text was stored or deleted, else 0. The cell is redrawn on leaving.
 */
int EditInfoAtPos(int x, int y, int z, int focus);
/**
 * Edits a description: len characters of text with the 0 (0: empty), text with room for 10001
 * characters, mode 1 train, 2 signal, 3 line. 1 when changed (the new text is in text), else 0.
 */
int EditLongText(int len, wchar_t* text, int mode);
/** Edits the log point of the cell (dialog 52); a new one starts from the cell's track directions. */
void EditLogPunkt(int x, int y, int z);

/** Characters of one row of the log point list, its 0 included. */
const int LOG_ROW_CHARS = 49;
/**
 * Writes one row per log point in position order into buf (size characters): the point's number
 * (1-based, as the walk of `NextLogPunkt` counts), its name in a field of 32 and a mark per event kind;
 * an empty row ends the list. The number of rows, or -1 when buf is missing or too small.
 */
int BuildLogRows(wchar_t* buf, int size);
/** The 1-based number a row of `BuildLogRows` carries; 0 for another text. */
int LogRowNumber(const wchar_t* row);
/** Dialog procedure of the log point list (dialog 158). */
INT_PTR CALLBACK DlgF_LogPunktListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Lists every log point (dialog 158) and moves the cursor of the active edit window to the one picked. */
void LogPunktListeCmd();
