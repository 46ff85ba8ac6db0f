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

/** Pumps the calling thread's messages for about ms milliseconds. */
void PumpMessages(DWORD ms);

/**
 * Loads data/zorv.lng and data/zorv.lnv (copied beside the program) into fresh text tables, as the
 * start-up does; every test program does this before its first test. Tests that load other language
 * files call it again when they are done. False (and a test failure) when a file does not load.
 */
bool LoadShippedTexts();
