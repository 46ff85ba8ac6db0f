/** @file zugcmd.h The train menu's small commands: start, send home, delete, edit, follow, vehicle list. */
#pragma once
#include <cstdint>

/** The line name field shared with the train dialog (initially "1"). */
wchar_t* ZugDlgLinBuf();
/** The number field shared with the train dialog (initially "1"). */
wchar_t* ZugDlgNrBuf();

/** The train administration and the larger dialogs as the commands reach them; tests put fakes here. */
struct ZugCmdHooks {
  int (*startZug)(uint32_t line, uint32_t number, int startFlag);
  int (*sendZugHome)(uint32_t line, uint32_t number, int startFlag);
  int (*delZug)(uint32_t line, uint32_t number, int force);
  int (*findZugIndex)(uint32_t line, uint32_t number);
  uint32_t (*lastZugNr)(uint32_t line);
  const void* (*zugAtIndex)(int index);  // the train's identity, null none
  int (*editZug)(int index);
  int (*followZug)(uint32_t line, uint32_t number, int manual, int reset, int window);
  void (*endFollowZug)();
  int (*getFollowMode)();
  uint32_t (*getFollowZugId)(uint32_t* number);
  uint32_t (*fzgListe)(int m);
  void (*zugTabelle)(const wchar_t* pattern, uint32_t depot, uint32_t track, uint32_t weekdayMask, uint32_t vehicle);
};
/** Replaces the hooks (null: the real ones). */
// A test seam: the defaults are the train administration and dialogs themselves; start-up sets none.
void SetZugCmdHooks(const ZugCmdHooks* hooks);

/** Starts trains waiting in their depot (menu 369). */
void CmdStartZug();
/** Sends the trains of the lines matching a pattern to their home depot (menu 370). */
void CmdZugHeim();
/** Deletes trains, after a question when all lines or all numbers are chosen (menu 371). */
void CmdDelZug();
/** Edits one train, or each train of a line in turn (menu 372). */
void CmdEditZug();
/** Follows a train (menu 373 with 0); with skipDialog the train of the last choice is followed at once. */
void CmdFollowZug(int skipDialog);
/** Starts following the last chosen train, or ends following (hot key 378). */
void CmdFollowToggle();
/** The vehicle list, then the train table of the chosen vehicle, until the list is closed (menu 377). */
void CmdFzgListe();
