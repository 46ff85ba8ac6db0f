/** @file dlg_zug.h The edit-train dialog. */
#pragma once

/**
 * Runs the edit-train dialog for the train at position index of the train list.
 * Result: 0 nothing special (also for a negative index and Cancel), 1 the train was deleted or its rebuild
 * failed, 2 its number changed, 3 storing the changed record failed.
 */
int EditZug(int index);

/** The edit-train dialog of the train occupying cell (x, y, z); nothing when none stands there. */
void EditZugAtCell(int x, int y, int z);
