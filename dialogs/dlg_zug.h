/** @file dlg_zug.h The train dialogs: a new train (template 105) and the edit-train dialog (template 106). */
#pragma once
#include <windows.h>

#include <cstdint>

struct ZugRec;

/** The line name field (13 characters and the end), shared with the train menu's small dialogs. */
const int ZUG_LIN_BUF = 14;
// A time field of the timetable rows: seven day names, a time with seconds and room to spare. A day set of
// several single days did not fit 26 characters; shown empty, its entry was deleted by the next OK.
const int ZUG_TIME_BUF = 64;
/** The train number field (6 characters and the end), shared with the train menu's small dialogs. */
const int ZUG_NR_BUF = 7;

/** The field buffers the two templates share; they keep what was typed between openings. */
struct ZugDlgFields {
  wchar_t line[ZUG_LIN_BUF];  // also the line field of the train menu's dialogs 100..104
  wchar_t curLine[ZUG_LIN_BUF];
  wchar_t number[ZUG_NR_BUF];  // also their number field
  wchar_t status[3];
  wchar_t homeDepot[21];
  wchar_t maxSpeed[11];
  wchar_t limit[3][11];
  wchar_t speed[16];
  wchar_t accel[6];
  wchar_t brake[6];
  wchar_t depTime[6][ZUG_TIME_BUF];
  wchar_t depDepot[6][21];
  wchar_t tripTime[6][ZUG_TIME_BUF];
  wchar_t tripDepot[6][21];
  wchar_t dwellMin[12];  // room for any stored value; the fields take four characters
  wchar_t dwellMax[12];
  wchar_t split[12];
  wchar_t maxWait[31];
  // The remembered choices: home kind, kind (0..2), home category, category (0..9), track system (0..2).
  int homeKindSel, kindSel, homeCatSel, catSel, trackSel;
  bool check472, check473;
};
ZugDlgFields* GetZugDlgFields();

/**
 * Checks the field buffers in a fixed order and writes the record's fields; 0, or the code of the first
 * failing field after its message (1 no vehicles, 2/3 line, 4 number, 6 home depot, 10..33 timetable rows,
 * 43..48 dwell, split, acceleration, braking, wait, 50..53 speeds).
 */
int ZugDlgToRec(ZugRec* record, int isNew);
/** The control focused when the dialog reopens after a failed check; -1 none. */
int ZugDlgFocus(int code, int isNew);

/** Runs the new-train dialog until a train is created or the user cancels (command 368). */
void CmdNewZug();
/**
 * Runs the edit-train dialog for the train at position index of the train list.
 * Result: 0 nothing special (also for a negative index and Cancel), 1 the train was deleted or its rebuild
 * failed, 2 its number changed, 3 storing the changed record failed.
 */
int EditZug(int index);
/** The edit-train dialog of the train occupying cell (x, y, z); nothing when none stands there. */
void EditZugAtCell(int x, int y, int z);
/** Question 458: 1 follow and drive, 0 follow only, -1 cancelled. */
int AskFollowMode();
INT_PTR CALLBACK DlgF_EditZug(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** How the dialog creates a train (`CreateZug` unless a test replaces it); returns the former one. */
typedef int (*ZugCreateFn)(const uint32_t* pairs, const ZugRec* tmpl, int x, int y, int z, const wchar_t* note);
ZugCreateFn SetZugDlgCreate(ZugCreateFn fn);
