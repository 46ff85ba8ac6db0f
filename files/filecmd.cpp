/** @file filecmd.cpp The file-menu commands. Until they are built, closing never asks to save. */
#include "files/filecmd.h"

#include "files/netfile.h"
#include "platform/msgbox.h"
#include "sim/edflags.h"

int AskSaveChanges() { return 1; }

// Until the file menu is built, opening takes a named layout straight to the loader (the start-up's
// command-line layout); without a name nothing is opened.
int CmdOpen(const wchar_t* name) {
  if (!name || !name[0]) return 0;
  // The simulation stands while the modules are read, and runs on as before.
  const int running = SwapRunFlag(0);
  int rc = DoLoadNetFile(name, 0, nullptr, nullptr);
  SwapRunFlag(running);
  return rc;
}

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
