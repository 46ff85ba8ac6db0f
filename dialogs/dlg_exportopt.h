/**
 * @file dlg_exportopt.h The option dialogs of the picture export (150), the list export (151) and the
 * log files (157). The export dialogs work on the values they are given; the export options' owner
 * runs them as its commands.
 */
#pragma once
#include <windows.h>

/** The mode radio 400..405 that shows a picture-export mode (option "P"). */
int PixModeRadio(int mode);
/** The mode value of radio 400..405; 0 for another control. */
int PixRadioMode(int radio);
/** The scale radio 406..410 of a cells-per-pixel value: that of the highest power of two not above it. */
int PixScaleRadio(int cells);

/**
 * Dialog 150 filled from mode and cells; after OK they hold the chosen mode (1, 5, 2, 6, 10 or 14)
 * and power of two (1..16). Returns the dialog's result: 2 OK, 1 cancelled.
 */
int PixExportOptDialog(HWND parent, int* mode, int* cells);

/** A check box of dialog 151 and the list-export bit it stands for. */
struct ListExportBox {
  int box;
  int bit;
};
const int LISTEXP_BOXES = 14;
extern const ListExportBox (&kListExportBoxes)[LISTEXP_BOXES];

/**
 * Dialog 151 filled from the list-export bits and separator. OK with no box ticked shows error 251 and
 * the dialog again. Returns 2 OK (bits: the boxes' bits and the encoding bit; sep: the character
 * typed, 0 for none) or 1 cancelled (nothing written).
 */
int ListExportOptDialog(HWND parent, int* bits, wchar_t* sep);

/** Menu command 396: dialog 157 over the log options and the log folder. */
void CmdLogOpt();
/** Where the log dialog gets the text of a command's first key (0 with a text, else none). */
typedef int (*CmdKeyTextFn)(int cmd, wchar_t* buf, int cap);
/** Sets it (null: no key, shown as "?"); returns the former one. */
CmdKeyTextFn SetLogOptKeyHook(CmdKeyTextFn fn);
