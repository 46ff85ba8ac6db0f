// Helpers shared by the test programs.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "platform/nu.h"

/** Sets `UnicodeMode` for the life of one test and restores it afterwards. */
class ModeScope {
 public:
  explicit ModeScope(int mode) : saved_(UnicodeMode) { UnicodeMode = mode; }
  ~ModeScope() { UnicodeMode = saved_; }

 private:
  int saved_;
};

/** The folder of the running test program, with a trailing backslash. */
std::wstring ProgramDir();

/** Pumps the calling thread's messages for about ms milliseconds. */
void PumpMessages(DWORD ms);

/**
 * Loads data/zorv.lng and data/zorv.lnv (copied beside the program) into fresh text tables, as the
 * start-up does; every test program does this before its first test. Tests that load other language
 * files call it again when they are done. False (and a test failure) when a file does not load.
 */
bool LoadShippedTexts();

/**
 * True while a window of this process has the display's focus. Programs run beside the tests may
 * take it; checks of focus and activation hold only while this is true.
 */
bool OursInForeground();

/** Waits until cond holds (asked every 5 ms), up to about five seconds; false when it never did. */
template <class F>
bool WaitFor(F cond) {
  for (int i = 0; i < 1000; i++) {
    if (cond()) return true;
    Sleep(5);
  }
  return false;
}

/** The whole content of a file, empty when it cannot be read. */
std::vector<unsigned char> ReadFileBytes(const std::wstring& path);
/** Replaces a file with the given bytes (by the system's own calls, not through the code under test). */
void WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);
/** The names in a folder (with trailing backslash): files and subfolders, without "." and "..". */
std::vector<std::wstring> FolderNames(const std::wstring& dir);

/** A window as it stands on the screen (brought to the top first), as a 24-bit BMP named name in
 * build/<arch>/review/, for review. */
void WriteReviewPicture(HWND wnd, const std::wstring& name);
