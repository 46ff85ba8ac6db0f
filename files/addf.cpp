/** @file addf.cpp Embedded data files: the embed flag, and the "ADDF" chunk that carries the layout's data files. */
#include "files/addf.h"

#include <cwchar>
#include <string>
#include <vector>

#include "files/datafiles.h"
#include "files/inifile.h"
#include "graphics/fzg.h"
#include "graphics/fzgzoom.h"
#include "graphics/hgr.h"
#include "graphics/symfile.h"
#include "graphics/sympic.h"
#include "network/modules.h"
#include "platform/chunkstream.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/nu.h"
#include "platform/text.h"

namespace {

int gEmbed = 0;

const uint32_t ADDF_TAG = ChunkTag('A', 'D', 'D', 'F');
const int NAME_CHARS = 259;  // an entry's name with its 0
const int COPY_BUF = 4096;
const uint32_t USER_SYM_BASE = 0xD900, GR_SYM_BASE = 12800;
const int CODES_PER_FILE = 90;

/** The element-graphic groups: file numbers, codes and the states that belong to one file. */
struct ElemGroup {
  int first, last;     // file numbers
  int code0, code1;    // element codes
  int state0;          // first state of the group's first file; each file has 6
};
const ElemGroup kElemGroups[] = {
    {1, 20, 440, 455, 72},
    {21, 40, 424, 439, 66},
    {41, 60, 400, 423, 54},
};
const int STATES_PER_FILE = 6;

/**
 * What one walk over the layout's data files collects. A save embeds each file: the first hard failure ends it,
 * skipped main files only warn. A copy writes each file into another folder as the extraction would, noting the
 * files it cannot write and going on; a comparison only counts the files that folder holds with other contents.
 */
struct Walk {
  int folder;
  wchar_t* failed;
  const wchar_t* copyTo = nullptr;  // the folder a copy writes into or a comparison looks at (a path); null: embeds
  bool replace = false;             // a copy replaces the files there
  bool compare = false;             // compares instead of copying: differing counts them, failed gets the first
  int differing = 0;
  int warn = 0;
  int stop = 0;      // 1, 2 the writer's error; 3 a read error while copying
  int pictures = 0;  // zoom-1 symbol pictures taken so far
};

void KeepName(Walk* w, const wchar_t* name) {
  if (!w->failed) return;
  size_t n = wcsnlen(name, FILE_PATH_MAX - 1);
  wmemcpy(w->failed, name, n);
  w->failed[n] = 0;
}

void Skipped(Walk* w, const wchar_t* name) {
  w->warn = 1;
  KeepName(w, name);
}

void EntryNote(MsgNo number, TextId text, const wchar_t* name) {
  wchar_t msg[FILE_PATH_MAX + 300];
  swprintf(msg, sizeof msg / sizeof msg[0], L"%ls: \"%ls\"", GetText(text), name);
  NoteBoxText(number, msg);
}

/**
 * One file of a copy walk, put beside the layout in its new folder as the load's extraction puts it, with its time
 * stamp; a file of that name there is replaced only with w->replace. True when the file is there to go with the layout
 * (also when one there is kept); a file that cannot be written there is noted as the extraction notes it. A comparison
 * counts a file there of other contents instead.
 */
bool CopyEntry(Walk* w, const wchar_t* name) {
  wchar_t from[FILE_PATH_MAX], to[FILE_PATH_MAX];
  if (wcslen(name) >= (size_t)NAME_CHARS || BuildFilePath(w->folder, name, from, FILE_PATH_MAX)) return false;
  const long size = FileGetSize(name, w->folder);
  int year, month, day, hour, minute, second;
  if (size < 1 || (unsigned long)size > ADDF_ENTRY_MAX ||
      FileGetDate(name, w->folder, &year, &month, &day, &hour, &minute, &second))
    return false;  // what a save skips stays behind
  const size_t dirLen = wcslen(w->copyTo), nameLen = wcslen(name);
  if (dirLen + nameLen >= (size_t)FILE_PATH_MAX) {
    if (!w->compare) EntryNote(223, 11108, name);  // no file of that name can be there
    return false;
  }
  wmemcpy(to, w->copyTo, dirLen);
  wmemcpy(to + dirLen, name, nameLen + 1);
  if (_wcsicmp(from, to) == 0) return true;
  if (w->compare) {
    if (FileExists(to, DIR_NONE) && FileSame(from, to) != 1 && w->differing++ == 0) KeepName(w, name);
    return true;
  }
  if (!w->replace && FileExists(to, DIR_NONE)) return true;
  const int rc = FileCopy(from, to);
  if (rc == 1) return false;  // gone since it was looked at
  if (rc) {
    if (rc == 2) EntryNote(223, 11108, name);
    else EntryNote(227, 11109, name);
    return false;
  }
  if (FileSetDate(to, DIR_NONE, year, month, day, hour, minute, second)) EntryNote(227, 11109, name);
  return true;
}

/**
 * One file of the walk. A main file that is skipped warns and names itself; a companion is passed over.
 * Returns true when the file was written.
 */
bool Embed(Walk* w, const wchar_t* name, bool main) {
  if (w->stop || !name[0]) return false;
  if (w->copyTo) return CopyEntry(w, name);  // the save has told of what it skipped
  const int rc = SaveAddfEntry(w->folder, name);
  if (rc == 0) return true;
  if (rc == 5) {
    w->stop = 3;
    KeepName(w, name);
  } else if (rc == 3 || rc == 4) {
    if (main) Skipped(w, name);
  } else {
    w->stop = rc;
  }
  return false;
}

/** name with its extension replaced by ext into out. */
void WithExt(const wchar_t* name, const wchar_t* ext, wchar_t* out) {
  wcsncpy(out, name, FILE_PATH_MAX - 1);
  out[FILE_PATH_MAX - 1] = 0;
  PathCutExt(out);
  if (PathAddExt(out, ext)) out[0] = 0;  // does not fit: no such file
}

void EmbedWithExts(Walk* w, const wchar_t* name, const wchar_t* const* exts, int n) {
  wchar_t other[FILE_PATH_MAX];
  for (int i = 0; i < n; i++) {
    WithExt(name, exts[i], other);
    Embed(w, other, false);
  }
}

const wchar_t* const kZoomExts[] = {L"gz2", L"gz4"};
const wchar_t* const kCompanionExts[] = {L"uz2", L"uz4"};

/** The zoom-1 picture file of a symbol and its zoom-2 and zoom-4 files, all passed over when missing. */
void EmbedSymPic(Walk* w, uint32_t code, int state, int phase, int picture) {
  wchar_t name[FILE_PATH_MAX];
  const int kind = MakeSymGrafikName(code, state, phase, 0, 1, name, picture);
  if (kind != 0 && kind != 1) return;
  if (Embed(w, name, false)) w->pictures++;
  EmbedWithExts(w, name, kZoomExts, 2);
}

bool IsBundleName(const wchar_t* name) {
  wchar_t ext[8];
  return !PathGetExt(name, ext, 8) && _wcsicmp(ext, L"uz1") == 0;
}

/**
 * The file a picture table names, written before the entry's pictures; true when written. A "uz1" name that is
 * not written is told of only after its pictures (`EndTableFile`).
 */
bool EmbedTableFile(Walk* w, const wchar_t* name) { return Embed(w, name, !IsBundleName(name)); }

/**
 * After the entry's pictures. Departing from the rule that a missing table file is skipped: a "uz1" name is the
 * zoom-1 bundle of the entry's symbol pictures, for which the single picture files stand in (the graphic editor
 * writes only those, and the entry loads from them), so it counts as skipped only when none of them was there.
 */
void EndTableFile(Walk* w, const wchar_t* name, bool written, int picturesBefore) {
  if (!written && !w->stop && !w->copyTo && IsBundleName(name) && w->pictures == picturesBefore) Skipped(w, name);
}

void EmbedUserBanks(Walk* w) {
  wchar_t name[FILE_PATH_MAX];
  const wchar_t* const exts[] = {L"uz2", L"uz4", L"znm"};
  for (int n = 1; n <= DF_USERSYM_COUNT && !w->stop; n++) {
    if (GetUserSymFile(n, name) || !name[0]) continue;
    const int before = w->pictures;
    const bool written = EmbedTableFile(w, name);
    EmbedWithExts(w, name, exts, 3);
    for (int i = 0; i < CODES_PER_FILE; i++) {
      const uint32_t code = USER_SYM_BASE + CODES_PER_FILE * (n - 1) + i;
      const int pictures = GetSymVariantCount(code);
      for (int k = 0; k < pictures; k++) {
        const int phases = GetSymBlockCount(code, k);
        for (int ph = phases ? 1 : 0; ph <= phases; ph++) EmbedSymPic(w, code, 0, ph, k);
      }
    }
    EndTableFile(w, name, written, before);
  }
}

void EmbedUserElems(Walk* w) {
  wchar_t name[FILE_PATH_MAX];
  for (const ElemGroup& g : kElemGroups) {
    for (int n = g.first; n <= g.last && !w->stop; n++) {
      if (GetUserElemFile(n, name) || !name[0]) continue;
      const int before = w->pictures;
      const bool written = EmbedTableFile(w, name);
      EmbedWithExts(w, name, kCompanionExts, 2);
      // Only the states this file serves: the others name the group's other files.
      const int s0 = g.state0 + STATES_PER_FILE * (n - g.first);
      for (int c = g.code0; c <= g.code1; c++)
        for (int v = s0; v < s0 + STATES_PER_FILE; v++)
          for (int ph = 1; ph <= 2; ph++) EmbedSymPic(w, (uint32_t)c, v, ph, 0);
      EndTableFile(w, name, written, before);
    }
  }
}

void EmbedGrSyms(Walk* w) {
  wchar_t name[FILE_PATH_MAX];
  for (int n = 1; n <= DF_GRSYM_COUNT && !w->stop; n++) {
    if (GetGrSymFile(n, name) || !name[0]) continue;
    const int before = w->pictures;
    const bool written = EmbedTableFile(w, name);
    EmbedWithExts(w, name, kCompanionExts, 2);
    for (int i = 0; i < CODES_PER_FILE; i++) EmbedSymPic(w, GR_SYM_BASE + CODES_PER_FILE * (n - 1) + i, 0, 1, 0);
    EndTableFile(w, name, written, before);
  }
}

void EmbedFzgSets(Walk* w) {
  wchar_t name[FILE_PATH_MAX], pic[FILE_PATH_MAX], other[FILE_PATH_MAX];
  const wchar_t* const exts[] = {L"fz2", L"fz4"};
  for (int n = 1; n <= DF_FZGSET_COUNT && !w->stop; n++) {
    if (GetFzgSetFile(n, name) || !name[0]) continue;
    if (!Embed(w, name, true)) continue;
    wchar_t ext[8];
    if (!PathGetExt(name, ext, 8) && _wcsicmp(ext, L"ufg") == 0) {
      WithExt(name, L"uzz", other);
      Embed(w, other, true);
    }
    EmbedWithExts(w, name, exts, 2);
    for (int set = 10 * (n - 1); set <= 10 * (n - 1) + 9; set++) {
      for (int i = 0; i < 16; i++) {
        const uint32_t id = FZG_USER_SET | (uint32_t)(set * 16 + i);
        if (MakeFzgGrafikName(id, pic, 2) == 2) continue;
        Embed(w, pic, false);
        WithExt(pic, L"fzz", other);
        Embed(w, other, false);
        if (MakeFzgGrafikName(id, pic, 4) != 2) Embed(w, pic, false);
      }
    }
  }
}

/** Every data file of the layout in the chunk's order: the four tables, then the background picture. */
void WalkDataFiles(Walk* w) {
  EmbedUserBanks(w);
  EmbedUserElems(w);
  EmbedGrSyms(w);
  EmbedFzgSets(w);
  const wchar_t* hgr = GetHgrInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (hgr && hgr[0]) Embed(w, hgr, true);
}

/** A file the extraction wrote, and the one it replaced, moved aside beside it (empty: it made a new one). */
struct Extracted {
  std::wstring path, aside;
};
// The files the load in progress extracted: a load that fails puts the folder back as it was (`AddfExtractUndo`), so
// that the layout given back carries, at its next save, the files it shows and not those of the file that failed.
std::vector<Extracted> gExtracted;

/** Moves the file at path to a new name beside it, given in aside; false when it cannot. */
bool MoveAside(const wchar_t* path, wchar_t* aside) {
  const int fd = FileCreateTemp(path, aside);
  if (fd < 0) return false;
  NuClose(fd);
  if (FileReplace(path, aside) == 0) return true;
  NuRemove(aside);
  return false;
}

/** Reads n bytes and drops them; 0 or 2. */
int SkipBytes(uint32_t n) {
  uint8_t buf[COPY_BUF];
  while (n) {
    const int part = n > COPY_BUF ? COPY_BUF : (int)n;
    if (FileReadBytes(buf, part) != part) return 2;
    n -= part;
  }
  return 0;
}

/** The entry of size 0 that ends the chunk. */
int WriteAddfEnd() {
  const int rc = FileWriteU32(0);
  return rc ? rc : FileWriteU32(0);
}

}  // namespace

