/** @file filecmd.h The file-menu commands. */
#pragma once

/** Asks whether to save a modified layout; 0 the user cancelled, else go on. */
int AskSaveChanges();
/** Opens a layout file (null: ask for one); the load's result code. */
int CmdOpen(const wchar_t* name);
/** The viewer's save and save-as: a note that the viewer saves nothing. */
int ViewerCmdSave();
int ViewerCmdSaveAs();
