// Helpers shared by the test programs.
#pragma once
#include <windows.h>
#include <string>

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

/** Loads the shipped language files beside the test program once (texts asked by number). */
void LoadShippedTexts();

/** Pumps the calling thread's messages for about ms milliseconds. */
void PumpMessages(DWORD ms);
