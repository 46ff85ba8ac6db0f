/** @file dlg_pos.h Go to position and the saved positions (menu commands 311, 312, 582). */
#pragma once
#include <windows.h>

#include <cstdint>

/** Dialog 25: moves the cursor of the active edit window to a typed position (menu commands 312, 582). */
void GotoPosCmd();
/** The list of saved positions (menu command 311 and the alarm of a position mark); the last dialog result. */
int VerwaltePosCmd();
/** The procedure of dialog 26; what it leaves alone goes to `DlgF_Einfach`. */
INT_PTR CALLBACK DlgF_VerwaltePos(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** The context menu of a row of dialog 26 (menu resource 3) at the screen point x, y. */
void ShowPosMenu(HWND dlg, int row, int x, int y);
/** Dialog 27: the name and alarm time of mark 0..199; the dialog's result (1 for a bad mark). */
int EditPosMark(int mark);

/** The rows of the list: 200 marks, the start position, the two block corners, the line end point. */
enum : int {
  POSLIST_ROWS = 204,
  POSLIST_MARKS = 200,
  POSLIST_START = 200,
  POSLIST_CORNER1 = 201,
  POSLIST_CORNER2 = 202,
  POSLIST_LINE_END = 203,
  POSLIST_ROW_LEN = 101,  // one coded row with its 0
  POSLIST_NAME_AT = 36,   // where the 64 characters of the name start
  POSLIST_ALARM_AT = 30,  // where the alarm time starts
};
/** Writes row r (0..203) of the list into out (POSLIST_ROW_LEN characters); 1 for a bad row. */
int BuildPosRow(int r, wchar_t* out);
/** The position a row stands for (the line end point at level 0); 1 for a bad row. */
int GetPosRowXYZ(int r, int* x, int* y, int* z);

/** The layout's start position, kept with the layout file's settings a layer above; start-up sets these. */
struct PosListHooks {
  void (*getStart)(int* x, int* y, int* z);
  int (*setStart)(int x, int y, int z);  // 0 set
  void (*setMenuHelp)(int n);             // the program's menu help number, which F1 in a menu opens
};
/** Replaces the hooks (null: start position (32768, 32768, 0), which cannot be set; no menu help number). */
void SetPosListHooks(const PosListHooks* hooks);
