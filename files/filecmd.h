/** @file filecmd.h The file-menu commands. */
#pragma once

/** Asks whether to save a modified layout; 0 the user cancelled, else go on. */
int AskSaveChanges();
/** Opens a layout file (null: ask for one); the load's result code. */
int CmdOpen(const wchar_t* name);
/** The viewer's save and save-as: a note that the viewer saves nothing. */
int ViewerCmdSave();
int ViewerCmdSaveAs();

/** Numbered backup copies kept by a save (options key "Backup", 0 none, default 10). */
int GetBackupCount();
/** 0 set; 1 refused (outside 0..1000), nothing changes. */
int SetBackupCount(int n);
