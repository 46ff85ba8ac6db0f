/** @file dlg_hst.h The stop dialog and the remembered kinds of the four element dialogs (stop, slow-speed spot, sound point, buffer stop). */
#pragma once
#include <cstdint>

/** The remembered kinds (options keys BauformHst, BauformLfst, BauformSoundP, BauformPrell); a setter stores a value of its range (0) or refuses (1). */
int GetHstDlgVar();
int SetHstDlgVar(int v);
int GetLfstDlgVar();
int SetLfstDlgVar(int v);
int GetSoundPDlgVar();
int SetSoundPDlgVar(int v);
int GetPrellDlgVar();
int SetPrellDlgVar(int v);

/** On: a new stop starts with the last confirmed values (options key "Store_Hst"). */
int GetStoreHst();
void SetStoreHst(int on);

/**
 * Edits the stop of a cell whose code is (or is about to be) the stop symbol code: 1 when the stop
 * stands afterwards, 0 cancelled or not stored.
 */
int EditHst(int x, int y, int z, uint32_t code);
