/** @file files.cpp Folder slots (DirId), path building and the small file operations around the stream. */
#include "platform/files.h"

#include <windows.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstring>
#include <cwchar>

#include "platform/chunkstream.h"
#include "platform/mem.h"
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

/**
 * Builds folder-of(target) + "~z" + letter + 4 hex digits + ".tmp". In a folder too long for that name (249
 * characters or more) the name is cut to the room left, down to hex digits alone, so that every file that
 * fits the folder can still be written; such a name never equals the target's own. False when nothing fits.
 */
bool SiblingName(const wchar_t* target, wchar_t letter, unsigned num, wchar_t* out) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  const int fl = FolderLen(target), room = FILE_PATH_MAX - 1 - fl;
  if (room < 1) return false;
  wchar_t name[12];
  if (room >= 11) {
    name[0] = L'~', name[1] = L'z', name[2] = letter;
    for (int i = 0; i < 4; i++) name[3 + i] = kHex[(num >> (12 - 4 * i)) & 15];
    wmemcpy(name + 7, L".tmp", 5);
  } else {
    // "~" and as many hex digits as fit; with room for one character a hex digit alone.
    int n = 0;
    if (room > 1) name[n++] = L'~';
    for (int shift = 4 * (room - n - 1); n < room; shift -= 4) name[n++] = kHex[shift < 32 ? (num >> shift) & 15 : 0];
    name[n] = 0;
    if (!_wcsicmp(name, target + fl)) name[n - 1] = name[n - 1] == L'0' ? L'1' : L'0';
  }
  wmemcpy(out, target, fl);
  wcscpy(out + fl, name);
  return true;
}

unsigned gTempSeed = 0;

}  // namespace

int GetDirPath(int dirId, wchar_t* buf, int cap) {
  if (!buf || cap < 1) return 1;
  buf[0] = 0;
  if (cap < 2) return 1;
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
  // A folder given without its closing backslash gets one, so that every name built on it stays inside it.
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

//--- File operations

namespace {

bool IsKnownDir(int dirId) {
  return (dirId >= 0 && dirId <= 6) || (dirId >= DIR_ZOOM_FIRST && dirId <= DIR_ZOOM_LAST) || dirId == DIR_SOUND ||
         dirId == DIR_NONE;
}

/** Opens a file of a folder for binary reading; -1 when the path is refused or the file cannot be opened. */
int OpenIn(const wchar_t* name, int dirId) {
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(dirId, name, path, FILE_PATH_MAX)) return -1;
  return NuOpen(path, _O_RDONLY | _O_BINARY, 0);
}

/** Position of the '.' that starts the extension, or -1: searched from the end; a separator ends the search. */
int ExtDot(const wchar_t* path) {
  for (int i = (int)wcslen(path) - 1; i >= 1; i--) {
    if (IsSep(path[i])) return -1;
    if (path[i] == L'.') return IsSep(path[i - 1]) ? -1 : i;  // ".name" is a name, not an extension
  }
  return -1;
}

}  // namespace

int MakeProgramSubDir(int dirId) {
  if (!(dirId >= DIR_ZOOM_FIRST && dirId <= DIR_ZOOM_LAST) && dirId != DIR_SOUND) return 1;
  wchar_t path[FILE_PATH_MAX];
  if (GetDirPath(dirId, path, FILE_PATH_MAX)) return 1;
  const size_t n = wcslen(path);
  if (n > 1) path[n - 1] = 0;  // the folder itself, without its separator
  if (NuAccess(path, 0) == 0) return 0;
  NuMkdir(path);
  return NuAccess(path, 0) == 0 ? 0 : 1;  // another process may have made it meanwhile
}

int FileExists(const wchar_t* name, int dirId) {
  int fd = OpenIn(name, dirId);
  if (fd < 0) return 0;
  NuClose(fd);
  return 1;
}

long FileGetSize(const wchar_t* name, int dirId) {
  // A path that is too long answers -1 like any file that cannot be opened, not a length of 1 byte.
  int fd = OpenIn(name, dirId);
  if (fd < 0) return -1;
  long n = NuFileLength(fd);
  NuClose(fd);
  return n;
}

int FileDelete(const wchar_t* name, int dirId) {
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(IsKnownDir(dirId) ? dirId : DIR_NONE, name, path, FILE_PATH_MAX)) return 1;
  if (NuRemove(path) == 0) return 0;
  return errno == EACCES ? 2 : 1;
}

int FileRename(const wchar_t* oldName, const wchar_t* newName, int dirId) {
  wchar_t from[FILE_PATH_MAX], to[FILE_PATH_MAX];
  if (BuildFilePath(dirId, oldName, from, FILE_PATH_MAX) || BuildFilePath(dirId, newName, to, FILE_PATH_MAX)) return 1;
  if (NuAccess(from, 2) != 0) return 2;
  return NuRename(from, to) == 0 ? 0 : 1;
}

