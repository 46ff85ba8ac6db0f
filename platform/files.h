/** @file files.h Folder slots (DirId), path building and the small file operations around the stream. */
#pragma once
#include <cstdint>

/** Folder numbers: every file operation names its file by one of these and a name inside it. */
enum DirId {
  DIR_PROGRAM = 0,
  DIR_OPTIONS = 1,
  DIR_LAYOUTS = 2,
  DIR_PICTURES = 3,
  DIR_DATA = 4,
  DIR_LOGS = 5,
  DIR_IMPORT = 6,
  DIR_ZOOM_FIRST = 20,  // 20 "zoom1\" .. 31 "zoom4g\" below the program folder
  DIR_ZOOM_LAST = 31,
  DIR_SOUND = 40,       // "sound\" below the program folder
  DIR_NONE = 100,       // no folder: the name is a path used as given
};

/** Paths are shorter than this (the system's limit). */
const int FILE_PATH_MAX = 260;

/** The folder text of a DirId (empty for 100); 0 ok, 1 no buffer, cap below 2 or unknown number, 2 does not fit. */
int GetDirPath(int dirId, wchar_t* buf, int cap);
/** Sets folder 0..6 (a missing trailing backslash is added); 0 ok, 1 bad number or no text, 2 too long. */
int SetDirPath(int dirId, const wchar_t* text);

/**
 * The full path of a name in a DirId folder. With a folder the name must stay inside it: no drive,
 * no leading separator, no ':' and no ".." part. 0 ok; 1 no name, empty name or unknown folder;
 * 2 the path would have 260 characters or more (or exceed cap); 3 the name leaves its folder.
 */
int BuildFilePath(int dirId, const wchar_t* name, wchar_t* out, int cap);

/**
 * Creates a new, empty temporary file beside target (same folder), opened for binary writing.
 * Returns the handle and its path in tempPath (FILE_PATH_MAX characters), or -1.
 */
int FileCreateTemp(const wchar_t* target, wchar_t* tempPath);
/**
 * Puts a finished temporary file in the place of target, replacing an existing target only once the
 * new one is complete; on failure the old target stays as it was. 0 ok, 1 failed (temp left in place).
 */
int FileReplace(const wchar_t* tempPath, const wchar_t* target);

/**
 * Makes the folder of a DirId that lies below the program folder (the zoom folders and the sound folder)
 * when it is missing: a fresh installation has none of them. 0 the folder is there; 1 another DirId or it
 * cannot be made.
 */
int MakeProgramSubDir(int dirId);

/** 1 when the file can be opened for reading, else 0. */
int FileExists(const wchar_t* name, int dirId);
/** Length in bytes; -1 when it cannot be opened or its path is refused (too long, or leaving its folder). */
long FileGetSize(const wchar_t* name, int dirId);
/** 0 deleted, 2 access denied, 1 any other failure; a DirId that names no folder uses the name as given. */
int FileDelete(const wchar_t* name, int dirId);
/** Renames inside the folder; 0 ok, 2 the old file is missing or not writable, 1 bad path or the system refused. */
int FileRename(const wchar_t* oldName, const wchar_t* newName, int dirId);
/**
 * Copies a file (full paths); an existing target is replaced only once the copy is complete.
 * 0 ok, 1 source cannot be opened, 2 target cannot be created or replaced, 3 read or write error,
 * 4 the target cannot be closed.
 */
int FileCopy(const wchar_t* source, const wchar_t* target);
/** Whether two files (paths) hold the same bytes: 1 the same, 0 not, -1 either cannot be read. */
int FileSame(const wchar_t* a, const wchar_t* b);
/** The file's last-write time in local time (seconds in steps of 2); 0 ok, -1 cannot open or read it, 1 path too long. */
int FileGetDate(const wchar_t* name, int dirId, int* year, int* month, int* day, int* hour, int* minute, int* second);
/** Sets the last-write time (local time, seconds halved); 0 ok, -1 failure. */
int FileSetDate(const wchar_t* name, int dirId, int year, int month, int day, int hour, int minute, int second);
/** 1 when the file begins with a byte-order mark (UTF-16 in either order, or UTF-8), else 0. */
int FileHasBom(const wchar_t* name, int dirId);
/**
 * Rewrites a text file with byte-order mark as an ANSI file of the same name; the old file is replaced
 * only by the complete new one. 0 ok; 1 cannot open, no mark or shorter than 3 bytes; 3 read error;
 * 4 write error; 5 out of memory; 6 the old file cannot be replaced.
 */
int FileToAnsi(const wchar_t* name, int dirId);

/** One file name of a folder listing. */
struct DirListEntry {
  DirListEntry* next;
  wchar_t name[FILE_PATH_MAX];
};
/**
 * The files of a folder matching name pattern and extension (null: "*"), in the system's order; one entry
 * with an empty name when none is found; null when the pattern does not fit or memory runs out.
 */
DirListEntry* DirList(int dirId, const wchar_t* pattern, const wchar_t* ext);
/** Frees a listing. */
void DirListFree(DirListEntry* first);

/** Cuts the extension (from the last '.' of the file name part) in place. */
void PathCutExt(wchar_t* path);
/**
 * Appends the extension unless the file name part has one ('.' first unless ext starts with one).
 * 0 done or nothing to do, 1 it does not fit into cap characters (path unchanged).
 */
int PathAddExt(wchar_t* path, const wchar_t* ext, int cap = FILE_PATH_MAX);
/** 0 and the text after the last '.' of the file name part in ext (cap characters), or 1 when there is none. */
int PathGetExt(const wchar_t* path, wchar_t* ext, int cap = FILE_PATH_MAX);
