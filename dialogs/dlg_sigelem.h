/** @file dlg_sigelem.h The signal element dialogs. */
#pragma once
#include <cstdint>

/** The remembered variant of the code's element type; 0 for a code that is no signal element. */
int GetSigElemDefVar(uint32_t code);
/** The remembered variant of one type (options keys BauformHSig, BauformVSig, BauformKSig, BauformBUESig, BauformSK): 0 stored, 1 out of range. */
int SetSigElemDefVar1(int v);
int SetSigElemDefVar2(int v);
int SetSigElemDefVar3(int v);
int SetSigElemDefVar4(int v);
int SetSigElemDefVar10(int v);
int GetSigElemDefVar1();
int GetSigElemDefVar2();
int GetSigElemDefVar3();
int GetSigElemDefVar4();
int GetSigElemDefVar10();

/** On: new installations take the remembered maximum and threshold (options key "Store_SigA"). */
int GetStoreSigA();
void SetStoreSigA(int on);

/** Edits or creates the signal element of a cell: 0 done; 1 cancelled, or the code is no signal element. */
int EditSigElem(int x, int y, int z, uint32_t code);
