/** @file eventdlg.h The event list dialog, the reaction dialogs of the event log. */
#pragma once
#include <windows.h>

/** Templates: the list and the flags, reactions A, reactions C and reactions B dialogs. */
enum EventTemplates { EVDLG_LIST = 130, EVDLG_FLAGS = 131, EVDLG_GROUP_A = 132, EVDLG_GROUP_C = 133, EVDLG_GROUP_B = 134 };

/** The menu command: shows the list; its go-to moves the active window's cursor, delete and clear change it. */
void ShowEventList();
/** The list dialog's procedure (template 130). */
INT_PTR CALLBACK DlgF_Disp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** The settings dialogs 131..134 (menus 448..451, buttons 123..126 of the list); the argument is unused. */
void EventDlgA(int);
void EventDlgB(int);
void EventDlgC(int);
void EventDlgD(int);

/** Room for one row of the list as plain text, terminator included. */
const int EVENT_ROW_MAX = 514;
/**
 * Entry index as one plain-text line (the clipboard form of a row) into line; the length, or -1 for an
 * index outside the list or a line that does not fit.
 */
int EventRowText(int index, wchar_t* line);
/** Copies the whole list to the clipboard: 0 done, 1 a row too long, 3 empty list, else the copy's result. */
int CopyEventList();

