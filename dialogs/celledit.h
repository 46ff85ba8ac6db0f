/** @file celledit.h Cell edit dispatch: the property dialog of what lies at the cursor, and its graphic. */
#pragma once

/**
 * Opens what is at the active window's cursor. Flag 1 acts on what occupies the cell first (a train, a
 * reservation, a log point), flag 2 edits the element underneath, flag 4 acts only when a train or a log
 * point is at the cell. The cell is redrawn after an element's dialog.
 */
void EditObjAtCursor(int flags);
/** Opens the graphic editor on the picture the cursor cell shows (command 497). */
void EditCellGraphic();

/** What the dispatch opens besides the element editors (tests record them instead). */
struct CellEditHooks {
  void (*zug)(int x, int y, int z);       // `EditZugAtCell`
  void (*logPunkt)(int x, int y, int z);  // `EditLogPunkt`
  void (*grafik)(int code, int state, int block, int zoom, int variant);  // `EditSymGrafik`
};
/** Replaces the hooks (copied); null puts the dialogs back. */
void SetCellEditHooks(const CellEditHooks* hooks);
