// A scratch folder for the file tests: made fresh, set as the data folder slot, removed afterwards.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/test_util.h"

// Gives a test a directory of its own for the lifetime of one object. The constructor creates it,
// saves the path in the DIR_DATA slot and points the slot at the new folder; the destructor puts
// the old path back and deletes the whole tree. Put, Get and Names go through the test helpers.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // CreateDirectoryW fails on a name that exists, so the number rises until a new folder is
    // made.
    for (unsigned i = GetTickCount() & 0xFFFF;; i++) {
      dir_ = std::wstring(base) + L"zorvtest" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(i) + L"\\";
      if (CreateDirectoryW(dir_.c_str(), nullptr)) break;
    }
    GetDirPath(DIR_DATA, saved_, FILE_PATH_MAX);
    SetDirPath(DIR_DATA, dir_.c_str());
  }
  ~TempFolder() {
    SetDirPath(DIR_DATA, saved_);
    Remove(dir_);
  }
  /** The folder with its trailing backslash. */
  const std::wstring& dir() const { return dir_; }
  std::wstring Path(const std::wstring& name) const { return dir_ + name; }

  void Put(const std::wstring& name, const std::vector<unsigned char>& bytes) const { WriteFileBytes(Path(name), bytes); }
  std::vector<unsigned char> Get(const std::wstring& name) const { return ReadFileBytes(Path(name)); }
  /** Names in the folder (files and subfolders, without "." and ".."). */
  std::vector<std::wstring> Names() const { return FolderNames(dir_); }

 private:
  static void Remove(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        std::wstring n = fd.cFileName;
        // Here continue still evaluates the loop condition, so the search moves on.
        if (n == L"." || n == L"..") continue;
        std::wstring p = dir + n;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(p + L"\\");
        } else {
          // DeleteFileW refuses read-only files, which a test may leave behind.
          SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW(p.c_str());
        }
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
  }
  std::wstring dir_;
  wchar_t saved_[FILE_PATH_MAX];
};

typedef std::vector<unsigned char> Bytes;
