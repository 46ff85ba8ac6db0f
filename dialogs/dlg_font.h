/** @file dlg_font.h The font choice (dialog 155): a sample line for each of the eight fonts and the system chooser. */
#pragma once
#include <windows.h>

/** Menu 392: lists the eight fonts, chooses one anew through the system's chooser or resets all. */
void CmdFontAuswahl();
/** The procedure of dialog 155: each sample line in its own font. */
INT_PTR CALLBACK DlgF_FontAuswahl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/** The hook of the font chooser: the program's dialog colours. */
UINT_PTR CALLBACK DlgF_FontHook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

/** Shows the system's font chooser (`NuChooseFont`); a test may put another in its place (null puts it back). */
typedef BOOL (*FontChooserFn)(CHOOSEFONTW* cf);
FontChooserFn SetFontChooser(FontChooserFn fn);
