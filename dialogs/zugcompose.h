/**
 * @file zugcompose.h Train compositions: the composition dialog (template 107), the small operations on a
 * composition (length, checks, append, reverse) and the painting of compositions and vehicle previews that
 * the train, separation and vehicle list dialogs share.
 *
 * A composition is up to COMPOSE_MAX pairs (vehicle id, flags), front first; flag 0x8000 marks a vehicle
 * turned round. Lengths are in 1/32 cell.
 */
#pragma once
#include <windows.h>

#include <cstdint>

const int COMPOSE_MAX = 200;
/** Longest composition in cells. */
const int COMPOSE_CELLS_MAX = 200;
/** Words of one entry of the vehicle list box. */
const int FZG_ENTRY_WORDS = 17;
/** Words of the list buffer used when the full one cannot be allocated. */
const int FZG_LIST_FALLBACK = 256;

struct Composition {
  uint32_t pairs[2 * COMPOSE_MAX];
  int count;
};

/** The composition of the train being created or edited (filled by the train dialog). */
Composition* GetDlgComposition();
/** The composition dialog's working composition, kept between openings. */
Composition* GetWorkComposition();
/** The vehicle shown in the preview and its turn state (0, or 1 appended reversed). */
uint32_t GetSelFzg(int* turn);
void SetSelFzg(uint32_t id, int turn);
/** The remembered list position. */
int GetComposeListPos();
void SetComposeListPos(int pos);

/** Sum of the lengths (1/32 cell) of the n vehicles. */
uint32_t SumComposeLen(const uint32_t* pairs, int n);
/** (sum + 31) / 32. */
int FzgLenCells(const uint32_t* pairs, int n);
/** 1 a vehicle of length 0 (not loaded); else 2 a placeholder (id bit 30) was met; else 0. */
int CheckComposition(const uint32_t* pairs, int n);
/** Pairs with flag 0x10. */
int CountMarkedFzg(const uint32_t* pairs, int n);
int CountMarkedComposeFzg();

/**
 * Appends the selected vehicle with its turn state to the working composition: 0, or 1 nothing may follow
 * the last vehicle, 2 the new one may not follow another, 3 more than 200 vehicles, 4 longer than 200 cells.
 */
int ComposeAppend();
/** Reverses the order of the working composition and turns every vehicle round; 1 when it is empty. */
int ComposeReverseAll();
/** Removes the last vehicle; 1 when there was none. */
int ComposeRemoveLast();
/** Copies the dialog composition into the working one; 1 when the dialog composition is empty. */
int ComposeTake();

/** The zoom letter of a vehicle: character z2 + 2 z4 of text 19099 ("?" when that text is too short). */
wchar_t FzgZoomLetter(uint32_t id);
/** The 17 words of the vehicle's list entry. */
void MakeFzgListEntry(uint32_t id, wchar_t out[FZG_ENTRY_WORDS]);
/**
 * Fills buf (size words) with one entry per loaded vehicle in set order, ended by two 0 words; a set that
 * does not fit is left out with the rest and, with messages, information 492 is shown. The entries written.
 */
int BuildFzgList(wchar_t* buf, int size, int messages);

/**
 * Where the composition strip draws each vehicle, relative to the strip's first pixel: upper row
 * (front first, facing right) and lower row (seen from the other side). Either out may be null.
 */
void ComposeStripPositions(const uint32_t* pairs, int n, int* upper, int* lower);

/**
 * Paints the dialog composition into frame 288 of a train or separation dialog (emptied first when it
 * holds vehicles that are not loaded).
 */
void DrawZugStrip(HWND dlg);
/** Paints the working composition into frame 288 of the composition dialog. */
void DrawComposeStrip(HDC dc, HWND dlg);
/** The vehicle's preview in frame 280 at scale s. */
void DrawFzgPreview(HDC dc, HWND dlg, uint32_t id, int s, int turned);
/** The vehicle's description and picture files in frames 281..283. */
void DrawFzgInfo(HDC dc, HWND dlg, uint32_t id);

/** 1 when a new composition was accepted into the dialog composition, else 0. */
int ComposeZug();
INT_PTR CALLBACK DlgF_EditZugg(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