int NetEmbedFiles(int mode) {
  if (mode == 1) gEmbed = 1;
  else if (mode == 2) gEmbed = 0;
  return gEmbed;
}

int SaveAddfEntry(int folder, const wchar_t* name) {
  wchar_t path[FILE_PATH_MAX];
  if (!name || !name[0] || wcslen(name) >= (size_t)NAME_CHARS) return 3;
  if (BuildFilePath(folder, name, path, FILE_PATH_MAX)) return 3;
  const long size = FileGetSize(name, folder);
  if (size < 1 || (unsigned long)size > ADDF_ENTRY_MAX) return 4;
  int year, month, day, hour, minute, second;
  if (FileGetDate(name, folder, &year, &month, &day, &hour, &minute, &second)) return 4;
  if (FileOpenRead(name, 0, folder)) return 4;
  int rc = FileWriteU32((uint32_t)size);
  if (!rc) rc = FileWriteU32(0);
  for (const wchar_t* p = name; !rc; p++) {
    rc = FileWriteU16((uint16_t)*p);
    if (!*p) break;
  }
  const uint8_t stamp[8] = {(uint8_t)(year & 0xFF), (uint8_t)(year >> 8), (uint8_t)second, (uint8_t)minute,
                            (uint8_t)hour, (uint8_t)day, (uint8_t)month, 0};
  if (!rc) rc = FileWriteBytes(stamp, 8);
  uint8_t buf[COPY_BUF];
  for (long left = size; !rc && left > 0;) {
    const int part = left > COPY_BUF ? COPY_BUF : (int)left;
    if (FileReadBytes(buf, part) != part) {
      rc = 5;
      break;
    }
    rc = FileWriteBytes(buf, part);
    left -= part;
  }
  FileCloseRead();
  return rc;
}

