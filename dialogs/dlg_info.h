/** @file dlg_info.h The info-text dialog of a cell. */
#pragma once

/** Shows and edits the info text of the cell (mode 0: shown to a followed train). 0 closed, 1 changed. */
int EditInfoAtPos(int x, int y, int z, int mode);
