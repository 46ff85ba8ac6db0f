/** @file command.h The one command dispatcher: menu items, hot keys and status-field clicks end here. */
#pragma once
#include <windows.h>

/** A command's action; it receives its own id. */
typedef void (*CommandFn)(int id);

/** Runs a command: the special cursor mode first, then the command's table entry, then the common tail. */
void DoMenuCommand(int id);
/** Enters a command's action in the table (null removes it); returns the previous one. Ids 0..65535. */
CommandFn SetCommandHandler(int id, CommandFn fn);
/** Ends the special cursor mode unless the id keeps it; 0 always ends it. */
void KeepCursorMode(int id);
/** Starts the special cursor mode (pick pointer). */
void StartCursorMode();
/** 1 while the special cursor mode is on. */
int IsCursorModeOn();
/** Enters the dispatcher's own rows (view, window, cursor and edit-at-cursor commands). */
void InstallMenuCommands();
/** Enters the file commands of the build: the viewer's notes for 258, 259 and 265 when viewer is set. */
void InstallFileCommands(int viewer);
/** With context set: the context menu of window id (a window handle) at pos; else `DoMenuCommand` id. */
void RunCommand(INT_PTR id, int pos, int context);
/** The main window's clicks go to `StatusClick` (0), the edit windows' to `EditMouse` (its answer). */
int MouseRoute(UINT msg, int x, int y, int mainWnd, int dragArea, WPARAM keys);
