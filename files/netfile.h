/**
 * @file netfile.h The layout file: its preamble, version and magic, the fixed sequence of chunks with
 * the password bytes between them, the trailer, loading and saving and the questions before a save.
 */
#pragma once
#include <cstdint>

#include "network/netver.h"

/** The version every save writes. */
const uint16_t NETFILE_VERSION = NV_CURRENT;
/** The oldest version a load accepts. */
const uint16_t NETFILE_VERSION_MIN = NV_OLDEST;

/**
 * Loads the layout file name (in the layouts folder) into the modules. trace 1..3 writes every step to
 * the trace file. failedTunnels and adjustedTrains (may be null) are set to 0 and filled after the
 * trains' chunk. Returns 0 loaded; 1 cannot be opened (also: no character 26); 2 the header ends
 * early; 3 not a layout file; 4 older than 0x3400; 5 newer than this program; 6 loaded with warnings;
 * 11 trailer; 12 close; 13..18 a step after the chunks; or a chunk's step base plus its module's code.
 * On every failure the layout in hand before the call is in hand afterwards, unchanged.
 */
int DoLoadNetFile(const wchar_t* name, int trace, int* failedTunnels, int* adjustedTrains);
/**
 * Writes the layout to the current layout name in the layouts folder, in the newest version. folder is
 * where data files to embed are looked for; failedName (260 characters, may be null) receives the name
 * of a data file that failed; version (may be null) receives the version written. Returns 0 saved;
 * 1 or 2 write error; 3 the file cannot be created or the writer is busy; 4 or 5 the file cannot be
 * closed; 7 a data file to embed failed; 8 saved, a data file was skipped; 9 a record in memory would
 * be refused by the loader (failedName then receives the module's abbreviation and the record's number).
 * On every failure the file that was there before stays as it was.
 */
int DoSaveNetFile(int folder, wchar_t* failedName, uint32_t* version);
/** Saves with the messages of the result: 0 saved, 1 not saved. */
int SaveNetFile(int folder);
/** As `SaveNetFile`, into name of folder dirId (100: a full path); the current layout name stays. */
int SaveNetFileTo(int folder, const wchar_t* name, int dirId);
/** The questions before a save: 0 go on, 1 do not save. */
int CheckNetSave();

/** The version of the layout in hand: 0 for a new layout, else the version read or written last. */
uint32_t GetLoadedNetVer();
/** Sets the loaded version (a new layout sets 0). */
void SetLoadedNetVer(uint32_t version);
/** The version every save writes, 0x3862. */
uint32_t GetNetFileVersion();
/** 1 when the file does not exist, else 0. */
int FileIsMissing(const wchar_t* name);

/** The current layout name: a file name in the layouts folder, shown in the captions. */
const wchar_t* GetCurNetFileName();
/** Sets the current layout name (cut to 259 characters); the layout then has a name of its own. */
void SetCurNetFileName(const wchar_t* name);
/** Gives the layout no name: the name shown is the "unnamed" text of the language in use. */
void SetNetFileUnnamed();
/** 1 while the layout has no name of its own (since `SetNetFileUnnamed`), whatever language shows it. */
int NetFileUnnamedFlag();

/**
 * Reads and checks the header (version and magic) from the open reader, which stands behind the first
 * character 26: 0 and the version; 2 the file ends inside the header; 3 not a layout file; 4 older
 * than 0x3400; 5 newer than 0x3862. The reader stays open.
 */
int ReadNetHeader(uint16_t* version);
/** Writes the bytes of the stored password form at indexes from..to; 0 or the stream error. */
int SaveNetPwBytes(int from, int to);
/** Reads the password bytes of indexes from..to into the stored form; 0, 1 end of file, 2 read error. */
int LoadNetPwBytes(int from, int to);
/** Writes the reserved chunk "MA"; 0 or the stream error. */
int SaveNetMa();
/** Reads the reserved chunk "MA": 0, 1 or 2 stream error, 3 not the four bytes it must be. */
int LoadNetMa();

/** Takes the full path of a layout file just loaded or saved into the recent-file list. */
typedef int (*NetFileRecentFn)(const wchar_t* path);
/** Sets the recent-file hook (null: none); returns the former one. */
NetFileRecentFn SetNetFileRecentHook(NetFileRecentFn fn);
