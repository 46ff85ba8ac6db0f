/** @file dlg_hst.h The stop dialog and the remembered kinds of the four element dialogs (stop, slow-speed spot, sound point, buffer stop). */
#pragma once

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