int FileCopy(const wchar_t* source, const wchar_t* target) {
  wchar_t src[FILE_PATH_MAX], dst[FILE_PATH_MAX], temp[FILE_PATH_MAX];
  if (BuildFilePath(DIR_NONE, source, src, FILE_PATH_MAX)) return 1;
  if (BuildFilePath(DIR_NONE, target, dst, FILE_PATH_MAX)) return 2;
  int in = NuOpen(src, _O_RDONLY | _O_BINARY, 0);
  if (in < 0) return 1;
  if (NuAccess(dst, 0) == 0 && NuAccess(dst, 2) != 0) {
    NuClose(in);
    return 2;
  }
  int out = FileCreateTemp(dst, temp);
  if (out < 0) {
    NuClose(in);
    return 2;
  }
  int r = 0;
  char buf[FILE_BUF_SIZE];
  for (;;) {
    int n = NuRead(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0 || NuWrite(out, buf, (unsigned)n) != n) {
      r = 3;
      break;
    }
  }
  NuClose(in);
  if (NuClose(out) != 0 && r == 0) r = 4;
  if (r == 0 && FileReplace(temp, dst) != 0) r = 2;
  if (r) NuRemove(temp);
  return r;
}

int FileSame(const wchar_t* a, const wchar_t* b) {
  wchar_t pa[FILE_PATH_MAX], pb[FILE_PATH_MAX];
  if (BuildFilePath(DIR_NONE, a, pa, FILE_PATH_MAX) || BuildFilePath(DIR_NONE, b, pb, FILE_PATH_MAX)) return -1;
  const int fa = NuOpen(pa, _O_RDONLY | _O_BINARY, 0);
  const int fb = fa < 0 ? -1 : NuOpen(pb, _O_RDONLY | _O_BINARY, 0);
  int r = fb < 0 ? -1 : NuFileLength(fa) == NuFileLength(fb) ? 1 : 0;
  char bufA[FILE_BUF_SIZE], bufB[FILE_BUF_SIZE];
  while (r == 1) {
    const int na = NuRead(fa, bufA, sizeof bufA), nb = NuRead(fb, bufB, sizeof bufB);
    if (na < 0 || nb < 0) r = -1;
    else if (na != nb || memcmp(bufA, bufB, (size_t)na) != 0) r = 0;
    else if (na == 0) break;
  }
  if (fa >= 0) NuClose(fa);
  if (fb >= 0) NuClose(fb);
  return r;
}

int FileGetDate(const wchar_t* name, int dirId, int* year, int* month, int* day, int* hour, int* minute, int* second) {
  wchar_t path[FILE_PATH_MAX];
  int b = BuildFilePath(dirId, name, path, FILE_PATH_MAX);
  if (b == 2) return 1;
  if (b) return -1;
  int fd = NuOpen(path, _O_RDONLY | _O_BINARY, 0);
  if (fd < 0) return -1;
  FILETIME ft, local;
  int r = NuGetFTime(fd, &ft);
  NuClose(fd);
  WORD date, time;
  if (r || !FileTimeToLocalFileTime(&ft, &local) || !FileTimeToDosDateTime(&local, &date, &time)) return -1;
  if (second) *second = 2 * (time & 31);
  if (minute) *minute = (time >> 5) & 63;
  if (hour) *hour = time >> 11;
  if (day) *day = date & 31;
  if (month) *month = (date >> 5) & 15;
  if (year) *year = 1980 + (date >> 9);
  return 0;
}

int FileSetDate(const wchar_t* name, int dirId, int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59)
    return -1;
  wchar_t path[FILE_PATH_MAX];
  if (BuildFilePath(dirId, name, path, FILE_PATH_MAX)) return -1;
  WORD date = (WORD)((year - 1980) << 9 | month << 5 | day);
  WORD time = (WORD)(hour << 11 | minute << 5 | second / 2);
  FILETIME local, ft;
  if (!DosDateTimeToFileTime(date, time, &local) || !LocalFileTimeToFileTime(&local, &ft)) return -1;
  int fd = NuOpen(path, _O_WRONLY | _O_BINARY, 0);
  if (fd < 0) return -1;
  int r = NuSetFTime(fd, &ft);
  if (NuClose(fd) != 0) r = -1;
  return r ? -1 : 0;
}

int FileHasBom(const wchar_t* name, int dirId) {
  int fd = OpenIn(name, dirId);
  if (fd < 0) return 0;
  unsigned char b[3] = {0, 0, 0};
  int n = NuRead(fd, b, 3);
  NuClose(fd);
  if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) return 1;
  return n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 1 : 0;
}

