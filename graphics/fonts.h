/** @file fonts.h The eight font settings and their fonts. */
#pragma once
#include <windows.h>

/** The font of the FontVarS setting. */
HFONT GetHFontVarS();
