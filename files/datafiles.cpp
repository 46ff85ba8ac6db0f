/**
 * @file datafiles.cpp The four data-file tables of a layout. The list dialogs and the loading of the
 * files they name join when the graphics that use them exist.
 */
#include "files/datafiles.h"

#include <cwchar>

namespace {

typedef wchar_t Name[DF_NAME_MAX + 1];

Name gUserSym[DF_USERSYM_COUNT];
Name gUserElem[DF_USERELEM_COUNT];
Name gGrSym[DF_GRSYM_COUNT];
Name gFzgSet[DF_FZGSET_COUNT];

int Get(Name* table, int count, int n, wchar_t* buf) {
  if (n < 1 || n > count) return 1;
  if (buf) wcscpy(buf, table[n - 1]);
  return 0;
}

int Set(Name* table, int count, int n, const wchar_t* name) {
  if (n < 1 || n > count) return 1;
  if (!name) name = L"";
  size_t len = wcsnlen(name, DF_NAME_MAX + 1);
  if (len > (size_t)DF_NAME_MAX) return 1;
  wmemcpy(table[n - 1], name, len);
  table[n - 1][len] = 0;
  return 0;
}

/** Number 1..count of the first entry equal to name ignoring case; -1 none. */
int Find(Name* table, int count, const wchar_t* name) {
  if (!name || !name[0]) return -1;
  for (int i = 0; i < count; i++)
    if (_wcsicmp(table[i], name) == 0) return i + 1;
  return -1;
}

}  // namespace

int GetUserSymFile(int n, wchar_t* buf) { return Get(gUserSym, DF_USERSYM_COUNT, n, buf); }
int SetUserSymFile(int n, const wchar_t* name) { return Set(gUserSym, DF_USERSYM_COUNT, n, name); }
int GetUserElemFile(int n, wchar_t* buf) { return Get(gUserElem, DF_USERELEM_COUNT, n, buf); }
int SetUserElemFile(int n, const wchar_t* name) { return Set(gUserElem, DF_USERELEM_COUNT, n, name); }
int GetGrSymFile(int n, wchar_t* buf) { return Get(gGrSym, DF_GRSYM_COUNT, n, buf); }
int SetGrSymFile(int n, const wchar_t* name) { return Set(gGrSym, DF_GRSYM_COUNT, n, name); }
int GetFzgSetFile(int n, wchar_t* buf) { return Get(gFzgSet, DF_FZGSET_COUNT, n, buf); }
int SetFzgSetFile(int n, const wchar_t* name) { return Set(gFzgSet, DF_FZGSET_COUNT, n, name); }

int FindUserSymFile(const wchar_t* name) {
  int n = Find(gUserSym, DF_USERSYM_COUNT, name);
  return n > 0 ? n - 1 : -1;
}
int FindUserElemFile(const wchar_t* name) { return Find(gUserElem, DF_USERELEM_COUNT, name); }
int FindGrSymFile(const wchar_t* name) { return Find(gGrSym, DF_GRSYM_COUNT, name); }
int FindFzgSetFile(const wchar_t* name) { return Find(gFzgSet, DF_FZGSET_COUNT, name); }

void ClearDataFileTables() {
  for (Name& n : gUserSym) n[0] = 0;
  for (Name& n : gUserElem) n[0] = 0;
  for (Name& n : gGrSym) n[0] = 0;
  for (Name& n : gFzgSet) n[0] = 0;
}

// The loaders of the tables' files join with the graphics that use them.
int LoadDataFiles(int table, int notes) {
  (void)table, (void)notes;
  return 0;
}

int LoadNetDataFiles(const wchar_t* netName, uint16_t fileVersion) {
  (void)netName, (void)fileVersion;
  return 0;
}
