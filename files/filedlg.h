/**
 * @file filedlg.h The one wrapper around the system's open and save dialogs: every file choice is tied
 * to a base folder (`DirId`), which follows the choice unless the caller locks it; callers get only the
 * name and extension and open the file relative to that folder.
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/msgbox.h"

/** The program's own dialog template of the 'N' style. */
const int FILEDLG_TEMPLATE = 153;
/** The extra button of the template; it calls the caller's procedure. */
const int FILEDLG_EXTRA_BUTTON = 121;
/** The folder list of the template, disabled when the folder is locked. */
const int FILEDLG_FOLDER_LIST = 1121;

/** Called with the dialog's window when the user presses the extra button. */
typedef void (*FileDlgExtraFn)(HWND dlg);

/**
 * Lets the user choose a file in (or below) the base folder `dirId`, or takes the given name without a
 * dialog when it has no wildcard.
 * - title, okText: text numbers of the caption and of the OK button; help: the Help button's page.
 * - filter: text number of the filter pairs, '|' between the parts ("Layouts (*.nt3)|*.nt3|"), copied
 *   up to 250 characters; filterIndex: the remembered filter (below 1 taken as 1), the choice comes back.
 * - defExt: extension (without '.') added to a name without one, and the name box's first pattern.
 * - nameOut (FILE_PATH_MAX characters): name and extension only; existsOut (or null): 1 when that file
 *   exists in the base folder.
 * - given (or null): a name used without a dialog, or with a wildcard the folder and pattern to open.
 * - extra (or null): the extra button's procedure; lockMsg: 0 the folder follows the choice, else the
 *   message that reports a choice outside the base folder (the name then becomes "*").
 * - save: 0 the open dialog, 1 the save dialog.
 * Returns 2 chosen, 1 cancelled (also when no further dialog level is free, the chosen folder is
 * missing, or a path would not fit).
 */
int FileDialog(uint32_t title, uint32_t okText, int help, uint32_t filter, int* filterIndex, const wchar_t* defExt,
               wchar_t* nameOut, int* existsOut, const wchar_t* given, int dirId, FileDlgExtraFn extra, MsgNo lockMsg,
               int save);

/** The hook procedure of the file dialogs (both styles); 1 handled, 0 not. */
UINT_PTR CALLBACK DlgF_FileHook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/**
 * A data file of the data-file tables from the layouts folder (kind 0 user-symbol bank, 1 vehicle set,
 * 2 user element graphics, 3 graphic-symbol set) into nameOut (FILE_PATH_MAX characters).
 * 0 chosen, 1 cancelled or a bad kind.
 */
int ChooseDataFile(wchar_t* nameOut, int kind);

/** The dialog style of option "DateiDlg": 'N' the program's template (default), 'X' the explorer style. */
int GetFileDlgStyle();
/** Sets the dialog style; 0 done, 1 refused (only 'N' and 'X'). */
int SetFileDlgStyle(int c);

/** How the dialog is shown: `NuGetFileName` unless a test puts another in its place. */
typedef BOOL (*FileDlgRunFn)(OPENFILENAMEW* ofn, int save);
/** 1 when a folder (drive and folder with trailing '\') is missing: `FileIsMissing` unless replaced. */
typedef int (*FileDlgMissingFn)(const wchar_t* folder);
/** Replaces the two system steps (null: the defaults again). */
void SetFileDlgSeams(FileDlgRunFn run, FileDlgMissingFn missing);

