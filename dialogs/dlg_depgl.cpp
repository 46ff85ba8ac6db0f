/**
 * @file dlg_depgl.cpp The depot track dialog. Until it is built, a track that stands is kept as it is, and
 * a new one cannot be made (it needs the depot's name): that counts as cancelled.
 */
#include "dialogs/dlg_depgl.h"

#include "objects/dep.h"

int EditDepGl(int x, int y, int z, uint32_t) { return FindDepAtPos(x, y, z, nullptr) ? 1 : 0; }
