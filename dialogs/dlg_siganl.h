/**
 * @file dlg_siganl.h Signal installation dialogs: the installation list (dialog 97), the search by name
 * (98), and the properties of one installation (95, or 96 with its weekly switching schedule).
 */
#pragma once
#include <windows.h>

#include <cstdint>

#include "network/sig.h"

/**
 * The installation list: list (0-terminated numbers, may be null) the installations one element names,
 * elem that element's number; null shows all installations (menu command 425). The current installation.
 */
uint32_t SigAnlListCmd(const int32_t* list, uint32_t elem);
/**
 * Runs dialog 97 once in list mode 0 (all), 1 (the given list) or 2 (only installations no signal element
 * names), repeating it for F4 (toggle) and F7 (description). The dialog's result; 2 and 590 become 120.
 */
int RunSigAnlList(int mode, const int32_t* list, uint32_t elem);
/** Fills list 590 of the running dialog 97; the row of the current installation, else the row selected last. */
int FillSigAnlList(HWND dlg);
/** Paints one row of list 590 (its item data the installation number, 0 the empty list's row). */
void DrawSigAnlRow(const DRAWITEMSTRUCT* d);
/** Procedure of dialog 97. */
INT_PTR CALLBACK DlgF_SigAnlListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** Menu command 328: asks for a name (dialog 98) and opens the installation's properties. */
void FindSigAnlCmd();
/** The properties of installation n (0: a new one). Its number when something was stored (or the element list was asked), else 0. */
uint32_t EditSigAnl(uint32_t n);
/** Procedure of dialog 96: F2..F8 end it with 131..137 (Monday..Sunday). */
INT_PTR CALLBACK DlgF_EditSaZeiten(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** Drops numbers outside 1..SIG_NR_MAX and repeats, keeping the order; count kept (a 0 follows them). */
int CompactSigAnlList(int32_t* list, int count);
/** The numbers list 590 shows in the current list mode, into out (cap entries); their count. */
int SigAnlListRows(uint32_t* out, int cap);
/** The coded text of one row of dialog 97 (code 2 opens the highlighted run); "???" for an unknown one. */
int SigAnlRowText(uint32_t nr, wchar_t* out, int cap);
/** The installation the list stands on (0 none). */
uint32_t GetSigAnlListCur();
void SetSigAnlListCur(uint32_t nr);
/** The maximum and threshold new installations take while `Store_SigA` is on. */
void GetSigAnlRemembered(int* max, int* threshold);
void SetSigAnlRemembered(int max, int threshold);
/** The maximum and threshold of a new installation: the remembered ones while `Store_SigA` is on, else unchanged. */
void SigAnlNewValues(int32_t* max, int32_t* threshold);

/** The store the properties dialog uses (tests put a failing one in; null: `SetSigAnl`); the former one. */
typedef int (*SigAnlStoreFn)(uint32_t nr, const SigAnlData* d, uint32_t* outNr);
SigAnlStoreFn SetSigAnlStoreHook(SigAnlStoreFn fn);
