/** @file files.cpp Folder slots (DirId), path building and the small file operations around the stream. */
#include "platform/files.h"

#include <windows.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <cwchar>

#include "platform/nu.h"

namespace {

/** Folders 0..6, each empty (the current folder) or ending in a backslash. */
wchar_t gDir[7][FILE_PATH_MAX];

const wchar_t* const kZoomDirs[12] = {L"zoom1\\", L"zoom1m\\", L"zoom1f\\", L"zoom1g\\", L"zoom2\\", L"zoom2m\\",
                                      L"zoom2f\\", L"zoom2g\\", L"zoom4\\", L"zoom4m\\", L"zoom4f\\", L"zoom4g\\"};

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

/**
 * Whether a name taken from a file or the user stays inside the folder it is joined to: no drive or
 * stream (':'), no leading separator, no part made of dots that climbs ("..", and "..." which older
 * systems read as two levels up; trailing blanks are dropped by the system, so they count as dots).
 */
bool NameStaysInside(const wchar_t* name) {
  if (IsSep(name[0])) return false;
  const wchar_t* part = name;
  for (const wchar_t* p = name;; p++) {
    if (*p == L':') return false;
    if (*p == 0 || IsSep(*p)) {
      int dots = 0;
      bool onlyDots = true;
      for (const wchar_t* q = part; q < p; q++) {
        if (*q == L'.') dots++;
        else if (*q != L' ') onlyDots = false;
      }
      if (onlyDots && dots >= 2) return false;
      if (*p == 0) break;
      part = p + 1;
    }
  }
  return true;
}

/** Length of the folder part of a path (up to and including its last separator or drive colon). */
int FolderLen(const wchar_t* path) {
  int n = 0;
  for (int i = 0; path[i]; i++)
    if (IsSep(path[i]) || path[i] == L':') n = i + 1;
  return n;
}

/** Builds folder-of(target) + "~z" + letter + 4 hex digits + ".tmp"; false when it does not fit. */
bool SiblingName(const wchar_t* target, wchar_t letter, unsigned num, wchar_t* out) {
  int fl = FolderLen(target);
  if (fl + 11 >= FILE_PATH_MAX) return false;
  wmemcpy(out, target, fl);
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  wchar_t* p = out + fl;
  *p++ = L'~';
  *p++ = L'z';
  *p++ = letter;
  for (int shift = 12; shift >= 0; shift -= 4) *p++ = kHex[(num >> shift) & 15];
  wmemcpy(p, L".tmp", 5);
  return true;
}

unsigned gTempSeed = 0;

}  // namespace

int GetDirPath(int dirId, wchar_t* buf, int cap) {
  if (!buf || cap < 2) return 1;
  buf[0] = 0;
  if (dirId == DIR_NONE) return 0;
  const wchar_t* base;
  const wchar_t* sub = L"";
  if (dirId >= 0 && dirId <= 6) {
    base = gDir[dirId];
  } else if (dirId >= DIR_ZOOM_FIRST && dirId <= DIR_ZOOM_LAST) {
    base = gDir[0];
    sub = kZoomDirs[dirId - DIR_ZOOM_FIRST];
  } else if (dirId == DIR_SOUND) {
    base = gDir[0];
    sub = L"sound\\";
  } else {
    return 1;
  }
  size_t bl = wcslen(base), sl = wcslen(sub);
  if ((int)(bl + sl) >= cap) return 2;
  wmemcpy(buf, base, bl);
  wmemcpy(buf + bl, sub, sl + 1);
  return 0;
}

int SetDirPath(int dirId, const wchar_t* text) {
  if (dirId < 0 || dirId > 6 || !text) return 1;
  size_t n = wcslen(text);
  bool addSep = n > 0 && !IsSep(text[n - 1]);
  if (n + (addSep ? 1 : 0) >= (size_t)FILE_PATH_MAX) return 2;
  wmemcpy(gDir[dirId], text, n);
  if (addSep) gDir[dirId][n++] = L'\\';
  gDir[dirId][n] = 0;
  return 0;
}

int BuildFilePath(int dirId, const wchar_t* name, wchar_t* out, int cap) {
  if (!out || cap < 1) return 1;
  out[0] = 0;
  if (!name || !name[0]) return 1;
  int limit = cap < FILE_PATH_MAX ? cap : FILE_PATH_MAX;
  size_t nl = wcslen(name);
  if (dirId == DIR_NONE) {
    if ((int)nl >= limit) return 2;
    wmemcpy(out, name, nl + 1);
    return 0;
  }
  wchar_t folder[FILE_PATH_MAX];
  int r = GetDirPath(dirId, folder, FILE_PATH_MAX);
  if (r) return r;
  if (!NameStaysInside(name)) return 3;
  size_t fl = wcslen(folder);
  if ((int)(fl + nl) >= limit) return 2;
  wmemcpy(out, folder, fl);
  wmemcpy(out + fl, name, nl + 1);
  return 0;
}

int FileCreateTemp(const wchar_t* target, wchar_t* tempPath) {
  if (!target || !tempPath) return -1;
  if (!gTempSeed) gTempSeed = (GetTickCount() ^ (GetCurrentProcessId() << 8)) | 1;
  for (int tries = 0; tries < 64; tries++) {
    if (!SiblingName(target, L'w', gTempSeed++, tempPath)) return -1;
    int fd = NuOpen(tempPath, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

int FileReplace(const wchar_t* tempPath, const wchar_t* target) {
  if (!tempPath || !target) return 1;
  if (NuAccess(target, 0) != 0) return NuRename(tempPath, target) == 0 ? 0 : 1;
  if (NuAccess(target, 2) != 0) return 1;  // a write-protected file is not replaced
  if (NuMoveFileEx(tempPath, target, MOVEFILE_REPLACE_EXISTING)) return 0;
  // Systems without replacing moves: set the old file aside, move the new one in, then drop the old one.
  wchar_t aside[FILE_PATH_MAX];
  int tries = 0;
  do {
    if (!SiblingName(target, L'b', gTempSeed++, aside) || ++tries > 64) return 1;
  } while (NuAccess(aside, 0) == 0);
  if (NuRename(target, aside) != 0) return 1;
  if (NuRename(tempPath, target) != 0) {
    NuRename(aside, target);
    return 1;
  }
  NuRemove(aside);
  return 0;
}
