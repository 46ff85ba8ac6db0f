/** @file dlg_sigelem.h The signal element dialogs (90..94) and the variant chooser of signals. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "network/sig.h"
#include "ui/dialog.h"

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

/** Edits or creates the signal element of a cell: 0 done (or moved to the linked element); 1 cancelled, or the code is no signal element. */
int EditSigElem(int x, int y, int z, uint32_t code);
/** Procedure of dialogs 90..94. */
INT_PTR CALLBACK DlgF_EditSigElem(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** Most entries of the variant chooser (type 1: 192 variants in groups of three). */
const int SIG_VARIANT_ENTRIES_MAX = 64;
/**
 * The chooser entries (variant << 16 | code) of the code's type, listing of each group the member of the
 * type's remembered aspect index; entries holds SIG_VARIANT_ENTRIES_MAX. Their count; *index (may be null)
 * gets the entry whose group holds variant v (0 when none).
 */
int BuildSigVariantList(uint32_t code, int v, uint32_t* entries, int* index);
/** Writes statics 193, 194 and 195 of the running dialog for the chooser's current entry. */
void DescribeSigVariant(HWND dlg, DlgDesc* desc);
/** The texts `DescribeSigVariant` shows for one chooser entry, each into cap characters. */
void SigVariantTexts(uint32_t entry, wchar_t* t193, wchar_t* t194, wchar_t* t195, int cap);
/** The remembered aspect index (0, 1, 2) of an element type; setting ignores values outside 0..2. */
int GetSigElemAspectIdx(int type);
void SetSigElemAspectIdx(int type, int idx);
/** The flag word new elements take bits from while `Store_SigA` is on. */
uint32_t GetSigElemFlagMemo();
void SetSigElemFlagMemo(uint32_t flags);

/** The store the element dialog uses (tests put a failing one in; null: `SetSigElemData`); the former one. */
typedef int (*SigElemStoreFn)(int x, int y, int z, const SigElemData* d);
SigElemStoreFn SetSigElemStoreHook(SigElemStoreFn fn);
