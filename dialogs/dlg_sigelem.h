/** @file dlg_sigelem.h The signal element dialogs' option. */
#pragma once

/** On: new installations take the remembered maximum and threshold (options key "Store_SigA"). */
int GetStoreSigA();
void SetStoreSigA(int on);
