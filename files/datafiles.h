/** @file datafiles.h The layout's data-file tables: user-symbol banks, user element graphics, graphic-symbol and vehicle sets. */
#pragma once
#include <cstdint>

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
 * Loads the files of table 1 (user-symbol banks), 2 (user element graphics) or 3 (graphic-symbol sets),
 * notes on missing files when notes is non-zero; 0, or the first failure's result.
 */
int LoadDataFiles(int table, int notes);
/** After a layout load: derives the names older files lack, then loads tables 1..3; 0 or the first failure. */
int LoadNetDataFiles(const wchar_t* netName, uint16_t fileVersion);