int SaveAddf(int folder, wchar_t* failedName) {
  if (failedName) failedName[0] = 0;
  if (!NetEmbedFiles(0)) return 0;
  int rc = FileWriteU32(ADDF_TAG);
  if (rc) return rc;
  Walk w;
  w.folder = folder;
  w.failed = failedName;
  WalkDataFiles(&w);
  if (w.stop) return w.stop;
  if ((rc = WriteAddfEnd())) return rc;
  return w.warn ? 4 : 0;
}

int SaveAddfEmpty() {
  if (!NetEmbedFiles(0)) return 0;
  const int rc = FileWriteU32(ADDF_TAG);
  return rc ? rc : WriteAddfEnd();
}

void CopyAddfFiles(int folder, const wchar_t* toFolder, int replace) {
  if (!NetEmbedFiles(0) || !toFolder || !toFolder[0]) return;
  Walk w;
  w.folder = folder;
  w.failed = nullptr;
  w.copyTo = toFolder;
  w.replace = replace != 0;
  WalkDataFiles(&w);
}

int FindAddfConflicts(int folder, const wchar_t* toFolder, wchar_t* first) {
  if (first) first[0] = 0;
  if (!NetEmbedFiles(0) || !toFolder || !toFolder[0]) return 0;
  Walk w;
  w.folder = folder;
  w.failed = first;
  w.copyTo = toFolder;
  w.compare = true;
  WalkDataFiles(&w);
  return w.differing;
}

