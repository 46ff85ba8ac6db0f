/** @file command.cpp The command dispatcher's table and the special cursor mode. */
#include "shell/command.h"
#include "shell/wndslots.h"

#include "network/netz.h"
#include "platform/cursors.h"
#include "sim/zug.h"
#include "views/palette.h"
#include "views/statusbar.h"

namespace {
// One entry per 16-bit command id; the modules that own the commands fill it.
CommandFn gTable[65536];
int gCursorMode = 0;

/** Commands that leave the special cursor mode on (besides the palette range 592..656). */
bool KeepsCursorMode(int id) {
  if (id >= 592 && id <= 656) return true;
  if (id == 341 || id == 342 || id == 336 || id == 337) return true;
  return (id >= 562 && id <= 574) || (id >= 578 && id <= 581);
}
}  // namespace

CommandFn SetCommandHandler(int id, CommandFn fn) {
  if (id < 0 || id > 65535) return nullptr;
  CommandFn old = gTable[id];
  gTable[id] = fn;
  return old;
}

void DoMenuCommand(int id) {
  KeepCursorMode(id);
  if (id >= 0 && id <= 65535 && gTable[id]) {
    gTable[id](id);
  } else if (id >= 592 && id <= 656) {
    PaletteCmd(id);
  }
  ShowIndicators(0);
  RefreshZugPtrs();
}

void KeepCursorMode(int id) {
  if (id != 0 && KeepsCursorMode(id)) return;
  if (!gCursorMode) return;
  gCursorMode = 0;
  SetCursorMode(40);
}

void StartCursorMode() {
  gCursorMode = 1;
  SetCursorMode(41);
}

int IsCursorModeOn() { return gCursorMode; }
