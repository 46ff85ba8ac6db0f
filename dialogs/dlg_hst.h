/** @file dlg_hst.h The stop property dialog's option. */
#pragma once

/** On: a new stop starts with the last confirmed values (options key "Store_Hst"). */
int GetStoreHst();
void SetStoreHst(int on);
