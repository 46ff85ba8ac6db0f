/** @file datafiles.h The layout's data-file tables: user-symbol banks, user element graphics, graphic-symbol and vehicle sets. */
#pragma once
#include <cstdint>

#include "platform/msgbox.h"
#include "ui/dialog.h"

/** Entries of the four tables. */
const int DF_USERSYM_COUNT = 110;
const int DF_USERELEM_COUNT = 60;  // three groups of 20
const int DF_GRSYM_COUNT = 20;
const int DF_FZGSET_COUNT = 100;
/** Most characters of a table name, without the terminator. */
const int DF_NAME_MAX = 259;

/** User-symbol bank n (1..110) into buf (DF_NAME_MAX + 1 characters, may be null): 0, or 1 out of range. */
int GetUserSymFile(int n, wchar_t* buf);
/** Writes bank n directly (the general chunk and the list command): 0; 1 out of range or name too long. */
int SetUserSymFile(int n, const wchar_t* name);
/** User element-graphic file n (1..60): 0, or 1 out of range. */
int GetUserElemFile(int n, wchar_t* buf);
/** 0; 1 out of range or name too long. */
int SetUserElemFile(int n, const wchar_t* name);
/** Graphic-symbol set n (1..20): 0, or 1 out of range. */
int GetGrSymFile(int n, wchar_t* buf);
/** 0; 1 out of range or name too long. */
int SetGrSymFile(int n, const wchar_t* name);
/** Vehicle-set file n (1..100): 0, or 1 out of range. */
int GetFzgSetFile(int n, wchar_t* buf);
/** Writes vehicle-set entry n directly (the general chunk and the list command): 0; 1 out of range or name too long. */
int SetFzgSetFile(int n, const wchar_t* name);

/** Index 0..109 of the first bank named so (letter case ignored), -1 none or an empty name. */
int FindUserSymFile(const wchar_t* name);
/** Number 1..60, -1 none. */
int FindUserElemFile(const wchar_t* name);
/** Number 1..20, -1 none. */
int FindGrSymFile(const wchar_t* name);
/** Number 1..100, -1 none. */
int FindFzgSetFile(const wchar_t* name);

/** Empties all four tables. */
void ClearDataFileTables();

/**
 * A name from a list row made a plain table name into out (DF_NAME_MAX + 1 characters): separators and
 * ':' become blanks, the text is cut at the first ',' or ';' and trimmed; a name left without a '.' is
 * cut to 251 characters and gets defExt.
 */
void ReduceDataFileName(const wchar_t* text, const wchar_t* defExt, wchar_t* out);

/**
 * Loads the files of table 1 (user-symbol banks), 2 (user element graphics) or 3 (graphic-symbol sets).
 * A missing file is noted (box 287) only with notes, a defective one (282) whenever notes are on; a name
 * that leaves the layouts folder loads nothing and counts as missing. 0, or 1 out of memory (error 281).
 */
int LoadDataFiles(int table, int notes);
/**
 * After a layout load: for files before the tables, bank 1 and vehicle set 1 come from the layout's name
 * when those files exist; then tables 1..3 are loaded with notes. 0, or the first failure.
 */
int LoadNetDataFiles(const wchar_t* netName, uint16_t fileVersion);

/** The loader of one entry: table 1..3, bank index 0..109 or number 1..60 / 1..20, the name. */
typedef int (*DataFileLoaderFn)(int table, int n, const wchar_t* name);
/** Replaces the loaders of the graphics (null: them again); returns the former one. */
DataFileLoaderFn SetDataFileLoader(DataFileLoaderFn fn);
/** Shows the note of box number with the text and file name; 1 when the user wants no further notes. */
typedef int (*DataFileNoteFn)(MsgNo number, uint32_t textId, const wchar_t* name);
/** Replaces the note dialog (null: dialog 175 again); returns the former one. */
DataFileNoteFn SetDataFileNoteHook(DataFileNoteFn fn);
/** 1 while the notes are on (from the start of the program until the user switches them off). */
int GetDataFileNotes();
/** Switches the notes on or off. */
void SetDataFileNotes(int on);

/**
 * The list commands 480..483 on their tables. 0 the table took the dialog's rows (its files loaded
 * again, the windows redrawn), 1 cancelled.
 */
int CmdUserSymFiles();
int CmdFzgSetFiles();
int CmdUserElemFiles();
int CmdGrSymFiles();
/** Runs a list dialog (template, descriptor) instead of the dialog engine; results as `RunDialog`. */
typedef int (*DataListRunFn)(int templ, DlgDesc* desc);
/** Replaces the dialog of the list commands (null: the real one); returns the former one. */
DataListRunFn SetDataListRunner(DataListRunFn fn);
