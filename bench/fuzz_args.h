/** @file fuzz_args.h The fuzz programs' work folder: the third argument, or the temporary folder. */
#pragma once
#include <windows.h>

#include <cwchar>

/** Fills dir (MAX_PATH characters) with the work folder, ending in a backslash; a name that does not
 *  convert or leaves no room for the backslash gives the temporary folder. */
inline void FuzzWorkFolder(int argc, char** argv, wchar_t* dir) {
  if (argc > 3 && MultiByteToWideChar(CP_ACP, 0, argv[3], -1, dir, MAX_PATH) > 0) {
    size_t n = wcslen(dir);
    if (n && dir[n - 1] == L'\\') return;
    if (n + 1 < MAX_PATH) {
      dir[n] = L'\\';
      dir[n + 1] = 0;
      return;
    }
  }
  GetTempPathW(MAX_PATH, dir);
}
