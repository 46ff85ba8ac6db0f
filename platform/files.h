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
