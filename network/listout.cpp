/** @file listout.cpp The list-export writers' reach to the cell texts above the network. */
#include "network/listout.h"

#include "platform/hookwire.h"

namespace {

ListCellTextFn gCellText = nullptr;

}  // namespace

void SetListCellTextHook(ListCellTextFn fn) {
  HookNoteSet(__func__, fn != nullptr);
  gCellText = fn;
}

int ListCellText(int x, int y, int z) { return gCellText ? gCellText(x, y, z) : 0; }
