/** @file fonts.cpp The font settings. Until they are built, the status strip uses the system's GUI font. */
#include "graphics/fonts.h"

#include "platform/nu.h"

HFONT GetHFontVarS() { return static_cast<HFONT>(NuGetStockObject(DEFAULT_GUI_FONT)); }
