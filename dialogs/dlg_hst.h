/**
 * @file dlg_hst.h The stop dialog, its choice-list text, and what the four element dialogs (stop,
 * slow-speed spot, sound point, buffer stop) share: the remembered kinds, the direction choice and the
 * info-text button.
 */
#pragma once
#include <cstdint>

#include "ui/dialog.h"

class OptDesc;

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
 * Edits the stop of a cell whose code is (or is about to be) the stop symbol code (dialog 21): 1 when
 * the stop stands afterwards (stored or unchanged), 0 cancelled or not stored.
 */
int EditHst(int x, int y, int z, uint32_t code);

/**
 * The text form of count choice pairs (value, weight) into text of capacity characters: "120s:50,240s:25"
 * with the unit letter of text 17180. 0; 1 when not all fit (the text then ends after the last whole pair).
 */
int HstListToText(wchar_t* text, int capacity, const uint16_t* entries, int count);
/**
 * Reads a choice-list text (at most capacity characters) into entries (room for 50 pairs): the number of
 * pairs, or -1 after its message.
 */
int ParseHstList(const wchar_t* text, int capacity, uint16_t* entries);

//--- The pieces the element dialogs share

/**
 * The direction choice: three radios from firstRadio (own direction A, opposite B, both) and three cell
 * previews at (x, y), (x, y + 10), (x, y + 20): the symbol and the two direction arrows. previews must
 * live while the dialog runs.
 */
void AddDirChoice(OptDesc* d, int firstRadio, uint32_t code, uint32_t dirs, int x, int y, uint32_t previews[3]);
/** The preview values of the direction choice: the code, then the arrows of B and of A over A | B. */
void DirChoicePreviews(uint32_t code, uint32_t out[3]);
/** The direction bits the radios from firstRadio give: A, B or A | B. */
uint32_t DirChoiceBits(DlgDesc* d, int firstRadio, uint32_t code);
/** Button 103 names what it does: edit the cell's info text (2200) or add one (2201). */
void SetInfoButton(DlgDesc* d, int x, int y, int z);