int LoadAddfEntry(const wchar_t* name, uint32_t size) {
  uint8_t stamp[8];
  if (FileReadBytes(stamp, 8) != 8) return 2;
  wchar_t path[FILE_PATH_MAX];
  // The name comes from the file: only a plain name inside the layouts folder is ever written.
  if (size > ADDF_ENTRY_MAX || BuildFilePath(DIR_LAYOUTS, name, path, FILE_PATH_MAX)) {
    const int rc = SkipBytes(size);
    return rc ? rc : 4;
  }
  int result = 0;
  bool writing = OptAddOnList(0) == 1 || !FileExists(name, DIR_LAYOUTS);
  // The writer fills a temporary file beside the target, which replaces it only when complete.
  if (writing && FileOpenWrite(name, 0, DIR_LAYOUTS)) {
    writing = false;
    result = 4;
  }
  uint8_t buf[COPY_BUF];
  for (uint32_t left = size; left > 0;) {
    const int part = left > COPY_BUF ? COPY_BUF : (int)left;
    if (FileReadBytes(buf, part) != part) {
      if (writing) FileAbortWrite();
      return 2;
    }
    left -= part;
    if (!writing) continue;
    const int rc = FileWriteBytes(buf, part);
    if (rc) {
      FileAbortWrite();
      writing = false;
      result = rc + 4;
    }
  }
  if (!writing) return result;
  Extracted done{path, L""};
  if (FileExists(name, DIR_LAYOUTS)) {
    // Not replaced when it cannot be kept: a load that fails must give it back.
    wchar_t aside[FILE_PATH_MAX];
    if (!MoveAside(path, aside)) {
      FileAbortWrite();
      return 4;
    }
    done.aside = aside;
  }
  const int closeRc = FileCloseWrite();
  if (closeRc) {
    if (!done.aside.empty()) FileReplace(done.aside.c_str(), path);
    return closeRc == 2 ? 6 : 5;
  }
  gExtracted.push_back(done);
  const int year = stamp[0] | stamp[1] << 8;
  if (FileSetDate(name, DIR_LAYOUTS, year, stamp[6], stamp[5], stamp[4], stamp[3], stamp[2])) return 7;
  return 0;
}

