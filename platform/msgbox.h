/** @file msgbox.h Numbered message boxes: errors, notes and questions, and the plain trace box. */
#pragma once
#include <windows.h>
#include <cstdint>

/** The number of a message box (1..15535): shown in the title, help page 50000 + number. */
typedef int MsgNo;

/** Capacity of a box title in characters, terminator included. */
const int MSG_TITLE_CAP = 120;

/** `MsgDialog` flags. */
enum MsgFlags {
  MSG_QUESTION = 1,   // the question box (Yes, No, Help, Cancel); clear: the note box (OK, Help)
  MSG_NOTE = 8,       // what the note callers pass
  MSG_NO_NUMBER = 128 // no number in the title
};

/** `MsgDialog` results, those of the dialog engine. */
enum MsgResult { MSG_CANCEL = 1, MSG_OK = 2, MSG_YES = 3, MSG_NO = 4 };

/**
 * Shows the numbered message box: caption plus " <text 8040><number>" as title, the help page of the
 * number. Returns 1 Cancel or closed, 2 OK, 3 Yes, 4 No; flags 0 shows nothing and returns 0.
 */
int MsgDialog(const wchar_t* text, const wchar_t* caption, MsgNo number, int flags);
/** Error box (title text 8000) with the text of a number. */
int ErrorBox(MsgNo number, uint32_t textId);
/** Error box (title text 8000) with a text. */
int ErrorBoxText(MsgNo number, const wchar_t* text);
/** Note box (title text 8020) with the text of a number. */
int NoteBox(MsgNo number, uint32_t textId);
/** Note box (title text 8020) with a text. */
int NoteBoxText(MsgNo number, const wchar_t* text);
/** Question box (title text 8010): 3 Yes, 4 No, 1 Cancel. */
int AskBox(MsgNo number, const wchar_t* text, int flag);
/** Plain system box with the information icon and the caption "Trace"; the simulation stands while it is open. */
int TraceBox(const wchar_t* text);
/** Sets the simulation's run flag and answers the former one (the editor flags' `SwapRunFlag`). */
typedef int (*RunFlagSwapFn)(int running);
/** Sets how `TraceBox` holds the simulation; null: it does not. */
void SetTraceBoxRunHook(RunFlagSwapFn fn);

/** The title of a box into title (cap characters, cut to fit): caption, then unless flag 128 " %s%d" of text 8040 and the number. */
void MsgTitle(const wchar_t* caption, MsgNo number, int flags, wchar_t* title, int cap);
/** The 16-bit help id of a box: 50000 + number. */
uint16_t MsgHelpId(MsgNo number);
/** The owner of a box: the innermost running dialog, else the current edit window, else the main window, else none (the desktop). */
HWND MsgOwner();

/**
 * Puts a numbered box on the screen (owner never null): the note box (OK, Help) or, with question,
 * the question box (Yes, No, Help, Cancel). Answers as `MsgDialog`.
 */
typedef int (*MsgBoxShowFn)(HWND owner, const wchar_t* text, const wchar_t* title, uint16_t helpId, int question);
/** The owner of a box, null for none. */
typedef HWND (*MsgOwnerFn)();
/** Sets how boxes are shown and owned; null show: the system's own box; null owner: none. */
void SetMsgBoxHooks(MsgBoxShowFn show, MsgOwnerFn owner);
