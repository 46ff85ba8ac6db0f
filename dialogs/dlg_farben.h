/**
 * @file dlg_farben.h The colour settings: dialog 152 over the named colour slots, and the system colour
 * chooser whose 16 custom colours are kept in colour slots 134..149.
 */
#pragma once
#include <windows.h>

#include <cstdint>

/** Template of the colour settings dialog. */
const int FARBEN_DLG = 152;
/** Entries of the named-slot table (the dialog's list, in its order). */
const int FARBEN_NAMED = 177;
/** The first of the 16 slots holding the chooser's custom colours. */
const int FARBEN_CUSTOM_FIRST = 134;

/** One entry of the dialog's list: the colour slot and the language text of its name. */
struct FarbName {
  int16_t slot;
  uint16_t textId;
};
/** The named-slot table. */
extern const FarbName (&kFarbNamed)[FARBEN_NAMED];

/** The default colour of a slot as a system colour value (red in the low byte); 0 for a bad slot. */
COLORREF DefFarbeRgb(int slot);

/** Menu command 432: the colour settings dialog; OK and "all defaults" redraw every window. */
void CmdColours();
/** The procedure of dialog 152; what it does not handle goes to `DlgF_Einfach`. */
INT_PTR CALLBACK DlgF_SetFarben(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/**
 * The system colour chooser owned by owner, starting at colour (red in the low byte): the chosen
 * colour, or colour when the user cancels. The simulation holds while it is open; the custom colours
 * are taken from slots 134..149 and stored back there only when a colour was chosen.
 */
COLORREF ChooseColour(HWND owner, COLORREF colour);