int LoadAddf() {
  AddfExtractKeep();  // what an earlier read left unsettled
  if (!NetEmbedFiles(0)) return 0;
  uint32_t tag;
  int rc = FileReadU32(&tag);
  if (rc) return rc;
  if (tag != ADDF_TAG) return 3;
  for (;;) {
    uint32_t size, reserved;
    if ((rc = FileReadU32(&size)) || (rc = FileReadU32(&reserved))) return rc;
    if (reserved) return 3;
    if (!size) return 0;
    wchar_t name[NAME_CHARS];
    int n = 0;
    for (;; n++) {
      if (n == NAME_CHARS) return 3;
      uint16_t ch;
      if ((rc = FileReadU16(&ch))) return rc;
      name[n] = (wchar_t)ch;
      if (!ch) break;
    }
    rc = LoadAddfEntry(name, size);
    switch (rc) {
      case 0: break;
      case 1: case 2: case 3: return rc;
      case 4: EntryNote(223, 11108, name); break;
      case 6: EntryNote(226, 11110, name); break;
      default: EntryNote(227, 11109, name); break;
    }
  }
}

void AddfExtractKeep() {
  for (const Extracted& e : gExtracted)
    if (!e.aside.empty()) FileDelete(e.aside.c_str(), DIR_NONE);
  gExtracted.clear();
}

void AddfExtractUndo() {
  for (auto e = gExtracted.rbegin(); e != gExtracted.rend(); ++e) {
    if (e->aside.empty()) FileDelete(e->path.c_str(), DIR_NONE);
    else FileReplace(e->aside.c_str(), e->path.c_str());
  }
  gExtracted.clear();
}
