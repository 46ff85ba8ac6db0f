/** @file weiliste.h Go to switch (menu command 329), the switch list (427) and the Rp point list (428). */
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

/** Menu command 329: dialog 46 asks for a switch number and the active edit window goes to the switch. */
void GotoWeiNr();
/** Menu command 427: dialog 47, every switch with counts by type and kind and a filter. */
void WeiListeCmd();
/** Menu command 428: dialog 48, every Rp point. */
void RpListeCmd();

INT_PTR CALLBACK DlgF_WeiListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgF_RpListe(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** One row of the Rp point list: the point's cell. */
struct RpListEntry {
  int32_t x, y, z;
};

/** Fills the switch list box by the current filter mode; each row's item data is its item word. */
void FillWeiList(HWND dlg, int listId);
/** Fills the Rp list box, one row per point stored into entries (room for `GetRpAnz` entries). */
void FillRpList(HWND dlg, int listId, RpListEntry* entries);
/** The coded text of a switch-list row for its item word. */
std::wstring WeiListRowText(uint32_t item);
void DrawWeiListRow(const DRAWITEMSTRUCT* d);
void DrawRpListRow(const DRAWITEMSTRUCT* d);
/** The item word of a switch-list row: bits 0..22 number, 24..28 type, 29..31 part. */
uint32_t PackWeiListItem(int32_t nr, int typ, int part);
/** The number of an item word, with its type and part (either may be null). */
int32_t UnpackWeiListItem(uint32_t item, int* typ, int* part);
/** The switch list's filter mode: 0 all, 1 by type group, 2 by kind group. */
int GetWeiListeMode();
