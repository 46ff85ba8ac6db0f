/** @file filecmd.cpp The file-menu commands. Until they are built, closing never asks to save. */
#include "files/filecmd.h"

#include "platform/msgbox.h"

int AskSaveChanges() { return 1; }

// The layout loading command is not built yet: nothing is opened.
int CmdOpen(const wchar_t*) { return 0; }

int ViewerCmdSave() { return NoteBox(233, 8008); }
int ViewerCmdSaveAs() { return NoteBox(233, 8008); }

namespace {
int gBackupCount = 10;
}

int GetBackupCount() { return gBackupCount; }
int SetBackupCount(int n) {
  if (n < 0 || n > 1000) return 1;
  gBackupCount = n;
  return 0;
}
