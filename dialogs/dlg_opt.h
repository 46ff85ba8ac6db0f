/** @file dlg_opt.h The option dialogs. */
#pragma once
#include <windows.h>

/** The file options dialog (183; menu 391, and the extra button of the layout file dialogs); parent may be 0. */
void EditDateiOpt(HWND parent);
