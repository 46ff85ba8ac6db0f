/** @file filecmd.h The file-menu commands: new, open, save with numbered backups, save as, autosave, exports. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/msgbox.h"

/** New empty layout after the save question (menu 256). */
void CmdNew();
/**
 * The new, empty layout of `CmdNew` without its question, its log-file end and its scale dialog: also what a
 * load that cannot give the layout in hand back leaves in place of the partly read one.
 */
void PutNewLayout();
/** Opens a layout: name null or with a wildcard asks through the file dialog (menu 257, the recent files). */
void CmdOpen(const wchar_t* name);
/** Saves under the current name with backups, as Save as when unnamed; 0 saved, non-zero not saved. */
int CmdSave();
/** Saves under a name the user chooses; 0 saved, 1 not saved. */
int CmdSaveAs();
/** Exports the chosen lists into a text file of the data folder (menu 261). */
void CmdExportLists();
/** Exports the layout, or the marked block when it is shown, as a PCX or BMP picture (menu 262). */
void CmdExportPicture();
/** Loads another main (1) or second (0) language file (menus 464, 465). */
void CmdLanguageFile(int main);
/** Chooses another help file (menu 466). */
void CmdHelpFile();

/**
 * Asks whether to save a modified layout (after the event-log question): 1 the caller may go on (saved,
 * declined or not modified), 0 the caller must cancel its action.
 */
int AskSaveChanges();
/**
 * `AskSaveChanges` for the end of the session, which may yet be cancelled: a layout the user declines to save
 * stays marked as modified, so that the program, carrying on, still asks before it drops it.
 */
int AskSaveAtSessionEnd();

/** The viewer's save and save-as: a note that the viewer saves nothing. */
int ViewerCmdSave();
int ViewerCmdSaveAs();

/** Numbered backup copies kept by a save (options key "Backup", 0 none, default 10). */
int GetBackupCount();
/** 0 set; 1 refused (outside 0..1000), nothing changes. */
int SetBackupCount(int n);

/** 1 when the current layout has no name yet (the text of "unnamed", case and leading blanks ignored). */
int IsNetUnnamed();

//--- Autosave

/** Seconds left until the next autosave attempt; shared with the worker thread and the clock. */
int GetAutoSaveCountdown();
void SetAutoSaveCountdown(int seconds);
/** One second passed: real (simulated 0) or simulated (1); counts only the kind the options select. */
void AutoSaveSecond(int simulated);
/** The autosave attempt when the countdown ran out: 0 saved, 1 nothing to do, 2 the save failed or was refused. */
int AutoSaveStep();
/** Another layout is in hand (new, loaded): the autosave asks its questions again and keeps its backups afresh. */
void ForgetAutoSaves();
/**
 * A save skipped the data file name (note 247): whether to note it. A save by the user always does; an autosave
 * not when a save of this layout has noted that file already.
 */
bool NoteSkippedFile(const wchar_t* name);

//--- The messages of a layout load

/** The box of a load result: kind 0 none, 1 error, 2 note; msg and text (may be null) its numbers. */
int LoadResultMessage(int result, MsgNo* msg, uint32_t* text);

//--- What the commands need of the application above this layer (null members: nothing)

struct FileCmdHooks {
  void (*suspendWorkers)(int mode);           // 0 suspend the worker threads and take the locks, 1 resume
  int (*addRecentFile)(const wchar_t* path);  // the path goes to the top of the recent-file list
  void (*refreshMenus)();                     // the menu texts of every window after a language change
};
/** Sets the hooks (copied; null: none). */
void SetFileCmdHooks(const FileCmdHooks* hooks);
/** Calls the suspendWorkers hook (for the other commands of this layer around a long change). */
void FileCmdSuspendWorkers(int mode);
