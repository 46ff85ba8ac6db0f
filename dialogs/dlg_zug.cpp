// The edit-train dialog. Until the dialog itself is built, editing a train changes nothing.
#include "dialogs/dlg_zug.h"
#include "sim/zugadmin.h"

int EditZug(int index) {
  (void)index;
  return 0;
}

void EditZugAtCell(int x, int y, int z) {
  const int index = ZugIndexAtCell(x, y, z);
  if (index >= 0) EditZug(index);
}