int FileToAnsi(const wchar_t* name, int dirId) {
  long len = FileGetSize(name, dirId);
  if (len < 3) return 1;
  if (FileOpenRead(name, FR_NEED_BOM, dirId) != 0) return 1;
  // The file's own length bounds the characters it can hold, in any of the three encodings.
  if (len > 0x3FFFFFF) {
    FileCloseRead();
    return 5;
  }
  wchar_t* text = static_cast<wchar_t*>(MemAlloc((int32_t)(len + 1) * (int32_t)sizeof(wchar_t)));
  if (!text) {
    FileCloseRead();
    return 5;
  }
  long n = 0;
  int r = 0;
  // To the end of the file: the reader drops marks and separators, so the length only bounds the count.
  while (n <= len && (r = FileReadChar(&text[n])) == 0) n++;
  if (r != 1) {  // a read error closes the reader itself
    if (r == 0) FileCloseRead();
    MemFree(text);
    return 3;
  }
  FileCloseRead();
  // The new content goes to a file of its own; the old file is replaced only at a successful close.
  r = FileOpenWrite(name, FW_ANSI, dirId);
  for (long i = 0; r == 0 && i < n; i++) r = FileWriteChar(text[i]);
  MemFree(text);
  if (r) return 4;  // an ANSI write fails only when the file fails, which drops the new file
  r = FileCloseWrite();
  if (r == 1) return 6;
  return r ? 4 : 0;
}

DirListEntry* DirList(int dirId, const wchar_t* pattern, const wchar_t* ext) {
  if (!pattern) pattern = L"*";
  if (!ext) ext = L"*";
  for (const wchar_t* p = ext; *p; p++)
    if (IsSep(*p) || *p == L':') return nullptr;
  wchar_t search[FILE_PATH_MAX];
  if (GetDirPath(dirId, search, FILE_PATH_MAX)) return nullptr;
  if (dirId != DIR_NONE && (!pattern[0] || !NameStaysInside(pattern))) return nullptr;
  size_t fl = wcslen(search), pl = wcslen(pattern), el = wcslen(ext);
  bool sep = fl > 0 && !IsSep(search[fl - 1]);
  if (fl + (sep ? 1 : 0) + pl + 1 + el >= (size_t)FILE_PATH_MAX) return nullptr;
  if (sep) search[fl++] = L'\\';
  wmemcpy(search + fl, pattern, pl);
  search[fl + pl] = L'.';
  wmemcpy(search + fl + pl + 1, ext, el + 1);

  DirListEntry* first = nullptr;
  DirListEntry** tail = &first;
  NuFindData fd;
  intptr_t h = NuFindFirst(search, &fd);
  bool found = h != -1;
  while (found) {
    if (!(fd.attrib & _A_SUBDIR)) {  // the run-time's search finds folders too; the list holds files
      DirListEntry* e = static_cast<DirListEntry*>(MemAlloc(sizeof(DirListEntry)));
      if (!e) {
        NuFindClose(h);
        DirListFree(first);
        return nullptr;
      }
      e->next = nullptr;
      wcsncpy(e->name, fd.name, FILE_PATH_MAX - 1);
      e->name[FILE_PATH_MAX - 1] = 0;
      *tail = e;
      tail = &e->next;
    }
    found = NuFindNext(h, &fd) == 0;
  }
  if (h != -1) NuFindClose(h);
  if (!first) {
    first = static_cast<DirListEntry*>(MemAlloc(sizeof(DirListEntry)));
    if (!first) return nullptr;
    first->next = nullptr;
    first->name[0] = 0;
  }
  return first;
}

void DirListFree(DirListEntry* first) {
  while (first) {
    DirListEntry* next = first->next;
    MemFree(first);
    first = next;
  }
}

void PathCutExt(wchar_t* path) {
  if (!path) return;
  int dot = ExtDot(path);
  if (dot >= 0) path[dot] = 0;
}

int PathAddExt(wchar_t* path, const wchar_t* ext, int cap) {
  if (!path || !ext || !ext[0] || ExtDot(path) >= 0) return 0;
  size_t n = wcslen(path), el = wcslen(ext);
  bool dot = ext[0] != L'.';
  if ((int)(n + (dot ? 1 : 0) + el) >= cap) return 1;
  if (dot) path[n++] = L'.';
  wmemcpy(path + n, ext, el + 1);
  return 0;
}

int PathGetExt(const wchar_t* path, wchar_t* ext, int cap) {
  if (ext && cap > 0) ext[0] = 0;
  int dot = path ? ExtDot(path) : -1;
  if (dot < 0) return 1;
  if (ext && cap > 0) {
    wcsncpy(ext, path + dot + 1, cap - 1);
    ext[cap - 1] = 0;
  }
  return 0;
}
